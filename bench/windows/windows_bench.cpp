// Every window opened as a person opens it, on the 10-year kitchen, against the target of
// 100 ms: the main window stands as at start-up; a window of each mode of the descriptor
// table is made by the dispatcher, shown in the frame, and timed until its lists are filled
// and nothing is left in the event queue; the record editor is timed the same way in every
// layout that holds a list box, on the newest row of its table. A modal window is timed from
// inside its own loop and then closed. The time is the wall clock of the whole opening. A
// window that opens with fewer list rows than the kitchen holds for it fails its benchmark.
// The menu-requirement editor is opened as the day-menu journal opens it, new and posted, and
// closed without saving; its closing is timed apart from its opening. SNEDARA_BENCH_YEARS=20 or
// 40 times the windows on an older kitchen.
#include "core/dbhelpers.h"
#include "core/dispatcher.h"
#include "core/filllist.h"
#include "core/globals.h"
#include "core/listview.h"
#include "core/windowmodes.h"
#include "core/windowregistry.h"
#include "db/jettypes.h"
#include "editors/frmsd1.h"
#include "editors/saverun.h"
#include "expectedrows.h"
#include "kitchen/kitchen.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/windows.h"
#include "menureq/frmhpos.h"
#include "menureq/requirementdraft.h"
#include "menureq/requirementposting.h"
#include "planmenu/frmpm.h"
#include "prompt/scriptedprompt.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <functional>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <malloc.h>
#include <memory>
#include <tuple>
#include <unistd.h>

namespace {

constexpr const char* TargetText = "target 100 ms";

// Runs everything the event queue holds, and what that posts in turn, until it is empty.
void Drain() {
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    do {
        QCoreApplication::sendPostedEvents();
    } while (dispatcher->processEvents(QEventLoop::AllEvents));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The program as start-up leaves it on the kitchen: its shared values, its windows and the
// main window on the screen. Messages are answered with their default button.
prompt::ScriptedPrompt& Answers() {
    static prompt::ScopedScriptedPrompt answers;
    return *answers;
}

// The kitchen of SNEDARA_BENCH_YEARS years (10 when unset): the windows of the 20- and
// 40-year kitchens are timed in runs of their own.
const benchkitchen::Kitchen& Kitchen() {
    const int years = qEnvironmentVariableIntValue("SNEDARA_BENCH_YEARS");
    return benchkitchen::Open(benchkitchen::KitchenSize::overYears(years > 0 ? years : 10));
}

void StartOnKitchen() {
    static bool started = false;
    if (started)
        return;
    Kitchen();
    Answers();
    core::Globals& g = core::globals();
    g.RoundDigits = 3;
    g.DishVolumeCaption = QStringLiteral("Суммарный объем блюд");
    g.AutoCompleteOn = true;
    g.Modes = core::BuildWindowModeTables(g.DishVolumeCaption);
    g.DatabaseOpen = true;
    mainwindow::RegisterAllWindows();
    auto* main = new mainwindow::frmMain;
    main->show();
    Drain();
    started = true;
}

// The most rows any list of the window holds, and the most entries of any of its boxes.
int FilledRows(const QList<QWidget*>& windows) {
    int most = 0;
    for (QWidget* w : windows) {
        if (!w)
            continue;
        for (core::ListView* list : w->findChildren<core::ListView*>())
            most = std::max(most, list->rowCount());
        for (QComboBox* box : w->findChildren<QComboBox*>())
            most = std::max(most, box->count());
    }
    return most;
}

// The most rows any list of the windows holds.
int ListRows(const QList<QWidget*>& windows) {
    int most = 0;
    for (QWidget* w : windows)
        if (w)
            for (core::ListView* list : w->findChildren<core::ListView*>())
                most = std::max(most, list->rowCount());
    return most;
}

struct Opening {
    double seconds = 0;
    int rows = 0;
    int listRows = 0;
    // From the first step of the closing until the queue is empty again, apart from the opening.
    double closeSeconds = 0;
};

// Calls back, once the loop runs again, after any window shows.
class ShownWindowWatch : public QObject {
public:
    explicit ShownWindowWatch(std::function<void()> shown) : m_shown(std::move(shown)) {
        qApp->installEventFilter(this);
    }
    ~ShownWindowWatch() override { stop(); }
    void stop() { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow())
            QTimer::singleShot(0, this, m_shown);
        return false;
    }

private:
    std::function<void()> m_shown;
};

// Opens through open(), timing until the queue is empty; a window that opens modally is
// timed inside its own loop and closed there. Every window the opening made is closed after,
// beforeClose called first (to queue the answers its closing asks for).
template <class Open>
Opening TimeOpening(Open open, const std::function<void()>& beforeClose = {}) {
    const QList<QWidget*> before = core::LoadedWindows();
    Opening out;
    bool measured = false;
    QElapsedTimer clock;
    QElapsedTimer closing;
    // Looked for once the loop runs after the opening starts and after each window shows: a
    // modal window may come up only after the opening's own first events (a question
    // answered, a list filled). No timer runs meanwhile, so the opening is timed alone.
    const auto lookForModal = [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || measured)
            return;
        Drain();
        out.seconds = static_cast<double>(clock.nsecsElapsed()) * 1e-9;
        out.rows = FilledRows({modal});
        out.listRows = ListRows({modal});
        measured = true;
        closing.start();
        if (beforeClose)
            beforeClose();
        modal->close();
        // A window that asks before it closes (a new card not saved) is ended as a dialog.
        if (auto* dialog = qobject_cast<QDialog*>(modal); dialog && dialog->isVisible())
            dialog->done(QDialog::Rejected);
    };
    ShownWindowWatch watch(lookForModal);
    QTimer::singleShot(0, lookForModal);
    clock.start();
    QList<QWidget*> made = open();
    watch.stop();
    if (!measured) {
        Drain();
        out.seconds = static_cast<double>(clock.nsecsElapsed()) * 1e-9;
    }
    for (QWidget* w : core::LoadedWindows())
        if (!before.contains(w) && !made.contains(w))
            made.push_back(w);
    if (!measured) {
        out.rows = FilledRows(made);
        out.listRows = ListRows(made);
    }
    if (!closing.isValid())
        closing.start();
    if (beforeClose && !measured)
        beforeClose();
    for (QWidget* w : made)
        if (w && core::IsLoaded(w))
            core::UnloadWindow(w);
        else
            delete w;
    Drain();
    out.closeSeconds = static_cast<double>(closing.nsecsElapsed()) * 1e-9;
    // An answer no question took is not left for the next window.
    Answers().clear();
    return out;
}

// Every benchmark here reports the one counter rows, and the rest as words in its label: a
// table of results (--benchmark_out_format=csv) takes its columns from the first benchmark
// run and refuses a later one with a counter of its own.
void Report(benchmark::State& state, int rows, const QString& more = {}) {
    state.counters["rows"] = rows;
    state.SetLabel(more.isEmpty() ? std::string(TargetText)
                                  : std::string(TargetText) + ", " + more.toStdString());
}

// The window of a mode with a filter left, as a person leaves it, on the entry with the key
// given: the window remembers it for its next opening.
void LeaveFilterOn(int mode, std::int64_t key) {
    TimeOpening([mode, key] {
        core::OpenWindowByMode(core::OpenRequest(*core::ModeFromNumber(mode)));
        for (QWidget* w : core::LoadedWindows())
            if (auto* filter = w->findChild<QComboBox*>(QStringLiteral("Cm1")))
                if (const int at = core::FindItemData(filter, key); at >= 0)
                    filter->setCurrentIndex(at);
        return QList<QWidget*>{};
    });
}

void BM_WindowOfMode(benchmark::State& state, int mode) {
    StartOnKitchen();
    db::Database& database = *core::CurrentDatabase();
    // The first product of its filter has no seasonal losses: the window is left on one that has.
    if (mode == 57)
        LeaveFilterOn(mode, benchwindows::ProductWithSeasonalLosses(database));
    const int expected = benchwindows::ExpectedListRows(database, mode, Kitchen().today);
    Opening last;
    for (auto _ : state) {
        last = TimeOpening([mode] {
            core::OpenWindowByMode(core::OpenRequest(*core::ModeFromNumber(mode)));
            return QList<QWidget*>{};
        });
        state.SetIterationTime(last.seconds);
    }
    Report(state, last.rows,
           QStringLiteral("list rows %1 of %2 expected").arg(last.listRows).arg(expected));
    if (last.listRows < expected)
        state.SkipWithError("the window opened with fewer list rows than the kitchen holds");
}

planmenu::frmPM* OpenPlanMenuWindow() {
    core::OpenWindowByMode(core::OpenRequest(*core::ModeFromNumber(6)));
    for (QWidget* w : core::LoadedWindows())
        if (auto* window = dynamic_cast<planmenu::frmPM*>(w))
            return window;
    return nullptr;
}

// The plan-menu window as a person opens it who last worked on the plan-menu by meals: the
// window keeps the plan-menu chosen in it, and one placed by meals opens as the tablet of its
// days. The plan-menu is chosen once in the window, as a person chooses it, before the timing.
void BM_PlanMenuTablet(benchmark::State& state) {
    StartOnKitchen();
    const std::int64_t byMeals = Kitchen().menuTypeByMeals;
    TimeOpening([byMeals] {
        planmenu::frmPM* window = OpenPlanMenuWindow();
        auto* chooser = window ? window->findChild<QComboBox*>(QStringLiteral("Cm1_0")) : nullptr;
        if (const int at = chooser ? core::FindItemData(chooser, byMeals) : -1; at >= 0) {
            chooser->setCurrentIndex(at);
            emit chooser->activated(at);
        }
        return QList<QWidget*>{};
    });
    Opening last;
    std::size_t tabletRows = 0;
    for (auto _ : state) {
        last = TimeOpening([&tabletRows] {
            planmenu::frmPM* window = OpenPlanMenuWindow();
            tabletRows = window && window->tabletView() ? window->tablet().rowKinds.size() : 0;
            return QList<QWidget*>{};
        });
        state.SetIterationTime(last.seconds);
    }
    if (tabletRows == 0)
        state.SkipWithError("the plan-menu window did not open on the tablet");
    Report(state, static_cast<int>(tabletRows));
}

core::OpenRequest EditorRequest(int mode) {
    core::OpenRequest r(*core::ModeFromNumber(mode));
    const auto& modes = core::globals().Modes;
    const auto at = static_cast<std::size_t>(editors::SaveRun::rowTableMode(mode));
    db::Database& database = *core::CurrentDatabase();
    try {
        r.RecordId = database
                         .scalar(QStringLiteral("SELECT max(%1) FROM %2")
                                     .arg(db::quoteIdentifier(modes.KeyFields.at(at)),
                                          db::quoteIdentifier(modes.TableNames.at(at))))
                         .toInt64();
        // A line drawn from a batch names it for the batch list.
        if (mode == 22 || mode == 25)
            r.SelectedLineRefId = database
                                      .scalar(QStringLiteral("SELECT id_storage FROM %1 WHERE %2=?")
                                                  .arg(db::quoteIdentifier(modes.TableNames.at(at)),
                                                       db::quoteIdentifier(modes.KeyFields.at(at))),
                                              {db::Value(static_cast<long long>(r.RecordId))})
                                      .toInt64();
    } catch (const db::Error&) {
        r.RecordId = 0;
    }
    return r;
}

QList<QWidget*> OpenEditor(int mode) {
    QWidget* editor = core::CreateWindowFor(QStringLiteral("frmSD1"), EditorRequest(mode));
    if (editor)
        editor->show();
    return {editor};
}

void BM_RecordEditor(benchmark::State& state, int mode) {
    StartOnKitchen();
    Opening last;
    for (auto _ : state) {
        last = TimeOpening([mode] { return OpenEditor(mode); });
        state.SetIterationTime(last.seconds);
    }
    Report(state, last.rows);
}

// What opening and closing the menu-requirement editor could change: the requirements, their
// working copies, the expense documents and the day menus' statuses.
QString RequirementFingerprint(db::Database& database) {
    return database
        .scalar(QStringLiteral(
            "SELECT (SELECT count(*) FROM MENUTR) || '/' || (SELECT total(status) FROM MENUTR) || "
            "'/' || (SELECT count(*) FROM MENUTR_POINT) || '/' || (SELECT count(*) FROM MENUTR1) "
            "|| '/' || (SELECT count(*) FROM MENUTR_POINT1) || '/' || (SELECT count(*) FROM "
            "expence_docum) || '/' || (SELECT count(*) FROM expense) || '/' || (SELECT "
            "total(status) FROM day_menu) AS f"))
        .toString();
}

// The 40-dish day menu's requirement, posted and approved once, for the reopening.
std::int64_t PostedBigRequirement(std::int64_t dayMenu) {
    static std::int64_t posted = 0;
    if (posted != 0)
        return posted;
    db::Database& database = *core::CurrentDatabase();
    menureq::PostingRequest request;
    request.dayMenuId = dayMenu;
    request.draftId = menureq::BuildRequirementFromDayMenu(database, dayMenu);
    request.approve = true;
    menureq::PostRequirement(database, request);
    menureq::ClearRequirementDraft(database, request.draftId);
    posted = request.requirementId;
    return posted;
}

// The editor closed as by a person who leaves it without saving: the question on a changed
// copy is answered "Отмена", the one on an unapproved requirement "Нет".
void LeaveRequirementUnsaved() {
    for (QWidget* w : core::LoadedWindows())
        if (auto* editor = dynamic_cast<menureq::frmHPos*>(w))
            Answers().queueAnswer(editor->caption().endsWith(QLatin1Char('*'))
                                      ? prompt::Answer::Cancel
                                      : prompt::Answer::No);
}

// The menu-requirement editor as the day-menu journal opens it on the 40-dish day menu for
// every type of eaters: new, on the working copy built from the day menu, or again on its
// posted requirement. The working copy is made before the clock starts (its time is the
// label's "working copy built in"); the editor is timed from the dispatcher until its grid is
// filled, then closed without saving, and the kitchen is checked to be as it was. The closing
// (the working copy cleared) is timed apart, as its own benchmark, from the same runs.
enum class EditorPart { Opening, Closing };
void BM_RequirementEditor(benchmark::State& state, bool posted, EditorPart timed) {
    StartOnKitchen();
    const std::int64_t dayMenu = benchkitchen::BigDayMenu(Kitchen());
    const std::int64_t requirement = posted ? PostedBigRequirement(dayMenu) : 0;
    db::Database& database = *core::CurrentDatabase();
    const QString before = RequirementFingerprint(database);
    Opening last;
    double buildSeconds = 0;
    int gridRows = 0;
    for (auto _ : state) {
        QElapsedTimer build;
        build.start();
        core::OpenRequest request(core::WindowMode::RequirementEditor);
        request.RecordId = requirement;
        request.RequirementDayMenuId = dayMenu;
        request.RequirementWindowMode = 50;
        request.WorkingRequirementId =
            posted ? menureq::OpenSavedRequirement(database, dayMenu, requirement)
                   : menureq::BuildRequirementFromDayMenu(database, dayMenu,
                                                          menureq::NewCopyStock::EditorStock);
        buildSeconds = static_cast<double>(build.nsecsElapsed()) * 1e-9;
        last = TimeOpening(
            [&] {
                core::OpenWindowByMode(request);
                for (QWidget* w : core::LoadedWindows())
                    if (auto* editor = dynamic_cast<menureq::frmHPos*>(w))
                        gridRows = editor->table().rows;
                return QList<QWidget*>{};
            },
            LeaveRequirementUnsaved);
        state.SetIterationTime(timed == EditorPart::Opening ? last.seconds : last.closeSeconds);
    }
    Report(state, gridRows,
           QStringLiteral("working copy built in %1 ms").arg(buildSeconds * 1000, 0, 'f', 1));
    if (RequirementFingerprint(database) != before)
        state.SkipWithError("the editor left the kitchen changed");
    else if (gridRows <= 5)
        state.SkipWithError("the editor opened without its products");
}

// The resident size of the process, from the kernel's count of its pages.
double ResidentMegabytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * static_cast<double>(getpagesize()) / 1048576.0
                             : 0;
}

// The largest list of the program, the batch list of an expense line (every batch that counts
// today), opened and closed 50 times: what stays resident after the 50th against after the
// first. A window that leaves its rows behind grows the ratio well past 1.
void BM_MemoryOfTheLargestList(benchmark::State& state) {
    StartOnKitchen();
    for (auto _ : state) {
        const int rows = TimeOpening([] { return OpenEditor(22); }).rows;
        malloc_trim(0);
        const double afterOne = ResidentMegabytes();
        for (int cycle = 2; cycle <= 50; ++cycle)
            TimeOpening([] { return OpenEditor(22); });
        malloc_trim(0);
        const double afterFifty = ResidentMegabytes();
        state.counters["rows"] = rows;
        state.SetLabel(QStringLiteral("resident %1 MB after the first, %2 MB after the 50th, "
                                      "ratio %3")
                           .arg(afterOne, 0, 'f', 1)
                           .arg(afterFifty, 0, 'f', 1)
                           .arg(afterOne > 0 ? afterFifty / afterOne : 0, 0, 'f', 3)
                           .toStdString());
    }
}

// The modes whose record editor loads a row and shows a list box.
std::vector<int> EditorModesWithAListBox() {
    std::vector<int> out;
    for (int mode = 0; mode < core::WindowModeCount; ++mode) {
        if (mode == 45 || mode == 46)
            continue; // the lines of a working copy, opened only from its editor
        std::unique_ptr<QWidget> editor(
            core::CreateWindowFor(QStringLiteral("frmSD1"), EditorRequest(mode)));
        if (!editor)
            continue;
        core::ForgetLoadedWindow(editor.get());
        auto* sd1 = dynamic_cast<editors::frmSD1*>(editor.get());
        if (!sd1 || !sd1->isLoaded())
            continue;
        const auto boxes = sd1->findChildren<QComboBox*>();
        if (std::any_of(boxes.begin(), boxes.end(),
                        [sd1](QComboBox* box) { return box->isVisibleTo(sd1); }))
            out.push_back(mode);
    }
    return out;
}

void RegisterAll() {
    StartOnKitchen();
    const auto& captions = core::globals().Modes.PluralCaptions;
    for (int mode = 0; mode < core::WindowModeCount; ++mode) {
        // The menu-requirement editor opens only on a working copy: timed on its own below.
        if (!core::ModeFromNumber(mode) || mode == 50)
            continue;
        const std::string name = QStringLiteral("Window/%1 %2")
                                     .arg(mode, 2, 10, QLatin1Char('0'))
                                     .arg(captions[static_cast<std::size_t>(mode)])
                                     .toStdString();
        benchmark::RegisterBenchmark(name.c_str(), BM_WindowOfMode, mode)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("Window/06 План-меню, таблица плана по приемам пищи",
                                 BM_PlanMenuTablet)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    for (const auto& [name, posted, timed] :
         {std::tuple{"Window/50 Меню-требование, новое по дневному меню из 40 блюд", false,
                     EditorPart::Opening},
          std::tuple{"Window/50 Меню-требование, утвержденное, открытое снова", true,
                     EditorPart::Opening},
          std::tuple{"Window/50 Меню-требование, новое, закрытие без сохранения", false,
                     EditorPart::Closing},
          std::tuple{"Window/50 Меню-требование, утвержденное, закрытие без сохранения", true,
                     EditorPart::Closing}})
        benchmark::RegisterBenchmark(name, BM_RequirementEditor, posted, timed)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    const auto& singular = core::globals().Modes.SingularCaptions;
    benchmark::RegisterBenchmark("MemoryOfTheLargestList", BM_MemoryOfTheLargestList)
        ->Iterations(1)
        ->Unit(benchmark::kSecond);
    for (const int mode : EditorModesWithAListBox()) {
        const std::string name = QStringLiteral("RecordEditor/%1 %2")
                                     .arg(mode, 2, 10, QLatin1Char('0'))
                                     .arg(singular[static_cast<std::size_t>(mode)])
                                     .toStdString();
        benchmark::RegisterBenchmark(name.c_str(), BM_RecordEditor, mode)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RegisterAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (QWidget* w : QApplication::topLevelWidgets())
        w->close();
    Drain();
    core::CloseDatabase();
    return 0;
}
