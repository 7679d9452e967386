#pragma once

namespace refbooks {

// Registers the window classes of this library with the window registry.
void RegisterWindows();

} // namespace refbooks
