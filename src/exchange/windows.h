#pragma once

namespace exchange {

// Registers the commands of the import that the reference-book window starts by name.
void RegisterWindows();

} // namespace exchange
