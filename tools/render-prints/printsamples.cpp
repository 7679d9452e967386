#include "printsamples.h"

#include "core/dbhelpers.h"
#include "core/globals.h"
#include "core/openrequest.h"
#include "core/printregistry.h"
#include "core/windowmodes.h"
#include "db/schemainfo.h"
#include "menureq/print/printframe.h"
#include "menureq/requirementdraft.h"
#include "planmenu/analysis/frmrashod.h"
#include "refbooks/frmsprav.h"
#include "reports/cardprints.h"
#include "reports/haccp.h"
#include "reports/referenceinput.h"
#include "settings/appsettings.h"
#include "stock/stockprint.h"
#include "vb/clock.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

namespace {

using Record = std::function<void(const QString& print, const QString& label)>;

db::Database& Db() {
    return *core::CurrentDatabase();
}

qlonglong First(const QString& sql, const std::vector<db::Value>& values = {}) {
    return Db().scalar(sql, values).toInt64();
}

QVariantList Ids(const QString& sql, const std::vector<db::Value>& values = {}) {
    QVariantList ids;
    for (const db::Row& r : Db().query(sql, values))
        ids << QVariant(static_cast<qlonglong>(r.at(0).toInt64()));
    return ids;
}

// A window that would wait for a click is closed: the run goes on as if it were cancelled.
void CloseModalWindows() {
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            std::fprintf(stderr, "closed the window \"%s\"\n", qPrintable(dialog->windowTitle()));
            dialog->reject();
        }
    });
    timer->start(200);
}

core::PrintArgs RequirementArgs(qlonglong dayMenu, qlonglong requirement) {
    return {{QStringLiteral("DayMenuId"), dayMenu},
            {QStringLiteral("RequirementId"), requirement},
            {QStringLiteral("Brutto"), true},
            {QStringLiteral("Quiet"), true}};
}

void RequirementPrints(const Record& record, qlonglong dayMenu, qlonglong requirement) {
    menureq::SetPrintSettingsDialog([] { return true; });
    const core::PrintArgs args = RequirementArgs(dayMenu, requirement);
    namespace p = core::prints;
    for (const QString& name :
         {p::RequirementForm299, p::RequirementProducts, p::RequirementCook, p::RequirementOkud,
          p::RequirementIssue, p::DayMenuForm3Opit, p::ParentsMenu}) {
        core::RunPrint(name, args);
        record(name, name);
    }
    settings::SaveSetting(settings::SectionUser, QStringLiteral("Dub"), QStringLiteral("1"));
    core::RunPrint(p::RequirementOkud, args);
    record(p::RequirementOkud, p::RequirementOkud + QStringLiteral(" (Dub = 1)"));
    settings::SaveSetting(settings::SectionUser, QStringLiteral("Dub"), QStringLiteral("0"));
    core::RunPrint(stock::DayMenuPlainPrint, {{QStringLiteral("DayMenuId"), dayMenu}});
    record(stock::DayMenuPlainPrint, stock::DayMenuPlainPrint);
    core::RunPrint(p::DayMenu, {{QStringLiteral("DayMenuId"), dayMenu}});
    record(p::DayMenu, p::DayMenu);
}

// A day menu of the dishes of the plan-menu's first days (only its first `dishes` when that is
// not -1), tomorrow, with its posted requirement: the wide forms of a kitchen's busy day, or the
// small forms of a day of one or two dishes.
void LargeRequirementPrints(const Record& record, qlonglong menuType, int days, int dishes = -1) {
    db::Database& db = Db();
    const QDate tomorrow = vb::Clock::today().addDays(1);
    const auto dayMenu = db.insert(QStringLiteral("day_menu"),
                                   {{QStringLiteral("ddate"), db::Value::fromDate(tomorrow)},
                                    {QStringLiteral("status"), db::Value::fromBool(true)},
                                    {QStringLiteral("id_type_menu"), db::Value(menuType)},
                                    {QStringLiteral("nom"), QStringLiteral("2")},
                                    {QStringLiteral("filtr"), 0}});
    db.execute(
        QStringLiteral("INSERT INTO day_menu_point (id_card_recipe, id_day_menu, "
                       "id_eating) SELECT id_card_recipes, ?, iif(ifnull(id_eating,0)=0, "
                       "id_type_meal, id_eating) FROM plan_menu WHERE id_day IN (SELECT id "
                       "FROM days WHERE id_type_menu=? ORDER BY id LIMIT ?) ORDER BY id LIMIT ?"),
        {db::Value(dayMenu), db::Value(menuType), db::Value(days), db::Value(dishes)});
    db.execute(QStringLiteral("INSERT INTO quantity_eating (id_day_menu_point, id_type_eating, "
                              "quantity) SELECT p.id, t.id, 25 FROM day_menu_point AS p, "
                              "type_eating AS t WHERE p.id_day_menu=? AND t.id_type_menu=?"),
               {db::Value(dayMenu), db::Value(menuType)});
    const auto requirement = db.insert(QStringLiteral("MENUTR"),
                                       {{QStringLiteral("date"), db::Value::fromDate(tomorrow)},
                                        {QStringLiteral("status"), db::Value::fromBool(true)}});
    db.insert(QStringLiteral("MENUTM"), {{QStringLiteral("IDM"), db::Value(requirement)},
                                         {QStringLiteral("ID_day_menu"), db::Value(dayMenu)}});
    const auto draft = menureq::BuildRequirementFromDayMenu(db, dayMenu);
    db.execute(QStringLiteral("INSERT INTO MENUTR_POINT (id_product, id_type_eating, id_eating, "
                              "id_card, kol, kolv, kolN, kolNv, output, IDM) SELECT id_product, "
                              "id_type_eating, id_eating, id_card, kol, kolv, kolN, kolNv, "
                              "output, ? FROM MENUTR_POINT1 WHERE IDM1=? ORDER BY IDMP1"),
               {db::Value(requirement), db::Value(draft)});
    const core::PrintArgs args =
        RequirementArgs(static_cast<qlonglong>(dayMenu), static_cast<qlonglong>(requirement));
    const QString label = dishes < 0 ? QStringLiteral(" (блюда %1 дней)").arg(days)
                                     : QStringLiteral(" (%1 блюда)").arg(dishes);
    namespace p = core::prints;
    for (const QString& name :
         {p::RequirementForm299, p::RequirementProducts, p::RequirementCook, p::RequirementOkud}) {
        core::RunPrint(name, args);
        record(name, name + label);
    }
    // The unified form with a copy of its heads on every page ("Dub" = 1).
    settings::SaveSetting(settings::SectionUser, QStringLiteral("Dub"), QStringLiteral("1"));
    core::RunPrint(p::RequirementOkud, args);
    record(p::RequirementOkud, p::RequirementOkud + label + QStringLiteral(", Dub = 1"));
    settings::SaveSetting(settings::SectionUser, QStringLiteral("Dub"), QStringLiteral("0"));
}

void StockDocuments(const Record& record) {
    const std::pair<int, const char*> kinds[] = {
        {24, "receipt"}, {22, "expence_docum"}, {25, "spisanie"}, {28, "orders"}};
    for (const auto& [kind, table] : kinds) {
        const qlonglong id = First(QStringLiteral("SELECT id FROM %1 ORDER BY id LIMIT 1")
                                       .arg(QString::fromLatin1(table)));
        core::RunPrint(core::prints::StockDocument,
                       {{QStringLiteral("WindowMode"), kind}, {QStringLiteral("DocumentId"), id}});
        record(core::prints::StockDocument,
               core::prints::StockDocument + QStringLiteral(" ") + QString::number(kind));
    }
    const qlonglong storage =
        First(QStringLiteral("SELECT IDSS FROM storages ORDER BY IDSS LIMIT 1"));
    const QDate today = vb::Clock::today();
    core::RunPrint(core::prints::StockRemainders,
                   {{QStringLiteral("StorageId"), storage}, {QStringLiteral("Date"), today}});
    record(core::prints::StockRemainders, core::prints::StockRemainders);
    core::RunPrint(core::prints::GoodsMovementJournal,
                   {{QStringLiteral("StorageId"), storage},
                    {QStringLiteral("ProductIds"),
                     Ids(QStringLiteral("SELECT DISTINCT id_product FROM storage ORDER BY 1"))},
                    {QStringLiteral("UnitIds"),
                     Ids(QStringLiteral("SELECT min(id_ed_izmer) FROM storage GROUP BY "
                                        "id_product ORDER BY id_product"))},
                    {QStringLiteral("PeriodStart"), today.addDays(-30)},
                    {QStringLiteral("PeriodEnd"), today}});
    record(core::prints::GoodsMovementJournal, core::prints::GoodsMovementJournal);
}

void KitchenPrints(const Record& record, qlonglong dayMenu, qlonglong planMenu) {
    namespace p = core::prints;
    const QVariantList cards = Ids(
        QStringLiteral("SELECT id_card_recipe FROM day_menu_point WHERE id_day_menu=? ORDER BY id"),
        {db::Value(dayMenu)});
    const core::PrintArgs plan{
        {QStringLiteral("PlanMenuId"), planMenu},
        {QStringLiteral("SelectedDayIds"),
         Ids(QStringLiteral("SELECT id FROM days WHERE id_type_menu=? ORDER BY id"),
             {db::Value(planMenu)})},
        {QStringLiteral("WithCosting"), true}};
    for (const QString& name :
         {p::PlanMenuByDishes, p::PlanMenuByProducts, p::PlanMenuByDishesCosted,
          p::PlanMenuByProductsCosted, p::CategoryPlanMenu, p::PlanMenuTablet}) {
        core::RunPrint(name, plan);
        record(name, name);
    }
    // The technological cards without their window of print parameters.
    std::vector<std::int64_t> cardIds;
    for (const QVariant& card : cards)
        cardIds.push_back(card.toLongLong());
    reports::PrintTechCards(cardIds, reports::TechCardOptions{});
    record(p::TechCards, p::TechCards);
    reports::PrintTechCardCollection(cardIds);
    record(p::TechCardsSecondForm, p::TechCardsSecondForm);
    // The calculation cards without their window of date and prices.
    reports::PrintCalcCard(cards.value(0).toLongLong(), false, vb::Clock::today(), true);
    record(p::CalcCardPer100g, p::CalcCardPer100g);
    reports::PrintCalcCard(cards.value(0).toLongLong(), true, vb::Clock::today(), true);
    record(p::CalcCardByOutputs, p::CalcCardByOutputs);
    reports::ReferencePrintInput dishes;
    dishes.mode = 2;
    dishes.master.captions = {QString(), QStringLiteral("Блюдо"), QStringLiteral("id")};
    for (const QVariant& card : cards)
        dishes.master.rows.push_back(
            {QString(),
             core::LookupValue(QStringLiteral("SELECT cname FROM card_recipes WHERE id=?"),
                               QStringLiteral("cname"), {db::Value(card.toLongLong())})
                 .toString(),
             card.toString()});
    core::RunPrint(p::DishComposition, dishes.toArgs());
    record(p::DishComposition, p::DishComposition);
    core::RunPrint(p::FoodNorms, {{QStringLiteral("EaterTypeId"), 0}});
    record(p::FoodNorms, p::FoodNorms);
}

// What a kitchen types into the books the example leaves empty, so that their prints have rows:
// replacements, a vitaminisation, planned costs, the frying fats and the equipment.
void TypedRows() {
    db::Database& db = Db();
    const QDate today = vb::Clock::today();
    db.execute(QStringLiteral("INSERT INTO replace (id_product, id_product_replace, pr_weight, "
                              "repl_weight) SELECT p.id, (SELECT min(id) FROM products WHERE "
                              "id<>p.id), 100, 120 FROM products AS p"));
    db.execute(QStringLiteral("INSERT INTO vitamin_report (id_vitamin, id_cards_recipes, vdate, "
                              "time1, time2, quantity_eatings, quantity_vita) SELECT (SELECT "
                              "min(id) FROM vitamin), (SELECT min(id_card_recipe) FROM "
                              "day_menu_point), ?, ?, ?, 30, 0.035"),
               {db::Value::fromDate(today), db::Value::fromTime(QTime(12, 0)),
                db::Value::fromTime(QTime(12, 30))});
    db.execute(QStringLiteral("INSERT INTO PLSTOIM (id_type_eating, pldate, stoim) SELECT id, ?, "
                              "150.5 FROM type_eating"),
               {db::Value::fromDate(today.addDays(-30))});
    const auto hot = db.insert(QStringLiteral("ROOM"),
                               {{QStringLiteral("Name"), QStringLiteral("Горячий цех")}});
    const auto cold = db.insert(QStringLiteral("ROOM"),
                                {{QStringLiteral("Name"), QStringLiteral("Холодный цех")}});
    const auto stove = db.insert(QStringLiteral("OBORUDOV"),
                                 {{QStringLiteral("Naim"), QStringLiteral("Плита электрическая")},
                                  {QStringLiteral("Marka"), QStringLiteral("ЭП-4ЖШ")}});
    const auto fridge = db.insert(QStringLiteral("OBORUDOV"),
                                  {{QStringLiteral("Naim"), QStringLiteral("Шкаф холодильный")},
                                   {QStringLiteral("Marka"), QStringLiteral("ШХ-0,7")}});
    for (const auto& [room, item] : {std::pair{hot, stove}, std::pair{cold, fridge}})
        db.insert(QStringLiteral("ROOM_JUR"), {{QStringLiteral("idRoom"), db::Value(room)},
                                               {QStringLiteral("idObor"), db::Value(item)}});
    // The frying fats' books, where the file has them.
    if (db::findTable(db, QStringLiteral("UCHZHIR")).isEmpty())
        return;
    const auto fat = db.insert(QStringLiteral("VIDZHIR"),
                               {{QStringLiteral("naim"), QStringLiteral("Масло подсолнечное "
                                                                        "рафинированное")}});
    const auto fryer = db.insert(QStringLiteral("TIPZHAR"),
                                 {{QStringLiteral("naim"), QStringLiteral("Фритюрница "
                                                                          "электрическая")}});
    db.insert(QStringLiteral("UCHZHIR"),
              {{QStringLiteral("id_zhir"), db::Value(fat)},
               {QStringLiteral("id_zhar"), db::Value(fryer)},
               {QStringLiteral("id_product"),
                db.scalar(QStringLiteral("SELECT min(id_card_recipe) FROM day_menu_point"))},
               {QStringLiteral("isCard"), db::Value::fromBool(true)},
               {QStringLiteral("dnach"), db::Value::fromDateTime(QDateTime(today, QTime(8, 0)))},
               {QStringLiteral("dcon"), db::Value::fromDateTime(QDateTime(today, QTime(13, 0)))},
               {QStringLiteral("ocnach"), QStringLiteral("Отличное")},
               {QStringLiteral("ockon"), QStringLiteral("Хорошее")},
               {QStringLiteral("ostzhir"), 0.5},
               {QStringLiteral("utzhir"), 1.5}});
}

// The reference books and journals from their own window, which hands the print what it shows.
void ReferenceBooks(const Record& record, std::vector<prompt::Answer>& answers) {
    TypedRows();
    const int modes[] = {0,  1,  3,  7,  10, 11, 12, 12, 13, 14, 15, 16, 22, 24, 25, 28, 29,
                         30, 31, 35, 36, 37, 38, 42, 43, 52, 55, 57, 59, 62, 63, 64, 66, 68};
    int previous = -1;
    for (int mode : modes) {
        // The products print twice: all groups ("Да"), then the selected group ("Нет").
        if (mode == 12 && previous == 12)
            answers.push_back(prompt::Answer::No);
        const auto windowMode = core::ModeFromNumber(mode);
        if (!windowMode)
            continue;
        refbooks::frmSprav window{core::OpenRequest(*windowMode)};
        window.Form_Activate(); // the window fills its lists when the frame first shows it
        window.bPrint_Click();
        const QString print =
            mode == 16 ? core::prints::VitaminJournal : core::prints::ReferenceBook;
        record(print, QStringLiteral("%1 %2").arg(print).arg(mode));
        previous = mode;
    }
}

void Analyses(const Record& record) {
    using M = core::WindowMode;
    // The two analyses that print: the plan-menu against the norms, the distribution.
    for (M mode : {M::NormsAnalysis, M::DistributionAnalysis}) {
        planmenu::analysis::frmRashod window{core::OpenRequest(mode)};
        window.bPrint_Click();
        record(core::prints::MenuAnalysis,
               QStringLiteral("%1 %2").arg(core::prints::MenuAnalysis).arg(static_cast<int>(mode)));
    }
}

} // namespace

void RunPrintSamples(const Record& record, std::vector<prompt::Answer>& answers) {
    CloseModalWindows();
    const qlonglong dayMenu = First(QStringLiteral("SELECT id FROM day_menu ORDER BY id LIMIT 1"));
    const qlonglong requirement =
        First(QStringLiteral("SELECT IDM FROM MENUTM WHERE ID_day_menu=? ORDER BY IDM LIMIT 1"),
              {db::Value(dayMenu)});
    const qlonglong planMenu =
        First(QStringLiteral("SELECT id_type_menu FROM day_menu WHERE id=?"), {db::Value(dayMenu)});
    core::globals().PlanMenuTypeId = planMenu;
    RequirementPrints(record, dayMenu, requirement);
    LargeRequirementPrints(record, planMenu, 4);
    LargeRequirementPrints(record, planMenu, 1);
    LargeRequirementPrints(record, planMenu, 1, 1);
    LargeRequirementPrints(record, planMenu, 1, 2);
    StockDocuments(record);
    KitchenPrints(record, dayMenu, planMenu);
    ReferenceBooks(record, answers);
    core::RunPrint(core::prints::EquipmentList);
    record(core::prints::EquipmentList, core::prints::EquipmentList);
    Analyses(record);
    reports::GenerateHaccpDocuments(8);
    record(QStringLiteral("ХАССП"), QStringLiteral("ХАССП"));
}
