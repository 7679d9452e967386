/*
 * Creates and fills a new database file. RunFirstFill opens the file as the current database,
 * installs the shipped example packages, collects the answers and a progress display through
 * optional callbacks set by SetFirstFillWindows, and runs FillNewDatabase. That function writes
 * the users, the settings row, the imported reference data and the example inside one transaction,
 * removes duplicate plan-menu rows, runs the check and commits. A failure is reported and answers
 * false, and the database is closed after the fill either way.
 */
#include "firstfill.h"

#include "databasecheck.h"
#include "exampledata.h"

#include "core/dbhelpers.h"
#include "core/globals.h"
#include "db/schemainfo.h"
#include "db/transaction.h"
#include "exchange/examplepackage.h"
#include "exchange/referenceimport.h"
#include "prompt/prompt.h"
#include "settings/datafolderresources.h"

namespace database {

namespace {

// A function-local static, built empty on first use and replaced as a whole by
// SetFirstFillWindows.
FirstFillWindows& installedWindows() {
    static FirstFillWindows windows;
    return windows;
}

void writeUsers(db::Database& database) {
    // Two users with roles 1 and 2.
    database.insert(QStringLiteral("USERS"), {{QStringLiteral("NAIM"), QStringLiteral("Оператор")},
                                              {QStringLiteral("ROLE"), 1}});
    database.insert(
        QStringLiteral("USERS"),
        {{QStringLiteral("NAIM"), QStringLiteral("Пользователь")}, {QStringLiteral("ROLE"), 2}});
}

// The one settings row the creation made is edited, never a second one added.
void writeSettingsRow(db::Database& database, const WorkParameters& answers) {
    const db::Fields fields = {
        {QStringLiteral("Naim"), DefaultOrganisationName},
        {QStringLiteral("FamDir"), QStringLiteral("Смирнова")},
        {QStringLiteral("ImDir"), QStringLiteral("Елена")},
        {QStringLiteral("OtchDir"), QStringLiteral("Павловна")},
        {QStringLiteral("REF"), 0},
        // The version of the settings row's own layout, not the program's.
        {QStringLiteral("appMajor"), 5},
        {QStringLiteral("appMinor"), 0},
        {QStringLiteral("appRevision"), 20},
        {QStringLiteral("AREF"), db::Value::fromBool(false)},
        {QStringLiteral("ASEC"), 0},
        {QStringLiteral("norms"), db::Value::fromBool(true)},
        {QStringLiteral("eatings"), db::Value::fromBool(true)},
        {QStringLiteral("5week"), answers.WorkWeekChoice},
        {QStringLiteral("NewSanpin"), answers.SanpinEdition},
    };
    // The lowest IDLU names the row to edit; with no row, and so a null minimum, one is inserted.
    const db::Value key = database.scalar(QStringLiteral("SELECT min(IDLU) FROM INF"));
    if (key.isNull())
        database.insert(QStringLiteral("INF"), fields);
    else
        database.update(QStringLiteral("INF"), QStringLiteral("IDLU"), key, fields);
}

void importReferenceData(const WorkParameters& answers, exchange::FillProgress& progress) {
    exchange::ImportParameters parameters = answers.importParameters();
    parameters.ImportRegime = exchange::RegimeForStayTime(answers.StayTimeChoice);
    // A package that is missing, or whose import was undone, has been told of by the import;
    // the kitchen then starts with empty reference books.
    exchange::ImportReferenceXml(exchange::FindExamplePackage(), QString(), parameters, progress);
}

} // namespace

exchange::ImportParameters WorkParameters::importParameters() const {
    exchange::ImportParameters p;
    p.StayTimeChoice = StayTimeChoice;
    p.ShiftChoice = ShiftChoice;
    p.FillPlanMenuFlag = FillPlanMenuFlag;
    // RegimeForStayTime derives the import regime from the stay-time answer.
    p.ImportRegime = exchange::RegimeForStayTime(StayTimeChoice);
    return p;
}

void SetFirstFillWindows(FirstFillWindows windows) {
    installedWindows() = std::move(windows);
}

bool FillNewDatabase(db::Database& database, const WorkParameters& answers,
                     exchange::FillProgress& progress) {
    // Set before the transaction, so it stays even when the fill fails and is undone.
    core::globals().SanpinEdition = answers.SanpinEdition;
    try {
        db::Transaction transaction(database);
        writeUsers(database);
        writeSettingsRow(database, answers);
        progress.nextStep();
        progress.setLabelText(exchange::SecondPassLabel);
        importReferenceData(answers, progress);
        // Every menu type gets alldays -1.
        database.execute(QStringLiteral("UPDATE type_menu SET alldays=-1"));
        if (!FillExampleData(database))
            return false; // told already; the transaction undoes the whole fill
        // Keeps the lowest id of each group with the same day, meal type, card and meal: of ids 4,
        // 9 and 12 only 4 stays.
        database.execute(
            QStringLiteral("DELETE FROM plan_menu WHERE id NOT IN (SELECT min(id) FROM plan_menu "
                           "GROUP BY id_day, id_type_meal, id_card_recipes, id_eating)"));
        bool silent = true;
        bool skipRecipes = true;
        // Silent and without the recipe step; it returns at once while the main window has not
        // loaded.
        CheckAndRepairDatabase(silent, skipRecipes);
        transaction.commit();
        // Runs after the commit.
        db::RefreshStatistics(database);
    } catch (const std::exception& e) {
        ReportFillFailure(e);
        return false;
    }
    // The second step is reached only on success.
    progress.nextStep();
    return true;
}

bool RunFirstFill(const QString& temporaryPath) {
    try {
        // A file that cannot be opened is reported, and nothing else runs.
        core::SetCurrentDatabase(db::Database::open(temporaryPath));
    } catch (const std::exception& e) {
        ReportFillFailure(e);
        return false;
    }
    // The packages shipped with the program, where the user has none of their own yet.
    settings::installExamplePackages();
    WorkParameters answers;
    const FirstFillWindows& windows = installedWindows();
    // Without this callback, the defaults of WorkParameters are used.
    if (windows.askWorkParameters)
        windows.askWorkParameters(answers);
    std::unique_ptr<exchange::FillProgress> progress;
    if (windows.showProgress)
        progress = windows.showProgress();
    // Without a progress window, NoProgress takes its place, so the fill always has a display to
    // drive.
    if (!progress)
        progress = std::make_unique<exchange::NoProgress>();
    const bool filled = FillNewDatabase(*core::CurrentDatabase(), answers, *progress);
    // The display is released before the database closes.
    progress.reset();
    core::CloseDatabase();
    return filled;
}

} // namespace database
