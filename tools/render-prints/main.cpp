// Makes one document of every print of the print registry from a kitchen filled by the first
// fill with the example package, for scripts/render-prints, which shows them as a reader sees
// them on paper. Usage: snedara-render-prints OUTPUT_FOLDER
//
// The documents are copied into OUTPUT_FOLDER; standard output gets one line per document:
// the print, the file name, and the font sizes its sheets use ("7 8 10"; none for a word
// document), by which the script finds the scale of each printed page.
//
//   snedara-render-prints --faults DOCUMENT.xlsx PAGES.tsv
// judges the pages the spreadsheet made of a document (PAGES.tsv: a line per part of a
// sheet's print area, "sheet<TAB>top,left,bottom,right<TAB>first rows<TAB>first columns", the
// area "-" for a sheet without one) and writes one line: the count of each kind of fault of
// office::PageFaults, then each fault.
#include "printsamples.h"

#include "core/globals.h"
#include "core/printregistry.h"
#include "core/startup.h"
#include "database/initdatabase.h"
#include "mainwindow/windows.h"
#include "office/cellfit.h"
#include "office/documentopener.h"
#include "office/pagefaults.h"
#include "office/pagefit.h"
#include "office/workbook.h"
#include "prompt/prompt.h"
#include "reports/columnchoice.h"
#include "settings/appsettings.h"
#include "settings/datafolder.h"
#include "templatecatalog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <map>
#include <set>

namespace {

// Answers every question with Yes (or the answer queued for it) and keeps the texts, so that
// a print that asks goes on as a user agreeing would have it.
class AgreeingPrompt : public prompt::Prompt {
public:
    prompt::Answer show(const prompt::Message& message) override {
        texts << message.text;
        if (!answers.empty()) {
            const prompt::Answer a = answers.front();
            answers.erase(answers.begin());
            return a;
        }
        switch (message.buttons) {
        case prompt::Buttons::YesNo:
        case prompt::Buttons::YesNoCancel:
            return prompt::Answer::Yes;
        case prompt::Buttons::OkCancel:
        case prompt::Buttons::Ok:
            return prompt::Answer::Ok;
        default:
            return prompt::Answer::Retry;
        }
    }
    std::optional<QString> input(const QString& text, const QString&,
                                 const QString& defaultText) override {
        texts << text;
        return defaultText;
    }
    std::vector<prompt::Answer> answers;
    QStringList texts;
};

// What the office layer finds cut in the document's sheets, for the record beside the table.
QString Cut(const QString& path) {
    if (!path.endsWith(QStringLiteral(".xlsx")))
        return QString();
    QString found;
    const office::Workbook book = office::Workbook::open(path);
    for (int i = 0; i < book.sheetCount(); ++i) {
        const office::Sheet& sheet = book.sheet(i);
        QString lines = office::Describe(office::HiddenValues(sheet)) +
                        office::Describe(office::HiddenTexts(sheet));
        if (!lines.isEmpty())
            found += QStringLiteral("  sheet %1, at %2 %:\n%3")
                         .arg(sheet.name())
                         .arg(office::PrintScale(sheet) * 100)
                         .arg(lines);
    }
    return found;
}

// The texts of the merged areas over several rows outside the repeated titles, one a line with
// the number of cells whose text holds it ("Сахар-песок\t1"), by which the script finds an
// area a page break cuts: its text then prints on both pages.
QString MergedTexts(const QString& path) {
    if (!path.endsWith(QStringLiteral(".xlsx")))
        return QString();
    const auto key = [](const QString& text) {
        return QString(text).remove(QRegularExpression(QStringLiteral("\\s+")));
    };
    std::set<QString> texts;
    QStringList cells, titles;
    const office::Workbook book = office::Workbook::open(path);
    for (int i = 0; i < book.sheetCount(); ++i) {
        const office::Sheet& sheet = book.sheet(i);
        const office::PageSetup& page = sheet.pageSetup();
        // Whatever the titles repeat prints on many pages.
        const auto titled = [&page](const office::CellRange& r) {
            return (page.titleFirstRow > 0 && r.bottom >= page.titleFirstRow &&
                    r.top <= page.titleLastRow) ||
                   (page.titleFirstCol > 0 && r.right >= page.titleFirstCol &&
                    r.left <= page.titleLastCol);
        };
        for (const office::Sheet::Row& r : sheet.rows())
            for (const office::Sheet::Cell& c : r.cells) {
                cells << key(sheet.text(r.row, c.col));
                if (titled(office::CellRange::cell(r.row, c.col)))
                    titles << cells.back();
            }
        for (const office::CellRange& m : sheet.merges()) {
            const QString text = key(sheet.text(m.top, m.left));
            if (m.rows() > 1 && !titled(m) && text.size() >= 4 &&
                text.contains(QRegularExpression(QStringLiteral("\\p{L}"))))
                texts.insert(text);
        }
    }
    for (const QString& title : titles)
        std::erase_if(texts, [&title](const QString& text) { return title.contains(text); });
    QString lines;
    for (const QString& text : texts) {
        int count = 0;
        for (const QString& cell : cells)
            count += static_cast<int>(cell.count(text));
        lines += text + u'\t' + QString::number(count) + u'\n';
    }
    return lines;
}

// The font sizes of the cells that hold something, over every sheet.
QString FontSizes(const QString& path) {
    if (!path.endsWith(QStringLiteral(".xlsx")))
        return QString();
    std::set<double> sizes;
    const office::Workbook book = office::Workbook::open(path);
    for (int i = 0; i < book.sheetCount(); ++i) {
        const office::Sheet& sheet = book.sheet(i);
        for (const office::Sheet::Row& r : sheet.rows())
            for (const office::Sheet::Cell& c : r.cells)
                if (!office::isEmpty(sheet.value(r.row, c.col)) && !sheet.isCovered(r.row, c.col))
                    sizes.insert(sheet.style(r.row, c.col).fontSize);
    }
    QStringList out;
    for (double s : sizes)
        out << QString::number(s);
    return out.join(u' ');
}

// The pages the spreadsheet made, as the script read them, judged.
int JudgePages(const QString& document, const QString& pagesFile) {
    const office::Workbook book = office::Workbook::open(document);
    QFile file(pagesFile);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(pagesFile));
        return 1;
    }
    const auto numbers = [](const QString& list) {
        std::vector<int> found;
        for (const QString& n : list.split(u',', Qt::SkipEmptyParts))
            found.push_back(n.toInt());
        return found;
    };
    std::map<int, std::vector<office::PagedArea>> parts;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList f = line.split(u'\t');
        if (f.size() < 4)
            continue;
        const int index = f.at(0).toInt();
        if (index < 0 || index >= book.sheetCount())
            continue;
        const office::Sheet& sheet = book.sheet(index);
        std::optional<office::CellRange> area;
        if (f.at(1) == QLatin1String("-"))
            area = office::PrintedRange(sheet);
        else if (const std::vector<int> a = numbers(f.at(1)); a.size() == 4)
            area = office::CellRange::of(a[0], a[1], a[2], a[3]);
        if (!area)
            continue;
        office::PagedArea part{*area, {area->top}, {area->left}};
        for (int row : numbers(f.at(2)))
            if (row > area->top && row <= area->bottom)
                part.rowStarts.push_back(row);
        for (int col : numbers(f.at(3)))
            if (col > area->left && col <= area->right)
                part.colStarts.push_back(col);
        parts[index].push_back(part);
    }
    std::vector<int> counts(office::kPageFaultKinds, 0);
    int pages = 0;
    for (const auto& [index, paged] : parts)
        for (const office::PagedArea& part : paged)
            pages += static_cast<int>(part.rowStarts.size() * part.colStarts.size());
    QString described = QStringLiteral("%1 pages; ").arg(pages);
    for (const auto& [index, paged] : parts) {
        const std::vector<office::PageFault> faults = office::PageFaults(book.sheet(index), paged);
        for (const office::PageFault& fault : faults)
            ++counts[static_cast<std::size_t>(fault.kind)];
        if (!faults.empty())
            described += book.sheet(index).name() + QStringLiteral(": ") +
                         office::Describe(faults).replace(u'\n', QStringLiteral("; "));
    }
    QTextStream out(stdout);
    for (int count : counts)
        out << count << '\t';
    out << described << '\n';
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("snedara"));
    QApplication::setApplicationName(QStringLiteral("snedara"));
    prompt::installRussianTexts();
    const QStringList args = QApplication::arguments();
    if (args.size() == 4 && args.at(1) == QLatin1String("--faults"))
        return JudgePages(args.at(2), args.at(3));
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: snedara-render-prints OUTPUT_FOLDER\n");
        return 2;
    }
    const QString output = QFileInfo(args.at(1)).absoluteFilePath();
    QDir().mkpath(output);
    QDir(output).mkpath(QStringLiteral("../merges"));

    // A data folder and settings of its own, gone when the run ends.
    QTemporaryDir data;
    settings::setDataFolder(data.path());
    settings::useSettingsFile(QDir(data.path()).filePath(QStringLiteral("settings.ini")));
    settings::ensureDataFolder();
    QDir(data.path()).mkpath(QStringLiteral("Документы"));
    QDir(data.path()).mkpath(QStringLiteral("Примеры"));
    templates::WriteTemplates(settings::dataPath(QStringLiteral("Шаблоны")));
    QFile::copy(QStringLiteral(SNEDARA_EXAMPLE_PACKAGE),
                settings::dataPath(QStringLiteral("Примеры/Школьное питание.zip")));

    auto agreeing = std::make_unique<AgreeingPrompt>();
    AgreeingPrompt* answers = agreeing.get();
    prompt::install(std::move(agreeing));

    mainwindow::RegisterAllWindows();
    // The check-list dialog of the printed columns would wait for a click: every column prints.
    reports::SetColumnChooser([](const QStringList&, const QString&) { return true; });

    core::StartupServices services;
    services.initDatabase = database::InitDatabase;
    if (core::Main(services) != core::StartupResult::MainWindowShown) {
        std::fprintf(stderr, "the first fill failed:\n%s\n",
                     qPrintable(answers->texts.join(u'\n')));
        return 1;
    }

    QFile checks(QDir(output).filePath(QStringLiteral("../checks.txt")));
    checks.open(QIODevice::WriteOnly | QIODevice::Truncate);
    QTextStream checked(&checks);
    QStringList shown;
    office::setDocumentOpener([&shown](const QString& path) {
        shown << path;
        return true;
    });
    QTextStream out(stdout);
    std::set<QString> run;
    const auto record = [&](const QString& print, const QString& label) {
        run.insert(print);
        for (const QString& path : shown) {
            const QString name = QFileInfo(path).fileName();
            QFile::remove(QDir(output).filePath(name));
            QFile::copy(path, QDir(output).filePath(name));
            out << label << '\t' << name << '\t' << FontSizes(path) << '\n';
            QFile merged(QDir(output).filePath(QStringLiteral("../merges/") +
                                               QFileInfo(name).completeBaseName() +
                                               QStringLiteral(".txt")));
            if (merged.open(QIODevice::WriteOnly | QIODevice::Truncate))
                merged.write(MergedTexts(path).toUtf8());
            checked << name << '\n' << Cut(path);
        }
        if (shown.isEmpty())
            out << label << '\t' << '\t' << "no document: " << answers->texts.join(u' ') << '\n';
        out.flush();
        shown.clear();
        answers->texts.clear();
        answers->answers.clear();
    };
    RunPrintSamples(record, answers->answers);

    for (const QString& name : core::RegisteredPrints())
        if (!run.count(name))
            out << name << '\t' << '\t' << "not run" << '\n';
    return 0;
}
