// The kitchen's file: made through the program's own creation of a database, cached
// between runs, and opened as a private copy.
#include "kitchen.h"

#include "core/dbhelpers.h"
#include "core/globals.h"
#include "database/createorupgrade.h"
#include "database/databasecheck.h"
#include "prompt/scriptedprompt.h"
#include "settings/appsettings.h"
#include "settings/datafolder.h"
#include "vb/clock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

#ifndef SNEDARA_BENCH_CACHE_DIR
// Relative, so resolved against the current working folder when no environment value is set.
#define SNEDARA_BENCH_CACHE_DIR "bench-cache"
#endif

namespace benchkitchen {

namespace {

// Bump whenever the generator writes anything differently, so that cached files of the
// old kind are made anew.
constexpr int kGeneratorVersion = 9;

// Answers the first column of each row as an integer, in query order.
std::vector<std::int64_t> ids(db::Database& database, const QString& sql,
                              const db::Params& params = {}) {
    std::vector<std::int64_t> result;
    for (const auto& row : database.query(sql, params))
        result.push_back(row.at(0).toInt64());
    return result;
}

// A non-empty SNEDARA_BENCH_CACHE wins, decoded from the local 8-bit encoding.
QString cacheFolder() {
    const QByteArray configured = qgetenv("SNEDARA_BENCH_CACHE");
    return configured.isEmpty() ? QStringLiteral(SNEDARA_BENCH_CACHE_DIR)
                                : QString::fromLocal8Bit(configured);
}

// Reports on stderr and aborts the process.
[[noreturn]] void giveUp(const QString& why) {
    std::fprintf(stderr, "10-year kitchen: %s\n", why.toLocal8Bit().constData());
    std::abort();
}

} // namespace

// Names the generator version with every count, so a change to either gives another key, hence
// another cached file.
QString KitchenSize::key() const {
    return QStringLiteral("v%1 p%2 c%3 l%4 n%5 d%6 e%7 b%8 x%9 y%10 m%11 pd%12 pm%13 s%14")
        .arg(kGeneratorVersion)
        .arg(products)
        .arg(cards)
        .arg(linesPerCard)
        .arg(nestingCards)
        .arg(nestingDepth)
        .arg(eaterTypes)
        .arg(batches)
        .arg(expenseLines)
        .arg(years)
        .arg(dishesPerDayMenu)
        .arg(planMenuDays)
        .arg(dishesPerPlanDay)
        .arg(seed);
}

// Today is the latest day-menu date; only eater types with status −1 count; a plain card is one
// with no recipe line marked isCard −1.
Kitchen ReadKitchen(db::Database& database) {
    Kitchen k;
    k.path = database.path();
    k.today = database.scalar(QStringLiteral("SELECT max(ddate) FROM day_menu")).toDate();
    k.eaterTypes = ids(database, QStringLiteral("SELECT id FROM type_eating WHERE status=-1 "
                                                "ORDER BY id"));
    k.plainCards = ids(database, QStringLiteral("SELECT c.id FROM card_recipes AS c WHERE NOT "
                                                "EXISTS (SELECT 1 FROM recipes AS r WHERE "
                                                "r.id_card_recipes=c.id AND r.isCard=-1) "
                                                "ORDER BY c.id"));
    // A nesting card's level is one more than the deepest card it nests.
    std::map<std::int64_t, std::vector<std::int64_t>> nests;
    // For a line with isCard −1, id_product holds the nested card's id.
    for (const auto& row : database.query(QStringLiteral(
             "SELECT id_card_recipes, id_product FROM recipes WHERE isCard=-1 ORDER BY id")))
        nests[row.at(0).toInt64()].push_back(row.at(1).toInt64());
    std::map<std::int64_t, int> levels;
    // Repeats passes until no level changes, since map order by id may visit a card before those
    // it nests. A nested card with no level yet counts as plain. Example: A nests plain B, so A is
    // 1; C nests A, so C is 2 once A is known.
    for (bool changed = true; changed;) {
        changed = false;
        for (const auto& [card, nested] : nests) {
            int level = 1;
            for (const auto id : nested) {
                const auto known = levels.find(id);
                level = std::max(level, known == levels.end() ? 1 : known->second + 1);
            }
            // Bounded, so that a loop in the data cannot keep the walk going.
            if (level <= static_cast<int>(nests.size()) && levels[card] != level) {
                levels[card] = level;
                changed = true;
            }
        }
    }
    // Level n goes to nestingLevels[n − 1], growing the vector as deeper levels appear.
    for (const auto& [card, level] : levels) {
        if (k.nestingLevels.size() < static_cast<std::size_t>(level))
            k.nestingLevels.resize(static_cast<std::size_t>(level));
        k.nestingLevels[static_cast<std::size_t>(level - 1)].push_back(card);
    }
    // The lowest-id plan-menu type with status 2 is taken as planned by meals, with status 1 as
    // planned by categories.
    k.menuTypeByMeals = database
                            .scalar(QStringLiteral("SELECT min(id) FROM type_menu WHERE "
                                                   "status=2"))
                            .toInt64();
    k.menuTypeByCategories = database
                                 .scalar(QStringLiteral("SELECT min(id) FROM type_menu "
                                                        "WHERE status=1"))
                                 .toInt64();
    const QString days = QStringLiteral("SELECT id FROM days WHERE id_type_menu=? ORDER BY id");
    k.planDaysByMeals = ids(database, days, {static_cast<long long>(k.menuTypeByMeals)});
    k.planDaysByCategories = ids(database, days, {static_cast<long long>(k.menuTypeByCategories)});
    k.dayMenus = ids(database, QStringLiteral("SELECT id FROM day_menu ORDER BY ddate, id"));
    return k;
}

// Both creation calls, with true then with false, must succeed; the scripted prompt keeps their
// message boxes from waiting on anyone.
bool MakeKitchenFile(const QString& path, const KitchenSize& size) {
    prompt::ScopedScriptedPrompt quiet; // the creation speaks through message boxes
    if (!database::CreateOrUpgradeDatabase(path, true) ||
        !database::CreateOrUpgradeDatabase(path, false))
        return false;
    const auto database = db::Database::open(path);
    FillKitchen(*database, size);
    // The file is as the program's commands leave one: the database check finds nothing to
    // repair, the remainders it keeps among them.
    if (const int repaired = database::RunDatabaseCheck(*database, true, false); repaired != 0)
        giveUp(QStringLiteral("the database check repaired %1 rows of the generated kitchen")
                   .arg(repaired));
    return true;
}

// The file name carries the first 12 hex digits of the SHA-1 of the size's key; an existing file
// of that name is taken as it is.
QString CachedKitchenFile(const KitchenSize& size) {
    const QString folder = cacheFolder();
    if (!QDir().mkpath(folder))
        giveUp(QStringLiteral("cannot make the cache folder ") + folder);
    const QByteArray hash =
        QCryptographicHash::hash(size.key().toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
    const QString path =
        QDir(folder).filePath(QStringLiteral("kitchen-%1.db").arg(QString::fromLatin1(hash)));
    if (QFile::exists(path))
        return path;
    // Made under another name and renamed, so that an interrupted run leaves no half file.
    QTemporaryDir work(QDir(folder).filePath(QStringLiteral("making-XXXXXX")));
    const QString made = QDir(work.path()).filePath(QStringLiteral("kitchen.db"));
    if (!MakeKitchenFile(made, size))
        giveUp(QStringLiteral("the database could not be made"));
    if (!QFile::rename(made, path) && !QFile::exists(path))
        giveUp(QStringLiteral("cannot keep the kitchen at ") + path);
    return path;
}

// These statics hold the one open kitchen; a call with the same key while a database is current
// answers it untouched.
const Kitchen& Open(const KitchenSize& size) {
    static std::unique_ptr<QTemporaryDir> folder;
    static QString openKey;
    static Kitchen kitchen;
    if (folder && openKey == size.key() && core::CurrentDatabase())
        return kitchen;
    // The old database is closed before the next line replaces its temporary folder, which deletes
    // that folder.
    core::CloseDatabase();
    const QString cached = CachedKitchenFile(size);
    folder = std::make_unique<QTemporaryDir>();
    settings::setDataFolder(folder->path());
    settings::useSettingsFile(QDir(folder->path()).filePath(QStringLiteral("settings.ini")));
    const QString path = QDir(folder->path()).filePath(QStringLiteral("kitchen.db"));
    if (!QFile::copy(cached, path))
        giveUp(QStringLiteral("cannot copy ") + cached);
    // The copy is made readable and writable by its owner, whatever the cached file's permissions.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    {
        // Brings a file made by an older build up to the schema of this one.
        prompt::ScopedScriptedPrompt quiet;
        if (!database::CreateOrUpgradeDatabase(path, false))
            giveUp(QStringLiteral("the database could not be opened"));
    }
    core::SetCurrentDatabase(db::Database::open(path));
    core::globals().RoundDigits = 3;
    kitchen = ReadKitchen(*core::CurrentDatabase());
    // The clock is fixed at 10:30 on the kitchen's last day, so code that asks for the date sees
    // that day.
    vb::Clock::setFixed(QDateTime(kitchen.today, QTime(10, 30)));
    openKey = size.key();
    return kitchen;
}

} // namespace benchkitchen
