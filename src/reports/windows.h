#pragma once

namespace reports {

// Registers the prints of the library, the HACCP window and the column choice dialog.
void RegisterWindows();

} // namespace reports
