#pragma once

namespace menureq {

// Registers the window classes of this library with the window registry.
void RegisterWindows();

} // namespace menureq
