#pragma once

#include <QString>

#include <array>

namespace calc {

// Ten texts, numbered 1 to 10, each holding one "/"-separated entry per vitamin, which a
// window appends to its own column or field descriptions.
struct VitaminColumnTexts {
    std::array<QString, 11> text; // index 0 unused, so that text[n] is text n

    const QString& operator[](int n) const { return text.at(static_cast<std::size_t>(n)); }
    QString& operator[](int n) { return text.at(static_cast<std::size_t>(n)); }
};

// The texts every window reads right after calling VitaminColumns.
VitaminColumnTexts& SharedVitaminColumnTexts();

// Fills the texts of the list form (texts 1 to 6) or of the record-editor form (texts 1,
// 2, 4, 5, 7 to 10) for the card vitamins or for every vitamin; the texts the form does
// not write keep what they held.
void VitaminColumns(VitaminColumnTexts& texts, bool editorForm, bool wide, bool allVitamins);
inline void VitaminColumns(bool editorForm, bool wide, bool allVitamins) {
    VitaminColumns(SharedVitaminColumnTexts(), editorForm, wide, allVitamins);
}

} // namespace calc
