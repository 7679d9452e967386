/*
 * Sets the outputs of every card in a dish category for one type of eaters. SaveCategoryOutputs
 * checks that both lists have a chosen entry, asks for confirmation and passes the typed outputs
 * to WriteCategoryOutputs. That function then updates existing output rows and inserts missing
 * ones with two statements.
 */
#include "categoryoutputs.h"

#include "editorvalues.h"

namespace editors {

namespace {

// An empty box counts as an output of 0.
double outputOf(const SaveRun& run, int field) {
    const QString text = run.fields.text(field);
    return text.isEmpty() ? 0 : NumericValue(text);
}

} // namespace

void WriteCategoryOutputs(db::Database& database, std::int64_t categoryId, std::int64_t eaterTypeId,
                          const Outputs& outputs) {
    const db::Value category = IdValue(categoryId);
    const db::Value eaters = IdValue(eaterTypeId);
    // Only the lowest-id output row of each card for this type is changed; any further row of the
    // same type keeps its old values.
    database.execute(
        QStringLiteral("UPDATE output SET output1=?,output2=?,output3=? WHERE id IN "
                       "(SELECT min(o.id) FROM output AS o JOIN card_recipes AS c "
                       "ON c.id=o.id_card_recipe WHERE c.id_type_meal=? AND o.id_type_eating=? "
                       "GROUP BY o.id_card_recipe)"),
        {outputs.output1, outputs.output2, outputs.output3, category, eaters});
    // Runs after the update and adds a row only to cards that have no row of this type, so no card
    // gets a second one. The new rows go in by card id.
    database.execute(
        QStringLiteral("INSERT INTO output (id_card_recipe,id_type_eating,output1,output2,output3) "
                       "SELECT c.id,?,?,?,? FROM card_recipes AS c WHERE c.id_type_meal=? "
                       "AND NOT EXISTS (SELECT 1 FROM output AS o WHERE o.id_card_recipe=c.id "
                       "AND o.id_type_eating=?) ORDER BY c.id"),
        {eaters, outputs.output1, outputs.output2, outputs.output3, category, eaters});
}

Step SaveCategoryOutputs(SaveRun& run) {
    EditorFields& f = run.fields;
    // A typed name that no entry begins with names no category or type: refused as none.
    if (f.text(0).isEmpty() || f.listIndex(0) < 0)
        return run.refuse(QStringLiteral("Необходимо обязательно заполнить категорию блюда."), 0);
    if (f.text(1).isEmpty() || f.listIndex(1) < 0)
        return run.refuse(QStringLiteral("Необходимо обязательно заполнить тип довольствующихся."),
                          1);
    // Answering No writes nothing but still returns Next, the same step as after writing.
    if (!run.askYes(QStringLiteral("Внимание! Будут изменены выходы для всех блюд категории \"") +
                        f.text(0) + QStringLiteral("\" для типа довольствующегося \"") + f.text(1) +
                        QStringLiteral("\". Отменить изменения невозможно! Продолжить?"),
                    prompt::Icon::Warning))
        return Step::Next;
    // Both chosen ids are dereferenced here because the checks above have already returned for an
    // index below 0.
    WriteCategoryOutputs(run.db, *f.chosenId(0), *f.chosenId(1),
                         {outputOf(run, 2), outputOf(run, 3), outputOf(run, 4)});
    return Step::Next;
}

} // namespace editors
