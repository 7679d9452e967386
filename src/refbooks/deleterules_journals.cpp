// Deleting rows of the other journals and reference books: write-offs, orders, suppliers,
// units, planned days, types of menu, users, stores, currencies, recipe collections,
// menu-requirements, fats, rooms, equipment and the books deleted without checks.
#include "deleterules.h"

#include "settings/appsettings.h"

namespace refbooks::deleting {

namespace {

using prompt::Answer;
using prompt::Buttons;
using prompt::Icon;

// A document with lines asks before the lines go with it.
RuleResult DocumentWithLines(RuleRun& r, const QString& linesTable, const QString& ownerField,
                             const QString& table, const QString& number) {
    // linesTable and ownerField are spliced into the SQL text, so they must be table and column
    // names; JournalRule passes only fixed literals. The row key is bound as the ? parameter.
    const QString lines =
        QStringLiteral("SELECT count(*) FROM %1 WHERE %2=?").arg(linesTable, ownerField);
    // A document with no lines is deleted without a question. With lines, any answer but Ok passes
    // the row and keeps both the document and its lines.
    if (r.count(lines) > 0) {
        const QString question =
            QStringLiteral("Удалить документ №") + number + QStringLiteral(" вместе со строками?");
        if (r.ask(question, Buttons::OkCancel, Answer::Ok, Icon::Warning) != Answer::Ok)
            return RuleResult::passed();
        // The lines go before the head document, inside the same row transaction.
        r.run(QStringLiteral("DELETE FROM %1 WHERE %2=?").arg(linesTable, ownerField));
    }
    r.run(QStringLiteral("DELETE FROM %1 WHERE id=?").arg(table));
    return RuleResult::deleted();
}

// A row refused while another book names it, else deleted by its key.
struct UseCheck {
    // A count query whose single ? is bound to the row key; a result above zero means the row is
    // still in use.
    const char* countSql;
    const char* ending; // the message after "<head> "{name}""
};

// Runs the checks in list order and refuses on the first one that finds a use, so the message
// names only that book. If every count is zero, deleteSql runs with the key bound. The refusal
// joins the head, the quoted column-1 text and the check's ending.
RuleResult CheckedDelete(RuleRun& r, const QString& head, std::initializer_list<UseCheck> checks,
                         const QString& deleteSql) {
    for (const UseCheck& check : checks)
        if (r.count(QString::fromUtf8(check.countSql)) > 0)
            return RuleResult::refused(head + Quoted(r.text(1)) + QString::fromUtf8(check.ending));
    r.run(deleteSql);
    return RuleResult::deleted();
}

RuleResult Unit(RuleRun& r) {
    // Keys 1 and 2 are base units and are refused before any usage check runs.
    if (r.row.key == 1 || r.row.key == 2)
        return RuleResult::refused(QStringLiteral("Невозможно удалить единицу измерения ") +
                                   Quoted(r.text(1)) +
                                   QStringLiteral(", так как она является базовой."));
    return CheckedDelete(r, QStringLiteral("Невозможно удалить единицу измерения "),
                         {{"SELECT count(*) FROM products WHERE id_ed_izmer=?",
                           ", так как она используется в справочнике продуктов."},
                          {"SELECT count(*) FROM storage WHERE id_ed_izmer=?",
                           ", так как она используется на складе."}},
                         QStringLiteral("DELETE FROM ed_izmer WHERE id=?"));
}

// The role of the user who is logged in decides; the login is bound, never spliced in.
RuleResult User(RuleRun& r) {
    // The login comes from the user settings, not from the row being deleted.
    const QString login =
        settings::GetSetting(settings::SectionUser, QStringLiteral("Login"), QString());
    const std::int64_t role =
        r.db.scalar(QStringLiteral("SELECT role FROM users WHERE NAIM=?"), {login}).toInt64();
    // Only role 0 may delete users. Any other role shows a plain warning and returns StopLoop, so
    // no further selected user is tried and no "delete the rest?" question follows.
    if (role != 0) {
        prompt::warning(QStringLiteral("Невозможно удалить пользователя ") + Quoted(r.text(1)) +
                        QStringLiteral(". Недостаточно прав."));
        return {Outcome::StopLoop, {}};
    }
    r.run(QStringLiteral("DELETE FROM users WHERE idu=?"));
    return RuleResult::deleted();
}

RuleResult Currency(RuleRun& r) {
    const QString head = QStringLiteral("Невозможно удалить валюту ") + Quoted(r.text(1));
    // Key 1 is refused as the base currency. For other keys the status is read, and -1 is refused
    // as the main currency.
    if (r.row.key == 1)
        return RuleResult::refused(head + QStringLiteral(", так как она является базовой."));
    if (r.db.scalar(QStringLiteral("SELECT status FROM valuta WHERE IDVAL=?"), {r.key()})
            .toInt64() == -1)
        return RuleResult::refused(head + QStringLiteral(", так как она является основной."));
    r.run(QStringLiteral("DELETE FROM valuta WHERE IDVAL=?"));
    return RuleResult::deleted();
}

RuleResult Requirement(RuleRun& r) {
    // Status -1 marks an approved menu-requirement, which cannot be deleted.
    if (r.db.scalar(QStringLiteral("SELECT status FROM menutr WHERE idm=?"), {r.key()}).toInt64() ==
        -1)
        return RuleResult::refused(
            QStringLiteral("Невозможно удалить меню-требование, так как оно утверждено."));
    // ifnull turns a missing expense link into 0. When ExpenseDocument deletes an expense document
    // with lines, it also resets id_ex to 0.
    const std::int64_t expense =
        r.db.scalar(QStringLiteral("SELECT ifnull(id_ex,0) FROM menutr WHERE idm=?"), {r.key()})
            .toInt64();
    // The expense id is bound as a 64-bit value in place of the row key.
    if (r.count(QStringLiteral("SELECT count(*) FROM expence_docum WHERE id=?"),
                {db::Value(static_cast<long long>(expense))}) > 0)
        return RuleResult::refused(QStringLiteral("Невозможно удалить меню-требование, так как на "
                                                  "данный документ составлен расходный документ. "
                                                  "Сначала удалите расход."));
    // The menutm and menutr_point rows are deleted before their head row in menutr.
    r.run(QStringLiteral("DELETE FROM menutm WHERE idm=?"));
    r.run(QStringLiteral("DELETE FROM menutr_point WHERE idm=?"));
    r.run(QStringLiteral("DELETE FROM menutr WHERE idm=?"));
    return RuleResult::deleted();
}

// Runs each statement in order with the row key bound, then reports the row deleted, with no
// checks or questions.
RuleResult Plain(RuleRun& r, std::initializer_list<const char*> statements) {
    for (const char* sql : statements)
        r.run(QString::fromUtf8(sql));
    return RuleResult::deleted();
}

} // namespace

RuleResult JournalRule(RuleRun& r) {
    switch (r.in.mode) {
    // Mode 25 takes the document number for the question from column 3, and mode 28 takes it from
    // column 4.
    case 25:
        return DocumentWithLines(r, QStringLiteral("spisanie_point"), QStringLiteral("id_spisanie"),
                                 QStringLiteral("spisanie"), r.text(3));
    case 28:
        return DocumentWithLines(r, QStringLiteral("order_point"), QStringLiteral("id_orders"),
                                 QStringLiteral("orders"), r.text(4));
    case 29:
        // A supplier is refused while orders or receipts name it, with orders checked first.
        return CheckedDelete(
            r, QStringLiteral("Невозможно удалить поставщика "),
            {{"SELECT count(*) FROM orders WHERE id_supplier=?",
              ", так как у него имеются заказы. Сначала удалите все записи в таблице \"Заказы\" "
              "для данного поставщика."},
             {"SELECT count(*) FROM receipt WHERE id_supplier=?",
              ", так как от него имеются поставки. Сначала удалите все записи в таблице "
              "\"Поступления\" для данного поставщика."}},
            QStringLiteral("DELETE FROM supplier WHERE id=?"));
    case 30:
        return Unit(r);
    case 31:
        // A planned day is refused while a plan-menu uses it.
        return CheckedDelete(r, QStringLiteral("Невозможно удалить плановый день "),
                             {{"SELECT count(*) FROM plan_menu WHERE id_day=?",
                               ", так как для него составлено плановое меню."}},
                             QStringLiteral("DELETE FROM days WHERE id=?"));
    case 35:
        // A type of menu is refused while planned days, day menus or eater types refer to it,
        // checked in that order.
        return CheckedDelete(r, QStringLiteral("Невозможно удалить тип меню "),
                             {{"SELECT count(*) FROM days WHERE id_type_menu=?",
                               ", так как для него введены плановые дни."},
                              {"SELECT count(*) FROM day_menu WHERE id_type_menu=?",
                               ", так как для него составлено меню на день."},
                              {"SELECT count(*) FROM type_eating WHERE id_type_menu=?",
                               ", так как для него определен(ы) тип(ы) довольствующихся."}},
                             QStringLiteral("DELETE FROM type_menu WHERE id=?"));
    case 36:
        return User(r);
    case 37:
        // A store is refused while stock batches or order lines name it by IDSS.
        return CheckedDelete(
            r, QStringLiteral("Невозможно удалить склад "),
            {{"SELECT count(*) FROM storage WHERE IDSS=?",
              ", так как он используется в документах прихода. Сначала удалите строки из "
              "документов."},
             {"SELECT count(*) FROM order_point WHERE IDSS=?",
              ", так как он используется в документах заказа. Сначала удалите строки из "
              "документов."}},
            QStringLiteral("DELETE FROM storages WHERE IDSS=?"));
    case 42:
        return Currency(r);
    case 43:
        return CheckedDelete(r, QStringLiteral("Невозможно удалить сборник "),
                             {{"SELECT count(*) FROM card_recipes WHERE id_receptur=?",
                               ", так как он используется в справочнике технологических карт."}},
                             QStringLiteral("DELETE FROM receptur WHERE ID=?"));
    case 44:
        return Requirement(r);
    case 62:
        // Frying-fat kinds and fryer types are both checked against uchzhir, by id_zhir and by
        // id_zhar respectively.
        return CheckedDelete(r, QStringLiteral("Невозможно удалить вид фритюрного жира"),
                             {{"SELECT count(*) FROM uchzhir WHERE id_zhir=?",
                               ", так как он указан в учете использованных жиров."}},
                             QStringLiteral("DELETE FROM vidzhir WHERE idzhir=?"));
    case 63:
        return CheckedDelete(r, QStringLiteral("Невозможно удалить тип жарочного оборудования"),
                             {{"SELECT count(*) FROM uchzhir WHERE id_zhar=?",
                               ", так как он указан в учете использованных жиров."}},
                             QStringLiteral("DELETE FROM tipzhar WHERE idzhar=?"));
    case 64:
        // Rooms and equipment are refused while ROOM_JUR lines name them.
        return CheckedDelete(r, QStringLiteral("Невозможно удалить помещение "),
                             {{"SELECT count(*) FROM ROOM_JUR WHERE idRoom=?",
                               ", так как оно используется в перечне тех. оборудования."}},
                             QStringLiteral("DELETE FROM ROOM WHERE idRoom=?"));
    case 66:
        return CheckedDelete(r, QStringLiteral("Невозможно удалить оборудование "),
                             {{"SELECT count(*) FROM ROOM_JUR WHERE idObor=?",
                               ", так как оно используется в перечне тех. оборудования."}},
                             QStringLiteral("DELETE FROM OBORUDOV WHERE idObor=?"));
    case 38:
        // Mode 38 deletes the fnorms row and its fnorms_vit rows under the same key, with no usage
        // check.
        return Plain(r, {"DELETE FROM fnorms WHERE IDF=?", "DELETE FROM fnorms_vit WHERE IDF=?"});
    case 52:
        // These books are removed by key with no checks or questions.
        return Plain(r, {"DELETE FROM PLSTOIM WHERE IDPLS=?"});
    case 55:
        return Plain(r, {"DELETE FROM sobblud WHERE IDso=?"});
    case 57:
        return Plain(r, {"DELETE FROM sezon WHERE IDsez=?"});
    case 59:
        return Plain(r, {"DELETE FROM rasps_call WHERE IDrc=?"});
    case 65:
        return Plain(r, {"DELETE FROM ROOM_JUR WHERE IDRJ=?"});
    case 68:
        return Plain(r, {"DELETE FROM uchzhir WHERE IDuchzh=?"});
    // RunRule sends every mode it does not route elsewhere to this switch, and modes without a
    // case here get a default RuleResult.
    default:
        return {};
    }
}

} // namespace refbooks::deleting
