/*
 * Validates and writes the header row of a stock document. SaveDocumentHeader first runs
 * CheckFields over the session's layout. That step resolves list boxes from typed text, applies
 * each text field's rule, and settles a taken number through SettleNumber for a field that must be
 * unique. SaveDocumentHeader then builds the column values with HeaderValues and inserts or
 * updates the kind's header table in one transaction. A food norm first passes through
 * ApplyNormGroupSteps, which can stop the save or close the editor. On success the session's id
 * and flags are updated so later saves update the same row.
 */
#include "documentsave.h"

#include "normgroupsave.h"

#include "core/dbhelpers.h"
#include "core/docnumbering.h"
#include "db/jettypes.h"
#include "db/transaction.h"
#include "prompt/prompt.h"
#include "vb/vb.h"

#include <QRegularExpression>

namespace stock {

namespace {

QString Quoted(const QString& text) {
    return QStringLiteral("\"") + text + QStringLiteral("\"");
}

// A text box's value rule: numeric, a number other than 0, a time of day.
bool MeetsRule(int rule, const QString& text) {
    const QString t = text.trimmed();
    // Rule 1 wants a number and rule 2 a number CDbl reads as other than 0. Rule 3 wants a time
    // from 0:00 to 23:59 with one or two hour digits and two minute digits, so "7:05" passes while
    // "24:00" and "7:5" do not. Any other rule passes.
    switch (rule) {
    case 1:
        return vb::IsNumeric(t);
    case 2:
        return vb::IsNumeric(t) && vb::CDbl(t).value_or(0) != 0;
    case 3:
        return QRegularExpression(QStringLiteral("^([01]?\\d|2[0-3]):[0-5]\\d$"))
            .match(t)
            .hasMatch();
    default:
        return true;
    }
}

// A typed text is matched to the entry of exactly that text, or cleared.
void SelectTyped(editors::EditorFields& fields, int field) {
    const QString typed = fields.text(field);
    // The comparison is exact and case-sensitive, and the first equal entry is chosen.
    for (int p = 0; p < fields.listCount(field); ++p)
        if (fields.itemText(field, p) == typed) {
            fields.choose(field, p);
            return;
        }
    // With no equal entry the text is cleared, so CheckFields then reports the list as unfilled.
    fields.setText(field, QString());
}

bool IsText(int c) {
    return c == control::Text || c == control::Text2;
}

// The required fields, the value rules and the unique number, in the order of the header.
bool CheckFields(DocumentSession& s, editors::EditorFields& fields, db::Database& database) {
    // Fields are checked in layout order. The first failure warns, focuses that field and ends the
    // check.
    for (int i = 0; i < static_cast<int>(s.layout.size()); ++i) {
        const HeaderField& f = s.layout[static_cast<std::size_t>(i)];
        if (f.check == 0)
            continue;
        // For a list, typed text without a chosen entry is matched first. Only a list left with no
        // entry and no text is refused.
        if (f.control == control::List) {
            if (!fields.text(i).trimmed().isEmpty() && fields.listIndex(i) < 0)
                SelectTyped(fields, i);
            if (fields.listIndex(i) < 0 && fields.text(i).trimmed().isEmpty()) {
                prompt::warning(QStringLiteral("Необходимо обязательно выбрать строку в списке ") +
                                Quoted(f.caption) + QStringLiteral("."));
                fields.focus(i);
                return false;
            }
            continue;
        }
        // Check boxes, dates and times are never refused.
        if (!IsText(f.control))
            continue;
        const QString text = fields.text(i).trimmed();
        if (text.isEmpty()) {
            prompt::warning(QStringLiteral("Необходимо обязательно заполнить поле ") +
                            Quoted(f.caption) + QStringLiteral("."));
            fields.focus(i);
            return false;
        }
        if (!MeetsRule(f.rule, text)) {
            prompt::warning(QStringLiteral("Значение ") + Quoted(text) + QStringLiteral(" поля ") +
                            Quoted(f.caption) +
                            QStringLiteral(" не корректно. Измените введенное значение."));
            fields.focus(i, true);
            return false;
        }
        // Check 2 also requires a unique number. That step may replace the number or ask the user.
        if (f.check == 2 && !SettleNumber(s, fields, database, i))
            return false;
    }
    return true;
}

db::Value FieldValue(const DocumentSession& s, editors::EditorFields& fields, int i) {
    const HeaderField& f = s.layout[static_cast<std::size_t>(i)];
    switch (f.control) {
    // A food norm's list field 1 is stored as its text. Every other list stores the chosen entry's
    // id, or 0 when none is chosen.
    case control::List:
        if (s.kind == kind::FoodNorm && i == 1)
            return db::Value(fields.text(i).trimmed());
        return db::Value(fields.chosenId(i).value_or(0));
    case control::Check:
        return db::Value::fromBool(fields.ticked(i));
    case control::Date:
        return db::Value::fromDate(fields.moment(i).date());
    case control::Time:
        // A time is stored as hh:mm:ss text.
        return db::Value(fields.moment(i).time().toString(QStringLiteral("hh:mm:ss")));
    default: {
        // The idd_tm field takes the session's day menu type keys, not the box's text. An empty
        // text is stored as null.
        const QString text = f.source == QLatin1String("idd_tm") ? s.dayMenuTypeKeys.trimmed()
                                                                 : fields.text(i).trimmed();
        return text.isEmpty() ? db::Value() : db::Value(text);
    }
    }
}

db::Fields HeaderValues(const DocumentSession& s, editors::EditorFields& fields,
                        db::Database& database) {
    db::Fields values;
    for (int i = 0; i < static_cast<int>(s.layout.size()); ++i) {
        const HeaderField& f = s.layout[static_cast<std::size_t>(i)];
        // Fields without a column are not written, nor is the shown-only st column that
        // ReadHeaderRow adds.
        if (f.source.isEmpty() || f.source == QLatin1String("st"))
            continue;
        values.emplace_back(f.source, FieldValue(s, fields, i));
        // Writing idd_tm also writes the session's menu type id into id_type_menu.
        if (f.source == QLatin1String("idd_tm"))
            values.emplace_back(QStringLiteral("id_type_menu"), db::Value(s.menuTypeId));
    }
    // A food norm's header gets no sum and no comment.
    if (s.kind == kind::FoodNorm)
        return values;
    // A copy takes its source's stored sum and a new document starts at 0. A saved document's sum
    // is left out, so the update keeps it.
    if (s.copyFlag == -1)
        values.emplace_back(
            QStringLiteral("sum"),
            database.scalar(QStringLiteral("SELECT sum FROM %1 WHERE id=?").arg(s.tables().header),
                            {db::Value(s.copySourceId)}));
    else if (s.documentId == 0)
        values.emplace_back(QStringLiteral("sum"), db::Value(0));
    const QString comment = s.comment.trimmed();
    values.emplace_back(QStringLiteral("comment"),
                        comment.isEmpty() ? db::Value() : db::Value(comment));
    return values;
}

} // namespace

DocumentSession::DocumentSession(int documentKind)
    : kind(documentKind), layout(HeaderLayout(documentKind)) {}

// Captions are compared case-insensitively. With no match the answer is 0, the same as the first
// field.
int DocumentSession::fieldByCaption(const QString& caption) const {
    for (int i = 0; i < static_cast<int>(layout.size()); ++i)
        if (layout[static_cast<std::size_t>(i)].caption.toUpper() == caption.toUpper())
            return i;
    return 0;
}

bool NumberTaken(db::Database& database, const QString& table, const QString& column,
                 const QString& number, std::int64_t ownId) {
    // Numbers are compared case-insensitively, and the row with ownId is left out so a document
    // does not clash with its own number.
    const QString sql = QStringLiteral("SELECT count(*) AS n FROM %1 WHERE upper(%2)=upper(?) "
                                       "AND id<>?")
                            .arg(db::quoteIdentifier(table), db::quoteIdentifier(column));
    return database.scalar(sql, {db::Value(number), db::Value(ownId)}).toInt64() > 0;
}

QString FreeNumberAfter(db::Database& database, const QString& table, const QString& column,
                        const QString& taken) {
    // The greatest number is chosen by val() of the column. When that reads empty, counting goes
    // on from the taken number.
    const QString greatest =
        database
            .scalar(QStringLiteral("SELECT %2 AS n FROM %1 ORDER BY val(%2) DESC LIMIT 1")
                        .arg(db::quoteIdentifier(table), db::quoteIdentifier(column)))
            .toString();
    QString next = core::IncrementNumberText(greatest.isEmpty() ? taken : greatest);
    // Numbers with letters in front can make the greatest number's successor a taken one:
    // the count goes on until a free one is found.
    for (int i = 0; i < 100000 && NumberTaken(database, table, column, next, 0); ++i)
        next = core::IncrementNumberText(next);
    // After 100000 steps, the last candidate is returned whether it is free or not.
    return next;
}

bool SettleNumber(DocumentSession& s, editors::EditorFields& fields, db::Database& database,
                  int field) {
    const HeaderField& f = s.layout[static_cast<std::size_t>(field)];
    const QString table = s.tables().header;
    // No question is asked for a copy of any kind except a day menu, for an automatic expense, or
    // for a new write-off. In those cases a taken number is replaced at once.
    const bool silent = (s.copyFlag == -1 && s.kind != kind::DayMenu) ||
                        (s.kind == kind::Expense && s.autoExpense == -1) ||
                        (s.kind == kind::WriteOff && s.documentId == 0);
    for (;;) {
        const QString number = fields.text(field).trimmed();
        // A copy is compared against every row, its own id included.
        const std::int64_t own = s.copyFlag == -1 ? 0 : s.documentId;
        if (!NumberTaken(database, table, f.source, number, own))
            return true;
        const QString next = FreeNumberAfter(database, table, f.source, number);
        if (!silent &&
            prompt::question(QStringLiteral("Значение ") + Quoted(number) +
                                 QStringLiteral(" поля ") + Quoted(f.caption) +
                                 QStringLiteral(" уже имеется в другом документе. Следующий "
                                                "номер документа ") +
                                 Quoted(next) +
                                 QStringLiteral("? \"Да\" - заменить автоматически, \"Нет\" - "
                                                "изменить вручную."),
                             prompt::Buttons::YesNo, std::nullopt,
                             prompt::Icon::Warning) != prompt::Answer::Yes) {
            fields.focus(field, true);
            return false;
        }
        // The replacement is checked again on the next pass. The loop ends only on a free number
        // or the user's refusal.
        fields.setText(field, next);
    }
}

SaveOutcome SaveDocumentHeader(DocumentSession& s, editors::EditorFields& fields,
                               db::Database& database) {
    // An unmodified document counts as saved without any write.
    if (s.modifiedFlag == 0)
        return SaveOutcome::Saved;
    // Checks, including their questions to the user, run before the transaction opens.
    if (!CheckFields(s, fields, database))
        return SaveOutcome::Refused;
    std::int64_t written = s.documentId;
    editors::Step groups = editors::Step::Next;
    try {
        db::Transaction transaction(database);
        if (s.kind == kind::FoodNorm)
            groups = ApplyNormGroupSteps(s, fields, database);
        if (groups == editors::Step::Next) {
            const db::Fields values = HeaderValues(s, fields, database);
            const QString table = s.tables().header;
            if (s.isNewOrCopy())
                written = database.insert(table, values);
            else
                database.update(table, QStringLiteral("id"), db::Value(s.documentId), values);
            transaction.commit();
        }
    } catch (const db::Error& e) {
        // A database error is shown with its number and description, and the save is refused. The
        // session's id and flags stay as they were.
        prompt::warning(
            QStringLiteral("Возникла ошибка при сохранении данных. Проверьте, "
                           "изменились ли данные в ") +
            (s.kind == kind::FoodNorm ? QStringLiteral("норме") : QStringLiteral("документе")) +
            QStringLiteral(". Ошибка: ") + QString::number(e.number()) + QStringLiteral(" ") +
            e.description());
        return SaveOutcome::Refused;
    }
    if (groups != editors::Step::Next) {
        // Cancelled at a norm question: the editor closes with nothing saved.
        if (groups == editors::Step::CloseUnsaved && s.closeEditor)
            s.closeEditor();
        return SaveOutcome::Refused;
    }
    // The written id is kept, so the next save updates this row instead of inserting.
    s.documentId = written;
    s.modifiedFlag = 0;
    s.savedFlag = -1;
    // A day menu's or food norm's copy flag is left for WriteCopyAtOpening to clear.
    if (s.kind != kind::DayMenu && s.kind != kind::FoodNorm)
        s.copyFlag = 0;
    return SaveOutcome::Saved;
}

} // namespace stock
