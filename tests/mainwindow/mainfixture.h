/*
 * A gtest fixture that gives each main-window test a fresh program state: SetUp resets the globals
 * and the find state, builds the window-mode tables, points the assistant page and the database
 * into a temporary folder, registers every window and installs a newly created database seeded
 * with a few rows. Tests call load() to build and show frmMain, then read its state through the
 * helpers for MDI children, the find dialog and the action log. TearDown closes the main window
 * before unloading the remaining windows, handling pending events and closing the database. The
 * temporary folder and the scripted prompts live for the whole test, around SetUp and TearDown.
 */
#pragma once

#include "mainwindow/frmmain.h"
#include "mainwindow/windows.h"

#include "core/actionlog.h"
#include "core/dbhelpers.h"
#include "core/findinreference.h"
#include "core/globals.h"
#include "core/windowregistry.h"
#include "db/database.h"
#include "prompt/scriptedprompt.h"
#include "support/tempdatafolder.h"

#include <QApplication>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

// A main window on a database holding the few tables its commands touch.
class MainWindowTest : public ::testing::Test {
protected:
    // Default-constructed globals and find state each time, so a mode, flag or search left by one
    // test never reaches the next.
    void SetUp() override {
        core::globals() = core::Globals{};
        core::findState() = core::FindState{};
        core::Globals& g = core::globals();
        g.Modes = core::BuildWindowModeTables(QStringLiteral("Суммарный объем блюд"));
        g.AssistantPath = folder.file(QStringLiteral("Помощник/index.htm"));
        g.DatabasePath = folder.file(QStringLiteral("vexa.mdb"));
        mainwindow::RegisterAllWindows();

        // Seeded rows the tests rely on: INF's non-zero norms and VestSkl give enabled norm items
        // and a visible stock toolbar, NewSanpin 2 is the edition the options window shows, and
        // the NAMETABLE row with nomTable 12 gives the products book a searchable field.
        auto database = db::Database::open(g.DatabasePath, db::OpenMode::CreateNew);
        database->executeScript(QStringLiteral(
            "CREATE TABLE INF (IDLU INTEGER PRIMARY KEY AUTOINCREMENT, norms BOOLEAN NOT NULL "
            "DEFAULT 0, VestSkl BOOLEAN NOT NULL DEFAULT 0, NewSanpin INTEGER);"
            "CREATE TABLE NAMETABLE (IDNT INTEGER PRIMARY KEY AUTOINCREMENT, namePole "
            "VARCHAR(255), nomTable INTEGER, xpole INTEGER);"
            "CREATE TABLE days (id INTEGER PRIMARY KEY AUTOINCREMENT, dname VARCHAR(50), "
            "id_type_menu INTEGER);"
            "CREATE TABLE type_menu (id INTEGER PRIMARY KEY AUTOINCREMENT, name VARCHAR(50));"
            "CREATE TABLE MENUTR1 (IDM1 INTEGER PRIMARY KEY AUTOINCREMENT, nk INTEGER);"
            "CREATE TABLE MENUTM1 (IDTM1 INTEGER PRIMARY KEY AUTOINCREMENT, nk INTEGER);"
            "CREATE TABLE MENUTR_POINT1 (IDMP1 INTEGER PRIMARY KEY AUTOINCREMENT, nk INTEGER);"));
        database->insert(QStringLiteral("INF"), {{QStringLiteral("norms"), -1},
                                                 {QStringLiteral("VestSkl"), -1},
                                                 {QStringLiteral("NewSanpin"), 2}});
        database->insert(QStringLiteral("NAMETABLE"), {{QStringLiteral("namePole"), "Наименование"},
                                                       {QStringLiteral("nomTable"), 12},
                                                       {QStringLiteral("xpole"), 1}});
        database->insert(QStringLiteral("type_menu"), {{QStringLiteral("name"), "Основное"}});
        // The database is handed over to the core; the local pointer is empty after the move.
        core::SetCurrentDatabase(std::move(database));
        g.DatabaseOpen = true;
    }
    // The main window closes first so its unload runs while the database is still open. Other
    // windows are then unloaded, and events are handled so deferred deletions finish. The database
    // is closed last.
    void TearDown() override {
        if (main)
            main->close();
        main.reset();
        for (QWidget* w : core::LoadedWindows())
            core::UnloadWindow(w);
        QApplication::processEvents();
        core::CloseDatabase();
    }

    // Assigning destroys any earlier window without closing it, so tests that restart close it
    // themselves first.
    mainwindow::frmMain& load() {
        main = std::make_unique<mainwindow::frmMain>();
        main->show();
        return *main;
    }
    QAction* item(const char* name) { return main->item(QString::fromLatin1(name)); }
    QWidget* activeChild() {
        QMdiSubWindow* sub = main->mdiArea()->currentSubWindow();
        return sub ? sub->widget() : nullptr;
    }
    // Widgets of all MDI subwindows in the area's list order; subwindows without a widget are
    // skipped.
    QList<QWidget*> children() {
        QList<QWidget*> result;
        for (QMdiSubWindow* sub : main->mdiArea()->subWindowList())
            if (sub->widget())
                result.append(sub->widget());
        return result;
    }
    // The loaded find dialog, or nullptr.
    static QWidget* findDialog() {
        QWidget* dialog = nullptr;
        for (QWidget* w : core::LoadedWindows())
            if (w->objectName() == QLatin1String("frmSD1"))
                dialog = w;
        return dialog;
    }
    // A missing log gives an empty list. Each non-blank line is cut after its first "): " and
    // loses its carriage returns, so "x): text" becomes "text". A line without that marker gives
    // indexOf -1, and mid(2) then drops its first two characters.
    static QStringList logLines() {
        QFile f(core::ActionLogPath());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList lines;
        for (const QString& l : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n')))
            if (!l.trimmed().isEmpty())
                lines.append(l.mid(l.indexOf(QStringLiteral("): ")) + 3).remove(QLatin1Char('\r')));
        return lines;
    }
    // Closes the next modal window as soon as it runs; answers its caption afterwards.
    std::shared_ptr<QString> closeNextModal() {
        auto caption = std::make_shared<QString>();
        QTimer::singleShot(0, [caption] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                *caption = w->windowTitle();
                w->close();
            }
        });
        return caption;
    }

    // Declared first, so it is destroyed last, after the prompts and the main window.
    TempDataFolder folder;
    prompt::ScopedScriptedPrompt prompts;
    std::unique_ptr<mainwindow::frmMain> main;
};
