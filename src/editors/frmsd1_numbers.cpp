// Text fields: the change mark, the number checks when a field is left, the journal's
// total, the sums of a stock line and the quantities of a menu-requirement line.
#include "editorvalues.h"
#include "fieldwidgets.h"
#include "frmsd1.h"
#include "frmsd1_internal.h"
#include "layoutcontext.h"
#include "numberentry.h"
#include "requirementquantities.h"

#include "core/dbhelpers.h"
#include "prompt/prompt.h"
#include "vb/vb.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace editors {

using namespace detail;

void frmSD1::Text1_Change(int index) {
    const QLineEdit* e = Text1(index);
    if (!Loading && e && e->text() != Tag(e))
        MarkModified();
}

void frmSD1::Text1_KeyDown(int index, int keyCode, int) {
    if (keyCode == KeyBackspace || keyCode == KeyDelete)
        Text1_Change(index);
}

void frmSD1::Text1_GotFocus(int index) {
    QLineEdit* e = Text1(index);
    if (!e)
        return;
    e->selectAll();
    if (EditorMode != 19 && EditorMode != 24)
        return;
    // Entering the sum with VAT brings it up to date with the quantity and the price.
    if (index == FieldIndexByCaption(QStringLiteral("Сумма с НДС, ") + MainCurrency()))
        Guarded([this] { CalcVatSums(false); });
}

void frmSD1::Text1_LostFocus(int index) {
    QLineEdit* e = Text1(index);
    if (!e)
        return;
    // The weights of a comment line may stay empty: such a line stores none.
    if (EditorMode == 4 && IsCommentLine && (index == 4 || index == 5) &&
        e->text().trimmed().isEmpty())
        return;
    const auto at = static_cast<std::size_t>(index);
    const int valueType = FieldTypes[at];
    const LeaveCheck check = CheckLeftField(e->text(), valueType, FieldMarks[at]);
    if (check.negative)
        prompt::information(NegativeValueMessage);
    if (e->text() != check.text)
        e->setText(check.text);
    if (check.rejection) {
        rejectNumber(index, valueType);
        return;
    }
    const int m = EditorMode;
    try {
        if (m == 16 && (index == 3 || index == 4))
            setText(5,
                    vb::NumberToText(vb::Round(NumericValue(text(3)) * NumericValue(text(4)), 3)));
        if (m == 46 && windowTitle().contains(QLatin1Char('*')))
            recalcRequirementLine(index);
        if ((m == 19 || m == 24 || m == 28) && (index == 2 || index == 3))
            CalcVatSums(false);
        if ((m == 19 || m == 24 || m == 28) && index == 4)
            CalcVatSums(true);
    } catch (const std::exception&) {
        // A number field reports a failed recalculation as a failed check of its own.
        if (valueType == TypeWhole || valueType == TypeDecimal)
            rejectNumber(index, valueType);
    }
}

void frmSD1::rejectNumber(int index, int valueType) {
    QLineEdit* e = Text1(index);
    if (!e)
        return;
    prompt::warning(valueType == TypeWhole ? WholeNumberMessage : DecimalNumberMessage);
    e->setFocus();
    if (valueType == TypeWhole) {
        e->setCursorPosition(0);
        return;
    }
    QString commas = e->text();
    commas.replace(QLatin1Char('.'), QLatin1Char(','));
    e->setText(commas);
    SelectRefusedText(e);
    if (EditorMode == 19 || EditorMode == 24 || EditorMode == 28)
        setText(4, QStringLiteral("0"));
}

void frmSD1::CalcVatSums(bool fromSum) {
    VatRules rules;
    rules.vatCharged =
        core::LookupValue(QStringLiteral("SELECT * FROM inf"), QStringLiteral("NDS")).toBool();
    rules.generalRate = NumericValue(FieldText(
        core::LookupValue(QStringLiteral("SELECT * FROM inf"), QStringLiteral("NDS_PR"))));
    if (const auto product = chosenId(0))
        rules.productRate = NumericValue(
            QStringLiteral("0") +
            FieldText(core::LookupValue(QStringLiteral("SELECT * FROM products WHERE id=?"),
                                        QStringLiteral("P_NDS"), {Id(*product)})));
    rules.digits = RoundingDigits();
    StockLineTexts line{text(2), text(3), text(4), std::nullopt};
    if (Text1(5))
        line.sumWithVat = text(5);
    if (fromSum)
        CalcVatSumsFromSum(line, rules);
    else
        CalcVatSumsFromPrice(line, rules);
    setText(3, line.price);
    setText(4, line.sum);
    if (line.sumWithVat)
        setText(5, *line.sumWithVat);
}

namespace {

RequirementLine lineOf(const core::OpenRequest& r) {
    return {r.RequirementEaterTypeId, r.RequirementCardId, r.RequirementMealId,
            r.RequirementProductId, r.WorkingRequirementId};
}

// The list of shares of a field: 1 kol, 2 kolv, 4 kolN, 5 kolNv.
int shareListOf(int field) {
    return field < 3 ? field - 1 : field - 2;
}

} // namespace

void frmSD1::recalcRequirementLine(int field) {
    const int partner = PartnerField(field);
    QLineEdit* e = Text1(field);
    if (partner < 0 || !e)
        return;
    const RequirementLine line = lineOf(request());
    if (line.eaterTypeId != 0) {
        if (NumericValue(e->text()) == 0 || e->text() == Tag(e))
            return;
        // The line's own row: its type of eater, its meal and its dish.
        EditedRow = ReadRequirementRowSet(line, true);
        const std::vector<RequirementRow> rows = RequirementRowsOf(EditedRow);
        if (rows.empty())
            throw std::runtime_error("the line's row cannot be read");
        const RequirementRow& row = rows.front();
        const int eaters = EatersOfRow(row);
        RequirementEaterCount = eaters;
        if (eaters >= 1)
            ConfirmFieldRecalc(partner, field, DigitsOfRule(row.ruleOkr), eaters, row.koef);
        SetTag(e, e->text());
        return;
    }
    if (e->text() == Tag(e))
        return;
    RecalcMenuReqQuantities(partner, field,
                            RequirementLineShares[static_cast<std::size_t>(shareListOf(field))]);
    SetTag(e, e->text());
}

void frmSD1::ConfirmFieldRecalc(int target, int changed, int digits, int eaters, double koef) {
    const QLabel* label = Label1(target);
    const QString caption = label ? label->text() : QString();
    if (prompt::question(QStringLiteral("Пересчитать данные поля \"") + caption +
                         QStringLiteral("\"?")) == prompt::Answer::Yes)
        if (const auto value =
                PartnerValue(changed, NumericValue(text(changed)), koef, eaters, digits))
            if (QLineEdit* e = Text1(target)) {
                e->setText(vb::NumberToText(*value));
                SetTag(e, e->text());
            }
    okIfFocused();
}

void frmSD1::RecalcMenuReqQuantities(int target, int changed, const std::vector<double>& shares) {
    const db::RowSet rowSet = ReadRequirementRowSet(lineOf(request()), false);
    if (rowSet.isEmpty())
        return;
    const QLabel* label = Label1(target);
    if (prompt::question(QStringLiteral("Пересчитать данные поля \"") +
                         (label ? label->text() : QString()) + QStringLiteral("\"?")) ==
        prompt::Answer::Yes) {
        const std::vector<RequirementRow> rows = RequirementRowsOf(rowSet);
        const double total = SpreadTotal(changed, NumericValue(text(changed)), rows, shares);
        Guarded([&] { RequirementEaterCount = EatersOfRow(rows.back()); });
        if (QLineEdit* e = Text1(target)) {
            e->setText(vb::NumberToText(total));
            SetTag(e, e->text());
        }
    }
    okIfFocused();
}

void frmSD1::buildRequirementShares() {
    EditedRow = ReadRequirementRowSet(lineOf(request()), false);
    const std::array<double, 4> shown{NumericValue(text(1)), NumericValue(text(2)),
                                      NumericValue(text(4)), NumericValue(text(5))};
    RequirementLineShares = BuildShares(RequirementRowsOf(EditedRow), shown);
}

void frmSD1::okIfFocused() {
    if (QApplication::focusWidget() != m_ok)
        return;
    // Leaving the field for the button by a press of the mouse clicks it afterwards: that
    // click has been served already.
    m_skipNextOkClick = QApplication::mouseButtons() != Qt::NoButton;
    Ok_Click();
}

} // namespace editors
