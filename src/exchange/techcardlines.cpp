// The ingredients of one recipe: first every product the card names and the database lacks
// is made, with its unit, group and vitamins; then one line per ingredient is written.
#include "readers.h"

#include <QSet>

namespace exchange {

namespace {

// An ingredient's value: the first element at exactly "entities/recipe/ingredient/<name>".
pugi::xml_node part(const pugi::xml_node& ingredient, const QString& name) {
    return XmlFindElement(ingredient, QStringLiteral("entities/recipe/ingredient/") + name);
}
pugi::xml_node productPart(const pugi::xml_node& ingredient, const QString& name) {
    return XmlFindElement(ingredient, QStringLiteral("entities/recipe/ingredient/product/") + name);
}
QString partText(const pugi::xml_node& ingredient, const QString& name) {
    return NodeText(part(ingredient, name));
}
double partNumber(const pugi::xml_node& ingredient, const QString& name) {
    return DecimalText(partText(ingredient, name));
}
// The flag rule: present and reading as a non-zero number.
std::optional<bool> partFlag(const pugi::xml_node& ingredient, const QString& name) {
    const pugi::xml_node node = part(ingredient, name);
    if (!node)
        return std::nullopt;
    return LeadingNumber(NodeText(node)) != 0;
}

std::vector<pugi::xml_node> ingredientsOf(const pugi::xml_node& recipe) {
    std::vector<pugi::xml_node> list;
    for (pugi::xml_node child = recipe.first_child(); child; child = child.next_sibling())
        if (IsElement(child) && LocalName(child) == QLatin1String("ingredient"))
            list.push_back(child);
    return list;
}

std::int64_t productNamed(ImportRun& run, const QString& name) {
    return run.idByName("products", "pname", name);
}

const QSet<QString>& ownProductFields() {
    static const QSet<QString> names = {
        QStringLiteral("fat"),      QStringLiteral("protein"),       QStringLiteral("carbohyd"),
        QStringLiteral("calories"), QStringLiteral("time_storage"),  QStringLiteral("time_period"),
        QStringLiteral("schif"),    QStringLiteral("plpris"),        QStringLiteral("rule_okr"),
        QStringLiteral("procNe"),   QStringLiteral("product_group"), QStringLiteral("ed_izmer")};
    return names;
}

// The unit of a new product: found by name, or made when the name is not empty. Nothing
// for an empty name that no unit bears.
std::optional<std::int64_t> unitOf(ImportRun& run, const pugi::xml_node& ingredient) {
    const pugi::xml_node unit = productPart(ingredient, QStringLiteral("ed_izmer"));
    const QString name = NodeText(ChildElementAt(unit, 0));
    if (const std::int64_t found = run.idByName("ed_izmer", "ename", name))
        return found;
    if (name.isEmpty())
        return std::nullopt;
    NewRow row(run, QStringLiteral("ed_izmer"));
    row.set(QStringLiteral("ename"), name);
    row.setText(QStringLiteral("koef"), NodeText(ChildElementAt(unit, 1)));
    return row.save();
}

std::optional<std::int64_t> groupOf(ImportRun& run, const pugi::xml_node& ingredient) {
    const pugi::xml_node group = productPart(ingredient, QStringLiteral("product_group"));
    if (!group)
        return std::nullopt;
    const QString name = NodeText(group);
    if (const std::int64_t found = run.idByName("product_group", "pname", name))
        return found;
    NewRow row(run, QStringLiteral("product_group"));
    row.set(QStringLiteral("pname"), name);
    return row.save();
}

void makeProduct(ImportRun& run, const pugi::xml_node& ingredient, const QString& name) {
    NewRow row(run, QStringLiteral("products"));
    row.set(QStringLiteral("pname"), name);
    if (const auto unit = unitOf(run, ingredient))
        row.set(QStringLiteral("id_ed_izmer"), IdValue(*unit));
    if (const auto group = groupOf(run, ingredient))
        row.set(QStringLiteral("id_product_group"), IdValue(*group));
    auto value = [&](const char* field) {
        return NodeText(productPart(ingredient, QString::fromLatin1(field)));
    };
    for (const char* field : {"fat", "protein", "carbohyd", "calories", "plpris", "procNe"})
        row.setNumber(QString::fromLatin1(field), DecimalText(value(field)));
    for (const char* field : {"time_storage", "time_period", "rule_okr"})
        row.setNumber(QString::fromLatin1(field), LeadingNumber(value(field)));
    const QString code = value("schif");
    row.set(QStringLiteral("schif"), code.isEmpty() ? QStringLiteral(" ") : code);
    const auto productId = row.save();
    if (!productId)
        return;
    const pugi::xml_node product = part(ingredient, QStringLiteral("product"));
    for (pugi::xml_node child = product.first_child(); child; child = child.next_sibling()) {
        if (!IsElement(child) || ownProductFields().contains(LocalName(child)))
            continue;
        const QString shname = LocalName(child);
        // Vitamins the product pass makes are not shown on cards.
        const std::int64_t vitamin = VitaminByShortName(run, shname, false);
        NewRow q(run, QStringLiteral("vitamin_quantity"));
        q.set(QStringLiteral("id_product"), IdValue(*productId));
        q.set(QStringLiteral("id_vitamin"), IdValue(vitamin));
        q.setNumber(QStringLiteral("quantity"), DecimalText(NodeText(child)));
        q.save();
    }
}

void productPass(ImportRun& run, const std::vector<pugi::xml_node>& ingredients) {
    for (const pugi::xml_node& ingredient : ingredients) {
        const pugi::xml_node isCard = part(ingredient, QStringLiteral("isCard"));
        const pugi::xml_node isComment = part(ingredient, QStringLiteral("isComment"));
        if ((isCard && NodeText(isCard) != QLatin1String("0")) ||
            (isComment && NodeText(isComment) != QLatin1String("0")))
            continue;
        // An ingredient without a name makes no product.
        const pugi::xml_node nameNode = part(ingredient, QStringLiteral("name"));
        const QString name = NodeText(nameNode);
        if (!nameNode || name.isEmpty() || productNamed(run, name) != 0)
            continue;
        makeProduct(run, ingredient, name);
    }
}

// The first line of this card whose item is the given one (a product's or a card's id).
std::int64_t firstLineWith(ImportRun& run, std::int64_t cardId, const QString& condition,
                           const db::Params& params) {
    db::Params all{IdValue(cardId)};
    all.insert(all.end(), params.begin(), params.end());
    return run.firstId(QStringLiteral("SELECT id AS id FROM recipes WHERE id_card_recipes = ? "
                                      "AND ") +
                           condition + QStringLiteral(" ORDER BY id"),
                       all);
}

const QString ProductNamed =
    QStringLiteral("id_product IN (SELECT id FROM products WHERE pname = ?)");

// The main line of a comment line; nothing when it has none.
std::optional<std::int64_t> commentMainLine(ImportRun& run, const pugi::xml_node& ingredient,
                                            std::int64_t cardId) {
    const pugi::xml_node main = part(ingredient, QStringLiteral("MainCard"));
    if (!main)
        return std::nullopt;
    const QString m = NodeText(main);
    if (productNamed(run, m) != 0)
        return firstLineWith(run, cardId, ProductNamed, {m});
    if (m.isEmpty())
        return std::nullopt;
    const std::int64_t card = run.idByName("card_recipes", "cname", m);
    // A card that is not found gives no main line.
    if (card == 0)
        return std::nullopt;
    if (const std::int64_t line =
            firstLineWith(run, cardId, QStringLiteral("id_product = ?"), {IdValue(card)}))
        return line;
    return std::nullopt;
}

std::optional<std::int64_t> variantMainLine(ImportRun& run, const pugi::xml_node& ingredient,
                                            std::int64_t cardId) {
    const pugi::xml_node main = part(ingredient, QStringLiteral("MainCard"));
    if (!main)
        return std::nullopt;
    const QString m = NodeText(main);
    const QString number = partText(ingredient, QStringLiteral("MainCard_Number"));
    const QString numrec = partText(ingredient, QStringLiteral("MainCard_Numrec"));
    std::optional<std::int64_t> result;
    if (number.isEmpty() && productNamed(run, m) != 0)
        result = firstLineWith(run, cardId, QStringLiteral("isCard = 0 AND ") + ProductNamed, {m});
    if (result.value_or(0) != 0 || m.isEmpty())
        return result;
    QString sql =
        QStringLiteral("SELECT id AS id FROM card_recipes WHERE cname = ? AND number = ?");
    db::Params params{m, number};
    if (!numrec.isEmpty()) {
        sql += QStringLiteral(" AND numRec = ?");
        params.push_back(numrec);
    }
    const std::int64_t card = run.firstId(sql + QStringLiteral(" ORDER BY id"), params);
    if (card == 0)
        return result;
    if (const std::int64_t line = firstLineWith(
            run, cardId, QStringLiteral("isCard <> 0 AND id_product = ?"), {IdValue(card)}))
        return line;
    return result;
}

std::int64_t nestedCard(ImportRun& run, const pugi::xml_node& ingredient) {
    const QString name = partText(ingredient, QStringLiteral("name"));
    if (const auto confirmed = run.ConfirmedCards.constFind(name);
        confirmed != run.ConfirmedCards.constEnd())
        return *confirmed;
    const QString number = partText(ingredient, QStringLiteral("Vloj_Number"));
    const QString numrec = partText(ingredient, QStringLiteral("Vloj_Numrec"));
    QString sql = QStringLiteral("SELECT id AS id FROM card_recipes WHERE cname = ?");
    db::Params params{name};
    if (!number.isEmpty()) {
        sql += QStringLiteral(" AND number = ?");
        params.push_back(number);
        if (!numrec.isEmpty()) {
            sql += QStringLiteral(" AND numRec = ?");
            params.push_back(numrec);
        }
    }
    return run.firstId(sql + QStringLiteral(" ORDER BY id"), params);
}

void linePass(ImportRun& run, const std::vector<pugi::xml_node>& ingredients, std::int64_t cardId) {
    for (const pugi::xml_node& ingredient : ingredients) {
        NewRow row(run, QStringLiteral("recipes"));
        row.set(QStringLiteral("id_card_recipes"), IdValue(cardId));
        const auto comment = partFlag(ingredient, QStringLiteral("isComment"));
        if (comment)
            row.set(QStringLiteral("isComment"), db::Value::fromBool(*comment));
        if (comment.value_or(false)) {
            row.set(QStringLiteral("id_product"), 0);
            row.set(QStringLiteral("isVariant"), db::Value::fromBool(false));
            row.set(QStringLiteral("isCard"), db::Value::fromBool(false));
            if (const auto main = commentMainLine(run, ingredient, cardId))
                row.set(QStringLiteral("id_MainCard"), IdValue(*main));
        } else {
            const auto variant = partFlag(ingredient, QStringLiteral("isVariant"));
            if (variant)
                row.set(QStringLiteral("isVariant"), db::Value::fromBool(*variant));
            if (variant.value_or(false)) {
                if (const auto main = variantMainLine(run, ingredient, cardId))
                    row.set(QStringLiteral("id_MainCard"), IdValue(*main));
            } else {
                row.set(QStringLiteral("id_MainCard"), 0);
            }
            const auto isCard = partFlag(ingredient, QStringLiteral("isCard"));
            if (isCard)
                row.set(QStringLiteral("isCard"), db::Value::fromBool(*isCard));
            row.set(QStringLiteral("id_product"),
                    IdValue(isCard.value_or(false)
                                ? nestedCard(run, ingredient)
                                : productNamed(run, partText(ingredient, QStringLiteral("name")))));
        }
        row.set(QStringLiteral("comment"), partText(ingredient, QStringLiteral("comment")));
        for (const char* field : {"brutto", "netto", "brutto2", "netto2", "vih_kol"})
            row.setNumber(QString::fromLatin1(field),
                          partNumber(ingredient, QString::fromLatin1(field)));
        row.save();
    }
}

} // namespace

void ImportCardIngredients(ImportRun& run, const pugi::xml_node& recipe, std::int64_t cardId) {
    const std::vector<pugi::xml_node> ingredients = ingredientsOf(recipe);
    productPass(run, ingredients);
    linePass(run, ingredients, cardId);
}

} // namespace exchange
