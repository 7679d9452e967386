#pragma once

namespace editors {

// Registers the window classes of this library with the window registry.
void RegisterWindows();

} // namespace editors
