// Packs files into a ZIP archive under their base names, with UTF-8 names: the build makes
// the example reference-data package with it.
#include "office/officeerror.h"
#include "office/zippackage.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: snedara_packfolder ARCHIVE.zip FILE...\n");
        return 2;
    }
    office::ZipPackage package;
    for (const QString& path : args.mid(1)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
            return 1;
        }
        package.setEntry(QFileInfo(path).fileName(), file.readAll());
    }
    try {
        package.write(args.first());
    } catch (const office::OfficeError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
