#include "desktopopener.h"

#include "office/documentopener.h"

#include <QUrl>

namespace core {

namespace {

DesktopOpener& current() {
    static DesktopOpener opener;
    return opener;
}

} // namespace

bool OpenInDesktop(const QString& path) {
    const QUrl url = QUrl::fromLocalFile(path);
    return current() ? current()(url) : office::openInDesktop(url);
}

bool OpenUrlInDesktop(const QUrl& url) {
    return current() ? current()(url) : office::openInDesktop(url);
}

DesktopOpener SetDesktopOpener(DesktopOpener opener) {
    DesktopOpener old = std::move(current());
    current() = std::move(opener);
    return old;
}

} // namespace core
