// The product window: opening, its fields and boxes, input behaviour, save and closing.
#include "cardwindowfixture.h"

#include "core/globals.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using editors::FrmProd;

namespace {

const QString SaveAndClose =
    QStringLiteral("Были внесены изменения. Сохранить и закрыть? \"Да\" – сохранить, \"Нет\" – не "
                   "сохранять, \"Отмена\" – не выходить.");

} // namespace

class ProductWindow : public CardWindowTest {
protected:
    void SetUp() override {
        CardWindowTest::SetUp();
        dairy = group(QStringLiteral("Молочные продукты"));
        group(QStringLiteral("Овощи"));
        litre = unit(QStringLiteral("л"), 1);
        kilo = unit(QStringLiteral("кг"), 1);
    }

    std::int64_t milk(db::Fields more = {}) {
        more.emplace_back(QStringLiteral("id_product_group"), Id(dairy));
        more.emplace_back(QStringLiteral("time_storage"), 5);
        more.emplace_back(QStringLiteral("time_period"), 3);
        more.emplace_back(QStringLiteral("rule_okr"), 2);
        more.emplace_back(QStringLiteral("protein"), 3.0);
        more.emplace_back(QStringLiteral("fat"), 3.2);
        more.emplace_back(QStringLiteral("carbohyd"), 4.7);
        return product(QStringLiteral("Молоко *3,2%*"), litre, more);
    }

    std::int64_t dairy = 0, litre = 0, kilo = 0;
};

TEST_F(ProductWindow, ANewProduct) {
    auto w = openProduct(0, 0, dairy);
    ASSERT_TRUE(w->isLoaded());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Продукт: Новый продукт"));
    EXPECT_EQ(w->Cm1(0)->currentText(), QStringLiteral("Молочные продукты"));
    for (int field : {2, 5, 6})
        EXPECT_EQ(w->Cm1(field)->currentIndex(), -1) << field;
    for (int field : {4, 7, 8, 9})
        EXPECT_EQ(w->Text1(field)->text(), QStringLiteral("0")) << field;
    EXPECT_EQ(w->Text1(1)->text(), QString());
    EXPECT_EQ(w->Text1(3)->text(), QString());
    // Every vitamin, also those not shown on cards, with its short name alone.
    ASSERT_EQ(w->composition().count(), 7);
    EXPECT_EQ(w->LabelH(6)->text(), QStringLiteral("Ca"));
    EXPECT_EQ(w->TextH(6)->text(), QStringLiteral("0"));
    EXPECT_EQ(w->Frame3()->title(), QStringLiteral("Химический состав на 100 г:"));
    EXPECT_EQ(w->focusWidget(), w->Cm1(0));
    EXPECT_EQ(w->Cm1(5)->count(), 5);
    EXPECT_EQ(w->Cm1(6)->itemText(1), QStringLiteral("десятых (1,5)"));
}

TEST_F(ProductWindow, AStoredProductAndACopy) {
    const auto id = milk();
    insert(QStringLiteral("vitamin_quantity"), {{QStringLiteral("id_product"), Id(id)},
                                                {QStringLiteral("id_vitamin"), Id(calcium)},
                                                {QStringLiteral("quantity"), 120.0}});
    auto w = openProduct(id);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Продукт: Молоко 3,2%"));
    EXPECT_EQ(w->Cm1(5)->currentText(), QStringLiteral("нед."));
    EXPECT_EQ(w->Cm1(6)->currentText(), QStringLiteral("десятых (1,5)"));
    EXPECT_EQ(w->TextH(1)->text(), QStringLiteral("3,2"));
    EXPECT_EQ(w->TextH(6)->text(), QStringLiteral("120"));
    EXPECT_FALSE(w->isChanged());
    auto copy = openProduct(id, -1);
    EXPECT_EQ(copy->windowTitle(), QStringLiteral("Продукт: Новый продукт"));
    EXPECT_EQ(copy->Text1(1)->text(), QStringLiteral("Молоко *3,2%*"));
    EXPECT_TRUE(copy->isChanged());
    // Closing a copy untouched asks nothing and writes nothing.
    copy->show();
    EXPECT_TRUE(copy->close());
    EXPECT_TRUE(texts().isEmpty());
    // Its first change appends the mark once.
    auto again = openProduct(id, -1);
    again->Text1(3)->setText(QStringLiteral("7"));
    again->Text1(4)->setText(QStringLiteral("6"));
    EXPECT_EQ(again->windowTitle(), QStringLiteral("Продукт: Новый продукт *"));
}

TEST_F(ProductWindow, AVanishedProduct) {
    auto w = openProduct(777777);
    EXPECT_FALSE(w->isLoaded());
    EXPECT_EQ(texts(), QStringList{QStringLiteral(
                           "Не найдена редактируемая запись. Обновите окно (F5), выделите другую "
                           "строку.")});
    EXPECT_EQ(w->handedBack().ChangedFlag, 0);
}

TEST_F(ProductWindow, LeavingFields) {
    auto w = openProduct(milk());
    struct Case {
        int field;
        const char* typed;
        const char* after;
        QStringList messages;
    };
    const Case cases[] = {
        {8, "40000", "40000", {}},
        {8, "12.5", "12,5", {}},
        {8, "abc", "abc", {editors::DecimalNumberMessage}},
        {9, "-5", "-5", {editors::NegativeValueMessage}},
        {9, "-0,4", "-0,4", {}},
        {7, "", "", {}},
        {3, "1.2.3", "1.2.3", {}},
        {1, "Молоко 3.2%", "Молоко 3.2%", {}},
    };
    for (const Case& c : cases) {
        prompts->clear();
        w->Text1(c.field)->setText(QString::fromUtf8(c.typed));
        w->Text1_LostFocus(c.field);
        EXPECT_EQ(w->Text1(c.field)->text(), QString::fromUtf8(c.after)) << c.typed;
        EXPECT_EQ(texts(), c.messages) << c.typed;
    }
    prompts->clear();
    w->TextH(2)->setText(QString());
    w->TextH_LostFocus(2);
    EXPECT_EQ(texts(), QStringList{editors::DecimalNumberMessage});
    EXPECT_EQ(w->focusWidget(), w->TextH(2));
}

TEST_F(ProductWindow, TheVatRateOnEntry) {
    db().execute(QStringLiteral("UPDATE INF SET NDS=-1, NDS_PR=20"));
    auto w = openProduct(milk());
    ASSERT_FALSE(w->isChanged());
    w->Text1_GotFocus(9);
    EXPECT_EQ(w->Text1(9)->text(), QStringLiteral("20"));
    EXPECT_TRUE(w->windowTitle().endsWith(QLatin1Char('*')));
    db().execute(QStringLiteral("UPDATE INF SET NDS=0"));
    auto off = openProduct(milk());
    off->Text1_GotFocus(9);
    EXPECT_EQ(off->Text1(9)->text(), QString());
}

TEST_F(ProductWindow, EnterTurnsThePages) {
    for (int i = 0; i < 8; ++i)
        vitaminFor(QStringLiteral("V") + QString::number(i), false);
    auto w = openProduct(0, 0, dairy);
    ASSERT_EQ(w->composition().count(), 15);
    EXPECT_TRUE(w->Cmd1(1)->isVisibleTo(w.get()));
    w->FocusNextField(9, 0);
    EXPECT_EQ(w->focusWidget(), w->TextH(0));
    w->TextH_Enter(11);
    EXPECT_EQ(w->compositionPage(), 1);
    EXPECT_EQ(w->focusWidget(), w->TextH(12));
    w->TextH_Enter(14);
    EXPECT_EQ(w->focusWidget(), w->OkButton());
    w->Cmd1_Click(1);
    EXPECT_EQ(w->compositionPage(), 1);
}

TEST_F(ProductWindow, SaveClosesAndHandsBackTheProductAndItsGroup) {
    auto w = openProduct(0, 0, dairy);
    w->show();
    w->Text1(1)->setText(QStringLiteral("Кефир"));
    choose(w->Cm1(2), litre);
    w->Cm1(5)->setCurrentIndex(1);
    w->Cm1(6)->setCurrentIndex(0);
    choose(w->Cm1(0), dairy);
    prompts->queueAnswer(prompt::Answer::Yes); // open the food norms
    w->Ok_Click();
    EXPECT_TRUE(w->saveCompleted());
    EXPECT_FALSE(w->isVisible());
    const auto saved = db().scalar(QStringLiteral("SELECT id FROM products WHERE pname=?"),
                                   {QStringLiteral("Кефир")});
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(w->handedBack().CurrentProductId, saved.toInt64());
    EXPECT_EQ(w->handedBack().ProductGroupId, dairy);
    EXPECT_EQ(w->handedBack().ChangedFlag, -1);
    EXPECT_EQ(w->handedBack().OpenAfterClose, core::WindowMode::FoodNorms);
    EXPECT_EQ(
        count(QStringLiteral("SELECT count(*) FROM vitamin_quantity WHERE id_product=?"), {saved}),
        3);
}

// A name longer than the name box takes (an import may bring one) is shown and kept whole
// when another field is changed and saved; only a name the user edits is written anew.
TEST_F(ProductWindow, ALongStoredNameIsKeptWhole) {
    const struct {
        const char* title;
        qsizetype length;
        QString typed; // the name the user types; none: the name is left alone
    } cases[] = {
        {"one character over", 256, {}},
        {"a thousand", 1000, {}},
        {"the longest value of a package", 32767, {}},
        {"edited by the user", 1000, QStringLiteral("Молоко")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const QString name = QString(c.length - 1, u'м') + u'!';
        const auto id = product(name, litre,
                                {{QStringLiteral("id_product_group"), Id(dairy)},
                                 {QStringLiteral("time_storage"), 5},
                                 {QStringLiteral("time_period"), 3},
                                 {QStringLiteral("rule_okr"), 2}});
        auto w = openProduct(id);
        w->show();
        EXPECT_EQ(w->Text1(1)->text(), name);
        if (!c.typed.isEmpty())
            w->Text1(1)->setText(c.typed);
        w->Text1(7)->setText(QStringLiteral("10"));
        w->Ok_Click();
        EXPECT_TRUE(w->saveCompleted());
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT pname FROM products WHERE id=?"), {id}),
                  db::Value(c.typed.isEmpty() ? name : c.typed));
        EXPECT_EQ(
            db().scalar(QStringLiteral("SELECT procNe FROM products WHERE id=?"), {id}).toDouble(),
            10);
        // Only the usual question for a product without food norms, answered No.
        EXPECT_EQ(prompts->texts().size(), 1) << prompts->texts().join('\n').toStdString();
        prompts->clear();
        db().execute(QStringLiteral("DELETE FROM products"));
    }
}

TEST_F(ProductWindow, ClosingWithChanges) {
    auto w = openProduct(milk());
    w->show();
    w->Text1(1)->setText(QString());
    // Yes with a failing check: its message, and the window stays with its changes.
    prompts->queueAnswer(prompt::Answer::Yes);
    EXPECT_FALSE(w->close());
    EXPECT_EQ(texts(), (QStringList{SaveAndClose, QStringLiteral("Необходимо обязательно "
                                                                 "заполнить поле "
                                                                 "\"Наименование\".")}));
    EXPECT_TRUE(w->windowTitle().endsWith(QLatin1Char('*')));
    prompts->queueAnswer(prompt::Answer::Cancel);
    EXPECT_FALSE(w->close());
    prompts->queueAnswer(prompt::Answer::No);
    EXPECT_TRUE(w->close());
    EXPECT_EQ(w->handedBack().ChangedFlag, 0);
    EXPECT_FALSE(w->handedBack().ProductGroupId);
}

TEST_F(ProductWindow, KeysOfTheWindow) {
    const auto id = milk();
    auto w = openProduct(id);
    showActive(w.get());
    // Esc does nothing here.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(w->Text1(1), &esc);
    EXPECT_TRUE(w->isVisible());
    // Ctrl+Enter in the group list takes the typed group and saves.
    w->Text1(1)->setText(QStringLiteral("Молоко пастеризованное"));
    w->Cm1(0)->setEditText(QStringLiteral("Овощи"));
    prompts->queueAnswer(prompt::Answer::No); // no norms
    QKeyEvent save(QEvent::KeyPress, Qt::Key_Return, Qt::ControlModifier);
    QApplication::sendEvent(w->Cm1(0), &save);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(field(QStringLiteral("products"), QStringLiteral("id"), id,
                    QStringLiteral("id_product_group"))
                  .toInt64(),
              db().scalar(QStringLiteral("SELECT id FROM product_group WHERE pname=?"),
                          {QStringLiteral("Овощи")})
                  .toInt64());
}
