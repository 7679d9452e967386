#include "dispatcher.h"

#include "actionlog.h"
#include "childwindowcommands.h"
#include "dbhelpers.h"
#include "globals.h"
#include "windowregistry.h"

#include <QPointer>
#include <QWidget>

namespace core {

namespace {

const ModeDescriptor* descriptorOf(int mode) {
    const auto m = ModeFromNumber(mode);
    return m ? &Describe(*m) : nullptr;
}

bool modalStockMode(int mode) {
    const ModeDescriptor* d = descriptorOf(mode);
    return d && d->showing == Showing::ModalWhileStockShort && globals().ModalStock == -1;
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

// The caption an open window of the mode bears: for a card editor the card's name as it is
// stored, for a product card "Продукт", else the mode's list caption.
QString captionOfMode(const ModeDescriptor& d, const OpenRequest& request) {
    const int mode = ModeNumber(d.mode);
    if (d.mode == WindowMode::CardEditor)
        return pluralCaption(mode) + QStringLiteral(": ") +
               LookupValue(QStringLiteral("SELECT cname AS cname FROM card_recipes WHERE id=?"),
                           QStringLiteral("cname"),
                           {db::Value(static_cast<long long>(request.CurrentCardId))})
                   .toString();
    if (d.mode == WindowMode::ProductCard)
        return globals().Modes.SingularCaptions[static_cast<std::size_t>(mode)];
    return pluralCaption(mode);
}

// The open windows that serve the request now: opened for the mode and bearing its caption.
// A window whose caption has moved on (an editor showing its document's number) serves only
// itself, so the next opening makes a window of its own. Two modes that share a caption keep
// their own windows.
QList<QWidget*> openWindowsFor(const ModeDescriptor& d, const OpenRequest& request) {
    QList<QWidget*> found;
    const int mode = ModeNumber(d.mode);
    const QString caption = captionOfMode(d, request);
    for (QWidget* w : LoadedWindows())
        if (TaggedMode(w) == mode && WindowCaption(w) == caption)
            found.append(w);
    return found;
}

void releaseAfterModal(QWidget* window) {
    ForgetLoadedWindow(window);
    window->deleteLater();
}

// Whether a new window of the mode is shown modally now.
bool opensModally(const ModeDescriptor& d) {
    return d.showing == Showing::Modal || modalStockMode(ModeNumber(d.mode));
}

} // namespace

void PublishOpenRequest(const OpenRequest& request) {
    Globals& g = globals();
    g.WindowMode = ModeNumber(request.mode);
    static_cast<OpenWindowValues&>(g) = request;
}

QWidget* CreateWindowFor(const QString& className, const OpenRequest& request) {
    PublishOpenRequest(request);
    return CreateWindowOfClass(className, request);
}

void ShowFreshModal(const QString& className, const OpenRequest& request) {
    QPointer<QWidget> window = CreateWindowFor(className, request);
    if (!window)
        return;
    ShowModal(window);
    if (window) {
        ForgetLoadedWindow(window);
        window->deleteLater();
    }
}

void ApplyWindowResult(const WindowResult& result) {
    Globals& g = globals();
    if (result.ChangedFlag)
        g.ChangedFlag = *result.ChangedFlag;
    if (result.RecordId)
        g.RecordId = *result.RecordId;
    if (result.CurrentCardId)
        g.CurrentCardId = *result.CurrentCardId;
    if (result.CardCategoryId)
        g.CardCategoryId = *result.CardCategoryId;
    if (result.CurrentProductId)
        g.CurrentProductId = *result.CurrentProductId;
    if (result.ProductGroupId)
        g.ProductGroupId = *result.ProductGroupId;
}

WindowResult OpenWindowByMode(const OpenRequest& request) {
    WindowResult result;
    PublishOpenRequest(request);
    Globals& g = globals();
    const ModeDescriptor& d = Describe(request.mode);
    const int mode = ModeNumber(request.mode);
    WriteLog(QStringLiteral("Открытие окна ") + pluralCaption(mode) + QStringLiteral(" (") +
             QString::number(mode) + QStringLiteral(")"));

    bool found = false;
    if (!d.alwaysNew) {
        for (const QPointer<QWidget> window : openWindowsFor(d, request)) {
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
            if (window && request.RefreshOnActivate != 0) {
                window->repaint();
                activate(window);
            }
        }
    }

    if (!found) {
        QPointer<QWidget> window = CreateWindowOfClass(d.windowClass, request);
        if (window) {
            result.NewWindowMade = true;
            TagWindow(window, mode);
            if (d.mayLoadHidden && request.hidden) {
                g.HiddenRequirementForm = window.data();
                window->hide();
            } else if (opensModally(d)) {
                ShowModal(window);
                if (window) {
                    if (const auto* opened = dynamic_cast<const OpenedWindow*>(window.data()))
                        result = opened->result();
                    result.NewWindowMade = true;
                    releaseAfterModal(window);
                }
                ApplyWindowResult(result);
            } else {
                ShowModeless(window);
            }
            if (d.isList)
                EnableFindCommands();
        }
    }

    if (d.mode == WindowMode::RequirementJournal && g.RequirementExpenseDone == -1)
        g.RequirementExpenseDone = 0;
    if (result.OpenAfterClose)
        OpenWindowByMode(OpenRequest(*result.OpenAfterClose));
    return result;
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

void RefreshWindowsOfMode(WindowMode mode) {
    for (QWidget* window : LoadedWindows())
        if (TaggedMode(window) == ModeNumber(mode))
            if (auto* commands = dynamic_cast<ChildWindowCommands*>(window))
                commands->ref();
}

void RefreshReferenceWindows() {
    // The lists show what the work changed where they stand: the window the person works in
    // stays in front.
    for (QWidget* window : LoadedWindows())
        if (WindowClassName(window) == QLatin1String("frmSprav"))
            if (auto* commands = dynamic_cast<ChildWindowCommands*>(window))
                commands->ref();
}

} // namespace core
