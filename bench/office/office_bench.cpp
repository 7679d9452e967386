// A large print: 5,000 rows by 20 columns with a frame and a formula per row, written as
// .xlsx through the layer and, for comparison in the same run, straight through
// libxlsxwriter (the layer must stay within 1.5 times of that); read back; and the hostile
// files that a careless reader would spend minutes or gigabytes on, which must stay within 5 s
// and 256 MB.
#include "handmade.h"
#include "office/cellfit.h"
#include "office/docxtemplate.h"
#include "office/officeerror.h"
#include "office/pagefit.h"
#include "office/pageflow.h"
#include "office/workbook.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

namespace {

constexpr int kRows = 5000;
constexpr int kColumns = 20;

office::Workbook makeBook() {
    office::Workbook book;
    office::Sheet& s = book.sheet(0);
    for (int r = 1; r <= kRows; ++r) {
        s.setValue(r, 1, QStringLiteral("Продукт %1").arg(r));
        for (int c = 2; c < kColumns; ++c)
            s.setValue(r, c, r * 0.5 + c);
        s.setFormulaLocal(r, kColumns, QStringLiteral("=R%1C2*R%1C3+сумм(R%1C4:R%1C19)").arg(r));
    }
    s.setFormulaLocal(kRows + 1, kColumns, QStringLiteral("=сумм(R1C20:R%1C20)").arg(kRows));
    s.setTableBorders(office::CellRange::of(1, 1, kRows, kColumns));
    return book;
}

// The same cells, frame and formulas (with their values) written straight through
// libxlsxwriter: what the layer's writing costs beyond the library's own.
void writeDirect(const QByteArray& path) {
    lxw_workbook_options options{};
    lxw_workbook* wb = workbook_new_opt(path.constData(), &options);
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Лист1");
    // The nine parts of the frame: corners, edges and inside.
    lxw_format* formats[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            lxw_format* f = workbook_add_format(wb);
            format_set_font_name(f, "Arial");
            format_set_font_size(f, 10);
            format_set_top(f, i == 0 ? LXW_BORDER_MEDIUM : LXW_BORDER_THIN);
            format_set_bottom(f, i == 2 ? LXW_BORDER_MEDIUM : LXW_BORDER_THIN);
            format_set_left(f, j == 0 ? LXW_BORDER_MEDIUM : LXW_BORDER_THIN);
            format_set_right(f, j == 2 ? LXW_BORDER_MEDIUM : LXW_BORDER_THIN);
            formats[i][j] = f;
        }
    }
    double total = 0;
    for (int r = 1; r <= kRows; ++r) {
        const int i = r == 1 ? 0 : (r == kRows ? 2 : 1);
        const auto row = static_cast<lxw_row_t>(r - 1);
        worksheet_write_string(ws, row, 0, QStringLiteral("Продукт %1").arg(r).toUtf8().constData(),
                               formats[i][0]);
        double sum = 0;
        for (int c = 2; c < kColumns; ++c) {
            const double v = r * 0.5 + c;
            if (c >= 4)
                sum += v;
            worksheet_write_number(ws, row, static_cast<lxw_col_t>(c - 1), v, formats[i][1]);
        }
        const double value = (r * 0.5 + 2) * (r * 0.5 + 3) + sum;
        total += value;
        worksheet_write_formula_num(
            ws, row, kColumns - 1,
            QStringLiteral("=B%1*C%1+SUM(D%1:S%1)").arg(r).toUtf8().constData(), formats[i][2],
            value);
    }
    worksheet_write_formula_num(ws, kRows, kColumns - 1,
                                QStringLiteral("=SUM(T1:T%1)").arg(kRows).toUtf8().constData(),
                                nullptr, total);
    workbook_close(wb);
}

void BM_BuildSheet(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(makeBook());
}

// Saving includes computing every formula again, as after a print's edits.
void BM_Save(benchmark::State& state) {
    QTemporaryDir dir;
    office::Workbook book = makeBook();
    for (auto _ : state) {
        book.touch();
        book.save(dir.filePath(QStringLiteral("большая.xlsx")));
    }
}

void BM_WriteDirectly(benchmark::State& state) {
    QTemporaryDir dir;
    const QByteArray path = dir.filePath(QStringLiteral("напрямую.xlsx")).toUtf8();
    for (auto _ : state)
        writeDirect(path);
}

// Both in one loop, so that the machine's load falls on both alike; "ratio" is the
// layer's time over the library's.
void BM_SaveOverDirect(benchmark::State& state) {
    QTemporaryDir dir;
    office::Workbook book = makeBook();
    const QByteArray direct = dir.filePath(QStringLiteral("напрямую.xlsx")).toUtf8();
    const QString layer = dir.filePath(QStringLiteral("слой.xlsx"));
    qint64 layerNs = 0;
    qint64 directNs = 0;
    QElapsedTimer clock;
    for (auto _ : state) {
        clock.start();
        writeDirect(direct);
        directNs += clock.nsecsElapsed();
        clock.start();
        book.touch();
        book.save(layer);
        layerNs += clock.nsecsElapsed();
    }
    state.counters["ratio"] = static_cast<double>(layerNs) / static_cast<double>(directNs);
}

void BM_Open(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("большая.xlsx"));
    makeBook().save(path);
    for (auto _ : state) {
        office::Workbook read = office::Workbook::open(path);
        benchmark::DoNotOptimize(read.sheet(0).number(kRows + 1, kColumns));
    }
}

void BM_InsertRowsNearTop(benchmark::State& state) {
    office::Workbook book = makeBook();
    for (auto _ : state)
        book.sheet(0).insertRows(10, 1);
}

// --- hostile files -----------------------------------------------------------------------

void openHostile(benchmark::State& state, const HandmadeBook& book, int row, int col) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("чужая.xlsx"));
    book.write(path);
    for (auto _ : state) {
        office::Workbook read = office::Workbook::open(path);
        read.sheet(0).setValue(1, 2, 1.0); // makes formulas compute
        benchmark::DoNotOptimize(read.sheet(0).value(row, col));
    }
}

void BM_OpenFarColumnOnEveryRow(benchmark::State& state) {
    openHostile(state, farColumnOnEveryRow(3000), 3000, office::kMaxColumns);
}

void BM_OpenWholeSheetMerge(benchmark::State& state) {
    HandmadeBook book;
    book.sheet = "<sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row></sheetData>"
                 "<mergeCells><mergeCell ref=\"A1:XFD1048576\"/></mergeCells>";
    openHostile(state, book, 500000, 5000);
}

void BM_SumOverTheWholeSheet(benchmark::State& state) {
    HandmadeBook book;
    book.sheet = "<sheetData><row r=\"1\"><c r=\"A1\"><f>SUM(B1:XFD1048576)</f></c></row>";
    for (int r = 2; r <= 3000; ++r)
        book.sheet +=
            QStringLiteral("<row r=\"%1\"><c r=\"C%1\"><v>1</v></c></row>").arg(r).toUtf8();
    book.sheet += "</sheetData>";
    openHostile(state, book, 1, 1);
}

// A template of a list filled to 16,384 rows in 15 columns of text, or 30 of numbers, read
// and laid out for printing as every print is before it is saved: within 5 s of processor
// time together.
HandmadeBook filledTemplate(int columns, bool text) {
    HandmadeBook book;
    book.sheet = "<sheetData>";
    for (int r = 1; r <= 16384; ++r) {
        book.sheet += "<row r=\"" + QByteArray::number(r) + "\">";
        for (int c = 0; c < columns; ++c) {
            const QByteArray ref = QByteArray(1, static_cast<char>('A' + c % 26)) +
                                   (c >= 26 ? QByteArray(1, 'A') : QByteArray()) +
                                   QByteArray::number(r);
            if (text)
                book.sheet += "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t>Плита " +
                              QByteArray::number(r % 97) + "</t></is></c>";
            else
                book.sheet +=
                    "<c r=\"" + ref + "\"><v>" + QByteArray::number(r * 31 + c) + "</v></c>";
        }
        book.sheet += "</row>";
    }
    book.sheet += "</sheetData>";
    return book;
}

void prepareFilledTemplate(benchmark::State& state, int columns, bool text) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Перечень оборудования (шаблон).xlsx"));
    filledTemplate(columns, text).write(path);
    for (auto _ : state) {
        office::Workbook book = office::Workbook::open(path);
        office::Sheet& sheet = book.sheet(0);
        office::MakeRoomForValues(sheet);
        office::MakeRoomForTexts(sheet);
        office::SpreadAcrossPages(sheet);
        office::BreakPagesDown(sheet);
        office::PrintContinuationOverItsRows(sheet);
        benchmark::DoNotOptimize(sheet.columnWidth(1));
    }
}

void BM_PrepareTemplateOfTexts(benchmark::State& state) {
    prepareFilledTemplate(state, 15, true);
}

void BM_PrepareTemplateOfNumbers(benchmark::State& state) {
    prepareFilledTemplate(state, 30, false);
}

void BM_RefuseManySharedStrings(benchmark::State& state) {
    HandmadeBook book;
    book.sheet = "<sheetData/>";
    book.sharedStrings = QByteArray("<si><t>x</t></si>").repeated(1'000'001);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("строки.xlsx"));
    book.write(path);
    for (auto _ : state) {
        try {
            office::Workbook::open(path);
        } catch (const office::OfficeError&) {
        }
    }
}

// 20,000 markers in one paragraph: filling stays linear in the paragraph's length.
void BM_FillManyMarkersInOneParagraph(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("акт.docx"));
    office::ZipPackage z;
    z.setEntry("word/document.xml",
               "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/"
               "main\"><w:body><w:p><w:r><w:t>" +
                   QByteArray("&lt;Кол&gt; ").repeated(20000) +
                   "</w:t></w:r></w:p></w:body></w:document>");
    z.write(path);
    for (auto _ : state) {
        office::DocxTemplate doc = office::DocxTemplate::open(path);
        benchmark::DoNotOptimize(doc.fill({{QStringLiteral("<Кол>"), QStringLiteral("5")}}));
    }
}

BENCHMARK(BM_BuildSheet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteDirectly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveOverDirect)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Open)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsertRowsNearTop)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenFarColumnOnEveryRow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenWholeSheetMerge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SumOverTheWholeSheet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrepareTemplateOfTexts)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_PrepareTemplateOfNumbers)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_RefuseManySharedStrings)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillManyMarkersInOneParagraph)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
