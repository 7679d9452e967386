/*
 * Registers this library's prints in the print registry by name. Each callback reads its arguments
 * by key from the print arguments and passes them to one print function. The six plan-menu prints
 * share a callback built by RegisterPlanMenuPrint, which differs only in the flags it captures.
 * CardIds and ProductUnits turn the same arguments into card ids and product–unit pairs.
 */
#include "registerprints.h"

#include "cardprints.h"
#include "kitchenprints.h"
#include "planmenuprints.h"
#include "referenceprint.h"

#include "core/printregistry.h"

namespace reports {

namespace {

// An absent or non-list argument gives an empty vector, and an element that does not convert
// becomes 0.
std::vector<std::int64_t> Ids(const QVariant& list) {
    std::vector<std::int64_t> ids;
    for (const QVariant& id : list.toList())
        ids.push_back(id.toLongLong());
    return ids;
}

// The plan-menu prints as the plan-menu window names them.
void RegisterPlanMenuPrint(const QString& name, bool byProducts, bool costed, bool byCategory,
                           bool tablet) {
    core::RegisterPrint(name, [=](const core::PrintArgs& args) {
        PlanMenuPrint print;
        print.planMenuId = args.value(QStringLiteral("PlanMenuId")).toLongLong();
        print.dayIds = Ids(args.value(QStringLiteral("SelectedDayIds")));
        // The by-products prints always turn byProducts on, and the others take it from the
        // ByProducts argument; in every variant costing comes from WithCosting.
        print.byProducts = byProducts || args.value(QStringLiteral("ByProducts")).toBool();
        print.withCosting = args.value(QStringLiteral("WithCosting")).toBool();
        print.costed = costed;
        print.byCategory = byCategory;
        print.tablet = tablet;
        PrintPlanMenu(print);
    });
}

} // namespace

std::vector<std::int64_t> CardIds(const core::PrintArgs& args) {
    std::vector<std::int64_t> ids = Ids(args.value(QStringLiteral("CardIds")));
    // The sources are tried in order, and each is used only if the ones before it gave no id: the
    // CardIds list, then the single CardId, then the list rows.
    if (ids.empty() && args.contains(QStringLiteral("CardId")))
        ids.push_back(args.value(QStringLiteral("CardId")).toLongLong());
    if (ids.empty() && args.contains(QStringLiteral("Rows"))) {
        const ReferencePrintInput in = ReferencePrintInput::fromArgs(args);
        // A row's card id is its last cell, the one under the last caption, and with no selection
        // every row counts. Example: five captions take the id from cell index 4, and a shorter
        // row gives 0.
        const int last = static_cast<int>(in.master.captions.size()) - 1;
        for (int row = 0; row < static_cast<int>(in.master.rows.size()); ++row)
            if (in.master.selected.empty() || in.master.isSelected(row))
                ids.push_back(
                    in.master.rows.at(static_cast<std::size_t>(row)).value(last).toLongLong());
    }
    return ids;
}

std::vector<ProductUnit> ProductUnits(const core::PrintArgs& args) {
    const std::vector<std::int64_t> products = Ids(args.value(QStringLiteral("ProductIds")));
    const std::vector<std::int64_t> units = Ids(args.value(QStringLiteral("UnitIds")));
    std::vector<ProductUnit> out;
    // Ids are paired by position: a product without a unit id gets unit 0, and any extra unit ids
    // are ignored.
    for (std::size_t i = 0; i < products.size(); ++i)
        out.push_back({products.at(i), i < units.size() ? units.at(i) : 0});
    return out;
}

void RegisterPrints() {
    using core::PrintArgs;
    core::RegisterPrint(core::prints::ReferenceBook, [](const PrintArgs& args) {
        PrintReferenceBook(ReferencePrintInput::fromArgs(args));
    });
    core::RegisterPrint(core::prints::EquipmentList,
                        [](const PrintArgs&) { PrintEquipmentList(); });
    core::RegisterPrint(core::prints::FoodNorms, [](const PrintArgs& args) {
        PrintFoodNorms(args.value(QStringLiteral("EaterTypeId")).toLongLong());
    });
    core::RegisterPrint(core::prints::VitaminJournal,
                        [](const PrintArgs& args) { PrintVitaminJournal(args); });
    core::RegisterPrint(core::prints::DishComposition, [](const PrintArgs& args) {
        const ReferencePrintInput in = ReferencePrintInput::fromArgs(args);
        std::vector<std::int64_t> ids;
        // Dish composition takes the id from the last cell of every row, whether selected or not.
        const int last = static_cast<int>(in.master.captions.size()) - 1;
        for (const QStringList& row : in.master.rows)
            ids.push_back(row.value(last).toLongLong());
        PrintDishComposition(ids);
    });
    core::RegisterPrint(core::prints::DayMenu, [](const PrintArgs& args) {
        PrintDayMenu(args.value(QStringLiteral("DayMenuId")).toLongLong());
    });
    // Without the print parameters' window the stored options and choice apply.
    core::RegisterPrint(core::prints::TechCards,
                        [](const PrintArgs& args) { PrintChosenTechCards(args, false); });
    core::RegisterPrint(core::prints::TechCardsSecondForm,
                        [](const PrintArgs& args) { PrintChosenTechCards(args, true); });
    // The flags are byProducts, costed, byCategory and tablet, in that order.
    RegisterPlanMenuPrint(core::prints::PlanMenuByDishes, false, false, false, false);
    RegisterPlanMenuPrint(core::prints::PlanMenuByProducts, true, false, false, false);
    RegisterPlanMenuPrint(core::prints::PlanMenuByDishesCosted, false, true, false, false);
    RegisterPlanMenuPrint(core::prints::PlanMenuByProductsCosted, true, true, false, false);
    RegisterPlanMenuPrint(core::prints::CategoryPlanMenu, false, false, true, false);
    RegisterPlanMenuPrint(core::prints::PlanMenuTablet, false, false, false, true);
    core::RegisterPrint(core::prints::StockRemainders, [](const PrintArgs& args) {
        PrintStockRemainders(args.value(QStringLiteral("StorageId")).toLongLong(),
                             args.value(QStringLiteral("Date")).toDate());
    });
}

} // namespace reports
