#include "toolbarlayout.h"

#include <algorithm>
#include <set>

namespace refbooks {

namespace {

using K = ButtonKind;

// The modes a button is shown in; `except` turns the list into the modes it is not shown in.
struct Shown {
    const char* key;
    std::set<int> modes;
    bool except = false;
    bool always = false;
};

const std::vector<Shown>& ShownTable() {
    static const std::vector<Shown> table = {
        {"keyAdd", {}, false, true},
        {"keyEdit", {}, false, true},
        {"keyCopy", {}, false, true},
        {"keyDel", {}, false, true},
        {"keyCopy1", {4, 5, 8, 15, 31, 57}},
        {"keySepAll1", {2}},
        {"keySepImp", {0, 1, 3, 7, 10, 13, 19, 29, 30, 31, 38, 62, 63}},
        {"keyImp", {0, 1, 2, 3, 7, 10, 13, 19, 29, 30, 31, 38, 62, 63}},
        {"keyFi", {2, 11}, true},
        {"keyExp", {2}},
        {"keySEx", {2}},
        {"PrintV", {2, 62, 63}},
        {"PrintV1", {12, 14, 15, 16, 32, 55, 68}},
        {"keySep", {2, 11, 12, 14, 15, 16, 44, 52, 55, 57, 62, 63, 68}},
        {"keyVich", {5}},
        {"keySyyy", {5}},
        {"keyUp", {7, 31}},
        {"keyDown", {7, 31}},
        {"keySepP", {7, 31}},
        {"keyFind", {2, 4}},
        {"SepBlu", {2, 32}},
        {"keySepAll", {8}},
        {"keysAllN", {8}},
        {"keyDelAll", {8}},
        {"keyStoimBl", {2, 32}},
        {"keySepF", {2, 4, 32}},
        {"keyper", {4, 13, 32}},
        {"keySepF1", {4, 13, 32}},
        {"keyVvesti", {11, 28}},
        {"ks", {11, 28}},
        {"keyPl", {7, 8}, true},
        {"keySepUD", {0, 1, 3, 7, 8, 10, 13, 22, 24, 25, 28, 29, 30, 31}, true},
        {"keyAvtoJ1", {}},
    };
    return table;
}

struct Tip {
    const char* key;
    int mode;
    const char* tip;
};

const Tip kTips[] = {
    {"keyCopy1", 4, "Копировать рецептуру"},
    {"keyCopy1", 5, "Копировать все строки выходов"},
    {"keyCopy1", 8, "Копировать все строки норм"},
    {"keyCopy1", 15, "Копировать все продукты-заменители"},
    {"keyCopy1", 57, "Копировать все проценты потерь"},
    {"keyImp", 2, "Импорт технологических карт из XML"},
    {"keyExp", 2, "Экспорт технологических карт в XML"},
    {"keyper", 13, "Включить все витамины"},
    {"PrintV1", 32, "Печать калькуляционной карточки"},
    {"keyDelAll", 8, "Удалить нормы полностью"},
};

int FrameLeft(int mode) {
    switch (mode) {
    case 2:
        return 4050;
    case 4:
        return 2800;
    case 5:
        return 2300;
    case 8:
    case 57:
        return 1850;
    case 11:
    case 16:
        return 2050;
    case 12:
    case 14:
    case 55:
        return 2040;
    case 15:
        return 2350;
    case 19:
        return 1950;
    case 22:
    case 24:
    case 25:
        return 1480;
    case 28:
        return 2000;
    case 31:
        return 2780;
    case 32:
        return 2900;
    case 44:
    case 52:
        return 1500;
    default:
        return 2250;
    }
}

QString text(const char* t) {
    return QString::fromUtf8(t);
}

} // namespace

const std::vector<ToolbarButton>& ToolbarButtons() {
    static const std::vector<ToolbarButton> buttons = {
        {text("keyAdd"), K::Button, text("Новая запись")},
        {text("keyEdit"), K::Button, text("Изменить")},
        {text("keyCopy"), K::Button, text("Копировать")},
        {text("keyCopy1"), K::Button, text("Копировать день")},
        {text("keyDel"), K::Button, text("Удалить")},
        {text("keySepAll1"), K::Separator, {}},
        {text("keySepImp"), K::Separator, {}},
        {text("keyImp"), K::Button, text("Импорт")},
        {text("keyFi"), K::Separator, {}},
        {text("keyExp"), K::Button, text("Экспорт технологических карт")},
        {text("keySEx"), K::Separator, {}},
        {text("PrintV"), K::DropDown, text("Печать")},
        {text("PrintV1"), K::Button, text("Печать")},
        {text("keySep"), K::Separator, {}},
        {text("keyVich"), K::Button, text("Выход для категории блюд")},
        {text("keyAvtoJ1"), K::Button, text("Автоматический расчет")},
        {text("keySyyy"), K::Separator, {}},
        {text("keyUp"), K::Button, text("Переместить строку вверх")},
        {text("keyDown"), K::Button, text("Переместить строку вниз")},
        {text("keySepP"), K::Separator, {}},
        {text("keyFind"), K::Button, text("Открыть блюдо")},
        {text("SepBlu"), K::Separator, {}},
        {text("keySepAll"), K::Placeholder, {}},
        {text("keysAllN"), K::Separator, {}},
        {text("keyDelAll"), K::Button, text("Удалить план-меню")},
        {text("keyStoimBl"), K::Button, text("Рассчитать стоимость блюд")},
        {text("keySepF"), K::Separator, {}},
        {text("keyper"), K::Button, text("Расчет химического состава блюд")},
        {text("keySepF1"), K::Separator, {}},
        {text("keyVvesti"), K::Button, text("Ввести на основании")},
        {text("ks"), K::Separator, {}},
        {text("keyPl"), K::Placeholder, {}, 2980},
        {text("keySepUD"), K::Separator, {}},
    };
    return buttons;
}

const std::vector<MenuEntry>& PrintMenuEntries() {
    static const std::vector<MenuEntry> entries = {
        {text("keyCard"), text("Технологические карты")},
        {text("keyCalc"), text("Калькуляционная карточка")},
        {text("HimSostav"), text("Химический состав блюд")},
    };
    return entries;
}

ToolbarOfMode ToolbarForMode(int mode) {
    ToolbarOfMode t;
    for (const Shown& s : ShownTable()) {
        const bool listed = s.modes.count(mode) > 0;
        if (s.always || (s.except ? !listed : listed))
            t.visible << text(s.key);
    }
    for (const Tip& tip : kTips)
        if (tip.mode == mode)
            t.toolTips.emplace_back(text(tip.key), text(tip.tip));
    if (mode == 2)
        for (const MenuEntry& e : PrintMenuEntries())
            t.printEntries << e.key;
    if (mode == 2 || mode == 4)
        t.disabled << QStringLiteral("keyFind");
    if (mode == 8) {
        t.widths.emplace_back(QStringLiteral("keySepAll"), 3050);
        t.frameWidth = 3000;
    }
    if (mode != 7)
        t.frameLeft = FrameLeft(mode);
    if (mode == 2 || mode == 5 || mode == 32)
        t.filterWidth = 5000;
    else if (mode == 12 || mode == 14 || mode == 15)
        t.filterWidth = 2 * DesignedFilterWidth - 70;
    if (mode == 2 || mode == 8 || mode == 12)
        t.windowHeight = 8500;
    return t;
}

} // namespace refbooks
