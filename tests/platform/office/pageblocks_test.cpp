// The pages of a form as a reader leafing through them judges its heading, codes box and
// signature block, and the last columns of its table across: each cut the spreadsheet could
// make is found, the form paged well holds none.
#include "office/cellfit.h"
#include "office/pagefaults.h"
#include "office/pagefit.h"
#include "office/workbook.h"

#include <gtest/gtest.h>

using namespace office;

namespace {

using Kind = PageFault::Kind;

// A heading over rows 1 to 4 with a codes box in columns 10 and 11, a framed table of rows 6
// to 30 over columns 1 to 9 (heads in row 6, a product per row named in column 1), and a
// signature block in rows 32 to 36 over columns 1 to 4.
Sheet& Form(Workbook& book) {
    Sheet& s = book.sheet(0);
    s.setValue(1, 1, QStringLiteral("Учреждение: Школа № 1"));
    s.setValue(2, 1, QStringLiteral("МЕНЮ-ТРЕБОВАНИЕ № 5"));
    s.setValue(3, 1, QStringLiteral("на дату: 10.03.2025"));
    s.setValue(1, 10, QStringLiteral("Коды"));
    s.merge(CellRange::of(1, 10, 1, 11));
    s.setValue(2, 10, QStringLiteral("Форма по ОКУД"));
    s.setValue(2, 11, QStringLiteral("0504202"));
    s.setValue(3, 10, QStringLiteral("Дата"));
    s.setValue(3, 11, QStringLiteral("10.03.2025"));
    s.setTableBorders(CellRange::of(1, 10, 3, 11));
    s.setValue(6, 1, QStringLiteral("Продукт"));
    for (int col = 2; col <= 9; ++col)
        s.setValue(6, col, QStringLiteral("Тип %1").arg(col));
    for (int row = 7; row <= 30; ++row) {
        s.setValue(row, 1, QStringLiteral("Продукт %1").arg(row));
        for (int col = 2; col <= 9; ++col)
            s.setValue(row, col, 1.5);
    }
    s.setTableBorders(CellRange::of(6, 1, 30, 9));
    s.setValue(32, 1, QStringLiteral("Бухгалтер"));
    s.merge(CellRange::of(32, 2, 32, 3));
    s.setEdge(CellRange::of(32, 2, 32, 3), Sheet::Edge::Bottom, BorderLine::Thin);
    s.setValue(32, 4, QStringLiteral("Орлов П."));
    s.setValue(33, 2, QStringLiteral("(подпись)"));
    s.setValue(33, 4, QStringLiteral("(расшифровка подписи)"));
    s.setValue(35, 1, QStringLiteral("Врач"));
    s.setValue(36, 2, QStringLiteral("(подпись)"));
    for (int col = 1; col <= 11; ++col)
        s.setColumnWidth(col, 6);
    return s;
}

std::vector<PageFault> FaultsOf(const Sheet& sheet, std::vector<int> rows, std::vector<int> cols) {
    return PageFaults(sheet, {{CellRange::of(1, 1, 36, 11), std::move(rows), std::move(cols)}});
}

bool Has(const std::vector<PageFault>& faults, Kind kind, int page) {
    return std::any_of(faults.begin(), faults.end(),
                       [&](const PageFault& f) { return f.kind == kind && f.page == page; });
}

bool HasAny(const std::vector<PageFault>& faults, std::initializer_list<Kind> kinds) {
    return std::any_of(faults.begin(), faults.end(), [&](const PageFault& f) {
        return std::find(kinds.begin(), kinds.end(), f.kind) != kinds.end();
    });
}

constexpr std::initializer_list<Kind> kBlockKinds = {Kind::PieceAlone, Kind::SplitHeading,
                                                     Kind::SplitSignature, Kind::SliverBand};

TEST(PageBlocks, AFormPagedWellHoldsNoCutBlock) {
    Workbook book;
    Sheet& s = Form(book);
    s.pageSetup().titleFirstRow = 6;
    s.pageSetup().titleLastRow = 6;
    // Whole on one page; over two pages down with the table cut between its lines.
    for (const std::vector<int>& rows : {std::vector<int>{1}, std::vector<int>{1, 20}}) {
        const std::vector<PageFault> faults = FaultsOf(s, rows, {1});
        EXPECT_FALSE(HasAny(faults, kBlockKinds)) << Describe(faults).toStdString();
    }
    // Our own measure puts it on one page.
    EXPECT_TRUE(PageFaults(s, OwnPages(s)).empty())
        << Describe(PageFaults(s, OwnPages(s))).toStdString();
}

TEST(PageBlocks, EveryCutOfTheHeadingOrTheSignaturesIsFound) {
    Workbook book;
    Sheet& s = Form(book);
    s.pageSetup().titleFirstRow = 6;
    s.pageSetup().titleLastRow = 6;
    struct Cut {
        const char* what;
        std::vector<int> rows, cols;
        Kind kind;
        int page;
    };
    const Cut cases[] = {
        // Бухгалтер ends page 1, the doctor's line opens page 2 alone.
        {"signatures cut down", {1, 34}, {1}, Kind::SplitSignature, 2},
        {"a page of signatures only", {1, 34}, {1}, Kind::PieceAlone, 2},
        // The table ends page 1, its signatures make page 2.
        {"signatures parted from the table", {1, 31}, {1}, Kind::PieceAlone, 2},
        // The codes box on a page across of its own.
        {"the codes alone across", {1}, {1, 10}, Kind::PieceAlone, 2},
        // Page 2 opens with the rest of the heading.
        {"the heading cut down", {1, 3}, {1}, Kind::SplitHeading, 2},
        // The heading on page 1, the table's heads on page 2.
        {"the heading parted from the heads", {1, 6}, {1}, Kind::SplitHeading, 2},
        // The name of the signature prints on the page across.
        {"signatures cut at the page's edge", {1}, {1, 4}, Kind::SplitSignature, 1},
    };
    for (const Cut& c : cases) {
        const std::vector<PageFault> faults = FaultsOf(s, c.rows, c.cols);
        EXPECT_TRUE(Has(faults, c.kind, c.page))
            << c.what << " is not found as " << FaultName(c.kind).toStdString() << " on page "
            << c.page << ":\n"
            << Describe(faults).toStdString();
    }
}

TEST(PageBlocks, LinesToSignOnWithoutCaptionsUnderThemAreASignatureBlock) {
    Workbook book;
    Sheet& s = Form(book);
    for (int row = 32; row <= 36; ++row)
        for (int col = 1; col <= 4; ++col)
            s.setValue(row, col, QString());
    s.unmerge(CellRange::of(32, 2, 32, 3));
    // "Затребовал ____ Орлов П." and "Получил ____" a row apart, as the requisition signs.
    s.setValue(32, 1, QStringLiteral("Затребовал"));
    s.setValue(32, 4, QStringLiteral("Орлов П."));
    s.setValue(34, 1, QStringLiteral("Получил"));
    for (int row : {32, 34})
        s.setEdge(CellRange::of(row, 2, row, 3), Sheet::Edge::Bottom, BorderLine::Thin);
    std::vector<PageFault> faults = FaultsOf(s, {1, 33}, {1});
    EXPECT_TRUE(Has(faults, Kind::SplitSignature, 2)) << Describe(faults).toStdString();
    EXPECT_TRUE(Has(faults, Kind::PieceAlone, 2)) << Describe(faults).toStdString();
    faults = FaultsOf(s, {1, 20}, {1});
    EXPECT_FALSE(HasAny(faults, kBlockKinds)) << Describe(faults).toStdString();
}

TEST(PageBlocks, TitleColumnsRepeatingASignatureAcrossAreFound) {
    Workbook book;
    Sheet& s = Form(book);
    s.pageSetup().titleFirstCol = 1;
    s.pageSetup().titleLastCol = 1;
    // The page across of columns 6 to 11 repeats column A beside the signature rows.
    const std::vector<PageFault> faults = FaultsOf(s, {1}, {1, 6});
    EXPECT_TRUE(Has(faults, Kind::SplitSignature, 2)) << Describe(faults).toStdString();
    // Printed over the rows of the table only, the page across repeats nothing of it.
    const std::vector<PageFault> own = PageFaults(
        s, {{CellRange::of(1, 1, 36, 5), {1}, {1}}, {CellRange::of(6, 6, 30, 11), {6}, {6}}});
    EXPECT_FALSE(HasAny(own, {Kind::SplitSignature})) << Describe(own).toStdString();
}

TEST(PageBlocks, ALastColumnAloneAcrossIsFoundWhereThePagesBeforeHadRoom) {
    Workbook book;
    Sheet& s = Form(book);
    s.pageSetup().titleFirstCol = 1;
    s.pageSetup().titleLastCol = 1;
    // Narrow columns: the table fits two pages across, the third holds column 9 alone.
    std::vector<PageFault> faults = FaultsOf(s, {1}, {1, 5, 9});
    EXPECT_TRUE(Has(faults, Kind::SliverBand, 3))
        << Describe(faults).toStdString() << ColumnWidthPoints(s, 2) << ' '
        << PrintableWidth(s.pageSetup()) / PrintScale(s);
    // Columns so wide that five fill a page: the two before are full.
    const double page = PrintableWidth(s.pageSetup()) / PrintScale(s);
    double chars = 6;
    while (ColumnWidthPoints(s, 2) < page / 4.5) {
        chars += 1;
        for (int col = 1; col <= 11; ++col)
            s.setColumnWidth(col, chars);
    }
    faults = FaultsOf(s, {1}, {1, 5, 9});
    EXPECT_FALSE(HasAny(faults, {Kind::SliverBand})) << Describe(faults).toStdString();
}

} // namespace
