#include "core/comboautocomplete.h"
#include "core/globals.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStringListModel>

#include <gtest/gtest.h>

namespace {

// A key as the keyboard sends it, with the text it types.
void Key(QWidget* target, int key, const QString& text = QString()) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

class ComboAutoCompleteTest : public ::testing::Test {
protected:
    void SetUp() override {
        core::globals().AutoCompleteOn = true;
        box.addItems(
            {QStringLiteral("Масло"), QStringLiteral("молоко"), QStringLiteral("Молоко 3,2%")});
        core::InstallComboAutoComplete(&box);
        box.setCurrentIndex(-1);
        box.setEditText(QString());
    }
    void TearDown() override { core::globals().AutoCompleteOn = false; }

    // What the edit line does when the user types: new text, then the change event.
    void type(const QString& text) {
        box.lineEdit()->setText(text);
        core::ComboAutoComplete(&box);
    }
    QComboBox box;
};

TEST_F(ComboAutoCompleteTest, CompletesTheFirstEntryIgnoringCyrillicCase) {
    type(QStringLiteral("мол"));
    EXPECT_EQ(box.currentIndex(), 1);
    EXPECT_EQ(box.currentText(), QStringLiteral("молоко"));
    EXPECT_EQ(box.lineEdit()->selectedText(), QStringLiteral("око"));
    type(QStringLiteral("МОЛОКО "));
    EXPECT_EQ(box.currentText(), QStringLiteral("Молоко 3,2%"));
    EXPECT_EQ(box.lineEdit()->selectedText(), QStringLiteral("3,2%"));
}

TEST_F(ComboAutoCompleteTest, TypingThroughTheEditLineCompletes) {
    box.show();
    box.setFocus();
    for (const QChar c : QStringLiteral("Mas"))
        Key(&box, Qt::Key_unknown, c);
    EXPECT_EQ(box.currentIndex(), -1); // "Mas" is Latin: no entry begins with it
    box.setEditText(QString());
    box.lineEdit()->setText(QString());
    // A key event that carries Cyrillic text, as the keyboard sends it.
    Key(&box, Qt::Key_unknown, QStringLiteral("м"));
    EXPECT_EQ(box.currentText(), QStringLiteral("Масло"));
    EXPECT_EQ(box.lineEdit()->selectedText(), QStringLiteral("асло"));
}

TEST_F(ComboAutoCompleteTest, BackspaceRemovesTheTailWithTheLastTypedLetter) {
    box.show();
    box.setFocus();
    type(QStringLiteral("моло"));
    ASSERT_EQ(box.lineEdit()->selectedText(), QStringLiteral("ко"));
    Key(&box, Qt::Key_Backspace);
    // "мол" remains and completes again.
    EXPECT_EQ(box.currentText(), QStringLiteral("молоко"));
    EXPECT_EQ(box.lineEdit()->selectedText(), QStringLiteral("око"));

    // Nothing selected: the character before the caret goes, as usual.
    box.lineEdit()->setText(QStringLiteral("абв"));
    box.lineEdit()->setCursorPosition(3);
    core::ComboBackspace(&box);
    EXPECT_EQ(box.lineEdit()->selectedText(), QStringLiteral("в"));
    // All selected: untouched.
    box.lineEdit()->selectAll();
    core::ComboBackspace(&box);
    EXPECT_EQ(box.lineEdit()->selectedText(), QStringLiteral("абв"));
}

TEST_F(ComboAutoCompleteTest, LeavingKeepsOnlyAnEntryOfTheList) {
    const struct {
        const char* text;
        int key;
        int index;
        const char* after;
    } cases[] = {
        {"молоко", 0, 1, "молоко"},
        {"Молоко", 0, -1, ""}, // the final check heeds letter case
        {"Сыр", 0, -1, ""},
        {"Сыр", 8, -1, "Сыр"}, // Backspace keeps the text
        {"", 0, -1, ""},
    };
    for (const auto& c : cases) {
        box.setCurrentIndex(-1);
        box.setEditText(QString::fromUtf8(c.text));
        core::ComboSelectTyped(&box, c.key);
        EXPECT_EQ(box.currentIndex(), c.index) << c.text;
        EXPECT_EQ(box.currentText(), QString::fromUtf8(c.after)) << c.text;
    }
}

TEST_F(ComboAutoCompleteTest, FocusLossClearsUnknownText) {
    QWidget other;
    box.setParent(&other);
    auto* next = new QLineEdit(&other);
    other.show();
    QApplication::setActiveWindow(&other);
    box.setFocus();
    box.setEditText(QStringLiteral("Сыр"));
    next->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(box.currentText(), QString());
    box.setParent(nullptr);
}

TEST_F(ComboAutoCompleteTest, NothingChangesWhileSwitchedOff) {
    core::globals().AutoCompleteOn = false;
    type(QStringLiteral("мол"));
    EXPECT_EQ(box.currentIndex(), -1);
    EXPECT_EQ(box.currentText(), QStringLiteral("мол"));
    core::ComboSelectTyped(&box, 0);
    EXPECT_EQ(box.currentText(), QStringLiteral("мол"));
}

} // namespace

// A name longer than its box, put in by a choice or by code, shows from its first letter; the
// width a box asks for its entries shows the widest of them whole.
TEST(ComboTextStart, AChosenNameShowsItsStartAndTheBoxCanHoldItWhole) {
    QComboBox box;
    box.setEditable(true);
    const QString longName = QStringLiteral("Запеканка из творога со сгущенным молоком");
    box.addItems({QStringLiteral("Чай"), longName});
    core::ShowTextFromStart(&box);
    box.resize(90, box.sizeHint().height());
    box.show();
    box.setCurrentIndex(1);
    EXPECT_EQ(box.lineEdit()->cursorPosition(), 0);
    box.setEditText(longName + QStringLiteral(" 2"));
    EXPECT_EQ(box.lineEdit()->cursorPosition(), 0);
    const int needed = core::WidthForEntries(&box);
    EXPECT_GT(needed, box.fontMetrics().horizontalAdvance(longName));
    box.resize(needed, box.height());
    EXPECT_GE(box.lineEdit()->width(), box.fontMetrics().horizontalAdvance(longName));
}

// The width a box asks for follows its entries and font as they change after it was asked
// once: an entry added, renamed or removed, the list cleared, another list, a larger font.
TEST(ComboTextStart, TheWidthForEntriesFollowsTheirChanges) {
    QComboBox box;
    box.setEditable(true);
    const QString shortName = QStringLiteral("Чай");
    const QString longName = QStringLiteral("Запеканка из творога со сгущенным молоком");
    box.addItems({shortName, QStringLiteral("Какао")});
    box.setCurrentIndex(0);
    const int narrow = core::WidthForEntries(&box);
    EXPECT_EQ(core::WidthForEntries(&box), narrow);
    const auto fits = [&box](const QString& name) {
        return core::WidthForEntries(&box) > box.fontMetrics().horizontalAdvance(name);
    };
    box.addItem(longName);
    EXPECT_TRUE(fits(longName));
    box.removeItem(2);
    EXPECT_EQ(core::WidthForEntries(&box), narrow);
    box.setItemText(1, longName);
    EXPECT_TRUE(fits(longName));
    box.clear();
    box.addItems({shortName, QStringLiteral("Какао")});
    box.setCurrentIndex(0);
    EXPECT_EQ(core::WidthForEntries(&box), narrow);
    QStringListModel other({longName});
    box.setModel(&other);
    EXPECT_TRUE(fits(longName));
    other.setStringList({shortName, QStringLiteral("Какао")});
    box.setCurrentIndex(0);
    EXPECT_EQ(core::WidthForEntries(&box), narrow);
    QFont larger = box.font();
    larger.setPointSizeF(larger.pointSizeF() * 2);
    box.setFont(larger);
    EXPECT_GT(core::WidthForEntries(&box), narrow);
}

// Among entries whose letters differ in width, the widest is found whether it has the most
// letters or not.
TEST(ComboTextStart, TheWidthForEntriesIsThatOfTheWidestEntry) {
    const QStringList names = {QStringLiteral("ШЖЩМ ЖШЩМ"),   QStringLiteral("iiiiiiiiiiiiiiiiiii"),
                               QStringLiteral("AVATAR WAVE"), QStringLiteral("Тмин, ffi"),
                               QStringLiteral("ЮЮЮЮЮЮЮ"),     QStringLiteral("ll ll ll ll ll ll")};
    for (int order = 0; order < 2; ++order) {
        QComboBox all;
        all.addItems(order == 0 ? names : QStringList(names.rbegin(), names.rend()));
        int widest = 0;
        QString widestName;
        for (const QString& name : names)
            if (all.fontMetrics().horizontalAdvance(name) > widest) {
                widest = all.fontMetrics().horizontalAdvance(name);
                widestName = name;
            }
        QComboBox alone;
        alone.addItem(widestName);
        alone.setCurrentIndex(-1);
        all.setCurrentIndex(-1);
        EXPECT_EQ(core::WidthForEntries(&all), core::WidthForEntries(&alone)) << order;
    }
}
