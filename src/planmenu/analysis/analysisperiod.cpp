/*
 * Reads and writes the analysis period of a menu type, either all days or a run of days from a
 * start day, and turns it into the day choices the analysis offers. DayRangeCondition yields the
 * allowed day ids, and an empty list everywhere means no restriction. The remaining functions turn
 * the count field's text into numbers for the arrow buttons and the saved value.
 */
#include "analysisperiod.h"

#include "analysisrows.h"
#include "vb/vb.h"

namespace planmenu::analysis {

std::optional<AnalysisPeriod> ReadAnalysisPeriod(db::Database& database, std::int64_t menuTypeId) {
    const auto row = database.queryFirst(
        QStringLiteral("SELECT allDays AS a, sDay AS s, countDays AS c FROM type_menu WHERE id=?"),
        {IdValue(menuTypeId)});
    // Without a row for the menu type, DayRangeCondition limits nothing and ShowAnalysisRange
    // gives no message.
    if (!row)
        return std::nullopt;
    AnalysisPeriod p;
    // Any value but false counts as all days.
    p.allDays = row->at(0).isNull() || row->at(0).toBool();
    p.startDay = row->at(1).toInt64();
    p.countDays = row->at(2).toInt64();
    return p;
}

void SaveAnalysisPeriod(db::Database& database, std::int64_t menuTypeId,
                        const AnalysisPeriod& period) {
    // Choosing all days leaves the stored start and count untouched.
    if (period.allDays) {
        database.execute(QStringLiteral("UPDATE type_menu SET allDays=-1 WHERE id=?"),
                         {IdValue(menuTypeId)});
        return;
    }
    database.execute(
        QStringLiteral("UPDATE type_menu SET allDays=0, sDay=?, countDays=? WHERE id=?"),
        {IdValue(period.startDay), IdValue(period.countDays), IdValue(menuTypeId)});
}

std::vector<std::int64_t> DayRangeCondition(db::Database& database, std::int64_t menuTypeId) {
    std::vector<std::int64_t> days;
    const auto period = ReadAnalysisPeriod(database, menuTypeId);
    if (!period || period->allDays)
        return days;
    // Days follow in id order from the start day's id; start 12 with count 3 takes the first three
    // day ids of the menu type from 12 up. A count of 0 or below gives no days, which reads as no
    // limit.
    for (const db::Row& row :
         database.query(QStringLiteral("SELECT id AS id FROM days WHERE id_type_menu=? AND id>=? "
                                       "ORDER BY id LIMIT ?"),
                        {IdValue(menuTypeId), IdValue(period->startDay),
                         IdValue(std::max<std::int64_t>(period->countDays, 0))}))
        days.push_back(row.at(0).toInt64());
    return days;
}

std::vector<DayChoice> FillAnalysisDayList(db::Database& database, std::int64_t menuTypeId) {
    std::vector<DayChoice> choices;
    const std::vector<std::int64_t> range = DayRangeCondition(database, menuTypeId);
    const QString sql =
        QStringLiteral("SELECT dname AS dname, id AS id FROM days WHERE id_type_menu=?") +
        (range.empty() ? QString() : QStringLiteral(" AND id IN ") + IdPlaceholders(range.size())) +
        QStringLiteral(" ORDER BY id");
    db::Params params{IdValue(menuTypeId)};
    for (const std::int64_t id : range)
        params.push_back(IdValue(id));
    for (const db::Row& row : database.query(sql, params))
        choices.push_back({row.at(0).toString(), row.at(1).toInt64()});
    // The closing entry, with id -1, stands for the whole range, and its text tells whether the
    // settings narrowed it.
    choices.push_back(
        {range.empty() ? QStringLiteral("Все дни ПМ") : QStringLiteral("Все дни по настройкам"),
         -1});
    return choices;
}

std::optional<QString> ShowAnalysisRange(db::Database& database, std::int64_t menuTypeId) {
    const auto period = ReadAnalysisPeriod(database, menuTypeId);
    if (!period)
        return std::nullopt;
    if (period->allDays)
        return QStringLiteral("План-меню проанализирован по всем дням");
    const QString name = database
                             .scalar(QStringLiteral("SELECT dname AS d FROM days WHERE id=?"),
                                     {IdValue(period->startDay)})
                             .toString();
    // When no name is found for the start day, the user is asked to change the settings.
    if (name.isEmpty())
        return QStringLiteral("Необходимо произвести изменения в настройках для анализа. "
                              "Нажмите кнопку \"Параметры\".");
    return QStringLiteral("План-меню проанализирован с \"") + name +
           QStringLiteral("\" на количество дней равное ") + QString::number(period->countDays) +
           QLatin1Char('.');
}

// Days left from the chosen day, never fewer than 1: 10 days and index 4 give 6.
int PeriodCountLimit(int dayCount, int chosenIndex) {
    return std::max(dayCount - chosenIndex, 1);
}

// Commas read as decimal points. Up from empty starts at 3 and steps to 4 unless the limit is 3,
// and at the limit the text stays. Down from empty or from 1 gives 1.
QString PeriodCountAfterArrow(const QString& text, int limit, bool up) {
    QString t = text;
    if (up) {
        if (t.isEmpty())
            t = QStringLiteral("3");
        if (vb::Val(QString(t).replace(QLatin1Char(','), QLatin1Char('.'))) == limit)
            return t;
        return NumberText(vb::Val(QString(t).replace(QLatin1Char(','), QLatin1Char('.'))) + 1);
    }
    if (t.isEmpty())
        t = QStringLiteral("1");
    if (t == QLatin1String("1"))
        return t;
    return NumberText(vb::Val(QString(t).replace(QLatin1Char(','), QLatin1Char('.'))) - 1);
}

std::int64_t PeriodCountValue(const QString& text) {
    // The leading 0 makes an empty text read as 0, while "12" reads as 12.
    return static_cast<std::int64_t>(vb::Val(QStringLiteral("0") + text));
}

} // namespace planmenu::analysis
