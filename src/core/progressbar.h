#pragma once

#include <functional>

namespace core {

// The main window's progress bar, which long work anywhere in the program drives as it
// drives the status text: a range first (which shows the bar), then values, and a hide
// when the work is done. Nothing is shown until the main window installs itself.
struct ProgressBarSink {
    std::function<void(int minimum, int maximum)> setRange;
    std::function<void(int value)> setValue;
    std::function<void()> hide = {}; // may be left out
};

// Installs a sink and answers the previous one.
ProgressBarSink SetProgressBarSink(ProgressBarSink sink);
void SetProgressRange(int minimum, int maximum);
// A value beyond the range is shown at its end; it never stops the work.
void SetProgressValue(int value);
// Hides the bar until the next range shows it again.
void HideProgressBar();

// The bar for one piece of long work: shown by the range (given here or set by the work as it
// learns it) and hidden when the work ends, whichever way it ends.
class ProgressShown {
public:
    ProgressShown() = default;
    ProgressShown(int minimum, int maximum) { SetProgressRange(minimum, maximum); }
    ~ProgressShown() { HideProgressBar(); }
    ProgressShown(const ProgressShown&) = delete;
    ProgressShown& operator=(const ProgressShown&) = delete;
};

} // namespace core
