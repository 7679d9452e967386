// Writes the program's templates into the folder given: snedara_maketemplates <folder>.
#include "office/officeerror.h"
#include "templatecatalog.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream err(stderr);
    if (args.size() != 2) {
        err << "usage: snedara_maketemplates <folder>\n";
        return 2;
    }
    // An OfficeError from WriteTemplates is printed to stderr, and exit code 1 sets it apart from
    // 2, a wrong call.
    try {
        templates::WriteTemplates(args.at(1));
    } catch (const office::OfficeError& e) {
        err << e.message() << '\n';
        return 1;
    }
    return 0;
}
