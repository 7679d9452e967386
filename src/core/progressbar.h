#pragma once

#include <functional>

namespace core {

// The main window's progress bar, which long work anywhere in the program drives as it
// drives the status text: a range first, then values. Nothing is shown until the main
// window installs itself.
struct ProgressBarSink {
    std::function<void(int minimum, int maximum)> setRange;
    std::function<void(int value)> setValue;
};

// Installs a sink and answers the previous one.
ProgressBarSink SetProgressBarSink(ProgressBarSink sink);
void SetProgressRange(int minimum, int maximum);
// A value beyond the range is shown at its end; it never stops the work.
void SetProgressValue(int value);

} // namespace core
