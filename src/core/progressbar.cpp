#include "progressbar.h"

namespace core {

namespace {
ProgressBarSink& sink() {
    static ProgressBarSink current;
    return current;
}
} // namespace

ProgressBarSink SetProgressBarSink(ProgressBarSink newSink) {
    ProgressBarSink previous = std::move(sink());
    sink() = std::move(newSink);
    return previous;
}

void SetProgressRange(int minimum, int maximum) {
    if (sink().setRange)
        sink().setRange(minimum, maximum);
}

void SetProgressValue(int value) {
    if (sink().setValue)
        sink().setValue(value);
}

void HideProgressBar() {
    if (sink().hide)
        sink().hide();
}

} // namespace core
