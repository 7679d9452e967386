// The stock document window: opening per kind, caption, header, lines, totals, closing.
#include "bookfixture.h"

#include "core/globals.h"
#include "core/listview.h"
#include "stock/frmpfsch.h"

#include <QAction>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

class WindowTest : public BookTest {
protected:
    void SetUp() override {
        BookTest::SetUp();
        kg = unit(QStringLiteral("кг"), 1000);
        carrot = product(QStringLiteral("Морковь"), 0, kg);
        store = storage(QStringLiteral("Овощной"));
        core::globals().RoundDigits = 3;
    }
    std::unique_ptr<stock::frmPFSch> open(int kind, std::int64_t id, int copy = 0) {
        core::OpenRequest r(static_cast<core::WindowMode>(kind));
        r.RecordId = id;
        r.DocumentId = id;
        r.CopyFlag = copy;
        r.CopySourceId = copy ? id : 0;
        return std::make_unique<stock::frmPFSch>(r);
    }
    std::int64_t kg = 0, carrot = 0, store = 0;
};

TEST_F(WindowTest, AnEditedReceiptShowsItsHeaderLinesAndTotal) {
    const auto r = receipt(QDate(2026, 3, 1), false, QStringLiteral("15"));
    batch(carrot, r, store, kg, 2, 10.125);
    auto w = open(24, r);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Приход: 15"));
    EXPECT_EQ(qobject_cast<QLineEdit*>(w->headerControl(0))->text(), QStringLiteral("15"));
    EXPECT_EQ(qobject_cast<QDateTimeEdit*>(w->headerControl(1))->date(), QDate(2026, 3, 1));
    ASSERT_EQ(w->lines()->rowCount(), 1);
    EXPECT_EQ(w->lines()->text(0, 10), QStringLiteral("20,25"));
    EXPECT_TRUE(w->totalLabel()->text().startsWith(QStringLiteral("Итого: 20,25")));
    EXPECT_DOUBLE_EQ(db().scalar(QStringLiteral("SELECT sum FROM receipt")).toDouble(), 20.25);
    EXPECT_EQ(w->session().modifiedFlag, 0);
}

TEST_F(WindowTest, ANewDocumentGetsTheNextNumberAndAVanishedOneDoesNotOpen) {
    receipt(QDate(2026, 3, 1), false, QStringLiteral("4"));
    auto w = open(24, 0);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Приход: Новое"));
    EXPECT_EQ(qobject_cast<QLineEdit*>(w->headerControl(0))->text(), QStringLiteral("5"));
    EXPECT_TRUE(w->totalLabel()->text().startsWith(QStringLiteral("Итого: 0 ")));

    auto gone = open(25, 999, -1);
    EXPECT_TRUE(gone->vanished());
    EXPECT_EQ(m_prompts->texts().last(),
              QStringLiteral("Не найдена копируемая запись. Обновите окно (F5), выделите другую "
                             "строку."));
}

TEST_F(WindowTest, OkSavesAndApprovesThroughTheWindowsFields) {
    auto w = open(22, 0);
    m_prompts->queueAnswer(prompt::Answer::Yes);
    w->OKButton_Click();
    const auto row = db().queryFirst(QStringLiteral("SELECT [№docum], status FROM expence_docum"));
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->at(0).toString(), QStringLiteral("1"));
    EXPECT_EQ(row->at(1).toInt(), -1);
    EXPECT_EQ(core::globals().ChangedFlag, -1);
}

TEST_F(WindowTest, ClosingAChangedDocumentAsksAndCancelKeepsItOpen) {
    const auto r = receipt(QDate(2026, 3, 1), false, QStringLiteral("15"));
    auto w = open(24, r);
    w->show();
    qobject_cast<QLineEdit*>(w->headerControl(0))->setText(QStringLiteral("16"));
    EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral(" *")));
    m_prompts->queueAnswer(prompt::Answer::Cancel);
    EXPECT_FALSE(w->close());
    EXPECT_EQ(m_prompts->texts().last(), QStringLiteral("Сохранить изменения?"));
    m_prompts->queueAnswer(prompt::Answer::No);
    EXPECT_TRUE(w->close());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT [№docum] FROM receipt")).toString(),
              QStringLiteral("15"));
}

TEST_F(WindowTest, ADayMenuShowsItsNumberDateCostBasisAndDayMenuButtons) {
    const auto menu = menuType(QStringLiteral("Основное"));
    const auto dm = add(QStringLiteral("day_menu"),
                        {{QStringLiteral("nom"), QStringLiteral("7")},
                         {QStringLiteral("ddate"), db::Value::fromDate({2023, 9, 1})},
                         {QStringLiteral("id_type_menu"), Id(menu)},
                         {QStringLiteral("filtr"), 1}});
    auto w = open(11, dm);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Меню на день №7 от 01.09.2023"));
    EXPECT_EQ(w->costBasisBox()->currentIndex(), 1);
    EXPECT_EQ(qobject_cast<QLineEdit*>(w->headerControl(3))->text(),
              QStringLiteral("по приемам пищи"));
    EXPECT_FALSE(w->findChild<QPushButton*>(QStringLiteral("bPrint"))->isVisibleTo(w.get()));
    EXPECT_TRUE(w->findChild<QAction*>(QStringLiteral("keyUp"))->isVisible());
    auto receiptWindow = open(24, 0);
    EXPECT_FALSE(receiptWindow->findChild<QAction*>(QStringLiteral("keyUp"))->isVisible());
}

} // namespace
