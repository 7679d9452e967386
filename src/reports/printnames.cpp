#include "printnames.h"

#include <map>

namespace reports {

ModePrint PrintOfMode(int mode) {
    // clang-format off
    static const std::map<int, ModePrint> kPrints = {
        {0, {QStringLiteral("Категории блюд"), 1, 1}},
        {1, {QStringLiteral("Виды кулинарной обработки"), 1, 1}},
        {3, {QStringLiteral("Типы довольствующихся"), 6, 1}},
        {5, {QStringLiteral("Блюда"), 4, 1}},
        {7, {QStringLiteral("Приемы пищи"), 2, 1}},
        {10, {QStringLiteral("Группы продуктов"), 1, 1}},
        {11, {QStringLiteral("Меню на день"), 7, 1}},
        {12, {QStringLiteral("Продукты"), 13, 1}},
        {13, {QStringLiteral("Витамины"), 3, 1}},
        {14, {QStringLiteral("Содержание витаминов и минералов"), 2, 1}},
        {15, {QStringLiteral("Замена"), 3, 1}},
        {19, {QStringLiteral("Остатки на складе"), 3, 1}},
        {22, {QStringLiteral("Расход"), 5, 1}},
        {24, {QStringLiteral("Приход"), 7, 1}},
        {25, {QStringLiteral("Списание"), 5, 1}},
        {28, {QStringLiteral("Заказы"), 7, 1}},
        {29, {QStringLiteral("Поставщики"), 6, 1}},
        {30, {QStringLiteral("Единицы измерения"), 2, 1}},
        {31, {QStringLiteral("Плановые дни"), 1, 1}},
        {35, {QStringLiteral("Типы меню"), 3, 1}},
        {36, {QStringLiteral("Пользователи"), 3, 1}},
        {37, {QStringLiteral("Склады"), 1, 1}},
        {38, {QStringLiteral("Физиологические нормы"), 5, 1}},
        {42, {QStringLiteral("Валюты"), 3, 0}},
        {43, {QStringLiteral("Сборники рецептур"), 2, 1}},
        {52, {QStringLiteral("Фиксированная плановая стоимость"), 2, 1}},
        {55, {QStringLiteral("Суммарный объем блюд по приемам пищи"), 2, 0}},
        {56, {QStringLiteral("Сезонные проценты потерь"), 0, 0}},
        {59, {QStringLiteral("Распределение пищевых веществ и энергии"), 2, 1}},
        {61, {QString(), 9, 0}},
        {62, {QStringLiteral("Виды фритюрных жиров"), 1, 1}},
        {63, {QStringLiteral("Типы жарочного оборудования"), 1, 1}},
        {64, {QStringLiteral("Помещения"), 1, 1}},
        {66, {QStringLiteral("Оборудование"), 2, 1}},
        {67, {QString(), 0, 1}},
        {68, {QStringLiteral("Схема учета использования фритюрных жиров"), 9, 0}},
    };
    // clang-format on
    const auto it = kPrints.find(mode);
    return it == kPrints.end() ? ModePrint{} : it->second;
}

bool IsJournalMode(int mode) {
    return mode == 11 || mode == 22 || mode == 24 || mode == 25 || mode == 28;
}

QString PrintKindWord(int mode) {
    return IsJournalMode(mode) ? QStringLiteral("журнала документов")
                               : QStringLiteral("справочника");
}

QString PrintStem(int mode) {
    return (IsJournalMode(mode) ? QStringLiteral("Журнал документов ")
                                : QStringLiteral("Справочник ")) +
           PrintOfMode(mode).name;
}

QString TemplateBaseName(int mode) {
    return PrintStem(mode) + QStringLiteral(" (шаблон)");
}

EndTexts EndTextsOf(const QString& kindWord) {
    const QString start = QStringLiteral("Печатная форма ") + kindWord + QLatin1Char(' ');
    return {start + QStringLiteral("выполнена и сохранена в файле \"%1\"."),
            start + QStringLiteral("выполнена."),
            start + QStringLiteral("выполнена, но не сохранена в файле."),
            start + QStringLiteral("выполнена, но не сохранена.")};
}

} // namespace reports
