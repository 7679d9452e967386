/*
 * Runs the OK command's field checks on the layout arrays. CheckLayoutFields walks the fields in
 * order, skips unmarked fields and kinds other than list, text and memo, and returns the first
 * step that is not Next. Refusals go through run.refuse with the message and the field. Text
 * fields look up an equal value in the mode's table. List fields of new rows and copies count the
 * pairs of modes 15, 8 and 55. A lookup that throws finds no duplicate.
 */
#include "fieldchecks.h"

#include "fieldlayout.h"

#include "db/jettypes.h"
#include "vb/vb.h"

#include <QTime>

namespace editors {

namespace {

QString duplicateText(const QString& value, const QString& caption) {
    return QStringLiteral("Значение ") + Quoted(value) + QStringLiteral(" поля ") +
           Quoted(caption) + QStringLiteral(" уже имеется в другой строке справочника. ");
}

// A zero of a non-zero number field that the mode lets through: the amounts of a comment
// line, a price or sum of a stock line, the norm of a food norm.
bool zeroAllowed(const SaveRun& run, int field) {
    const int m = run.mode();
    const QString& column = run.state.FieldNames[static_cast<std::size_t>(field)];
    // In mode 4, fields 4 and 5 may be zero when field 7 is ticked; the column names are compared
    // ignoring case.
    if (m == 4 && (field == 4 || field == 5) && run.fields.ticked(7))
        return true;
    if ((m == 19 || m == 24 || m == 28) &&
        (column.compare(QLatin1String("cost"), Qt::CaseInsensitive) == 0 ||
         column.compare(QLatin1String("sum"), Qt::CaseInsensitive) == 0))
        return true;
    return m == 8 && column.compare(QLatin1String("norm"), Qt::CaseInsensitive) == 0;
}

bool valueOfType(const SaveRun& run, int field, const QString& text) {
    switch (run.state.FieldTypes[static_cast<std::size_t>(field)]) {
    case 1:
        return vb::IsNumeric(text);
    case 2: {
        // A "0" put in front reads an empty text as 0 and no signed text at all.
        const auto number = vb::CDbl(QStringLiteral("0") + text);
        // Mode 2 accepts zero and positives. Other modes need a non-zero number unless zeroAllowed
        // lets it through. Example: "" reads 0 and is refused for a price; "-5" reads "0-5", which
        // is no number, and is refused in every mode.
        if (run.mode() == 2)
            return number && *number >= 0;
        return (number && *number != 0) || zeroAllowed(run, field);
    }
    case 3:
        return IsTimeOfDay(text);
    default:
        return true;
    }
}

// Another row of the mode's table holding the text field's value.
bool repeatsAnotherRow(const SaveRun& run, int field, const QString& value) {
    const QString table = SaveRun::tableOf(run.mode());
    const QString key = SaveRun::keyOf(run.mode());
    const QString column = run.state.FieldNames[static_cast<std::size_t>(field)];
    // A mode without a table or a field without a column cannot repeat anything.
    if (table.isEmpty() || column.isEmpty())
        return false;
    QString sql = QStringLiteral("SELECT %1 AS v FROM %2 WHERE %1=?")
                      .arg(db::quoteIdentifier(column), db::quoteIdentifier(table));
    db::Params params;
    const bool number = run.state.FieldTypes[static_cast<std::size_t>(field)] == 1;
    if (number) {
        const auto v = vb::CDbl(value);
        // A number text that does not convert is not looked up.
        if (!v)
            return false;
        params.push_back(db::Value(*v));
    } else {
        params.push_back(db::Value(value));
    }
    // A copy is compared with every row, the one it was copied from too.
    if (run.request.CopyFlag != -1) {
        // Otherwise the row with the edited record's key is left out, so a row never counts as its
        // own duplicate.
        sql += QStringLiteral(" AND %1<>?").arg(db::quoteIdentifier(key));
        params.push_back(IdValue(run.request.RecordId));
    }
    try {
        const auto found = run.db.queryFirst(sql + QStringLiteral(" LIMIT 1"), params);
        if (!found)
            return false;
        // A found text counts only when it equals the value with letter case ignored; a found
        // number always counts.
        return number || found->at(0).toString().compare(value, Qt::CaseInsensitive) == 0;
    } catch (const std::exception&) {
        // A lookup that cannot be made finds nothing.
        return false;
    }
}

// The pairs a new row or a copy of modes 15, 8 and 55 may not repeat.
bool repeatsListPair(const SaveRun& run, int field) {
    const EditorFields& f = run.fields;
    // A list with no chosen entry compares as id 0.
    const auto idOf = [&f](int i) { return IdValue(f.chosenId(i).value_or(0)); };
    QString sql;
    db::Params params;
    // Each mode checks one field only: mode 15 the replacement pair, mode 8 eater type, product
    // and the text of field 1 as group name, mode 55 the two ids.
    if (run.mode() == 15 && field == 1) {
        sql = QStringLiteral("SELECT count(*) FROM replace WHERE id_product_replace=? AND "
                             "id_product=?");
        params = {idOf(1), idOf(0)};
    } else if (run.mode() == 8 && field == 3) {
        sql = QStringLiteral("SELECT count(*) FROM norms WHERE id_type_eating=? AND id_product=? "
                             "AND gname=?");
        params = {idOf(0), idOf(3), db::Value(f.text(1))};
    } else if (run.mode() == 55 && field == 1) {
        sql = QStringLiteral("SELECT count(*) FROM sobblud WHERE id_type_eating=? AND "
                             "id_eating=?");
        params = {idOf(0), idOf(1)};
    } else {
        return false;
    }
    try {
        return run.db.scalar(sql, params).toInt64() > 0;
    } catch (const std::exception&) {
        return false;
    }
}

Step checkList(SaveRun& run, int i, const QString& caption) {
    const EditorFields& f = run.fields;
    const bool commentLine = run.mode() == 4 && run.state.IsCommentLine;
    // A comment line needs only its comment in field 3 and skips field 8.
    if (commentLine && i == 3) {
        if (f.text(3).trimmed().isEmpty())
            return run.refuse(QStringLiteral("Необходимо обязательно ввести комментарий."), 3);
        return Step::Next;
    }
    if (commentLine && i == 8)
        return Step::Next;
    // A typed text that matches no entry leaves the index at -1 and is refused like an empty one.
    if (f.listIndex(i) < 0 || f.text(i).trimmed().isEmpty())
        return run.refuse(QStringLiteral("Необходимо обязательно выбрать строку в списке ") +
                              Quoted(caption) + QLatin1Char('.'),
                          i);
    // An edited existing row is not checked for repeated pairs.
    if (run.state.FieldMarks[static_cast<std::size_t>(i)] == MarkUnique && run.isNewOrCopy() &&
        repeatsListPair(run, i))
        return run.refuse(duplicateText(f.text(i).trimmed(), caption) +
                              QStringLiteral("Измените введенное значение."),
                          i);
    return Step::Next;
}

Step checkText(SaveRun& run, int i, const QString& caption) {
    const QString value = run.fields.text(i).trimmed();
    // Fields 4 and 5 of a mode-4 line with field 7 ticked may stay empty.
    const bool amountOfComment = run.mode() == 4 && (i == 4 || i == 5) && run.fields.ticked(7);
    if (value.isEmpty() && !amountOfComment)
        return run.refuse(QStringLiteral("Необходимо обязательно заполнить поле ") +
                              Quoted(caption) + QLatin1Char('.'),
                          i);
    if (!valueOfType(run, i, value))
        return run.refuse(QStringLiteral("Значение ") + Quoted(value) + QStringLiteral(" поля ") +
                              Quoted(caption) +
                              QStringLiteral(" не корректно. Измените введенное значение."),
                          i);
    if (run.state.FieldMarks[static_cast<std::size_t>(i)] != MarkUnique ||
        !repeatsAnotherRow(run, i, value))
        return Step::Next;
    // A card's name may repeat when the user says so.
    if (run.mode() == 2 || i == 3) {
        if (prompt::question(
                duplicateText(value, caption) + QStringLiteral("Продолжить сохранение?"),
                prompt::Buttons::YesNo, std::nullopt, prompt::Icon::None) == prompt::Answer::Yes)
            return Step::Next;
        run.fields.focus(i);
        return Step::Stop;
    }
    return run.refuse(
        duplicateText(value, caption) + QStringLiteral("Измените введенное значение."), i);
}

} // namespace

bool IsTimeOfDay(const QString& text) {
    // Example: "7:05" and "07:05:30" pass; "25:00" and "7.05" do not.
    for (const char* format : {"H:mm", "HH:mm", "H:mm:ss", "HH:mm:ss"})
        if (QTime::fromString(text, QString::fromLatin1(format)).isValid())
            return true;
    return false;
}

Step CheckLayoutFields(SaveRun& run) {
    const RecordEditorState& s = run.state;
    for (int i = 0; i < static_cast<int>(s.FieldMarks.size()); ++i) {
        const auto at = static_cast<std::size_t>(i);
        // A mark of zero or less means the field is not checked.
        if (s.FieldMarks[at] <= 0)
            continue;
        const QString& caption = s.FieldCaptions[at];
        Step step = Step::Next;
        switch (s.FieldKinds[at]) {
        case KindList:
            step = checkList(run, i, caption);
            break;
        case KindText:
        case KindMemo:
            step = checkText(run, i, caption);
            break;
        // Checks, pickers, spins and other kinds pass unchecked.
        default:
            break;
        }
        if (step != Step::Next)
            return step;
    }
    return Step::Next;
}

} // namespace editors
