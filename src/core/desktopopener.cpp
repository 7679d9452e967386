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

void OpenUrlInDesktop(const QUrl& url, office::NotShown notShown) {
    if (!current()) {
        office::openInDesktop(url, std::move(notShown));
        return;
    }
    if (!current()(url) && notShown)
        notShown();
}

void OpenInDesktop(const QString& path, office::NotShown notShown) {
    OpenUrlInDesktop(QUrl::fromLocalFile(path), std::move(notShown));
}

DesktopOpener SetDesktopOpener(DesktopOpener opener) {
    DesktopOpener old = std::move(current());
    current() = std::move(opener);
    return old;
}

} // namespace core
