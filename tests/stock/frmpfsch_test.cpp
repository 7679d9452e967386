// The stock document window: opening per kind, caption, header, lines, totals, closing.
#include "bookfixture.h"

#include "core/childwindowcommands.h"
#include "core/globals.h"
#include "core/listview.h"
#include "core/windowregistry.h"
#include "editors/fieldwidgets.h"
#include "editors/frmsd1.h"
#include "editors/windows.h"
#include "stock/autoorderwindows.h"
#include "stock/frmpfsch.h"
#include "stock/windows.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <functional>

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
    // Acts on the next modal window once it shows.
    void whenModal(const std::function<void(QWidget*)>& act, int tries = 300) {
        QTimer::singleShot(10, &m_timers, [this, act, tries] {
            QWidget* w = QApplication::activeModalWidget();
            if (w && w->isVisible())
                act(w);
            else if (tries > 0)
                whenModal(act, tries - 1);
        });
    }
    std::int64_t kg = 0, carrot = 0, store = 0;
    QObject m_timers;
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

// A total that grows after the window opened, as lines are added, is read whole.
TEST_F(WindowTest, ATotalSetAfterOpeningShowsWhole) {
    const auto r = receipt(QDate(2026, 3, 1), false, QStringLiteral("16"));
    batch(carrot, r, store, kg, 1, 2);
    auto w = open(24, r);
    w->show();
    QApplication::processEvents();
    for (int i = 0; i < 4; ++i)
        batch(carrot, r, store, kg, 1000, 3189.375);
    w->ref();
    QApplication::processEvents();
    const QLabel* total = w->totalLabel();
    ASSERT_TRUE(total->text().startsWith(QStringLiteral("Итого: 12757502")));
    EXPECT_GE(total->contentsRect().width(), total->fontMetrics().horizontalAdvance(total->text()));
    EXPECT_TRUE(QRect(QPoint(0, 0), total->parentWidget()->size()).contains(total->geometry()));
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

// A new document saved for the first time is named by the number it was saved with.
TEST_F(WindowTest, TheFirstSaveNamesTheDocumentByItsNumber) {
    const std::pair<int, QString> kinds[] = {{24, QStringLiteral("Приход: ")},
                                             {25, QStringLiteral("Списание: ")}};
    for (const auto& [kind, caption] : kinds) {
        SCOPED_TRACE(kind);
        auto w = open(kind, 0);
        const QString number = qobject_cast<QLineEdit*>(w->headerControl(0))->text();
        ASSERT_FALSE(number.isEmpty());
        m_prompts->queueAnswer(prompt::Answer::Ok);
        w->Toolbar1_ButtonClick(
            w->toolbar()->findChild<QAction*>(QStringLiteral("keyUpdateSumma")));
        ASSERT_NE(w->session().documentId, 0);
        EXPECT_EQ(w->windowTitle(), caption + number);
    }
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

TEST_F(WindowTest, AnEditedFoodNormShowsItsGroupNormProductAndMeals) {
    const auto kids = eaterType(QStringLiteral("1-4"), menuType(QStringLiteral("Основное")));
    const auto norm = add(QStringLiteral("norms"), {{QStringLiteral("id_type_eating"), Id(kids)},
                                                    {QStringLiteral("gname"), "Овощи"},
                                                    {QStringLiteral("norm"), 250},
                                                    {QStringLiteral("id_product"), Id(carrot)}});
    for (const char* meal : {"Завтрак", "Обед"}) {
        const auto m = add(QStringLiteral("eating"), {{QStringLiteral("ename"), meal}});
        add(QStringLiteral("norms_point"), {{QStringLiteral("id_norms"), Id(norm)},
                                            {QStringLiteral("id_eating"), Id(m)},
                                            {QStringLiteral("kol"), 125}});
    }
    core::OpenRequest r(core::WindowMode::FoodNorms);
    r.RecordId = r.DocumentId = norm;
    r.NormGroupName = QStringLiteral("Овощи");
    stock::frmPFSch w(r);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Нормы питания: 1-4"));
    EXPECT_EQ(qobject_cast<QComboBox*>(w.headerControl(1))->currentText(), QStringLiteral("Овощи"));
    EXPECT_EQ(qobject_cast<QLineEdit*>(w.headerControl(2))->text(), QStringLiteral("250"));
    EXPECT_EQ(qobject_cast<QComboBox*>(w.headerControl(3))->currentText(),
              QStringLiteral("Морковь"));
    ASSERT_EQ(w.lines()->rowCount(), 2);
    EXPECT_EQ(w.lines()->text(1, 1), QStringLiteral("Обед"));
    EXPECT_EQ(w.lines()->text(1, 2), QStringLiteral("125"));
    EXPECT_FALSE(w.findChild<QPushButton*>(QStringLiteral("bPrint"))->isVisibleTo(&w));
    EXPECT_FALSE(w.totalLabel()->isVisibleTo(&w));
    EXPECT_EQ(w.session().modifiedFlag, 0);

    // Leaving the group keeps a new typed name and its norm; the product keeps only an entry.
    core::globals().AutoCompleteOn = true;
    auto* group = qobject_cast<QComboBox*>(w.headerControl(1));
    auto* product = qobject_cast<QComboBox*>(w.headerControl(3));
    group->setEditText(QStringLiteral("Фрукты"));
    product->setEditText(QStringLiteral("Ананас"));
    for (QComboBox* box : {group, product}) {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(box, &out);
    }
    EXPECT_EQ(group->currentText(), QStringLiteral("Фрукты"));
    EXPECT_EQ(qobject_cast<QLineEdit*>(w.headerControl(2))->text(), QStringLiteral("250"));
    EXPECT_TRUE(product->currentText().isEmpty());
}

TEST_F(WindowTest, EnterWalksTheHeaderSkippingTheCheckBoxAndCtrlEnterMatchesTheTypedSupplier) {
    core::globals().AutoCompleteOn = true;
    const auto farm = add(QStringLiteral("supplier"), {{QStringLiteral("sname"), "Агроферма"}});
    const auto base = add(QStringLiteral("supplier"), {{QStringLiteral("sname"), "Овощебаза"}});
    const auto order =
        add(QStringLiteral("orders"), {{QStringLiteral("№docum"), QStringLiteral("3")},
                                       {QStringLiteral("odate"), db::Value::fromDate({2026, 3, 1})},
                                       {QStringLiteral("id_supplier"), Id(farm)}});
    auto w = open(28, order);
    w->show();
    // Number, date, supplier, then the check box "Поставка по заказу", which Enter passes.
    w->headerControl(0)->setFocus();
    QTest::keyClick(w->headerControl(0), Qt::Key_Return);
    EXPECT_EQ(w->focusWidget(), w->headerControl(1));
    auto* supplier = qobject_cast<QComboBox*>(w->headerControl(2));
    supplier->setFocus();
    QTest::keyClick(supplier, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(w->focusWidget(), w->findChild<QPushButton*>(QStringLiteral("OKButton")));

    // A name typed whole, without the list's help, is matched before OK saves it.
    supplier->setFocus();
    supplier->setCurrentIndex(-1);
    supplier->setEditText(QStringLiteral("Овощебаза"));
    m_prompts->queueAnswer(prompt::Answer::No);
    QTest::keyClick(supplier, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT id_supplier FROM orders WHERE id=?"), {Id(order)})
                  .toInt64(),
              base);
}

TEST_F(WindowTest, TextBoxesSelectOnEntryAndErasingChecksForAChangeFirst) {
    receipt(QDate(2026, 3, 1), false, QStringLiteral("4"));
    // A new receipt: the load put the next number into the box, which was empty.
    auto w = open(24, 0);
    w->show();
    auto* number = qobject_cast<QLineEdit*>(w->headerControl(0));
    auto* invoice = qobject_cast<QLineEdit*>(w->headerControl(4));
    ASSERT_EQ(number->text(), QStringLiteral("5"));
    QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
    QApplication::sendEvent(number, &in);
    EXPECT_EQ(number->selectedText(), QStringLiteral("5"));

    // Delete with nothing to delete changes no text; an untouched empty box is no change.
    invoice->setFocus();
    invoice->end(false);
    QTest::keyClick(invoice, Qt::Key_Delete);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Приход: Новое"));
    number->setFocus();
    number->end(false);
    QTest::keyClick(number, Qt::Key_Delete);
    EXPECT_EQ(number->text(), QStringLiteral("5"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Приход: Новое *"));

    // The comment keeps Enter and Esc: no move, no question, the window stays.
    auto* comment = w->findChild<QLineEdit*>(QStringLiteral("Text4"));
    comment->setFocus();
    m_prompts->clear();
    QTest::keyClick(comment, Qt::Key_Return);
    QTest::keyClick(comment, Qt::Key_Escape);
    EXPECT_EQ(w->focusWidget(), comment);
    EXPECT_TRUE(m_prompts->texts().isEmpty());
    EXPECT_TRUE(w->isVisible());
    number->setFocus();
    m_prompts->queueAnswer(prompt::Answer::No);
    QTest::keyClick(number, Qt::Key_Escape);
    EXPECT_EQ(m_prompts->texts(), QStringList{"Сохранить изменения?"});
    EXPECT_FALSE(w->isVisible());
}

TEST_F(WindowTest, TheFocusStartsOnTheLinesUnlessALineWasJustSaved) {
    const auto r = receipt(QDate(2026, 3, 1), false, QStringLiteral("15"));
    batch(carrot, r, store, kg, 1, 10);
    const auto second = batch(carrot, r, store, kg, 2, 10);
    auto fresh = open(24, 0);
    fresh->show();
    EXPECT_EQ(fresh->focusWidget(), fresh->lines());

    // After a saved line the window refills and chooses it; the focus goes where the
    // document needs it: a new document's date, a saved one's lines.
    auto dated = open(24, 0);
    core::globals().ChangedFlag = -1;
    dated->show();
    EXPECT_EQ(dated->focusWidget(), dated->headerControl(1));
    auto edited = open(24, r);
    core::globals().ChangedFlag = -1;
    core::globals().RecordId = second;
    edited->show();
    EXPECT_EQ(edited->focusWidget(), edited->lines());
    EXPECT_EQ(edited->lines()->currentRow(), 1);

    // A new food norm starts at its group while none is chosen.
    eaterType(QStringLiteral("1-4"), menuType(QStringLiteral("Основное")));
    auto norm = open(8, 0);
    core::globals().ChangedFlag = -1;
    norm->show();
    EXPECT_EQ(norm->focusWidget(), norm->headerControl(1));
}

TEST_F(WindowTest, AnAutomaticExpenseIsWrittenHiddenAndShowsTheLinesAddedAfterwards) {
    const auto r = receipt(QDate(2026, 3, 1), true, QStringLiteral("1"));
    const auto b = batch(carrot, r, store, kg, 5, 10);
    core::OpenRequest request(core::WindowMode::Expenses);
    request.hidden = true;
    request.SelectedDate = QDate(2026, 3, 12);
    auto w = std::make_unique<stock::frmPFSch>(request);
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(m_prompts->texts().isEmpty());
    const std::int64_t id = w->session().documentId;
    ASSERT_GT(id, 0);
    EXPECT_EQ(static_cast<core::OpenedWindow&>(*w).result().RecordId.value_or(0), id);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT ddate FROM expence_docum WHERE id=?"), {Id(id)})
                  .toDate(),
              QDate(2026, 3, 12));
    EXPECT_FALSE(w->headerControl(1)->isEnabled());
    EXPECT_FALSE(w->headerControl(2)->isEnabled());
    EXPECT_EQ(w->session().modifiedFlag, 0);

    // The caller adds the lines, then shows the window.
    add(QStringLiteral("expense"), {{QStringLiteral("id_expence_docum"), Id(id)},
                                    {QStringLiteral("id_storage"), Id(b)},
                                    {QStringLiteral("quantity"), 2}});
    w->show();
    EXPECT_EQ(w->lines()->rowCount(), 1);
}

TEST_F(WindowTest, AnExpenseLineEditedAndSavedUntouchedKeepsItsBatchQuantityAndPrice) {
    editors::RegisterWindows();
    const auto eaters = eaterType(QStringLiteral("Дети"), menuType(QStringLiteral("Основное")));
    const auto first =
        batch(carrot, receipt(QDate(2026, 3, 1), true, QStringLiteral("15")), store, kg, 8, 80);
    const auto second =
        batch(carrot, receipt(QDate(2026, 3, 2), true, QStringLiteral("16")), store, kg, 8, 90);
    // The document's id is the other batch's, which the line's list row shows beside it.
    const auto document = add(QStringLiteral("expence_docum"),
                              {{QStringLiteral("id"), Id(second)},
                               {QStringLiteral("№docum"), QStringLiteral("2")},
                               {QStringLiteral("ddate"), db::Value::fromDate({2026, 3, 12})},
                               {QStringLiteral("status"), 0}});
    const auto line =
        add(QStringLiteral("expense"), {{QStringLiteral("id_expence_docum"), Id(document)},
                                        {QStringLiteral("id_storage"), Id(first)},
                                        {QStringLiteral("quantity"), 3},
                                        {QStringLiteral("id_type_eating"), Id(eaters)}});
    auto w = open(22, document);
    w->show();
    ASSERT_EQ(w->lines()->rowCount(), 1);
    w->lines()->selectRow(0);
    QVariant shownBatch;
    QString shownUnit;
    whenModal([&](QWidget* modal) {
        auto* editor = qobject_cast<editors::frmSD1*>(modal);
        ASSERT_NE(editor, nullptr);
        shownBatch = editor->Cm1(0)->currentData();
        shownUnit = editor->Text1(1)->text();
        editor->OkButton()->click();
    });
    w->Toolbar1_ButtonClick(w->findChild<QAction*>(QStringLiteral("keyEdit")));
    EXPECT_EQ(shownBatch.toLongLong(), first);
    EXPECT_EQ(shownUnit, QStringLiteral("кг"));
    const auto saved = db().queryFirst(
        QStringLiteral("SELECT ex.id_storage, ex.quantity, s.cost FROM expense AS ex JOIN storage "
                       "AS s ON s.id=ex.id_storage WHERE ex.id=?"),
        {Id(line)});
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->at(0).toInt64(), first);
    EXPECT_DOUBLE_EQ(saved->at(1).toDouble(), 3);
    EXPECT_DOUBLE_EQ(saved->at(2).toDouble(), 80);
    EXPECT_TRUE(m_prompts->texts().isEmpty())
        << m_prompts->texts().join(QLatin1Char('\n')).toStdString();
}

} // namespace

namespace {

// A journal of orders as the frame holds it, counting its refreshes.
class OrdersJournal : public QWidget, public core::ChildWindowCommands {
public:
    void ref() override { ++refreshes; }
    int refreshes = 0;
};

TEST_F(WindowTest, AnOpenJournalListsTheOrderReviewedAfterTheAutomaticOrder) {
    stock::RegisterWindows();
    OrdersJournal journal;
    core::AddLoadedWindow(&journal);
    core::TagWindow(&journal, core::ModeNumber(core::WindowMode::Orders));
    const auto order =
        add(QStringLiteral("orders"),
            {{QStringLiteral("№docum"), QStringLiteral("2")}, {QStringLiteral("status"), -1}});
    bool reviewed = false;
    whenModal([&](QWidget* modal) {
        reviewed = modal->objectName() == QLatin1String("frmPFSch");
        EXPECT_EQ(journal.refreshes, 0);
        modal->close();
    });
    stock::AutoOrderWindows().ShowOrder(order);
    EXPECT_TRUE(reviewed);
    EXPECT_EQ(journal.refreshes, 1);
    core::ForgetLoadedWindow(&journal);
}

} // namespace
