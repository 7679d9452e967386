#pragma once

#include <QString>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace office {

// Line of one cell edge; the names follow the spreadsheet's own weights.
enum class BorderLine : std::uint8_t { None, Thin, Medium, Thick, Dashed, Dotted, Double, Hair };
enum class HAlign : std::uint8_t { General, Left, Center, Right, Fill, Justify, CenterAcross };
enum class VAlign : std::uint8_t { Bottom, Top, Center, Justify };

// Everything a print may set on a cell. Kept as a plain value so that cells share one pooled
// copy per distinct look; editing a cell's look makes or finds another pooled entry.
struct CellStyle {
    QString fontName = QStringLiteral("Arial");
    double fontSize = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    std::uint32_t fontColor = 0; // 0xRRGGBB; 0 is the automatic colour
    HAlign hAlign = HAlign::General;
    VAlign vAlign = VAlign::Bottom;
    int rotation = 0; // -90..90 degrees; 255 is text stacked vertically
    bool wrap = false;
    bool shrinkToFit = false;
    int indent = 0; // levels of the spreadsheet's indent, 0..15
    QString numberFormat = QStringLiteral("General");
    BorderLine left = BorderLine::None;
    BorderLine right = BorderLine::None;
    BorderLine top = BorderLine::None;
    BorderLine bottom = BorderLine::None;
    BorderLine diagonal = BorderLine::None;
    bool diagonalUp = false;
    bool diagonalDown = false;
    std::uint32_t fillColor = 0xFFFFFFFF; // no fill

    bool operator==(const CellStyle&) const = default;
    std::size_t hash() const;
    // "@": whatever is entered stays text ("1-4" is not a date, "007" keeps its zeros).
    bool isTextFormat() const { return numberFormat == QStringLiteral("@"); }
    // Whether the number format shows a date or a time rather than a number.
    bool isDateFormat() const;
};

// The distinct styles of one workbook, addressed by index; index 0 is the default style.
class StylePool {
public:
    StylePool();
    std::uint32_t intern(const CellStyle& style);
    const CellStyle& at(std::uint32_t id) const { return styles_[id]; }
    // Makes style the look of cells nobody formatted (a template's own default font).
    void setDefault(const CellStyle& style);
    std::size_t size() const { return styles_.size(); }

private:
    std::vector<CellStyle> styles_;
    std::unordered_multimap<std::size_t, std::uint32_t> index_;
};

// Whether a number format code shows a date or time (its d, m, y, h or s outside quotes).
bool isDateFormatCode(const QString& code);

} // namespace office
