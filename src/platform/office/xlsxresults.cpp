// What libxlsxwriter cannot write is set right in the finished file. Formula results it writes
// only as numbers or texts: an error (#DIV/0!) or a truth value is written as a marked text
// and then given its type, so that no viewer shows 0 or a text where the spreadsheet shows an
// error or TRUE. Its default font is always Calibri 11: the book's own default font takes its
// place, as cells without a format of their own and the unit of the columns' widths use it.
#include "office/officeerror.h"
#include "office/xlsxwriting.h"

#include <QFile>

#include <zip.h>

namespace office::xlsx {

namespace {

// Invisible separators around a word: no text of a print carries them.
const QByteArray kMark = QByteArrayLiteral("\xE2\x81\xA3snedara\xE2\x81\xA3");

} // namespace

QByteArray patchResultMarks(const QByteArray& xml) {
    const QByteArray start = "<v>" + kMark;
    QByteArray out;
    out.reserve(xml.size());
    qsizetype pos = 0;
    while (true) {
        const qsizetype at = xml.indexOf(start, pos);
        if (at < 0)
            break;
        const qsizetype cell = xml.lastIndexOf("<c ", at);
        const qsizetype tagEnd = cell < 0 ? -1 : xml.indexOf('>', cell);
        const qsizetype end = xml.indexOf("</v>", at);
        if (cell < pos || tagEnd < 0 || tagEnd > at || end < 0)
            throw OfficeError(QStringLiteral("Не удалось записать результаты формул."));
        // "e:#DIV/0!" or "b:1"
        const QByteArray payload = xml.mid(at + start.size(), end - at - start.size());
        const bool isError = payload.startsWith("e:");
        QByteArray tag = xml.mid(cell, tagEnd - cell + 1);
        tag.replace(" t=\"str\"", isError ? " t=\"e\"" : " t=\"b\"");
        out += xml.mid(pos, cell - pos);
        out += tag;
        out += xml.mid(tagEnd + 1, at - tagEnd - 1);
        out += "<v>" + payload.mid(2);
        pos = end;
    }
    out += xml.mid(pos);
    return out;
}

QByteArray resultMark(const CellValue& result) {
    if (const bool* b = std::get_if<bool>(&result))
        return kMark + (*b ? "b:1" : "b:0");
    const ErrorValue* e = std::get_if<ErrorValue>(&result);
    return kMark + "e:" + (e ? e->code.toLatin1() : QByteArrayLiteral("#VALUE!"));
}

QByteArray patchDefaultFont(const QByteArray& stylesXml, const CellStyle& style) {
    const qsizetype fonts = stylesXml.indexOf("<fonts");
    const qsizetype start = fonts < 0 ? -1 : stylesXml.indexOf("<font>", fonts);
    const qsizetype end = start < 0 ? -1 : stylesXml.indexOf("</font>", start);
    if (end < 0)
        throw OfficeError(QStringLiteral("Не удалось записать шрифт книги."));
    QByteArray font = "<font>";
    if (style.bold)
        font += "<b/>";
    if (style.italic)
        font += "<i/>";
    if (style.underline)
        font += "<u/>";
    font += "<sz val=\"" + QByteArray::number(style.fontSize) +
            "\"/><color theme=\"1\"/><name val=\"" +
            QString::fromUtf8(xmlText(style.fontName)).toHtmlEscaped().toUtf8() +
            "\"/><family val=\"2\"/><charset val=\"204\"/>";
    return stylesXml.left(start) + font + stylesXml.mid(end);
}

void patchParts(const QString& file, const std::vector<PartPatch>& patches) {
    const auto fail = [] { throw OfficeError(QStringLiteral("Не удалось дописать книгу.")); };
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(file).constData(), 0, &err);
    if (!z)
        fail();
    std::vector<QByteArray> patched; // kept alive until the archive is closed
    patched.reserve(patches.size());
    for (const PartPatch& patch : patches) {
        zip_stat_t st;
        zip_stat_init(&st);
        const zip_int64_t i = zip_name_locate(z, patch.part.constData(), 0);
        zip_file_t* f = i < 0 || zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st) != 0
                            ? nullptr
                            : zip_fopen_index(z, static_cast<zip_uint64_t>(i), 0);
        if (!f) {
            zip_discard(z);
            fail();
        }
        QByteArray xml(static_cast<qsizetype>(st.size), Qt::Uninitialized);
        const zip_int64_t got = zip_fread(f, xml.data(), st.size);
        zip_fclose(f);
        if (got != static_cast<zip_int64_t>(st.size)) {
            zip_discard(z);
            fail();
        }
        try {
            patched.push_back(patch.change(xml));
        } catch (...) {
            zip_discard(z);
            throw;
        }
        const QByteArray& data = patched.back();
        zip_source_t* src =
            zip_source_buffer(z, data.constData(), static_cast<zip_uint64_t>(data.size()), 0);
        if (!src || zip_file_replace(z, static_cast<zip_uint64_t>(i), src, 0) < 0) {
            if (src)
                zip_source_free(src);
            zip_discard(z);
            fail();
        }
    }
    if (zip_close(z) != 0) {
        zip_discard(z);
        fail();
    }
}

} // namespace office::xlsx
