// One recipe of a collection file as one new technological card: its header, category,
// kind of processing and collection (made when missing), nutrients, vitamins and outputs.
#include "readers.h"

#include "cardimportparameters.h"

#include "prompt/prompt.h"

namespace exchange {

namespace {

struct Header {
    QString cardName, cardNumber, recipeNumber;
    QString collectionShort;
    std::int64_t collectionId = -1;
    QString categoryName;
    std::int64_t categoryId = -1;
    QString culinaryName;
    std::int64_t culinaryId = -1;
    std::vector<CardOutput> outputs;
    bool confirmed = false; // taken from the card-import dialog
};

// -1 when no row has the name.
std::int64_t idOrNone(std::int64_t found) {
    return found == 0 ? -1 : found;
}

CardOutput readWeight(ImportRun& run, const pugi::xml_node& weight) {
    CardOutput entry;
    for (pugi::xml_node child = weight.first_child(); child; child = child.next_sibling()) {
        const QString name = LocalName(child);
        if (!IsElement(child))
            continue;
        if (name == QLatin1String("type"))
            entry.TypeEatingId = run.idByName("type_eating", "shname", NodeText(child));
        else if (name == QLatin1String("output1"))
            entry.Output1 = DecimalText(NodeText(child));
        else if (name == QLatin1String("output2"))
            entry.Output2 = DecimalText(NodeText(child));
        else if (name == QLatin1String("output3"))
            entry.Output3 = DecimalText(NodeText(child));
    }
    return entry;
}

Header readHeader(ImportRun& run, const pugi::xml_node& recipe) {
    Header h;
    for (pugi::xml_node child = recipe.first_child(); child; child = child.next_sibling()) {
        if (!IsElement(child))
            continue;
        const QString name = LocalName(child);
        const QString text = NodeText(child);
        if (name == QLatin1String("name")) {
            h.cardName = text;
        } else if (name == QLatin1String("number")) {
            h.cardNumber = text;
        } else if (name == QLatin1String("numrec")) {
            h.recipeNumber = text;
        } else if (name == QLatin1String("type")) {
            h.categoryName = text;
            h.categoryId = idOrNone(run.idByName("type_meal", "tname", text));
        } else if (name == QLatin1String("sub-type")) {
            h.culinaryName = text;
            h.culinaryId = idOrNone(run.idByName("type_culinary", "cname", text));
        } else if (name == QLatin1String("author")) {
            h.collectionShort = NodeText(ChildAt(child, 2));
            h.collectionId = idOrNone(run.idByName("RECEPTUR", "namesh", h.collectionShort));
        } else if (name == QLatin1String("weight")) {
            h.outputs.push_back(readWeight(run, child));
        }
    }
    return h;
}

// The header the user confirmed in place of the recipe's own. A row named anew that an
// earlier card of the same import has made meanwhile is taken, not made twice.
void takeConfirmed(ImportRun& run, const CardImportParameters& p, Header& h) {
    h.cardName = p.CardName;
    h.cardNumber = p.CardNumber;
    h.recipeNumber = p.RecipeNumber;
    const auto chosen = [&run](std::int64_t id, const QString& name, const char* table,
                               const char* column) {
        return id != -1 || name.isEmpty() ? id : idOrNone(run.idByName(table, column, name));
    };
    h.collectionShort = p.CollectionName;
    h.collectionId = chosen(p.CollectionId, p.CollectionName, "RECEPTUR", "namesh");
    h.categoryName = p.CategoryName;
    h.categoryId = chosen(p.CategoryId, p.CategoryName, "type_meal", "tname");
    h.culinaryName = p.CulinaryKindName;
    h.culinaryId = chosen(p.CulinaryKindId, p.CulinaryKindName, "type_culinary", "cname");
    h.outputs = p.Outputs;
    h.confirmed = true;
}

// The collection, category and kind of processing the card names but the database lacks.
// The collection's full name is the recipe's when the short name is the recipe's too.
void makeMissingReferences(ImportRun& run, const pugi::xml_node& recipe, Header& h) {
    if (!h.collectionShort.isEmpty() && h.collectionId == -1) {
        QString full, shortName;
        const pugi::xml_node author =
            XmlFindElement(recipe, QStringLiteral("entities/recipe/author"));
        for (pugi::xml_node child = author.first_child(); child; child = child.next_sibling()) {
            if (LocalName(child) == QLatin1String("namev"))
                full = NodeText(child);
            else if (LocalName(child) == QLatin1String("namesh"))
                shortName = NodeText(child);
        }
        if (h.confirmed && shortName != h.collectionShort)
            full = shortName = h.collectionShort;
        NewRow row(run, QStringLiteral("RECEPTUR"));
        row.set(QStringLiteral("namev"), full);
        row.set(QStringLiteral("namesh"), shortName);
        h.collectionId = row.save().value_or(-1);
    }
    if (!h.categoryName.isEmpty() && h.categoryId == -1) {
        NewRow row(run, QStringLiteral("type_meal"));
        row.set(QStringLiteral("tname"), h.categoryName);
        h.categoryId = row.save().value_or(-1);
    }
    if (!h.culinaryName.isEmpty() && h.culinaryId == -1) {
        NewRow row(run, QStringLiteral("type_culinary"));
        row.set(QStringLiteral("cname"), h.culinaryName);
        h.culinaryId = row.save().value_or(-1);
    }
}

struct CardVitamin {
    QString shname;
    double amount = 0;
};

} // namespace

std::int64_t VitaminByShortName(ImportRun& run, const QString& shname, bool shownOnCards) {
    if (const std::int64_t found = run.idByName("vitamin", "shname", shname))
        return found;
    NewRow row(run, QStringLiteral("vitamin"));
    row.set(QStringLiteral("vname"), shname);
    row.set(QStringLiteral("shname"), shname);
    row.set(QStringLiteral("ispCard"), db::Value::fromBool(shownOnCards));
    return row.save().value_or(0);
}

void ImportTechCardsXml(ImportRun& run, const pugi::xml_node& recipe, int position,
                        std::int64_t& cardId, const CardImportParameters* confirmed) {
    run.progress().refresh();
    if (!run.exists(QStringLiteral("SELECT 1 FROM type_eating"), {})) {
        prompt::warning(
            QStringLiteral("База данных будет создана без данных о технологических картах."));
        run.CardImportAborted = true;
        return;
    }
    Header h = readHeader(run, recipe);
    const QString recipeName = h.cardName;
    if (confirmed)
        takeConfirmed(run, *confirmed, h);
    makeMissingReferences(run, recipe, h);

    NewRow card(run, QStringLiteral("card_recipes"));
    card.set(QStringLiteral("cname"), h.cardName);
    card.set(QStringLiteral("id_type_meal"), IdValue(h.categoryId));
    card.set(QStringLiteral("id_type_culinary"), IdValue(h.culinaryId));
    const pugi::xml_node instructions =
        XmlFindElement(recipe, QStringLiteral("entities/recipe/instructions"));
    card.set(QStringLiteral("description"), instructions ? NodeText(instructions) : QString());
    const pugi::xml_node assessment =
        XmlFindElement(recipe, QStringLiteral("entities/recipe/orgocen"));
    const QString orgOc = assessment ? NodeText(assessment) : QString();
    card.set(QStringLiteral("orgOc"), orgOc.isEmpty() ? QStringLiteral(" ") : orgOc);
    std::vector<CardVitamin> vitamins;
    const pugi::xml_node nutrition =
        XmlFindElement(recipe, QStringLiteral("entities/recipe/nutrition"));
    if (!nutrition) {
        for (const char* field : {"fat", "protein", "carbohyd", "calories"})
            card.setNumber(QString::fromLatin1(field), 0);
    }
    for (pugi::xml_node child = nutrition.first_child(); child; child = child.next_sibling()) {
        if (!IsElement(child))
            continue;
        const QString name = LocalName(child);
        if (name == QLatin1String("fat") || name == QLatin1String("protein") ||
            name == QLatin1String("carbohyd") || name == QLatin1String("calories"))
            card.setNumber(name, DecimalText(NodeText(child)));
        else
            vitamins.push_back({name, DecimalText(NodeText(child))});
    }
    for (const char* field : {"cost", "pr_fat", "pr_protein", "pr_carbohyd", "pr_call"})
        card.setNumber(QString::fromLatin1(field), 0);
    card.set(QStringLiteral("number"),
             h.cardNumber.isEmpty() ? QStringLiteral("б/н") : h.cardNumber);
    if (!h.recipeNumber.isEmpty())
        card.set(QStringLiteral("numRec"), h.recipeNumber);
    card.set(QStringLiteral("id_receptur"), IdValue(h.collectionId));
    const auto newCard = card.save();
    if (!newCard)
        return;
    cardId = *newCard;
    // A card renamed in the dialog is still the one the collection's other recipes name.
    if (confirmed)
        run.ConfirmedCards.insert(recipeName, cardId);

    for (const CardVitamin& v : vitamins) {
        NewRow row(run, QStringLiteral("card_vitamin"));
        row.set(QStringLiteral("id_vitamin"), IdValue(VitaminByShortName(run, v.shname, true)));
        row.set(QStringLiteral("id_card_recipes"), IdValue(cardId));
        row.setNumber(QStringLiteral("kol"), v.amount);
        row.setNumber(QStringLiteral("kolpr"), 0);
        row.save();
    }
    if (position >= 0 && static_cast<size_t>(position) < run.RecipeList.size())
        run.RecipeList[static_cast<size_t>(position)].CardId = cardId;
    for (const CardOutput& o : h.outputs) {
        if (o.TypeEatingId < 1)
            continue;
        NewRow row(run, QStringLiteral("output"));
        row.set(QStringLiteral("id_card_recipe"), IdValue(cardId));
        row.set(QStringLiteral("id_type_eating"), IdValue(o.TypeEatingId));
        row.setNumber(QStringLiteral("output1"), o.Output1);
        row.setNumber(QStringLiteral("output2"), o.Output2);
        row.setNumber(QStringLiteral("output3"), o.Output3);
        row.save();
    }
    ImportCardIngredients(run, recipe, cardId);
}

} // namespace exchange
