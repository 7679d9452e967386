#include "dispatcher.h"

#include "actionlog.h"
#include "childwindowcommands.h"
#include "globals.h"
#include "windowregistry.h"

#include <QPointer>
#include <QWidget>

#include <string_view>

namespace core {

namespace {

// Analyses open a new window on every call, even beside one with the same content.
bool alwaysNew(int mode) {
    return mode == 51 || mode == 60 || mode == 61 || mode == 70;
}

bool modalStockMode(int mode) {
    return (mode == 19 || mode == 24) && globals().ModalStock == -1;
}

QString pluralCaption(int mode) {
    if (mode < 0 || mode >= WindowModeCount)
        return QString();
    return globals().Modes.PluralCaptions[static_cast<std::size_t>(mode)];
}

void activate(QWidget* window) {
    if (auto* commands = dynamic_cast<ChildWindowCommands*>(window))
        commands->Form_Activate();
}

// The open windows that serve the mode now. A window belongs to the mode it was opened
// for; a card editor also to its card, so that each card has its own window. A product
// card is never re-used: it is modal, and each opening names its own product.
QList<QWidget*> openWindowsOfMode(int mode) {
    QList<QWidget*> found;
    if (mode == 56)
        return found;
    const std::int64_t card = globals().CurrentCardId;
    for (QWidget* w : LoadedWindows()) {
        if (TaggedMode(w) != mode)
            continue;
        if (mode == 54 && (card == 0 || TaggedKey(w) != card))
            continue;
        found.append(w);
    }
    return found;
}

void releaseAfterModal(QWidget* window) {
    ForgetLoadedWindow(window);
    window->deleteLater();
}

} // namespace

const char* WindowClassForMode(int mode) {
    switch (mode) {
    case 6:
        return "frmPM";
    case 50:
        return "frmHPos";
    case 54:
        return "FrmSprav2";
    case 56:
        return "FrmProd";
    case 33:
    case 51:
    case 60:
    case 61:
    case 70:
        return "frmRashod";
    default:
        return "frmSprav";
    }
}

bool OpensModally(int mode) {
    return mode == 33 || mode == 54 || mode == 56 || modalStockMode(mode);
}

void OpenWindowByMode(bool hidden) {
    Globals& g = globals();
    const int mode = g.WindowMode;
    WriteLog(QStringLiteral("Открытие окна ") + pluralCaption(mode) + QStringLiteral(" (") +
             QString::number(mode) + QStringLiteral(")"));

    bool found = false;
    if (!alwaysNew(mode)) {
        for (const QPointer<QWidget> window : openWindowsOfMode(mode)) {
            found = true;
            if (!window)
                continue;
            if (modalStockMode(mode)) {
                // A window already on the screen cannot become modal; it stays as it was.
                ShowModal(window);
                continue;
            }
            ShowModeless(window);
            GiveFocus(window);
            if (window && g.RefreshOnActivate != 0) {
                window->repaint();
                activate(window);
            }
        }
    }

    if (!found) {
        QPointer<QWidget> window =
            CreateWindowOfClass(QString::fromLatin1(WindowClassForMode(mode)));
        if (window) {
            TagWindow(window, mode, mode == 54 ? g.CurrentCardId : 0);
            if (mode == 50 && hidden) {
                g.HiddenRequirementForm = window.data();
                window->hide();
            } else if (OpensModally(mode)) {
                ShowModal(window);
                if (window)
                    releaseAfterModal(window);
            } else {
                ShowModeless(window);
            }
            if (std::string_view(WindowClassForMode(mode)) == "frmSprav")
                EnableFindCommands();
        }
    }

    if (mode == 44 && g.RequirementExpenseDone == -1)
        g.RequirementExpenseDone = 0;
}

void CloseDocumentWindows() {
    for (QWidget* window : LoadedWindows()) {
        const QString name = WindowClassName(window);
        if (name == QLatin1String("frmHPos") || name == QLatin1String("frmPFSch"))
            UnloadWindow(window);
    }
}

void ShowDishesWindow() {
    for (QWidget* window : LoadedWindows()) {
        if (TaggedMode(window) != 2)
            continue;
        ShowModeless(window);
        GiveFocus(window);
        activate(window);
        return;
    }
}

void RefreshReferenceWindows() {
    for (QWidget* window : LoadedWindows()) {
        if (WindowClassName(window) != QLatin1String("frmSprav"))
            continue;
        GiveFocus(window);
        window->repaint();
        activate(window);
        return;
    }
}

} // namespace core
