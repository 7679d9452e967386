/*
 * Tests the parameters dialog frmParameters through a table of stored values, widget states and
 * the values written back after OK. Each test stores values with the fixture helpers: setInf
 * writes the database settings row and setSetting writes a settings section. It then opens a new
 * dialog, checks what the widgets show, changes some of them, presses OK through ok() and reads
 * back what was stored. SetUp stores a complete account, so every test passes OK's login and
 * password checks unless it clears those fields. Pointers to widget members let one loop check
 * many boxes, and other tests cover the main-window calls after OK, a closed database, Cancel and
 * registration by class name.
 */
#include "supportfixture.h"

#include "support/frmparameters.h"
#include "support/parameters.h"
#include "support/protectedpassword.h"
#include "support/windows.h"

#include "core/childwindowcommands.h"
#include "core/globals.h"
#include "core/windowregistry.h"
#include "settings/appsettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

namespace {

using settings::SectionSettings;
using settings::SectionUser;

class ParametersTest : public SupportTest {
protected:
    void SetUp() override {
        SupportTest::SetUp();
        // A complete account, so that OK gets past its two checks.
        setSetting(SectionSettings, QStringLiteral("Логин"), QStringLiteral("school12"));
        // The password is stored sealed because the dialog opens it with DecryptPassword, and a
        // value kept in clear text would open empty.
        setSetting(SectionSettings, QStringLiteral("Пароль"),
                   support::EncryptPassword(QStringLiteral("Пароль-1")));
    }
    // A new dialog reads the stored values when it is built, so each check opens a new one after
    // changing the storage.
    std::unique_ptr<support::frmParameters> open() {
        return std::make_unique<support::frmParameters>();
    }
    // Presses OK and answers whether the window closed.
    bool ok(support::frmParameters& w) {
        w.show();
        w.OKButton->click();
        // OK only accepts when its checks pass; a failed check leaves the dialog open and result()
        // stays Rejected, so this returns false.
        return w.result() == QDialog::Accepted;
    }
};

// The Yes/No options of the settings row and their boxes.
struct Binding {
    // Name of the field in the settings row that setInf and infField address.
    const char* field;
    // Pointer to a checkbox member, applied to a dialog with ->* so that one table serves every
    // window opened in the loop.
    QCheckBox* support::frmParameters::*box;
};
const Binding RowBoxes[] = {
    {"eatings", &support::frmParameters::Check1}, {"norms", &support::frmParameters::Check2},
    {"VestSkl", &support::frmParameters::Check3}, {"Sezonnost", &support::frmParameters::Check6},
    {"NDS", &support::frmParameters::Check8},     {"NACEN", &support::frmParameters::Check11},
    {"Galka", &support::frmParameters::Check9},   {"DopRekvizit", &support::frmParameters::Check10},
    {"TKlist", &support::frmParameters::Check14},
};

// Pattern 0 ticks the even positions and pattern 1 the odd ones, so every option is seen both
// ticked and unticked. For example, eatings at position 0 is stored true in pattern 0, shows
// ticked, is inverted to unticked and must read back 0. A ticked box stores -1 and an unticked one
// stores 0.
TEST_F(ParametersTest, RowOptionsShowAndStoreEachInItsOwnPlace) {
    // Alternating patterns catch two options that trade places.
    for (int pattern = 0; pattern < 2; ++pattern) {
        int i = 0;
        for (const Binding& b : RowBoxes)
            setInf(QString::fromLatin1(b.field), db::Value::fromBool((i++ + pattern) % 2 == 0));
        auto w = open();
        i = 0;
        for (const Binding& b : RowBoxes)
            EXPECT_EQ((w.get()->*b.box)->isChecked(), (i++ + pattern) % 2 == 0)
                << b.field << " pattern " << pattern;
        // Stored back inverted.
        for (const Binding& b : RowBoxes)
            (w.get()->*b.box)->setChecked(!(w.get()->*b.box)->isChecked());
        ASSERT_TRUE(ok(*w));
        i = 0;
        for (const Binding& b : RowBoxes)
            EXPECT_EQ(infField(QString::fromLatin1(b.field)).toInt(),
                      (i++ + pattern) % 2 == 0 ? 0 : -1)
                << b.field << " pattern " << pattern;
    }
}

// Each user key has its own rule for missing or non-numeric values, and the table pins down every
// rule. ChOdin opens ticked when missing or for "2", and unticked for "0" or a word. PrintPMSogls
// opens ticked for a word. The zapretPlM ban opens ticked only for "1" or the word shown; missing
// or "2" leaves it unticked. After the box is inverted, OK stores "1" for ticked and "0" for
// unticked: a case opened ticked is unticked and must store "0".
TEST_F(ParametersTest, UserOptionsReadByTheirOwnRules) {
    struct Case {
        const char* key;
        std::optional<QString> stored; // nothing: the key is missing
        QCheckBox* support::frmParameters::*box;
        bool ticked;
    };
    using P = support::frmParameters;
    const Case cases[] = {
        {"ChOdin", std::nullopt, &P::ChOdin, true},
        {"ChOdin", QStringLiteral("0"), &P::ChOdin, false},
        {"ChOdin", QStringLiteral("нет"), &P::ChOdin, false},
        {"ChOdin", QStringLiteral("2"), &P::ChOdin, true},
        {"PrintPMSogls", std::nullopt, &P::Check15, true},
        {"PrintPMSogls", QStringLiteral("0"), &P::Check15, false},
        {"PrintPMSogls", QStringLiteral("нет"), &P::Check15, true},
        {"ispAvtRas", QString(), &P::Check7, true},
        {"ispAvtRas", QStringLiteral("0"), &P::Check7, false},
        {"ispAvtRas", QStringLiteral("1"), &P::Check7, true},
        // The ban opens as it is stored, as the plan-menu itself reads it.
        {"zapretPlM", std::nullopt, &P::Check13, false},
        {"zapretPlM", QStringLiteral("1"), &P::Check13, true},
        {"zapretPlM", QStringLiteral("2"), &P::Check13, false},
        {"zapretPlM", QStringLiteral("да"), &P::Check13, true},
    };
    for (const Case& c : cases) {
        const QString key = QString::fromLatin1(c.key);
        // A missing case deletes the key, so the value from the previous case cannot carry over.
        if (c.stored)
            setSetting(SectionUser, key, *c.stored);
        else
            settings::DeleteSetting(SectionUser, key);
        auto w = open();
        EXPECT_EQ((w.get()->*c.box)->isChecked(), c.ticked)
            << c.key << " = " << c.stored.value_or(QStringLiteral("<missing>")).toStdString();
        (w.get()->*c.box)->setChecked(!c.ticked);
        ASSERT_TRUE(ok(*w));
        EXPECT_EQ(setting(SectionUser, key), c.ticked ? QStringLiteral("0") : QStringLiteral("1"))
            << c.key;
    }
}

// OK without touching the ban box writes back the same "1" it read.
TEST_F(ParametersTest, OkKeepsTheStoredBan) {
    setSetting(SectionUser, QStringLiteral("zapretPlM"), QStringLiteral("1"));
    ASSERT_TRUE(ok(*open()));
    EXPECT_EQ(setting(SectionUser, QStringLiteral("zapretPlM")), QStringLiteral("1"));
}

// A stored 18.5 shows with a comma as "18,5", and a stored 0 shows as an empty box. The NDS and
// NACEN boxes parse typed text alike: a comma or a dot counts as the decimal point, empty text or
// a word stores 0, spaces and a trailing percent sign are skipped (" 7 %" gives 7), and reading
// stops at a second separator ("1,2,3" gives 1.2).
TEST_F(ParametersTest, PercentsShowAndStore) {
    setInf(QStringLiteral("NDS"), db::Value::fromBool(true));
    setInf(QStringLiteral("NDS_PR"), 18.5);
    setInf(QStringLiteral("NACEN"), db::Value::fromBool(true));
    setInf(QStringLiteral("NACEN_PR"), 0);
    auto w = open();
    EXPECT_EQ(w->Text1->text(), QStringLiteral("18,5"));
    EXPECT_EQ(w->Text7->text(), QString()) << "a stored 0 shows as an empty box";
    EXPECT_TRUE(w->Text1->isEnabled());

    struct Case {
        QString typed;
        double stored;
    };
    const Case cases[] = {{QStringLiteral("18,5"), 18.5},
                          {QStringLiteral("18.5"), 18.5},
                          {QString(), 0},
                          {QStringLiteral("без НДС"), 0},
                          {QStringLiteral(" 7 %"), 7},
                          {QStringLiteral("1,2,3"), 1.2}};
    for (const Case& c : cases) {
        auto v = open();
        v->Text1->setText(c.typed);
        v->Text7->setText(c.typed);
        ASSERT_TRUE(ok(*v));
        EXPECT_DOUBLE_EQ(infField(QStringLiteral("NDS_PR")).toDouble(), c.stored)
            << c.typed.toStdString();
        EXPECT_DOUBLE_EQ(infField(QStringLiteral("NACEN_PR")).toDouble(), c.stored);
    }
}

// Both percent options start off with stored percents of 0, so their boxes open greyed. Ticking
// NDS fills in "20" and ticking NACEN fills in "0". Unticking NDS after typing "10" greys the box
// but keeps the text, so OK stores NDS 0 together with NDS_PR 10.
TEST_F(ParametersTest, ClickRules) {
    setInf(QStringLiteral("NDS"), db::Value::fromBool(false));
    setInf(QStringLiteral("NACEN"), db::Value::fromBool(false));
    setInf(QStringLiteral("NDS_PR"), 0);
    setInf(QStringLiteral("NACEN_PR"), 0);
    setInf(QStringLiteral("VestSkl"), db::Value::fromBool(true));
    setInf(QStringLiteral("AvtSpis"), db::Value::fromBool(false));
    auto w = open();
    EXPECT_FALSE(w->Text1->isEnabled());
    EXPECT_FALSE(w->Text7->isEnabled());
    w->Check8->click();
    EXPECT_TRUE(w->Text1->isEnabled());
    EXPECT_EQ(w->Text1->text(), QStringLiteral("20"));
    w->Check11->click();
    EXPECT_EQ(w->Text7->text(), QStringLiteral("0"));
    w->Text1->setText(QStringLiteral("10"));
    w->Check8->click(); // unticked: the box greys out and keeps its text, which OK stores
    EXPECT_FALSE(w->Text1->isEnabled());
    EXPECT_EQ(w->Text1->text(), QStringLiteral("10"));

    EXPECT_TRUE(w->Check4->isEnabled());
    EXPECT_FALSE(w->Check4->isChecked());
    // Stock keeping starts ticked, so this click turns it off. That greys the AvtSpis box and
    // forces it ticked, which is why OK then stores AvtSpis -1 and VestSkl 0.
    w->Check3->click();
    EXPECT_FALSE(w->Check4->isEnabled());
    EXPECT_TRUE(w->Check4->isChecked());
    ASSERT_TRUE(ok(*w));
    EXPECT_DOUBLE_EQ(infField(QStringLiteral("NDS_PR")).toDouble(), 10);
    EXPECT_EQ(infField(QStringLiteral("NDS")).toInt(), 0);
    EXPECT_EQ(infField(QStringLiteral("AvtSpis")).toInt(), -1);
    EXPECT_EQ(infField(QStringLiteral("VestSkl")).toInt(), 0);

    // Stock keeping off when the window opens: the box is ticked and greyed whatever is stored.
    setInf(QStringLiteral("AvtSpis"), db::Value::fromBool(false));
    auto again = open();
    EXPECT_TRUE(again->Check4->isChecked());
    EXPECT_FALSE(again->Check4->isEnabled());
}

TEST_F(ParametersTest, WeekTemplateTimeoutAndRounding) {
    struct Week {
        db::Value stored;
        QRadioButton* support::frmParameters::*option;
        int kept;
    };
    using P = support::frmParameters;
    // Stored 0, 1 and 2 select Option1 to Option3 and are kept. An out-of-range 3 or an empty
    // value selects Option1, and OK then stores 0.
    const Week weeks[] = {{0, &P::Option1, 0},
                          {1, &P::Option2, 1},
                          {2, &P::Option3, 2},
                          {3, &P::Option1, 0},
                          {db::Value(), &P::Option1, 0}};
    for (const Week& c : weeks) {
        setInf(QStringLiteral("5week"), c.stored);
        auto w = open();
        EXPECT_TRUE((w.get()->*c.option)->isChecked()) << c.stored.toString().toStdString();
        ASSERT_TRUE(ok(*w));
        EXPECT_EQ(infField(QStringLiteral("5week")).toInt(), c.kept);
    }

    struct Template {
        db::Value stored;
        QString shown;
        int kept;
    };
    // The combo always holds three entries. A stored 1 or 2 shows its entry and is kept. An empty
    // value shows the entry given here and OK stores 0. A stored 4 matches no entry, shows empty
    // text and is kept as 4.
    const Template templates[] = {
        {1, QStringLiteral("Меню-требование №299"), 1},
        {db::Value(), QStringLiteral("Меню-требование №299-мех"), 0},
        {2, QStringLiteral("Меню-требование по ОКУД 0504202"), 2},
        {4, QString(), 4},
    };
    for (const Template& c : templates) {
        setInf(QStringLiteral("schab"), c.stored);
        auto w = open();
        EXPECT_EQ(w->Combo1->count(), 3);
        EXPECT_EQ(w->Combo1->currentText(), c.shown);
        ASSERT_TRUE(ok(*w));
        EXPECT_EQ(infField(QStringLiteral("schab")).toInt(), c.kept);
    }

    struct Timeout {
        QString typed;
        int stored;
    };
    // Empty text, 0 or a word store 150. Halves round to the even number (2.5 gives 2, 3.5 gives
    // 4), "30,7" stores 30, and "1e12" is expected to store 30 as well.
    const Timeout timeouts[] = {{QString(), 150},
                                {QStringLiteral("0"), 150},
                                {QStringLiteral("нет"), 150},
                                {QStringLiteral("200"), 200},
                                {QStringLiteral("2.5"), 2},
                                {QStringLiteral("3.5"), 4},
                                {QStringLiteral("30,7"), 30},
                                {QStringLiteral("1e12"), 30}};
    for (const Timeout& c : timeouts) {
        auto w = open();
        w->Text3->setText(c.typed);
        ASSERT_TRUE(ok(*w));
        EXPECT_EQ(infField(QStringLiteral("TaimOut")).toInt(), c.stored) << c.typed.toStdString();
    }
    // A new dialog shows the timeout stored by the last case, 30.
    EXPECT_EQ(open()->Text3->text(), QStringLiteral("30"));

    struct Digits {
        QString typed;
        int roundDigits;
    };
    // The typed text is stored as it is in both the user and the settings sections and comes back
    // in the box. RoundDigits gets the rounded number: "2.5" gives 2, "3.5" gives 4 and a word
    // gives 0.
    const Digits digits[] = {{QStringLiteral("2.5"), 2},
                             {QStringLiteral("3.5"), 4},
                             {QStringLiteral("знаки"), 0},
                             {QStringLiteral("4"), 4}};
    for (const Digits& c : digits) {
        auto w = open();
        w->Text6->setText(c.typed);
        ASSERT_TRUE(ok(*w));
        EXPECT_EQ(core::globals().RoundDigits, c.roundDigits) << c.typed.toStdString();
        EXPECT_EQ(setting(SectionUser, QStringLiteral("tochOkrugl")), c.typed);
        EXPECT_EQ(setting(SectionSettings, QStringLiteral("tochOkrugl")), c.typed);
        EXPECT_EQ(open()->Text6->text(), c.typed);
    }
    auto w = open();
    // The up-down keeps its own value apart from the text, which is "4" here. Stepping up from 2
    // shows "3", and five steps down stop at the lower bound of 1 instead of reaching -2.
    w->UpDn1->stepUp();
    EXPECT_EQ(w->Text6->text(), QStringLiteral("3")) << "the up-down starts at 2";
    for (int i = 0; i < 5; ++i)
        w->UpDn1->stepDown();
    EXPECT_EQ(w->Text6->text(), QStringLiteral("1"));
}

// Login is checked before password, so an empty login wins even when the password is empty too.
// Each failure shows one warning, moves focus to the empty field and stores nothing: eatings stays
// 0 although Check1 was ticked, and the login stays the one SetUp stored.
TEST_F(ParametersTest, LoginAndPasswordAreRequired) {
    setInf(QStringLiteral("eatings"), db::Value::fromBool(false));
    struct Case {
        QString login;
        QString password;
        QString message;
        const char* focus;
    };
    const Case cases[] = {
        {QString(), QStringLiteral("x"),
         QStringLiteral("Необходимо обязательно ввести логин от личного кабинета на сайте "
                        "https://snedara.ru"),
         "Text4"},
        {QString(), QString(),
         QStringLiteral("Необходимо обязательно ввести логин от личного кабинета на сайте "
                        "https://snedara.ru"),
         "Text4"},
        {QStringLiteral("school12"), QString(),
         QStringLiteral("Необходимо обязательно ввести пароль от личного кабинета на сайте "
                        "https://snedara.ru"),
         "Text5"},
    };
    for (const Case& c : cases) {
        // The prompt log is cleared so that each case must raise exactly one message of its own.
        prompts->clear();
        auto w = open();
        w->Check1->setChecked(true);
        w->Text4->setText(c.login);
        w->Text5->setText(c.password);
        EXPECT_FALSE(ok(*w));
        ASSERT_EQ(prompts->messages().size(), 1u);
        EXPECT_EQ(prompts->messages()[0].text, c.message);
        EXPECT_EQ(prompts->messages()[0].icon, prompt::Icon::Warning);
        EXPECT_EQ(w->focusWidget()->objectName(), QString::fromLatin1(c.focus));
        EXPECT_EQ(infField(QStringLiteral("eatings")).toInt(), 0) << "nothing stored";
        EXPECT_EQ(setting(SectionSettings, QStringLiteral("Логин")), QStringLiteral("school12"));
    }
}

// The box opens with the password decrypted from SetUp and hides what is typed. After OK, the
// stored value must not contain the new text in readable form, yet it must decrypt to that text.
TEST_F(ParametersTest, PasswordIsKeptProtected) {
    auto w = open();
    EXPECT_EQ(w->Text4->text(), QStringLiteral("school12"));
    EXPECT_EQ(w->Text5->text(), QStringLiteral("Пароль-1"));
    EXPECT_EQ(w->Text5->echoMode(), QLineEdit::Password);
    w->Text5->setText(QStringLiteral("Новый пароль"));
    ASSERT_TRUE(ok(*w));
    const QString stored = setting(SectionSettings, QStringLiteral("Пароль"));
    EXPECT_FALSE(stored.contains(QStringLiteral("Новый")));
    EXPECT_EQ(support::DecryptPassword(stored), QStringLiteral("Новый пароль"));
    EXPECT_EQ(open()->Text5->text(), QStringLiteral("Новый пароль"));

    // A password kept in clear by some earlier program opens empty and must be typed again.
    setSetting(SectionSettings, QStringLiteral("Пароль"), QStringLiteral("Новый пароль"));
    EXPECT_EQ(open()->Text5->text(), QString());
}

// The update address starts empty and can be edited; OK stores it with the spaces around it
// trimmed.
TEST_F(ParametersTest, UpdateAddressIsEditableAndStored) {
    auto w = open();
    EXPECT_FALSE(w->Text2->isReadOnly());
    EXPECT_EQ(w->Text2->text(), QString());
    w->Text2->setText(QStringLiteral(" http://127.0.0.1:8080/changes.html "));
    ASSERT_TRUE(ok(*w));
    EXPECT_EQ(open()->Text2->text(), QStringLiteral("http://127.0.0.1:8080/changes.html"));
}

// A list of dishes that counts how often it is brought forward.
class DishesWindow : public QWidget, public core::ChildWindowCommands {
public:
    // Counts each call so the test can see whether OK brought this window forward.
    void Form_Activate() override { ++activations; }
    int activations = 0;
};

// The window is registered as loaded and given tag 2, the tag under which the dialog looks for the
// dishes list. The norms option always sends nine enable calls, in the order of normsNames, with 1
// or 0. A change of stock keeping adds a "stock:" call with the new state. Only the case where
// seasonality turns on while stock keeping stays off activates the dishes window once.
TEST_F(ParametersTest, MainWindowFollowsAfterOk) {
    DishesWindow dishes;
    core::AddLoadedWindow(&dishes);
    core::TagWindow(&dishes, 2);
    struct Case {
        bool stockBefore, stockAfter, seasonBefore, seasonAfter, norms;
        QStringList calls;
        int dishActivations;
    };
    const QStringList normsNames = {
        QStringLiteral("mnuNorms"),  QStringLiteral("mnuVedKon"),   QStringLiteral("mnuVedKon1"),
        QStringLiteral("mnuSostav"), QStringLiteral("mnuSostav1"),  QStringLiteral("mnuPM"),
        QStringLiteral("keyPl"),     QStringLiteral("keyVedKontr"), QStringLiteral("keyVed")};
    auto enables = [&](bool on) {
        QStringList calls;
        for (const QString& n : normsNames)
            calls << QStringLiteral("enable:%1:%2").arg(n).arg(on);
        return calls;
    };
    const Case cases[] = {
        {true, true, false, false, true, enables(true), 0},
        {true, false, false, false, false, enables(false) << QStringLiteral("stock:0"), 0},
        {false, true, true, true, true, enables(true) << QStringLiteral("stock:1"), 0},
        {false, false, false, true, true, enables(true), 1},
    };
    for (const Case& c : cases) {
        mainWindowCalls.clear();
        dishes.activations = 0;
        setInf(QStringLiteral("VestSkl"), db::Value::fromBool(c.stockBefore));
        setInf(QStringLiteral("Sezonnost"), db::Value::fromBool(c.seasonBefore));
        auto w = open();
        w->Check3->setChecked(c.stockAfter);
        w->Check6->setChecked(c.seasonAfter);
        w->Check2->setChecked(c.norms);
        ASSERT_TRUE(ok(*w));
        EXPECT_EQ(mainWindowCalls, c.calls);
        EXPECT_EQ(dishes.activations, c.dishActivations);
    }
    // The window lives on the stack, so it is removed from the registry before it goes out of
    // scope.
    core::ForgetLoadedWindow(&dishes);
}

// With the database closed, Check1 opens ticked without reading anything. OK stores only the
// account and PrintPMSogls. eatings, the ban and tochOkrugl stay as they were, and the main window
// gets no calls. The default "-" shows that tochOkrugl was never written.
TEST_F(ParametersTest, ClosedDatabaseStoresTheAccountOnly) {
    core::globals().DatabaseOpen = false;
    setInf(QStringLiteral("eatings"), db::Value::fromBool(true));
    setSetting(SectionUser, QStringLiteral("zapretPlM"), QStringLiteral("0"));
    auto w = open();
    EXPECT_TRUE(w->Check1->isChecked()) << "made ticked, nothing read";
    w->Check1->setChecked(false);
    w->Check13->setChecked(true);
    w->Check15->setChecked(false);
    w->Text6->setText(QStringLiteral("2"));
    w->Text4->setText(QStringLiteral("school7"));
    ASSERT_TRUE(ok(*w));
    EXPECT_EQ(setting(SectionUser, QStringLiteral("PrintPMSogls")), QStringLiteral("0"));
    EXPECT_EQ(setting(SectionSettings, QStringLiteral("Логин")), QStringLiteral("school7"));
    EXPECT_EQ(setting(SectionUser, QStringLiteral("zapretPlM")), QStringLiteral("0"));
    EXPECT_EQ(setting(SectionUser, QStringLiteral("tochOkrugl"), QStringLiteral("-")),
              QStringLiteral("-"));
    EXPECT_EQ(infField(QStringLiteral("eatings")).toInt(), -1);
    EXPECT_TRUE(mainWindowCalls.isEmpty());
}

// Both the Cancel button and reject() leave the dialog Rejected, with the unticked box and the new
// login thrown away.
TEST_F(ParametersTest, CancelAndEscapeStoreNothing) {
    setInf(QStringLiteral("eatings"), db::Value::fromBool(true));
    for (int way = 0; way < 2; ++way) {
        auto w = open();
        w->show();
        w->Check1->setChecked(false);
        w->Text4->setText(QStringLiteral("другой"));
        if (way == 0)
            w->CancelButton->click();
        else
            w->reject(); // Esc and the frame's close button
        EXPECT_EQ(w->result(), QDialog::Rejected);
        EXPECT_EQ(infField(QStringLiteral("eatings")).toInt(), -1);
        EXPECT_EQ(setting(SectionSettings, QStringLiteral("Логин")), QStringLiteral("school12"));
    }
}

TEST_F(ParametersTest, RegisteredUnderItsClassName) {
    support::RegisterWindows();
    // Creating the window by class name only works after RegisterWindows has run.
    std::unique_ptr<QWidget> w(core::CreateWindowOfClass(QStringLiteral("frmParameters")));
    ASSERT_TRUE(w);
    EXPECT_TRUE(dynamic_cast<support::frmParameters*>(w.get()));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Параметры"));
    // The window is forgotten before unique_ptr deletes it, so no registry entry points to a
    // destroyed widget.
    core::ForgetLoadedWindow(w.get());
}

} // namespace
