#include "followups.h"

#include "rowwriting.h"

#include "calc/documentsum.h"

namespace editors {

namespace {

// One row per vitamin field of the layout, from its first vitamin field on, whatever the
// field holds; the rows the owner had before are gone.
void rewriteVitamins(SaveRun& run, int firstField, const QString& table, const QString& owner,
                     const QString& amount) {
    const RecordEditorState& s = run.state;
    run.db.execute(QStringLiteral("DELETE FROM %1 WHERE %2=?").arg(table, owner),
                   {IdValue(run.recordId)});
    for (int i = firstField; i < s.count(); ++i) {
        const QString& column = s.FieldNames[static_cast<std::size_t>(i)];
        if (!column.startsWith(QLatin1Char('$')))
            continue;
        const db::Value vitamin = run.db.scalar(QStringLiteral("SELECT id FROM vitamin WHERE "
                                                               "shname=?"),
                                                {db::Value(column.mid(1))});
        PendingRow row = PendingRow::fresh(run.db, table, QString());
        row.set(owner, IdValue(run.recordId));
        // A text the column cannot read leaves it empty.
        row.set(amount, TextValue(run.fields.text(i)));
        row.set(QStringLiteral("id_vitamin"), vitamin);
        row.store();
    }
}

void eaterCount(SaveRun& run) {
    const db::Value eaters = IdValue(run.fields.chosenId(2).value_or(0));
    const auto existing = run.db.queryFirst(
        QStringLiteral("SELECT id FROM quantity_eating WHERE id_day_menu_point=? AND "
                       "id_type_eating=? ORDER BY id"),
        {IdValue(run.recordId), eaters});
    PendingRow row =
        existing
            ? PendingRow::existing(run.db, QStringLiteral("quantity_eating"), QStringLiteral("id"),
                                   existing->at(0).toInt64())
            : PendingRow::fresh(run.db, QStringLiteral("quantity_eating"), QStringLiteral("id"));
    row.set(QStringLiteral("id_day_menu_point"), IdValue(run.recordId));
    row.set(QStringLiteral("quantity"), TextValue(run.fields.text(3)));
    row.set(QStringLiteral("id_type_eating"), eaters);
    row.store();
}

} // namespace

void FollowUpsBeforeStore(SaveRun& run, HandBack& handBack) {
    const int m = run.mode();
    const EditorFields& f = run.fields;
    run.newCardAdded = false;
    if (m == 19)
        handBack.SecondPresetId = f.chosenId(0).value_or(0);
    if (m == 11)
        handBack.PresetItemId = f.chosenId(2).value_or(0);
    // Only a card that is really added asks for its outputs.
    if (run.windowMode() == 32 && run.isNewOrCopy() && run.row.isOpen())
        run.newCardAdded = true;
    if ((run.request.RecordId <= 0 || run.request.CopyFlag != 0) && run.row.isOpen() &&
        run.row.isNew())
        run.recordId = run.row.key();
    if (m == 6)
        handBack.SecondPresetId = f.chosenId(1).value_or(0);
    if (m == 4)
        handBack.SecondPresetId = f.chosenId(1).value_or(0);
    if (m == 5)
        handBack.SecondPresetId = f.chosenId(0).value_or(0);
    if (m == 14) {
        handBack.SecondPresetId = f.chosenId(0).value_or(0);
        handBack.PresetItemId = f.chosenId(1).value_or(0);
    }
}

void FollowUpsAfterStore(SaveRun& run) {
    const int m = run.mode();
    // Rows that follow a saved row need one: an unchanged new row stored none.
    if (run.recordId > 0) {
        if (m == 12)
            rewriteVitamins(run, 14, QStringLiteral("vitamin_quantity"),
                            QStringLiteral("id_product"), QStringLiteral("quantity"));
        if (m == 38)
            rewriteVitamins(run, 7, QStringLiteral("fnorms_vit"), QStringLiteral("idf"),
                            QStringLiteral("kol"));
        if (m == 11)
            eaterCount(run);
    }
    if (m == 22 || m == 25 || m == 24 || m == 28)
        calc::UpdateDocumentSum(m, run.request.DocumentId);
}

void OutputsForEveryType(SaveRun& run) {
    if (run.recordId <= 0)
        return;
    const db::Value dish = IdValue(run.fields.chosenId(0).value_or(0));
    const db::RowSet missing = run.db.query(
        QStringLiteral("SELECT t.id FROM type_eating AS t WHERE NOT EXISTS (SELECT 1 FROM output "
                       "AS o WHERE o.id_card_recipe=? AND o.id_type_eating=t.id) ORDER BY t.id"),
        {dish});
    if (missing.isEmpty())
        return;
    prompt::warning(QStringLiteral("Вы добавили выход блюда \"") + run.fields.entryText(0) +
                    QStringLiteral("\". Для корректной работы программы необходимо ввести выходы "
                                   "для всех типов довольствующихся. Программа выполнит это "
                                   "автоматически, скопировав введенный Вами выход, и Вы затем "
                                   "сможете при необходимости отредактировать строки."));
    // The rows added take the numbers the saved output holds.
    for (const db::Row& type : missing) {
        ++run.autoAddedCount;
        run.db.execute(
            QStringLiteral("INSERT INTO output (id_card_recipe,id_type_eating,output1,output2,"
                           "output3) SELECT ?,?,output1,output2,output3 FROM output WHERE id=?"),
            {dish, type.at(0), IdValue(run.recordId)});
    }
}

} // namespace editors
