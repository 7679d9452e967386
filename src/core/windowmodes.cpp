#include "windowmodes.h"

namespace core {

namespace {

struct ModeRow {
    int mode;
    QString table;
    QString key;
    int column;
    QString singular;
    QString plural;
};

} // namespace

WindowModeTables BuildWindowModeTables(const QString& dishVolumeCaption) {
    const QString kDistribution =
        QStringLiteral("Распределение ") + QStringLiteral("пищевых веществ и энергии");
    const ModeRow rows[] = {
        {0, QStringLiteral("type_meal"), QStringLiteral("id"), 0, QStringLiteral("Категория блюд"),
         QStringLiteral("Категории блюд")},
        {1, QStringLiteral("type_culinary"), QStringLiteral("id"), 0,
         QStringLiteral("Вид кулинарной обработки"), QStringLiteral("Виды кулинарной обработки")},
        {2, QStringLiteral("card_recipes"), QStringLiteral("id"), 0, QStringLiteral("Блюда"),
         QStringLiteral("Блюда")},
        {3, QStringLiteral("type_eating"), QStringLiteral("id"), 0,
         QStringLiteral("Типы довольствующихся"), QStringLiteral("Типы довольствующихся")},
        {4, QStringLiteral("recipes"), QStringLiteral("id"), 1, QStringLiteral("Рецептуры"),
         QStringLiteral("Рецептуры")},
        {5, QStringLiteral("output"), QStringLiteral("id"), 0, QStringLiteral("Выходы блюд"),
         QStringLiteral("Выходы блюд")},
        {6, QStringLiteral("plan_menu"), QStringLiteral("id"), 0, QStringLiteral("План-меню"),
         QStringLiteral("План-меню")},
        {7, QStringLiteral("eating"), QStringLiteral("id"), 0, QStringLiteral("Приемы пищи"),
         QStringLiteral("Приемы пищи")},
        {8, QStringLiteral("norms"), QStringLiteral("id"), 0, QStringLiteral("Нормы питания"),
         QStringLiteral("Нормы питания")},
        {9, QStringLiteral("quantity_eating"), QStringLiteral("id"), 0,
         QStringLiteral("Количество довольствующихся"),
         QStringLiteral("Количество довольствующихся")},
        {10, QStringLiteral("product_group"), QStringLiteral("id"), 0,
         QStringLiteral("Группы продуктов"), QStringLiteral("Группы продуктов")},
        {11, QStringLiteral("day_menu"), QStringLiteral("id"), 0,
         QStringLiteral("Журнал меню на день"), QStringLiteral("Журнал меню на день")},
        {12, QStringLiteral("products"), QStringLiteral("id"), 0, QStringLiteral("Продукты"),
         QStringLiteral("Продукты")},
        {13, QStringLiteral("vitamin"), QStringLiteral("id"), 0,
         QStringLiteral("Витамины и минералы"), QStringLiteral("Витамины и минералы")},
        {14, QStringLiteral("vitamin_quantity"), QStringLiteral("id"), 0,
         QStringLiteral("Содержание витаминов и минералов"),
         QStringLiteral("Содержание витаминов и минералов")},
        {15, QStringLiteral("replace"), QStringLiteral("id"), 0, QStringLiteral("Замена"),
         QStringLiteral("Замена")},
        {16, QStringLiteral("vitamin_report"), QStringLiteral("id"), 0,
         QStringLiteral("Журнал витаминизации"), QStringLiteral("Журнал витаминизации")},
        {17, QStringLiteral("day_menu_point"), QStringLiteral("id"), 0,
         QStringLiteral("Позиция меню на день"), QStringLiteral("Позиция меню на день")},
        {18, QStringLiteral("return_on_storage"), QStringLiteral("id"), 0,
         QStringLiteral("Возврат на склад"), QStringLiteral("Возврат на склад")},
        {19, QStringLiteral("storage"), QStringLiteral("id"), 0,
         QStringLiteral("Остатки на складе"), QStringLiteral("Остатки на складе")},
        {20, QStringLiteral("order_point"), QStringLiteral("id"), 0, QStringLiteral("Точка заказа"),
         QStringLiteral("Точка заказа")},
        {21, QStringLiteral("spisanie_point"), QStringLiteral("id"), 0,
         QStringLiteral("Точка списания"), QStringLiteral("Точка списания")},
        {22, QStringLiteral("expense"), QStringLiteral("id"), 0, QStringLiteral("Расход"),
         QStringLiteral("Расход")},
        {23, QStringLiteral("return_point"), QStringLiteral("id"), 0,
         QStringLiteral("Точка возврата"), QStringLiteral("Точка возврата")},
        {24, QStringLiteral("receipt"), QStringLiteral("id"), 0, QStringLiteral("Приход"),
         QStringLiteral("Приход")},
        {25, QStringLiteral("spisanie"), QStringLiteral("id"), 0, QStringLiteral("Списание"),
         QStringLiteral("Списание")},
        {26, QStringLiteral("expence_docum"), QStringLiteral("id"), 0,
         QStringLiteral("Расх документ"), QStringLiteral("Расх документ")},
        {27, QStringLiteral("supplier_return"), QStringLiteral("id"), 0,
         QStringLiteral("Возврат поставщику"), QStringLiteral("Возврат поставщику")},
        {28, QStringLiteral("orders"), QStringLiteral("id"), 0, QStringLiteral("Заказ"),
         QStringLiteral("Заказ")},
        {29, QStringLiteral("supplier"), QStringLiteral("id"), 0, QStringLiteral("Поставщики"),
         QStringLiteral("Поставщики")},
        {30, QStringLiteral("ed_izmer"), QStringLiteral("id"), 0,
         QStringLiteral("Единицы измерения"), QStringLiteral("Единицы измерения")},
        {31, QStringLiteral("days"), QStringLiteral("id"), 0, QStringLiteral("Плановые дни"),
         QStringLiteral("Плановые дни")},
        {32, QStringLiteral("card_recipes"), QStringLiteral("id"), 3,
         QStringLiteral("Технологические карты"), QStringLiteral("Технологические карты")},
        {33, QString(), QString(), 0, QStringLiteral("Расчет продуктов"),
         QStringLiteral("Расчет продуктов")},
        {34, QStringLiteral("INF"), QStringLiteral("IDLU"), 1, QStringLiteral("Организация"),
         QString()},
        {35, QStringLiteral("type_menu"), QStringLiteral("id"), 0, QStringLiteral("Типы меню"),
         QStringLiteral("Типы меню")},
        {36, QStringLiteral("USERS"), QStringLiteral("IDU"), 0, QStringLiteral("Пользователи"),
         QStringLiteral("Пользователи")},
        {37, QStringLiteral("STORAGES"), QStringLiteral("IDSS"), 0, QStringLiteral("Склады"),
         QStringLiteral("Склады")},
        {38, QStringLiteral("fnorms"), QStringLiteral("IDF"), 0,
         QStringLiteral("Физиологические нормы"), QStringLiteral("Физиологические нормы")},
        {39, QStringLiteral("INF"), QStringLiteral("IDLU"), 0, QStringLiteral("Параметры печати"),
         QStringLiteral("Параметры печати")},
        {40, QStringLiteral("INF"), QStringLiteral("IDLU"), 0, QStringLiteral("Поиск"),
         QStringLiteral("Поиск")},
        {41, QStringLiteral("nameTable"), QStringLiteral("IDNT"), 0, QString(), QString()},
        {42, QStringLiteral("valuta"), QStringLiteral("IDVAL"), 0, QStringLiteral("Валюты"),
         QStringLiteral("Валюты")},
        {43, QStringLiteral("receptur"), QStringLiteral("id"), 0,
         QStringLiteral("Сборники рецептур"), QStringLiteral("Сборники рецептур")},
        {44, QStringLiteral("MENUTR"), QStringLiteral("IDM"), 0,
         QStringLiteral("Журнал Меню-требований"), QStringLiteral("Журнал Меню-требований")},
        {45, QStringLiteral("MENUTM"), QStringLiteral("IDTM"), 0, QString(), QString()},
        {46, QStringLiteral("MENUTR_POINT"), QStringLiteral("IDMP"), 0, QString(), QString()},
        {47, QStringLiteral("MENUTR1"), QStringLiteral("IDM1"), 0, QString(), QString()},
        {48, QStringLiteral("MENUTM1"), QStringLiteral("IDTM1"), 0, QString(), QString()},
        {49, QStringLiteral("MENUTR_POINT1"), QStringLiteral("IDMP1"), 0, QString(), QString()},
        {50, QString(), QString(), 0, QStringLiteral("Меню-требование"),
         QStringLiteral("Меню-требование")},
        {51, QString(), QString(), 0, QString(), QString()},
        {52, QStringLiteral("PLSTOIM"), QStringLiteral("IDPLS"), 0,
         QStringLiteral("Фиксированная плановая стоимость"),
         QStringLiteral("Фиксированная плановая стоимость")},
        {53, QString(), QString(), 0, QString(), QString()},
        {54, QStringLiteral("card_recipes"), QStringLiteral("id"), 0,
         QStringLiteral("Технологическая карта"), QStringLiteral("Технологическая карта")},
        {55, QStringLiteral("sobblud"), QStringLiteral("idso"), 0, dishVolumeCaption,
         dishVolumeCaption},
        {56, QStringLiteral("products"), QStringLiteral("id"), 0, QStringLiteral("Продукт"),
         QStringLiteral("Продукт")},
        {57, QStringLiteral("sezon"), QStringLiteral("idsez"), 0,
         QStringLiteral("Сезонные проценты потерь"), QStringLiteral("Сезонные проценты потерь")},
        {58, QString(), QString(), 0, QString(), QString()},
        {59, QStringLiteral("rasps_call"), QStringLiteral("idrc"), 0, kDistribution, kDistribution},
        {60, QString(), QString(), 0, QString(), QString()},
        {61, QString(), QString(), 0, QString(), QString()},
        {62, QStringLiteral("vidzhir"), QStringLiteral("IDzhir"), 0,
         QStringLiteral("Вид фритюрного жира"), QStringLiteral("Виды фритюрных жиров")},
        {63, QStringLiteral("tipzhar"), QStringLiteral("IDzhar"), 0,
         QStringLiteral("Тип жарочного оборудования"),
         QStringLiteral("Типы жарочного оборудования")},
        {64, QStringLiteral("room"), QStringLiteral("idRoom"), 0, QStringLiteral("Помещение"),
         QStringLiteral("Помещения")},
        {65, QStringLiteral("ROOM_JUR"), QStringLiteral("IDRJ"), 0,
         QStringLiteral("Перечень тех.оборудования"), QStringLiteral("Перечень тех.оборудования")},
        {66, QStringLiteral("OBORUDOV"), QStringLiteral("idObor"), 0,
         QStringLiteral("Оборудование"), QStringLiteral("Оборудование")},
        {67, QStringLiteral("NORMS_POINT"), QStringLiteral("IDNP"), 0,
         QStringLiteral("Нормы питания"), QStringLiteral("Нормы питания")},
        {68, QStringLiteral("uchzhir"), QStringLiteral("IDuchzh"), 0,
         QStringLiteral("Использование фритюрных жиров"),
         QStringLiteral("Использование фритюрных жиров")},
        {69, QString(), QString(), 0, QString(), QString()},
        {70, QString(), QString(), 0, QString(), QString()},
    };
    WindowModeTables t;
    for (const ModeRow& r : rows) {
        const auto i = static_cast<std::size_t>(r.mode);
        t.TableNames[i] = r.table;
        t.KeyFields[i] = r.key;
        t.ModeColumns[i] = r.column;
        t.SingularCaptions[i] = r.singular;
        t.PluralCaptions[i] = r.plural;
    }
    return t;
}

} // namespace core
