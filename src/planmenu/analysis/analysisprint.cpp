#include "analysisprint.h"

#include "office/cellfit.h"
#include "office/cellrange.h"
#include "office/cellstyle.h"
#include "office/pageflow.h"
#include "office/sheet.h"

#include <algorithm>

namespace planmenu::analysis {

namespace {

bool IsHeadingRow(RowKind kind) {
    return kind == RowKind::Title || kind == RowKind::DayHeading || kind == RowKind::EaterHeading;
}

// The rows of a printed list kept on one page: a norm group with its products, a heading with
// the first rows under it, and each eater type's part, which, taller than a page, repeats on
// every page it continues on the list's caption and heads, its section, its day and its eater
// type. The list's first row is at `first`; `named` are the caption and head rows.
std::vector<office::KeptRows> ListGroups(const AnalysisRows& rows, int first,
                                         const std::vector<int>& named) {
    std::vector<office::KeptRows> groups;
    const int count = static_cast<int>(rows.size());
    const auto kind = [&rows](int i) { return rows[static_cast<std::size_t>(i)].kind; };
    int title = -1, day = -1;
    for (int i = 0; i < count; ++i) {
        const RowKind k = kind(i);
        if (k == RowKind::Title) {
            title = i;
            day = -1;
        } else if (k == RowKind::DayHeading) {
            day = i;
        }
        // A heading (or a run of them) with the two rows under it.
        if (IsHeadingRow(k) && (i == 0 || !IsHeadingRow(kind(i - 1)))) {
            int last = i;
            while (last + 1 < count && IsHeadingRow(kind(last + 1)))
                ++last;
            groups.push_back({first + i, first + std::min(count - 1, last + 2), {}});
        }
        if (k == RowKind::NormGroup) {
            int last = i;
            while (last + 1 < count && kind(last + 1) == RowKind::Product)
                ++last;
            groups.push_back({first + i, first + last, {}});
        }
        // A section, a day or an eater type's part: up to the next heading of its level or
        // above, named by the headings it is under.
        if (IsHeadingRow(k)) {
            const auto level = [](RowKind r) {
                return r == RowKind::Title ? 0 : r == RowKind::DayHeading ? 1 : 2;
            };
            int last = i;
            while (last + 1 < count && kind(last + 1) != RowKind::Closing &&
                   !(IsHeadingRow(kind(last + 1)) && level(kind(last + 1)) <= level(k)))
                ++last;
            std::vector<int> names = named;
            for (int n : {title, day})
                if (n >= 0 && n < i && level(kind(n)) < level(k))
                    names.push_back(first + n);
            names.push_back(first + i);
            groups.push_back({first + i, first + last, names});
        }
    }
    // The caption and heads with the first rows; the whole list names each page it runs on.
    if (!named.empty() && count > 0) {
        groups.push_back({named.front(), first + std::min(count - 1, 2), {}});
        groups.push_back({named.front(), first + count - 1, named});
    }
    return groups;
}

} // namespace

office::Workbook AnalysisWorkbook(const QString& caption, const QString& sentence,
                                  const std::vector<PrintedList>& lists) {
    office::Workbook book;
    office::Sheet& sheet = book.sheet(0);
    sheet.setValue(1, 1, caption);
    sheet.setBold(office::CellRange::cell(1, 1), true);
    sheet.setFontSize(office::CellRange::cell(1, 1), 12);
    sheet.setValue(2, 1, sentence);
    int widest = 1;
    for (const PrintedList& list : lists)
        widest = std::max(widest, static_cast<int>(list.columns.size()) - 1);
    std::vector<office::KeptRows> groups;
    int row = 4;
    for (const PrintedList& list : lists) {
        const int columns = static_cast<int>(list.columns.size()) - 1;
        if (columns <= 0)
            continue;
        // Each list under its caption, which says what it holds.
        std::vector<int> named;
        if (!list.caption.isEmpty()) {
            sheet.setValue(row, 1, list.caption);
            const office::CellRange line = office::CellRange::of(row, 1, row, widest);
            if (!line.isSingleCell())
                sheet.merge(line);
            sheet.setBold(line, true);
            sheet.setFontSize(line, 11);
            named.push_back(row++);
        }
        for (int c = 1; c <= columns; ++c) {
            sheet.setValue(row, c, list.columns[static_cast<std::size_t>(c)].caption);
            sheet.setColumnWidth(c, std::max(sheet.columnWidth(c), c == 1 ? 40.0 : 16.0));
        }
        sheet.setBold(office::CellRange::of(row, 1, row, columns), true);
        named.push_back(row++);
        const std::vector<office::KeptRows> kept = ListGroups(list.rows, row, named);
        groups.insert(groups.end(), kept.begin(), kept.end());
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
    // Pages break between eater types and norm groups; each page a list runs on opens with its
    // caption and heads, and one that continues an eater type's part with its section, day
    // and eater type. The innermost group names a page first.
    std::stable_sort(groups.begin(), groups.end(),
                     [](const office::KeptRows& a, const office::KeptRows& b) {
                         return a.bottom - a.top < b.bottom - b.top;
                     });
    office::MakeRoomForValues(sheet);
    office::MakeRoomForTexts(sheet);
    office::BreakPagesDown(sheet, false, std::move(groups));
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
const QString kListCaption = QStringLiteral("ListCaption");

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
        printed << QVariantMap{{kCaptions, captions}, {kRows, rows}, {kListCaption, list.caption}};
    }
    return {{kCaption, caption}, {kSentence, sentence}, {kStem, stem}, {kLists, printed}};
}

std::vector<PrintedList> PrintedListsOf(const core::PrintArgs& args) {
    std::vector<PrintedList> lists;
    for (const QVariant& item : args.value(kLists).toList()) {
        const QVariantMap list = item.toMap();
        PrintedList printed;
        printed.caption = list.value(kListCaption).toString();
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
