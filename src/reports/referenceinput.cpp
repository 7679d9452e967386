#include "referenceinput.h"

#include <QVariantList>

#include <algorithm>

namespace reports {

bool ListSnapshot::isSelected(int row) const {
    return std::find(selected.begin(), selected.end(), row) != selected.end();
}

QString ListSnapshot::selectedText(int column) const {
    if (selected.empty())
        return {};
    const int row = selected.front();
    if (row < 0 || row >= static_cast<int>(rows.size()))
        return {};
    return rows.at(static_cast<std::size_t>(row)).value(column);
}

namespace {

void Put(core::PrintArgs& args, const QString& prefix, const ListSnapshot& list) {
    QVariantList rows;
    for (const QStringList& row : list.rows)
        rows << row;
    QVariantList selected;
    for (int row : list.selected)
        selected << row;
    args.insert(prefix + QStringLiteral("Captions"), list.captions);
    args.insert(prefix + QStringLiteral("Rows"), rows);
    args.insert(prefix + QStringLiteral("SelectedRows"), selected);
}

ListSnapshot Take(const core::PrintArgs& args, const QString& prefix) {
    ListSnapshot list;
    list.captions = args.value(prefix + QStringLiteral("Captions")).toStringList();
    for (const QVariant& row : args.value(prefix + QStringLiteral("Rows")).toList())
        list.rows.push_back(row.toStringList());
    for (const QVariant& row : args.value(prefix + QStringLiteral("SelectedRows")).toList())
        list.selected.push_back(row.toInt());
    return list;
}

} // namespace

core::PrintArgs ReferencePrintInput::toArgs() const {
    core::PrintArgs args;
    args.insert(QStringLiteral("Mode"), mode);
    Put(args, QString(), master);
    Put(args, QStringLiteral("Detail"), detail);
    args.insert(QStringLiteral("FilterIndex"), filterIndex);
    args.insert(QStringLiteral("FilterText"), filterText);
    args.insert(QStringLiteral("FilterId"), static_cast<qlonglong>(filterId));
    args.insert(QStringLiteral("PeriodStart"), periodStart);
    args.insert(QStringLiteral("PeriodEnd"), periodEnd);
    return args;
}

ReferencePrintInput ReferencePrintInput::fromArgs(const core::PrintArgs& args) {
    ReferencePrintInput input;
    input.mode = args.value(QStringLiteral("Mode"), -1).toInt();
    input.master = Take(args, QString());
    input.detail = Take(args, QStringLiteral("Detail"));
    input.filterIndex = args.value(QStringLiteral("FilterIndex"), -1).toInt();
    input.filterText = args.value(QStringLiteral("FilterText")).toString();
    input.filterId = args.value(QStringLiteral("FilterId")).toLongLong();
    input.periodStart = args.value(QStringLiteral("PeriodStart")).toDate();
    input.periodEnd = args.value(QStringLiteral("PeriodEnd")).toDate();
    return input;
}

} // namespace reports
