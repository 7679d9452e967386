// Which technological cards a print covers, and with which options, as the print parameters
// stored them in the settings row.
#include "cardprints.h"
#include "printcells.h"
#include "registerprints.h"

#include "core/dbhelpers.h"
#include "core/settingsrow.h"

namespace reports {

namespace {

std::vector<std::int64_t> Keys(db::Database& database, const QString& sql,
                               const db::Params& params = {}) {
    std::vector<std::int64_t> ids;
    database.forEachRow(sql, params,
                        [&ids](const db::Row& row) { ids.push_back(row.at(0).toInt64()); });
    return ids;
}

// Every card, or those of one category, in the order of the categories and the names.
const QString kCardsInOrder = QStringLiteral(
    "SELECT c.id AS id FROM card_recipes AS c LEFT JOIN type_meal AS m ON m.id = c.id_type_meal ");
const QString kCardOrder = QStringLiteral(" ORDER BY m.tname, c.cname, c.id");

// The cards of plan-menu rows, in the order of the days, meals and rows.
const QString kPlanCards = QStringLiteral(
    "SELECT p.id_card_recipes AS id, min(d.id) AS day, min(p.id) AS row FROM plan_menu AS p "
    "JOIN days AS d ON d.id = p.id_day JOIN card_recipes AS c ON c.id = p.id_card_recipes ");
const QString kPlanOrder = QStringLiteral(" GROUP BY p.id_card_recipes ORDER BY day, row");

} // namespace

TechCardOptions TechCardOptions::fromSettingsRow() {
    // The settings row, read once; a missing row or column reads as 0.
    const auto row = core::LookupRow(QStringLiteral("SELECT * FROM INF WHERE idlu=1"));
    const auto Stored = [&row](const QString& column) {
        return row && row->has(column) ? row->value(column) : db::Value(QString());
    };
    TechCardOptions options;
    options.choice = static_cast<int>(Stored(QStringLiteral("allPrint")).toInt64());
    options.byOutputs = Stored(QStringLiteral("out")).toInt64() == 2;
    options.nestedRecipes = core::JetBool(Stored(QStringLiteral("vloj")));
    options.totalUse = core::JetBool(Stored(QStringLiteral("genVloj")));
    options.onePerPage = core::JetBool(Stored(QStringLiteral("TKlist")));
    options.requisites = core::JetBool(Stored(QStringLiteral("DopRekvizit")));
    return options;
}

TechCardSource TechCardSource::fromArgs(const core::PrintArgs& args) {
    TechCardSource source;
    source.selected = CardIds(args);
    source.current = args.value(QStringLiteral("CardId")).toLongLong();
    if (source.current == 0 && !source.selected.empty())
        source.current = source.selected.front();
    source.planMenu = args.contains(QStringLiteral("DayId"));
    source.dayId = args.value(QStringLiteral("DayId")).toLongLong();
    return source;
}

std::vector<std::int64_t> ChosenCards(db::Database& database, const TechCardSource& source,
                                      int choice) {
    if (choice == 2 && source.planMenu)
        return Keys(database, kPlanCards + QStringLiteral("WHERE p.id_day = ?") + kPlanOrder,
                    {DbId(source.dayId)});
    if (choice == 2) {
        const db::Value category =
            database.scalar(QStringLiteral("SELECT id_type_meal FROM card_recipes WHERE id = ?"),
                            {DbId(source.current)});
        if (category.isNull())
            return {};
        return Keys(database,
                    kCardsInOrder + QStringLiteral("WHERE c.id_type_meal = ?") + kCardOrder,
                    {category});
    }
    if (choice == 3 && source.planMenu && source.dayId > 0)
        return Keys(database,
                    kPlanCards +
                        QStringLiteral("WHERE d.id_type_menu = (SELECT id_type_menu FROM days "
                                       "WHERE id = ?)") +
                        kPlanOrder,
                    {DbId(source.dayId)});
    if (choice == 3)
        return Keys(database, kCardsInOrder + kCardOrder);
    return source.selected;
}

void PrintChosenTechCards(const core::PrintArgs& args, bool secondForm) {
    db::Database* database = core::CurrentDatabase();
    if (!database)
        return;
    const TechCardOptions options = TechCardOptions::fromSettingsRow();
    const std::vector<std::int64_t> cards =
        ChosenCards(*database, TechCardSource::fromArgs(args), options.choice);
    if (secondForm)
        PrintTechCardCollection(cards);
    else
        PrintTechCards(cards, options);
}

} // namespace reports
