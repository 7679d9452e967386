// Builds the user manual's PDF from its Markdown text, the same text giving the same file:
// the document carries a fixed date and no other trace of when or where it was made.
//
//   snedara_makemanual <text.md> <manual.pdf>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QHashFunctions>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTextStream>

#include <cstdio>

namespace {

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Qt stamps the moment of writing into the document's information; a fixed moment keeps two
// builds of the same text alike to the byte.
QByteArray withFixedDate(QByteArray pdf) {
    static const QRegularExpression date(QStringLiteral("\\(D:[0-9]{14}[^)]*\\)"));
    QString text = QString::fromLatin1(pdf);
    QRegularExpressionMatchIterator it = date.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        QString fixed = QStringLiteral("(D:20260101000000Z");
        fixed = fixed.leftJustified(m.capturedLength() - 1, QLatin1Char(' ')) + QLatin1Char(')');
        text.replace(m.capturedStart(), m.capturedLength(), fixed);
    }
    return text.toLatin1();
}

} // namespace

int main(int argc, char** argv) {
    // Fonts are written in the order of a hash: the same order on every run.
    QHashSeed::setDeterministicGlobalSeed();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: snedara_makemanual <text.md> <manual.pdf>\n");
        return 2;
    }
    const QByteArray source = readAll(args[1]);
    if (source.isEmpty()) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(args[1]));
        return 1;
    }
    QTextDocument document;
    document.setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    document.setDefaultStyleSheet(QStringLiteral("h1 { color: #2e6b3f; } h2 { color: #2e6b3f; }"));
    document.setMarkdown(QString::fromUtf8(source));

    const QString temporary = args[2] + QStringLiteral(".tmp");
    {
        QPdfWriter writer(temporary);
        writer.setTitle(QStringLiteral("Снедара. Руководство пользователя"));
        writer.setCreator(QStringLiteral("Снедара"));
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(20, 15, 15, 15), QPageLayout::Millimeter));
        writer.setResolution(300);
        document.print(&writer);
    }
    const QByteArray pdf = withFixedDate(readAll(temporary));
    QFile::remove(temporary);
    QFile out(args[2]);
    if (pdf.isEmpty() || !out.open(QIODevice::WriteOnly) || out.write(pdf) != pdf.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(args[2]));
        return 1;
    }
    return 0;
}
