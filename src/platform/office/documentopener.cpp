#include "office/documentopener.h"

#include <QDesktopServices>
#include <QUrl>

namespace office {

namespace {

DocumentOpener& current() {
    static DocumentOpener opener;
    return opener;
}

} // namespace

void openForUser(const QString& path) {
    if (current())
        current()(path);
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

DocumentOpener setDocumentOpener(DocumentOpener opener) {
    DocumentOpener old = std::move(current());
    current() = std::move(opener);
    return old;
}

} // namespace office
