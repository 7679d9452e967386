// The cell formats of an .xlsx file: fonts, fills, borders, number formats and alignment,
// with colours given directly, by the indexed palette or by the book's theme.
#include "office/xlsxreader.h"
#include "office/xmlpart.h"

#include <QColor>

#include <optional>

namespace office {

namespace {

// The spreadsheet's 64 indexed palette colours, which files name by number.
constexpr std::uint32_t kPalette[64] = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
    0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080,
    0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF,
    0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF,
    0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696,
    0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333};

// Turns the theme colours and the styles part into pool style ids. Fonts, fills and borders are
// collected into lists, and each cellXfs entry combines them by index with its number format and
// alignment into one CellStyle. Each CellStyle is interned in the book's pool. ctx.styleIds then
// maps each file xf index to a pool id and always holds at least one entry.
class StylesReader {
public:
    StylesReader(XlsxContext& ctx, const QString& part) : ctx_(ctx), part_(part) {}

    void readTheme(const QString& part) {
        // A missing or empty theme leaves theme_ empty, so later theme colours are reported as
        // lost.
        const QByteArray data = part.isEmpty() ? QByteArray() : ctx_.smallPart(part);
        if (data.isEmpty())
            return;
        pugi::xml_document doc;
        xml::load(doc, data, ctx_.file, part);
        pugi::xml_node scheme =
            xml::child(xml::child(doc.document_element(), "themeElements"), "clrScheme");
        // The file's order is dk1, lt1, dk2, lt2, accents, links; formats count lt1 first.
        std::vector<std::uint32_t> colours;
        // One colour is taken per element child of clrScheme, in file order. A system colour takes
        // its lastClr, and the others their val, as hex.
        for (pugi::xml_node c : scheme.children()) {
            if (c.type() != pugi::node_element)
                continue;
            pugi::xml_node v = c.first_child();
            const char* rgb = std::strcmp(xml::localName(v.name()), "sysClr") == 0
                                  ? v.attribute("lastClr").value()
                                  : v.attribute("val").value();
            // Hex that does not parse gives 0, and only the low 24 bits are kept.
            colours.push_back(QString::fromLatin1(rgb).toUInt(nullptr, 16) & 0xFFFFFF);
        }
        // After the swaps, index 0 holds lt1, 1 dk1, 2 lt2 and 3 dk2. With fewer than four colours
        // nothing is swapped.
        if (colours.size() >= 4) {
            std::swap(colours[0], colours[1]);
            std::swap(colours[2], colours[3]);
        }
        theme_ = std::move(colours);
    }

    void run() {
        // Without a styles part every cell maps to pool id 0.
        const QByteArray data = part_.isEmpty() ? QByteArray() : ctx_.smallPart(part_);
        if (data.isEmpty()) {
            ctx_.styleIds.push_back(0);
            return;
        }
        pugi::xml_document doc;
        xml::load(doc, data, ctx_.file, part_);
        pugi::xml_node root = doc.document_element();
        QHash<int, QString> formats;
        // Custom number formats are kept by id; for a repeated id the last one wins.
        eachCapped(xml::child(root, "numFmts"), "numFmt", [&](pugi::xml_node n) {
            formats.insert(n.attribute("numFmtId").as_int(),
                           xml::qs(n.attribute("formatCode").value()));
        });
        std::vector<CellStyle> fonts;
        eachCapped(xml::child(root, "fonts"), "font",
                   [&](pugi::xml_node f) { fonts.push_back(font(f)); });
        std::vector<std::uint32_t> fills;
        eachCapped(xml::child(root, "fills"), "fill",
                   [&](pugi::xml_node f) { fills.push_back(fill(f)); });
        std::vector<CellStyle> borders;
        eachCapped(xml::child(root, "borders"), "border",
                   [&](pugi::xml_node b) { borders.push_back(border(b)); });
        std::vector<CellStyle> styles;
        // Each xf starts from its font's style, then takes its border lines and fill. An id out of
        // range keeps the defaults, so fontId 7 with five fonts keeps a default font.
        eachCapped(xml::child(root, "cellXfs"), "xf", [&](pugi::xml_node xf) {
            CellStyle s;
            const auto fontId = xf.attribute("fontId").as_uint();
            if (fontId < fonts.size())
                s = fonts[fontId];
            const auto borderId = xf.attribute("borderId").as_uint();
            if (borderId < borders.size()) {
                const CellStyle& b = borders[borderId];
                s.left = b.left;
                s.right = b.right;
                s.top = b.top;
                s.bottom = b.bottom;
                s.diagonal = b.diagonal;
                s.diagonalUp = b.diagonalUp;
                s.diagonalDown = b.diagonalDown;
            }
            const auto fillId = xf.attribute("fillId").as_uint();
            if (fillId < fills.size())
                s.fillColor = fills[fillId];
            const int numFmt = xf.attribute("numFmtId").as_int();
            // A custom format with the same id overrides the built-in one.
            s.numberFormat =
                formats.contains(numFmt) ? formats.value(numFmt) : builtinFormat(numFmt);
            if (pugi::xml_node a = xml::child(xf, "alignment"))
                alignment(a, s);
            styles.push_back(s);
        });
        StylePool& pool = *ctx_.book.stylePool();
        // The first xf becomes the book's default style.
        pool.setDefault(styles.empty() ? CellStyle{} : styles[0]);
        // styleIds[i] is the pool id for file xf i, the index that cells give in their s
        // attribute.
        for (const CellStyle& s : styles)
            ctx_.styleIds.push_back(pool.intern(s));
        if (ctx_.styleIds.empty())
            ctx_.styleIds.push_back(0);
    }

private:
    // Each list is counted on its own against kStyles.
    template <typename F> void eachCapped(pugi::xml_node node, const char* name, F&& f) {
        int count = 0;
        xml::eachChild(node, name, [&](pugi::xml_node c) {
            if (++count > XlsxLimits::kStyles)
                ctx_.tooLarge();
            f(c);
        });
    }

    // A colour given directly, by the indexed palette or by the theme; nullopt is automatic.
    std::optional<std::uint32_t> colour(pugi::xml_node c) {
        // An absent colour node, or auto="1", gives nullopt (automatic).
        if (!c || c.attribute("auto").as_bool())
            return std::nullopt;
        std::optional<std::uint32_t> rgb;
        const QString direct = xml::qs(c.attribute("rgb").value());
        // Precedence is rgb, then indexed, then theme. An rgb such as "FF336699" uses its last six
        // digits, giving 0x336699.
        if (direct.size() >= 6) {
            rgb = direct.right(6).toUInt(nullptr, 16);
        } else if (c.attribute("indexed")) {
            const unsigned i = c.attribute("indexed").as_uint();
            // Indexes 64 and above give nullopt, the same as automatic.
            if (i < 64)
                rgb = kPalette[i];
        } else if (c.attribute("theme")) {
            const unsigned i = c.attribute("theme").as_uint();
            if (i < theme_.size())
                rgb = theme_[i];
            else
                ctx_.lost(nullptr, QStringLiteral("цвета темы оформления"));
        }
        const double tint = c.attribute("tint").as_double(0);
        // Tint is applied only to a known colour and is clamped to -1..1. Example: lightness 0.5
        // with tint 0.4 becomes 0.5 * 0.6 + 0.4 = 0.7, and with tint -0.25 it becomes 0.375.
        if (rgb && tint != 0 && std::isfinite(tint)) {
            // A lighter or darker shade: the lightness moves toward white or black.
            QColor q = QColor::fromRgb(*rgb);
            float h = 0, s = 0, l = 0;
            q.getHslF(&h, &s, &l);
            const double t = std::clamp(tint, -1.0, 1.0);
            l = static_cast<float>(t < 0 ? l * (1 + t) : l * (1 - t) + t);
            q.setHslF(h, s, std::clamp(l, 0.0f, 1.0f));
            rgb = q.rgb() & 0xFFFFFF;
        }
        return rgb;
    }

    CellStyle font(pugi::xml_node f) {
        CellStyle s;
        if (auto n = xml::child(f, "name"))
            s.fontName = xml::qs(n.attribute("val").value());
        // Size falls back to 10 when val is missing, and is kept within 1..409.
        if (auto n = xml::child(f, "sz"))
            s.fontSize = std::clamp(n.attribute("val").as_double(10), 1.0, 409.0);
        // <b/> alone means on, since val defaults to true, while <b val="0"> is off.
        auto on = [&](const char* name) {
            pugi::xml_node n = xml::child(f, name);
            return n && n.attribute("val").as_bool(true);
        };
        s.bold = on("b");
        s.italic = on("i");
        // Any underline kind other than none counts as underlined; the kind itself is not kept.
        if (auto u = xml::child(f, "u"))
            s.underline = std::strcmp(u.attribute("val").as_string("single"), "none") != 0;
        // An automatic font colour is stored as 0.
        s.fontColor = colour(xml::child(f, "color")).value_or(0);
        if (on("strike") || xml::child(f, "vertAlign"))
            ctx_.lost(nullptr, QStringLiteral("зачёркнутый, верхний или нижний индекс шрифта"));
        return s;
    }

    std::uint32_t fill(pugi::xml_node f) {
        // Gradients and non-solid patterns are reported. Only a solid fill's foreground colour is
        // kept, with automatic becoming 0.
        if (xml::child(f, "gradientFill")) {
            ctx_.lost(nullptr, QStringLiteral("градиентная заливка"));
            return 0xFFFFFFFF;
        }
        pugi::xml_node p = xml::child(f, "patternFill");
        const std::string type = p.attribute("patternType").as_string("none");
        if (type == "solid")
            return colour(xml::child(p, "fgColor")).value_or(0);
        // none and gray125 are not reported, and give the same no-fill value as gradients.
        if (type != "none" && type != "gray125")
            ctx_.lost(nullptr, QStringLiteral("узорная заливка"));
        return 0xFFFFFFFF;
    }

    CellStyle border(pugi::xml_node b) {
        CellStyle s;
        // Each side reads its line style, and a missing side gives None. Any non-zero side colour
        // is reported as lost, since the model keeps no border colour.
        auto side = [&](const char* name) {
            pugi::xml_node n = xml::child(b, name);
            const auto c = colour(xml::child(n, "color"));
            if (c && *c != 0)
                ctx_.lost(nullptr, QStringLiteral("цвет линий рамки"));
            return borderLine(n.attribute("style").value());
        };
        s.left = side("left");
        s.right = side("right");
        s.top = side("top");
        s.bottom = side("bottom");
        s.diagonal = side("diagonal");
        s.diagonalUp = b.attribute("diagonalUp").as_bool();
        s.diagonalDown = b.attribute("diagonalDown").as_bool();
        return s;
    }

    static void alignment(pugi::xml_node a, CellStyle& s) {
        // distributed maps to Justify in both directions. Unknown or missing values fall back to
        // General and Bottom.
        static const QHash<QString, HAlign> h = {
            {QStringLiteral("left"), HAlign::Left},
            {QStringLiteral("center"), HAlign::Center},
            {QStringLiteral("right"), HAlign::Right},
            {QStringLiteral("fill"), HAlign::Fill},
            {QStringLiteral("justify"), HAlign::Justify},
            {QStringLiteral("centerContinuous"), HAlign::CenterAcross},
            {QStringLiteral("distributed"), HAlign::Justify}};
        static const QHash<QString, VAlign> v = {{QStringLiteral("top"), VAlign::Top},
                                                 {QStringLiteral("center"), VAlign::Center},
                                                 {QStringLiteral("justify"), VAlign::Justify},
                                                 {QStringLiteral("distributed"), VAlign::Justify}};
        s.hAlign = h.value(xml::qs(a.attribute("horizontal").value()), HAlign::General);
        s.vAlign = v.value(xml::qs(a.attribute("vertical").value()), VAlign::Bottom);
        // Example: 135 becomes -45 and 180 becomes -90. 255 is kept as it is, and any other value
        // is clamped to 0..90.
        const int rot = a.attribute("textRotation").as_int();
        // The file counts 91..180 as downward angles; the model uses -1..-90.
        s.rotation =
            rot > 90 && rot <= 180 ? 90 - rot : (rot == 255 ? 255 : std::clamp(rot, 0, 90));
        s.wrap = a.attribute("wrapText").as_bool();
        s.shrinkToFit = a.attribute("shrinkToFit").as_bool();
        // The indent is kept within 0..15.
        s.indent = std::clamp(a.attribute("indent").as_int(), 0, 15);
    }

    // mediumDashed shares Dashed with dashed. Unknown styles and a missing attribute give None.
    static BorderLine borderLine(const char* style) {
        static const QHash<QString, BorderLine> map = {
            {QStringLiteral("thin"), BorderLine::Thin},
            {QStringLiteral("medium"), BorderLine::Medium},
            {QStringLiteral("thick"), BorderLine::Thick},
            {QStringLiteral("dashed"), BorderLine::Dashed},
            {QStringLiteral("mediumDashed"), BorderLine::Dashed},
            {QStringLiteral("dotted"), BorderLine::Dotted},
            {QStringLiteral("double"), BorderLine::Double},
            {QStringLiteral("hair"), BorderLine::Hair}};
        return map.value(QString::fromLatin1(style), BorderLine::None);
    }

    // An id with no entry reads as General.
    static QString builtinFormat(int id) {
        static const QHash<int, QString> map = {{0, QStringLiteral("General")},
                                                {1, QStringLiteral("0")},
                                                {2, QStringLiteral("0.00")},
                                                {3, QStringLiteral("#,##0")},
                                                {4, QStringLiteral("#,##0.00")},
                                                {9, QStringLiteral("0%")},
                                                {10, QStringLiteral("0.00%")},
                                                {11, QStringLiteral("0.00E+00")},
                                                {12, QStringLiteral("# ?/?")},
                                                {13, QStringLiteral("# ?\?/?\?")},
                                                {14, QStringLiteral("dd.mm.yyyy")},
                                                {15, QStringLiteral("d-mmm-yy")},
                                                {16, QStringLiteral("d-mmm")},
                                                {17, QStringLiteral("mmm-yy")},
                                                {18, QStringLiteral("h:mm AM/PM")},
                                                {19, QStringLiteral("h:mm:ss AM/PM")},
                                                {20, QStringLiteral("h:mm")},
                                                {21, QStringLiteral("h:mm:ss")},
                                                {22, QStringLiteral("dd.mm.yyyy h:mm")},
                                                {45, QStringLiteral("mm:ss")},
                                                {46, QStringLiteral("[h]:mm:ss")},
                                                {47, QStringLiteral("mm:ss.0")},
                                                {48, QStringLiteral("##0.0E+0")},
                                                {49, QStringLiteral("@")}};
        return map.value(id, QStringLiteral("General"));
    }

    XlsxContext& ctx_;
    QString part_;
    // Theme colours indexed the way formats' theme attributes count them; filled by readTheme().
    std::vector<std::uint32_t> theme_;
};

} // namespace

void readXlsxStyles(XlsxContext& ctx, const QString& part, const QString& themePart) {
    StylesReader reader(ctx, part);
    // The theme is read first, because colour() looks theme indexes up in theme_ while run() reads
    // fonts, fills and borders.
    reader.readTheme(themePart);
    reader.run();
}

} // namespace office
