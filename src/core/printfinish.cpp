#include "printfinish.h"

#include "actionlog.h"
#include "office/cellfit.h"
#include "office/documentopener.h"
#include "office/officeerror.h"
#include "office/pagefit.h"
#include "office/pageflow.h"
#include "prompt/prompt.h"
#include "settings/datafolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>

#include <sys/stat.h>
#include <unistd.h>

namespace core {

QString TemplatePath(const QString& fileName) {
    return settings::dataPath(QStringLiteral("Шаблоны/") + fileName);
}

QString DocumentsFolder() {
    const QString documents = settings::dataPath(QStringLiteral("Документы"));
    return QFileInfo(documents).isDir() ? documents : settings::dataFolder();
}

QString FreeDocumentPath(const QString& folder, const QString& stem, const QString& suffix) {
    const QDir dir(folder);
    QString path = dir.filePath(stem + suffix);
    for (int n = 1; QFileInfo::exists(path); ++n)
        path = dir.filePath(QStringLiteral("%1 (%2)%3").arg(stem).arg(n).arg(suffix));
    return path;
}

office::Workbook OpenTemplateWorkbook(const QString& templatePath, const QStringList& sheetNames) {
    try {
        return office::Workbook::open(templatePath);
    } catch (const office::OfficeError& e) {
        WriteLog(QStringLiteral("Шаблон не прочитан, печать в пустую книгу: ") + e.message());
    }
    office::Workbook book;
    if (!sheetNames.isEmpty())
        book.sheet(0).setName(sheetNames.first());
    for (int i = 1; i < sheetNames.size(); ++i)
        book.addSheet(sheetNames.at(i));
    return book;
}

namespace {

// Whether the folder is the user's own and closed to others: made here when missing, a
// folder of another user (or a link) is never taken.
bool ownPrivateFolder(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    return (st.st_mode & 0777) == 0700 || ::chmod(name.constData(), 0700) == 0;
}

// The user's own folder in the temporary location for copies that could not be saved in
// "Документы"; another user's copies never meet them there. When the name is taken by
// someone else, a new folder of a name nobody can foresee. "" when none can be made.
QString UnsavedCopyFolder() {
    const QDir temp(QStandardPaths::writableLocation(QStandardPaths::TempLocation));
    const QString own = temp.filePath(QStringLiteral("snedara-unsaved-%1").arg(::geteuid()));
    if (ownPrivateFolder(own))
        return own;
    QByteArray pattern = QFile::encodeName(temp.filePath(QStringLiteral("snedara-unsaved-XXXXXX")));
    if (::mkdtemp(pattern.data()) == nullptr)
        return {};
    return QFile::decodeName(pattern);
}

QString ErrorText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const office::OfficeError& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("неизвестная ошибка");
    }
}

} // namespace

QString DocumentNotShownText(const QString& path) {
    return QStringLiteral("Документ не удалось открыть: на компьютере не найдена программа для "
                          "просмотра таких файлов. Документ находится в файле: ") +
           QDir::toNativeSeparators(path);
}

PrintedDocument SaveAndShow(const std::function<void(const QString& path)>& save,
                            const QString& stem, const QString& suffix) {
    PrintedDocument result;
    const QString path = FreeDocumentPath(DocumentsFolder(), stem, suffix);
    try {
        save(path);
        result.saved = true;
        result.path = path;
        result.fileName = QFileInfo(path).fileName();
    } catch (...) {
        result.error = ErrorText(std::current_exception());
        WriteLog(QStringLiteral("Документ не сохранен: ") + result.error);
        const QString folder = UnsavedCopyFolder();
        try {
            if (folder.isEmpty())
                throw std::runtime_error("нет папки для временной копии");
            const QString copy = FreeDocumentPath(folder, stem, suffix);
            save(copy);
            result.path = copy;
        } catch (...) {
            WriteLog(QStringLiteral("Не удалось записать и временную копию документа: ") +
                     ErrorText(std::current_exception()));
            return result;
        }
    }
    office::openForUser(result.path,
                        [path = result.path] { prompt::warning(DocumentNotShownText(path)); });
    return result;
}

PrintedDocument SaveAndShowWorkbook(office::Workbook& book, const QString& stem) {
    for (int i = 0; i < book.sheetCount(); ++i) {
        office::MakeRoomForValues(book.sheet(i));
        office::MakeRoomForTexts(book.sheet(i));
        office::SpreadAcrossPages(book.sheet(i));
        office::BreakPagesDown(book.sheet(i));
        office::PrintContinuationOverItsRows(book.sheet(i));
    }
    return SaveAndShow([&book](const QString& path) { book.save(path); }, stem,
                       QStringLiteral(".xlsx"));
}

} // namespace core
