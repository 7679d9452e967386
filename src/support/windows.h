#pragma once

namespace support {

// Registers the settings window, the support letter and the update window by class name.
void RegisterWindows();

} // namespace support
