// Legacy .xls workbooks for import: read by the child program snedara-xlsreader (libfreexl
// behind a record scan of our own), with a time and memory limit, so that a damaged file
// ends in a message, never in a crash of the program. Sheet names and cell values only,
// which is all an import reads from them; the first sheet is the active one.
#include "office/calcengine.h"
#include "office/officeerror.h"
#include "office/sheetloader.h"
#include "office/workbookreader.h"
#include "office/xlsprotocol.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

#include <cmath>

namespace office {

namespace {

// As for .xlsx books: more than a kitchen's book holds is refused, not read.
constexpr qsizetype kMaxOutput = 64LL * 1024 * 1024;
// Counts every cell record of the book across all sheets (N, T, D and F), repeats of the same cell
// included.
constexpr std::size_t kMaxCells = 500'000;

// One setting for the whole process. readXls copies it when it starts, so a change made during a
// read does not affect that read.
WorkbookReader::XlsReader& currentXlsReader() {
    static WorkbookReader::XlsReader reader;
    return reader;
}

// An empty program means snedara-xlsreader in the running program's folder.
QString readerProgram() {
    const QString set = currentXlsReader().program;
    if (!set.isEmpty())
        return set;
    return QDir(QCoreApplication::applicationDirPath())
        .filePath(QStringLiteral("snedara-xlsreader"));
}

// Adds the day's fraction to the date's serial. For example, 12:00:00 adds 43200000 / 86400000 =
// 0.5.
double serialOf(const QDateTime& moment) {
    const QDate d = moment.date();
    return dateToSerial(d.year(), d.month(), d.day()) +
           moment.time().msecsSinceStartOfDay() / 86400000.0;
}

// Turns the child's whole output into a Workbook. The book starts with its one required sheet
// renamed as a placeholder. run removes it once real sheets exist, because removeSheet refuses the
// last sheet. The three date and time number formats are interned once, in the constructor.
class XlsOutput {
public:
    XlsOutput(const QString& file, const QByteArray& out) : file_(file), out_(out) {
        book_.setFileName(file);
        book_.sheet(0).setName(QStringLiteral("__пусто__"));
        auto style = [&](const char* format) {
            CellStyle s;
            s.numberFormat = QString::fromLatin1(format);
            return book_.stylePool()->intern(s);
        };
        dateStyle_ = style("dd.mm.yyyy");
        momentStyle_ = style("dd.mm.yyyy h:mm:ss");
        timeStyle_ = style("h:mm:ss");
    }

    // Lines end at '\n', and a last line without one is still read. The first line must equal the
    // header exactly. Reading stops at END, and anything after it is ignored. Output without END,
    // or without any S record, is taken as damaged.
    Workbook run() {
        qsizetype pos = 0;
        bool first = true;
        bool ended = false;
        while (pos < out_.size() && !ended) {
            qsizetype end = out_.indexOf('\n', pos);
            if (end < 0)
                end = out_.size();
            const QByteArray line = out_.mid(pos, end - pos);
            pos = end + 1;
            if (first) {
                if (line != QByteArray(xlsprotocol::kHeader.data(),
                                       static_cast<qsizetype>(xlsprotocol::kHeader.size())))
                    damaged();
                first = false;
                continue;
            }
            ended = line == "END";
            if (!ended)
                record(line.split('\t'));
        }
        if (!ended)
            damaged();
        if (loader_)
            loader_->finish();
        if (book_.sheetCount() < 2)
            damaged();
        book_.removeSheet(0);
        book_.setActiveSheet(0);
        book_.calc().acceptStoredValues();
        return std::move(book_);
    }

    [[noreturn]] void damaged() const {
        throw OfficeError(
            QStringLiteral("Книга \"%1\" повреждена или имеет неизвестный формат.").arg(file_));
    }

private:
    // Undoes the protocol's escapes, then decodes the bytes as UTF-8.
    static QString text(const QByteArray& field) {
        const std::string s =
            xlsprotocol::unescape(std::string_view(field.constData(), field.size()));
        return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
    }

    // A cell record needs an earlier S record and row and column numbers from 1 up to kMaxRows and
    // kMaxColumns. For example, "N\t0\t1\t5" has row 0 and is refused as damaged.
    Sheet::Cell& cell(const QList<QByteArray>& f) {
        if (!loader_ || f.size() < 3)
            damaged();
        bool ok1 = false;
        bool ok2 = false;
        const int row = f[1].toInt(&ok1);
        const int col = f[2].toInt(&ok2);
        if (!ok1 || !ok2 || row < 1 || col < 1 || row > kMaxRows || col > kMaxColumns)
            damaged();
        if (++cells_ > kMaxCells)
            throw OfficeError(QStringLiteral("Книга \"%1\" слишком велика для чтения.").arg(file_));
        return loader_->cell(row, col);
    }

    // Each kind must come with its exact field count, and anything else is damaged. An S record
    // finishes the previous sheet's loader first. A name addSheet refuses, such as one already
    // taken, counts as damage. An N field that does not parse leaves the cell without a value.
    // Text length is summed over the whole book against 16,000,000 characters, and an empty text
    // sets nothing.
    void record(const QList<QByteArray>& f) {
        const QByteArray& kind = f[0];
        if (kind == "S" && f.size() == 2) {
            if (loader_)
                loader_->finish();
            try {
                sheet_ = &book_.addSheet(text(f[1]));
            } catch (const OfficeError&) {
                damaged();
            }
            loader_ = std::make_unique<SheetLoader>(*sheet_);
        } else if (kind == "N" && f.size() == 4) {
            bool ok = false;
            const double d = f[3].toDouble(&ok);
            Sheet::Cell& c = cell(f);
            if (!std::isfinite(d))
                c.value = ErrorValue{QStringLiteral("#NUM!")};
            else if (ok)
                c.value = d;
        } else if (kind == "T" && f.size() == 4) {
            const QString t = text(f[3]);
            chars_ += t.size();
            if (chars_ > 16'000'000)
                throw OfficeError(
                    QStringLiteral("Книга \"%1\" слишком велика для чтения.").arg(file_));
            Sheet::Cell& c = cell(f);
            if (!t.isEmpty())
                c.value = t;
        } else if (kind == "D" && f.size() == 5) {
            date(f);
        } else if (kind == "F" && f.size() == 3) {
            // A formula: the format gives no value of its own, and none is made up.
            Sheet::Cell& c = cell(f);
            c.value = CellValue();
            c.formula = std::make_unique<Formula>(Formula::opaque(QString()));
        } else {
            damaged();
        }
    }

    // "d" is taken at midnight, "t" on 1899-12-30, and any other kind as "yyyy-MM-dd HH:mm:ss". A
    // value that does not parse still counts towards kMaxCells but leaves the cell unchanged.
    void date(const QList<QByteArray>& f) {
        const QString t = text(f[3]);
        QDateTime m;
        std::uint32_t style = momentStyle_;
        if (f[4] == "d") {
            m = QDateTime(QDate::fromString(t, Qt::ISODate), QTime(0, 0));
            style = dateStyle_;
        } else if (f[4] == "t") {
            m = QDateTime(QDate(1899, 12, 30), QTime::fromString(t, Qt::ISODate));
            style = timeStyle_;
        } else {
            m = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        }
        Sheet::Cell& c = cell(f);
        if (m.isValid()) {
            c.value = serialOf(m);
            c.style = style;
        }
    }

    // Only a reference to the output is held, so the byte array must outlive this object. readXls
    // keeps it alive until run returns.
    QString file_;
    const QByteArray& out_;
    Workbook book_;
    Sheet* sheet_ = nullptr;
    std::unique_ptr<SheetLoader> loader_;
    std::size_t cells_ = 0;
    qint64 chars_ = 0;
    std::uint32_t dateStyle_ = 0;
    std::uint32_t momentStyle_ = 0;
    std::uint32_t timeStyle_ = 0;
};

} // namespace

WorkbookReader::XlsReader WorkbookReader::xlsReader() {
    return currentXlsReader();
}

void WorkbookReader::setXlsReader(const XlsReader& reader) {
    currentXlsReader() = reader;
}

// The child's error output is discarded. Its standard output is drained every 50 ms while it runs,
// checked against kMaxOutput and the timeout, and the child is killed when either is exceeded.
// Exit code 2 with an E record maps the reasons "protected", "large" and "missing" to their own
// messages. Any other reason, any other non-zero code, or a crash counts as a damaged file.
Workbook WorkbookReader::readXls(const QString& path) {
    const QString file = QFileInfo(path).fileName();
    const XlsReader settings = currentXlsReader();
    QProcess child;
    child.setProgram(readerProgram());
    child.setArguments({QStringLiteral("--memory-mb"), QString::number(settings.memoryMb),
                        QStringLiteral("--cpu-seconds"), QString::number(settings.cpuSeconds),
                        QFileInfo(path).absoluteFilePath()});
    child.setStandardErrorFile(QProcess::nullDevice());
    child.start(QIODevice::ReadOnly);
    if (!child.waitForStarted(10000))
        throw OfficeError(QStringLiteral("Не найдена программа чтения книг Excel 97-2003 "
                                         "(snedara-xlsreader): книга \"%1\" не прочитана.")
                              .arg(file));
    QByteArray out;
    QElapsedTimer clock;
    clock.start();
    auto stop = [&](const QString& message) {
        child.kill();
        child.waitForFinished(5000);
        throw OfficeError(message.arg(file));
    };
    while (!child.waitForFinished(50) && child.state() != QProcess::NotRunning) {
        out += child.readAllStandardOutput();
        if (out.size() > kMaxOutput)
            stop(QStringLiteral("Книга \"%1\" слишком велика для чтения."));
        if (clock.elapsed() > settings.timeoutMs)
            stop(QStringLiteral("Книга \"%1\" читается слишком долго и, видимо, повреждена."));
    }
    out += child.readAllStandardOutput();
    XlsOutput reader(file, out);
    // A crash of the child (a signal, a broken limit) is a damaged file, not ours.
    if (child.exitStatus() == QProcess::CrashExit)
        reader.damaged();
    if (child.exitCode() == 2 && out.startsWith("E\t")) {
        const QByteArray reason = out.mid(2).trimmed();
        if (reason == "protected")
            throw OfficeError(
                QStringLiteral("Книга \"%1\" защищена паролем. Снимите защиту и повторите.")
                    .arg(file));
        if (reason == "large")
            throw OfficeError(QStringLiteral("Книга \"%1\" слишком велика для чтения.").arg(file));
        if (reason == "missing")
            throw OfficeError(QStringLiteral("Файл \"%1\" не найден или недоступен.").arg(file));
        reader.damaged();
    }
    if (child.exitCode() != 0)
        reader.damaged();
    return reader.run();
}

} // namespace office
