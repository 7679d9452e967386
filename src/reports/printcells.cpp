#include "printcells.h"

#include "core/actionlog.h"
#include "core/fileutils.h"
#include "core/printfinish.h"
#include "core/statustext.h"
#include "office/officeerror.h"
#include "prompt/prompt.h"
#include "settings/datafolder.h"
#include "templatecatalog.h"
#include "vb/vb.h"

#include <QFileInfo>

#include <algorithm>

namespace reports {

office::Workbook StartWorkbook(const QString& templatePath, bool useTemplate) {
    if (useTemplate && QFileInfo::exists(templatePath))
        return core::OpenTemplateWorkbook(templatePath);
    core::ShowStatusText(QStringLiteral("Создаем рабочий лист"));
    return office::Workbook();
}

void NameSheet(office::Sheet& sheet, const QString& name) {
    try {
        sheet.setName(name);
    } catch (const office::OfficeError& e) {
        core::WriteLog(QStringLiteral("Лист печатной формы не переименован: ") + e.message());
    }
}

void FinishPrint(office::Workbook& book, const QString& stem, const EndTexts& texts) {
    const core::PrintedDocument done = core::SaveAndShowWorkbook(book, core::SafeFileName(stem));
    if (done.saved) {
        prompt::information(texts.savedMessage.arg(done.fileName));
        core::ShowStatusText(texts.savedStatus);
    } else {
        prompt::information(texts.unsavedMessage);
        core::ShowStatusText(texts.unsavedStatus);
    }
}

QString OneLine(const QString& text) {
    QString line = text;
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return line;
}

void WriteListCell(office::Sheet& sheet, int row, int col, const QString& text) {
    if (!text.trimmed().isEmpty() && vb::IsNumeric(text)) {
        QString pointed = text;
        pointed.replace(QLatin1Char(','), QLatin1Char('.'));
        sheet.setValue(row, col, vb::Val(pointed));
        return;
    }
    WriteListText(sheet, row, col, text);
}

void WriteListText(office::Sheet& sheet, int row, int col, const QString& text) {
    if (text.isEmpty())
        return;
    sheet.setValue(row, col, OneLine(text));
}

void WriteStored(office::Sheet& sheet, int row, int col, const db::Value& value) {
    if (value.isNull())
        return;
    if (value.isNumber())
        sheet.setValue(row, col, value.toDouble());
    else
        sheet.setValue(row, col, OneLine(value.toString()));
}

void Frame(office::Sheet& sheet, int firstRow, int firstCol, int lastRow, int lastCol) {
    if (lastRow < firstRow || lastCol < firstCol)
        return;
    sheet.setTableBorders(office::CellRange::of(firstRow, firstCol, lastRow, lastCol));
}

void HeadingCell(office::Sheet& sheet, int row, int col, const QString& text) {
    const office::CellRange cell = office::CellRange::cell(row, col);
    sheet.setValue(row, col, text);
    sheet.setBold(cell, true);
    sheet.setWrap(cell, true);
    sheet.setHAlign(cell, office::HAlign::Center);
    sheet.setVAlign(cell, office::VAlign::Center);
    sheet.setColumnWidth(col, 16);
}

void Title(office::Sheet& sheet, int row, int lastCol, const QString& text, double size) {
    const office::CellRange range = office::CellRange::of(row, 1, row, std::max(1, lastCol));
    sheet.setValue(row, 1, text);
    sheet.merge(range);
    sheet.setBold(range, true);
    sheet.setFontSize(range, size);
    sheet.setHAlign(range, office::HAlign::Center);
    sheet.setVAlign(range, office::VAlign::Center);
}

office::Workbook DocumentBook(const QString& templateFile) {
    const QString path = core::TemplatePath(templateFile);
    if (!QFileInfo::exists(path)) {
        try {
            templates::WriteTemplate(settings::dataPath(QStringLiteral("Шаблоны")), templateFile);
        } catch (const office::OfficeError& e) {
            core::WriteLog(QStringLiteral("Шаблон не записан: ") + e.message());
        }
    }
    return core::OpenTemplateWorkbook(path);
}

} // namespace reports
