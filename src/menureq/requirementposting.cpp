#include "requirementposting.h"
#include "requirementids.h"

#include "core/settingsrow.h"
#include "db/overwriterows.h"
#include "db/transaction.h"
#include "vb/vb.h"

namespace menureq {

namespace {

const db::Value Approved(-1);
const db::Value Draft(0);

// The header as the existence test finds it: a MENUTR row of that key while any link names
// the day menu (the two are tested apart, not joined: the link need not belong to that
// header).
bool HeaderSaved(db::Database& database, const PostingRequest& r) {
    return database
        .queryFirst(QStringLiteral("SELECT t.IDM AS idm FROM MENUTR AS t WHERE t.IDM=? AND "
                                   "EXISTS (SELECT 1 FROM MENUTM AS l WHERE l.ID_day_menu=?)"),
                    {Id(r.requirementId), Id(r.dayMenuId)})
        .has_value();
}

// The other requirements of the day menu and their expense documents become drafts.
void DemoteOtherRequirements(db::Database& database, const PostingRequest& r) {
    const db::RowSet others = database.query(
        QStringLiteral("SELECT t.IDM AS idm, t.id_ex AS id_ex FROM MENUTM AS l JOIN MENUTR AS t "
                       "ON t.IDM=l.IDM WHERE l.ID_day_menu=? AND l.IDM<>? ORDER BY l.IDTM"),
        {Id(r.dayMenuId), Id(r.requirementId)});
    for (const db::Row& other : others) {
        if (!other.at(1).isNull())
            database.execute(QStringLiteral("UPDATE expence_docum SET status=0 WHERE id=?"),
                             {other.at(1)});
        database.execute(QStringLiteral("UPDATE MENUTR SET status=0 WHERE IDM=?"), {other.at(0)});
    }
}

// Whether another approved requirement keeps the day menu approved when this one becomes
// a draft: with stock keeping on only one whose expense document is approved does.
bool AnotherKeepsDayMenuApproved(db::Database& database, const PostingRequest& r,
                                 bool stockKeeping) {
    const db::RowSet pairs = database.query(
        QStringLiteral("SELECT DISTINCT t.status AS status, t.id_ex AS id_ex FROM MENUTR AS t "
                       "JOIN MENUTM AS l ON l.IDM=t.IDM WHERE l.ID_day_menu=? AND t.IDM<>?"),
        {Id(r.dayMenuId), Id(r.requirementId)});
    for (const db::Row& pair : pairs) {
        if (pair.at(0).toInt() != -1)
            continue;
        if (!stockKeeping)
            return true;
        const db::Value status = database.scalar(
            QStringLiteral("SELECT status AS status FROM expence_docum WHERE id=?"), {pair.at(1)});
        if (status.toInt() == -1)
            return true;
    }
    return false;
}

void SettleDayMenu(db::Database& database, const PostingRequest& r) {
    const db::Value current = database.scalar(
        QStringLiteral("SELECT status AS status FROM day_menu WHERE id=?"), {Id(r.dayMenuId)});
    bool approved = r.approve;
    if (current.toInt() != 0 && !r.approve)
        approved =
            AnotherKeepsDayMenuApproved(database, r, core::SettingsRow::read(database).VestSkl);
    database.execute(QStringLiteral("UPDATE day_menu SET status=? WHERE id=?"),
                     {approved ? Approved : Draft, Id(r.dayMenuId)});
}

// The working lines become the saved requirement's lines, in their order. A requirement saved
// before has its lines written over, so that posting it again writes only what changed.
void WriteSavedLines(db::Database& database, const PostingRequest& r, bool byMeals) {
    const QString columns =
        QStringLiteral("id_product, id_type_eating, %1, id_card, kol, kolv, kolN, kolNv, output");
    const db::Params keys = {db::Value::fromBool(byMeals), Id(r.requirementId), Id(r.draftId)};
    const QString working =
        QStringLiteral("SELECT %1 AS id_eating, ?2 AS IDM FROM MENUTR_POINT1 WHERE IDM1=?3 ORDER "
                       "BY IDMP1")
            .arg(columns.arg(QStringLiteral("iif(?1=-1,id_eating,NULL)")));
    if (!database
             .queryFirst(QStringLiteral("SELECT 1 AS one FROM MENUTR_POINT WHERE IDM=? LIMIT 1"),
                         {Id(r.requirementId)})
             .has_value()) {
        database.execute(QStringLiteral("INSERT INTO MENUTR_POINT (%1, IDM) ")
                                 .arg(columns.arg(QStringLiteral("id_eating"))) +
                             working,
                         keys);
        return;
    }
    std::vector<db::Params> rows;
    database.forEachRow(working, keys, [&rows](const db::Row& row) {
        db::Params values;
        values.reserve(static_cast<std::size_t>(row.count()));
        for (int i = 0; i < row.count(); ++i)
            values.push_back(row.at(i));
        rows.push_back(std::move(values));
    });
    db::OverwriteRows(database, QStringLiteral("MENUTR_POINT"), QStringLiteral("IDMP"),
                      QStringLiteral("IDM"), Id(r.requirementId),
                      columns.arg(QStringLiteral("id_eating")).split(QStringLiteral(", ")) +
                          QStringList{QStringLiteral("IDM")},
                      rows);
}

} // namespace

double CostFromText(const QString& text) {
    QString plain = text;
    plain.replace(QLatin1Char(','), QLatin1Char('.'));
    return vb::Val(plain);
}

void PostRequirement(db::Database& database, PostingRequest& r) {
    db::Transaction transaction(database);
    const auto header = database.queryFirst(
        QStringLiteral("SELECT date AS date, id_ex AS id_ex, nom_m AS nom_m, date_m AS date_m "
                       "FROM MENUTR1 WHERE IDM1=? ORDER BY IDM1 LIMIT 1"),
        {Id(r.draftId)});
    const db::Value expense = header ? header->at(1) : db::Value();
    db::Fields fields = {{QStringLiteral("STOIM"), r.cost},
                         {QStringLiteral("id_ex"), expense},
                         {QStringLiteral("nom_m"), header ? header->at(2) : db::Value()},
                         {QStringLiteral("date_m"), header ? header->at(3) : db::Value()}};
    if (!r.keepStatuses)
        fields.emplace_back(QStringLiteral("status"), r.approve ? Approved : Draft);
    if (HeaderSaved(database, r)) {
        database.update(QStringLiteral("MENUTR"), QStringLiteral("IDM"), Id(r.requirementId),
                        fields);
    } else {
        fields.emplace_back(QStringLiteral("date"), header ? header->at(0) : db::Value());
        r.requirementId = database.insert(QStringLiteral("MENUTR"), fields);
    }

    if (!r.keepStatuses) {
        if (r.approve)
            DemoteOtherRequirements(database, r);
        else if (expense.toInt64() != 0)
            database.execute(QStringLiteral("UPDATE expence_docum SET status=0 WHERE id=?"),
                             {expense});
    }

    const db::Value store = Id(r.storeId > 0 ? r.storeId : 0);
    const db::Value link = database.scalar(
        QStringLiteral("SELECT IDTM AS idtm FROM MENUTM WHERE IDM=? ORDER BY IDTM LIMIT 1"),
        {Id(r.requirementId)});
    if (link.isNull()) {
        const db::Value dayMenu = database.scalar(
            QStringLiteral("SELECT ID_day_menu AS d FROM MENUTM1 WHERE IDM1=? ORDER BY IDTM1 "
                           "LIMIT 1"),
            {Id(r.draftId)});
        database.insert(QStringLiteral("MENUTM"), {{QStringLiteral("IDM"), Id(r.requirementId)},
                                                   {QStringLiteral("ID_day_menu"), dayMenu},
                                                   {QStringLiteral("IDSkl"), store}});
    } else {
        database.execute(QStringLiteral("UPDATE MENUTM SET IDSkl=? WHERE IDTM=?"), {store, link});
    }

    // Every working line is a saved line of its own: a dish served at two meals keeps both,
    // so that the copy reopens the same and the issue and the prints see every portion.
    const bool byMeals =
        database
            .scalar(QStringLiteral("SELECT t.status AS status FROM day_menu AS m JOIN type_menu "
                                   "AS t ON t.id=m.id_type_menu WHERE m.id=?"),
                    {Id(r.dayMenuId)})
            .toInt() == 2;
    WriteSavedLines(database, r, byMeals);

    if (!r.keepStatuses && r.updateDayMenu)
        SettleDayMenu(database, r);
    transaction.commit();
}

} // namespace menureq
