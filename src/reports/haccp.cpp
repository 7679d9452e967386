/*
 * Turns a button index into a list of word-processor templates. For each template it opens the
 * file, fills its markers from the first row of the settings table and passes it to the shared
 * save-and-show step. GenerateHaccpDocuments drives the run, and MakeDocument makes one document
 * and tells it whether to go on. A single document reports its own success. The all-documents run
 * reports once at the end, after the equipment list.
 */
#include "haccp.h"

#include "registerprints.h"

#include "core/dbhelpers.h"
#include "core/printfinish.h"
#include "core/statustext.h"
#include "office/docxtemplate.h"
#include "office/officeerror.h"
#include "prompt/prompt.h"
#include "vb/clock.h"

#include <QFileInfo>

namespace reports {

QStringList HaccpTemplates(int index) {
    static const QStringList kAll = {
        QStringLiteral("Политика организации.docx"),
        QStringLiteral("План ХАССП.docx"),
        QStringLiteral("Приказ о создании рабочей группы ХАССП.docx"),
        QStringLiteral("План работы рабочей группы.docx"),
        QStringLiteral("Блок-схема-производства.docx"),
        QStringLiteral("Таблица анализа риска.docx"),
        QStringLiteral("Рабочий лист ХАССП.docx"),
    };
    // Index 8 is the all-documents button and the only case that yields more than one template.
    if (index == 8)
        return kAll;
    if (index >= 0 && index <= 4)
        return {kAll.at(index)};
    // Indices 6 and 7 shift down by one past the gap at 5, so 6 gives "Таблица анализа риска.docx"
    // and 7 gives "Рабочий лист ХАССП.docx". Index 5 and any out-of-range index fall through to
    // the empty list.
    if (index == 6 || index == 7)
        return {kAll.at(index - 1)};
    return {};
}

QString HaccpTemplateFolder() {
    return QStringLiteral("Шаблоны ХАССП");
}

QString DirectorInitials(const std::optional<QString>& firstName,
                         const std::optional<QString>& patronymic,
                         const std::optional<QString>& surname) {
    // Each part after the first brings its own leading point. So "Иван", "Петрович" and "Сидоров"
    // give "И.П.Сидоров". Only the first letter of the first name and of the patronymic is kept;
    // the surname is kept whole.
    QString value;
    if (firstName)
        value += firstName->left(1);
    if (patronymic)
        value += QLatin1Char('.') + patronymic->left(1);
    if (surname)
        value += QLatin1Char('.') + *surname;
    return value;
}

QString HaccpValue(const QString& text) {
    QString value = text;
    // CR LF pairs must be replaced before lone CRs; done the other way round, each pair would
    // become two line breaks.
    value.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    value.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return value;
}

namespace {

// A NULL column becomes an absent part, which DirectorInitials then leaves out; an empty string
// still counts as a present part.
std::optional<QString> Text(const db::Value& value) {
    if (value.isNull())
        return std::nullopt;
    return value.toString();
}

// The markers and their values from the settings row; nothing when there is no row.
std::optional<office::DocxTemplate::Markers> ReadMarkers() {
    db::Database* database = core::CurrentDatabase();
    if (!database)
        return std::nullopt;
    std::optional<db::Row> row;
    // A failing query is logged and swallowed, so it ends the same way as an empty table: no
    // markers, and the caller shows its "no information" warning.
    try {
        row = database->queryFirst(QStringLiteral(
            "SELECT Naim AS naim, ImDir AS imdir, OtchDir AS otchdir, FamDir AS famdir FROM INF"));
    } catch (const std::exception& e) {
        core::LogSwallowedError(QStringLiteral("HACCP"), e);
    }
    if (!row)
        return std::nullopt;
    return office::DocxTemplate::Markers{
        {QStringLiteral("<ДОО>"), HaccpValue(row->at(0).toString())},
        {QStringLiteral("<ФИОЗавДОО>"),
         HaccpValue(DirectorInitials(Text(row->at(1)), Text(row->at(2)), Text(row->at(3))))},
        {QStringLiteral("<ДатаТек>"), vb::Clock::today().toString(QStringLiteral("dd.MM.yyyy"))},
    };
}

enum class Outcome { Next, Stop };

Outcome MakeDocument(const QString& fileName, bool single) {
    const QString path = core::TemplatePath(HaccpTemplateFolder() + QLatin1Char('/') + fileName);
    if (!QFileInfo::exists(path)) {
        core::ShowStatusText(QStringLiteral("Печатная форма документа не выполнена."));
        prompt::warning(QStringLiteral("Шаблон документа по ХАССП не найден. Без шаблона документ "
                                       "не может быть распечатан."));
        // A missing template ends a single-document run. In the all-documents run the warning is
        // shown and the next template is still tried.
        return single ? Outcome::Stop : Outcome::Next;
    }
    std::optional<office::DocxTemplate> document;
    try {
        document = office::DocxTemplate::open(path);
    } catch (const office::OfficeError& e) {
        // A template the user or a disk damaged is no fault of the program: it is named, and
        // nothing of it is printed.
        core::ShowStatusText(QStringLiteral("Печатная форма документа не выполнена."));
        prompt::critical(QStringLiteral("Шаблон документа по ХАССП \"%1\" не удалось прочитать: "
                                        "%2 Документ не распечатан. Замените шаблон в папке "
                                        "\"%3\".")
                             .arg(fileName, e.message(), QFileInfo(path).absolutePath()));
        return Outcome::Stop;
    }
    const std::optional<office::DocxTemplate::Markers> markers = ReadMarkers();
    if (!markers) {
        core::ShowStatusText(QStringLiteral("Готово."));
        prompt::warning(QStringLiteral("Произошла непредвиденная ошибка. Нет информации для "
                                       "заполнения. Проверьте полноту и корректность заполнения "
                                       "информации в программе и попробуйте снова."));
        return Outcome::Stop;
    }
    core::ShowStatusText(QStringLiteral("Идет заполнение текстовых полей в документе..."));
    document->fill(*markers);
    core::ShowStatusText(QStringLiteral("Сохранение документа..."));
    const core::PrintedDocument done =
        core::SaveAndShow([&document](const QString& target) { document->save(target); },
                          QFileInfo(fileName).completeBaseName(), QStringLiteral(".docx"));
    // An unsaved document stops the run in either mode, so later templates and the equipment list
    // are not made.
    if (!done.saved) {
        core::ShowStatusText(
            QStringLiteral("Печатная форма документа выполнена, но не сохранена."));
        prompt::information(
            QStringLiteral("Печатная форма документа выполнена, но не сохранена в файле."));
        return Outcome::Stop;
    }
    core::ShowStatusText(QStringLiteral("Печатная форма выполнена и сохранена."));
    // In the all-documents run each success stays silent; the summary message after the loop
    // stands for all of them.
    if (single)
        prompt::information(QStringLiteral("Печатная форма выполнена и сохранена в файле \"") +
                            done.fileName + QStringLiteral("\"."));
    return Outcome::Next;
}

} // namespace

void GenerateHaccpDocuments(int index) {
    const QStringList templates = HaccpTemplates(index);
    // Index 5 and unknown indices give no templates and return without any status or message.
    if (templates.isEmpty())
        return;
    const bool all = index == 8;
    core::ShowStatusText(all ? QStringLiteral("Идет формирование печатных форм документов...")
                             : QStringLiteral("Идет формирование печатной формы документа..."));
    for (const QString& fileName : templates)
        if (MakeDocument(fileName, !all) == Outcome::Stop)
            return;
    // Reached only when no document answered Stop: every template was either made or, when
    // missing, skipped with a warning.
    if (all) {
        PrintEquipmentList();
        prompt::information(QStringLiteral("Печатные формы документов по ХАССП выполнены."));
    }
}

} // namespace reports
