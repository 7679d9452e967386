/*
 * Deletes the rows selected in a card's ingredient or output list, after one confirmation, inside
 * one transaction. Rows are checked in order. A row that may not go gets a message through refuse;
 * with several rows still in play, refuse asks whether to go on, and a no stops the loop. The
 * returned CardRowDeletion tells whether the user confirmed, which row index came first, how many
 * rows were deleted and, for ingredients, which card's recipe changed. The transaction is
 * committed even when the loop stops early, so rows already deleted stay deleted.
 */
#include "carddeletion.h"

#include "cardlists.h"
#include "cardsave.h"
#include "saverun.h"

#include "db/transaction.h"
#include "prompt/prompt.h"

namespace editors {

namespace {

// Why an output cannot go: its dish planned in a day of the eaters' plan-menu type, in a
// day menu of that type, or in a menu-requirement for those very eaters.
QString outputInUse(db::Database& database, std::int64_t cardId, const db::Value& eaters) {
    // Runs three counts, each bound to (card, eaters); the first one that finds a row gives the
    // reason. An empty string means the output is unused. The plan-menu and day-menu counts reach
    // the eaters through their menu type, while menutr_point is matched on the eaters id directly.
    const db::Value card = IdValue(cardId);
    const auto used = [&](const char* sql) {
        return database.scalar(QString::fromUtf8(sql), {card, eaters}).toInt64() > 0;
    };
    if (used("SELECT count(plan_menu.id) AS ss FROM plan_menu, days, type_eating WHERE "
             "plan_menu.id_card_recipes=? AND days.id=plan_menu.id_day AND "
             "days.id_type_menu=type_eating.id_type_menu AND type_eating.id=?"))
        return QStringLiteral(", так как блюдо используется в плане-меню.");
    const QString inDayMenu = QStringLiteral(", так как блюдо используется в меню на день.");
    if (used("SELECT count(day_menu.id) AS ss FROM day_menu, day_menu_point, type_eating WHERE "
             "day_menu.id=day_menu_point.id_day_menu AND day_menu_point.id_card_recipe=? AND "
             "day_menu.id_type_menu=type_eating.id_type_menu AND type_eating.id=?"))
        return inDayMenu;
    if (used("SELECT count(idmp) AS ss FROM menutr_point WHERE id_card=? AND id_type_eating=?"))
        return inDayMenu;
    return {};
}

} // namespace

CardRowDeletion DeleteCardRows(db::Database& database, CardList list, std::int64_t cardId,
                               const std::vector<SelectedCardRow>& rows,
                               const std::function<void()>& confirmed) {
    CardRowDeletion run;
    // inPlay is the number of selected rows still meant to be deleted; refuse reduces it.
    int inPlay = static_cast<int>(rows.size());
    if (rows.empty())
        return run;
    // The question is singular for one row and plural otherwise, and No is the default answer.
    if (prompt::question(QStringLiteral("Удалить выделенн") + (inPlay < 2
                                                                   ? QStringLiteral("ую строку?")
                                                                   : QStringLiteral("ые строки?")),
                         prompt::Buttons::YesNo, prompt::Answer::No,
                         prompt::Icon::Warning) != prompt::Answer::Yes)
        return run;
    run.confirmed = true;
    // The callback runs after the yes and before any deletion.
    if (confirmed)
        confirmed();
    db::Transaction transaction(database);
    // A refused row: its message, and with other rows selected whether to go on.
    const auto refuse = [&](const QString& message) {
        // With one row in play, the message only offers OK and the loop goes on, which matters
        // only if rows remain. With three selected and the first two refused with a yes each,
        // inPlay falls from 3 to 1, so the third refusal only shows OK.
        if (inPlay <= 1) {
            prompt::question(message, prompt::Buttons::Ok, std::nullopt, prompt::Icon::Warning);
            return true;
        }
        if (prompt::question(message + QStringLiteral("\r\n\r\nУдалить остальные выделенные "
                                                      "строки?"),
                             prompt::Buttons::YesNo, prompt::Answer::No,
                             prompt::Icon::Warning) != prompt::Answer::Yes)
            return false;
        --inPlay;
        return true;
    };
    for (const SelectedCardRow& row : rows) {
        const std::int64_t id = ListRowId(row.idText);
        // The first index comes from the first row looked at, even if that row is then refused.
        if (run.firstIndex < 0)
            run.firstIndex = row.index;
        const QString name = Quoted(row.name);
        if (list == CardList::Ingredients) {
            // An ingredient row with no id text belongs to a nested dish and cannot be deleted on
            // its own.
            if (row.idText.isEmpty()) {
                if (!refuse(QStringLiteral("Невозможно удалить продукт/блюдо ") + name +
                            QStringLiteral(", так как он/оно является ингредиентом вложенного "
                                           "блюда. Удалите вложенное блюдо.")))
                    break;
                continue;
            }
            if (database
                    .scalar(QStringLiteral("SELECT count(id) FROM recipes WHERE id_maincard=?"),
                            {IdValue(id)})
                    .toInt64() > 0) {
                if (!refuse(QStringLiteral("Невозможно удалить основной продукт/блюдо ") + name +
                            QStringLiteral(", так как для него добавлены варианты. Сначала "
                                           "удалите варианты.")))
                    break;
                continue;
            }
            // The card is read before the delete, because the join finds nothing afterwards. Each
            // deleted ingredient overwrites it, so the last one wins.
            if (const auto card = database.queryFirst(
                    QStringLiteral("SELECT c.id AS id, c.cname AS cname FROM card_recipes c JOIN "
                                   "recipes r ON r.id_card_recipes=c.id WHERE r.id=?"),
                    {IdValue(id)})) {
                run.recalcCardId = card->at(0).toInt64();
                run.recalcCardName = card->at(1).toString();
            }
            database.execute(QStringLiteral("DELETE FROM recipes WHERE id=?"), {IdValue(id)});
            ++run.deleted;
            continue;
        }
        // A heading of the outputs list is no row.
        if (id == 0)
            continue;
        const db::Value eaters = database.scalar(
            QStringLiteral("SELECT id_type_eating FROM output WHERE id=?"), {IdValue(id)});
        const QString reason = outputInUse(database, cardId, eaters);
        if (!reason.isEmpty()) {
            if (!refuse(QStringLiteral("Невозможно удалить выход ") + name + reason))
                break;
            continue;
        }
        // The warning about outputs for each type of eaters is asked once, before the first actual
        // deletion. A no stops the loop, keeping any rows deleted earlier.
        if (run.deleted == 0 &&
            !prompt::ask(QStringLiteral("Внимание! Для корректной работы в технологических картах "
                                        "должны быть введены выходы для каждого типа "
                                        "довольствующихся. Удалить выход?")))
            break;
        database.execute(QStringLiteral("DELETE FROM output WHERE id=?"), {IdValue(id)});
        ++run.deleted;
    }
    // Committed on every path that gets past the confirmation, including a loop stopped by a no.
    transaction.commit();
    return run;
}

} // namespace editors
