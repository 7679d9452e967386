#pragma once

namespace stock {

// Registers the window classes of this library with the window registry.
void RegisterWindows();

} // namespace stock
