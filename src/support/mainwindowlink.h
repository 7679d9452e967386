#pragma once

#include <QString>

#include <functional>

// What the settings window asks of the main window. The main window fills these in when it
// is made and empties them when it goes; without it they do nothing.
namespace support {

struct MainWindowLink {
    // Shows (true) or hides the stock functions.
    std::function<void(bool on)> switchStock;
    // Enables or disables a menu entry or a main-toolbar button by its name or key.
    std::function<void(const QString& name, bool enabled)> enableCommand;
};

MainWindowLink& mainWindowLink();

} // namespace support
