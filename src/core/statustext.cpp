#include "statustext.h"

namespace core {

namespace {
StatusTextSink& sink() {
    static StatusTextSink current;
    return current;
}
} // namespace

StatusTextSink SetStatusTextSink(StatusTextSink newSink) {
    StatusTextSink previous = std::move(sink());
    sink() = std::move(newSink);
    return previous;
}

void ShowStatusText(const QString& text) {
    if (sink())
        sink()(text);
}

} // namespace core
