#include "referenceprint.h"

#include "columnchoice.h"
#include "printcells.h"
#include "printnames.h"

#include "core/globals.h"
#include "core/printfinish.h"
#include "core/statustext.h"
#include "prompt/prompt.h"

#include <QFileInfo>

#include <algorithm>

namespace reports {

namespace {

const QString& EmptyBookText() {
    static const QString text = QStringLiteral("Справочник пуст. Печать невозможна.");
    return text;
}

// The key of the first selected row: its cell in the last column ("id").
qlonglong SelectedKey(const ListSnapshot& list) {
    return list.selectedText(static_cast<int>(list.captions.size()) - 1).toLongLong();
}

// The keys of the rows printed: the selected ones, or every row when none is selected.
QVariantList RowKeys(const ListSnapshot& list, int fromEnd = 0) {
    const int column = static_cast<int>(list.captions.size()) - 1 - fromEnd;
    QVariantList keys;
    for (int row = 0; row < static_cast<int>(list.rows.size()); ++row)
        if (list.selected.empty() || list.isSelected(row))
            keys << list.rows.at(static_cast<std::size_t>(row)).value(column).toLongLong();
    return keys;
}

QString MissingTemplateQuestion(const QString& kindWord, const QString& fileName) {
    return QStringLiteral("Шаблон ") + kindWord +
           QStringLiteral(" не найден! Он должен находиться в файле \"") + fileName +
           QStringLiteral("\" в папке \"Шаблоны\". Выполнить печать без шаблона?");
}

// Asks whether to print without the missing template; answers whether to go on, and sets
// withoutTemplate when the template is missing.
bool TemplateOrConsent(const QString& kindWord, const QString& fileName, bool& withoutTemplate) {
    withoutTemplate = false;
    if (QFileInfo::exists(core::TemplatePath(fileName)))
        return true;
    if (prompt::question(MissingTemplateQuestion(kindWord, fileName), prompt::Buttons::YesNo,
                         prompt::Answer::No, prompt::Icon::Warning) != prompt::Answer::Yes)
        return false;
    withoutTemplate = true;
    return true;
}

void CalculationCard(const ListSnapshot& list) {
    const prompt::Answer answer = prompt::question(
        QStringLiteral("Печатать Калькуляционную карточку в Excel? \"Да\" - на 100 г, \"Нет\" - "
                       "по выходам категорий довольствующихся, \"Отмена\" - не печатать."),
        prompt::Buttons::YesNoCancel, prompt::Answer::Yes);
    if (answer == prompt::Answer::Cancel)
        return;
    const core::PrintArgs args{{QStringLiteral("CardId"), SelectedKey(list)}};
    core::RunPrint(answer == prompt::Answer::Yes ? core::prints::CalcCardPer100g
                                                 : core::prints::CalcCardByOutputs,
                   args);
}

void FoodNorms(const ReferencePrintInput& in) {
    if (in.filterIndex < 0) {
        if (prompt::ask(QStringLiteral("Печатать нормы питания по всем типам довольствующихся?")))
            core::RunPrint(core::prints::FoodNorms, {{QStringLiteral("EaterTypeId"), 0}});
        return;
    }
    const prompt::Answer answer = prompt::question(
        QStringLiteral("Печатать нормы питания по всем типам довольствующихся? Выберите \"Да\" - "
                       "по всем типам, \"Нет\" - по выбранному типу \"") +
            in.filterText + QStringLiteral("\", \"Отмена\" - не печатать."),
        prompt::Buttons::YesNoCancel);
    if (answer == prompt::Answer::Yes)
        core::RunPrint(core::prints::FoodNorms, {{QStringLiteral("EaterTypeId"), 0}});
    else if (answer == prompt::Answer::No && in.master.rows.empty())
        prompt::warning(QStringLiteral("Для выбранного типа довольствующихся нет данных в "
                                       "справочнике. Печать невозможна."));
    else if (answer == prompt::Answer::No)
        core::RunPrint(core::prints::FoodNorms,
                       {{QStringLiteral("EaterTypeId"), static_cast<qlonglong>(in.filterId)}});
}

void StockRemainders(const ReferencePrintInput& in) {
    const prompt::Answer answer = prompt::question(
        QStringLiteral("Печатать журнал учета движения товаров на складе по выделенным продуктам? "
                       "\"Да\" - журнал учета товаров на складе, \"Нет\" - остатки на выбранную "
                       "дату, \"Отмена\" - не печатать."),
        prompt::Buttons::YesNoCancel, prompt::Answer::No);
    const qlonglong storage = in.filterId;
    if (answer == prompt::Answer::Yes) {
        core::RunPrint(core::prints::GoodsMovementJournal,
                       {{QStringLiteral("StorageId"), storage},
                        {QStringLiteral("ProductIds"), RowKeys(in.master, 0)},
                        {QStringLiteral("UnitIds"), RowKeys(in.master, 1)}});
    } else if (answer == prompt::Answer::No) {
        core::RunPrint(core::prints::StockRemainders, {{QStringLiteral("StorageId"), storage},
                                                       {QStringLiteral("Date"), in.periodStart}});
    }
}

// The hand-overs and refusals before the print of the list itself; true when the print is done.
bool HandedOver(const ReferencePrintInput& in) {
    if (in.mode == 65) {
        core::RunPrint(core::prints::EquipmentList);
        return true;
    }
    if (in.mode == 44) {
        prompt::information(QStringLiteral("Для того, чтобы распечатать меню-требование выберите "
                                           "необходимый документ и откройте его."));
        return true;
    }
    CloseFindWindows();
    switch (in.mode) {
    case 5:
        prompt::information(QStringLiteral("Данные печатаются из справочника \"Блюда\"."));
        return true;
    case 32:
        CalculationCard(in.master);
        return true;
    case 57:
        PrintSeasonalLosses(in);
        return true;
    case 16:
        if (in.master.rows.empty())
            prompt::warning(EmptyBookText());
        else if (prompt::ask(QStringLiteral("Печатать журнал витаминизации в Excel?")))
            core::RunPrint(core::prints::VitaminJournal, in.toArgs());
        return true;
    case 2:
    case 4:
        core::RunPrint(core::prints::TechCards,
                       {{QStringLiteral("CardIds"), RowKeys(in.master)},
                        {QStringLiteral("CardId"), SelectedKey(in.master)}});
        return true;
    case 8:
        FoodNorms(in);
        return true;
    default:
        return false;
    }
}

bool RefusedAsEmpty(const ReferencePrintInput& in) {
    static const QList<int> masterChecked = {11, 22, 24, 25, 28, 37, 38,
                                             59, 61, 62, 63, 64, 66, 68};
    const bool empty = masterChecked.contains(in.mode)    ? in.master.rows.empty()
                       : (in.mode == 14 || in.mode == 15) ? in.detail.rows.empty()
                                                          : false;
    if (empty)
        prompt::warning(EmptyBookText());
    return empty;
}

// The column choice: a question for lists of at most two columns, else the check-list dialog.
bool ColumnsChosen(const ReferencePrintInput& in, const QString& printName) {
    const int mode = in.mode;
    if (mode == 12 || mode == 22 || mode == 24 || mode == 25 || mode == 28)
        return true;
    if (in.master.captions.size() - 1 <= 3) {
        const QString what = IsJournalMode(mode) ? QStringLiteral("журнал документов ")
                                                 : QStringLiteral("справочник ");
        return prompt::question(QStringLiteral("Печатать ") + what + printName + QLatin1Char('?'),
                                prompt::Buttons::YesNo, prompt::Answer::No) == prompt::Answer::Yes;
    }
    core::globals().WindowMode = mode;
    if (ChooseColumns(in.master.captions, QStringLiteral("Spr") + QString::number(mode)))
        return true;
    core::ShowStatusText(QStringLiteral("Печатная форма не создана."));
    return false;
}

QString SheetName(int mode) {
    if (mode == 14)
        return QStringLiteral("Содержание витаминов");
    QString caption = mode >= 0 && mode < core::WindowModeCount
                          ? core::globals().Modes.PluralCaptions.at(static_cast<std::size_t>(mode))
                          : QString();
    caption.remove(QLatin1Char(':'));
    for (const QChar c : {u'/', u'\\', u'?', u'*'})
        caption.remove(c);
    return caption.left(31);
}

void HeaderCells(office::Sheet& sheet, const ReferencePrintInput& in, bool allGroups) {
    const int mode = in.mode;
    if (mode == 52)
        sheet.setValue(2, 1, in.filterText);
    if (mode == 12 && !allGroups && in.filterIndex >= 0)
        sheet.setValue(1, 1, QStringLiteral("Группа продуктов: ") + in.filterText);
    if (IsJournalMode(mode))
        sheet.setValue(2, 1,
                       in.periodStart.toString(QStringLiteral("dd.MM.yy")) + QStringLiteral(" - ") +
                           in.periodEnd.toString(QStringLiteral("dd.MM.yyyy")));
    if (mode == 14 || mode == 15)
        sheet.setValue(2, 1, QStringLiteral("Продукт: ") + in.master.selectedText(1));
}

} // namespace

int SelectedCount(const ListSnapshot& list) {
    return std::min<int>(2, static_cast<int>(list.selected.size()));
}

void PrintReferenceBook(const ReferencePrintInput& in) {
    if (HandedOver(in) || RefusedAsEmpty(in))
        return;
    const int mode = in.mode;
    if (mode == 19) {
        StockRemainders(in);
        return;
    }
    const ListSnapshot& printed = (mode == 14 || mode == 15) ? in.detail : in.master;
    const QString printName = PrintOfMode(mode).name;
    const QString kindWord = PrintKindWord(mode);
    QString templateFile = TemplateBaseName(mode) + QStringLiteral(".xlsx");
    QString stem = PrintStem(mode);
    bool allGroups = false;
    bool withoutTemplate = false;
    if (mode == 12) {
        const prompt::Answer answer = prompt::question(
            QStringLiteral("Печатать справочник ") + printName +
                QStringLiteral(" по группам продуктов? \"Да\" - по всем, \"Нет\" - по выбранной, "
                               "\"Отмена\" - не печатать."),
            prompt::Buttons::YesNoCancel, prompt::Answer::No);
        if (answer == prompt::Answer::Cancel)
            return;
        allGroups = answer == prompt::Answer::Yes;
        templateFile =
            TemplateBaseName(mode) +
            (allGroups ? QStringLiteral(" все.xlsx") : QStringLiteral(" по выбранной группе.xlsx"));
        stem += allGroups ? QStringLiteral(" все")
                          : QStringLiteral(" по группе ") +
                                QString(in.filterText).remove(QLatin1Char(':'));
        if (!TemplateOrConsent(kindWord, templateFile, withoutTemplate))
            return;
    }
    if (!ColumnsChosen(in, printName))
        return;
    const QString creating = QStringLiteral("Идет создание печатной формы ") +
                             (IsJournalMode(mode) ? QStringLiteral("журнала документов.")
                                                  : QStringLiteral("справочника."));
    core::ShowStatusText(creating);
    if (mode == 52 && printed.rows.empty()) {
        prompt::warning(EmptyBookText());
        return;
    }
    const int selectedCount = (mode == 12 && allGroups) ? 0 : SelectedCount(printed);
    if (mode != 12 && !TemplateOrConsent(kindWord, templateFile, withoutTemplate))
        return;

    office::Workbook book = StartWorkbook(core::TemplatePath(templateFile), !withoutTemplate);
    core::ShowStatusText(creating);
    office::Sheet& sheet = book.activeSheet();
    NameSheet(sheet, SheetName(mode));
    HeaderCells(sheet, in, allGroups);
    if (mode == 12)
        WriteProducts(sheet, allGroups, in);
    else
        WriteListRows(sheet, in, printed, selectedCount, withoutTemplate);
    FinishPrint(book, stem, EndTextsOf(kindWord));
}

} // namespace reports
