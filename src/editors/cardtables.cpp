/*
 * Builds the fixed tables that the card and product windows are laid out from: rows of general
 * fields, the composition entries, and the column sets of the card's ingredient and output lists.
 * Each FieldLayout row gives a caption, kind, column, width, length or list, locked flag, value
 * type and mark. The saving code reads each row's kind and column, skipping rows whose column is
 * empty. Vitamin entries are told apart by a "$" in front of their column, which IsVitaminEntry
 * checks.
 */
#include "cardtables.h"

#include "calc/vitamincolumns.h"
#include "core/dbhelpers.h"

namespace editors {

FieldLayout CardFieldTable(const QString& currency) {
    FieldLayout t;
    // Caption, kind, column, width, length or list, locked, value type, mark.
    t.append({QStringLiteral("Общая информация:"), KindHeading, {}, 2, 0, 0, 0, 0});
    t.append({QStringLiteral("Категория блюда"), KindList, QStringLiteral("id_type_meal"), 2, 0, 0,
              TypeText, MarkRequired});
    t.append({QStringLiteral("Номер"), KindText, QStringLiteral("number"), 2, 10, 0, TypeText,
              MarkRequired});
    t.append({QStringLiteral("Номер рецептуры"), KindText, QStringLiteral("numrec"), 2, 50, 0,
              TypeText, MarkOptional});
    t.append({QStringLiteral("Наименование"), KindText, QStringLiteral("cname"), 2, 255, 0,
              TypeText, MarkUnique});
    t.append({QStringLiteral("Технология приготовления"), KindMemo, QStringLiteral("description"),
              2, 0, 0, TypeText, MarkOptional});
    t.append({QStringLiteral("Вид обработки"), KindList, QStringLiteral("id_type_culinary"), 2, 4,
              0, TypeText, MarkRequired});
    t.append({QStringLiteral("Сборник рецептур"), KindList, QStringLiteral("id_receptur"), 2, 38, 0,
              TypeText, MarkRequired});
    // The currency is appended to the caption, so with no main currency the caption ends with ",
    // ".
    t.append({QStringLiteral("План. стоимость, ") + currency, KindText, QStringLiteral("cost"), 2,
              0, 0, TypeDecimal, MarkOptional});
    t.append({QStringLiteral("Наценка, %"), KindText, QStringLiteral("nacenka"), 2, 0, 0,
              TypeDecimal, MarkOptional});
    t.append({QStringLiteral("Органолептическая оценка:"), KindHeading, {}, 2, 0, 0, 0, 0});
    // This memo has no caption; it sits under the heading before it.
    t.append({QString(), KindMemo, QStringLiteral("orgOc"), 2, 0, 0, TypeText, MarkOptional});
    t.append({QStringLiteral("Вес-брутто и вес-нетто указан на 100 г:"),
              KindHeading,
              {},
              2,
              0,
              0,
              0,
              0});
    return t;
}

FieldLayout ProductFieldTable(const QString& currency) {
    FieldLayout t;
    t.append({QStringLiteral("Группа продуктов"), KindList, QStringLiteral("id_product_group"), 2,
              2, 0, TypeText, MarkRequired});
    t.append({QStringLiteral("Наименование"), KindText, QStringLiteral("pname"), 2, 255, 0,
              TypeText, MarkUnique});
    t.append({QStringLiteral("Ед.изм."), KindList, QStringLiteral("id_ed_izmer"), 2, 3, 0, TypeText,
              MarkRequired});
    t.append({QStringLiteral("Шифр продукта"), KindText, QStringLiteral("schif"), 2, 0, 0, TypeText,
              MarkOptional});
    // Shelf life is the only whole-number field in either table.
    t.append({QStringLiteral("Срок хранения"), KindText, QStringLiteral("time_storage"), 2, 0, 0,
              TypeWhole, MarkRequired});
    t.append({QStringLiteral("Период срока хранения"), KindList, QStringLiteral("time_period"), 2,
              5, 0, TypeText, MarkRequired});
    t.append({QStringLiteral("Округлять до"), KindList, QStringLiteral("rule_okr"), 2, 25, 0,
              TypeText, MarkRequired});
    t.append({QStringLiteral("% несъедобной части"), KindText, QStringLiteral("procNe"), 2, 0, 0,
              TypeDecimal, MarkOptional});
    t.append(
        {QStringLiteral("Плановая цена, ") + currency + QStringLiteral(" за единицу измерения"),
         KindText, QStringLiteral("plpris"), 2, 0, 0, TypeDecimal, MarkOptional});
    t.append({QStringLiteral("Процент НДС, %"), KindText, QStringLiteral("P_NDS"), 2, 0, 0,
              TypeDecimal, MarkOptional});
    return t;
}

FieldLayout CompositionTable(const std::vector<QString>& vitaminShortNames) {
    FieldLayout t;
    // Every nutrient is a text entry of width 1 holding a decimal; only the mark differs between
    // them.
    const auto nutrient = [&t](const char* caption, const char* column, int mark) {
        t.append({QString::fromUtf8(caption), KindText, QString::fromUtf8(column), 1, 0, 0,
                  TypeDecimal, mark});
    };
    nutrient("Белки, г", "protein", MarkRequired);
    nutrient("Жиры, г", "fat", MarkRequired);
    nutrient("Углеводы, г", "carbohyd", MarkRequired);
    nutrient("Калорий, ккал", "calories", MarkOptional);
    // Vitamin entries follow the four nutrients in the order the names are given. Each column is
    // "$" plus the short name, so a vitamin named "C" gets the column "$C".
    for (const QString& name : vitaminShortNames)
        t.append({name, KindText, QLatin1Char('$') + name, 1, 0, 0, TypeDecimal, MarkOptional});
    return t;
}

std::vector<QString> CompositionVitamins(bool allVitamins) {
    calc::VitaminColumnTexts texts;
    // The fourth argument chooses between all vitamins and those marked for cards. The short names
    // come back in texts[1], joined by "/".
    calc::VitaminColumns(texts, true, false, allVitamins);
    std::vector<QString> names;
    // Empty parts are skipped, so an empty text or a trailing "/" adds no entry.
    for (const QString& name : texts[1].split(QLatin1Char('/'), Qt::SkipEmptyParts))
        names.push_back(name);
    return names;
}

QString MainCurrencyShortName() {
    // The main currency is the row whose status is -1; its short name is read through
    // core::LookupValue.
    return core::LookupValue(QStringLiteral("SELECT shnamev FROM valuta WHERE status=-1"),
                             QStringLiteral("shnamev"))
        .toString();
}

const std::vector<CardListColumn>& IngredientColumns() {
    // Built once, on the first call. The last two columns have no width divisor or minimum width,
    // and IngredientProductColumn and IngredientIdColumn (5 and 6) point to them.
    static const std::vector<CardListColumn> columns = {
        {{QString(), 0}, 0, 0},
        {{QString(), 1}, 13, 500},
        {{QStringLiteral("Ингредиент"), 0}, 2, 2000},
        {{QStringLiteral("Вес-брутто, г"), 2}, 5, 1000},
        {{QStringLiteral("Вес-нетто, г"), 2}, 5, 1000},
        {{QStringLiteral("id1"), 0}, 0, 0},
        {{QStringLiteral("id"), 0}, 0, 0},
    };
    return columns;
}

const std::vector<CardListColumn>& OutputColumns() {
    // Laid out like the ingredient columns, with the id at OutputIdColumn (3) and no width.
    static const std::vector<CardListColumn> columns = {
        {{QString(), 0}, 0, 0},
        {{QStringLiteral("Тип довольствующихся"), 0}, 2, 1000},
        {{QStringLiteral("Выход блюда, г"), 2}, 4, 800},
        {{QStringLiteral("id"), 0}, 0, 0},
    };
    return columns;
}

// Keeps only the headers, in the same order, for the list model.
std::vector<core::ListColumn> HeadersOf(const std::vector<CardListColumn>& columns) {
    std::vector<core::ListColumn> headers;
    for (const CardListColumn& c : columns)
        headers.push_back(c.header);
    return headers;
}

} // namespace editors
