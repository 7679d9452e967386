// Deleting rows of the dish reference books: dish categories, kinds of culinary processing,
// dishes and technological cards, types of eaters, recipe lines and outputs.
#include "deleterules.h"

#include "vb/vb.h"

namespace refbooks::deleting {

namespace {

using prompt::Answer;
using prompt::Buttons;
using prompt::Icon;

// Refuses while any technological card still uses this row as its dish category through
// id_type_meal. Otherwise it deletes the category by its key. Text column 1 holds the name shown
// in the refusal.
RuleResult DishCategory(RuleRun& r) {
    if (r.count(QStringLiteral("SELECT count(*) FROM card_recipes WHERE id_type_meal=?")) > 0)
        return RuleResult::refused(QStringLiteral("Невозможно удалить категорию блюд ") +
                                   Quoted(r.text(1)) +
                                   QStringLiteral(", так как она используется в справочнике "
                                                  "технологических карт."));
    r.run(QStringLiteral("DELETE FROM type_meal WHERE id=?"));
    return RuleResult::deleted();
}

RuleResult CulinaryKind(RuleRun& r) {
    const QString name = r.text(1);
    // The kind named "без обработки" is protected in any letter case, since the name is compared
    // after vb::LCase. This check runs before the usage check, so a base kind gets the base
    // refusal even when cards use it.
    if (vb::LCase(name) == QStringLiteral("без обработки"))
        return RuleResult::refused(QStringLiteral("Невозможно удалить вид кулинарной обработки ") +
                                   Quoted(name) + QStringLiteral(", так как он является базовым."));
    // A kind that any card still names through id_type_culinary is refused, so only an unused kind
    // reaches the delete.
    if (r.count(QStringLiteral("SELECT count(*) FROM card_recipes WHERE id_type_culinary=?")) > 0)
        return RuleResult::refused(QStringLiteral("Невозможно удалить вид кулинарной обработки ") +
                                   Quoted(name) +
                                   QStringLiteral(", так как он используется в справочнике "
                                                  "технологических карт."));
    r.run(QStringLiteral("DELETE FROM type_culinary WHERE id=?"));
    return RuleResult::deleted();
}

// The cards that use the card as a nested dish, at most eleven labels, each on a line.
QString UsingCards(RuleRun& r) {
    // Each label joins the number, an optional "/numrec" and the name. For example, number 12,
    // numrec 3 and cname Суп give "№12/3 Суп", and a null number or name becomes empty text.
    // DISTINCT collapses a card that nests the dish in several lines into one label.
    const db::RowSet rows = r.db.query(
        QStringLiteral("SELECT DISTINCT '№' || ifnull(c.number,'') || "
                       "iif(c.numrec IS NULL,'','/' || c.numrec) || ' ' || ifnull(c.cname,'') "
                       "AS label FROM card_recipes AS c, recipes AS r "
                       "WHERE r.id_card_recipes=c.id AND r.id_product=? AND r.iscard<>0 "
                       "ORDER BY label"),
        {r.key()});
    QString list;
    int shown = 0;
    for (const db::Row& row : rows) {
        // Every label, the first included, starts with a newline, so the list begins on its own
        // line after the question's colon.
        list += QLatin1Char('\n') + row.at(0).toString();
        // The loop stops after the eleventh label, and the ellipsis is added only when more rows
        // exist. So 15 rows give eleven labels plus "...", while exactly 11 rows give eleven
        // labels alone.
        if (++shown == 11) {
            if (rows.size() > 11)
                list += QStringLiteral("\n...");
            break;
        }
    }
    return list;
}

// The card is refused while it is in the plan-menu, a day menu or a menu-requirement, checked in
// that order, so the first use found decides the message. When the card is nested as a dish in
// other recipes, the user must answer Yes to go on.
RuleResult Card(RuleRun& r) {
    // Column 3 of the row holds the card's name.
    const QString name = Quoted(r.text(3));
    const QString head = QStringLiteral("Невозможно удалить технологическую карту ") + name;
    if (r.count(QStringLiteral("SELECT count(*) FROM plan_menu WHERE id_card_recipes=?")) > 0)
        return RuleResult::refused(head + QStringLiteral(", так как она используется в плане-меню. "
                                                         "Сначала удалите строки с картой из "
                                                         "плана-меню."));
    if (r.count(QStringLiteral("SELECT count(*) FROM day_menu_point WHERE id_card_recipe=?")) > 0)
        return RuleResult::refused(head + QStringLiteral(", так как она используется в меню на "
                                                         "день. Сначала удалите все строки с "
                                                         "картой из меню на день."));
    if (r.count(QStringLiteral("SELECT count(*) FROM menutr_point WHERE id_card=?")) > 0)
        return RuleResult::refused(head + QStringLiteral(", так как она используется в "
                                                         "меню-требовании. Сначала удалите все "
                                                         "строки с картой из меню-требования."));
    // iscard<>0 marks recipe lines whose id_product points at a card rather than a product, so
    // this counts the recipes that nest this card.
    if (r.count(QStringLiteral("SELECT count(*) FROM recipes WHERE id_product=? AND iscard<>0")) >
        0) {
        const QString question = QStringLiteral("Технологическая карта ") + name +
                                 QStringLiteral(" используется в качестве вложенного блюда в: ") +
                                 UsingCards(r) +
                                 QStringLiteral(".\nУдалить вложенное блюдо из "
                                                "всех рецептур, где оно "
                                                "используется?");
        // The question is preset to No. Any answer but Yes passes the row and leaves the card and
        // its nested uses untouched.
        if (r.ask(question, Buttons::YesNo, Answer::No, Icon::Warning) != Answer::Yes)
            return RuleResult::passed();
    }
    // The cascade runs in this order: lines in other recipes that nest this card, this card's own
    // recipe lines, its outputs, the card itself, then its vitamin rows. All of it runs inside the
    // per-row transaction that DeleteRows opens.
    r.run(QStringLiteral("DELETE FROM recipes WHERE id_product=? AND iscard<>0"));
    r.run(QStringLiteral("DELETE FROM recipes WHERE id_card_recipes=?"));
    r.run(QStringLiteral("DELETE FROM output WHERE id_card_recipe=?"));
    r.run(QStringLiteral("DELETE FROM card_recipes WHERE id=?"));
    r.run(QStringLiteral("DELETE FROM card_vitamin WHERE id_card_recipes=?"));
    return RuleResult::deleted();
}

// Deleting an eater type can take two confirmations. The first is asked only when day-menu
// quantities exist for the type; the second is always asked, before its norms, outputs,
// fortification norms and quantities go with it.
RuleResult EaterType(RuleRun& r) {
    if (r.count(QStringLiteral("SELECT count(*) FROM quantity_eating WHERE id_type_eating=?")) >
        0) {
        const QString question = QStringLiteral("Для типа довольствующихся ") + r.text(1) +
                                 QStringLiteral(" составлены меню на день. Удалить тип вместе с "
                                                "меню? Внимание! Восстановить данные будет "
                                                "невозможно!");
        // Any answer but Ok returns StopLoop, which ends the whole deletion loop, not just this
        // row.
        if (r.ask(question, Buttons::OkCancel, Answer::Ok, Icon::Question) != Answer::Ok)
            return {Outcome::StopLoop, {}};
        r.lowerCounter();
    }
    // An answer other than Yes passes the row: nothing is deleted, and DeleteRows lowers the
    // selection counter.
    if (r.ask(QStringLiteral("Удалить тип довольствующихся вместе с выходами и нормами?"),
              Buttons::YesNo, Answer::Yes, Icon::Question) != Answer::Yes)
        return RuleResult::passed();
    // The quantities per meal go with their norms: none is left naming a deleted norm.
    r.run(QStringLiteral("DELETE FROM norms_point WHERE id_norms IN "
                         "(SELECT id FROM norms WHERE id_type_eating=?)"));
    r.run(QStringLiteral("DELETE FROM norms WHERE id_type_eating=?"));
    r.run(QStringLiteral("DELETE FROM output WHERE id_type_eating=?"));
    // fnorms_vit rows are found through fnorms, so they must go before the fnorms rows their
    // subquery reads. The same holds for norms_point before norms above.
    r.run(QStringLiteral("DELETE FROM fnorms_vit WHERE idf IN "
                         "(SELECT idf FROM fnorms WHERE id_type_eating=?)"));
    r.run(QStringLiteral("DELETE FROM fnorms WHERE id_type_eating=?"));
    // type_eating goes last, after every table that names the type by id_type_eating.
    r.run(QStringLiteral("DELETE FROM quantity_eating WHERE id_type_eating=?"));
    r.run(QStringLiteral("DELETE FROM type_eating WHERE id=?"));
    return RuleResult::deleted();
}

RuleResult RecipeLine(RuleRun& r) {
    const QString name = Quoted(r.text(2));
    // A line without its own key is an ingredient of a nested dish, so it cannot be removed alone.
    if (r.row.keyEmpty)
        return RuleResult::refused(QStringLiteral("Невозможно удалить продукт/блюдо ") + name +
                                   QStringLiteral(", так как он/оно является ингредиентом "
                                                  "вложенного блюда. Удалите вложенное блюдо."));
    // A line that others name through id_MainCard is the main line of its variants. It is refused
    // until those variants are deleted.
    if (r.count(QStringLiteral("SELECT count(*) FROM recipes WHERE id_MainCard=?")) > 0)
        return RuleResult::refused(QStringLiteral("Невозможно удалить основной продукт/блюдо ") +
                                   name +
                                   QStringLiteral(", так как для него добавлены варианты. "
                                                  "Сначала удалите варианты."));
    // Stores the name and id of the card that owns the line in the run state before the line is
    // deleted. Each line that reaches here overwrites them, so DeleteRows reports the card of the
    // last such line. A line with no owning card leaves the earlier values in place.
    if (const auto card = r.db.queryFirst(
            QStringLiteral("SELECT c.cname AS cname, c.id AS id FROM card_recipes AS c, recipes "
                           "AS r WHERE r.id_card_recipes=c.id AND r.id=?"),
            {r.key()})) {
        r.state.recipeCardName = card->at(0).toString();
        r.state.recipeCardId = card->at(1).toInt64();
    }
    r.run(QStringLiteral("DELETE FROM recipes WHERE id=?"));
    return RuleResult::deleted();
}

// An output is refused while its card is planned for the same eater type through plan-menu days,
// day menus or menu-requirement lines. Each check matches on the output's card and eater type.
RuleResult Output(RuleRun& r) {
    const QString refused = QStringLiteral("Невозможно удалить выход ") + Quoted(r.text(1));
    const auto output = r.db.queryFirst(
        QStringLiteral("SELECT id_card_recipe, id_type_eating FROM output WHERE id=?"), {r.key()});
    // When no output row has this key, both values fall back to 0, and every check runs with card
    // 0 and eater type 0.
    const db::Value card = output ? output->at(0) : db::Value(0);
    const db::Value eaters = output ? output->at(1) : db::Value(0);
    // Plan-menu rows reach eater types only through the type of menu, following day → id_type_menu
    // → type_eating.
    if (r.count(QStringLiteral("SELECT count(*) FROM plan_menu AS p, days AS d, type_eating AS t "
                               "WHERE d.id=p.id_day AND d.id_type_menu=t.id_type_menu "
                               "AND p.id_card_recipes=? AND t.id=?"),
                {card, eaters}) > 0)
        return RuleResult::refused(refused +
                                   QStringLiteral(", так как блюдо используется в плане-меню."));
    const QString inDayMenu =
        refused + QStringLiteral(", так как блюдо используется в меню на день.");
    if (r.count(QStringLiteral("SELECT count(*) FROM day_menu AS m, day_menu_point AS p, "
                               "type_eating AS t WHERE m.id=p.id_day_menu "
                               "AND m.id_type_menu=t.id_type_menu AND p.id_card_recipe=? "
                               "AND t.id=?"),
                {card, eaters}) > 0)
        return RuleResult::refused(inDayMenu);
    // The day-menu and menu-requirement checks share one message.
    if (r.count(QStringLiteral("SELECT count(*) FROM menutr_point WHERE id_card=? "
                               "AND id_type_eating=?"),
                {card, eaters}) > 0)
        return RuleResult::refused(inDayMenu);
    // The warning is asked only while nothing has been deleted in this run. In a selection of
    // several outputs it therefore comes once, before the first deletion. Any answer but Yes
    // returns EndCommand, which ends the loop at once.
    if (r.state.deleted == 0 &&
        r.ask(QStringLiteral("Внимание! Для корректной работы в технологических картах должны быть "
                             "введены выходы для каждого типа довольствующихся. Удалить выход?"),
              Buttons::YesNo, Answer::Yes, Icon::Question) != Answer::Yes)
        return {Outcome::EndCommand, {}};
    r.run(QStringLiteral("DELETE FROM output WHERE id=?"));
    return RuleResult::deleted();
}

} // namespace

RuleResult DishRule(RuleRun& r) {
    // Modes 2 and 32 both delete a card, and any other mode returns a default RuleResult. RunRule
    // sends only modes 0–5 and 32 here.
    switch (r.in.mode) {
    case 0:
        return DishCategory(r);
    case 1:
        return CulinaryKind(r);
    case 2:
    case 32:
        return Card(r);
    case 3:
        return EaterType(r);
    case 4:
        return RecipeLine(r);
    case 5:
        return Output(r);
    default:
        return {};
    }
}

} // namespace refbooks::deleting
