/*
 * Describes each document kind for the editor: the tables and columns that store it, the header
 * fields it shows, the columns of its line grid, and which column holds the amount. It also gives
 * the main currency and the list of cost bases used in day menu captions. Every function is a
 * lookup keyed by the kind, and only MainCurrency reads the database. An unknown kind gets an
 * empty result everywhere, and AmountColumn gives it 5.
 */
#include "documentkinds.h"

#include "core/dbhelpers.h"

#include <QStringList>

namespace stock {

// Food norms and day menus are excluded. Only these four kinds carry a status that the approval
// path writes as approved or draft.
bool IsStockDocumentKind(int documentKind) {
    return documentKind == kind::Expense || documentKind == kind::Receipt ||
           documentKind == kind::WriteOff || documentKind == kind::Order;
}

// Per kind: header table, line table, the line table's column that refers to the header, the
// header's date column, and the caption. For receipts the lines are the storage batches, linked
// through storage.id_receipt. Food norms have no date column; the approval path never reads one
// for them.
KindTables TablesOf(int documentKind) {
    switch (documentKind) {
    case kind::FoodNorm:
        return {QStringLiteral("norms"),
                QStringLiteral("norms_point"),
                QStringLiteral("id_norms"),
                {},
                QStringLiteral("Нормы питания")};
    case kind::DayMenu:
        return {QStringLiteral("day_menu"), QStringLiteral("day_menu_point"),
                QStringLiteral("id_day_menu"), QStringLiteral("ddate"),
                QStringLiteral("Меню на день")};
    case kind::Expense:
        return {QStringLiteral("expence_docum"), QStringLiteral("expense"),
                QStringLiteral("id_expence_docum"), QStringLiteral("ddate"),
                QStringLiteral("Расход")};
    case kind::Receipt:
        return {QStringLiteral("receipt"), QStringLiteral("storage"), QStringLiteral("id_receipt"),
                QStringLiteral("rdate"), QStringLiteral("Приход")};
    case kind::WriteOff:
        return {QStringLiteral("spisanie"), QStringLiteral("spisanie_point"),
                QStringLiteral("id_spisanie"), QStringLiteral("wdate"), QStringLiteral("Списание")};
    case kind::Order:
        return {QStringLiteral("orders"), QStringLiteral("order_point"),
                QStringLiteral("id_orders"), QStringLiteral("odate"), QStringLiteral("Заказ")};
    default:
        // Unknown kinds get an empty description, which holds no table names.
        return {};
    }
}

namespace {

// Shared header fields, so that the number, date, time and supplier fields look the same across
// the stock kinds.
HeaderField Number(const QString& source) {
    return {QStringLiteral("Номер"), control::Text, source, 20, 2, false, 0};
}
HeaderField Dated(const QString& source) {
    return {QStringLiteral("Дата"), control::Date, source, 0, 1, false, 0};
}
HeaderField Timed(const QString& source) {
    return {QStringLiteral("Время"), control::Time, source, 0, 1, false, 0};
}
HeaderField Supplier() {
    return {
        QStringLiteral("Поставщик"), control::List, QStringLiteral("id_supplier"), 6, 0, false, 0};
}

} // namespace

// Food norms have neither number nor date. For expense, receipt and write-off the date is the
// second entry and the time the third; day menus and orders also keep the date second.
std::vector<HeaderField> HeaderLayout(int documentKind) {
    switch (documentKind) {
    case kind::FoodNorm:
        return {{QStringLiteral("Тип довольствующихся"), control::List,
                 QStringLiteral("id_type_eating"), 1, 1, false, 0},
                {QStringLiteral("Группа продуктов"), control::List, QStringLiteral("gname"), 12, 0,
                 false, 0},
                {QStringLiteral("Норма по группе продуктов"), control::Text, QStringLiteral("norm"),
                 0, 1, false, 2},
                {QStringLiteral("Продукт"), control::List, QStringLiteral("id_product"), 7, 2,
                 false, 0}};
    case kind::DayMenu:
        return {
            {QStringLiteral("Номер"), control::Text, QStringLiteral("nom"), 20, 2, false, 0},
            Dated(QStringLiteral("ddate")),
            {QStringLiteral("Тип меню"), control::Text2, QStringLiteral("idd_tm"), 0, 1, true, 0},
            {QStringLiteral("Формируем по:"), control::Text, QStringLiteral("st"), 0, 0, true, 0}};
    case kind::Expense:
        return {Number(QStringLiteral("№docum")), Dated(QStringLiteral("ddate")),
                Timed(QStringLiteral("dtime"))};
    case kind::Receipt:
        return {Number(QStringLiteral("№docum")),
                Dated(QStringLiteral("rdate")),
                Timed(QStringLiteral("rtime")),
                Supplier(),
                {QStringLiteral("№ накладной поставщика"), control::Text,
                 QStringLiteral("nomerNaklText"), 20, 0, false, 0}};
    case kind::WriteOff:
        return {Number(QStringLiteral("№docum")), Dated(QStringLiteral("wdate")),
                Timed(QStringLiteral("wtime"))};
    case kind::Order:
        return {Number(QStringLiteral("№docum")),
                Dated(QStringLiteral("odate")),
                Supplier(),
                {QStringLiteral("Поставка по заказу"), control::Check, QStringLiteral("status1"), 0,
                 0, false, 0}};
    default:
        return {};
    }
}

// Name of the first currency with status -1. Any std::exception is logged and gives an empty
// string, so captions become "Цена, " with nothing after the comma.
QString MainCurrency(db::Database& database) {
    try {
        return database.scalar(QStringLiteral("SELECT shnamev FROM valuta WHERE status=-1 LIMIT 1"))
            .toString();
    } catch (const std::exception& e) {
        core::LogSwallowedError(QStringLiteral("MainCurrency"), e);
        return {};
    }
}

QStringList CostBases(bool stockKeeping) {
    QStringList bases{QStringLiteral("По плановой цене продуктов"),
                      QStringLiteral("По плановой цене тех.карт")};
    // With stock keeping, the last-delivery basis is put first, giving three entries; without it
    // there are two, led by the planned product price.
    if (stockKeeping)
        bases.prepend(QStringLiteral("По последней поставке"));
    return bases;
}

// Every list opens with the empty column none and ends with key columns captioned "id". The money
// captions end with the currency: with "RUB", the price column reads "Цена, RUB".
std::vector<LineColumn> LineColumns(int documentKind, const QString& currency, int menuTypeStatus,
                                    const QString& costBasis) {
    const QString price = QStringLiteral("Цена, ") + currency;
    const QString amount = QStringLiteral("Сумма, ") + currency;
    const LineColumn none{QString(), 0, 0, 0, QString()};
    // A hidden-looking key column: only a caption and a source field, with every number 0.
    const auto id = [](const QString& field, const QString& caption = QStringLiteral("id")) {
        return LineColumn{caption, 0, 0, 0, field};
    };
    switch (documentKind) {
    case kind::FoodNorm:
        return {none,
                {QStringLiteral("Прием пищи"), 2, 2000, 0, QStringLiteral("ename")},
                {QStringLiteral("Норма по приему пищи"), 3, 800, 2, QStringLiteral("kol")},
                id(QStringLiteral("IDNP"))};
    case kind::DayMenu: {
        // menuTypeStatus 2 groups the grid by meal ("ename"); any other value groups it by dish
        // category ("tname").
        const bool byMeals = menuTypeStatus == 2;
        // Example: basis "По плановой цене продуктов" and currency "RUB" give "Стоимость по
        // плановой цене продуктов, RUB".
        const QString cost =
            QStringLiteral("Стоимость ") + costBasis.toLower() + QStringLiteral(", ") + currency;
        return {none,
                {QStringLiteral("Тип довольствующихся"), 6, 1500, 0, QStringLiteral("tt")},
                {QStringLiteral("Количество"), 10, 400, 2, QStringLiteral("quantity")},
                {byMeals ? QStringLiteral("Прием пищи") : QStringLiteral("Категория блюда"), 10,
                 2000, 0, byMeals ? QStringLiteral("ename") : QStringLiteral("tname")},
                {QStringLiteral("Блюдо"), 5, 200, 0, QStringLiteral("ccname")},
                {QStringLiteral("Выход, г"), 12, 500, 2, QStringLiteral("out")},
                {cost, 10, 1000, 2, QStringLiteral("sum")},
                {amount, 11, 1000, 2, QStringLiteral("summ")},
                {QStringLiteral("Жиры, г"), 12, 500, 2, QStringLiteral("fatt")},
                {QStringLiteral("Белки, г"), 12, 500, 2, QStringLiteral("proteinn")},
                {QStringLiteral("Углеводы, г"), 10, 500, 2, QStringLiteral("carbohydd")},
                {QStringLiteral("Калорийность, ккал"), 10, 500, 2, QStringLiteral("caloriess")},
                {QStringLiteral("В1, мг"), 12, 500, 2, QStringLiteral("b11")},
                {QStringLiteral("В2, мг"), 12, 500, 2, QStringLiteral("b22")},
                {QStringLiteral("С, мг"), 12, 500, 2, QStringLiteral("ccc")},
                {QStringLiteral("Са, мг"), 12, 500, 2, QStringLiteral("caa")},
                {QStringLiteral("Fe, мг"), 12, 500, 2, QStringLiteral("fee")},
                id(QStringLiteral("te.id"), QStringLiteral("id1")),
                id(QStringLiteral("dmp.id"))};
    }
    case kind::Expense:
        return {none,
                {QStringLiteral("Продукт"), 8, 2000, 0, QStringLiteral("pname")},
                {QStringLiteral("Количество"), 8, 800, 2, QStringLiteral("ex.quantity")},
                {QStringLiteral("Ед.изм."), 8, 500, 0, QStringLiteral("e.ename")},
                {price, 8, 1000, 1, QStringLiteral("cost")},
                {amount, 8, 1000, 1, QStringLiteral("summ")},
                {QStringLiteral("Тип довольствующихся"), 8, 1000, 0, QStringLiteral("tt")},
                {QStringLiteral("№ поставки"), 8, 800, 0, QStringLiteral("docum")},
                {QStringLiteral("Склад"), 8, 800, 1, QStringLiteral("name")},
                id(QStringLiteral("s.id")),
                id(QStringLiteral("ed.id")),
                id(QStringLiteral("ex.id"))};
    case kind::Receipt:
        return {
            none,
            {QStringLiteral("Продукт"), 8, 2000, 0, QStringLiteral("pname")},
            {QStringLiteral("Количество"), 12, 800, 1, QStringLiteral("quantity")},
            {QStringLiteral("Ед.изм."), 12, 500, 0, QStringLiteral("ename")},
            {price, 12, 500, 1, QStringLiteral("cost")},
            {QStringLiteral("Температура хранения, °C"), 8, 500, 1, QStringLiteral("temphr")},
            {QStringLiteral("Срок реализации"), 8, 1000, 2, QStringLiteral("date_realization1")},
            {QStringLiteral("Дата выработки"), 8, 500, 0, QStringLiteral("date_izg")},
            {QStringLiteral("Изготовитель"), 8, 500, 0, QStringLiteral("izg")},
            {QStringLiteral("Номер документа, подтверждающего безопасность"), 8, 500, 0,
             QStringLiteral("nom_sert")},
            {amount, 8, 2000, 1, QStringLiteral("sum")},
            {QStringLiteral("Сумма с НДС, ") + currency, 8, 1000, 1, QStringLiteral("sum_NDS")},
            {QStringLiteral("Склад"), 10, 1000, 0, QStringLiteral("name")},
            id(QStringLiteral("r.id")),
            id(QStringLiteral("s.id"))};
    case kind::WriteOff:
        return {none,
                {QStringLiteral("Продукт"), 8, 2000, 0, QStringLiteral("pname")},
                {QStringLiteral("Количество"), 8, 800, 2, QStringLiteral("spp.quantity")},
                {QStringLiteral("Ед.изм."), 8, 500, 0, QStringLiteral("ename")},
                {price, 8, 1000, 1, QStringLiteral("cost")},
                {amount, 8, 1000, 1, QStringLiteral("summ")},
                {QStringLiteral("Причина"), 8, 1000, 0, QStringLiteral("why")},
                {QStringLiteral("Склад"), 8, 1000, 1, QStringLiteral("name")},
                id(QStringLiteral("sp.id")),
                id(QStringLiteral("spp.id"))};
    case kind::Order:
        return {none,
                {QStringLiteral("Продукт"), 8, 2000, 0, QStringLiteral("pname")},
                {QStringLiteral("Количество"), 8, 800, 2, QStringLiteral("quantity")},
                {QStringLiteral("Ед.изм."), 8, 500, 0, QStringLiteral("ename")},
                {price, 8, 1000, 1, QStringLiteral("cost")},
                {amount, 8, 1000, 1, QStringLiteral("sum")},
                {QStringLiteral("Склад"), 8, 800, 0, QStringLiteral("name")},
                id(QStringLiteral("o.id")),
                id(QStringLiteral("op.id"))};
    default:
        return {};
    }
}

// Index of the amount column in LineColumns, counting the leading empty column. For a day menu,
// "summ" is 7th after none, tt, quantity, grouping, ccname, out and cost. For a receipt, "sum" is
// 10th, after nine columns that describe the goods. For expense, write-off and order, the amount
// follows the price at 5.
int AmountColumn(int documentKind) {
    if (documentKind == kind::DayMenu)
        return 7;
    return documentKind == kind::Receipt ? 10 : 5;
}

} // namespace stock
