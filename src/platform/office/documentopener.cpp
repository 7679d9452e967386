#include "office/documentopener.h"

#include <QDesktopServices>
#include <QUrl>

namespace office {

namespace {

DocumentOpener& currentOpener() {
    static DocumentOpener opener;
    return opener;
}

} // namespace

bool openForUser(const QString& path) {
    if (currentOpener())
        return currentOpener()(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

DocumentOpener setDocumentOpener(DocumentOpener opener) {
    DocumentOpener old = std::move(currentOpener());
    currentOpener() = std::move(opener);
    return old;
}

} // namespace office
