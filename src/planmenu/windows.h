#pragma once

namespace planmenu {

// Registers the window classes and the analyses of this library.
void RegisterWindows();

} // namespace planmenu
