#pragma once

#include "openrequest.h"

#include <QString>

class QWidget;

// Opening a window for a window mode, and the walks over the open windows.
namespace core {

// Opens or re-activates the window of the request's mode and hands the request to a new
// window. A modal window has closed when the call returns: what it handed back is then
// written into the shared values and answered (and the window it asked for is opened);
// otherwise the result is empty. With hidden set, a new menu-requirement editor is loaded
// but kept hidden in HiddenRequirementForm.
WindowResult OpenWindowByMode(const OpenRequest& request);

// Writes what a window handed back into the shared values of the same names.
void ApplyWindowResult(const WindowResult& result);

// Makes a window of the class for the request, as callers that show an editor themselves
// do (the record editor); the window is loaded but not shown. nullptr when the class is
// unknown.
QWidget* CreateWindowFor(const QString& className, const OpenRequest& request);
// Makes a window of the class for the request, shows it modally and releases it once it has
// closed. Nothing happens when the class is unknown.
void ShowFreshModal(const QString& className, const OpenRequest& request);

// Writes the request into the open-window globals, for code that reads them there. Every
// opening does it; nothing else writes them.
void PublishOpenRequest(const OpenRequest& request);

// Unloads every menu-requirement editor and stock document editor.
void CloseDocumentWindows();
// Brings the first open list of dishes forward and refreshes it.
void ShowDishesWindow();
// Refreshes the open windows of a mode where they stand (a journal after its document was made
// elsewhere).
void RefreshWindowsOfMode(WindowMode mode);
// Refreshes the lists of the open reference-book windows, none brought forward.
void RefreshReferenceWindows();

} // namespace core
