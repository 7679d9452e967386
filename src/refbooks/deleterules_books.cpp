// Deleting rows of meals, food norms, product groups, day menus, products, vitamins, vitamin
// contents, replacements and the vitamin journal.
#include "deleterules.h"

namespace refbooks::deleting {

namespace {

using prompt::Answer;
using prompt::Buttons;
using prompt::Icon;

// Refuses while plan_menu, day_menu_point, RASPS_CALL or SOBBLUD rows use the meal. The checks run
// in that order, so the first use found chooses the message; the meal is deleted only when all
// four counts are 0.
RuleResult Meal(RuleRun& r) {
    const QString head = QStringLiteral("Невозможно удалить прием пищи ") + Quoted(r.text(1));
    if (r.count(QStringLiteral("SELECT count(*) FROM plan_menu WHERE id_eating=?")) > 0)
        return RuleResult::refused(head + QStringLiteral(", так как он используется в плане-меню. "
                                                         "Сначала удалите все записи в плане-меню "
                                                         "для этого приема пищи."));
    if (r.count(QStringLiteral("SELECT count(*) FROM day_menu_point WHERE id_eating=?")) > 0)
        return RuleResult::refused(head + QStringLiteral(", так как он используется в дневном "
                                                         "меню. Сначала удалите записи в меню на "
                                                         "день для этого приема пищи."));
    if (r.count(QStringLiteral("SELECT count(*) FROM RASPS_CALL WHERE id_eating=?")) > 0)
        return RuleResult::refused(
            head + QStringLiteral(", так как он используется в справочнике \"Распределение "
                                  "пищевых веществ и энергии\". Сначала удалите записи в "
                                  "справочнике для этого приема пищи."));
    if (r.count(QStringLiteral("SELECT count(*) FROM SOBBLUD WHERE id_eating=?")) > 0)
        return RuleResult::refused(
            head + QStringLiteral(", так как он используется в справочнике \"Суммарные объемы "
                                  "блюд\". Сначала удалите записи в справочнике для этого приема "
                                  "пищи."));
    r.run(QStringLiteral("DELETE FROM eating WHERE id=?"));
    return RuleResult::deleted();
}

// The path and group follow the master list's current row for the whole command; one
// question is asked, at the first row.
RuleResult Norm(RuleRun& r) {
    // The eaters' type and group come from the input, not the row, so every row of one command
    // works on the same pair.
    const db::Value type(static_cast<long long>(r.in.normEaterType));
    const QString& group = r.in.normGroup;
    // On a total row the group's norms for the type are deleted as a whole, whatever key the row
    // carries.
    if (r.in.normTotalRow) {
        if (!r.state.normQuestionAnswered) {
            const std::int64_t products =
                r.count(QStringLiteral("SELECT count(*) FROM norms WHERE gname=? "
                                       "AND id_type_eating=?"),
                        {group, type});
            // The question shows how many norms of the group exist for this type.
            const QString question = QStringLiteral("Удалить нормы для всей группы продуктов ") +
                                     group + QStringLiteral("? Продуктов в группе: ") +
                                     QString::number(products);
            // Any answer but Yes, including the preset No, ends the whole command at once without
            // the closing steps, and the flag stays false.
            if (r.ask(question, Buttons::YesNo, Answer::No, Icon::Warning) != Answer::Yes)
                return {Outcome::EndCommand, {}};
            // Set only after Yes, so later rows of the same run delete without asking.
            r.state.normQuestionAnswered = true;
        }
        // The quantities per meal of the group's norms, never those of the selected key.
        r.run(QStringLiteral("DELETE FROM norms_point WHERE id_norms IN (SELECT id FROM norms "
                             "WHERE gname=? AND id_type_eating=?)"),
              {group, type});
        // Runs after the quantities, because their subquery still needs these norms to find them.
        r.run(QStringLiteral("DELETE FROM norms WHERE gname=? AND id_type_eating=?"),
              {group, type});
        return RuleResult::deleted();
    }
    if (!r.state.normQuestionAnswered) {
        // Reads the product's name before the norm is deleted; it is used only in the question.
        const QString product =
            r.db.scalar(QStringLiteral("SELECT p.pname FROM norms AS n, products AS p "
                                       "WHERE n.id_product=p.id AND n.id=?"),
                        {r.key()})
                .toString();
        const QString question = QStringLiteral("Удалить продукт ") + Quoted(product) +
                                 QStringLiteral(" из группы продуктов ") + Quoted(group) +
                                 QStringLiteral("?");
        if (r.ask(question, Buttons::YesNo, Answer::No, Icon::Warning) != Answer::Yes)
            return {Outcome::EndCommand, {}};
        r.state.normQuestionAnswered = true;
    }
    // Both statements go by the selected norm's key, so neither depends on the other having run.
    r.run(QStringLiteral("DELETE FROM norms WHERE id=?"));
    r.run(QStringLiteral("DELETE FROM norms_point WHERE id_norms=?"));
    return RuleResult::deleted();
}

RuleResult ProductGroup(RuleRun& r) {
    // Any product in the group refuses the deletion; products are never moved or deleted with the
    // group.
    if (r.count(QStringLiteral("SELECT count(*) FROM products WHERE id_product_group=?")) > 0)
        return RuleResult::refused(QStringLiteral("Невозможно удалить группу продуктов ") +
                                   Quoted(r.text(1)) +
                                   QStringLiteral(", так как она используется в справочнике "
                                                  "продуктов."));
    r.run(QStringLiteral("DELETE FROM product_group WHERE id=?"));
    return RuleResult::deleted();
}

RuleResult DayMenu(RuleRun& r) {
    // A day menu that has a menutm row built on it is refused; the text at column 4 is shown after
    // "№".
    if (r.count(QStringLiteral("SELECT count(*) FROM menutm WHERE id_day_menu=?")) > 0)
        return RuleResult::refused(QStringLiteral("Невозможно удалить документ меню на день №") +
                                   Quoted(r.text(4)) +
                                   QStringLiteral(", так как на него составлено меню-требование."));
    r.run(QStringLiteral("DELETE FROM day_menu WHERE id=?"));
    // The meal quantities are found through the day menu's points, so this must run before the
    // points are deleted.
    r.run(QStringLiteral("DELETE FROM quantity_eating WHERE id_day_menu_point IN "
                         "(SELECT id FROM day_menu_point WHERE id_day_menu=?)"));
    r.run(QStringLiteral("DELETE FROM day_menu_point WHERE id_day_menu=?"));
    return RuleResult::deleted();
}

// A question of the products: whether the product goes with the rows of another book.
bool AskProductWithData(RuleRun& r, const QString& book) {
    // Asked for the norms, the replacements and the vitamin contents, with the book's name put
    // into the question.
    const QString question = QStringLiteral("Для продукта ") + Quoted(r.text(1)) +
                             QStringLiteral(" заполнен справочник \"") + book +
                             QStringLiteral("\". Удалить продукт со всеми данными?");
    // The preset is No; only Yes lets the deletion go on.
    return r.ask(question, Buttons::YesNo, Answer::No, Icon::Warning) == Answer::Yes;
}

// Every check applies whatever was answered before it, and the product goes with its norms,
// replacements and vitamin contents or not at all.
RuleResult Product(RuleRun& r) {
    const QString head = QStringLiteral("Невозможно удалить продукт ") + Quoted(r.text(1));
    // Recipe use is checked before any question, so a product used in a recipe is refused without
    // asking.
    if (r.count(QStringLiteral("SELECT count(*) FROM recipes WHERE id_product=?")) > 0)
        return RuleResult::refused(head + QStringLiteral(", так как он используется в справочнике "
                                                         "рецептур."));
    if (r.count(QStringLiteral("SELECT count(*) FROM norms WHERE id_product=?")) > 0 &&
        !AskProductWithData(r, QStringLiteral("Нормы питания")))
        return RuleResult::passed();
    // The product counts on either side of a replacement pair, so the key is bound twice.
    if (r.count(QStringLiteral("SELECT count(*) FROM [replace] WHERE id_product=? "
                               "OR id_product_replace=?"),
                {r.key(), r.key()}) > 0 &&
        !AskProductWithData(r, QStringLiteral("Замен")))
        return RuleResult::passed();
    if (r.count(QStringLiteral("SELECT count(*) FROM vitamin_quantity WHERE id_product=?")) > 0 &&
        !AskProductWithData(r, QStringLiteral("Содержание витаминов")))
        return RuleResult::passed();
    // Receipts and orders are checked after the questions. A Yes can still end in a refusal, and
    // nothing has been deleted by then.
    if (r.count(QStringLiteral("SELECT count(*) FROM storage WHERE id_product=?")) > 0)
        return RuleResult::refused(head + QStringLiteral(", так как он используется в справочнике "
                                                         "поступлений."));
    if (r.count(QStringLiteral("SELECT count(*) FROM order_point WHERE id_product=?")) > 0)
        return RuleResult::refused(head + QStringLiteral(", так как он используется в "
                                                         "справочнике заказов."));
    r.run(QStringLiteral("DELETE FROM products WHERE id=?"));
    // The quantities per meal go before their norms, because the subquery finds them through the
    // product's norms.
    r.run(QStringLiteral("DELETE FROM norms_point WHERE id_norms IN "
                         "(SELECT id FROM norms WHERE id_product=?)"));
    r.run(QStringLiteral("DELETE FROM norms WHERE id_product=?"));
    r.run(QStringLiteral("DELETE FROM [replace] WHERE id_product=? OR id_product_replace=?"),
          {r.key(), r.key()});
    r.run(QStringLiteral("DELETE FROM vitamin_quantity WHERE id_product=?"));
    return RuleResult::deleted();
}

RuleResult Vitamin(RuleRun& r) {
    const QString name = Quoted(r.text(1));
    // Keys 1 to 5 are refused on the key alone, before any use is looked at.
    if (r.row.key >= 1 && r.row.key <= 5)
        return RuleResult::refused(QStringLiteral("Невозможно удалить базовый витамин/минерал ") +
                                   name + QStringLiteral("!"));
    const QString head = QStringLiteral("Невозможно удалить витамин/минерал ") + name;
    // A vitamin still listed in product contents or in the vitamin journal is refused, contents
    // first.
    if (r.count(QStringLiteral("SELECT count(*) FROM vitamin_quantity WHERE id_vitamin=?")) > 0)
        return RuleResult::refused(head + QStringLiteral(", так как он используется в справочнике "
                                                         "\"Содержание витаминов\"."));
    if (r.count(QStringLiteral("SELECT count(*) FROM vitamin_report WHERE id_vitamin=?")) > 0)
        return RuleResult::refused(
            head + QStringLiteral(", так как он используется в журнале витаминизации. Сначала "
                                  "удалите все записи из журнала витаминизации для данного "
                                  "витамина."));
    r.run(QStringLiteral("DELETE FROM vitamin WHERE id=?"));
    return RuleResult::deleted();
}

} // namespace

// Chooses the rule by window mode. A mode without a case, such as 9, gets the default result,
// Untouched, so the row is neither deleted nor counted.
RuleResult BookRule(RuleRun& r) {
    switch (r.in.mode) {
    case 7:
        return Meal(r);
    case 8:
        return Norm(r);
    case 10:
        return ProductGroup(r);
    // On any list but the master list the result is the default, Untouched.
    case 11:
        // The rule deletes day menus: rows of another list are not day menus.
        return r.in.masterList ? DayMenu(r) : RuleResult{};
    case 12:
        return Product(r);
    case 13:
        return Vitamin(r);
    case 14:
        // Modes 14 to 16 delete the row by its key, with no check and no question.
        r.run(QStringLiteral("DELETE FROM vitamin_quantity WHERE id=?"));
        return RuleResult::deleted();
    case 15:
        r.run(QStringLiteral("DELETE FROM [replace] WHERE id=?"));
        return RuleResult::deleted();
    case 16:
        r.run(QStringLiteral("DELETE FROM vitamin_report WHERE id=?"));
        return RuleResult::deleted();
    default:
        return {};
    }
}

} // namespace refbooks::deleting
