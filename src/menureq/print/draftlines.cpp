#include "draftlines.h"

namespace menureq::print {

namespace {

struct ReadCopy {
    std::int64_t draftId = 0;
    db::Database::DataStamp stamp;
    std::shared_ptr<const std::vector<DraftLine>> lines;
};

} // namespace

std::shared_ptr<const std::vector<DraftLine>> ReadDraftLines(db::Database& database,
                                                             std::int64_t draftId) {
    static ReadCopy last;
    if (last.lines && last.draftId == draftId && last.stamp == database.dataStamp())
        return last.lines;
    auto lines = std::make_shared<std::vector<DraftLine>>();
    // Room for every line at once: a large copy grown line by line is moved several times.
    lines->reserve(static_cast<std::size_t>(
        database
            .scalar(QStringLiteral("SELECT count(*) AS n FROM MENUTR_POINT1 WHERE IDM1=?"),
                    {db::Value(draftId)})
            .toInt64()));
    database.forEachNumberRow(
        QStringLiteral("SELECT id_type_eating AS tid, id_eating AS meal, id_card AS card, "
                       "id_product AS pid, ost AS ost, kol AS kol, kolv AS kolv, kolN AS kolN, "
                       "kolNv AS kolNv FROM MENUTR_POINT1 WHERE IDM1=? ORDER BY IDMP1"),
        {db::Value(draftId)}, [&lines](const db::NumberRow& row) {
            const auto key = [&row](int column) {
                return row.isNull(column) ? std::nullopt : std::optional(row.integer(column));
            };
            const auto number = [&row](int column) {
                return row.isNull(column) ? std::nullopt : std::optional(row.real(column));
            };
            lines->push_back({key(0), key(1), key(2), key(3), number(4), number(5), number(6),
                              number(7), number(8)});
        });
    // Kept only outside a transaction: one rolled back later would undo what was read here
    // without changing the stamp.
    if (!database.inTransaction())
        last = {draftId, database.dataStamp(), lines};
    return lines;
}

} // namespace menureq::print
