#pragma once

#include <vector>

namespace core {

// The reference books that must hold rows before the mode's rows can be worked on, in
// the order they are checked; empty for a mode that needs none.
std::vector<int> RequiredReferences(int mode);

// True when every book the mode needs has rows. Otherwise asks to fill the first empty one,
// opens it on Yes (WindowMode is left at its mode) and answers false.
bool RequireReference(int mode);

} // namespace core
