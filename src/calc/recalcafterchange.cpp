#include "recalcafterchange.h"
#include "calc/quoting.h"

#include "cardcost.h"
#include "core/dbhelpers.h"
#include "db/transaction.h"
#include "nutrition.h"
#include "prompt/prompt.h"
#include "settings/appsettings.h"
#include "vb/vb.h"

namespace calc {

namespace {

bool offerSwitchedOff() {
    const QString setting =
        settings::GetSetting(settings::SectionUser, QStringLiteral("ispAvtRas"), QString());
    const auto number = vb::CDbl(setting);
    return number && *number != 1;
}

} // namespace

std::vector<double> AskRecalcCard(const QString& cardName, std::int64_t cardId, bool fillResult) {
    std::vector<double> result;
    db::Database* database = core::CurrentDatabase();
    if (!database || offerSwitchedOff())
        return result;
    Calculation calc(*database);
    const QString compositionQuestion =
        QStringLiteral("Вы изменили рецептуру. Пересчитать пищевую ценность технологической "
                       "карты ") +
        quoted(cardName) + QStringLiteral(" с учетом химического состава продуктов и  ") +
        quoted(QStringLiteral("% несъедобной части")) +
        QStringLiteral(" продукта  из справочника ") + quoted(QStringLiteral("Продукты")) +
        QStringLiteral(", а также с учетом ") +
        quoted(QStringLiteral("Потери при тепловой обработке, %")) + QStringLiteral("?");
    if (prompt::ask(compositionQuestion, prompt::Answer::No)) {
        result = NutritionCalculator(calc).store(cardId, fillResult);
        calc.report().showNew();
    }

    if (core::CountRows(QStringLiteral("SELECT id FROM products WHERE plpris<>0")) == 0)
        return result;
    const QString costQuestion =
        QStringLiteral("Вы изменили рецептуру, пересчитать стоимость технологической карты ") +
        quoted(cardName) + QStringLiteral("?");
    if (!prompt::ask(costQuestion, prompt::Answer::No))
        return result;
    {
        db::Transaction transaction(*database);
        CardCostCalculator(calc).store(cardId);
        transaction.commit();
    }
    calc.report().showNew();
    return result;
}

} // namespace calc
