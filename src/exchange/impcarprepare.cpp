// Filling the card-import dialog from the database and one recipe element of a collection.
#include "impcar.h"

#include "fieldvalues.h"

#include "core/globals.h"
#include "core/heapdialog.h"
#include "vb/vb.h"

#include <QComboBox>
#include <QLineEdit>

namespace exchange {

namespace {

QString childText(const pugi::xml_node& recipe, const char* name) {
    for (pugi::xml_node child = recipe.first_child(); child; child = child.next_sibling())
        if (IsElement(child) && LocalName(child) == QLatin1String(name))
            return NodeText(child);
    return {};
}

// The list's rows as entries (item data: their id) after one "nothing chosen" entry (-1);
// the wanted name is chosen, added as a new entry (item data 0) when no row bears it.
void fillList(QComboBox* combo, db::Database& database, const QString& sql, const QString& wanted) {
    combo->clear();
    combo->addItem(QString(), QVariant::fromValue<qlonglong>(-1));
    int chosen = 0;
    for (const db::Row& row : database.query(sql)) {
        const QString name = row.at(1).toString();
        combo->addItem(name, QVariant::fromValue<qlonglong>(row.at(0).toInt64()));
        if (chosen == 0 && !wanted.isEmpty() && name.compare(wanted, Qt::CaseInsensitive) == 0)
            chosen = combo->count() - 1;
    }
    if (chosen == 0 && !wanted.isEmpty()) {
        combo->addItem(wanted, QVariant::fromValue<qlonglong>(0));
        chosen = combo->count() - 1;
    }
    combo->setCurrentIndex(chosen);
}

} // namespace

void PrepareCardImportDialog(ImpCar& dialog, db::Database& database, const pugi::xml_node& recipe) {
    core::globals().ChangedFlag = 0;
    cardImportParameters() = CardImportParameters{};
    dialog.Text3->setText(childText(recipe, "name"));
    dialog.Text2->setText(childText(recipe, "number"));
    dialog.Text6->setText(childText(recipe, "numrec"));
    // A name longer than its box is read from its first letter.
    for (QLineEdit* edit : {dialog.Text3, dialog.Text2, dialog.Text6})
        edit->setCursorPosition(0);
    QString collection;
    for (pugi::xml_node child = recipe.first_child(); child; child = child.next_sibling())
        if (IsElement(child) && LocalName(child) == QLatin1String("author"))
            collection = NodeText(ChildAt(child, 2));
    fillList(dialog.Combo1, database,
             QStringLiteral("SELECT ID AS id, namesh AS name FROM RECEPTUR ORDER BY namesh"),
             collection);
    fillList(dialog.Combo4, database,
             QStringLiteral("SELECT id AS id, tname AS name FROM type_meal ORDER BY tname"),
             childText(recipe, "type"));
    fillList(dialog.Combo2, database,
             QStringLiteral("SELECT id AS id, cname AS name FROM type_culinary ORDER BY cname"),
             childText(recipe, "sub-type"));

    // The XML's types of eaters with their outputs, in document order.
    std::vector<XmlEaterOutput>& outputs = xmlEaterOutputs();
    outputs.clear();
    QStringList xmlTypes;
    for (pugi::xml_node weight = recipe.first_child(); weight; weight = weight.next_sibling()) {
        if (!IsElement(weight) || LocalName(weight) != QLatin1String("weight"))
            continue;
        auto whole = [&](const char* name) {
            return static_cast<std::int64_t>(vb::Round(DecimalText(childText(weight, name))));
        };
        xmlTypes << childText(weight, "type");
        outputs.push_back({whole("output1"), whole("output2"), whole("output3")});
    }
    for (const db::Row& row : database.query(QStringLiteral(
             "SELECT id AS id, shname AS shname, ename AS ename FROM type_eating ORDER BY id"))) {
        const QString shname = row.at(1).toString();
        const int tab = dialog.addEaterTab(shname.isEmpty() ? row.at(2).toString() : shname,
                                           row.at(0).toInt64());
        QComboBox* box = dialog.Cmm1[static_cast<size_t>(tab)];
        for (int i = 0; i < xmlTypes.size(); ++i)
            box->addItem(xmlTypes[i], QVariant::fromValue<qlonglong>(i));
        const int same = static_cast<int>(xmlTypes.indexOf(shname));
        box->setCurrentIndex(same >= 0 ? same : (xmlTypes.isEmpty() ? -1 : 0));
    }
    dialog.TabStrip1->setCurrentIndex(0);
    dialog.TabStrip1_Click();
}

std::optional<CardImportParameters> AskCardHeader(QWidget* parent, db::Database& database,
                                                  const pugi::xml_node& recipe) {
    // The dialog's flag is its own answer; the window that started the import (the dish
    // picker) keeps its flag for its own opener.
    int& flag = core::globals().ChangedFlag;
    const int callersFlag = flag;
    core::HeapDialog<ImpCar> dialog(parent);
    PrepareCardImportDialog(*dialog.get(), database, recipe);
    const bool confirmed = dialog.exec() == QDialog::Accepted && flag == -1;
    flag = callersFlag;
    if (!confirmed)
        return std::nullopt;
    return cardImportParameters();
}

} // namespace exchange
