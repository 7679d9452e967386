/*
 * Fills the pending row from the editor's fields before it is stored. WriteFields goes through the
 * fields in layout order and picks a writer by the field's kind: texts, list choices and dates or
 * times each have their own writer, and each writer applies the current mode's exceptions. A field
 * a writer skips leaves its column untouched in run.row. TextValue turns blank text into no value
 * for every text-like kind. WriteExactOrInterval is a separate pass that sets the status column,
 * then writes either the single exact value or the two interval bounds.
 */
#include "rowwriting.h"

#include "fieldlayout.h"

#include "vb/vb.h"

namespace editors {

namespace {

// Compares column names without regard to case, so "Quantity" still matches "quantity".
bool named(const QString& column, const char* name) {
    return column.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// A recipe line's gross or net amount: per 100 g of dish when the dish weight is not
// exactly "100", the amount as typed kept beside it.
void writeRecipeAmount(SaveRun& run, int field, const QString& column) {
    const EditorFields& f = run.fields;
    const QString typed = f.text(field).trimmed();
    // The weight is compared untrimmed and exactly. A weight of "100" stores the typed amount as
    // it is and does not write the column's '2' twin.
    if (f.text(0) == QLatin1String("100")) {
        run.row.set(column, TextValue(typed));
        return;
    }
    // Text that CDbl cannot read counts as 0.
    const double amount = typed.isEmpty() ? 0 : vb::CDbl(typed).value_or(0);
    // The weight is read as the check before read it, so that 150,5 divides by 150.5.
    const double weight = vb::CDbl(f.text(0).trimmed()).value_or(0);
    // Example: amount 50 and weight 250 give 50*100/250 = 20. Amount 0.01 and weight 500 give
    // 0.002, which rounds to 0 at two places, so it is rounded again to four places and kept as
    // 0.002. A weight of 0 or an unreadable weight leaves the column unset, but the typed text
    // still goes to the '2' column.
    if (weight > 0) {
        double perHundred = vb::Round(amount * 100 / weight, 2);
        if (perHundred == 0)
            perHundred = vb::Round(amount * 100 / weight, 4);
        run.row.set(column, db::Value(perHundred));
    }
    run.row.set(column + QLatin1Char('2'), TextValue(typed));
}

void writeText(SaveRun& run, int i, const QString& column) {
    const int m = run.mode();
    const QString text = run.fields.text(i);
    // In mode 16, fields of type 3 are times. Text such as "9:05" is stored as "09:05", and text
    // that does not parse is stored trimmed.
    if (m == 16 && run.state.FieldTypes[static_cast<std::size_t>(i)] == 3) {
        const QTime t = QTime::fromString(text.trimmed(), QStringLiteral("H:mm"));
        run.row.set(column,
                    t.isValid() ? db::Value(t.toString(QStringLiteral("HH:mm"))) : TextValue(text));
        return;
    }
    if (m == 11 && named(column, "quantity"))
        return;
    if (m == 19 && named(column, "sum"))
        return;
    // The gross and net amounts of a recipe line (fields 4 and 5) are converted per 100 g of dish.
    if (m == 4 && (i == 4 || i == 5)) {
        writeRecipeAmount(run, i, column);
        return;
    }
    // The vitamins of a product and of a physiological norm are rows of their own.
    if ((m == 38 && i >= 7) || (m == 12 && i >= 14))
        return;
    if ((m == 24 || m == 28) && i == 4)
        return;
    run.row.set(column, TextValue(text));
    // In mode 28, field 2 is written to two columns: its own and the one named with a '1' suffix.
    if (m == 28 && i == 2)
        run.row.set(column + QLatin1Char('1'), TextValue(text));
}

void writeChoice(SaveRun& run, int i, const QString& column) {
    const int m = run.mode();
    const EditorFields& f = run.fields;
    // A comment line puts field 3's text in the column and sets the product id to 0.
    if (m == 4 && i == 3 && run.state.IsCommentLine) {
        run.row.set(column, db::Value(f.text(i)));
        run.row.set(QStringLiteral("id_product"), db::Value(0));
        return;
    }
    const auto id = f.chosenId(i);
    // With no entry chosen the column gets 0. This happens before the mode 11 skips below, so
    // those columns are also written as 0.
    if (!id) {
        run.row.set(column, db::Value(0));
        return;
    }
    // Mode 8, field 1 stores the chosen entry's text instead of its id.
    if (m == 8 && i == 1) {
        run.row.set(column, db::Value(f.entryText(i)));
        return;
    }
    // Mode 11 skips field 0 when MenuTypeStatus is 1. For its other fields, it skips the
    // id_type_eating and ido columns.
    if (m == 11 && (i == 0 ? run.state.MenuTypeStatus == 1
                           : named(column, "id_type_eating") || named(column, "ido")))
        return;
    run.row.set(column, IdValue(*id));
    if (m == 16 && i == 1) {
        // The list holds the vitamins first, then the products that are vitamins.
        const long long vitamins =
            run.db.scalar(QStringLiteral("SELECT count(*) FROM vitamin")).toInt64();
        // Example: with 5 vitamins, list index 5 is the first product, so pro becomes true.
        // Nothing here sets pro to false.
        if (f.listIndex(i) > vitamins - 1)
            run.row.set(QStringLiteral("pro"), db::Value::fromBool(true));
    }
    // Choosing a product for a recipe line sets comment to an empty QString.
    if (m == 4 && i == 3)
        run.row.set(QStringLiteral("comment"), db::Value(QString()));
}

void writeMoment(SaveRun& run, int i, const QString& column, bool time) {
    const QDateTime moment = run.fields.moment(i);
    // An invalid date or time leaves the column unset.
    if (!moment.isValid())
        return;
    // Mode 68 keeps both date and time. Other time fields keep only the time.
    if (!time)
        run.row.set(column, db::Value::fromDate(moment.date()));
    else if (run.mode() == 68)
        run.row.set(column, db::Value::fromDateTime(moment));
    else
        run.row.set(column, db::Value::fromTime(moment.time()));
}

} // namespace

// Example: "  " gives no value, and " a " gives "a".
db::Value TextValue(const QString& text) {
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? db::Value() : db::Value(trimmed);
}

void WriteFields(SaveRun& run) {
    const RecordEditorState& s = run.state;
    for (int i = 0; i < s.count(); ++i) {
        const auto at = static_cast<std::size_t>(i);
        const QString column = s.FieldNames[at];
        switch (s.FieldKinds[at]) {
        case KindText:
            writeText(run, i, column);
            break;
        case KindList:
            writeChoice(run, i, column);
            break;
        case KindCheck:
            run.row.set(column, db::Value::fromBool(run.fields.checkValue(i) == 1));
            break;
        case KindDate:
            writeMoment(run, i, column, false);
            break;
        case KindTime:
            writeMoment(run, i, column, true);
            break;
        case KindMemo:
        case KindFreeList:
        case KindSpin:
            run.row.set(column, TextValue(run.fields.text(i)));
            break;
        // Fields of any other kind write nothing.
        default:
            break;
        }
    }
}

void WriteExactOrInterval(SaveRun& run) {
    const RecordEditorState& s = run.state;
    const bool volumes = run.mode() == 55;
    // Outside mode 55, the exact box is looked up with an empty caption.
    const int exactBox =
        s.FieldIndexByCaption(volumes ? QStringLiteral("Объем блюд, г") : QString());
    const int startBox = s.FieldIndexByCaption(volumes ? QStringLiteral("Объем блюд (min), г")
                                                       : QStringLiteral("от"));
    const int endBox = s.FieldIndexByCaption(volumes ? QStringLiteral("Объем блюд (max), г")
                                                     : QStringLiteral("до"));
    const QString start = volumes ? QStringLiteral("objemMin") : QStringLiteral("proz1");
    const QString end = volumes ? QStringLiteral("objemMax") : QStringLiteral("proz2");
    const bool exact = run.fields.ticked(s.FieldIndexByCaption(QStringLiteral("Точно")));
    // status holds true for an interval and false for an exact value.
    run.row.set(QStringLiteral("status"), db::Value::fromBool(!exact));
    // An exact value goes to the start column only, and the end column is not written.
    if (exact) {
        run.row.set(start, TextValue(run.fields.text(exactBox)));
        return;
    }
    run.row.set(start, TextValue(run.fields.text(startBox)));
    run.row.set(end, TextValue(run.fields.text(endBox)));
}

} // namespace editors
