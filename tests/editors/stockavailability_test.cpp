// What an expense or write-off line may draw from its batch at the document's date.
#include "savefixture.h"

#include "editors/stockavailability.h"

namespace {

// Each batch made here holds 10 of the one product, except almostTwo, which holds 2.0004. The
// batches differ only in their receipt's status and date, their own status and date, or their
// store. available() always asks about 15 March 2026, so receipts and documents are dated on
// either side of that day.
class AvailabilityTest : public SaveTest {
protected:
    void SetUp() override {
        SaveTest::SetUp();
        milk = product(QStringLiteral("Молоко"), unit(QStringLiteral("л"), 1000));
        const std::int64_t march1 = receipt(QDate(2026, 3, 1), -1);
        counted = batch(milk, 10, march1);
        draftBatch = batch(milk, 10, receipt(QDate(2026, 3, 1), 0));
        // Receipt id 0 with the status set on the batch row itself makes an opening balance; the
        // batch's own status then plays the part a receipt's status plays for the others.
        openingBalance = batch(milk, 10, 0, {{QStringLiteral("status"), -1}});
        laterOpening = batch(milk, 10, 0,
                             {{QStringLiteral("status"), -1},
                              {QStringLiteral("rddate"), db::Value::fromDate(QDate(2026, 3, 20))}});
        // The cases expect store 99 to count as a store that is gone, so nothing can be drawn from
        // this batch.
        storeGone = batch(milk, 10, march1, {{QStringLiteral("IDSS"), 99}});
        receivedLater = batch(milk, 10, receipt(QDate(2026, 3, 20), -1));
        // At three decimals 2.0004 is shown as 2. A line of 2 therefore passes without a prompt,
        // while 2,001 exceeds 2.0004 and is asked about with "2".
        almostTwo = batch(milk, 2.0004, march1);
        // Of the batch's 10, 2 went to an approved expense and 1 to an approved write-off
        // before the 15th; a draft and a later expense take nothing.
        line(expenseDocument(QDate(2026, 3, 5), -1), counted, 2);
        line(expenseDocument(QDate(2026, 3, 5), 0), counted, 3);
        line(expenseDocument(QDate(2026, 3, 20), -1), counted, 1);
        // The approved write-off and its line are kept so one case can edit that stored line and
        // see its 1 given back: 4 + 1.
        approvedWriteOff = writeOff(QDate(2026, 3, 6), -1);
        writtenOff = writeOffLine(approvedWriteOff, counted, 1);
    }
    // Adds a stored line to an expense document, drawing quantity from batchId, and returns the
    // new row's id.
    std::int64_t line(std::int64_t document, std::int64_t batchId, double quantity) {
        return insert(QStringLiteral("expense"),
                      {{QStringLiteral("id_expence_docum"), Id(document)},
                       {QStringLiteral("id_storage"), Id(batchId)},
                       {QStringLiteral("quantity"), quantity}});
    }
    // Adds the same kind of stored line to a write-off document, in spisanie_point.
    std::int64_t writeOffLine(std::int64_t document, std::int64_t batchId, double quantity) {
        return insert(QStringLiteral("spisanie_point"),
                      {{QStringLiteral("id_spisanie"), Id(document)},
                       {QStringLiteral("id_storage"), Id(batchId)},
                       {QStringLiteral("quantity"), quantity}});
    }
    // edited is the id of the line being edited, or 0 for a new line, and it is left out of the
    // sum. document is the document whose own lines are counted. nullopt means the batch offers
    // nothing at that date.
    std::optional<double> available(int mode, std::int64_t batchId, std::int64_t edited,
                                    std::int64_t document) {
        return editors::AvailableForLine(db(), mode, batchId, QDate(2026, 3, 15), edited, document);
    }
    // Builds the line editor the way CheckStockAvailability reads it. Field 0 is the batch, chosen
    // by id under the product's name, and field 2 is the quantity as typed. DocumentDate is set to
    // the same 15th that available() uses.
    Editor lineEditor(int mode, std::int64_t record, int copy, std::int64_t document,
                      std::int64_t batchId, const QString& quantity) {
        Editor e = editor(mode, record, copy);
        e.request.DocumentId = document;
        e.state.DocumentDate = QDate(2026, 3, 15);
        pick(e, 0, QStringLiteral("Молоко"), batchId);
        e.fields.text(2, quantity);
        return e;
    }

    std::int64_t milk = 0, counted = 0, draftBatch = 0, openingBalance = 0, laterOpening = 0,
                 storeGone = 0, receivedLater = 0, almostTwo = 0, approvedWriteOff = 0,
                 writtenOff = 0;
};

// Every batch is checked both as an expense line (mode 22) and as a write-off line (mode 25), and
// both must give the same result. For counted: 10 − 2 (expense on the 5th) − 1 (write-off on the
// 6th) = 7.
TEST_F(AvailabilityTest, ABatchCountsFromItsDateInAStoreThatExists) {
    const std::int64_t current = expenseDocument(QDate(2026, 3, 15), 0);
    struct Case {
        const char* name;
        std::int64_t batchId;
        std::optional<double> expected;
    };
    const Case cases[] = {
        {"approved receipt, less approved lines up to the date", counted, 7},
        {"a draft receipt", draftBatch, std::nullopt},
        {"an opening balance without a date", openingBalance, 10},
        {"an opening balance dated later", laterOpening, std::nullopt},
        {"a store that is gone", storeGone, std::nullopt},
        {"received after the date", receivedLater, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(available(22, c.batchId, 0, current), c.expected);
        // Each write-off check gets a new, empty draft write-off, so none of its own lines are
        // counted.
        EXPECT_EQ(available(25, c.batchId, 0, writeOff(QDate(2026, 3, 15), 0)), c.expected);
    }
}

TEST_F(AvailabilityTest, EachLineOfTheDocumentCountsOnceAndTheEditedLineNotAtAll) {
    const std::int64_t draft = expenseDocument(QDate(2026, 3, 15), 0);
    const std::int64_t other = line(draft, counted, 2);
    const std::int64_t approved = expenseDocument(QDate(2026, 3, 14), -1);
    const std::int64_t approvedLine = line(approved, counted, 2);
    // This second line of 1 is never edited, so it is taken off in both approved-expense cases.
    line(approved, counted, 1);
    const std::int64_t draftWriteOff = writeOff(QDate(2026, 3, 15), 0);
    const std::int64_t draftWriteOffLine = writeOffLine(draftWriteOff, counted, 1);
    struct Case {
        const char* name;
        int mode;
        std::int64_t edited;
        std::int64_t document;
        double expected;
    };
    // At the 15th the batch's 10 less the approved expenses (2 on the 5th, 3 on the 14th) and
    // the approved write-off (1) leave 4. An approved document's own lines are taken off
    // once, as its lines, not also among the approved expenses; the edited line not at all.
    const Case cases[] = {
        {"a new line of a draft expense", 22, 0, draft, 4 - 2},
        {"the draft's stored line edited", 22, other, draft, 4},
        {"a new line of an approved expense", 22, 0, approved, 10 - 2 - 1 - 3},
        {"an approved expense's line edited", 22, approvedLine, approved, 10 - 2 - 1 - 1},
        {"a new line of a draft write-off", 25, 0, draftWriteOff, 4},
        {"a draft write-off's line edited", 25, draftWriteOffLine, draftWriteOff, 4},
        {"an approved write-off's line edited", 25, writtenOff, approvedWriteOff, 4 + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(available(c.mode, counted, c.edited, c.document), c.expected);
    }
}

// Runs only the stock check. "none" is expected when the batch offers nothing, and "asked" when
// the quantity exceeds what is available, with the amount filled in. Only a Yes answer lets the
// line pass.
TEST_F(AvailabilityTest, TheLineIsRefusedOrAskedAbout) {
    const std::int64_t draft = expenseDocument(QDate(2026, 3, 15), 0);
    const std::int64_t stored = line(draft, counted, 2);
    const QString none = QStringLiteral("На складе на 15 марта 2026г. нет данного продукта!");
    const QString asked = QStringLiteral("На складе не хватает продукта либо вы неправильно "
                                         "заполнили поле Количество! Доступно: %1 единиц продукта. "
                                         "Продолжить?");
    struct Case {
        const char* name;
        int mode;
        std::int64_t record;
        int copy;
        std::int64_t batchId;
        QString quantity;
        std::optional<prompt::Answer> answer;
        QString text;
        bool passes;
    };
    // counted has 7 at the 15th, and the draft's stored line takes 2, leaving 5. "5,5" is read as
    // 5.5 > 5 and asked about. Editing the stored line gives its 2 back (7, so 8 is asked about).
    // A copy (-1) keeps its source line counted, so the limit stays 5.
    const Case cases[] = {
        {"a draft receipt's batch", 22, 0, 0, draftBatch, QStringLiteral("1"), {}, none, false},
        {"all that is left", 22, 0, 0, counted, QStringLiteral("5"), {}, QString(), true},
        {"a comma", 22, 0, 0, counted, QStringLiteral("5,5"), prompt::Answer::No, asked.arg("5"),
         false},
        {"more, and Yes", 22, 0, 0, counted, QStringLiteral("6"), prompt::Answer::Yes,
         asked.arg("5"), true},
        {"the stored line raised", 22, stored, 0, counted, QStringLiteral("8"), prompt::Answer::No,
         asked.arg("7"), false},
        {"a copy leaves its source line", 22, stored, -1, counted, QStringLiteral("6"),
         prompt::Answer::No, asked.arg("5"), false},
        {"three decimals offered", 25, 0, 0, almostTwo, QStringLiteral("2"), {}, QString(), true},
        {"three decimals exceeded", 25, 0, 0, almostTwo, QStringLiteral("2,001"),
         prompt::Answer::No, asked.arg("2"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Expense cases share the draft that holds the stored line. Each write-off case uses a new
        // draft write-off.
        const std::int64_t document = c.mode == 22 ? draft : writeOff(QDate(2026, 3, 15), 0);
        Editor e = lineEditor(c.mode, c.record, c.copy, document, c.batchId, c.quantity);
        // Prompts are cleared before the answer is queued, so the answer is the only one waiting
        // and texts() shows only this case's message.
        prompts->clear();
        if (c.answer)
            prompts->queueAnswer(*c.answer);
        editors::SaveRun run(e.state, e.request, e.fields, db());
        EXPECT_EQ(editors::CheckStockAvailability(run) == editors::Step::Next, c.passes);
        EXPECT_EQ(texts(), c.text.isEmpty() ? QStringList{} : QStringList{c.text});
        if (c.answer) {
            // The question is a warning whose default button is No.
            EXPECT_EQ(prompts->messages()[0].defaultButton, prompt::Answer::No);
            EXPECT_EQ(prompts->messages()[0].icon, prompt::Icon::Warning);
        }
        // On No, focus goes back to the quantity field (2) with its text selected, so it can be
        // typed over.
        if (c.answer == prompt::Answer::No) {
            EXPECT_EQ(e.fields.focused, 2);
            EXPECT_TRUE(e.fields.focusSelected);
        }
    }
}

// draftBatch offers nothing, so any check that runs must refuse. An unchanged expense line is
// saved without the check and with no message. An unchanged write-off line is still checked,
// refused, and told once.
TEST_F(AvailabilityTest, AnExpenseLineIsCheckedWhenChangedAWriteOffLineOnEveryOk) {
    const std::int64_t draft = expenseDocument(QDate(2026, 3, 15), 0);
    const std::int64_t expenseLine = line(draft, draftBatch, 1);
    const std::int64_t draftWriteOff = writeOff(QDate(2026, 3, 15), 0);
    const std::int64_t writeOffOfDraft = writeOffLine(draftWriteOff, draftBatch, 1);
    for (const auto& [mode, record, document, checked] :
         {std::tuple{22, expenseLine, draft, false}, {25, writeOffOfDraft, draftWriteOff, true}}) {
        Editor e = lineEditor(mode, record, 0, document, draftBatch, QStringLiteral("1"));
        // Modified is cleared after lineEditor has set the fields, so OK sees a record the user
        // has not changed.
        e.state.Modified = false;
        prompts->clear();
        EXPECT_EQ(ok(e), checked ? editors::OkResult::Refused : editors::OkResult::Saved);
        EXPECT_EQ(texts().size(), checked ? 1 : 0) << mode;
    }
}

} // namespace
