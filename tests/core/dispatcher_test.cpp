#include "core/actionlog.h"
#include "core/childwindowcommands.h"
#include "core/dbhelpers.h"
#include "core/dispatcher.h"
#include "core/globals.h"
#include "core/windowregistry.h"
#include "db/database.h"

#include "support/tempdatafolder.h"

#include <QApplication>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A window of any class: keeps its request, takes its mode's list caption as the lists and
// editors of the program do at load, and counts its activations.
class TestWindow : public QWidget, public core::ChildWindowCommands, public core::OpenedWindow {
public:
    explicit TestWindow(const core::OpenRequest& request = {}) : core::OpenedWindow(request) {
        setWindowTitle(
            core::globals()
                .Modes.PluralCaptions[static_cast<std::size_t>(core::ModeNumber(request.mode))]);
    }
    void Form_Activate() override { ++activations; }
    void ref() override { ++refreshes; }
    int activations = 0;
    int refreshes = 0;
};

class DispatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        core::globals() = core::Globals{};
        core::globals().Modes = core::BuildWindowModeTables(QStringLiteral("Суммарный объем блюд"));
        for (const char* name :
             {"frmSprav", "frmPM", "frmRashod", "FrmSprav2", "FrmProd", "frmHPos", "frmPFSch"})
            core::RegisterWindowClass(QString::fromLatin1(name),
                                      [](const core::OpenRequest& r) { return new TestWindow(r); });
        core::WindowHost host;
        host.enableFindCommands = [this] { ++findEnabled; };
        host.giveFocus = [this](QWidget* w) { focused.push_back(w); };
        core::SetWindowHost(host);
    }
    void TearDown() override {
        for (QWidget* w : core::LoadedWindows())
            core::UnloadWindow(w);
        QApplication::processEvents();
        core::ClearWindowHost();
    }

    // Opens the mode; a modal window is closed as soon as it runs and noted.
    QWidget* open(int mode, bool hidden = false) {
        core::OpenRequest request(static_cast<core::WindowMode>(mode));
        request.hidden = hidden;
        request.CurrentCardId = card;
        request.RefreshOnActivate = refresh;
        return open(request);
    }
    QWidget* open(const core::OpenRequest& request) {
        const auto before = core::LoadedWindows();
        modalSeen = false;
        QTimer::singleShot(0, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                modalSeen = true;
                modalClass = modal->objectName();
                modal->close();
            }
        });
        core::OpenWindowByMode(request);
        for (QWidget* w : core::LoadedWindows())
            if (!before.contains(w))
                return w;
        return nullptr;
    }

    static QString lastLogLine() {
        QFile f(core::ActionLogPath());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        const QStringList lines =
            QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (auto it = lines.rbegin(); it != lines.rend(); ++it)
            if (!it->trimmed().isEmpty())
                return it->trimmed();
        return {};
    }

    TempDataFolder folder;
    std::int64_t card = 0;
    int refresh = 0;
    int findEnabled = 0;
    QList<QWidget*> focused;
    bool modalSeen = false;
    QString modalClass;
};

TEST_F(DispatcherTest, EachModeOpensItsClassModalOnlyWhereItMust) {
    struct Case {
        int mode;
        int modalStock;
        const char* className;
        bool modal;
    };
    const Case cases[] = {
        {6, 0, "frmPM", false},      {50, 0, "frmHPos", false},   {54, 0, "FrmSprav2", true},
        {56, 0, "FrmProd", true},    {33, 0, "frmRashod", true},  {51, 0, "frmRashod", false},
        {60, 0, "frmRashod", false}, {61, 0, "frmRashod", false}, {70, 0, "frmRashod", false},
        {12, 0, "frmSprav", false},  {19, 0, "frmSprav", false},  {19, -1, "frmSprav", true},
        {24, -1, "frmSprav", true},  {22, -1, "frmSprav", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        core::globals().ModalStock = c.modalStock;
        QWidget* w = open(c.mode);
        EXPECT_EQ(modalSeen, c.modal);
        if (c.modal) {
            EXPECT_EQ(modalClass, QString::fromLatin1(c.className));
            QApplication::processEvents();
            // The dispatcher keeps nothing of a modal window once it has closed.
            EXPECT_FALSE(core::IsLoaded(w));
        } else {
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(w->objectName(), QString::fromLatin1(c.className));
            EXPECT_EQ(core::TaggedMode(w), c.mode);
            EXPECT_TRUE(w->isVisible());
        }
        TearDown();
        SetUp();
    }
}

TEST_F(DispatcherTest, LogsTheOpeningAndEnablesFindForListWindows) {
    open(12);
    EXPECT_TRUE(lastLogLine().endsWith(QStringLiteral("Открытие окна Продукты (12)")));
    EXPECT_EQ(findEnabled, 1);
    open(6);
    EXPECT_EQ(findEnabled, 1);
}

TEST_F(DispatcherTest, AnOpenWindowOfTheModeIsReactivatedNotDuplicated) {
    QWidget* first = open(12);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(open(12), nullptr);
    EXPECT_EQ(core::LoadedWindows().size(), 1);

    // Two windows of the mode: both come forward and, when asked, refresh.
    auto* second = new TestWindow(core::OpenRequest(core::WindowMode::Products));
    second->setObjectName(QStringLiteral("frmSprav"));
    core::AddLoadedWindow(second);
    core::TagWindow(second, 12);
    refresh = -1;
    EXPECT_EQ(open(12), nullptr);
    EXPECT_EQ(static_cast<TestWindow*>(first)->activations, 1);
    EXPECT_EQ(second->activations, 1);
    EXPECT_TRUE(second->isVisible());
}

TEST_F(DispatcherTest, WindowsAreFoundByTheirCaptionWithinTheirMode) {
    // An editor whose caption names its document is never found again: the next opening of
    // the mode makes an editor of its own.
    QWidget* requirement = open(50);
    ASSERT_NE(requirement, nullptr);
    requirement->setWindowTitle(QStringLiteral("Меню-требование № 1 от 15.03.2026"));
    EXPECT_NE(open(50), nullptr);
    // A list is found while it bears its caption.
    QWidget* products = open(12);
    EXPECT_EQ(open(12), nullptr);
    products->setWindowTitle(QStringLiteral("Продукты: Мясо"));
    EXPECT_NE(open(12), nullptr);
    // Modes 8 and 67 share their caption: each keeps its own window.
    ASSERT_NE(open(8), nullptr);
    EXPECT_NE(open(67), nullptr);
    // A caption that happens to be empty matches no mode with an empty caption.
    QWidget* other = open(29);
    other->setWindowTitle(QString());
    EXPECT_NE(open(45), nullptr);
}

TEST_F(DispatcherTest, AnalysesAlwaysOpenANewWindow) {
    ASSERT_NE(open(51), nullptr);
    EXPECT_NE(open(51), nullptr);
    EXPECT_EQ(core::LoadedWindows().size(), 2);
}

TEST_F(DispatcherTest, CardEditorIsFoundByTheStoredNameOfItsCard) {
    auto database =
        db::Database::open(folder.file(QStringLiteral("cards.db")), db::OpenMode::CreateNew);
    database->executeScript(QStringLiteral(
        "CREATE TABLE card_recipes (id INTEGER PRIMARY KEY AUTOINCREMENT, cname VARCHAR(255));"
        "INSERT INTO card_recipes (id, cname) VALUES (7, 'Борщ'), (8, 'Щи'), (9, 'Суп*');"));
    core::SetCurrentDatabase(std::move(database));
    auto keep = [](const char* className, int mode, const QString& caption) {
        auto* w = new TestWindow;
        w->setObjectName(QString::fromLatin1(className));
        w->setWindowTitle(caption);
        core::AddLoadedWindow(w);
        core::TagWindow(w, mode);
    };
    keep("FrmSprav2", 54, QStringLiteral("Технологическая карта: Борщ"));
    card = 7;
    open(54);
    EXPECT_FALSE(modalSeen);
    card = 8;
    open(54);
    EXPECT_TRUE(modalSeen);
    // The title shows a name without its stars, the stored name keeps them: no match.
    keep("FrmSprav2", 54, QStringLiteral("Технологическая карта: Суп"));
    card = 9;
    open(54);
    EXPECT_TRUE(modalSeen);
    // A product card bears its product's name, never the bare "Продукт": it opens anew.
    keep("FrmProd", 56, QStringLiteral("Продукт: Морковь"));
    open(56);
    EXPECT_TRUE(modalSeen);
    core::CloseDatabase();
}

TEST_F(DispatcherTest, NestedModalWindowsEachKeepTheirOwnRequest) {
    // A modal editor opens another modal editor from inside; each reads its own request,
    // while the globals tell the last opening.
    TestWindow* outer = nullptr;
    TestWindow* inner = nullptr;
    core::OpenRequest first(core::WindowMode::CardEditor);
    first.CurrentCardId = 5;
    first.RecordId = 50;
    core::OpenRequest second(core::WindowMode::ProductCard);
    second.RecordId = 70;
    second.CopyFlag = -1;
    QTimer::singleShot(0, [&] {
        outer = dynamic_cast<TestWindow*>(QApplication::activeModalWidget());
        QTimer::singleShot(0, [&] {
            inner = dynamic_cast<TestWindow*>(QApplication::activeModalWidget());
            EXPECT_EQ(core::globals().RecordId, 70);
            EXPECT_EQ(core::globals().WindowMode, 56);
            inner->close();
            QTimer::singleShot(0, [&] {
                ASSERT_EQ(QApplication::activeModalWidget(), outer);
                EXPECT_EQ(outer->request().RecordId, 50);
                EXPECT_EQ(outer->request().CurrentCardId, 5);
                EXPECT_EQ(outer->request().mode, core::WindowMode::CardEditor);
                outer->close();
            });
        });
        core::OpenWindowByMode(second);
    });
    core::OpenWindowByMode(first);
    ASSERT_NE(outer, nullptr);
    ASSERT_NE(inner, nullptr);
    EXPECT_NE(outer, inner);
    EXPECT_EQ(core::globals().CopyFlag, -1);
}

TEST_F(DispatcherTest, ADirectlyMadeEditorGetsItsRequestAndPublishesIt) {
    core::OpenRequest request(core::WindowMode::Organisation);
    request.RecordId = 3;
    auto* editor =
        dynamic_cast<TestWindow*>(core::CreateWindowFor(QStringLiteral("frmPM"), request));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->request().RecordId, 3);
    EXPECT_EQ(core::globals().WindowMode, 34);
    EXPECT_EQ(core::globals().RecordId, 3);
    EXPECT_EQ(core::CreateWindowFor(QStringLiteral("НетТакого"), request), nullptr);
}

TEST_F(DispatcherTest, HiddenRequirementEditorLoadsWithoutShowing) {
    QWidget* w = open(50, true);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(core::IsLoaded(w));
    EXPECT_EQ(core::globals().HiddenRequirementForm.data(), w);
}

TEST_F(DispatcherTest, JournalOfRequirementsClearsTheExpenseFlagFoundOrNot) {
    core::globals().RequirementExpenseDone = -1;
    open(44);
    EXPECT_EQ(core::globals().RequirementExpenseDone, 0);
    core::globals().RequirementExpenseDone = -1;
    EXPECT_EQ(open(44), nullptr);
    EXPECT_EQ(core::globals().RequirementExpenseDone, 0);
}

TEST_F(DispatcherTest, HelpersWalkTheOpenWindows) {
    QWidget* list1 = open(12);
    QWidget* list2 = open(2);
    QWidget* requirement = open(50);
    auto* document = core::CreateWindowOfClass(QStringLiteral("frmPFSch"));
    ASSERT_NE(document, nullptr);

    core::CloseDocumentWindows();
    QApplication::processEvents();
    EXPECT_FALSE(core::IsLoaded(requirement));
    EXPECT_FALSE(core::IsLoaded(document));
    EXPECT_TRUE(core::IsLoaded(list1));

    // Every reference list shows what changed where it stands; none comes to the front.
    core::RefreshReferenceWindows();
    for (QWidget* list : {list1, list2}) {
        EXPECT_EQ(static_cast<TestWindow*>(list)->refreshes, 1);
        EXPECT_EQ(static_cast<TestWindow*>(list)->activations, 0);
    }
    EXPECT_TRUE(focused.isEmpty());

    core::ShowDishesWindow();
    EXPECT_EQ(static_cast<TestWindow*>(list2)->activations, 1);

    // A journal lists a document made elsewhere; the other windows are left alone.
    QWidget* orders = open(28);
    ASSERT_NE(orders, nullptr);
    core::RefreshWindowsOfMode(core::WindowMode::Orders);
    EXPECT_EQ(static_cast<TestWindow*>(orders)->refreshes, 1);
    EXPECT_EQ(static_cast<TestWindow*>(list1)->refreshes, 1);
}

} // namespace
