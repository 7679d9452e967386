#include "form299.h"

#include "form299parts.h"
#include "printframe.h"
#include "printframelines.h"
#include "printpages.h"
#include "requirementcost.h"
#include "signatures.h"

#include "core/dbhelpers.h"
#include "core/globals.h"
#include "core/settingsrow.h"
#include "core/statustext.h"
#include "prompt/prompt.h"
#include "vb/vb.h"

#include <algorithm>
#include <set>
#include <tuple>
#include <vector>

namespace menureq::print {

namespace form299 {

int CountEaterTypes(Fill& f, bool staffOnly) {
    return static_cast<int>(
        f.db.scalar(QStringLiteral("SELECT count(*) FROM (SELECT DISTINCT t.shname, t.id "
                                   "FROM quantity_eating AS q JOIN day_menu_point AS dm "
                                   "ON dm.id=q.id_day_menu_point JOIN type_eating AS t "
                                   "ON t.id=q.id_type_eating WHERE dm.id_day_menu=? "
                                   "AND q.quantity>0%1)")
                        .arg(staffOnly ? QStringLiteral(" AND t.pes=-1") : QString()),
                    {db::Value(f.in.dayMenuId)})
            .toInt64());
}

void WriteHeader(Fill& f) {
    office::Sheet& s = f.sheet;
    const auto inf = f.db.queryFirst(QStringLiteral("SELECT * FROM INF LIMIT 1"));
    const auto field = [&inf](const char* name) {
        const QString n = QString::fromLatin1(name);
        return inf && inf->has(n) ? inf->value(n) : db::Value();
    };
    const auto day = f.db.queryFirst(
        QStringLiteral("SELECT nom AS nom, ddate AS ddate FROM day_menu WHERE id=?"),
        {db::Value(f.in.dayMenuId)});
    s.setValue(2, 5, SignatureName(field("FamDir"), field("ImDir"), field("OtchDir")));
    f.font(2, 5);
    if (day) {
        s.setValue(3, 17, day->at(0).toString());
        if (day->at(1).toDate().isValid()) {
            s.setDate(3, 19, day->at(1).toDate());
            s.setDate(4, 35, day->at(1).toDate());
        }
    }
    f.font(3, 17);
    f.font(3, 19);
    s.setValue(5, 35, field("okpo").toString());
    s.setValue(6, 26,
               field("Naim").toString().replace(QStringLiteral("\r\n"), QStringLiteral(" ")));
    f.font(6, 26);
    s.setValue(8, 26, field("struktur").toString());
    f.font(8, 26);
    s.setValue(10, 29, SignatureName(field("FamK"), field("ImK"), field("OtchK")));
    f.font(10, 29);
    s.setValue(11, 26, field("INN").toString());
}

namespace {

void mergePairs(office::Sheet& s, int r) {
    for (int c = 3; c <= 19; c += 2)
        if (c != 5)
            s.merge(office::CellRange::of(r, c, r, c + 1));
}

} // namespace

// The eater types of the day menu, one row each from row 7, with their eaters, planned cost
// and cost per eater; rows past 10 are inserted, moving the rest of the sheet down.
void WriteEaterTypes(Fill& f) {
    office::Sheet& s = f.sheet;
    f.eaterTypeCount = CountEaterTypes(f, false);
    f.say(1);
    const int digits = core::globals().RoundDigits;
    int r = 7;
    for (const db::Row& t :
         f.db.query(QStringLiteral("SELECT t.id AS id, t.shname AS shname, max(qe.quantity) AS q, "
                                   "t.kod AS kod FROM type_eating AS t JOIN quantity_eating AS qe "
                                   "ON qe.id_type_eating=t.id JOIN day_menu_point AS dmp "
                                   "ON dmp.id=qe.id_day_menu_point WHERE dmp.id_day_menu=? "
                                   "GROUP BY t.id, t.shname, t.kod ORDER BY t.id"),
                    {db::Value(f.in.dayMenuId)})) {
        f.say(-1);
        if (r > 10) {
            s.insertRows(r);
            ++f.rowShift;
        }
        mergePairs(s, r);
        s.setNumberFormat(office::CellRange::cell(r, 3), QStringLiteral("@"));
        s.setValue(r, 3, t.at(1).toString());
        if (!t.at(3).isNull())
            s.setValue(r, 5, t.at(3).toString());
        s.setValue(r, 9, t.at(2).toDouble());
        const std::int64_t type = t.at(0).toInt64();
        const double cost = СтоимостьМТ(f.db, type, t.at(2).toInt64(), f.in.day, f.in.requirementId,
                                        f.in.dayMenuId, f.in.storeId);
        s.setValue(r, 13, vb::Round(PlannedCostPerEater(f.db, type, f.in.day), digits));
        f.say(3);
        s.setValue(r, 17, vb::Round(cost, digits));
        for (int c : {3, 5, 6, 9, 13, 17})
            f.font(r, c);
        ++r;
    }
    f.totalRow = r;
    if (r > 10) {
        s.insertRows(r);
        ++f.rowShift;
    }
    mergePairs(s, r);
    s.setNumberFormat(office::CellRange::cell(r, 3), QStringLiteral("@"));
    s.setValue(r, 3, QStringLiteral("Всего"));
    for (int c : {9, 13, 17})
        s.setFormulaLocal(r, c, QStringLiteral("=сумм(R7C%1:R%2C%3)").arg(c).arg(r - 1).arg(c + 1));
    for (int c : {3, 9, 13, 17})
        f.font(r, c);
    // The template frames four rows of types: those the day menu leaves empty lose the frame.
    if (r < 10)
        s.formatRange(office::CellRange::of(r + 1, 3, 10, 20), [](office::CellStyle& style) {
            style.left = style.right = style.top = style.bottom = office::BorderLine::None;
        });
    s.setTableBorders(office::CellRange::of(5, 3, r, 20));
}

// The last column of the first page across as the sheet would be laid out now, learnt from a
// copy laid out in its place.
int FirstPageLastColumn(office::Sheet& sheet, const FormPages& form) {
    office::Workbook& book = sheet.workbook();
    int index = 0;
    while (&book.sheet(index) != &sheet)
        ++index;
    office::Sheet& trial = book.copySheet(index, QStringLiteral("Пробная раскладка"));
    const QString trialName = trial.name();
    // The copy leaves the book however the layout ends, so that it is never saved with it.
    struct Removal {
        office::Workbook& book;
        const QString& name;
        ~Removal() { book.removeSheet(book.indexOf(name)); }
    } removal{book, trialName};
    LayOutFormPages(trial, form);
    const std::set<int>& breaks = trial.pageSetup().columnBreaks;
    return breaks.empty() ? office::kMaxColumns : *breaks.begin() - 1;
}

// The codes' box (the form's number, the date and the ОКПО with their captions, rows 1, 4 and
// 5 up to column 36) and the storekeeper's name end within the first page across: where the
// table's columns leave that page narrower, the box moves left to end with it, its captions
// still clear of the institution's lines beside the eater types. A box the page holds stays
// where the form puts it.
void KeepCodesOnFirstPage(Fill& f, const FormPages& form) {
    constexpr int kBoxLeft = 31, kBoxRight = 36, kKeeperLeft = 29, kKeeperRight = 33;
    // The box's captions stand right of the labels of the institution's lines.
    constexpr int kFurthestShift = 9;
    using office::CellRange;
    office::Sheet& s = f.sheet;
    if (FirstPageLastColumn(s, form) >= kBoxRight)
        return;
    const int last = LastColumnOfFirstPage(s, f.lastColumn);
    const int shift = std::clamp(kBoxRight - last, 0, kFurthestShift);
    if (shift == 0)
        return;
    for (const int row : {1, 4, 5}) {
        const CellRange box = CellRange::of(row, kBoxLeft, row, kBoxRight);
        std::vector<CellRange> merges;
        for (const CellRange& m : s.merges())
            if (m.top == row && m.bottom == row && m.left >= kBoxLeft && m.right <= kBoxRight)
                merges.push_back(m);
        for (const CellRange& m : merges)
            s.unmerge(m);
        std::vector<std::tuple<int, office::CellValue, office::CellStyle>> cells;
        for (int col = kBoxLeft; col <= kBoxRight; ++col)
            cells.emplace_back(col, s.value(row, col), s.style(row, col));
        s.clearContents(box);
        s.setStyle(box, s.styles().at(0));
        for (const auto& [col, value, style] : cells) {
            s.setStyle(CellRange::cell(row, col - shift), style);
            if (!office::isEmpty(value))
                s.setValue(row, col - shift, value);
        }
        for (const CellRange& m : merges)
            s.merge(CellRange::of(row, m.left - shift, row, m.right - shift));
    }
    const CellRange keeper = CellRange::of(10, kKeeperLeft, 10, kKeeperRight);
    if (s.mergeAt(10, kKeeperLeft) == keeper && last < kKeeperRight) {
        s.unmerge(keeper);
        if (last > kKeeperLeft)
            s.merge(CellRange::of(10, kKeeperLeft, 10, last));
    }
}

} // namespace form299

void FillForm299(db::Database& database, const Form299Inputs& inputs, office::Workbook& book,
                 const Form299Progress& progress) {
    office::Sheet* sheet = book.findSheet(QStringLiteral("Лист1"));
    form299::Fill f{database,
                    inputs,
                    sheet ? *sheet : book.sheet(0),
                    progress,
                    0,
                    0,
                    0,
                    9,
                    0,
                    0,
                    {},
                    {},
                    UserFontSize(QStringLiteral("Schrif"), 8),
                    UserFontSize(QStringLiteral("Schrif1"), std::nullopt),
                    UserFontSize(QStringLiteral("Schrif2"), 8)};
    // A sheet made without the template (it could not be read) takes the template's type, by
    // which its columns are measured, so that the form falls on its pages as it was made to.
    const bool withoutTemplate = f.sheet.pageSetup().titleFirstCol == 0;
    if (withoutTemplate) {
        office::CellStyle base = f.sheet.styles().at(0);
        base.fontName = QStringLiteral("Arial");
        base.fontSize = 8;
        f.sheet.styles().setDefault(base);
    }
    form299::WriteHeader(f);
    form299::WriteEaterTypes(f);
    form299::WriteDishColumns(f);
    form299::WriteIssueHeads(f);
    form299::WriteProducts(f);
    // Without the template's title columns (an unreadable template) pages across still repeat
    // the row labels and the products' names, on the landscape A4 pages and in the narrow columns
    // the form is made for (the keys narrowest), which widen for their values.
    office::PageSetup& page = f.sheet.pageSetup();
    if (withoutTemplate) {
        page.titleFirstCol = 1;
        page.titleLastCol = 8;
        page.orientation = office::PageSetup::Orientation::Landscape;
        // A4 named, as the pages are measured: a spreadsheet left to its own default paper
        // may take a narrower one.
        page.paperSize = 9;
        page.marginLeft = page.marginRight = 0.25;
        const auto widthOf = [](int col) {
            switch (col) {
            case 1:
            case 2:
                return 1.0;
            case 3:
                return 4.5;
            case 4:
                return 11.0;
            case 5:
            case 6:
            case 7:
                return 5.0;
            default:
                return 6.0;
            }
        };
        for (int col = 1; col <= 60; ++col)
            if (f.sheet.columnWidth(col) == f.sheet.defaultColumnWidth())
                f.sheet.setColumnWidth(col, widthOf(col));
    }
    // Pages down break between products; the pages across keep the header's part whole.
    FormPages form;
    form.headerLastRow = f.row(11);
    if (f.productsFirstRow > 0) {
        for (int r = f.productsFirstRow + 2; r < f.productsLastRow; r += 2)
            form.rowBreaks.insert(r);
        form.tailFirstRow = f.productsLastRow + 1;
    }
    form299::KeepCodesOnFirstPage(f, form);
    LayOutFormPages(f.sheet, form);
}

void ПечатьМТНовыйШаблон(const core::PrintArgs& args) {
    RequirementPrintBody body;
    // Without stock keeping the day menu's modes are planned product prices (0) and planned card
    // prices (1): both print at planned product prices, the second with the notice.
    body.collect = [](PrintContext& c) {
        if (!core::SettingsRow::read(c.db).VestSkl) {
            if (c.priceMode == 1)
                prompt::information(QStringLiteral(
                    "В Меню на день установлен расчет цен по плановым ценам технологических "
                    "карт, однако данный тип расчета цен неприменим для меню-требования. Расчет "
                    "цен будет выполнен по плановым ценам продуктов."));
            c.priceMode = 1;
        }
        return true;
    };
    body.fill = [](PrintContext& c, office::Workbook& book) {
        Form299Inputs in;
        in.dayMenuId = c.args.dayMenuId;
        in.requirementId = c.args.requirementId;
        in.menuTypeKind = c.args.menuTypeGrouping;
        in.storeId = core::globals().RequirementStoreId;
        in.brutto = c.args.brutto;
        in.priceMode = c.priceMode;
        in.day = c.day;
        FillForm299(c.db, in, book, [&c](int percent) {
            if (percent < 0)
                core::ShowStatusText(kPrintProgressText);
            else
                c.progress(percent);
        });
    };
    RunRequirementPrint(printkinds::Form299(), RequirementPrintArgs::from(args), body);
}

void RegisterForm299Print() {
    core::RegisterPrint(core::prints::RequirementForm299, ПечатьМТНовыйШаблон);
}

} // namespace menureq::print
