#pragma once

#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QCheckBox;
class QTextBrowser;
class QUrl;

namespace core {

// One link keyword of the assistant's page and the main window's handler it runs; a
// keyword without a handler is recognised and swallowed.
struct AssistantLink {
    const char* keyword;
    const char* handler; // nullptr: swallowed
};
// The keywords in the order they are compared (the first match wins).
const std::vector<AssistantLink>& AssistantLinks();

// Where the assistant window opens inside the main window's client area, in twips, and
// its state (0 normal, 2 maximised), from the settings "BrowserLeft", "BrowserTop",
// "BrowserWidth", "BrowserHeight" and "BrowserState", corrected so that it lies inside the
// area; a window stored minimised opens normal.
struct BrowserPlacement {
    QRect twips;
    int state = 0;
};
BrowserPlacement ReadBrowserPlacement(const QSize& clientTwips);

// "Ваш Помощник": the local start page of the data folder's "Помощник" in a text browser.
// Its links name the main window's commands by keyword: a link whose last component is a
// keyword runs the command instead of being followed; others are followed (a local page
// in place, a web address in the desktop's browser). The start page is shown once per
// window. A check box below switches the window's opening at start-up ("IsOurHelp").
class frmBrowser : public QWidget {
    Q_OBJECT
public:
    // Runs a main-window handler by its name ("mnuProducts1_Click").
    using HandlerRunner = std::function<void(const QString& handler)>;
    frmBrowser(HandlerRunner runHandler, const QSize& clientTwips, QWidget* parent = nullptr);

    QTextBrowser* WebBrowser1;
    QCheckBox* Check1;
    bool StartPageLoaded = false;

    // False when the page could not be shown: the window is to be released unshown.
    bool loaded() const { return m_loaded; }
    // Places the window (its frame inside the main window, when it has one) as read at load.
    void applyPlacement();
    // The before-navigation rule: runs, swallows or lets through the link; answers Cancel.
    bool BeforeNavigate(const QUrl& target);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load(const QSize& clientTwips);
    void Check1_Click();
    void follow(const QUrl& target);
    QWidget* frameWindow();

    HandlerRunner m_runHandler;
    BrowserPlacement m_placement;
    bool m_loaded = false;
};

} // namespace core
