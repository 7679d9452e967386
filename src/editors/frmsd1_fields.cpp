// Loading the memo, date, time, spin, check-box and option fields.
#include "editorvalues.h"
#include "fieldwidgets.h"
#include "frmsd1.h"
#include "frmsd1_internal.h"

#include "core/globals.h"
#include "core/listdialogstate.h"
#include "vb/clock.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QFrame>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

#include <algorithm>

namespace editors {

using namespace detail;

// The memo is read-only when FieldLocked is 1, and its length limit comes from FieldLengths. The
// stored text is loaded only for an existing row that was found, and the tag keeps that loaded
// text.
void frmSD1::loadMemo(int i) {
    const auto at = static_cast<std::size_t>(i);
    auto* memo = static_cast<MemoEdit*>(makeControl(i, KindMemo));
    memo->setReadOnly(FieldLocked[at] == 1);
    memo->setMaxLength(FieldLengths[at]);
    if (request().RecordId > 0 && hasRow())
        Guarded([&] {
            const QString v = FieldText(rowValue(FieldNames[at]));
            memo->setStoredText(v);
            SetTag(memo, v);
        });
    // When this field is the mode's title column, its text becomes RecordTitle, which the caption
    // uses. at() throws for a mode outside the table.
    if (core::globals().Modes.ModeColumns.at(static_cast<std::size_t>(EditorMode)) == i)
        RecordTitle = memo->toPlainText();
}

void frmSD1::loadDate(int i, bool time) {
    const auto at = static_cast<std::size_t>(i);
    auto* picker = static_cast<QDateTimeEdit*>(makeControl(i, time ? KindTime : KindDate));
    const core::OpenRequest& r = request();
    if (!time) {
        picker->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        picker->setCalendarPopup(true);
        // A new row gets today's date, or in mode 19 the list's period end when that is valid. It
        // returns before any tag is set.
        if (r.RecordId < 1) {
            const QDate periodEnd = core::listState().PeriodEnd;
            picker->setDate(EditorMode == 19 && periodEnd.isValid() ? periodEnd
                                                                    : vb::Clock::today());
            return;
        }
        if (!hasRow())
            return;
        Guarded([&] {
            const db::Value v = rowValue(FieldNames[at]);
            // A null stored date shows today. A value that does not parse leaves the picker
            // unchanged and untagged.
            const QDate d = v.isNull() ? vb::Clock::today() : StoredDate(v).value_or(QDate());
            if (!d.isValid())
                return;
            picker->setDate(d);
            SetTag(picker, DateTag(d));
        });
        return;
    }
    picker->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    // The time picker gets a fixed date part, so only its time matters.
    picker->setDateTime(QDateTime(QDate(2000, 1, 1), QTime(0, 0)));
    if (r.RecordId < 1) {
        QTime t = vb::Clock::now().time();
        if (EditorMode == 16 && (i == 6 || i == 7)) {
            // The time the journal holds most often, else the usual morning times.
            const QString column = i == 6 ? QStringLiteral("time1") : QStringLiteral("time2");
            // These are the fallbacks when the journal has no times or the top value does not
            // parse. The query ranks the values by count, and a tie goes to the earlier time.
            t = i == 6 ? QTime(8, 0) : QTime(8, 5);
            const db::RowSet often = QueryRows(
                QStringLiteral("SELECT count(id) AS c,%1 AS t FROM vitamin_report WHERE %1 IS "
                               "NOT NULL GROUP BY %1 ORDER BY count(id) DESC,%1")
                    .arg(column));
            if (!often.isEmpty())
                t = StoredTime(often.first().value(QStringLiteral("t"))).value_or(t);
        }
        // Rebuilding from hours, minutes and seconds drops the milliseconds of the current time.
        picker->setTime(QTime(t.hour(), t.minute(), t.second()));
        return;
    }
    if (!hasRow())
        return;
    Guarded([&] {
        if (const auto t = StoredTime(rowValue(FieldNames[at]))) {
            picker->setTime(*t);
            SetTag(picker, TimeTag(*t));
        }
    });
}

void frmSD1::loadSpin(int i) {
    const auto at = static_cast<std::size_t>(i);
    auto* edit = static_cast<QLineEdit*>(makeControl(i, KindSpin));
    edit->setReadOnly(FieldLocked[at] == 1);
    // A length of 0 or less means the longest text the spin field allows, 32767.
    edit->setMaxLength(FieldLengths[at] > 0 ? FieldLengths[at] : 32767);
    // The up-down button steps the number in its text box, a whole number from 0 to 32767.
    auto* upDown = new QSpinBox(m_frame);
    upDown->setObjectName(ElementName(UpDn1Array, i));
    upDown->setRange(0, 32767);
    // The up-down button starts disabled when SaveFailed is set.
    upDown->setEnabled(!SaveFailed);
    m_upDowns[at] = upDown;
    placeControl(upDown, m_geometry.fields[at].upDown);
    upDown->show();
    // The link runs one way: each value change writes the number into the text box.
    connect(upDown, &QSpinBox::valueChanged, edit,
            [edit](int value) { edit->setText(QString::number(value)); });
    if (request().RecordId > 0 && hasRow())
        Guarded([&] {
            const QString v = FieldText(rowValue(FieldNames[at]));
            SetStoredText(edit, v);
            SetTag(edit, v);
        });
    if (core::globals().Modes.ModeColumns.at(static_cast<std::size_t>(EditorMode)) == i)
        RecordTitle = edit->text();
}

void frmSD1::loadCheckBox(int i) {
    const auto at = static_cast<std::size_t>(i);
    auto* box = static_cast<QCheckBox*>(makeControl(i, KindCheck));
    // In the print-option modes, the caption comes from FieldCaptions and the box is widened to
    // fit it. A nonzero PrintChoicePreset ticks only the box whose index equals it.
    const bool printOptions = EditorMode == 39 || EditorMode == 58;
    if (request().RecordId > 0 && hasRow()) {
        if (printOptions) {
            box->setText(FieldCaptions[at]);
            // A caption wider in this font than the box keeps its whole text.
            box->resize(std::max(box->width(), box->sizeHint().width()), box->height());
            if (PrintChoicePreset != 0) {
                box->setChecked(PrintChoicePreset == i);
                SetTag(box, PrintChoicePreset == i ? QStringLiteral("1") : QStringLiteral("0"));
            }
        }
        // The print options stored in the settings row (the nested recipes and the total
        // use) show as they are stored, so that saving the options keeps them.
        if (!printOptions || !FieldNames[at].isEmpty()) {
            Guarded([&] {
                const bool ticked = rowValue(FieldNames[at]).toBool();
                box->setChecked(ticked);
                SetTag(box, ticked ? QStringLiteral("1") : QStringLiteral("0"));
            });
        }
    }
    // Both search options start ticked.
    if (EditorMode == 40) {
        box->setChecked(true);
        SetTag(box, QStringLiteral("1"));
    }
}

void frmSD1::loadOption(int i) {
    const auto at = static_cast<std::size_t>(i);
    makeControl(i, KindOption);
    // A new row in modes 55 and 59 starts with "Точно" on and "Интервал" off. A stored row's own
    // value is applied below.
    if (request().RecordId < 1 && (EditorMode == 55 || EditorMode == 59)) {
        if (i == FieldIndexByCaption(QStringLiteral("Точно")))
            setOption(i, true);
        else if (i == FieldIndexByCaption(QStringLiteral("Интервал")))
            setOption(i, false);
    }
    if (request().RecordId >= 1 && hasRow())
        Guarded([&] {
            const bool on = rowValue(FieldNames[at]).toBool();
            setOption(i, on);
            SetTag(Option1(i), on ? QStringLiteral("1") : QStringLiteral("0"));
        });
}

// A missing option is ignored. Turning an option on runs Option1_Click even when it was already
// checked.
void frmSD1::setOption(int field, bool on) {
    QRadioButton* option = Option1(field);
    if (!option)
        return;
    if (on) {
        option->setChecked(true);
        // Selecting an option is its click, also when code does it.
        Option1_Click(field);
        return;
    }
    // An option of a group cannot be cleared directly in Qt.
    option->setAutoExclusive(false);
    option->setChecked(false);
    option->setAutoExclusive(true);
}

} // namespace editors
