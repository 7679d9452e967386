#include "analysisprint.h"

#include "office/cellrange.h"
#include "office/cellstyle.h"
#include "office/sheet.h"

#include <algorithm>

namespace planmenu::analysis {

office::Workbook AnalysisWorkbook(const QString& caption, const QString& sentence,
                                  const std::vector<PrintedList>& lists) {
    office::Workbook book;
    office::Sheet& sheet = book.sheet(0);
    sheet.setValue(1, 1, caption);
    sheet.setBold(office::CellRange::cell(1, 1), true);
    sheet.setFontSize(office::CellRange::cell(1, 1), 12);
    sheet.setValue(2, 1, sentence);
    int row = 4;
    for (const PrintedList& list : lists) {
        const int columns = static_cast<int>(list.columns.size()) - 1;
        if (columns <= 0)
            continue;
        for (int c = 1; c <= columns; ++c) {
            sheet.setValue(row, c, list.columns[static_cast<std::size_t>(c)].caption);
            sheet.setColumnWidth(c, std::max(sheet.columnWidth(c), c == 1 ? 40.0 : 16.0));
        }
        sheet.setBold(office::CellRange::of(row, 1, row, columns), true);
        ++row;
        for (const AnalysisRow& r : list.rows) {
            for (int c = 1; c <= columns && c < static_cast<int>(r.cells.size()); ++c) {
                const AnalysisCell& cell = r.cells[static_cast<std::size_t>(c)];
                sheet.setValue(row, c, cell.text);
                if (cell.bold)
                    sheet.setBold(office::CellRange::cell(row, c), true);
                if (cell.colour.isValid())
                    sheet.formatRange(office::CellRange::cell(row, c),
                                      [colour = cell.colour](office::CellStyle& style) {
                                          style.fontColor =
                                              static_cast<std::uint32_t>(colour.rgb() & 0xFFFFFF);
                                      });
            }
            ++row;
        }
        ++row;
    }
    // The caption and the period stand over the widest list, in lines when they are long; the
    // lists go on A4 fitted to its width.
    int widest = 1;
    for (const PrintedList& list : lists)
        widest = std::max(widest, static_cast<int>(list.columns.size()) - 1);
    for (int r : {1, 2}) {
        const office::CellRange line = office::CellRange::of(r, 1, r, widest);
        if (!line.isSingleCell())
            sheet.merge(line);
        sheet.setWrap(line, true);
    }
    office::PageSetup& page = sheet.pageSetup();
    page.paperSize = 9;
    page.fitToPage = true;
    page.fitToWidth = 1;
    page.fitToHeight = 0;
    // Pages down repeat the heads of the columns, when every list has the same.
    const auto sameHeads = [&lists](const PrintedList& list) {
        return list.columns.size() == lists.front().columns.size() &&
               std::equal(list.columns.begin(), list.columns.end(), lists.front().columns.begin(),
                          [](const AnalysisColumn& a, const AnalysisColumn& b) {
                              return a.caption == b.caption;
                          });
    };
    if (!lists.empty() && lists.front().columns.size() > 1 &&
        std::all_of(lists.begin(), lists.end(), sameHeads)) {
        page.titleFirstRow = 4;
        page.titleLastRow = 4;
    }
    return book;
}

namespace {

const QString kCaption = QStringLiteral("Caption");
const QString kSentence = QStringLiteral("Sentence");
const QString kStem = QStringLiteral("Stem");
const QString kLists = QStringLiteral("Lists");
const QString kCaptions = QStringLiteral("Captions");
const QString kRows = QStringLiteral("Rows");
const QString kTexts = QStringLiteral("Texts");
const QString kBold = QStringLiteral("Bold");
const QString kColours = QStringLiteral("Colours");
const QString kKind = QStringLiteral("Kind");

} // namespace

core::PrintArgs AnalysisPrintArgs(const QString& caption, const QString& sentence,
                                  const QString& stem, const std::vector<PrintedList>& lists) {
    QVariantList printed;
    for (const PrintedList& list : lists) {
        QStringList captions;
        for (const AnalysisColumn& c : list.columns)
            captions << c.caption;
        QVariantList rows;
        for (const AnalysisRow& r : list.rows) {
            QStringList texts, colours;
            QVariantList bold;
            for (const AnalysisCell& cell : r.cells) {
                texts << cell.text;
                bold << cell.bold;
                colours << (cell.colour.isValid() ? cell.colour.name() : QString());
            }
            rows << QVariantMap{{kTexts, texts},
                                {kBold, bold},
                                {kColours, colours},
                                {kKind, static_cast<int>(r.kind)}};
        }
        printed << QVariantMap{{kCaptions, captions}, {kRows, rows}};
    }
    return {{kCaption, caption}, {kSentence, sentence}, {kStem, stem}, {kLists, printed}};
}

std::vector<PrintedList> PrintedListsOf(const core::PrintArgs& args) {
    std::vector<PrintedList> lists;
    for (const QVariant& item : args.value(kLists).toList()) {
        const QVariantMap list = item.toMap();
        PrintedList printed;
        for (const QString& caption : list.value(kCaptions).toStringList())
            printed.columns.push_back({caption, 0, 0, 0, {}, 0});
        for (const QVariant& rowItem : list.value(kRows).toList()) {
            const QVariantMap map = rowItem.toMap();
            const QStringList texts = map.value(kTexts).toStringList();
            const QVariantList bold = map.value(kBold).toList();
            const QStringList colours = map.value(kColours).toStringList();
            AnalysisRow row;
            row.kind = static_cast<RowKind>(map.value(kKind).toInt());
            for (int c = 0; c < texts.size(); ++c)
                row.set(c, texts[c], c < bold.size() && bold[c].toBool(),
                        c < colours.size() && !colours[c].isEmpty() ? QColor(colours[c])
                                                                    : QColor());
            printed.rows.push_back(row);
        }
        lists.push_back(printed);
    }
    return lists;
}

core::PrintedDocument PrintAnalysis(const core::PrintArgs& args) {
    office::Workbook book = AnalysisWorkbook(
        args.value(kCaption).toString(), args.value(kSentence).toString(), PrintedListsOf(args));
    return core::SaveAndShowWorkbook(book, args.value(kStem).toString());
}

void RegisterAnalysisPrints() {
    core::RegisterPrint(core::prints::MenuAnalysis,
                        [](const core::PrintArgs& args) { PrintAnalysis(args); });
}

} // namespace planmenu::analysis
