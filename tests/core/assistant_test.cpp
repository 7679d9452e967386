// The assistant window: its link keywords, the start page shown once, the check box and
// the placement inside the main window.
#include "core/assistantwindow.h"
#include "core/globals.h"
#include "support/qstringprint.h"
#include "prompt/scriptedprompt.h"
#include "settings/appsettings.h"
#include "settings/datafolder.h"
#include "support/tempdatafolder.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTextBrowser>
#include <QUrl>

namespace {

class AssistantTest : public ::testing::Test {
protected:
    void SetUp() override {
        QDir().mkpath(settings::dataPath(QStringLiteral("Помощник")));
        core::globals().AssistantPath = settings::dataPath(QStringLiteral("Помощник/index.htm"));
        QFile page(core::globals().AssistantPath);
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write("<html><body><a href=\"СправочникПродукты\">Продукты</a></body></html>");
    }
    std::unique_ptr<core::frmBrowser> open(QSize client = {20000, 12000}) {
        return std::make_unique<core::frmBrowser>([this](const QString& h) { ran << h; }, client);
    }
    static QUrl beside(const QString& keyword) {
        return QUrl::fromLocalFile(settings::dataPath(QStringLiteral("Помощник/") + keyword));
    }
    static QString help() {
        return settings::GetSetting(settings::SectionUser, QStringLiteral("IsOurHelp"));
    }

    TempDataFolder data;
    prompt::ScopedScriptedPrompt prompts;
    QStringList ran;
};

TEST_F(AssistantTest, EveryKeywordRunsItsCommandOrIsSwallowed) {
    auto w = open();
    ASSERT_TRUE(w->loaded());
    EXPECT_EQ(core::AssistantLinks().size(), 66u);
    for (const core::AssistantLink& link : core::AssistantLinks()) {
        const QString keyword = QString::fromUtf8(link.keyword);
        SCOPED_TRACE(keyword.toStdString());
        ran.clear();
        EXPECT_TRUE(w->BeforeNavigate(beside(keyword)));
        const QStringList expected =
            link.handler ? QStringList{QString::fromLatin1(link.handler)} : QStringList{};
        // A keyword listed twice runs the command of its first row.
        if (keyword != QStringLiteral("СправочникРаспределенияКалорийности")) {
            EXPECT_EQ(ran, expected);
        }
    }
    EXPECT_TRUE(prompts->texts().isEmpty());
}

TEST_F(AssistantTest, OtherAddressesAreFollowedAndTheStartPageShownOnce) {
    auto w = open();
    struct Case {
        QUrl target;
        bool cancel;
        QStringList ran;
    };
    const Case cases[] = {
        {beside(QStringLiteral("index.htm")), true, {}},
        {beside(QStringLiteral("справочникпродукты")), false, {}},
        {QUrl(QStringLiteral("СправочникПродукты")), true, {QStringLiteral("mnuProducts1_Click")}},
        {QUrl(QStringLiteral("https://example.org/kitchen/")), false, {}},
        {beside(QStringLiteral("Рецепты.htm")), false, {}},
        {QUrl(QStringLiteral("Отделения")), true, {}},
        {QUrl(QStringLiteral("СправочникМенюНаДень")), true, {QStringLiteral("mnuDayMenu_Click")}},
        {QUrl(QStringLiteral("МенюТребование")), true, {QStringLiteral("mnuDayMenu_Click")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.toString().toStdString());
        ran.clear();
        EXPECT_EQ(w->BeforeNavigate(c.target), c.cancel);
        EXPECT_EQ(ran, c.ran);
    }
    for (const char* keyword : {"Ссылка", "ссылка"}) {
        prompts->clear();
        EXPECT_TRUE(w->BeforeNavigate(QUrl(QString::fromUtf8(keyword))));
        EXPECT_EQ(prompts->texts(), QStringList{QStringLiteral(
                                        "Вы нажали на ссылку. С помощью других ссылок можно "
                                        "открывать справочники программы и другие возможности. "
                                        "Спасибо за работу в программе \"Снедара\".")});
    }
    // A link on the page runs its command when clicked.
    ran.clear();
    emit w->WebBrowser1->anchorClicked(QUrl(QStringLiteral("СправочникПродукты")));
    EXPECT_EQ(ran, QStringList{QStringLiteral("mnuProducts1_Click")});
}

TEST_F(AssistantTest, CheckBoxFollowsAndStoresTheStartUpChoice) {
    auto w = open();
    EXPECT_EQ(help(), QStringLiteral("1"));
    EXPECT_TRUE(w->Check1->isChecked());
    w->Check1->click();
    EXPECT_EQ(help(), QStringLiteral("0"));
    ASSERT_EQ(prompts->texts().size(), 1);
    EXPECT_TRUE(
        prompts->texts()[0].startsWith(QStringLiteral("При снятой галочке окно \"Ваш Помощник\"")));
    w->Check1->click();
    EXPECT_EQ(help(), QStringLiteral("1"));
    EXPECT_EQ(prompts->texts().size(), 1);
    w.reset();
    settings::SaveSetting(settings::SectionUser, QStringLiteral("IsOurHelp"), QStringLiteral("0"));
    EXPECT_FALSE(open()->Check1->isChecked());
}

TEST_F(AssistantTest, MissingPageLeavesTheWindowUnloadedAndTheSettingAlone) {
    QFile::remove(core::globals().AssistantPath);
    EXPECT_FALSE(open()->loaded());
    EXPECT_TRUE(help().isEmpty());
}

TEST_F(AssistantTest, PlacementIsCorrectedIntoTheClientArea) {
    struct Case {
        const char* what;
        QStringList values; // state, left, top, width, height ("" = not stored)
        QRect expected;
        int state;
    };
    const QSize client(10000, 8000);
    const Case cases[] = {
        {"first opening", {"", "", "", "", ""}, QRect(0, 0, 9600, 6500), 0},
        {"inside", {"2", "500", "400", "5000", "3000"}, QRect(500, 400, 5000, 3000), 2},
        {"minimised opens normal",
         {"1", "500", "400", "5000", "3000"},
         QRect(500, 400, 5000, 3000),
         0},
        {"outside and too big", {"0", "-10", "7700", "12000", "300"}, QRect(0, 0, 9600, 7600), 0},
        {"right of the area", {"0", "9700", "0", "5000", "3000"}, QRect(0, 0, 5000, 3000), 0},
    };
    const char* keys[] = {"BrowserState", "BrowserLeft", "BrowserTop", "BrowserWidth",
                          "BrowserHeight"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int i = 0; i < 5; ++i) {
            const QString key = QString::fromLatin1(keys[i]);
            if (c.values[i].isEmpty())
                settings::DeleteSetting(settings::SectionSettings, key);
            else
                settings::SaveSetting(settings::SectionSettings, key, c.values[i]);
        }
        const core::BrowserPlacement p = core::ReadBrowserPlacement(client);
        EXPECT_EQ(p.twips, c.expected);
        EXPECT_EQ(p.state, c.state);
    }
}

TEST_F(AssistantTest, ClosingStoresThePlacementUnlessMinimised) {
    auto w = open();
    w->show();
    w->setGeometry(96, 48, 480, 240);
    w->close();
    const auto stored = [](const char* key) {
        return settings::GetSetting(settings::SectionSettings, QString::fromLatin1(key));
    };
    const int dpi = w->logicalDpiX();
    EXPECT_EQ(stored("BrowserWidth"), QString::number(480 * 1440 / dpi));
    EXPECT_EQ(stored("BrowserState"), QStringLiteral("0"));
}

// The page we ship links every keyword that runs a command, and nothing else by keyword.
TEST(AssistantPage, LinksEveryCommandKeyword) {
    QFile page(QStringLiteral(SNEDARA_ASSISTANT_PAGE));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    QSet<QString> linked;
    static const QRegularExpression href(QStringLiteral("href=\"([^\"]+)\""));
    for (auto it = href.globalMatch(html); it.hasNext();)
        linked.insert(it.next().captured(1));
    QSet<QString> commands;
    for (const core::AssistantLink& link : core::AssistantLinks())
        if (link.handler)
            commands.insert(QString::fromUtf8(link.keyword));
    EXPECT_EQ(linked, commands);
}

} // namespace
