#pragma once

#include "core/printregistry.h"
#include "db/database.h"
#include "office/workbook.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

// The frame every menu-requirement print runs in: the checks before anything is made, the
// workbook from the print's template, the progress texts, the saving under a free name in
// "Документы" with the document shown, and the closing texts. Each print supplies only what
// fills its sheet.
namespace menureq {

// The constants of one print.
struct RequirementPrintKind {
    QString templateName; // the stem in "Шаблоны"; the file adds ".xlsx"
    QString filePrefix;   // of the saved file, before the day's date
    // The sheets the print fills, for the empty workbook that stands in for an unreadable
    // template.
    QStringList sheetNames{QStringLiteral("Лист1")};
    bool settingsDialogFirst = false; // FrmParamMT, modal, before anything else
    bool warnsTechCardPrices = false; // form 299 cannot price by the cards' planned costs
    bool missingTemplateFullStop = false;
    // Whether the lines of a posted requirement are what the print shows.
    bool needsPostedRequirement = true;
    // Whole columns H:I wrap at the end, and the book opens on cell (4, 13).
    bool wrapsColumnsHtoI = true;
    // What a non-zero notMsg suppresses.
    bool quietHidesSavedBox = false;
    bool quietHidesFailureBox = false;
    bool quietHidesFailureStatus = false;
};

namespace printkinds {
const RequirementPrintKind& Products();
const RequirementPrintKind& Cook();
const RequirementPrintKind& Form299();
const RequirementPrintKind& Okud();
// The editor's other prints, of the day menu rather than of the posted requirement.
const RequirementPrintKind& Issue();
const RequirementPrintKind& DayMenuForm3Opit();
const RequirementPrintKind& ParentsMenu();
} // namespace printkinds

// The named values a print is handed (core::prints).
struct RequirementPrintArgs {
    std::int64_t dayMenuId = 0;
    std::int64_t draftId = 0;
    std::int64_t requirementId = 0;
    bool quiet = false; // notMsg
    bool brutto = false;
    // The menu type's status: 1 groups the dishes by categories, 2 by meals.
    int menuTypeGrouping = 0;
    bool parentsMenuNoCalc = false;
    bool withDishCosts = false;

    // Takes the named values; a grouping not handed is read from the day menu's menu type.
    static RequirementPrintArgs from(const core::PrintArgs& args);
};

inline const QString kPrintProgressText =
    QStringLiteral("Идет создание печатной формы меню-требования...");
inline const QString kNotPostedText =
    QStringLiteral("Печать невозможна! Меню-требование не сохранено.");
inline const QString kNoEaterTypesText =
    QStringLiteral("Печать невозможна! Нет активных типов довольствующихся!");

// What a print's body works with while it fills the workbook.
struct PrintContext {
    db::Database& db;
    const RequirementPrintArgs& args;
    QDate day; // the day menu's date
    // The price mode of the day menu after form 299's check (field filtr).
    int priceMode = 0;

    // "Идет создание печатной формы меню-требования...N%".
    void progress(int percent) const;
};

// A print's own work: collect reads what it shows before any workbook is made and answers
// false when there is nothing to print (the frame then refuses with the not-posted text);
// fill writes the sheets.
struct RequirementPrintBody {
    std::function<bool(PrintContext&)> collect;
    std::function<void(PrintContext&, office::Workbook&)> fill;
};

// What became of one print, for tests and callers that chain prints.
enum class PrintOutcome { Cancelled, Refused, Saved, NotSaved };
struct RequirementPrintResult {
    PrintOutcome outcome = PrintOutcome::Refused;
    QString path; // the file shown (the saved one, or the unsaved copy)
};

RequirementPrintResult RunRequirementPrint(const RequirementPrintKind& kind,
                                           const RequirementPrintArgs& args,
                                           const RequirementPrintBody& body);

// The print settings dialog FrmParamMT, shown modally; true when confirmed with OK. By default
// the window registered under that class name, taken as confirmed when its ChangedFlag is -1;
// with none registered the stored settings are used as they are.
using PrintSettingsDialog = std::function<bool()>;
void SetPrintSettingsDialog(PrintSettingsDialog dialog);
bool ConfirmPrintSettings();

// The settings of section "User" that prints read at each use. A missing font key gives the
// print's default (nullopt leaves the cell's size); a key present but not a number leaves the
// cell's size as well.
std::optional<double> UserFontSize(const QString& key, std::optional<double> defaultSize);
void ApplyUserFont(office::Sheet& sheet, const office::CellRange& range, const QString& key,
                   std::optional<double> defaultSize);
// "Schrif", default 8, the size of ordinary cells.
void ApplyFont(office::Sheet& sheet, const office::CellRange& range);
// One cell: its font size by "Schrif" (or another key with its default), right alignment.
void CellFont(office::Sheet& sheet, int row, int col);
void CellFont(office::Sheet& sheet, int row, int col, const QString& key,
              std::optional<double> defaultSize);
void AlignRight(office::Sheet& sheet, int row, int col);
// One cell in bold, centred when asked.
void BoldCell(office::Sheet& sheet, int row, int col, bool centred);
// A cell of a row numbering the columns: the number of the column to its left plus one, in the
// ordinary size, bold and centred.
void NumberAfterLeft(office::Sheet& sheet, int row, int col);
// A whole-number option ("GroupMT", "Dub", "ChOdin", "SortShif"); defaultValue when it is
// missing or not a number.
int UserOption(const QString& key, int defaultValue = 0);

// The cost per eater of a type (the cost block of the prints) and the signature block under a
// table, supplied by the routines that compute them; until one is installed the cost is 0
// and no signature is written.
using CostPerEaterFunction =
    std::function<double(const PrintContext&, std::int64_t typeId, double eaters)>;
using SignatureBlockFunction = std::function<void(office::Sheet& sheet, int firstRow)>;
void SetCostPerEater(CostPerEaterFunction cost);
double CostPerEater(const PrintContext& context, std::int64_t typeId, double eaters);
void SetSignatureBlock(SignatureBlockFunction signatures);
void WriteSignatureBlock(office::Sheet& sheet, int firstRow);

// Registers the menu-requirement prints with the print registry.
void RegisterRequirementPrints();

// Lays the filled sheet out on paper: columns widen for their values, rows heighten for their
// texts and, when the sheet is too wide for a readable page, it goes on pages across with its
// header (rows 1 to headerLastRow) whole on the first.
void LayOutPages(office::Sheet& sheet, int headerLastRow);
// Only the last step of it: the sheet on pages across, its header whole on the first.
void SpreadWithHeader(office::Sheet& sheet, int headerLastRow);

// The merge of a range, skipping a single cell.
void MergeCells(office::Sheet& sheet, int row1, int col1, int row2, int col2);

} // namespace menureq
