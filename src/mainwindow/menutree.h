#pragma once

#include "core/windowmodes.h"

#include <vector>

namespace mainwindow {

// One entry of the main window's menu tree: its depth (0 for a top menu), name, caption
// ("-" for a separator), shortcut and designed state ("h" hidden, "d" disabled,
// "c" checked, "k" checkable). An entry followed by deeper ones is a submenu.
struct MenuEntry {
    int level;
    const char* name;
    const char* caption;
    const char* shortcut;
    const char* state;
};

const std::vector<MenuEntry>& MenuTree();

// The items that only set a window mode and open its window.
struct ModeItem {
    const char* name;
    core::WindowMode mode;
};
const std::vector<ModeItem>& ModeItems();

// One button of a toolbar ("" key for a separator), its tooltip, whether it drops down a
// menu, the menu item whose command it runs (nullptr: none), and the icon that shows what
// it does, by its name in the desktop's icon theme.
struct ToolButton {
    const char* key;
    const char* tooltip;
    bool dropdown;
    const char* command;
    const char* icon;
};
// One item of a button's drop-down menu.
struct ButtonMenuItem {
    const char* button;
    const char* key;
    const char* text;
    const char* command;
};

const std::vector<ToolButton>& MainToolbarButtons();
const std::vector<ButtonMenuItem>& MainToolbarMenus();
const std::vector<ToolButton>& OperationsToolbarButtons();
const std::vector<ButtonMenuItem>& OperationsToolbarMenus();

// The icons of menu items beyond those that share their toolbar button's icon.
struct MenuIcon {
    const char* name;
    const char* icon;
};
const std::vector<MenuIcon>& MenuIcons();

// The menu items and separators of stock keeping, shown and hidden together.
const std::vector<const char*>& StockItems();

} // namespace mainwindow
