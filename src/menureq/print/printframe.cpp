#include "printframe.h"

#include "core/actionlog.h"
#include "core/dbhelpers.h"
#include "core/globals.h"
#include "core/printfinish.h"
#include "core/statustext.h"
#include "core/windowregistry.h"
#include "db/dberror.h"
#include "office/cellfit.h"
#include "office/officeerror.h"
#include "office/pagefit.h"
#include "prompt/prompt.h"
#include "settings/appsettings.h"
#include "vb/vb.h"

#include <QFileInfo>
#include <QWidget>

namespace menureq {

namespace printkinds {

const RequirementPrintKind& Products() {
    static const RequirementPrintKind kind = [] {
        RequirementPrintKind k;
        k.templateName = QStringLiteral("Меню-требованиеПродукты");
        k.filePrefix = QStringLiteral("Меню-требование на ");
        return k;
    }();
    return kind;
}

const RequirementPrintKind& Cook() {
    static const RequirementPrintKind kind = [] {
        RequirementPrintKind k;
        k.templateName = QStringLiteral("Меню-требование");
        k.filePrefix = QStringLiteral("Меню-требование для повара на ");
        k.sheetNames = {QStringLiteral("Лист1"), QStringLiteral("Лист2")};
        k.quietHidesSavedBox = true;
        k.quietHidesFailureStatus = true;
        return k;
    }();
    return kind;
}

const RequirementPrintKind& Form299() {
    static const RequirementPrintKind kind = [] {
        RequirementPrintKind k;
        k.templateName = QStringLiteral("Меню-требование№299");
        k.filePrefix = QStringLiteral("Меню-требование на ");
        k.warnsTechCardPrices = true;
        k.missingTemplateFullStop = true;
        k.wrapsColumnsHtoI = false;
        k.quietHidesSavedBox = true;
        k.quietHidesFailureBox = true;
        return k;
    }();
    return kind;
}

const RequirementPrintKind& Okud() {
    static const RequirementPrintKind kind = [] {
        RequirementPrintKind k;
        k.templateName = QStringLiteral("Меню-требование (ОКУД 0504202)");
        k.filePrefix = QStringLiteral("Меню-требование (ОКУД 0504202) на ");
        k.settingsDialogFirst = true;
        k.quietHidesSavedBox = true;
        k.quietHidesFailureStatus = true;
        return k;
    }();
    return kind;
}

namespace {
RequirementPrintKind DayMenuKind(const QString& name, const QString& prefix) {
    RequirementPrintKind k;
    k.templateName = name;
    k.filePrefix = prefix;
    k.needsPostedRequirement = false;
    k.wrapsColumnsHtoI = false;
    return k;
}
} // namespace

const RequirementPrintKind& Issue() {
    static const RequirementPrintKind kind =
        DayMenuKind(QStringLiteral("Требование на выдачу продуктов (МТ)"),
                    QStringLiteral("Требование на выдачу продуктов на "));
    return kind;
}

const RequirementPrintKind& DayMenuForm3Opit() {
    static const RequirementPrintKind kind = DayMenuKind(
        QStringLiteral("Меню по форме N 3-ОПит"), QStringLiteral("Меню по форме N 3-ОПит на "));
    return kind;
}

const RequirementPrintKind& ParentsMenu() {
    static const RequirementPrintKind kind =
        DayMenuKind(QStringLiteral("Меню для родителей"), QStringLiteral("Меню на "));
    return kind;
}

} // namespace printkinds

RequirementPrintArgs RequirementPrintArgs::from(const core::PrintArgs& args) {
    RequirementPrintArgs a;
    a.dayMenuId = args.value(QStringLiteral("DayMenuId")).toLongLong();
    a.draftId = args.value(QStringLiteral("DraftId")).toLongLong();
    a.requirementId = args.value(QStringLiteral("RequirementId")).toLongLong();
    a.quiet = args.value(QStringLiteral("Quiet")).toInt() != 0 ||
              args.value(QStringLiteral("Quiet")).toBool();
    a.brutto = args.value(QStringLiteral("Brutto")).toBool();
    a.parentsMenuNoCalc = args.value(QStringLiteral("ParentsMenuNoCalc")).toBool();
    a.withDishCosts = args.value(QStringLiteral("WithDishCosts")).toBool();
    if (args.contains(QStringLiteral("MenuTypeGrouping")))
        a.menuTypeGrouping = args.value(QStringLiteral("MenuTypeGrouping")).toInt();
    else
        a.menuTypeGrouping =
            core::LookupValue(QStringLiteral("SELECT t.status AS s FROM day_menu AS d "
                                             "JOIN type_menu AS t ON t.id=d.id_type_menu "
                                             "WHERE d.id=?"),
                              QStringLiteral("s"), {db::Value(a.dayMenuId)})
                .toInt();
    return a;
}

void PrintContext::progress(int percent) const {
    core::ShowStatusText(kPrintProgressText + QString::number(percent) + QStringLiteral("%"));
}

namespace {

PrintSettingsDialog& settingsDialog() {
    static PrintSettingsDialog dialog;
    return dialog;
}

bool ShowRegisteredSettingsDialog() {
    const QString className = QStringLiteral("FrmParamMT");
    if (!core::IsWindowClassRegistered(className))
        return true;
    core::globals().ChangedFlag = 0;
    QWidget* window = core::CreateWindowOfClass(className);
    if (!window)
        return true;
    core::ShowModal(window);
    const auto* opened = dynamic_cast<const core::OpenedWindow*>(window);
    const bool confirmed = (opened && opened->result().ChangedFlag.value_or(0) == -1) ||
                           core::globals().ChangedFlag == -1;
    if (core::IsLoaded(window))
        core::UnloadWindow(window);
    return confirmed;
}

// The first check and the second of every print: some type of eater and some number of
// eaters in the day menu.
bool DayMenuHasEaters(db::Database& db, std::int64_t dayMenuId) {
    const db::Params id{db::Value(dayMenuId)};
    const long long types =
        db.scalar(QStringLiteral("SELECT count(t.id) AS r FROM quantity_eating AS q "
                                 "JOIN day_menu_point AS dm ON dm.id=q.id_day_menu_point "
                                 "JOIN type_eating AS t ON t.id=q.id_type_eating "
                                 "WHERE dm.id_day_menu=? AND q.quantity>0"),
                  id)
            .toInt64();
    if (types == 0) {
        prompt::warning(kNoEaterTypesText);
        return false;
    }
    const long long quantities =
        db.scalar(QStringLiteral("SELECT count(q.id) AS d FROM quantity_eating AS q "
                                 "JOIN day_menu_point AS dm ON dm.id=q.id_day_menu_point "
                                 "WHERE dm.id_day_menu=? AND q.quantity>0"),
                  id)
            .toInt64();
    if (quantities == 0) {
        prompt::warning(QStringLiteral(
            "Невозможно сформировать меню-требование! Укажите количество довольствующихся!"));
        return false;
    }
    return true;
}

bool RequirementIsPosted(db::Database& db, std::int64_t requirementId) {
    return requirementId > 0 &&
           db.scalar(QStringLiteral("SELECT count(*) AS n FROM MENUTR_POINT WHERE IDM=?"),
                     {db::Value(requirementId)})
                   .toInt64() > 0;
}

int DayMenuPriceMode(db::Database& db, const RequirementPrintKind& kind, std::int64_t dayMenuId) {
    const int mode =
        static_cast<int>(vb::Val(db.scalar(QStringLiteral("SELECT filtr AS f FROM day_menu "
                                                          "WHERE id=?"),
                                           {db::Value(dayMenuId)})
                                     .toString()));
    if (kind.warnsTechCardPrices && mode == 2) {
        prompt::information(QStringLiteral(
            "В Меню на день установлен расчет цен по плановым ценам технологических карт, "
            "однако данный тип расчета цен неприменим для меню-требования. Расчет цен будет "
            "выполнен по плановым ценам продуктов."));
        return 1;
    }
    return mode;
}

// The finish of the three prints of the second set: columns H and I wrap on "Лист1" (or the
// active sheet), and the active sheet opens on cell (4, 13).
void WrapColumnsHtoI(office::Workbook& book) {
    office::Sheet* sheet = book.findSheet(QStringLiteral("Лист1"));
    if (!sheet)
        sheet = &book.activeSheet();
    const int last = std::max(sheet->rowCount(), 1);
    sheet->setWrap(office::CellRange::of(1, 8, last, 9), true);
    book.activeSheet().view().activeRow = 4;
    book.activeSheet().view().activeCol = 13;
}

void ReportEnd(const RequirementPrintKind& kind, const RequirementPrintArgs& args,
               const core::PrintedDocument& done) {
    if (done.saved) {
        if (!(args.quiet && kind.quietHidesSavedBox))
            prompt::information(QStringLiteral("Печатная форма меню-требования выполнена и "
                                               "сохранена в файле \"%1\".")
                                    .arg(done.fileName));
        core::ShowStatusText(QStringLiteral("Печатная форма меню-требования выполнена."));
        return;
    }
    if (!(args.quiet && kind.quietHidesFailureBox))
        prompt::information(
            QStringLiteral("Печатная форма меню-требования выполнена, но не сохранена в файле."));
    if (!(args.quiet && kind.quietHidesFailureStatus))
        core::ShowStatusText(
            QStringLiteral("Печатная форма меню-требования выполнена, но не сохранена."));
}

} // namespace

void SetPrintSettingsDialog(PrintSettingsDialog dialog) {
    settingsDialog() = std::move(dialog);
}

bool ConfirmPrintSettings() {
    return settingsDialog() ? settingsDialog()() : ShowRegisteredSettingsDialog();
}

RequirementPrintResult RunRequirementPrint(const RequirementPrintKind& kind,
                                           const RequirementPrintArgs& args,
                                           const RequirementPrintBody& body) {
    RequirementPrintResult result;
    if (kind.settingsDialogFirst && !ConfirmPrintSettings()) {
        result.outcome = PrintOutcome::Cancelled;
        return result;
    }
    db::Database* db = core::CurrentDatabase();
    if (!db)
        return result;
    PrintContext context{*db, args, {}, 0};
    context.priceMode = DayMenuPriceMode(*db, kind, args.dayMenuId);
    core::ShowStatusText(kPrintProgressText);

    const QString templateFile = kind.templateName + QStringLiteral(".xlsx");
    const QString templatePath = core::TemplatePath(templateFile);
    if (!QFileInfo(templatePath).isFile()) {
        prompt::warning(
            QStringLiteral("Шаблон Меню-требования не найден! Он должен находиться в "
                           "файле \"%1\" в папке \"Шаблоны\". Печать невозможна%2")
                .arg(templateFile, kind.missingTemplateFullStop ? QStringLiteral(".") : QString()));
        return result;
    }
    if (!DayMenuHasEaters(*db, args.dayMenuId))
        return result;
    if ((kind.needsPostedRequirement && !RequirementIsPosted(*db, args.requirementId)) ||
        (body.collect && !body.collect(context))) {
        prompt::warning(kNotPostedText);
        return result;
    }
    context.day = db->scalar(QStringLiteral("SELECT ddate AS d FROM day_menu WHERE id=?"),
                             {db::Value(args.dayMenuId)})
                      .toDate();

    office::Workbook book = core::OpenTemplateWorkbook(templatePath, kind.sheetNames);
    const int first = book.indexOf(kind.sheetNames.value(0));
    if (first >= 0)
        book.setActiveSheet(first);
    try {
        if (body.fill)
            body.fill(context, book);
    } catch (const office::OfficeError& e) {
        // A step the workbook refuses is left out; what is filled so far is still printed.
        core::WriteLog(QStringLiteral("Печать меню-требования: шаг пропущен: ") + e.message());
    } catch (const db::Error& e) {
        core::WriteLog(QStringLiteral("Печать меню-требования: шаг пропущен: ") + e.description());
    }
    context.progress(100);
    if (kind.wrapsColumnsHtoI)
        WrapColumnsHtoI(book);

    const core::PrintedDocument done = core::SaveAndShowWorkbook(
        book, kind.filePrefix + context.day.toString(QStringLiteral("dd.MM.yyyy")));
    ReportEnd(kind, args, done);
    result.outcome = done.saved ? PrintOutcome::Saved : PrintOutcome::NotSaved;
    result.path = done.path;
    return result;
}

std::optional<double> UserFontSize(const QString& key, std::optional<double> defaultSize) {
    const QString unset = QStringLiteral("\x01");
    const QString text = settings::GetSetting(settings::SectionUser, key, unset);
    if (text == unset)
        return defaultSize;
    bool ok = false;
    const double size = QString(text).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!ok || size <= 0)
        return std::nullopt;
    return size;
}

void ApplyUserFont(office::Sheet& sheet, const office::CellRange& range, const QString& key,
                   std::optional<double> defaultSize) {
    if (const auto size = UserFontSize(key, defaultSize))
        sheet.setFontSize(range, *size);
}

void ApplyFont(office::Sheet& sheet, const office::CellRange& range) {
    ApplyUserFont(sheet, range, QStringLiteral("Schrif"), 8.0);
}

void CellFont(office::Sheet& sheet, int row, int col) {
    ApplyFont(sheet, office::CellRange::cell(row, col));
}

void CellFont(office::Sheet& sheet, int row, int col, const QString& key,
              std::optional<double> defaultSize) {
    ApplyUserFont(sheet, office::CellRange::cell(row, col), key, defaultSize);
}

void AlignRight(office::Sheet& sheet, int row, int col) {
    sheet.setHAlign(office::CellRange::cell(row, col), office::HAlign::Right);
}

void BoldCell(office::Sheet& sheet, int row, int col, bool centred) {
    sheet.setBold(office::CellRange::cell(row, col), true);
    if (centred)
        sheet.setHAlign(office::CellRange::cell(row, col), office::HAlign::Center);
}

void NumberAfterLeft(office::Sheet& sheet, int row, int col) {
    CellFont(sheet, row, col);
    BoldCell(sheet, row, col, true);
    sheet.setValue(row, col, sheet.number(row, col - 1) + 1);
}

int UserOption(const QString& key, int defaultValue) {
    const QString text = settings::GetSetting(settings::SectionUser, key).trimmed();
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : defaultValue;
}

namespace {
CostPerEaterFunction& costFunction() {
    static CostPerEaterFunction f;
    return f;
}
SignatureBlockFunction& signatureFunction() {
    static SignatureBlockFunction f;
    return f;
}
} // namespace

void SetCostPerEater(CostPerEaterFunction cost) {
    costFunction() = std::move(cost);
}

double CostPerEater(const PrintContext& context, std::int64_t typeId, double eaters) {
    return costFunction() ? costFunction()(context, typeId, eaters) : 0.0;
}

void SetSignatureBlock(SignatureBlockFunction signatures) {
    signatureFunction() = std::move(signatures);
}

void WriteSignatureBlock(office::Sheet& sheet, int firstRow) {
    if (signatureFunction())
        signatureFunction()(sheet, firstRow);
}

void SpreadWithHeader(office::Sheet& sheet, int headerLastRow) {
    office::PageSpread spread;
    if (const auto header = office::PrintedRange(sheet, 1, headerLastRow))
        spread.together.push_back(*header);
    office::SpreadAcrossPages(sheet, spread);
}

void LayOutPages(office::Sheet& sheet, int headerLastRow) {
    office::MakeRoomForValues(sheet);
    office::MakeRoomForTexts(sheet);
    SpreadWithHeader(sheet, headerLastRow);
}

void MergeCells(office::Sheet& sheet, int row1, int col1, int row2, int col2) {
    const auto range = office::CellRange::of(row1, col1, row2, col2);
    if (!range.isSingleCell())
        sheet.merge(range);
}

} // namespace menureq
