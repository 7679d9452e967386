#include "signatures.h"

#include "printframe.h"

#include "core/dbhelpers.h"

namespace menureq::print {

using office::CellRange;

QString SignatureName(const db::Value& surname, const db::Value& firstName,
                      const db::Value& patronymic) {
    if (surname.isNull())
        return QString();
    // Blanks typed around a part are no part of the name.
    const auto initial = [](const db::Value& v) {
        return v.toString().trimmed().left(1).toUpper() + QLatin1Char('.');
    };
    QString initials;
    if (!firstName.isNull())
        initials = initial(firstName) + (patronymic.isNull() ? QString() : initial(patronymic));
    return surname.toString().trimmed() + QLatin1Char(' ') + initials;
}

namespace {

enum Column {
    B = 2,
    D = 4,
    E = 5,
    F = 6,
    G = 7,
    H = 8,
    I = 9,
    J = 10,
    M = 13,
    O = 15,
    Q = 17,
    R = 18,
    S = 19,
    T = 20,
    U = 21,
    V = 22,
    W = 23,
    Z = 26
};

// "Schrif" (default 8), read once for the block.
std::optional<double> g_size;

// Every cell of the block shows its text, whatever number format the sheet gave it before
// (a form's key columns hide their numbers).
void font(office::Sheet& sheet, const CellRange& range) {
    sheet.setNumberFormat(range, QStringLiteral("General"));
    if (g_size)
        sheet.setFontSize(range, *g_size);
}

void caption(office::Sheet& sheet, const CellRange& range, const QString& text) {
    sheet.merge(range);
    sheet.setValue(range.top, range.left, text);
    sheet.setWrap(range, true);
    font(sheet, range);
}

void signatureLine(office::Sheet& sheet, const CellRange& range) {
    sheet.setEdge(range, office::Sheet::Edge::Bottom, office::BorderLine::Thin);
}

void underCaption(office::Sheet& sheet, const CellRange& range, const QString& text) {
    if (!range.isSingleCell())
        sheet.merge(range);
    sheet.setValue(range.top, range.left, text);
    sheet.setWrap(range, false);
    font(sheet, range);
}

} // namespace

void ПодписиМТ(db::Database& database, office::Sheet& sheet, int firstRow) {
    g_size = UserFontSize(QStringLiteral("Schrif"), 8);
    const int r0 = firstRow;
    caption(sheet, CellRange::of(r0, B, r0 + 1, D), QStringLiteral("Бухгалтер"));
    caption(sheet, CellRange::of(r0 + 3, B, r0 + 4, D), QStringLiteral("Врач (диетсестра)"));
    caption(sheet, CellRange::of(r0 + 6, B, r0 + 8, D),
            QStringLiteral("Ответственный исполнитель"));
    const auto rightBottom = [&sheet](const CellRange& range) {
        sheet.setHAlign(range, office::HAlign::Right);
        sheet.setVAlign(range, office::VAlign::Bottom);
    };
    rightBottom(CellRange::of(r0, B, r0 + 6, D));
    rightBottom(CellRange::of(r0, O, r0 + 6, Q));
    caption(sheet, CellRange::of(r0, O, r0 + 1, Q), QStringLiteral("Повар"));
    caption(sheet, CellRange::of(r0 + 3, O, r0 + 4, Q), QStringLiteral("Кладовщик"));

    std::optional<db::Row> inf;
    try {
        inf = database.queryFirst(QStringLiteral("SELECT * FROM INF LIMIT 1"));
    } catch (const std::exception& e) {
        core::LogSwallowedError(QStringLiteral("ПодписиМТ"), e);
    }
    const auto person = [&inf](const char* surname, const char* first, const char* patronymic) {
        if (!inf)
            return QString();
        const auto field = [&inf](const char* name) {
            const QString n = QString::fromLatin1(name);
            return inf->has(n) ? inf->value(n) : db::Value();
        };
        return SignatureName(field(surname), field(first), field(patronymic));
    };
    const QString left[] = {person("famb", "imb", "otchb"), person("famms", "imms", "otchms"),
                            person("fammat", "immat", "otchmat")};
    const QString cook = person("famP", "imp", "otchp");
    const QString storekeeper = person("famk", "imk", "otchk");
    for (int k = 1; k <= 3; ++k) {
        const int r = r0 + 3 * (k - 1);
        const int last = k == 3 ? r + 2 : r + 1;
        const CellRange line = CellRange::of(r, E, last, H);
        sheet.merge(line);
        signatureLine(sheet, line);
        const CellRange name = CellRange::of(r, I, last, M);
        sheet.merge(name);
        sheet.setValue(r, I, left[k - 1]);
        font(sheet, name);
        sheet.setHAlign(name, office::HAlign::Left);
        sheet.setVAlign(name, office::VAlign::Bottom);
        signatureLine(sheet, name);
        if (k < 3) {
            const CellRange rightLine = CellRange::of(r, R, r + 1, U);
            sheet.merge(rightLine);
            signatureLine(sheet, rightLine);
            const CellRange rightName = CellRange::of(r, V, r + 1, Z);
            sheet.merge(rightName);
            // The caption beside it says whose line it is.
            sheet.setValue(r, V, sheet.text(r, O) == QStringLiteral("Повар") ? cook : storekeeper);
            font(sheet, rightName);
            sheet.setHAlign(rightName, office::HAlign::Left);
            sheet.setVAlign(rightName, office::VAlign::Bottom);
            signatureLine(sheet, rightName);
        }
        const int u = k == 3 ? r + 3 : r + 2;
        underCaption(sheet, CellRange::of(u, F, u, G), QStringLiteral("(подпись)"));
        underCaption(sheet, CellRange::cell(u, J), QStringLiteral("(расшифровка подписи)"));
        if (k < 3) {
            underCaption(sheet, CellRange::of(r + 2, S, r + 2, T), QStringLiteral("(подпись)"));
            underCaption(sheet, CellRange::cell(r + 2, W), QStringLiteral("(расшифровка подписи)"));
        }
    }
}

} // namespace menureq::print
