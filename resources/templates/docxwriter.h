#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace templates {

// A small writer of word-processor documents (.docx) for the templates: paragraphs, tables,
// text boxes drawn as shapes with arrows between them, page breaks. Enough for documents a
// user reads and fills by hand; Word and LibreOffice open them as they are.
class DocxWriter {
public:
    enum class Align { Left, Center, Right, Both };
    struct Style {
        bool bold = false;
        double size = 12; // points
        Align align = Align::Both;
        int spaceAfter = 6; // points
    };

    void paragraph(const QString& text, const Style& style);
    void paragraph(const QString& text) { paragraph(text, Style{}); }
    void heading(const QString& text) { paragraph(text, {true, 14, Align::Center, 12}); }
    // The approval corner: "УТВЕРЖДАЮ", the head's post, signature line and date.
    void approval();
    // A table with the first row as headings; widths in percent of the page width.
    void table(const std::vector<QStringList>& rows, const std::vector<int>& widths);
    // A framed text box on its own line, centred; each line of text its own paragraph.
    void box(const QStringList& lines, double widthPt, double heightPt);
    // A downward arrow between two boxes.
    void arrow();
    void pageBreak();
    void landscape() { m_landscape = true; }

    void save(const QString& path) const;

private:
    QString m_body;
    bool m_landscape = false;
};

} // namespace templates
