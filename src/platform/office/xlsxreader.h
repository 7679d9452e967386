#pragma once

#include "office/workbook.h"
#include "office/xmlstream.h"
#include "office/zippackage.h"

#include <QHash>

#include <memory>

// Inside the layer only: what the parts of the .xlsx reader share while one file is read.
namespace office {

// Bounds that keep a hostile file from taking the machine: memory and time follow what a
// file holds, and a file that holds more than any book of a school kitchen is refused.
struct XlsxLimits {
    static constexpr qint64 kSmallPart = 4LL * 1024 * 1024;   // parts held whole as a tree
    static constexpr qint64 kLargePart = 128LL * 1024 * 1024; // sheets, strings: streamed
    static constexpr qint64 kTotal = 192LL * 1024 * 1024;     // all parts unpacked
    static constexpr std::size_t kCells = 500'000;
    static constexpr std::size_t kFormulas = 100'000;
    // The text of every formula together, a shared formula counted in each cell that uses
    // it: a cell's copy costs what its text holds (some 85 bytes a character at worst).
    static constexpr qint64 kFormulaChars = 1'000'000;
    static constexpr qint64 kTextChars = 16'000'000;
    static constexpr int kStrings = 1'000'000;
    static constexpr int kStyles = 65'536;
    static constexpr int kMerges = 65'535; // as many as the writer can write back
    static constexpr int kSheets = 255;
    static constexpr int kItems = 100'000; // names, notes, links, validations
};

struct XlsxRelation {
    QString type; // the last word of the type: "worksheet", "comments", "hyperlink"
    QString target;
    bool external = false;
};

class XlsxContext {
public:
    explicit XlsxContext(const QString& path);

    ZipReader zip;
    QString file; // without folder, for messages
    Workbook book;
    QStringList strings;                 // shared strings
    std::vector<std::uint32_t> styleIds; // the file's cell format -> the pool's style
    bool date1904 = false;

    // A part held whole, at most XlsxLimits::kSmallPart; empty when missing.
    QByteArray smallPart(const QString& part);
    // A part read as a stream of UTF-8 XML; nullptr when missing.
    std::unique_ptr<ZipReader::Stream> largePart(const QString& part);
    // The XML stream over such a part.
    static XmlStream::Source source(ZipReader::Stream& stream);
    // Ends a streamed part: throws the right message when the stream or the XML failed.
    void finishStream(const XmlStream& xml, const ZipReader::Stream& stream, const QString& part);
    // The relationships of a part, by id.
    QHash<QString, XlsxRelation> relations(const QString& part);

    void countCell();
    void countFormula();
    void countFormulaText(qsizetype chars);
    void countText(qsizetype chars);
    [[noreturn]] void tooLarge() const;
    [[noreturn]] void damaged(const QString& part) const;
    [[noreturn]] void notWorkbook() const;
    void lost(const Sheet* sheet, const QString& what);

private:
    std::size_t cells_ = 0;
    std::size_t formulas_ = 0;
    qint64 formulaChars_ = 0;
    qint64 textChars_ = 0;
};

void readXlsxStyles(XlsxContext& ctx, const QString& part, const QString& themePart);
void readXlsxSheet(XlsxContext& ctx, Sheet& sheet, const QString& part);

// Attribute values as the file writes them; otherwise when absent or unreadable.
bool flagValue(const char* value, bool otherwise);
int intValue(const char* value, int otherwise);
double realValue(const char* value, double otherwise);

} // namespace office
