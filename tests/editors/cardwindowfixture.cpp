/*
 * Builds the small kitchen that the card and product window tests share, and opens those windows
 * from a core::OpenRequest the same way the application does. SetUp replaces the global
 * CardDialogRunner so that each modal dialog a window opens is worked by the next step queued with
 * answerDialogs, instead of waiting for a user. Steps must be queued before the action that opens
 * the dialog. TearDown fails the test if any step is left unused, then restores a runner that
 * simply calls exec.
 */
#include "cardwindowfixture.h"

#include "editors/windows.h"

#include "core/actionlog.h"
#include "core/globals.h"

#include <QFile>

void CardWindowTest::SetUp() {
    CardTest::SetUp();
    // The record editor the card window opens for its rows.
    editors::RegisterWindows();
    porridge = category(QStringLiteral("Каши"));
    category(QStringLiteral("Супы"));
    boiled = culinary(QStringLiteral("Варка"));
    raw = culinary(QStringLiteral("Без обработки"));
    book = collection(QStringLiteral("Сборник 2017"));
    vitaminC = vitaminFor(QStringLiteral("C"), true);
    iron = vitaminFor(QStringLiteral("Fe"), true);
    calcium = vitaminFor(QStringLiteral("Ca"), false);
    // Takes the front step and erases it before running it, so a step that opens a further dialog
    // meets the next step. With no step queued the ASSERT fails the test and returns, and the
    // dialog never runs.
    editors::CardDialogRunner() = [this](QDialog& dialog) {
        ASSERT_FALSE(m_steps.empty()) << "a dialog nobody expected";
        auto step = std::move(m_steps.front());
        m_steps.erase(m_steps.begin());
        step(dialog);
    };
}

void CardWindowTest::TearDown() {
    EXPECT_TRUE(m_steps.empty()) << "a dialog that never came";
    // Puts back a runner that runs the dialog modally, so code outside this fixture gets ordinary
    // dialogs.
    editors::CardDialogRunner() = [](QDialog& dialog) { dialog.exec(); };
    CardTest::TearDown();
}

// Each call builds a new window from the request and hands ownership to the caller; the window is
// not shown.
std::unique_ptr<editors::FrmSprav2> CardWindowTest::openCard(std::int64_t cardId, int copyFlag,
                                                             std::int64_t categoryId,
                                                             std::int64_t recordId) {
    core::OpenRequest r(core::WindowMode::CardEditor);
    r.CurrentCardId = cardId;
    r.CopyFlag = copyFlag;
    r.CardCategoryId = categoryId;
    r.RecordId = recordId;
    return std::make_unique<editors::FrmSprav2>(r);
}

std::unique_ptr<editors::FrmProd> CardWindowTest::openProduct(std::int64_t productId, int copyFlag,
                                                              std::int64_t groupId) {
    core::OpenRequest r(core::WindowMode::ProductCard);
    r.CurrentProductId = productId;
    r.CopyFlag = copyFlag;
    r.ProductGroupId = groupId;
    return std::make_unique<editors::FrmProd>(r);
}

std::int64_t CardWindowTest::kitchenCard(const QString& name, db::Fields more) {
    // Stored with number "1" under porridge, the collection and boiled processing; extra column
    // values pass through unchanged in more.
    return storedCard(name, QStringLiteral("1"), porridge, book, boiled, std::move(more));
}

void CardWindowTest::fillCard(editors::FrmSprav2& w, const QString& name, const QString& number) {
    // Index 0 of the category list, which is porridge in this fixture.
    w.Cm1(1)->setCurrentIndex(0);
    w.Text1(2)->setText(number);
    w.Text1(4)->setText(name);
}

void CardWindowTest::choose(QComboBox* box, std::int64_t id) {
    // The id is wrapped as qlonglong so it compares equal to the list's item data. An id not found
    // gives -1, and setCurrentIndex(-1) leaves the list with no selection.
    box->setCurrentIndex(box->findData(QVariant::fromValue<qlonglong>(id)));
}

void CardWindowTest::answerDialogs(std::vector<std::function<void(QDialog&)>> steps) {
    // Replaces, not extends, any steps still queued.
    m_steps = std::move(steps);
}

QStringList CardWindowTest::logLines() {
    QFile file(core::ActionLogPath());
    // A missing or unreadable log counts as no lines; SkipEmptyParts also drops the empty piece
    // after the final newline.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
