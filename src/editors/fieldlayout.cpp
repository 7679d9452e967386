#include "fieldlayout.h"

#include "layouttables.h"

#include <QStringList>

#include <algorithm>

namespace editors {

namespace lt = layouttables;

void FieldLayout::append(const FieldRow& r) {
    FieldCaptions.push_back(r.caption);
    FieldWidths.push_back(r.width);
    FieldKinds.push_back(r.kind);
    FieldNames.push_back(r.column);
    FieldLengths.push_back(r.length);
    FieldLocked.push_back(r.locked);
    FieldTypes.push_back(r.type);
    FieldMarks.push_back(r.mark);
}

FieldRow FieldLayout::row(int field) const {
    const auto i = static_cast<std::size_t>(field);
    return FieldRow{FieldCaptions.at(i), FieldKinds.at(i),  FieldNames.at(i), FieldWidths.at(i),
                    FieldLengths.at(i),  FieldLocked.at(i), FieldTypes.at(i), FieldMarks.at(i)};
}

int FieldLayout::FieldIndexByCaption(const QString& caption) const {
    const QString wanted = caption.toUpper();
    for (int i = 0; i < count(); ++i)
        if (FieldCaptions[static_cast<std::size_t>(i)].toUpper() == wanted)
            return i;
    return 0;
}

std::optional<int> FieldLayout::FieldWithCaption(const QString& caption) const {
    const QString wanted = caption.toUpper();
    for (int i = 0; i < count(); ++i)
        if (FieldCaptions[static_cast<std::size_t>(i)].toUpper() == wanted)
            return i;
    return std::nullopt;
}

namespace {

FieldRow fromDecl(const lt::FieldDecl& d, const LayoutContext& c) {
    QString caption = QString::fromUtf8(d.caption);
    caption.replace(QStringLiteral("{currency}"), c.Currency);
    caption.replace(QStringLiteral("{unit}"), c.Unit);
    return FieldRow{caption, d.kind, QString::fromUtf8(d.column), d.width, d.length, d.locked,
                    d.type,  d.mark};
}

std::vector<FieldRow> tableRows(int mode, const LayoutContext& c) {
    std::vector<FieldRow> rows;
    const lt::DerivedLayout* derived = lt::DerivedOf(mode);
    const auto* table = lt::TableOf(derived ? derived->from : mode);
    if (!table)
        return rows;
    const std::size_t n = derived
                              ? std::min(table->size(), static_cast<std::size_t>(derived->fields))
                              : table->size();
    for (std::size_t i = 0; i < n; ++i)
        rows.push_back(fromDecl((*table)[i], c));
    if (derived && derived->captionField >= 0)
        rows.at(static_cast<std::size_t>(derived->captionField)).caption =
            QString::fromUtf8(derived->caption);
    return rows;
}

void keepFirst(std::vector<FieldRow>& rows, int n) {
    if (static_cast<int>(rows.size()) > n)
        rows.resize(static_cast<std::size_t>(n));
}

// A recipe line shows a product, a nested dish or a comment in field 3; a comment line
// needs no weights only when it is also marked nested, and a stored variant needs its
// main line.
void recipeLineKind(std::vector<FieldRow>& rows, const LayoutContext& c) {
    const lt::RecipeLineCells& cells = c.IsCommentLine ? lt::CommentLine
                                       : c.IsCardLine  ? lt::NestedCardLine
                                                       : lt::ProductLine;
    FieldRow& item = rows.at(3);
    item.caption = QString::fromUtf8(cells.caption);
    item.column = QString::fromUtf8(cells.column);
    item.length = cells.list;
    rows.at(4).type = cells.grossType;
    const int weightMark = c.IsCommentLine && c.IsCardLine ? MarkOptional : MarkRequired;
    rows.at(4).mark = weightMark;
    rows.at(5).mark = weightMark;
    rows.at(8).mark = c.RecordId != 0 && c.IsVariantLine ? MarkRequired : MarkOptional;
}

void grouping(FieldRow& field, const lt::GroupingCells& cells, bool keepColumn) {
    field.caption = QString::fromUtf8(cells.caption);
    if (!keepColumn)
        field.column = QString::fromUtf8(cells.column);
    field.length = cells.list;
}

// A plan-menu dish: dish categories and the dishes of one, or meals and every dish.
void planMenuGrouping(std::vector<FieldRow>& rows, const LayoutContext& c) {
    const bool byCategory = c.MenuTypeStatus == 1;
    grouping(rows.at(2), byCategory ? lt::ByDishCategory : lt::ByMeal, false);
    rows.at(3).length = byCategory ? lt::DishesOfCategoryList : lt::AllDishesList;
}

// A day-menu dish: the meal only for status 2, the category's dishes only for status 1.
void dayMenuGrouping(std::vector<FieldRow>& rows, const LayoutContext& c) {
    grouping(rows.at(0), c.MenuTypeStatus == 2 ? lt::ByMeal : lt::ByDishCategory, true);
    rows.at(1).length = c.MenuTypeStatus == 1 ? lt::DishesOfCategoryList : lt::AllDishesList;
}

void applyVariations(int mode, const LayoutContext& c, std::vector<FieldRow>& rows) {
    switch (mode) {
    case 4:
        recipeLineKind(rows, c);
        break;
    case 6:
        planMenuGrouping(rows, c);
        break;
    case 7:
        if (c.NewSanpin == lt::SanpinWithoutMealTime)
            keepFirst(rows, lt::MealWithoutTimeFields);
        break;
    case 11:
        dayMenuGrouping(rows, c);
        break;
    case 12:
    case 38:
        rows.insert(rows.end(), c.Vitamins.begin(), c.Vitamins.end());
        break;
    case 19:
        if (!c.BatchLayoutA)
            keepFirst(rows, lt::BatchLayoutBFields);
        break;
    case 30:
        if (c.RecordId == lt::ProtectedUnitId && c.CopyFlag == 0)
            rows.at(0).locked = 1;
        break;
    case 35:
        if (c.RecordId != 0 && c.CopyFlag == 0)
            keepFirst(rows, lt::ExistingMenuTypeFields);
        break;
    case 36:
        rows.at(1).locked = c.RoleLocked ? 1 : 0;
        break;
    default:
        break;
    }
}

} // namespace

FieldLayout BuildFieldLayout(int mode, const LayoutContext& context) {
    std::vector<FieldRow> rows = tableRows(mode, context);
    if (!rows.empty())
        applyVariations(mode, context, rows);
    FieldLayout layout;
    for (const FieldRow& r : rows)
        layout.append(r);
    return layout;
}

bool UsesBatchLayoutA(long long recordId, int copyFlag, bool openingBalance,
                      bool fromRemaindersList) {
    if (openingBalance)
        return fromRemaindersList;
    const bool editedRow = recordId != 0 && copyFlag == 0;
    return !(editedRow || !fromRemaindersList);
}

std::vector<FieldRow> VitaminFieldRows(const std::vector<QString>& texts) {
    std::vector<FieldRow> rows;
    if (texts.size() < 8 || texts[0].isEmpty())
        return rows;
    std::vector<QStringList> parts;
    for (const QString& t : texts)
        parts.push_back(t.split(QLatin1Char('/')));
    const auto number = [&](int text, int i) {
        const QStringList& p = parts[static_cast<std::size_t>(text)];
        return i < p.size() ? p[i].toInt() : 0;
    };
    const QStringList& captions = parts[0];
    const QStringList& columns = parts[3];
    for (int i = 0; i < captions.size(); ++i)
        rows.push_back(FieldRow{captions[i], number(2, i),
                                i < columns.size() ? columns[i] : QString(), number(1, i),
                                number(4, i), number(6, i), number(7, i), number(5, i)});
    return rows;
}

} // namespace editors
