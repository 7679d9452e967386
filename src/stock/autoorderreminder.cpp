#include "autoorderreminder.h"

#include "expiredstock.h"

#include "core/settingsrow.h"
#include "prompt/prompt.h"
#include "vb/clock.h"

namespace stock {

void CheckAutoOrderDue(db::Database& database, AutoOrderDialogs& dialogs) {
    const core::SettingsRow settings = core::SettingsRow::read(database);
    if (!settings.VestSkl)
        return;
    // An order covers at most 5 days.
    database.execute(QStringLiteral("UPDATE AvtZak SET day=5 WHERE IDAvt=(SELECT min(IDAvt) "
                                    "FROM AvtZak) AND day>5"));
    const auto active = database.queryFirst(
        QStringLiteral("SELECT a.day AS day FROM AvtZak AS a JOIN AvtZak_Point AS p "
                       "ON a.IDAvt=p.IDAvt WHERE p.kol>0 ORDER BY a.IDAvt, p.IDAP LIMIT 1"));
    if (!active)
        return;
    const db::Value last =
        database.scalar(QStringLiteral("SELECT max(o.odate) AS v FROM zakaz AS z JOIN orders AS o "
                                       "ON o.id=z.id_orders WHERE o.status=-1"));
    if (!last.isNull() && !last.toString().isEmpty() &&
        last.toDate().addDays(active->at(0).toInt64()) > vb::Clock::today())
        return;
    if (database.scalar(QStringLiteral("SELECT count(*) AS d FROM plan_menu")).toInt64() == 0) {
        prompt::warning(QStringLiteral("Невозможно выполнить автоматический заказ продуктов "
                                       "питания, так как не заполнен справочник "
                                       "\"План-меню\"."));
        return;
    }
    prompt::information(QStringLiteral("Необходимо выполнить заказ продуктов."));
    if (!settings.AvtSpis)
        if (const std::int64_t writeOff = CalcStockBalances())
            dialogs.ShowWriteOff(writeOff);
    RunAutoOrder(database, dialogs);
}

} // namespace stock
