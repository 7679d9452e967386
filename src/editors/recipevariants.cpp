/*
 * Keeps the variant groups of recipe lines consistent after a line's variant box (check 6)
 * changes. The box is compared with the state loaded when the editor opened, and the SQL runs on
 * the save's database before commit. When the line was modified, a recalculation offer is queued
 * on run.afterCommit so that it runs only once the save is committed.
 */
#include "recipevariants.h"

#include "calc/recalcafterchange.h"

namespace editors {

void FollowRecipeVariants(SaveRun& run) {
    const RecordEditorState& s = run.state;
    const bool variant = run.fields.checkValue(6) == 1;
    const db::Value saved = IdValue(run.recordId);
    const db::Value formerMain = IdValue(s.LoadedMainCardId);
    // Applies only to a stored line (recordId above 0); a new line has no group to move.
    if (!variant && s.LoadedIsVariant && run.recordId > 0) {
        if (run.askYes(
                QStringLiteral("Сделать ") +
                (s.IsCardLine ? QStringLiteral("вложенное блюдо") : QStringLiteral("продукт")) +
                QStringLiteral(" основным для вариантов или отдельным? \"Да\" - основным, "
                               "\"Нет\" - отдельным."))) {
            // The former main line becomes a variant of the saved line first. The second update
            // then repoints the remaining variants; the former main no longer matches it, because
            // its id_maincard is already the saved id.
            run.db.execute(
                QStringLiteral("UPDATE recipes SET isVariant=-1,id_maincard=? WHERE id=?"),
                {saved, formerMain});
            run.db.execute(QStringLiteral("UPDATE recipes SET id_maincard=? WHERE id_maincard=? "
                                          "AND isVariant=-1"),
                           {saved, formerMain});
        } else {
            run.db.execute(QStringLiteral("UPDATE recipes SET id_maincard=0 WHERE id=?"),
                           {formerMain});
        }
    } else if (variant && !s.LoadedIsVariant && run.recordId > 0) {
        // The new main line is whatever id_maincard the saved row now holds. Its former variants
        // move to it, excluding the new main itself so that it does not point at itself.
        const db::Value newMain =
            run.db.scalar(QStringLiteral("SELECT id_maincard FROM recipes WHERE id=?"), {saved});
        run.db.execute(
            QStringLiteral("UPDATE recipes SET id_maincard=? WHERE id_maincard=? AND id<>?"),
            {newMain, saved, newMain});
    }
    if (!s.Modified)
        return;
    const QString cardName = run.fields.text(1);
    const std::int64_t card = run.fields.chosenId(1).value_or(0);
    const bool fromCardEditor = run.request.FromCardWindow != 0;
    // run is captured by reference, so it must outlive the afterCommit callbacks. The card name
    // and id are copied now. The composition is kept only when the editor was opened from the card
    // window and the recalculation returned values.
    run.afterCommit.push_back([&run, cardName, card, fromCardEditor] {
        std::vector<double> composition = calc::AskRecalcCard(cardName, card, fromCardEditor);
        if (fromCardEditor && !composition.empty()) {
            run.recalculatedCardId = card;
            run.recalculatedComposition = std::move(composition);
        }
    });
}

} // namespace editors
