#include "core/comboautocomplete.h"
#include "core/filllist.h"
#include "corefixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

namespace {

// Products whose names sort differently by case and blanks, batches of one product on
// dates whose texts sort by day first, a receipt and an opening balance of one day, two
// receipts of one day, and batches that must not be listed. Today is 15.03.2026.
class StockBatchListTest : public CoreDbTest {
protected:
    void SetUp() override {
        CoreDbTest::SetUp();
        db().executeScript(QStringLiteral(R"SQL(
INSERT INTO products (id, pname) VALUES (1, 'Яблоки'), (2, 'морковь'), (3, ' Капуста'), (4, 'Лук');
INSERT INTO ed_izmer (id, ename) VALUES (1, 'кг');
INSERT INTO storages (IDSS, name) VALUES (1, 'Склад №1');
INSERT INTO valuta (namev, shnamev, status) VALUES ('Рубли', 'руб.', -1);
INSERT INTO receipt (id, "№docum", rdate, status) VALUES
  (1, '12', '2026-02-15', -1), (2, '9', '2026-03-05', -1), (3, '12', '2026-03-05', -1),
  (4, '', '2026-03-10', -1), (5, '7', '2026-03-10', 0), (6, '8', '2026-03-16', -1);
INSERT INTO storage (id, id_product, quantity, id_receipt, cost, id_ed_izmer, status, IDSS, rddate) VALUES
  (10, 2, 5, 1, 30, 1, 0, 1, NULL),
  (11, 2, 6, 2, 31, 1, 0, 1, NULL),
  (12, 2, 7, 3, 32, 1, 0, 1, NULL),
  (13, 2, 8, NULL, 29, 1, -1, 1, '2026-03-05'),
  (14, 1, 10, 4, 50, 1, 0, 1, NULL),
  (15, 3, 4, 1, 20, 1, 0, 1, NULL),
  (16, 4, 3, 5, 15, 1, 0, 1, NULL),
  (17, 4, 3, 6, 15, 1, 0, 1, NULL),
  (18, 4, 3, 1, 15, 1, 0, 2, NULL);
INSERT INTO expence_docum (id, ddate, status) VALUES
  (1, '2026-03-11', -1), (2, '2026-03-12', 0), (3, '2026-03-16', -1);
INSERT INTO expense (id_storage, quantity, id_expence_docum) VALUES
  (10, 1.5, 1), (10, 1, 2), (10, 1, 3), (14, -2, 1);
)SQL"));
        core::FillList(&box, core::StockBatchesList);
    }

    QStringList texts() const {
        QStringList t;
        for (int i = 0; i < box.count(); ++i)
            t << box.itemText(i);
        return t;
    }

    QComboBox box;
};

TEST_F(StockBatchListTest, ListsTheCountedBatchesInNameDateAndNumberOrder) {
    // Names compare without case and blanks at their ends; within a product the date's
    // text sorts by day first, a receipt before an opening balance of its day, numbers as
    // texts. A draft receipt, a later one and a batch of no store are left out; a draft or
    // later expense takes nothing off, nor does a negative one.
    const QStringList expected = {
        " Капуста 15.02.2026  №12 количество = 4 кг по цене 20 руб.",
        "морковь 05.03.2026  №12 количество = 7 кг по цене 32 руб.",
        "морковь 05.03.2026  №9 количество = 6 кг по цене 31 руб.",
        "морковь 05.03.2026- количество = 8 кг по цене 29 руб.",
        "морковь 15.02.2026  №12 количество = 3,5 кг по цене 30 руб.",
        "Яблоки 10.03.2026  №б/н (14) количество = 10 кг по цене 50 руб.",
    };
    EXPECT_EQ(texts(), expected);
    EXPECT_EQ(core::ItemData(&box, 1), 12);
    EXPECT_EQ(box.currentIndex(), -1);
    EXPECT_EQ(box.currentText(), QString());

    // A list widget, or a box that keeps its entries, gets the same entries one by one.
    QListWidget list;
    core::FillList(&list, core::StockBatchesList);
    ASSERT_EQ(list.count(), expected.size());
    EXPECT_EQ(list.item(4)->text(), expected[4]);
    EXPECT_EQ(list.item(4)->data(Qt::UserRole).toLongLong(), 10);

    // Another list in the same box is a list of entries again.
    core::FillList(&box, 29);
    EXPECT_EQ(texts(), (QStringList{"Вперед", "Назад"}));
}

TEST_F(StockBatchListTest, CompletionAndSearchFindEntriesWithoutReadingThemAll) {
    core::InstallComboAutoComplete(&box);
    const auto type = [this](const QString& text) {
        box.lineEdit()->setText(text);
        core::ComboAutoComplete(&box);
    };
    type(QStringLiteral("МОР"));
    EXPECT_EQ(box.currentIndex(), 1);
    EXPECT_EQ(box.lineEdit()->selectedText(),
              QStringLiteral("ковь 05.03.2026  №12 количество = 7 кг по цене 32 руб."));
    // Typed beyond the name: the entry of that date and kind.
    type(QStringLiteral("морковь 05.03.2026-"));
    EXPECT_EQ(box.currentIndex(), 3);
    type(QStringLiteral("морковь 16"));
    EXPECT_EQ(box.currentIndex(), 3); // no entry begins so: the box stays as it was

    const QString second = box.itemText(2);
    box.setCurrentIndex(-1);
    box.setEditText(second);
    core::ComboSelectTyped(&box);
    EXPECT_EQ(box.currentIndex(), 2);
    box.setEditText(second.toUpper());
    core::ComboSelectTyped(&box);
    EXPECT_EQ(box.currentIndex(), -1);
    EXPECT_EQ(box.currentText(), QString());

    EXPECT_EQ(box.findText(box.itemText(4)), 4);
    EXPECT_EQ(box.findText(QStringLiteral("Яблоки"), Qt::MatchStartsWith), 5);
    EXPECT_TRUE(core::SelectItemData(&box, 14));
    EXPECT_EQ(box.currentIndex(), 5);
    EXPECT_FALSE(core::SelectItemData(&box, 17));
}

} // namespace
