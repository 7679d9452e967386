#pragma once

#include "cardfixture.h"

#include "editors/cardtables.h"
#include "editors/fieldcontrols.h"
#include "editors/frmprod.h"
#include "editors/frmsprav2.h"
#include "editors/numberentry.h"

#include "core/listview.h"

#include <QAction>
#include <QGroupBox>
#include <QToolBar>

#include <functional>
#include <memory>

// The card and product windows opened on a small kitchen: a category, a kind of processing,
// a collection and two vitamins for cards (one more for products only). The dialogs a window
// opens are worked by the test's runner instead of the user.
class CardWindowTest : public CardTest {
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<editors::FrmSprav2> openCard(std::int64_t cardId, int copyFlag = 0,
                                                 std::int64_t categoryId = 0,
                                                 std::int64_t recordId = 0);
    std::unique_ptr<editors::FrmProd> openProduct(std::int64_t productId, int copyFlag = 0,
                                                  std::int64_t groupId = 0);
    // A stored card of the kitchen's category, processing and collection.
    std::int64_t kitchenCard(const QString& name, db::Fields more = {});
    // Fills the fields a new card needs to pass its checks.
    static void fillCard(editors::FrmSprav2& w, const QString& name,
                         const QString& number = QStringLiteral("12"));
    // Chooses the entry with the item data in a list field.
    static void choose(QComboBox* box, std::int64_t id);
    // What the dialogs the window opens do, in order.
    void answerDialogs(std::vector<std::function<void(QDialog&)>> steps);
    // The lines of the action log.
    static QStringList logLines();

    std::int64_t porridge = 0, boiled = 0, raw = 0, book = 0, vitaminC = 0, iron = 0;
    std::int64_t calcium = 0;

private:
    std::vector<std::function<void(QDialog&)>> m_steps;
};
