// The seasonal loss percentages: the periods of the year with the loss that applies to a
// product in each, for every product under its heading or for the product chosen.
#include "referenceprint.h"

#include "printcells.h"

#include "core/dbhelpers.h"
#include "core/printfinish.h"
#include "core/statustext.h"
#include "prompt/prompt.h"

#include <QFileInfo>

namespace reports {

namespace {

using office::CellRange;

// "dd.mm" of a day of the month and a month counted from 0.
QString DayMonth(const db::Value& day, const db::Value& month) {
    // Example: day 5 and month 2 give "05.03". Both values arrive as numbers and are truncated to
    // int.
    return QStringLiteral("%1.%2")
        .arg(static_cast<int>(day.toDouble()), 2, 10, QLatin1Char('0'))
        .arg(static_cast<int>(month.toDouble()) + 1, 2, 10, QLatin1Char('0'));
}

// The loop reads columns by position: 0 to 3 are the start and end day and month, 4 is the
// percentage and 5 is the product name. The trailing space lets a WHERE or ORDER BY clause be
// appended.
const QString kSelect =
    QStringLiteral("SELECT s.day_n AS day_n, s.mes_n AS mes_n, s.day_o AS day_o, s.mes_o AS mes_o, "
                   "s.proz AS proz, p.pname AS pname FROM sezon AS s JOIN products AS p "
                   "ON p.id = s.id_product ");

// Asks about a missing template, naming it by its short name; answers whether to go on and
// whether to use the template.
bool TemplateOrConsent(const QString& fileName, const QString& shownName, bool& useTemplate) {
    // useTemplate reports whether the template file exists. If it does not, the answer is true
    // only for Yes, which means printing without a template; the default button is No.
    useTemplate = QFileInfo::exists(core::TemplatePath(fileName));
    if (useTemplate)
        return true;
    return prompt::question(
               QStringLiteral("Шаблон справочника не найден! Он должен находиться в файле \"") +
                   shownName +
                   QStringLiteral("\" в папке \"Шаблоны\". Выполнить печать без шаблона?"),
               prompt::Buttons::YesNo, prompt::Answer::No,
               prompt::Icon::Warning) == prompt::Answer::Yes;
}

} // namespace

void PrintSeasonalLosses(const ReferencePrintInput& in) {
    db::Database* database = core::CurrentDatabase();
    // Without an open database the print ends with no message.
    if (!database)
        return;
    if (core::CountRows(QStringLiteral("SELECT id_product FROM sezon")) == 0) {
        prompt::warning(QStringLiteral("Справочник пуст. Печать невозможна."));
        return;
    }
    const prompt::Answer answer = prompt::question(
        QStringLiteral("Печатать справочник \"Сезонные проценты потерь\" по продуктам? \"Да\" - по "
                       "всем, \"Нет\" - по выбранному, \"Отмена\" - не печатать."),
        prompt::Buttons::YesNoCancel, prompt::Answer::No);
    if (answer == prompt::Answer::Cancel)
        return;
    const bool all = answer == prompt::Answer::Yes;
    // The per-product print needs rows in the window's list, and an empty list stops it before any
    // workbook is made.
    if (!all && in.master.rows.empty()) {
        prompt::warning(QStringLiteral("У выбранного продукта нет данных. Печать невозможна."));
        return;
    }
    const QString templateFile =
        all ? QStringLiteral("Справочник Сезонные проценты потерь (шаблон) все.xlsx")
            : QStringLiteral("Справочник Сезонные проценты потерь (шаблон).xlsx");
    const QString shownName = all ? QStringLiteral("Сезонные проценты потерь все.xlsx")
                                  : QStringLiteral("Сезонные проценты потерь.xlsx");
    bool useTemplate = true;
    if (!TemplateOrConsent(templateFile, shownName, useTemplate))
        return;
    core::ShowStatusText(QStringLiteral("Идет создание печатной формы справочника."));
    office::Workbook book = StartWorkbook(core::TemplatePath(templateFile), useTemplate);
    office::Sheet& sheet = book.activeSheet();
    // A filter index below 0 means no product was chosen. In that case only the all-products print
    // runs a query, and the per-product print saves just the title.
    const bool chosen = in.filterIndex >= 0;
    if (!all && chosen) {
        sheet.setValue(2, 1, QStringLiteral("Продукт: ") + in.filterText);
        sheet.merge(CellRange::of(2, 1, 2, 4));
    }
    Title(sheet, 1, 4, QStringLiteral("Сезонные проценты потерь"), 14);
    sheet.setHAlign(CellRange::cell(1, 1), office::HAlign::General);
    sheet.setVAlign(CellRange::cell(1, 1), office::VAlign::Bottom);

    int i = -1;
    if (all || chosen) {
        const db::RowSet rows =
            all ? database->query(kSelect + QStringLiteral("ORDER BY p.pname"))
                : database->query(kSelect + QStringLiteral("WHERE s.id_product = ?"),
                                  {db::Value(static_cast<long long>(in.filterId))});
        QString lastName;
        for (const db::Row& row : rows) {
            // i is the offset from row 5. With all products, sorted by name, each new name first
            // takes a bold heading row merged over four columns, which advances i. The period
            // number is then i, so the count runs on across headings; the single product's periods
            // are numbered from 1.
            ++i;
            const QString name = row.at(5).toString();
            if (all && name != lastName) {
                sheet.merge(CellRange::of(i + 5, 1, i + 5, 4));
                sheet.setValue(i + 5, 1, name);
                sheet.setBold(CellRange::cell(i + 5, 1), true);
                lastName = name;
                ++i;
            }
            sheet.setValue(i + 5, 1, static_cast<double>(all ? i : i + 1));
            sheet.setValue(i + 5, 2, DayMonth(row.at(0), row.at(1)));
            sheet.setValue(i + 5, 3, DayMonth(row.at(2), row.at(3)));
            WriteStored(sheet, i + 5, 4, row.at(4));
        }
    }
    // i stays -1 when nothing was written, and then no frame is drawn.
    if (i >= 0)
        Frame(sheet, 5, 1, i + 5, 4);
    // Colons are removed from the product text used in the saved name.
    QString stem = all ? QStringLiteral("Справочник \"Сезонные проценты потерь\" все")
                       : QStringLiteral("Справочник \"Сезонные проценты потерь\" по продукту ") +
                             QString(in.filterText).remove(QLatin1Char(':'));
    FinishPrint(book, stem, EndTextsOf(QStringLiteral("справочника")));
}

} // namespace reports
