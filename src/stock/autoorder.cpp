#include "autoorder.h"

#include "autoordercompare.h"
#include "autoorderdemand.h"
#include "autoorderstock.h"
#include "autoorderwrite.h"

#include "core/actionlog.h"
#include "core/globals.h"
#include "core/progressbar.h"
#include "core/statustext.h"
#include "prompt/prompt.h"
#include "vb/clock.h"

namespace stock {

namespace {

struct SetUp {
    std::int64_t id = 0;
    std::int64_t storage = 0;
    std::int64_t menuType = 0;
    std::int64_t days = 0;
};

std::vector<SetUp> ReadSetUps(db::Database& database) {
    std::vector<SetUp> setUps;
    for (const db::Row& row : database.query(
             QStringLiteral("SELECT IDAvt AS id, id_storge AS storage, id_type_menu AS menu, "
                            "day AS day FROM AvtZak ORDER BY IDAvt")))
        setUps.push_back(
            {row.at(0).toInt64(), row.at(1).toInt64(), row.at(2).toInt64(), row.at(3).toInt64()});
    return setUps;
}

bool HasEatersInUse(db::Database& database, std::int64_t setUpId) {
    return database
               .scalar(QStringLiteral("SELECT count(*) AS n FROM avtzak_point AS p "
                                      "JOIN type_eating AS t ON t.id=p.id_type_eating "
                                      "WHERE p.idavt=? AND t.status=-1"),
                       {db::Value(setUpId)})
               .toInt64() > 0;
}

// The storage of the type of menu's first set-up, which its demand is compared in.
std::int64_t MenuTypeStorage(db::Database& database, std::int64_t menuTypeId) {
    return database
        .scalar(QStringLiteral("SELECT id_storge AS s FROM avtzak WHERE id_type_menu=? "
                               "ORDER BY IDAvt LIMIT 1"),
                {db::Value(menuTypeId)})
        .toInt64();
}

// The set-ups run and the order written, under the progress bar, which ends with this work.
AutoOrderOutcome WriteAutoOrder(db::Database& database, AutoOrderDialogs& dialogs) {
    AutoOrderOutcome outcome;
    const QDate today = vb::Clock::today();
    const core::ProgressShown progress;
    core::ShowStatusText(QStringLiteral("Автозаказ: остатки на складах..."));
    database.execute(QStringLiteral("DELETE FROM VREM_TAB"));
    database.execute(QStringLiteral("DELETE FROM VREM_TAB_KOL"));
    WriteStockAtDate(database, today);

    calc::Calculation calc(database);
    const std::vector<SetUp> setUps = ReadSetUps(database);
    core::SetProgressRange(0, static_cast<int>(setUps.size()) + 1);
    std::vector<OrderedDays> ordered;
    int step = 0;
    for (const SetUp& setUp : setUps) {
        core::SetProgressValue(step++);
        if (!HasEatersInUse(database, setUp.id))
            continue;
        const PlanDayChoice choice = PreparePlanDayChoice(database, setUp.menuType, setUp.days);
        const std::optional<std::int64_t> firstDay = dialogs.ChoosePlanDay(choice);
        if (!firstDay) {
            core::ShowStatusText(QString());
            outcome.cancelled = true;
            return outcome;
        }
        ordered.push_back({setUp.menuType, *firstDay});
        const DayCondition condition =
            BuildDayCondition(database, setUp.menuType, *firstDay, setUp.days);
        core::WriteLog(DayConditionLogLine(condition));

        core::ShowStatusText(QStringLiteral("Автозаказ: потребность ") + choice.caption +
                             QStringLiteral("..."));
        const std::int64_t stockStorage = MenuTypeStorage(database, setUp.menuType);
        const std::vector<DemandRow> demand = DemandRows(calc, setUp.menuType, condition.dayIds);
        WriteDemandRows(database, demand);
        WriteDemandPerProduct(calc, demand, stockStorage, today);
        CompareDemandWithStock(database, setUp.storage, stockStorage);
    }
    core::SetProgressValue(step);
    core::ShowStatusText(QStringLiteral("Автозаказ: запись заказа..."));
    outcome.orderId = WriteSupplierOrder(database, ordered, today);
    core::ShowStatusText(QStringLiteral("Готово"));
    return outcome;
}

} // namespace

AutoOrderOutcome RunAutoOrder(db::Database& database, AutoOrderDialogs& dialogs) {
    const AutoOrderOutcome outcome = WriteAutoOrder(database, dialogs);
    if (outcome.cancelled)
        return outcome;
    if (outcome.orderId == 0) {
        prompt::information(QStringLiteral("На указанные дни продуктов на складе достаточное "
                                           "количество. Автозаказ не выполнен."));
        return outcome;
    }
    // The editor recalculates a document the program made while the flag is set.
    struct GeneratedFlag {
        GeneratedFlag() { core::globals().GeneratedDocumentFlag = -1; }
        ~GeneratedFlag() { core::globals().GeneratedDocumentFlag = 0; }
    } generated;
    dialogs.ShowOrder(outcome.orderId);
    return outcome;
}

} // namespace stock
