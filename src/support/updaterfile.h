#pragma once

// A new updater may be left waiting in the data folder's "WinSys"; once per run, early in the
// main window's load, it replaces the updater "Update.exe" of the data folder.
namespace support {

// Copies "WinSys/Update.exe" under a temporary name beside "Update.exe", renames it over the
// old one, then removes "WinSys" with all it holds. When the copy or the rename fails, the
// old updater stays whole and "WinSys" is kept, so that the next start tries again. A
// "WinSys" without an updater in it is removed; a link standing at "WinSys" or at its
// updater is removed as a link, never followed. Shows nothing.
void ApplyUpdaterFile();

} // namespace support
