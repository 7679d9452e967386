// Deleting stock batches, expense documents and receipts. Balances are never stored: they
// follow from the documents that remain.
#include "deleterules.h"

namespace refbooks::deleting {

namespace {

using prompt::Answer;
using prompt::Buttons;
using prompt::Icon;

// Returns true only for Ok. The question is a warning with Ok preset, so in every caller any other
// answer passes the row.
bool AskOk(RuleRun& r, const QString& text) {
    return r.ask(text, Buttons::OkCancel, Answer::Ok, Icon::Warning) == Answer::Ok;
}

QString WithLinesQuestion(const QString& number) {
    return QStringLiteral("Удалить документ №") + number + QStringLiteral(" вместе со строками?");
}

// After one confirmation, removes the batch together with the write-off and expense lines drawn
// from it. Balances come from the remaining documents, so nothing else is updated.
RuleResult Batch(RuleRun& r) {
    if (!AskOk(r, QStringLiteral("Удалить продукт ") + r.text(1) +
                      QStringLiteral(" вместе со строками приходов, расходов и списания? "
                                     "Внимание! После удаления данные восстановить будет "
                                     "невозможно. Продолжить?")))
        return RuleResult::passed();
    r.run(QStringLiteral("DELETE FROM spisanie_point WHERE id_storage=?"));
    r.run(QStringLiteral("DELETE FROM expense WHERE id_storage=?"));
    r.run(QStringLiteral("DELETE FROM storage WHERE id=?"));
    return RuleResult::deleted();
}

RuleResult ExpenseDocument(RuleRun& r) {
    const db::Value status =
        r.db.scalar(QStringLiteral("SELECT status FROM expence_docum WHERE id=?"), {r.key()});
    // Status -1 marks an approved expense document, which must be turned back into a draft before
    // it can be deleted.
    if (status.toInt64() == -1)
        return RuleResult::refused(QStringLiteral("Невозможно удалить утвержденный документ, "
                                                  "сначала сделайте документ черновиком, только "
                                                  "потом выполните операцию заново."));
    // Only a document with lines asks for confirmation; an empty one is deleted without a
    // question.
    if (r.count(QStringLiteral("SELECT count(*) FROM expense WHERE id_expence_docum=?")) > 0) {
        if (!AskOk(r, WithLinesQuestion(r.text(3))))
            return RuleResult::passed();
        r.run(QStringLiteral("DELETE FROM expense WHERE id_expence_docum=?"));
        r.run(QStringLiteral("DELETE FROM expence_docum WHERE id=?"));
        // Every menu-requirement that named the document forgets it.
        r.run(QStringLiteral("UPDATE menutr SET id_ex=0 WHERE id_ex=?"));
        return RuleResult::deleted();
    }
    r.run(QStringLiteral("DELETE FROM expence_docum WHERE id=?"));
    return RuleResult::deleted();
}

// A receipt whose batches were drawn from is refused: its expense and write-off lines would
// name batches that no longer exist, and they may belong to approved documents.
RuleResult Receipt(RuleRun& r) {
    const QString number = r.text(3);
    // A receipt with no batches is deleted at once, without asking.
    if (r.count(QStringLiteral("SELECT count(*) FROM storage WHERE id_receipt=?")) == 0) {
        r.run(QStringLiteral("DELETE FROM receipt WHERE id=?"));
        return RuleResult::deleted();
    }
    // ?1 appears twice and is bound to the single row key. The query adds the expense lines and
    // write-off lines drawn from this receipt's batches; for example, 2 expense lines and 1
    // write-off line give 3, which leads to a refusal.
    const std::int64_t drawn =
        r.count(QStringLiteral("SELECT (SELECT count(*) FROM expense WHERE id_storage IN "
                               "(SELECT id FROM storage WHERE id_receipt=?1)) + "
                               "(SELECT count(*) FROM spisanie_point WHERE id_storage IN "
                               "(SELECT id FROM storage WHERE id_receipt=?1))"));
    if (drawn > 0)
        return RuleResult::refused(QStringLiteral("Невозможно удалить документ прихода №") +
                                   number +
                                   QStringLiteral(", так как продукты его партий уже есть в "
                                                  "документах расхода или списания. Сначала "
                                                  "удалите эти строки из документов расхода и "
                                                  "списания."));
    if (!AskOk(r, WithLinesQuestion(number)))
        return RuleResult::passed();
    // The batches go before the receipt that owns them.
    r.run(QStringLiteral("DELETE FROM storage WHERE id_receipt=?"));
    r.run(QStringLiteral("DELETE FROM receipt WHERE id=?"));
    return RuleResult::deleted();
}

} // namespace

RuleResult StockRule(RuleRun& r) {
    // RunRule sends only modes 19, 22 and 24 here.
    switch (r.in.mode) {
    case 19:
        return Batch(r);
    case 22:
        return ExpenseDocument(r);
    case 24:
        return Receipt(r);
    default:
        return {};
    }
}

} // namespace refbooks::deleting
