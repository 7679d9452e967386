#include "supportfixture.h"

#include "loopbackservers.h"

#include "support/changespage.h"
#include "support/frmobnova.h"
#include "support/supportsettings.h"
#include "support/updatecheck.h"
#include "support/windows.h"

#include "core/globals.h"
#include "core/windowregistry.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <functional>

namespace {

TEST(ChangesPage, CutAtTheRunningVersion) {
    const QString v = QStringLiteral("3.2.1");
    struct Case {
        const char* name;
        QString text;
        QString cut;
    };
    const Case cases[] = {
        {"newer entry kept",
         QStringLiteral("<br><b>3.2.2</b> новое<br><b>3.2.1</b> было<br><b>3.2.0</b> старое"),
         QStringLiteral("<br><b>3.2.2</b> новое")},
        {"number right after the tag: the entry above goes too",
         QStringLiteral("<br>3.2.3 а<br>3.2.2 б<br>3.2.1 в"), QStringLiteral("<br>3.2.3 а")},
        {"a list that begins so becomes empty", QStringLiteral("<br>3.2.2 б<br>3.2.1 в"),
         QString()},
        {"running version first, right after the tag: no tag before it",
         QStringLiteral("<br>3.2.1 в<br>3.2.0"), QStringLiteral("<br>3.2.1 в<br>3.2.0")},
        {"substring of a longer number", QStringLiteral("<br><b>3.2.15</b> a<br><b>3.2.1</b> b"),
         QString()},
        {"version absent", QStringLiteral("<br><b>4.0.0</b> a"),
         QStringLiteral("<br><b>4.0.0</b> a")},
        {"version at the very start", QStringLiteral("3.2.1<br>x"), QStringLiteral("3.2.1<br>x")},
        {"no line break before it", QStringLiteral("<p>3.2.2</p><p>3.2.1</p>"),
         QStringLiteral("<p>3.2.2</p><p>3.2.1</p>")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(support::CutAtVersion(c.text, v), c.cut) << c.name;
}

TEST(ChangesPage, UnescapingAndLinks) {
    EXPECT_EQ(support::UnescapeChanges(QStringLiteral("&lt;br&gt;&amp;lt;&AMP;")),
              QStringLiteral("<br><&AMP;"));
    struct Case {
        QString text;
        QString plain;
    };
    const Case cases[] = {
        {QStringLiteral("до <a href=\"http://x/y\">скачать</a> после"),
         QStringLiteral("до скачать после")},
        {QStringLiteral("<a href=1>a</a><a href=2>b</a>"), QStringLiteral("ab")},
        {QStringLiteral("<abbr title=\"x\">ТК</abbr> и <a>ссылка</a>"),
         QStringLiteral("ТК</abbr> и <a>ссылка")},
        {QStringLiteral("<a href=\"x\" без конца"), QStringLiteral("<a href=\"x\" без конца")},
        {QStringLiteral("<a</a>текст"), QStringLiteral("текст")},
        {QStringLiteral("<a<a>x</a></a>"), QStringLiteral("x</a>")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(support::ReplaceLinksWithTexts(c.text), c.plain) << c.text.toStdString();
}

TEST(ChangesPage, WholePage) {
    const QString list =
        QStringLiteral("&lt;br&gt;&lt;b&gt;12.0.5&lt;/b&gt; Исправлена печать "
                       "&lt;a href=\"https://snedara.ru/12.0.5\"&gt;подробнее&lt;/a&gt;"
                       "&lt;br&gt;&lt;b&gt;12.0.4&lt;/b&gt; Прежняя"
                       "&lt;br&gt;&lt;a href=\"https://snedara.ru/all\"&gt;Смотреть все изменения "
                       "&gt;&gt;&lt;/a&gt;");
    EXPECT_EQ(support::BuildChangesPage(list, QStringLiteral("12.0.4")),
              QStringLiteral("<HTML><body><br><b>12.0.5</b> Исправлена печать подробнее"
                             "</body></HTML>"));
    EXPECT_EQ(
        support::BuildChangesPage(QStringLiteral("<br><a href=x>Смотреть все изменения >></a>"),
                                  QStringLiteral("9.9.9")),
        QStringLiteral("<HTML><body><br></body></HTML>"));
    EXPECT_EQ(support::BuildChangesPage(QString(), QStringLiteral("12.0.4")),
              QStringLiteral("<HTML><body></body></HTML>"));
    EXPECT_EQ(support::RunningVersionText(), QStringLiteral("12.0.4"));
    EXPECT_EQ(support::UpdateNotice(),
              QStringLiteral("Обратите внимание!\r\nДля обновления программа \"Снедара\" "
                             "обязательно должна быть запущена от имени администратора (для "
                             "операционных систем Windows 7/8/8.1/10)"));
}

using UpdateWindowTest = SupportTest;

TEST_F(UpdateWindowTest, NormalModeAnswersThroughChangedFlag) {
    const QString list = QStringLiteral("<br><b>12.0.6</b> Новое<br><b>12.0.4</b> Старое");
    struct Case {
        const char* way;
        int flagBefore;
        int flagAfter;
    };
    const Case cases[] = {{"Обновить", 5, -1}, {"Закрыть", 5, 0}, {"Esc", 5, 0}, {"frame", 5, 5}};
    for (const Case& c : cases) {
        core::globals().ChangedFlag = c.flagBefore;
        support::FrmObnova w({false, QString(), list});
        w.show();
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Информация об обновлениях"));
        EXPECT_TRUE(w.Ok->isVisible());
        EXPECT_TRUE(w.Text2->isVisible());
        EXPECT_TRUE(w.WebBrowser1->toPlainText().contains(QStringLiteral("Новое")));
        EXPECT_FALSE(w.WebBrowser1->toPlainText().contains(QStringLiteral("Старое")));
        EXPECT_TRUE(w.Text2->toPlainText().startsWith(QStringLiteral("Обратите внимание!\n")));
        EXPECT_EQ(w.minimumWidth(), w.maximumWidth()) << "the width stays at 8000 twips";
        const std::string way = c.way;
        if (way == "Обновить")
            w.Ok->click();
        else if (way == "Закрыть")
            w.Cancel->click();
        else if (way == "Esc")
            QTest::keyClick(&w, Qt::Key_Escape);
        else
            w.close();
        EXPECT_FALSE(w.isVisible()) << c.way;
        EXPECT_EQ(core::globals().ChangedFlag, c.flagAfter) << c.way;
    }
}

TEST_F(UpdateWindowTest, RemoteModeOffersThePageToTheBrowser) {
    support::RegisterWindows();
    support::updateWindowValues() = {true, QStringLiteral("https://snedara.ru/a"), {}};
    std::unique_ptr<QWidget> made(core::CreateWindowOfClass(QStringLiteral("FrmObnova")));
    core::ForgetLoadedWindow(made.get());
    ASSERT_TRUE(dynamic_cast<support::FrmObnova*>(made.get()));
    EXPECT_EQ(made->windowTitle(), QStringLiteral("Удаленный доступ"));

    support::ShowRemotePage(QStringLiteral("https://snedara.ru/help?a=1&b=2"));
    EXPECT_FALSE(support::updateWindowValues().RemoteAccessMode) << "cleared once shown";
    support::FrmObnova* w = nullptr;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<support::FrmObnova*>(t); found && found->isVisible())
            w = found;
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Удаленный доступ"));
    EXPECT_TRUE(w->Ok->isHidden());
    EXPECT_TRUE(w->Text2->isHidden());
    EXPECT_TRUE(w->windowState() & Qt::WindowMaximized);
    core::globals().ChangedFlag = 7;
    QTest::keyClick(w, Qt::Key_Return);
    EXPECT_EQ(core::globals().ChangedFlag, 7) << "Enter does not answer the hidden button";
    EXPECT_TRUE(
        w->WebBrowser1->toHtml().contains(QStringLiteral("https://snedara.ru/help?a=1&amp;b=2")));
    emit w->WebBrowser1->anchorClicked(QUrl(QStringLiteral("https://snedara.ru/help?a=1&b=2")));
    EXPECT_EQ(opened, QStringList{QStringLiteral("https://snedara.ru/help?a=1&b=2")});
    w->close();
}

// Runs the check and answers the modal update window, when one opens, with the button.
QString runCheck(const std::function<void(support::FrmObnova&)>& answer, QString* shown = nullptr) {
    bool answered = false;
    QTimer timer;
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (auto* w = qobject_cast<support::FrmObnova*>(QApplication::activeModalWidget())) {
            if (shown)
                *shown = w->WebBrowser1->toPlainText();
            answered = true;
            answer(*w);
        }
    });
    timer.start();
    support::CheckForUpdates(nullptr);
    return answered ? QStringLiteral("window") : QStringLiteral("no window");
}

TEST_F(UpdateWindowTest, CheckFetchesTheListFromTheKeptAddress) {
    LoopbackHttpServer server;
    server.route(QStringLiteral("/changes"),
                 {200, "text/html; charset=windows-1251",
                  QByteArray("<br><b>12.0.7</b> \xcd\xee\xe2\xee\xe5<br><b>12.0.4</b> x"), false,
                  false});
    server.route(QStringLiteral("/latest"),
                 {200, "text/html", "<br><b>12.0.4</b> текущая", false, false});
    server.route(QStringLiteral("/gone"), {404, "text/plain", "", false, false});

    // No address kept yet.
    EXPECT_EQ(runCheck([](support::FrmObnova& w) { w.Cancel->click(); }),
              QStringLiteral("no window"));
    ASSERT_EQ(prompts->texts().size(), 1);
    EXPECT_TRUE(prompts->texts()[0].contains(QStringLiteral("\"Сервер\"")));
    EXPECT_EQ(server.requests(), 0);

    struct Case {
        const char* path;
        bool update;
        QString result;
        QString message; // the start of the message, "" for none
        QStringList opened;
    };
    const Case cases[] = {
        {"/changes",
         true,
         QStringLiteral("window"),
         QString(),
         {server.url(QStringLiteral("/changes"))}},
        {"/changes", false, QStringLiteral("window"), QString(), {}},
        {"/latest",
         true,
         QStringLiteral("no window"),
         QStringLiteral("Установлена последняя версия программы."),
         {}},
        {"/gone",
         true,
         QStringLiteral("no window"),
         QStringLiteral("Не удалось получить список изменений программы с адреса "),
         {}},
    };
    for (const Case& c : cases) {
        prompts->clear();
        opened.clear();
        support::SetUpdateListAddress(server.url(QString::fromLatin1(c.path)));
        QString shown;
        const QString result = runCheck(
            [&c](support::FrmObnova& w) { (c.update ? w.Ok : w.Cancel)->click(); }, &shown);
        EXPECT_EQ(result, c.result) << c.path;
        if (c.message.isEmpty()) {
            EXPECT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join('|').toStdString();
        } else {
            EXPECT_TRUE(!prompts->texts().isEmpty() && prompts->texts()[0].startsWith(c.message))
                << c.path << ": " << prompts->texts().join('|').toStdString();
        }
        EXPECT_EQ(opened, c.opened) << c.path;
        if (result == QStringLiteral("window")) {
            EXPECT_TRUE(shown.contains(QStringLiteral("12.0.7 Новое"))) << shown.toStdString();
        }
    }
}

} // namespace
