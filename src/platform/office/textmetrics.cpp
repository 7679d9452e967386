/*
 * Estimates how wide text prints by adding per-character advance widths from fixed tables.
 * Printable ASCII characters and the Cyrillic block are looked up by offset. A few listed code
 * points have their own widths, and any other character falls back to one default width. TextWidth
 * and DigitWidth scale the sum in thousandths of an em by the style's font size; only the bold
 * flag picks a different table.
 */
#include "office/textmetrics.h"

#include <cstdint>

namespace office {

namespace {

// Advance widths in thousandths of an em of Arial, whose metrics Liberation Sans shares, so
// that a sheet measures the same wherever it is shown: the printable ASCII characters from
// the blank on, and the Cyrillic block U+0400 to U+045F.
constexpr std::uint16_t kAsciiRegular[95] = {
    278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333,  278, 278, 556, 556, 556,
    556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556, 1015, 667, 667, 722, 722, 667,
    611, 778, 722, 278, 500, 667, 556, 833, 722, 778, 667, 778, 722, 667,  611, 722, 667, 944, 667,
    667, 611, 278, 278, 278, 469, 556, 333, 556, 556, 500, 556, 556, 278,  556, 556, 222, 222, 500,
    222, 833, 556, 556, 556, 556, 333, 500, 278, 556, 500, 722, 500, 500,  500, 334, 260, 334, 584,
};
constexpr std::uint16_t kAsciiBold[95] = {
    278, 333, 474, 556, 556, 889, 722, 238, 333, 333, 389, 584, 278, 333, 278, 278, 556, 556, 556,
    556, 556, 556, 556, 556, 556, 556, 333, 333, 584, 584, 584, 611, 975, 722, 722, 722, 722, 667,
    611, 778, 722, 278, 556, 722, 611, 833, 722, 778, 667, 778, 722, 667, 611, 722, 667, 944, 667,
    667, 611, 333, 278, 333, 584, 556, 333, 556, 611, 556, 611, 556, 333, 611, 611, 278, 278, 556,
    278, 889, 611, 611, 611, 611, 389, 556, 333, 611, 556, 778, 556, 556, 500, 389, 280, 389, 584,
};
constexpr std::uint16_t kCyrillicRegular[96] = {
    667, 667, 865, 542, 719, 667, 278, 278, 500, 1057, 1010, 854, 583, 719, 635,  719,
    667, 656, 667, 542, 677, 667, 923, 604, 719, 719,  583,  656, 833, 722, 778,  719,
    667, 722, 611, 635, 760, 667, 740, 667, 917, 938,  792,  885, 656, 719, 1010, 722,
    556, 573, 531, 365, 583, 556, 669, 458, 559, 559,  438,  583, 688, 552, 556,  542,
    556, 500, 458, 500, 823, 500, 573, 521, 802, 823,  625,  719, 521, 510, 750,  542,
    556, 556, 556, 365, 510, 500, 222, 278, 222, 906,  812,  556, 438, 559, 500,  552,
};
constexpr std::uint16_t kCyrillicBold[96] = {
    667, 669, 885, 567, 711, 667, 278, 276, 556,  1094, 1062, 875, 610, 719, 622,  719,
    722, 719, 722, 567, 712, 667, 904, 626, 719,  719,  610,  702, 833, 722, 778,  719,
    667, 722, 611, 622, 854, 667, 730, 703, 1005, 1019, 870,  979, 719, 711, 1031, 719,
    556, 618, 615, 417, 635, 556, 709, 497, 615,  615,  500,  635, 740, 604, 611,  604,
    611, 556, 490, 556, 875, 556, 615, 581, 833,  844,  729,  854, 615, 552, 854,  583,
    556, 556, 611, 417, 552, 556, 278, 281, 278,  969,  906,  611, 500, 615, 556,  604,
};

// For example, '0' is 0x30, which gives index 16 in the ASCII tables, where both weights hold 556.
std::uint16_t Advance(char16_t ch, bool bold) {
    if (ch >= 0x20 && ch <= 0x7E)
        return (bold ? kAsciiBold : kAsciiRegular)[ch - 0x20];
    if (ch >= 0x400 && ch <= 0x45F)
        return (bold ? kCyrillicBold : kCyrillicRegular)[ch - 0x400];
    switch (ch) {
    case 0xA0: // the no-break space that groups thousands
        return 278;
    case 0xB0:
        return 400;
    case 0x2014:
    case 0x2026:
        return 1000;
    case 0x2116: // №
        return bold ? 1115 : 1073;
    case 0x2212:
        return 584;
    default:
        // Every character not listed, in either weight, measures 556.
        return 556;
    }
}

} // namespace

double TextWidth(const QString& text, const CellStyle& style) {
    double units = 0;
    // QString yields UTF-16 code units, so a character outside the Basic Multilingual Plane counts
    // as two default widths.
    for (const QChar ch : text)
        units += Advance(ch.unicode(), style.bold);
    // Thousandths of an em times the size in points gives points. For example, "00" at 10 points
    // measures 2 × 556 × 10 / 1000 = 11.12.
    return units * style.fontSize / 1000.0;
}

double DigitWidth(const CellStyle& style) {
    // Both weights give the digit 556, so at 11 points a digit is 6.116 points wide.
    return Advance(u'0', style.bold) * style.fontSize / 1000.0;
}

} // namespace office
