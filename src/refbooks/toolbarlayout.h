#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The reference-book window's one toolbar: every button any mode uses, in the order of the
// bar, and what a window of a given mode shows of it when it loads.
namespace refbooks {

enum class ButtonKind { Button, Separator, Placeholder, DropDown };

struct ToolbarButton {
    QString key;
    ButtonKind kind = ButtonKind::Button;
    QString toolTip;    // the button's own tip; a mode may give another (ToolbarOfMode)
    int widthTwips = 0; // a placeholder's width
};

// The buttons in the order of the bar.
const std::vector<ToolbarButton>& ToolbarButtons();

// The entries of the print drop-down "PrintV" that some mode shows: key and caption.
struct MenuEntry {
    QString key;
    QString caption;
};
const std::vector<MenuEntry>& PrintMenuEntries();

// What a window of the mode shows of the toolbar and of the controls placed with it.
struct ToolbarOfMode {
    QStringList visible;                               // keys shown
    std::vector<std::pair<QString, QString>> toolTips; // key, tip, where the mode changes it
    std::vector<std::pair<QString, int>> widths; // key, width in twips, where the mode sets one
    QStringList printEntries;                    // keys of the "PrintV" entries shown
    QStringList disabled;                        // keys shown but disabled until used
    std::optional<int> frameLeft;                // twips; none when the filter frame is hidden
    std::optional<int> frameWidth;               // twips, where the mode sets it
    std::optional<int> filterWidth;              // twips, where the mode sets it
    std::optional<int> windowHeight;             // twips, where the mode sets it
};

// The designed width of the filter box, in twips.
constexpr int DesignedFilterWidth = 2985;

ToolbarOfMode ToolbarForMode(int mode);

} // namespace refbooks
