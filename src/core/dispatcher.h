#pragma once

#include <QString>

// Opening a window for a window mode, and the walks over the open windows.
namespace core {

// Opens or re-activates the window for the current WindowMode. With hidden set, a new
// menu-requirement editor (mode 50) is loaded but kept hidden in HiddenRequirementForm.
void OpenWindowByMode(bool hidden = false);

// The window class that serves a window mode.
QString WindowClassForMode(int mode);
// Whether a new window of the mode is shown modally now.
bool OpensModally(int mode);

// Unloads every menu-requirement editor and stock document editor.
void CloseDocumentWindows();
// Brings the first open list of dishes forward and refreshes it.
void ShowDishesWindow();
// Refreshes the first open reference-book window.
void RefreshReferenceWindows();

} // namespace core
