// A new type of eaters offered the outputs and norms of another type.
#include "savefixture.h"

namespace {

// SetUp gives the source type 2 outputs and 2 norms with 2 points each. It also gives it 1
// dish-volume row and 2 physiological-norm rows with 3 and 1 vitamins. A full copy therefore reads
// "2 2 4 1 [3 1]" in holdings().
class NewEaterTypeTest : public SaveTest {
protected:
    void SetUp() override {
        SaveTest::SetUp();
        menu = menuType(QStringLiteral("Основное"), 2);
        source = eaterType(QStringLiteral("1-4 кл."), -1, menu);
        // A second type under the same menu, so another type besides the source exists.
        eaterType(QStringLiteral("5-11 кл."), -1, menu);
        const std::int64_t breakfast = meal(QStringLiteral("Завтрак"));
        const std::int64_t lunch = meal(QStringLiteral("Обед"));
        for (const char* dish : {"Каша рисовая", "Суп лапша"})
            insert(QStringLiteral("output"),
                   {{QStringLiteral("id_card_recipe"), Id(card(QString::fromUtf8(dish)))},
                    {QStringLiteral("id_type_eating"), Id(source)},
                    {QStringLiteral("output1"), 200}});
        const std::int64_t kg = unit(QStringLiteral("кг"), 1000);
        for (const char* name : {"Молоко", "Рис"}) {
            const std::int64_t norm =
                insert(QStringLiteral("norms"),
                       {{QStringLiteral("id_type_eating"), Id(source)},
                        {QStringLiteral("id_product"), Id(product(QString::fromUtf8(name), kg))},
                        {QStringLiteral("gname"), QString::fromUtf8(name)},
                        {QStringLiteral("norm"), 100}});
            for (std::int64_t m : {breakfast, lunch})
                insert(QStringLiteral("norms_point"), {{QStringLiteral("id_norms"), Id(norm)},
                                                       {QStringLiteral("id_eating"), Id(m)},
                                                       {QStringLiteral("kol"), 50}});
        }
        insert(QStringLiteral("sobblud"), {{QStringLiteral("id_type_eating"), Id(source)},
                                           {QStringLiteral("id_eating"), Id(lunch)},
                                           {QStringLiteral("objemMin"), 600}});
        // Old data may give a type two rows of physiological norms, each with its vitamins.
        for (int vitamins : {3, 1}) {
            const std::int64_t idf =
                insert(QStringLiteral("fnorms"), {{QStringLiteral("id_type_eating"), Id(source)},
                                                  {QStringLiteral("nprotein"), 77 + vitamins}});
            for (int v = 0; v < vitamins; ++v)
                insert(QStringLiteral("fnorms_vit"), {{QStringLiteral("idf"), Id(idf)},
                                                      {QStringLiteral("id_vitamin"), v + 1},
                                                      {QStringLiteral("kol"), 10 * vitamins}});
        }
    }
    // A new mode-3 type named "Группа продлённого дня", short name "ГПД", under the main menu with
    // field 4 ticked. record and copy let a test open an existing type or a copy of it instead.
    Editor newType(std::int64_t record = 0, int copy = 0) {
        Editor e = editor(3, record, copy);
        e.fields.text(0, QStringLiteral("Группа продлённого дня"));
        e.fields.text(1, QStringLiteral("ГПД"));
        pick(e, 3, QStringLiteral("Основное"), menu);
        e.fields.check(4, 1);
        return e;
    }
    // What the type of eaters of the short name holds: outputs, norms, their points, dish
    // volumes, physiological norms and their vitamins per norm.
    QString holdings(const QString& shortName) {
        // Looked up by short name. Cases delete "ГПД" between runs, so "no type" shows that
        // nothing was saved.
        const db::Value type = db().scalar(
            QStringLiteral("SELECT id FROM type_eating WHERE shname=?"), {db::Value(shortName)});
        if (type.isNull())
            return QStringLiteral("no type");
        QStringList vitamins;
        // Ordered by idf so the vitamin counts come out in insertion order, as "[3 1]".
        for (const auto& row :
             db().query(QStringLiteral("SELECT (SELECT count(*) FROM fnorms_vit AS v "
                                       "WHERE v.idf=f.idf) AS n FROM fnorms AS f "
                                       "WHERE f.id_type_eating=? ORDER BY f.idf"),
                        {type}))
            vitamins << row.at(0).toString();
        return QStringLiteral("%1 %2 %3 %4 [%5]")
            .arg(
                count(QStringLiteral("SELECT count(*) FROM output WHERE id_type_eating=?"), {type}))
            .arg(count(QStringLiteral("SELECT count(*) FROM norms WHERE id_type_eating=?"), {type}))
            .arg(count(QStringLiteral("SELECT count(*) FROM norms_point AS p JOIN norms AS n ON "
                                      "n.id=p.id_norms WHERE n.id_type_eating=?"),
                       {type}))
            .arg(count(QStringLiteral("SELECT count(*) FROM sobblud WHERE id_type_eating=?"),
                       {type}))
            .arg(vitamins.join(QLatin1Char(' ')));
    }

    // Set in SetUp and read by newType() and the cases.
    std::int64_t menu = 0, source = 0;
};

// The first question asked. A Yes puts "Выходы добавлены (скопированы). " in front of the next
// question.
const QString OutputsQuestion = QStringLiteral(
    "Скопировать выходы для нового типа довольствующихся в справочник \"Выходы блюд\"?");
const QString NormsQuestion = QStringLiteral(
    "Добавить (скопировать) нормы питания и физиологические нормы, суммарные объемы блюд для "
    "нового типа довольствующихся в справочники \"Нормы питания\", \"Суммарные объемы блюд\" и "
    "\"Физиологические нормы\"?");
const QString Done = QStringLiteral(
    "Добавление (копирование) физиологических норм и норм питания для нового типа "
    "довольствующихся \"ГПД\" завершено. При необходимости отредактируйте данные в справочниках "
    "\"Нормы питания\", \"Суммарные объемы блюд\" и \"Физиологические нормы\".");
// Shown when the eater choice returns -1. The save is then refused.
const QString NoneChosen =
    QStringLiteral("Не был выбран тип довольствующихся. Добаление(копирование) невозможно.");

// Answers are queued in order. Each choice feeds the eater-type chooser. std::nullopt cancels the
// chooser, -1 picks no type, and -2 is replaced by the source type. Cancelling right after the
// outputs question refuses the save and asks nothing more. With No twice, no type is chosen at
// all.
TEST_F(NewEaterTypeTest, TheUserChoosesWhatIsCopiedAndFromWhichType) {
    using A = prompt::Answer;
    struct Case {
        const char* name;
        std::vector<A> answers;
        std::vector<std::optional<std::int64_t>> choices; // -2: the source type
        QStringList asked;
        editors::OkResult result;
        QString holds;
    };
    // A marker for the source type, whose id is known only after SetUp.
    const std::optional<std::int64_t> sourceType = -2;
    const std::vector<Case> cases = {
        {"outputs and norms",
         {A::Yes, A::Yes},
         {sourceType},
         {OutputsQuestion, QStringLiteral("Выходы добавлены (скопированы). ") + NormsQuestion,
          Done},
         editors::OkResult::Saved,
         QStringLiteral("2 2 4 1 [3 1]")},
        {"outputs only",
         {A::Yes, A::No},
         {sourceType},
         {OutputsQuestion, QStringLiteral("Выходы добавлены (скопированы). ") + NormsQuestion},
         editors::OkResult::Saved,
         QStringLiteral("2 0 0 0 []")},
        {"norms only, chosen then",
         {A::No, A::Yes},
         {sourceType},
         {OutputsQuestion, NormsQuestion, Done},
         editors::OkResult::Saved,
         QStringLiteral("0 2 4 1 [3 1]")},
        {"nothing",
         {A::No, A::No},
         {},
         {OutputsQuestion, NormsQuestion},
         editors::OkResult::Saved,
         QStringLiteral("0 0 0 0 []")},
        {"the choice cancelled",
         {A::Yes},
         {std::nullopt},
         {OutputsQuestion},
         editors::OkResult::Refused,
         QStringLiteral("no type")},
        {"no type chosen",
         {A::No, A::Yes},
         {-1},
         {OutputsQuestion, NormsQuestion, NoneChosen},
         editors::OkResult::Refused,
         QStringLiteral("no type")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes any "ГПД" left by the previous case, so holdings() sees only this case's result.
        db().execute(QStringLiteral("DELETE FROM type_eating WHERE shname='ГПД'"));
        Editor e = newType();
        prompts->clear();
        for (A a : c.answers)
            prompts->queueAnswer(a);
        eaterChoices.clear();
        for (const auto& choice : c.choices)
            eaterChoices.push_back(choice == sourceType ? std::optional<std::int64_t>(source)
                                                        : choice);
        EXPECT_EQ(ok(e), c.result);
        EXPECT_EQ(texts(), c.asked);
        EXPECT_EQ(holdings(QStringLiteral("ГПД")), c.holds);
        // Every queued choice must be used, and none more than once.
        EXPECT_TRUE(eaterChoices.empty());
    }
    // Copying never changes what the source type holds.
    EXPECT_EQ(holdings(QStringLiteral("1-4 кл.")), QStringLiteral("2 2 4 1 [3 1]"));
}

// A copy of the source, opened with copy -1, gets everything from its source after two Yes
// answers, with no eater choice queued.
TEST_F(NewEaterTypeTest, ACopyTakesItsSourceAndAnUntouchedNewTypeNothing) {
    Editor copy = newType(source, -1);
    prompts->queueAnswer(prompt::Answer::Yes);
    prompts->queueAnswer(prompt::Answer::Yes);
    EXPECT_EQ(ok(copy), editors::OkResult::Saved);
    EXPECT_EQ(holdings(QStringLiteral("ГПД")), QStringLiteral("2 2 4 1 [3 1]"));

    // OK on a new type without typing anything adds no type and copies nothing.
    prompts->clear();
    Editor untouched = editor(3);
    // Marked unmodified, as if OK were pressed on an untouched form.
    untouched.state.Modified = false;
    const long long rows = count(QStringLiteral("SELECT count(*) FROM output"));
    EXPECT_EQ(ok(untouched), editors::OkResult::Saved);
    EXPECT_TRUE(texts().isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM output")), rows);
    // No row refers to type id 0, so nothing was copied for an unsaved type.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM output WHERE id_type_eating=0")), 0);

    // An edited type is offered nothing.
    prompts->clear();
    // Renaming an existing type is not a new type, so no question is shown.
    Editor edited = newType(source);
    edited.fields.text(1, QStringLiteral("1-4 кл."));
    edited.fields.text(0, QStringLiteral("1-4 классы"));
    EXPECT_EQ(ok(edited), editors::OkResult::Saved);
    EXPECT_TRUE(texts().isEmpty());
}

// With norms and physiological norms emptied, a Yes to the norms question reports two failures.
// Only the one dish-volume row is copied, which gives "0 0 0 1 []".
TEST_F(NewEaterTypeTest, BooksWithoutRowsAreReportedAndNoOtherTypeMeansNoNormsQuestion) {
    db().execute(QStringLiteral("DELETE FROM norms"));
    db().execute(QStringLiteral("DELETE FROM fnorms"));
    Editor e = newType();
    prompts->queueAnswer(prompt::Answer::No);
    prompts->queueAnswer(prompt::Answer::Yes);
    eaterChoices.push_back(source);
    EXPECT_EQ(ok(e), editors::OkResult::Saved);
    EXPECT_EQ(texts(),
              (QStringList{OutputsQuestion, NormsQuestion,
                           QStringLiteral("Добавление (копирование) норм питания для нового типа "
                                          "довольствующихся \"ГПД\" не удалось. При необходимости "
                                          "отредактируйте данные в справочнике \"Нормы питания\" "
                                          "вручную."),
                           QStringLiteral("Добавление (копирование) физиологических норм для "
                                          "нового типа довольствующихся \"ГПД\" не удалось. При "
                                          "необходимости отредактируйте данные в справочнике "
                                          "\"Физиологические нормы\" вручную.")}));
    EXPECT_EQ(holdings(QStringLiteral("ГПД")), QStringLiteral("0 0 0 1 []"));

    // With no outputs at all and no other type on allowance nothing is asked.
    db().execute(QStringLiteral("DELETE FROM output"));
    // With status 0 for every type and no outputs left, neither question is asked.
    db().execute(QStringLiteral("UPDATE type_eating SET status=0"));
    prompts->clear();
    Editor second = newType();
    second.fields.text(0, QStringLiteral("Лагерь"));
    second.fields.text(1, QStringLiteral("Лагерь"));
    EXPECT_EQ(ok(second), editors::OkResult::Saved);
    EXPECT_TRUE(texts().isEmpty());
}

} // namespace
