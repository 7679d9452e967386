#include "windowmodes.h"

#include <stdexcept>

namespace core {

namespace {

using M = WindowMode;

const QString kList = QStringLiteral("frmSprav");

// One descriptor row, written as the mode, its table and captions, then what differs from
// a modeless reference-book list.
struct Row {
    ModeDescriptor d;

    Row(M mode, const char* table, const char* key, const char* singular,
        const char* plural = nullptr) {
        d.mode = mode;
        d.table = QString::fromUtf8(table);
        d.keyField = QString::fromUtf8(key);
        d.singularCaption = QString::fromUtf8(singular);
        d.pluralCaption = QString::fromUtf8(plural ? plural : singular);
        d.windowClass = kList;
        d.isList = true;
    }
    Row& captionField(int field) {
        d.captionField = field;
        return *this;
    }
    Row& opens(const char* windowClass, Showing showing = Showing::Modeless) {
        d.windowClass = QString::fromLatin1(windowClass);
        d.isList = d.windowClass == kList;
        d.showing = showing;
        return *this;
    }
    Row& modalWhileStockShort() {
        d.showing = Showing::ModalWhileStockShort;
        return *this;
    }
    Row& alwaysNew() {
        d.alwaysNew = true;
        return *this;
    }
    Row& onePerCard() {
        d.onePerCard = true;
        return *this;
    }
    Row& mayLoadHidden() {
        d.mayLoadHidden = true;
        return *this;
    }
    Row& sectioned() {
        d.sectioned = true;
        return *this;
    }
    Row& needs(std::vector<M> books) {
        d.requiredBooks = std::move(books);
        return *this;
    }
    Row& dated(const char* field) {
        d.dateField = QString::fromLatin1(field);
        return *this;
    }
    operator ModeDescriptor() const { return d; }
};

std::vector<ModeDescriptor> buildDescriptors() {
    const QByteArray volume = DefaultDishVolumeCaption().toUtf8();
    const char* distribution = "Распределение пищевых веществ и энергии";
    std::vector<ModeDescriptor> rows = {
        Row(M::DishCategories, "type_meal", "id", "Категория блюд", "Категории блюд"),
        Row(M::CulinaryProcessing, "type_culinary", "id", "Вид кулинарной обработки",
            "Виды кулинарной обработки"),
        Row(M::Dishes, "card_recipes", "id", "Блюда")
            .sectioned()
            .needs({M::DishCategories, M::CulinaryProcessing, M::RecipeCollections}),
        Row(M::EaterTypes, "type_eating", "id", "Типы довольствующихся").needs({M::MenuTypes}),
        Row(M::RecipeLines, "recipes", "id", "Рецептуры")
            .captionField(1)
            .sectioned()
            .needs({M::Products}),
        Row(M::DishOutputs, "output", "id", "Выходы блюд").needs({M::EaterTypes}),
        Row(M::PlanMenu, "plan_menu", "id", "План-меню")
            .opens("frmPM")
            .sectioned()
            .needs({M::MenuTypes, M::PlannedDays, M::Meals, M::TechnologicalCards}),
        Row(M::Meals, "eating", "id", "Приемы пищи"),
        Row(M::FoodNorms, "norms", "id", "Нормы питания")
            .sectioned()
            .needs({M::EaterTypes, M::Products}),
        Row(M::EaterCounts, "quantity_eating", "id", "Количество довольствующихся"),
        Row(M::ProductGroups, "product_group", "id", "Группы продуктов"),
        Row(M::DayMenuJournal, "day_menu", "id", "Журнал меню на день").dated("ddate"),
        Row(M::Products, "products", "id", "Продукты")
            .sectioned()
            .needs({M::Units, M::ProductGroups}),
        Row(M::Vitamins, "vitamin", "id", "Витамины и минералы"),
        Row(M::VitaminContents, "vitamin_quantity", "id", "Содержание витаминов и минералов")
            .sectioned()
            .needs({M::Products, M::Vitamins}),
        Row(M::Replacements, "replace", "id", "Замена").sectioned().needs({M::Products}),
        Row(M::VitaminJournal, "vitamin_report", "id", "Журнал витаминизации").dated("vdate"),
        Row(M::DayMenuLines, "day_menu_point", "id", "Позиция меню на день"),
        Row(M::ReturnsToStock, "return_on_storage", "id", "Возврат на склад").dated("rdate"),
        Row(M::StockBalances, "storage", "id", "Остатки на складе")
            .modalWhileStockShort()
            .sectioned()
            .needs({M::Storages, M::Products}),
        Row(M::OrderLines, "order_point", "id", "Точка заказа"),
        Row(M::WriteOffLines, "spisanie_point", "id", "Точка списания"),
        Row(M::Expenses, "expense", "id", "Расход"),
        Row(M::ReturnLines, "return_point", "id", "Точка возврата"),
        Row(M::Receipts, "receipt", "id", "Приход").modalWhileStockShort().dated("rdate"),
        Row(M::WriteOffs, "spisanie", "id", "Списание").dated("wdate"),
        Row(M::ExpenseDocuments, "expence_docum", "id", "Расх документ").dated("ddate"),
        Row(M::SupplierReturns, "supplier_return", "id", "Возврат поставщику").dated("rdate"),
        Row(M::Orders, "orders", "id", "Заказ").dated("odate"),
        Row(M::Suppliers, "supplier", "id", "Поставщики"),
        Row(M::Units, "ed_izmer", "id", "Единицы измерения"),
        Row(M::PlannedDays, "days", "id", "Плановые дни").needs({M::Meals}),
        Row(M::TechnologicalCards, "card_recipes", "id", "Технологические карты")
            .captionField(3)
            .sectioned()
            .needs({M::DishCategories, M::CulinaryProcessing, M::RecipeCollections}),
        Row(M::DayMenuExpense, "", "", "Расчет продуктов").opens("frmRashod", Showing::Modal),
        Row(M::Organisation, "INF", "IDLU", "Организация", "").captionField(1),
        Row(M::MenuTypes, "type_menu", "id", "Типы меню"),
        Row(M::Users, "USERS", "IDU", "Пользователи"),
        Row(M::Storages, "STORAGES", "IDSS", "Склады"),
        Row(M::PhysiologicalNorms, "fnorms", "IDF", "Физиологические нормы").needs({M::EaterTypes}),
        Row(M::PrintOptions, "INF", "IDLU", "Параметры печати").opens("frmSD1", Showing::Modal),
        Row(M::Find, "INF", "IDLU", "Поиск"),
        Row(M::SearchFields, "nameTable", "IDNT", ""),
        Row(M::Currencies, "valuta", "IDVAL", "Валюты"),
        Row(M::RecipeCollections, "receptur", "id", "Сборники рецептур"),
        Row(M::RequirementJournal, "MENUTR", "IDM", "Журнал Меню-требований").dated("date"),
        Row(M::RequirementDishes, "MENUTM", "IDTM", ""),
        Row(M::RequirementLines, "MENUTR_POINT", "IDMP", ""),
        Row(M::DraftRequirements, "MENUTR1", "IDM1", ""),
        Row(M::DraftRequirementDishes, "MENUTM1", "IDTM1", ""),
        Row(M::DraftRequirementLines, "MENUTR_POINT1", "IDMP1", ""),
        Row(M::RequirementEditor, "", "", "Меню-требование").opens("frmHPos").mayLoadHidden(),
        Row(M::NormsAnalysis, "", "", "").opens("frmRashod").alwaysNew(),
        Row(M::FixedPlannedCost, "PLSTOIM", "IDPLS", "Фиксированная плановая стоимость")
            .needs({M::EaterTypes}),
        Row(M::Unused53, "", "", ""),
        Row(M::CardEditor, "card_recipes", "id", "Технологическая карта")
            .opens("FrmSprav2", Showing::Modal)
            .onePerCard(),
        Row(M::DishVolumes, "sobblud", "idso", volume.constData()).needs({M::EaterTypes, M::Meals}),
        // A product card is never re-used: each opening names its own product.
        Row(M::ProductCard, "products", "id", "Продукт")
            .opens("FrmProd", Showing::Modal)
            .alwaysNew(),
        Row(M::SeasonalLosses, "sezon", "idsez", "Сезонные проценты потерь"),
        Row(M::CardPrintOptions, "", "", "").opens("frmSD1", Showing::Modal),
        Row(M::NutrientDistribution, "rasps_call", "idrc", distribution),
        Row(M::DistributionAnalysis, "", "", "").opens("frmRashod").alwaysNew(),
        Row(M::DishRepeatsAnalysis, "", "", "").opens("frmRashod").alwaysNew(),
        Row(M::FryingFats, "vidzhir", "IDzhir", "Вид фритюрного жира", "Виды фритюрных жиров"),
        Row(M::FryingEquipment, "tipzhar", "IDzhar", "Тип жарочного оборудования",
            "Типы жарочного оборудования"),
        Row(M::Rooms, "room", "idRoom", "Помещение", "Помещения"),
        Row(M::RoomEquipment, "ROOM_JUR", "IDRJ", "Перечень тех.оборудования"),
        Row(M::Equipment, "OBORUDOV", "idObor", "Оборудование"),
        Row(M::NormLines, "NORMS_POINT", "IDNP", "Нормы питания"),
        Row(M::FryingFatUse, "uchzhir", "IDuchzh", "Использование фритюрных жиров"),
        Row(M::Unused69, "", "", ""),
        Row(M::ProductsInDishesAnalysis, "", "", "").opens("frmRashod").alwaysNew(),
    };
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (ModeNumber(rows[i].mode) != static_cast<int>(i))
            throw std::logic_error("window mode descriptors out of order");
    return rows;
}

} // namespace

std::optional<WindowMode> ModeFromNumber(int number) {
    if (number < 0 || number >= WindowModeCount)
        return std::nullopt;
    return static_cast<WindowMode>(number);
}

QString DefaultDishVolumeCaption() {
    return QStringLiteral("Суммарный объем блюд");
}

const std::vector<ModeDescriptor>& AllModeDescriptors() {
    static const std::vector<ModeDescriptor> rows = buildDescriptors();
    return rows;
}

const ModeDescriptor& Describe(WindowMode mode) {
    return AllModeDescriptors().at(static_cast<std::size_t>(ModeNumber(mode)));
}

WindowModeTables BuildWindowModeTables(const QString& dishVolumeCaption) {
    WindowModeTables t;
    for (const ModeDescriptor& d : AllModeDescriptors()) {
        const auto i = static_cast<std::size_t>(ModeNumber(d.mode));
        t.TableNames[i] = d.table;
        t.KeyFields[i] = d.keyField;
        t.ModeColumns[i] = d.captionField;
        const bool volume = d.mode == WindowMode::DishVolumes;
        t.SingularCaptions[i] = volume ? dishVolumeCaption : d.singularCaption;
        t.PluralCaptions[i] = volume ? dishVolumeCaption : d.pluralCaption;
    }
    return t;
}

} // namespace core
