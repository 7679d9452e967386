// Saving a stock document's header: required fields, value rules, unique numbers, writes.
#include "documentfixture.h"

#include "stock/documentsave.h"

namespace {

using stock::SaveOutcome;

// With the modified flag at 0 the result is Saved, and no receipt row is written.
TEST_F(DocumentTest, NothingChangedSavesNothing) {
    stock::DocumentSession s = newDocument(24, QStringLiteral("1"));
    s.modifiedFlag = 0;
    EXPECT_EQ(stock::SaveDocumentHeader(s, fields, db()), SaveOutcome::Saved);
    EXPECT_EQ(rows(QStringLiteral("receipt")), 0);
}

// The number " 7 " is stored trimmed as "7". A blank comment is stored as NULL. Date and time come
// from fields 1 and 2, and the time is stored as 09:05:00. Supplier is 0, the invoice text is
// NULL, sum and status are 0. Afterwards the session is unmodified (0) and marked saved (-1).
TEST_F(DocumentTest, ANewReceiptIsWrittenWithItsFieldsAndStaysADraft) {
    stock::DocumentSession s = newDocument(24, QStringLiteral(" 7 "));
    s.comment = QStringLiteral("  ");
    ASSERT_EQ(stock::SaveDocumentHeader(s, fields, db()), SaveOutcome::Saved);
    ASSERT_GT(s.documentId, 0);
    const auto row = db().queryFirst(
        QStringLiteral("SELECT [№docum], rdate, rtime, id_supplier, nomerNaklText, comment, sum, "
                       "status FROM receipt WHERE id=?"),
        {Id(s.documentId)});
    EXPECT_EQ(row->at(0).toString(), QStringLiteral("7"));
    EXPECT_EQ(row->at(1).toDate(), QDate(2026, 3, 15));
    EXPECT_EQ(row->at(2).toString(), QStringLiteral("09:05:00"));
    EXPECT_EQ(row->at(3).toInt64(), 0);
    EXPECT_TRUE(row->at(4).isNull());
    EXPECT_TRUE(row->at(5).isNull());
    EXPECT_EQ(row->at(6).toDouble(), 0);
    EXPECT_EQ(row->at(7).toInt(), 0);
    EXPECT_EQ(s.modifiedFlag, 0);
    EXPECT_EQ(s.savedFlag, -1);
}

// A blank number is refused and focus moves to field 0. For the norm kind, a norm of "0" is
// refused with the value message. "12,5" passes, but the typed product "Говяд" matches no list
// item, so the save is refused with the choose-from-list text and field 3 is cleared. Nothing is
// written to either table.
TEST_F(DocumentTest, RequiredFieldsAndValueRulesRefuseWithTheirTexts) {
    stock::DocumentSession s = newDocument(24, QStringLiteral("   "));
    EXPECT_EQ(stock::SaveDocumentHeader(s, fields, db()), SaveOutcome::Refused);
    EXPECT_EQ(fields.focused, 0);

    stock::DocumentSession norm(8);
    norm.modifiedFlag = -1;
    editors::FieldTable nf;
    nf.list(0, {{QStringLiteral("Дети"), 1}}, 1);
    nf.list(1, {{QStringLiteral("Мясо"), 0}});
    nf.text(1, QStringLiteral("Мясо"));
    nf.text(2, QStringLiteral("0"));
    nf.list(3, {{QStringLiteral("Говядина"), 5}});
    nf.text(3, QStringLiteral("Говяд"));
    EXPECT_EQ(stock::SaveDocumentHeader(norm, nf, db()), SaveOutcome::Refused);
    nf.text(2, QStringLiteral("12,5"));
    EXPECT_EQ(stock::SaveDocumentHeader(norm, nf, db()), SaveOutcome::Refused);
    EXPECT_EQ(nf.text(3), QString());
    EXPECT_EQ(m_prompts->texts(),
              (QStringList{"Необходимо обязательно заполнить поле \"Номер\".",
                           "Значение \"0\" поля \"Норма по группе продуктов\" не корректно. "
                           "Измените введенное значение.",
                           "Необходимо обязательно выбрать строку в списке \"Продукт\"."}));
    EXPECT_EQ(rows(QStringLiteral("receipt")) + rows(QStringLiteral("norms")), 0);
}

// Numbers are unique in the whole table, whatever the year and the letter case.
TEST_F(DocumentTest, ATakenNumberIsOfferedTheNextOneOrTakesItSilently) {
    // The stored number is lower-case "а12" from 2019. The new "А12" is upper-case and from a
    // later year but still clashes. The offered number "41" follows 40, the greatest stored
    // number. No refuses the save and Yes saves under "41".
    add(QStringLiteral("receipt"), {{QStringLiteral("№docum"), QStringLiteral("а12")},
                                    {QStringLiteral("rdate"), db::Value::fromDate({2019, 5, 1})}});
    add(QStringLiteral("receipt"), {{QStringLiteral("№docum"), QStringLiteral("40")}});
    stock::DocumentSession s = newDocument(24, QStringLiteral("А12"));
    m_prompts->queueAnswer(prompt::Answer::No);
    EXPECT_EQ(stock::SaveDocumentHeader(s, fields, db()), SaveOutcome::Refused);
    EXPECT_EQ(m_prompts->texts().last(),
              QStringLiteral("Значение \"А12\" поля \"Номер\" уже имеется в другом документе. "
                             "Следующий номер документа \"41\"? \"Да\" - заменить автоматически, "
                             "\"Нет\" - изменить вручную."));
    m_prompts->queueAnswer(prompt::Answer::Yes);
    EXPECT_EQ(stock::SaveDocumentHeader(s, fields, db()), SaveOutcome::Saved);
    EXPECT_EQ(fields.text(0), QStringLiteral("41"));

    // A new write-off and a copy take the next number without a question.
    add(QStringLiteral("spisanie"), {{QStringLiteral("№docum"), QStringLiteral("3")}});
    // From here on no further question may be asked, so the prompt count is taken now.
    const int asked = m_prompts->texts().size();
    stock::DocumentSession w = newDocument(25, QStringLiteral("3"));
    EXPECT_EQ(stock::SaveDocumentHeader(w, fields, db()), SaveOutcome::Saved);
    EXPECT_EQ(fields.text(0), QStringLiteral("4"));
    // A copy is renumbered without asking, from "41" to "42". It is written under a new id and its
    // copy flag is reset. The four receipts are "а12", "40", "41" and "42".
    stock::DocumentSession copy = newDocument(24, QStringLiteral("41"));
    copy.copyFlag = -1;
    copy.documentId = copy.copySourceId = s.documentId;
    EXPECT_EQ(stock::SaveDocumentHeader(copy, fields, db()), SaveOutcome::Saved);
    EXPECT_EQ(fields.text(0), QStringLiteral("42"));
    EXPECT_NE(copy.documentId, s.documentId);
    EXPECT_EQ(copy.copyFlag, 0);
    EXPECT_EQ(m_prompts->texts().size(), asked);
    EXPECT_EQ(rows(QStringLiteral("receipt")), 4);
}

// After "5" with 5, 6 and 7 stored, the result is "8".
TEST_F(DocumentTest, TheNextNumberSkipsNumbersThatAreTakenToo) {
    for (const char* number : {"5", "6", "7"})
        add(QStringLiteral("orders"), {{QStringLiteral("№docum"), QString::fromUtf8(number)}});
    EXPECT_EQ(stock::FreeNumberAfter(db(), QStringLiteral("orders"), QStringLiteral("№docum"),
                                     QStringLiteral("5")),
              QStringLiteral("8"));
    // The greatest number's successor is taken: the count goes on.
    for (const char* number : {"10а", "11А"})
        add(QStringLiteral("orders"), {{QStringLiteral("№docum"), QString::fromUtf8(number)}});
    // Once "10а" and "11А" are stored, the greatest is "11А", and its successor "12А" keeps the
    // letter.
    EXPECT_EQ(stock::FreeNumberAfter(db(), QStringLiteral("orders"), QStringLiteral("№docum"),
                                     QStringLiteral("5")),
              QStringLiteral("12А"));
}

// Insert and update on receipt abort through the fixture's triggers. The save is refused with the
// error text, and documentId stays 0. The modified flag stays -1, so a later OK tries the write
// again. Only the earlier receipt exists, and it still holds the greatest id.
TEST_F(DocumentTest, AFailedWriteIsReportedWritesNothingAndKeepsTheDocumentUnsaved) {
    const auto kept = receipt(QDate(2026, 3, 1), false, QStringLiteral("1"));
    failWritesTo(QStringLiteral("receipt"));
    stock::DocumentSession s = newDocument(24, QStringLiteral("2"));
    EXPECT_EQ(stock::SaveDocumentHeader(s, fields, db()), SaveOutcome::Refused);
    EXPECT_TRUE(m_prompts->texts().last().startsWith(
        QStringLiteral("Возникла ошибка при сохранении данных. Проверьте, изменились ли данные в "
                       "документе. Ошибка: ")));
    EXPECT_EQ(s.documentId, 0);
    EXPECT_EQ(s.modifiedFlag, -1);
    EXPECT_EQ(rows(QStringLiteral("receipt")), 1);
    EXPECT_EQ(kept, db().scalar(QStringLiteral("SELECT max(id) FROM receipt")).toInt64());
}

// For the order, the chosen supplier is stored, the checked field 3 becomes status1 -1, and odate
// is taken from field 1. For the expense, dtime is stored and the comment is trimmed. The
// session's kind is unchanged after saving.
TEST_F(DocumentTest, AnOrderAndAnExpenseStoreTheirOwnFields) {
    const auto supplier = add(QStringLiteral("supplier"), {{QStringLiteral("sname"), "Молоко"}});
    stock::DocumentSession order = newDocument(28, QStringLiteral("1"));
    fields.list(2, {{QStringLiteral("Молоко"), supplier}}, supplier);
    fields.check(3, 1);
    ASSERT_EQ(stock::SaveDocumentHeader(order, fields, db()), SaveOutcome::Saved);
    const auto o =
        db().queryFirst(QStringLiteral("SELECT id_supplier, status1, odate FROM orders WHERE id=?"),
                        {Id(order.documentId)});
    EXPECT_EQ(o->at(0).toInt64(), supplier);
    EXPECT_EQ(o->at(1).toInt(), -1);
    EXPECT_EQ(o->at(2).toDate(), QDate(2026, 3, 15));

    stock::DocumentSession expense = newDocument(22, QStringLiteral("1"));
    expense.comment = QStringLiteral(" на обед ");
    ASSERT_EQ(stock::SaveDocumentHeader(expense, fields, db()), SaveOutcome::Saved);
    const auto e =
        db().queryFirst(QStringLiteral("SELECT dtime, comment FROM expence_docum WHERE id=?"),
                        {Id(expense.documentId)});
    EXPECT_EQ(e->at(0).toString(), QStringLiteral("09:05:00"));
    EXPECT_EQ(e->at(1).toString(), QStringLiteral("на обед"));
    EXPECT_EQ(expense.kind, 22);
}

// Each test starts with two norms for the children in group "Мясо" at 70, for beef and pork. Veal
// has no norm.
class NormSaveTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        kg = unit(QStringLiteral("кг"), 1000);
        beef = product(QStringLiteral("Говядина"), 0, kg);
        pork = product(QStringLiteral("Свинина"), 0, kg);
        veal = product(QStringLiteral("Телятина"), 0, kg);
        menu = menuType(QStringLiteral("Основное"));
        kids = eaterType(QStringLiteral("Дети"), menu);
        for (auto p : {beef, pork})
            add(QStringLiteral("norms"), {{QStringLiteral("id_type_eating"), Id(kids)},
                                          {QStringLiteral("gname"), QStringLiteral("Мясо")},
                                          {QStringLiteral("norm"), 70},
                                          {QStringLiteral("id_product"), Id(p)}});
    }
    // Field 1's list has one group item. Choosing it selects the existing group, while any other
    // group name is typed as plain text outside the list. Field 3 chooses the given product among
    // beef, pork and veal.
    stock::DocumentSession norm(std::int64_t product, const QString& group, const QString& value) {
        stock::DocumentSession s(8);
        s.modifiedFlag = -1;
        fields = editors::FieldTable();
        fields.list(0, {{QStringLiteral("Дети"), kids}}, kids);
        fields.list(1, {{QStringLiteral("Мясо"), 0}});
        if (group == QStringLiteral("Мясо"))
            fields.choose(1, 0);
        else
            fields.text(1, group);
        fields.text(2, value);
        fields.list(3,
                    {{QStringLiteral("Говядина"), beef},
                     {QStringLiteral("Свинина"), pork},
                     {QStringLiteral("Телятина"), veal}},
                    product);
        return s;
    }
    double groupNorm() {
        return db()
            .scalar(QStringLiteral("SELECT max(norm) FROM norms WHERE gname='Мясо'"))
            .toDouble();
    }
    std::int64_t kg = 0, beef = 0, pork = 0, veal = 0, menu = 0, kids = 0;
};

// Veal is added to "Мясо" with 72,5, so the group-norm question is asked. Yes writes 72.5 to all
// three of the group's rows, veal included.
TEST_F(NormSaveTest, ANewNormTakesTheGroupNormOnRequestAndRefusesAProductTwice) {
    stock::DocumentSession s = norm(veal, QStringLiteral("Мясо"), QStringLiteral("72,5"));
    m_prompts->queueAnswer(prompt::Answer::Yes);
    ASSERT_EQ(stock::SaveDocumentHeader(s, fields, db()), SaveOutcome::Saved);
    EXPECT_EQ(m_prompts->texts(),
              QStringList{"Вы изменили норму для группы продуктов \"Мясо\"! Сохранить для всей "
                          "группы продуктов? \"Да\" - сохранить, \"Нет\" - сохранить прежнее "
                          "значение, \"Отмена\" - не сохранять."});
    EXPECT_EQ(rows(QStringLiteral("norms"), QStringLiteral("norm=72.5")), 3);

    // A product with a norm is refused before the group's norm is asked about.
    stock::DocumentSession again = norm(beef, QStringLiteral("Мясо"), QStringLiteral("80"));
    m_prompts->clear();
    EXPECT_EQ(stock::SaveDocumentHeader(again, fields, db()), SaveOutcome::Refused);
    EXPECT_EQ(m_prompts->texts(),
              QStringList{"Продукт \"Говядина\" уже добавлен в нормы в группу \"Мясо\"."});
    EXPECT_EQ(rows(QStringLiteral("norms"), QStringLiteral("norm=72.5")), 3);
    EXPECT_EQ(rows(QStringLiteral("norms")), 3);
}

// A stored norm moved to another listed group: the moved norm goes with the group it ends
// in, the norms left behind keep theirs, and a Cancel closes the window with nothing saved.
TEST_F(NormSaveTest, ANormMovedToAnotherGroupTakesThatGroupsNorm) {
    using A = prompt::Answer;
    const auto chicken = product(QStringLiteral("Курица"), 0, kg);
    add(QStringLiteral("norms"), {{QStringLiteral("id_type_eating"), Id(kids)},
                                  {QStringLiteral("gname"), QStringLiteral("Птица")},
                                  {QStringLiteral("norm"), 150},
                                  {QStringLiteral("id_product"), Id(chicken)}});
    // Every case edits this stored beef norm, including the case that chooses chicken as the
    // product.
    const auto beefNorm =
        db().scalar(QStringLiteral("SELECT id FROM norms WHERE id_product=?"), {Id(beef)})
            .toInt64();
    const QString moved = QStringLiteral(
        "Вы изменили наименование группы продуктов! Изменить группу продуктов у всех? \"Да\" - "
        "изменить у всех, \"Нет\" - изменить только у выбранного продукта.");
    const QString normChanged = QStringLiteral(
        "Вы изменили норму для группы продуктов \"Птица\"! Сохранить для всей группы продуктов? "
        "\"Да\" - сохранить, \"Нет\" - сохранить прежнее значение, \"Отмена\" - не "
        "сохранять.");
    // Each norm row is rendered as "product:group:norm" in id order. %g prints 150 rather than
    // 150.0.
    const auto groups = [&] {
        QStringList out;
        for (const auto& r :
             db().query(QStringLiteral("SELECT p.pname || ':' || n.gname || ':' || printf('%g', "
                                       "n.norm) FROM norms AS n JOIN "
                                       "products AS p ON p.id=n.id_product ORDER BY n.id")))
            out << r.at(0).toString();
        return out;
    };
    const QStringList before = groups();
    struct Case {
        const char* name;
        std::int64_t product;
        const char* shownNorm; // the chosen group's norm, or one typed after choosing it
        std::vector<A> answers;
        QStringList asked;
        bool saved;
        QStringList after;
    };
    const std::vector<Case> cases = {
        {"moved alone, untouched",
         beef,
         "150",
         {A::No},
         {moved},
         true,
         {"Говядина:Птица:150", "Свинина:Мясо:70", "Курица:Птица:150"}},
        {"moved alone, its old norm typed, the group's kept",
         beef,
         "70",
         {A::No, A::No},
         {moved, normChanged},
         true,
         {"Говядина:Птица:150", "Свинина:Мясо:70", "Курица:Птица:150"}},
        {"moved alone, its old norm typed for the group",
         beef,
         "70",
         {A::No, A::Yes},
         {moved, normChanged},
         true,
         {"Говядина:Птица:70", "Свинина:Мясо:70", "Курица:Птица:70"}},
        {"moved with all its group",
         beef,
         "150",
         {A::Yes},
         {moved},
         true,
         {"Говядина:Птица:150", "Свинина:Птица:150", "Курица:Птица:150"}},
        {"cancelled at the norm",
         beef,
         "70",
         {A::No, A::Cancel},
         {moved, normChanged},
         false,
         before},
        {"a product with a norm in another group",
         chicken,
         "70",
         {},
         {"Продукт \"Курица\" уже добавлен в нормы в группу \"Птица\" для типа "
          "довольствующихся \"Дети\"."},
         false,
         before},
    };
    // Each case first resets every norm to the starting state: chicken in "Птица" at 150 and the
    // rest in "Мясо" at 70. Field 1 then chooses "Птица", the list's second item, so the cases do
    // not depend on each other.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db().execute(QStringLiteral("UPDATE norms SET gname=iif(id_product=?,'Птица','Мясо'), "
                                    "norm=iif(id_product=?,150,70)"),
                     {Id(chicken), Id(chicken)});
        stock::DocumentSession s(8);
        s.modifiedFlag = -1;
        s.documentId = beefNorm;
        bool closed = false;
        // The session's own close hook records whether the editor was closed. Only the cancelled
        // case expects it.
        s.closeEditor = [&closed] { closed = true; };
        fields = editors::FieldTable();
        fields.list(0, {{QStringLiteral("Дети"), kids}}, kids);
        fields.list(1, {{QStringLiteral("Мясо"), 0}, {QStringLiteral("Птица"), 0}});
        fields.choose(1, 1);
        fields.text(2, QString::fromUtf8(c.shownNorm));
        fields.list(3,
                    {{QStringLiteral("Говядина"), beef},
                     {QStringLiteral("Свинина"), pork},
                     {QStringLiteral("Курица"), chicken}},
                    c.product);
        m_prompts->clear();
        for (A a : c.answers)
            m_prompts->queueAnswer(a);
        // Cancel at the norm question counts as not saved, and the norms equal the starting ones.
        // The chicken case is refused before any question, with the text naming the eater type.
        EXPECT_EQ(stock::SaveDocumentHeader(s, fields, db()) == SaveOutcome::Saved, c.saved);
        EXPECT_EQ(m_prompts->texts(), c.asked);
        EXPECT_EQ(groups(), c.after);
        EXPECT_EQ(closed, c.name == std::string_view("cancelled at the norm"));
    }
}

// Veal with 90 and the answer No puts 70 back into field 2 and keeps the group at 70. A typed new
// group "Птица" is first refused while veal's saved norm exists. After that row is deleted, the
// save succeeds: the group becomes the first item of field 1's list, and one row holds "Птица" at
// 30.
TEST_F(NormSaveTest, NoPutsTheStoredNormBackAndATypedGroupIsANewOne) {
    stock::DocumentSession s = norm(veal, QStringLiteral("Мясо"), QStringLiteral("90"));
    m_prompts->queueAnswer(prompt::Answer::No);
    ASSERT_EQ(stock::SaveDocumentHeader(s, fields, db()), SaveOutcome::Saved);
    EXPECT_EQ(fields.text(2), QStringLiteral("70"));
    EXPECT_EQ(groupNorm(), 70);

    stock::DocumentSession typed = norm(veal, QStringLiteral("Птица"), QStringLiteral("30"));
    EXPECT_EQ(stock::SaveDocumentHeader(typed, fields, db()), SaveOutcome::Refused);
    // The fields are rebuilt from scratch before the second attempt.
    typed = norm(veal, QStringLiteral("Птица"), QStringLiteral("30"));
    const auto own =
        db().scalar(QStringLiteral("SELECT id FROM norms WHERE id_product=?"), {Id(veal)});
    db().execute(QStringLiteral("DELETE FROM norms WHERE id=?"), {own});
    ASSERT_EQ(stock::SaveDocumentHeader(typed, fields, db()), SaveOutcome::Saved);
    EXPECT_EQ(fields.itemText(1, 0), QStringLiteral("Птица"));
    EXPECT_EQ(rows(QStringLiteral("norms"), QStringLiteral("gname='Птица' AND norm=30")), 1);
}

} // namespace
