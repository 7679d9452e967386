// Check boxes, option buttons, memos, spins and date pickers: their change marks and
// their reactions.
#include "editorvalues.h"
#include "fieldwidgets.h"
#include "frmsd1.h"
#include "frmsd1_internal.h"

#include "core/findinreference.h"
#include "core/listdialogstate.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace editors {

using namespace detail;

namespace {

void clearBox(QCheckBox* box) {
    if (box)
        box->setChecked(false);
}

bool ticked(const QCheckBox* box) {
    return box && box->isChecked();
}

} // namespace

void frmSD1::Ch1_Click(int index) {
    if (Loading)
        return;
    QCheckBox* clicked = Ch1(index);
    if (!clicked)
        return;
    const int value = clicked->isChecked() ? 1 : 0;
    if (static_cast<int>(NumericValue(Tag(clicked))) != value)
        MarkModified();
    const int m = EditorMode;
    if ((m == 39 || m == 58) && value == 1) {
        // One choice of what to print, and in mode 39 one way to calculate.
        if (index >= 1 && index <= 3)
            for (int other : {1, 2, 3})
                if (other != index)
                    clearBox(Ch1(other));
        if (m == 39 && (index == 5 || index == 6))
            clearBox(Ch1(11 - index));
    }
    if (m == 4) {
        // A line is a comment, or a variant, or neither; a comment is never a nested dish.
        if (index == 6 && value == 1)
            clearBox(Ch1(7));
        if (index == 7 && value == 1) {
            clearBox(Ch1(6));
            clearBox(Ch1(2));
        }
        if (index == 2 && value == 1)
            clearBox(Ch1(7));
        Guarded([&] { ОснПродукт(index == 7); });
        IsCardLine = ticked(Ch1(2));
        IsCommentLine = ticked(Ch1(7));
        if (index != 6)
            Guarded([this] { Коммент(); });
    }
    if (m == 40)
        core::RestartFindRoundFromPosition();
}

void frmSD1::Option1_Click(int index) {
    const int m = EditorMode;
    if (m != 55 && m != 59)
        return;
    MarkModified();
    enableExactOrInterval(index != FieldIndexByCaption(QStringLiteral("Точно")));
}

void frmSD1::Text2_Change(int index) {
    const QPlainTextEdit* memo = Text2(index);
    if (!Loading && memo && memo->toPlainText() != Tag(memo))
        MarkModified();
}

void frmSD1::Text2_GotFocus(int index) {
    if (QPlainTextEdit* memo = Text2(index))
        memo->selectAll();
}

void frmSD1::Text2_KeyDown(int index, int keyCode, int) {
    if (keyCode == KeyBackspace || keyCode == KeyDelete)
        Text2_Change(index);
}

void frmSD1::Text3_Change(int index) {
    const QLineEdit* spin = Text3(index);
    if (!Loading && spin && spin->text() != Tag(spin))
        MarkModified();
}

void frmSD1::Text3_GotFocus(int index) {
    if (QLineEdit* spin = Text3(index))
        spin->selectAll();
}

void frmSD1::DT1_Change(int index) {
    const QDateTimeEdit* picker = DT1(index);
    if (Loading || !picker)
        return;
    const bool time = FieldKinds[static_cast<std::size_t>(index)] == KindTime;
    const QString shown = time ? TimeTag(picker->time()) : DateTag(picker->date());
    if (shown != Tag(picker))
        MarkModified();
}

void frmSD1::DT1_LostFocus(int index) {
    if ((EditorMode == 19 || EditorMode == 24) &&
        index == FieldIndexByCaption(QStringLiteral("Дата выработки")))
        RecalcExpiryDate();
}

void frmSD1::Cm2_Click(int index) {
    const FieldCombo* box = Cm2(index);
    if (!Loading && box && box->currentText() != Tag(box))
        MarkModified();
}

void frmSD1::Cm2_Change(int) {
    if (!Loading)
        MarkModified();
}

void frmSD1::Комманда2_Click() {
    if (const auto& openManual = core::listState().OpenHelpManual)
        openManual();
}

} // namespace editors
