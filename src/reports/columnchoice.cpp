/*
 * Holds the installed column chooser and find-window closer in function-local statics, which are
 * created on first use. Until something is installed, choosing confirms with every column ticked
 * and closing does nothing.
 */
#include "columnchoice.h"

#include "settings/appsettings.h"

namespace reports {

namespace {

ColumnChooser& Installed() {
    static ColumnChooser chooser;
    return chooser;
}

std::function<void()>& FindWindowCloser() {
    static std::function<void()> closer;
    return closer;
}

} // namespace

void SetFindWindowCloser(std::function<void()> closer) {
    FindWindowCloser() = std::move(closer);
}

void CloseFindWindows() {
    if (FindWindowCloser())
        FindWindowCloser()();
}

// The previous chooser is handed back so that the caller can put it back later.
ColumnChooser SetColumnChooser(ColumnChooser chooser) {
    ColumnChooser previous = std::move(Installed());
    Installed() = std::move(chooser);
    return previous;
}

bool ChooseColumns(const QStringList& captions, const QString& key) {
    return Installed() ? Installed()(captions, key) : true;
}

QString StoredTicks(const QString& key, int count) {
    if (count <= 0)
        return {};
    const QString ones(count, QLatin1Char('1'));
    const QString stored = settings::GetSetting(settings::SectionUser, key, ones).trimmed();
    // For example, a stored "01" with a count of 4 becomes "01" + "1111", cut to "0111"; a longer
    // stored text is cut to count characters.
    return (stored + ones).left(count);
}

} // namespace reports
