// The program's start on a kitchen of about 200 MB against its start on a small kitchen, as
// a ratio (target: within 1.1). Each start is a process of its own that runs the program's
// start-up as main does, on a data folder holding the kitchen, and reports the time from the
// start until the main window is shown and the event queue is empty; the modal splash is
// dismissed at once, as a key press does. The starts on the two kitchens alternate, and the
// first start on each (which may gather the file's statistics once) is not counted.
#include "kitchen/kitchen.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/program.h"
#include "settings/appsettings.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

const char* const ChildFlag = "--start-program-in";

void Drain() {
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    do {
        QCoreApplication::sendPostedEvents();
    } while (dispatcher->processEvents(QEventLoop::AllEvents));
}

// Dismisses the modal splash as soon as its own loop runs. Accepted earlier, while showing
// still handles events, it would be hidden before its loop starts, and that loop would wait
// for ever.
class SplashKey : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->inherits("core::frmSplash"))
            if (auto* dialog = qobject_cast<QDialog*>(watched); dialog && dialog->isModal())
                acceptInItsLoop(dialog, QThread::currentThread()->loopLevel());
        return false;
    }

private:
    static void acceptInItsLoop(QDialog* dialog, int outerLevel) {
        QTimer::singleShot(0, dialog, [dialog, outerLevel] {
            if (QThread::currentThread()->loopLevel() > outerLevel)
                dialog->accept();
            else
                acceptInItsLoop(dialog, outerLevel);
        });
    }
};

// The child: one start of the program on the data folder; prints its milliseconds.
int StartOnce(int argc, char** argv, const QString& folder) {
    QApplication app(argc, argv);
    SplashKey key;
    app.installEventFilter(&key);
    settings::useSettingsFile(QDir(folder).filePath(QStringLiteral("settings.ini")));
    QElapsedTimer clock;
    clock.start();
    const mainwindow::StartedProgram started =
        mainwindow::StartProgram({QStringLiteral("snedara"), QStringLiteral("--data-dir"), folder});
    Drain();
    const double ms = static_cast<double>(clock.nsecsElapsed()) * 1e-6;
    if (!started.mainWindow)
        return 1;
    std::printf("%.3f\n", ms);
    std::fflush(stdout);
    std::_Exit(0); // the time of closing is not the start's
}

// A data folder holding a copy of the kitchen as the program's database.
QString FolderWith(QTemporaryDir& folder, const benchkitchen::KitchenSize& size) {
    const QString file = benchkitchen::CachedKitchenFile(size);
    const QString copy = QDir(folder.path()).filePath(QStringLiteral("vexa.mdb"));
    if (!QFile::copy(file, copy))
        std::abort();
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    return folder.path();
}

double StartChild(const QString& folder) {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(ChildFlag), folder});
    if (!child.waitForFinished(120000) || child.exitCode() != 0)
        return -1;
    return child.readAllStandardOutput().trimmed().toDouble();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

benchkitchen::KitchenSize SmallKitchen() {
    benchkitchen::KitchenSize s;
    s.products = 200;
    s.cards = 300;
    s.nestingCards = 100;
    s.batches = 2000;
    s.expenseLines = 6000;
    s.years = 1;
    return s;
}

// About twice the ten-year kitchen: twenty years of documents.
benchkitchen::KitchenSize LargeKitchen() {
    benchkitchen::KitchenSize s;
    s.batches = 200000;
    s.expenseLines = 600000;
    s.years = 20;
    return s;
}

void BM_StartLargeAgainstSmall(benchmark::State& state) {
    QTemporaryDir smallFolder, largeFolder;
    const QString small = FolderWith(smallFolder, SmallKitchen());
    const QString large = FolderWith(largeFolder, LargeKitchen());
    state.counters["large_MB"] =
        static_cast<double>(QFileInfo(QDir(large).filePath(QStringLiteral("vexa.mdb"))).size()) /
        (1024.0 * 1024.0);
    if (StartChild(small) < 0 || StartChild(large) < 0) {
        state.SkipWithError("the program did not start");
        return;
    }
    std::vector<double> smallTimes, largeTimes;
    for (auto _ : state) {
        const double s = StartChild(small);
        const double l = StartChild(large);
        if (s < 0 || l < 0) {
            state.SkipWithError("the program did not start");
            return;
        }
        smallTimes.push_back(s);
        largeTimes.push_back(l);
        state.SetIterationTime(l * 1e-3);
    }
    state.counters["small_ms"] = Median(smallTimes);
    state.counters["large_ms"] = Median(largeTimes);
    state.counters["ratio"] = Median(largeTimes) / Median(smallTimes);
    state.counters["target_ratio"] = 1.1;
}
BENCHMARK(BM_StartLargeAgainstSmall)->UseManualTime()->Iterations(7)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 3 && qstrcmp(argv[1], ChildFlag) == 0)
        return StartOnce(argc, argv, QString::fromLocal8Bit(argv[2]));
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
