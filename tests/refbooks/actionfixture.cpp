/*
 * Builds the action-test fixture on the book fixture. SetUp fixes the clock, registers the
 * reference-book windows, then registers five editor classes again with factories that record each
 * request and return a StandIn. It also swaps the choice dialogs for queue-driven answerers and
 * captures status texts, and TearDown undoes all of this. open creates a frmSprav in a numbered
 * mode, advances the fixed clock by a second and activates it. The remaining helpers drive and
 * read the window's lists and toolbar, and read the action log.
 */
#include "actionfixture.h"

#include "core/actionlog.h"
#include "core/globals.h"
#include "core/listview.h"
#include "core/windowregistry.h"
#include "refbooks/windows.h"
#include "vb/clock.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QItemSelectionModel>

namespace {

// An editor that does what the test asks when shown and closes at once.
class StandIn : public QDialog {
public:
    // The callback runs when the dialog is shown; it receives its index into opened, not a copy of
    // the request.
    StandIn(std::function<void()> shown) : m_shown(std::move(shown)) {}
    // Returns Accepted without running an event loop, so a caller that waits on a modal editor
    // gets control back at once, after the test's callback has run.
    int exec() override {
        if (m_shown)
            m_shown();
        return QDialog::Accepted;
    }
    // QDialog::setVisible is never called, so nothing appears on screen; clearing the callback
    // after any call, a hide included, means only the first show runs it.
    void setVisible(bool visible) override {
        // A modeless window (the menu-requirement editor) is only recorded.
        if (visible && m_shown)
            m_shown();
        m_shown = nullptr;
    }

private:
    std::function<void()> m_shown;
};

} // namespace

namespace {

// The same list drives the registrations in SetUp and their removal in TearDown, so a name added
// here is both stood in for and undone.
const char* const kStoodIn[] = {"frmSD1", "frmPFSch", "FrmSprav2", "FrmProd", "frmHPos"};

} // namespace

void ActionTest::SetUp() {
    // The base SetUp runs first, so the database and globals exist before any window is
    // registered.
    BookTest::SetUp();
    vb::Clock::setFixed(clock);
    refbooks::RegisterWindows();
    for (const char* name : kStoodIn) {
        const QString cls = QString::fromLatin1(name);
        // cls is captured by value because each loop pass builds a new local QString.
        core::RegisterWindowClass(cls, [this, cls](const core::OpenRequest& request) {
            opened.push_back({cls, request});
            // An index, not a reference, is kept: later editors pushed onto opened can reallocate
            // it, but opened[at] still reaches this entry; the first editor opened gets at 0.
            const std::size_t at = opened.size() - 1;
            return new StandIn([this, at] {
                // onShow is read when the editor is shown, not when it is registered, so a test
                // may set or replace it after SetUp.
                if (onShow)
                    onShow(opened[at]);
            });
        });
    }
    // The three answerers (list, dish, day pairs) each pop the front of their queue and return an
    // empty optional once it runs dry; only the list choices are recorded.
    refbooks::choiceDialogs() = {[this](const refbooks::ListChoice& choice) {
                                     listsAsked.push_back(choice);
                                     if (listAnswers.empty())
                                         return std::optional<std::int64_t>();
                                     const auto a = listAnswers.front();
                                     listAnswers.pop_front();
                                     return a;
                                 },
                                 [this](std::int64_t, std::int64_t) {
                                     if (dishAnswers.empty())
                                         return std::optional<refbooks::DishChoice>();
                                     const auto a = dishAnswers.front();
                                     dishAnswers.pop_front();
                                     return a;
                                 },
                                 [this] {
                                     if (dayAnswers.empty())
                                         return std::optional<std::vector<menureq::PlanDayPair>>();
                                     const auto a = dayAnswers.front();
                                     dayAnswers.pop_front();
                                     return a;
                                 }};
    // The previous sink is kept so TearDown can put it back.
    m_previousSink = core::SetStatusTextSink([this](const QString& t) { statusTexts << t; });
}

void ActionTest::TearDown() {
    core::SetStatusTextSink(m_previousSink);
    // The standard dialogs come back before the windows are destroyed, so none of these lambdas,
    // which capture this, remain installed.
    refbooks::choiceDialogs() = refbooks::StandardChoiceDialogs();
    // The windows made by open are destroyed first; the loop then unloads any other window still
    // loaded, such as one a prompt answer opened.
    m_windows.clear();
    for (QWidget* w : core::LoadedWindows())
        core::UnloadWindow(w);
    // Posted events and deferred deletes are flushed so deleteLater'd widgets are gone before
    // BookTest::TearDown closes the database.
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The stand-ins answer to this test only.
    for (const char* name : kStoodIn)
        core::RegisterWindowClass(QString::fromLatin1(name), core::WindowFactory{});
    BookTest::TearDown();
}

refbooks::frmSprav& ActionTest::open(int mode) {
    m_windows.push_back(
        std::make_unique<refbooks::frmSprav>(core::OpenRequest(*core::ModeFromNumber(mode))));
    // The platform's activation follows the load a second later.
    clock = clock.addSecs(1);
    vb::Clock::setFixed(clock);
    // Activation is called directly; the window is never shown.
    m_windows.back()->Form_Activate();
    return *m_windows.back();
}

void ActionTest::select(core::ListView* list, std::initializer_list<int> rowsToSelect) {
    // Clearing first resets both the selection and the current index, so an empty row list leaves
    // nothing selected or current.
    list->selectionModel()->clear();
    bool first = true;
    for (int row : rowsToSelect) {
        const QModelIndex index = list->model()->index(row, 0);
        if (first)
            list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        list->selectionModel()->select(index,
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
        first = false;
    }
}

QStringList ActionTest::column(core::ListView* list, int at) {
    QStringList out;
    for (int r = 0; r < list->rowCount(); ++r)
        out << list->text(r, at);
    return out;
}

int ActionTest::rowOfKey(refbooks::frmSprav& w, core::ListView* list, std::int64_t key) {
    // Any list other than the master list is read with the detail layout; the key is the layout's
    // last column.
    const auto& layout = list == w.masterList() ? w.layout().master : w.layout().detail;
    for (int r = 0; r < list->rowCount(); ++r)
        if (list->text(r, layout.last()).toLongLong() == key)
            return r;
    return -1;
}

void ActionTest::click(refbooks::frmSprav& w, const QString& key) {
    w.Toolbar1_ButtonClick(w.button(key));
}

QStringList ActionTest::logLines() {
    QFile f(core::ActionLogPath());
    // A log file that does not exist yet or cannot be opened yields no lines.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    for (const QString& l : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n')))
        if (!l.trimmed().isEmpty())
            lines.append(l.mid(l.indexOf(QStringLiteral("): ")) + 3).remove(QLatin1Char('\r')));
    return lines;
}

QStringList ActionTest::openedClasses() const {
    QStringList out;
    for (const Opened& o : opened)
        out << o.windowClass;
    return out;
}
