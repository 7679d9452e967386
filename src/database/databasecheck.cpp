/*
 * Runs a fixed sequence of repair steps on an open database through a private Check object. When
 * the settings row carries appMajor, it deletes menu-requirements whose day menu is gone or whose
 * header, link or line rows are missing, then empties the working-copy tables. It then removes
 * duplicate recipe lines (unless skipped) and duplicate plan-menu rows, and rebuilds batch
 * remainders when they disagree with their lines. Every query goes through wrappers that log and
 * swallow exceptions, so a failed query reads as nothing to repair. Each repaired row advances
 * shared counters and the progress bar, and run answers the total.
 */
#include "databasecheck.h"
#include "batchleft.h"

#include "core/actionlog.h"
#include "core/dbhelpers.h"
#include "core/globals.h"
#include "core/progressbar.h"
#include "core/settingsrow.h"
#include "core/statustext.h"
#include "db/transaction.h"
#include "vb/vb.h"

#include <set>

namespace database {

namespace {

// The three tables of a posted menu-requirement, in the order of their deletion.
enum class Part { Header, Links, Lines };
using DeletionOrder = std::initializer_list<Part>;

// Maps each Part to its DELETE statement keyed by idm. Part::Lines, and any value outside the
// enum, leaves the switch and gets the menutr_point statement below it.
QString deletionSql(Part part) {
    switch (part) {
    case Part::Header:
        return QStringLiteral("DELETE FROM menutr WHERE idm=?");
    case Part::Links:
        return QStringLiteral("DELETE FROM menutm WHERE idm=?");
    case Part::Lines:
        break;
    }
    return QStringLiteral("DELETE FROM menutr_point WHERE idm=?");
}

// Whether every part of a menu-requirement exists: its header, a link and a line.
const QString HasHeader = QStringLiteral("EXISTS (SELECT 1 FROM menutr AS h WHERE h.idm=x.idm)");
// Each fragment names the outer row as x, so it can only be spliced into a query whose outer table
// is aliased x, as the queries of removeIncomplete are.
const QString HasLink = QStringLiteral("EXISTS (SELECT 1 FROM menutm AS l WHERE l.idm=x.idm)");
const QString HasLine =
    QStringLiteral("EXISTS (SELECT 1 FROM menutr_point AS p WHERE p.idm=x.idm)");

// m_count numbers the status text across all steps, m_position places the bar within one step, and
// m_repaired is the total that run answers. m_kept caches the idm values already judged kept, so
// each one is queried and logged once.
class Check {
public:
    Check(db::Database& database, bool silent) : m_db(database), m_silent(silent) {}

    int run(bool skipRecipes);

private:
    // Answers the scalar as a 64-bit number, or 0 after logging when the query throws; a failed
    // count therefore reads as an empty table.
    long long count(const QString& sql);
    // An empty set on failure, so every caller takes a failed query as nothing to repair.
    db::RowSet rows(const QString& sql);
    // Swallows the error after logging, so the caller cannot tell whether the statement ran.
    void execute(const QString& sql, const db::Params& params = {});

    // Sets the bar's range to the step's row count and restarts the position, so the first
    // repaired row sets the bar to 1.
    void beginStep(int rows);
    void repaired();

    bool menuRequirementsStamped();
    void removeVanishedDayMenus();
    void removeIncomplete();
    void removeRequirements(const QString& sql, DeletionOrder order);
    void removeRequirement(const db::Value& idm, DeletionOrder order);
    bool keptByJournal(const db::Value& idm);
    void emptyWorkingCopies();
    void removeDuplicates(const QString& existsSql, const QString& rowsSql, const QString& table);
    void checkBatchRemainders();

    db::Database& m_db;
    bool m_silent;
    // Never reset between steps: after three repairs in one step, the first repair of the next
    // step shows 4.
    int m_count = 1;
    int m_position = 1;
    int m_repaired = 0;
    std::set<std::int64_t> m_kept;
};

long long Check::count(const QString& sql) {
    try {
        return m_db.scalar(sql).toInt64();
    } catch (const std::exception& e) {
        core::LogSwallowedError(QStringLiteral("CheckAndRepairDatabase"), e);
        return 0;
    }
}

db::RowSet Check::rows(const QString& sql) {
    try {
        return m_db.query(sql);
    } catch (const std::exception& e) {
        core::LogSwallowedError(QStringLiteral("CheckAndRepairDatabase"), e);
        return {};
    }
}

void Check::execute(const QString& sql, const db::Params& params) {
    try {
        m_db.execute(sql, params);
    } catch (const std::exception& e) {
        core::LogSwallowedError(QStringLiteral("CheckAndRepairDatabase"), e);
    }
}

void Check::beginStep(int rowCount) {
    core::SetProgressRange(0, rowCount);
    core::SetProgressValue(0);
    // m_count is deliberately left alone here; only the position within the step restarts.
    m_position = 1;
}

void Check::repaired() {
    if (!m_silent)
        core::ShowStatusText(checktexts::Repairing + QString::number(m_count));
    // The bar follows m_position, which beginStep restarted, while the status text shows the
    // running m_count.
    core::SetProgressValue(m_position);
    ++m_position;
    ++m_count;
    ++m_repaired;
}

// A file no version with menu-requirements has stamped keeps those tables untouched.
bool Check::menuRequirementsStamped() {
    try {
        const auto row = m_db.queryFirst(QStringLiteral("SELECT appMajor FROM INF LIMIT 1"));
        // A missing INF row, a null appMajor or a failing query all answer false, which skips
        // every menu-requirement step and the emptying of the working copies.
        return row && !row->at(0).isNull();
    } catch (const std::exception& e) {
        core::LogSwallowedError(QStringLiteral("CheckAndRepairDatabase"), e);
        return false;
    }
}

bool Check::keptByJournal(const db::Value& idm) {
    // An idm already kept answers at once, with no second query and no second log line.
    if (m_kept.count(idm.toInt64()))
        return true;
    std::optional<db::Row> header;
    try {
        header = m_db.queryFirst(
            QStringLiteral("SELECT t.status AS status, t.nom_m AS nom_m, t.date AS date, "
                           "EXISTS (SELECT 1 FROM expence_docum AS e WHERE e.id=t.id_ex) AS spent "
                           "FROM menutr AS t WHERE t.idm=?"),
            {idm});
    } catch (const std::exception& e) {
        // What cannot be read is not deleted either.
        core::LogSwallowedError(QStringLiteral("CheckAndRepairDatabase"), e);
        // Cached as kept, so later rows with the same idm do not retry the failing read.
        m_kept.insert(idm.toInt64());
        return true;
    }
    // No header row means the requirement was found through its links or lines alone, so nothing
    // protects it. Otherwise it is kept when its status reads true through JetBool or its id_ex
    // names an existing expense document.
    if (!header || !(core::JetBool(header->at(0)) || header->at(3).toBool()))
        return false;
    m_kept.insert(idm.toInt64());
    core::WriteLog(
        QStringLiteral("Проверка базы данных: меню-требование № ") + header->at(1).toString() +
        QStringLiteral(" от ") + vb::ShortDate(header->at(2).toDate()) +
        QStringLiteral(" не удалено, так как оно утверждено или по нему сделан расход."));
    return true;
}

void Check::removeRequirement(const db::Value& idm, DeletionOrder order) {
    // With a null idm the journal is not consulted. Each idm=? then matches no row, since an SQL
    // comparison with NULL is never true, and the row is still counted.
    if (!idm.isNull() && keptByJournal(idm))
        return;
    try {
        // All parts go in one transaction, in the order the caller passes.
        db::Transaction transaction(m_db);
        for (Part part : order)
            m_db.execute(deletionSql(part), {idm});
        transaction.commit();
    } catch (const std::exception& e) {
        // The requirement stays whole; the next check tries again.
        core::LogSwallowedError(QStringLiteral("CheckAndRepairDatabase"), e);
    }
    // Reached after a failed transaction too, so the count includes deletions that were rolled
    // back. A kept requirement returned earlier and is not counted.
    repaired();
}

void Check::removeRequirements(const QString& sql, DeletionOrder order) {
    // The first column of each found row is taken as the idm.
    const db::RowSet found = rows(sql);
    if (found.isEmpty())
        return;
    // One progress step per query; with no rows found, the bar is left as it was.
    beginStep(found.size());
    for (const db::Row& row : found)
        removeRequirement(row.at(0), order);
}

void Check::removeVanishedDayMenus() {
    // The LEFT JOIN with d.id IS NULL picks links whose id_day_menu names no day_menu row, a null
    // id_day_menu included.
    removeRequirements(QStringLiteral("SELECT x.idm AS idm FROM menutm AS x LEFT JOIN day_menu "
                                      "AS d ON d.id=x.id_day_menu WHERE d.id IS NULL "
                                      "ORDER BY x.idtm"),
                       {Part::Header, Part::Lines, Part::Links});
}

void Check::removeIncomplete() {
    // Three passes, one from each table, each seeing only what the passes before it left. A header
    // with a link but no lines goes in the first pass, so the second no longer finds that link.
    removeRequirements(QStringLiteral("SELECT x.idm AS idm FROM menutr AS x WHERE NOT (") +
                           HasLink + QStringLiteral(" AND ") + HasLine +
                           QStringLiteral(") ORDER BY x.idm"),
                       {Part::Lines, Part::Links, Part::Header});
    removeRequirements(QStringLiteral("SELECT x.idm AS idm FROM menutm AS x WHERE NOT (") +
                           HasHeader + QStringLiteral(" AND ") + HasLine +
                           QStringLiteral(") ORDER BY x.idtm"),
                       {Part::Header, Part::Lines, Part::Links});
    // Lines are many: the requirements are told apart first, and only the lines of those
    // found incomplete are listed.
    removeRequirements(QStringLiteral("SELECT p.idm AS idm FROM menutr_point AS p WHERE p.idm IN "
                                      "(SELECT x.idm FROM (SELECT DISTINCT idm FROM menutr_point) "
                                      "AS x WHERE NOT (") +
                           HasHeader + QStringLiteral(" AND ") + HasLink +
                           QStringLiteral(")) ORDER BY p.idmp"),
                       {Part::Header, Part::Lines, Part::Links});
}

void Check::emptyWorkingCopies() {
    // Runs whenever appMajor is set, even with all three tables empty. It is not counted as a
    // repair and does not move the bar.
    for (const char* table : {"menutr1", "menutm1", "menutr_point1"})
        execute(QStringLiteral("DELETE FROM ") + QLatin1String(table));
}

void Check::removeDuplicates(const QString& existsSql, const QString& rowsSql,
                             const QString& table) {
    // The exists query is a probe: only when it finds a row are the ids to delete listed.
    if (rows(existsSql).isEmpty())
        return;
    const db::RowSet found = rows(rowsSql);
    if (found.isEmpty())
        return;
    beginStep(found.size());
    // One transaction for the step: each row still goes by its own key.
    try {
        db::Transaction transaction(m_db);
        for (const db::Row& row : found) {
            // execute logs and swallows a failing row, so one failure does not stop the rest or
            // the commit.
            execute(QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE id=?"),
                    {row.at(0)});
            repaired();
        }
        transaction.commit();
    } catch (const std::exception& e) {
        core::LogSwallowedError(QStringLiteral("CheckAndRepairDatabase"), e);
    }
}

int Check::run(bool skipRecipes) {
    // Each step that repairs shows the bar; the check hides it when it ends.
    const core::ProgressShown progress;
    if (!m_silent)
        core::ShowStatusText(checktexts::Checking);
    if (menuRequirementsStamped()) {
        // The || stops at the first table found non-empty, so later counts are not run.
        const bool any = count(QStringLiteral("SELECT count(idtm) FROM menutm")) != 0 ||
                         count(QStringLiteral("SELECT count(idm) FROM menutr")) != 0 ||
                         count(QStringLiteral("SELECT count(idmp) FROM menutr_point")) != 0;
        if (any) {
            removeVanishedDayMenus();
            removeIncomplete();
        }
        emptyWorkingCopies();
    }
    if (!skipRecipes) {
        const QString groups = QStringLiteral(
            "id_card_recipes, id_product, brutto, netto, iscomment, isvariant, id_maincard, "
            "comment, iscard");
        // Runs only when some group has more than five rows, but then deletes every row except the
        // lowest id of each group. Groups of seven and two rows lose six and one.
        removeDuplicates(QStringLiteral("SELECT 1 FROM recipes GROUP BY ") + groups +
                             QStringLiteral(" HAVING count(id)>5 LIMIT 1"),
                         QStringLiteral("SELECT id FROM recipes WHERE id NOT IN (SELECT min(id) "
                                        "FROM recipes GROUP BY ") +
                             groups + QStringLiteral(") ORDER BY id"),
                         QStringLiteral("recipes"));
    }
    const QString planGroups = QStringLiteral("id_day, id_eating, id_card_recipes, id_type_meal");
    // Here the probe already fires on any group of two rows; the lowest id of each group survives.
    removeDuplicates(QStringLiteral("SELECT 1 FROM plan_menu GROUP BY ") + planGroups +
                         QStringLiteral(" HAVING count(id)>1 LIMIT 1"),
                     QStringLiteral("SELECT id FROM plan_menu WHERE id NOT IN (SELECT min(id) "
                                    "FROM plan_menu GROUP BY ") +
                         planGroups + QStringLiteral(") ORDER BY id"),
                     QStringLiteral("plan_menu"));
    checkBatchRemainders();
    return m_repaired;
}

// What the file keeps left of each batch against the full computation from the lines; kept
// wrongly (a file written by a program without the triggers), it is reckoned anew.
void Check::checkBatchRemainders() {
    try {
        // A file without a batch_left table has nothing to compare and skips the step.
        if (!m_db.scalar(QStringLiteral("SELECT count(*) AS n FROM sqlite_master WHERE "
                                        "type='table' AND name='batch_left'"))
                 .toBool() ||
            BatchRemainderMismatches(m_db) == 0)
            return;
        // The whole rebuild counts as a single repaired row.
        beginStep(1);
        db::Transaction transaction(m_db);
        RebuildBatchRemainders(m_db);
        transaction.commit();
        repaired();
    } catch (const std::exception& e) {
        // A storage failure is rethrown and ends the check, leaving RunDatabaseCheck. Any other
        // error is only logged.
        if (const auto* error = dynamic_cast<const db::Error*>(&e);
            error && error->isStorageFailure())
            throw;
        core::LogSwallowedError(QStringLiteral("CheckAndRepairDatabase"), e);
    }
}

} // namespace

int RunDatabaseCheck(db::Database& database, bool silent, bool skipRecipes) {
    // A fresh Check per call, so the counters and m_kept start anew each time.
    return Check(database, silent).run(skipRecipes);
}

void CheckAndRepairDatabase(bool& silent, bool& skipRecipes) {
    // The flags are only read and never written back, and the number of repairs is dropped.
    if (!core::globals().MainWindowLoaded)
        return;
    if (db::Database* database = core::CurrentDatabase())
        RunDatabaseCheck(*database, silent, skipRecipes);
}

} // namespace database
