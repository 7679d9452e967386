#pragma once

#include "commandregistry.h"
#include "openrequest.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <functional>

class QWidget;

// The application's loaded windows and the factories that make them. The core opens
// windows by class name; each window library registers its classes, so the core needs no
// window library of its own.
namespace core {

// Makes a window for the request it is opened with.
using WindowFactory = std::function<QWidget*(const OpenRequest&)>;

// Registers (or replaces) the factory of a window class; a window that needs nothing of its
// request may be registered with a factory that takes none.
void RegisterWindowClass(const QString& className, WindowFactory factory);
void RegisterWindowClass(const QString& className, std::function<QWidget*()> factory);
bool IsWindowClassRegistered(const QString& className);
// Makes a new window of the class for the request, names it by the class and counts it among
// the loaded windows; nullptr when no factory is registered. Openings go through the
// dispatcher (OpenWindowByMode, CreateWindowFor), which also publishes the request.
QWidget* CreateWindowOfClass(const QString& className, const OpenRequest& request = {});

// The loaded windows, in the order in which they were loaded.
void AddLoadedWindow(QWidget* window);
void ForgetLoadedWindow(QWidget* window);
QList<QWidget*> LoadedWindows();
bool IsLoaded(const QWidget* window);
// The class a window belongs to ("frmSprav", "frmHPos", ...).
QString WindowClassName(const QWidget* window);
// The text of the window's title bar.
QString WindowCaption(const QWidget* window);

// The window mode a window was opened for; -1 when it was not opened for a mode.
void TagWindow(QWidget* window, int mode);
int TaggedMode(const QWidget* window);

// Closes and releases a window; false when the window refused to close.
bool UnloadWindow(QWidget* window);
// Closes and releases a window whose unsaved work is given up, because what it shows is about
// to be written anew: a window that asks about its changes on closing asks nothing
// (`ClosingWithoutQuestions`).
bool DiscardWindow(QWidget* window);
bool ClosingWithoutQuestions(const QWidget* window);

// What the frame offers for showing windows: the main window installs it at load. Without
// one, windows are shown as top-level windows.
struct WindowHost {
    std::function<void(QWidget*)> showModeless;
    std::function<void(QWidget*)> giveFocus;
    std::function<QWidget*()> activeChild;
    std::function<void()> enableFindCommands;
};
void SetWindowHost(const WindowHost& host);
void ClearWindowHost();

// Shows a window modeless inside the frame.
void ShowModeless(QWidget* window);
void GiveFocus(QWidget* window);
// Shows a window modally and returns once it has closed; false when the window is already
// on the screen and so cannot become modal.
bool ShowModal(QWidget* window);
// The active child window of the frame, or nullptr.
QWidget* ActiveChildWindow();
void EnableFindCommands();

} // namespace core
