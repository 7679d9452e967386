// The print settings of the menu-requirement prints: load, interplay, size steps and storing.
#include "mtdialogsfixture.h"

#include "menureq/frmparammt.h"
#include "settings/appsettings.h"

#include <QCheckBox>

namespace {

using namespace menureq;

class ParamMtTest : public MtTest {
protected:
    static QString user(const QString& key) {
        return settings::GetSetting(settings::SectionUser, key, QStringLiteral("<none>"));
    }
    static void store(const QString& key, const QString& value) {
        settings::SaveSetting(settings::SectionUser, key, value);
    }
    // Each call builds a new PrintSettings and runs Form_Load on the fixture database, so the
    // result reflects whatever was stored before the call.
    PrintSettings loaded() {
        PrintSettings s;
        s.Form_Load(db());
        return s;
    }
};

// Box 0 is "Dub", 2 is "GroupMT" and 4 is "SortShif", as the stored values below show. An empty
// stored size reads back as its own value: the third size turns from "8" to "12".
TEST_F(ParamMtTest, AFirstUseShowsTheDefaultsAndAStoredEmptySizeItsOwn) {
    PrintSettings s = loaded();
    const std::array<bool, 5> ticked{true, false, false, false, false};
    EXPECT_EQ(s.state().ticked, ticked);
    EXPECT_EQ(s.state().sizes, (std::array<QString, 3>{"8", "10", "8"}));
    EXPECT_EQ(s.state().rowTops, (std::array<int, 3>{2160, 2520, 3120}));
    EXPECT_EQ(s.state().dialogHeight, 5025);
    for (const QString& key : kPrintFontKeys)
        store(key, QString());
    EXPECT_EQ(loaded().state().sizes, (std::array<QString, 3>{"8", "10", "12"}));
    store(QStringLiteral("Dub"), QStringLiteral("0"));
    store(QStringLiteral("GroupMT"), QStringLiteral("1"));
    // The non-numeric value leaves box 4 unticked, just as the stored "0" of "Dub" unticks box 0,
    // which is ticked by default.
    store(QStringLiteral("SortShif"), QStringLiteral("да")); // no number: as designed
    const std::array<bool, 5> stored{false, false, true, false, false};
    EXPECT_EQ(loaded().state().ticked, stored);
}

// With the layout switched by "schab=2", only box 0 shows and the rows, frame, button and dialog
// move up. OK then writes "0" for every hidden option, even those stored as "1".
TEST_F(ParamMtTest, TheOkudFormShowsOnlyTheHeadOptionAndStoresTheOthersAsZero) {
    settingsRow(QStringLiteral("schab=2"));
    store(QStringLiteral("ProdMT"), QStringLiteral("1"));
    store(QStringLiteral("GroupMT"), QStringLiteral("1"));
    PrintSettings s = loaded();
    EXPECT_EQ(s.state().visible, (std::array<bool, 5>{true, false, false, false, false}));
    EXPECT_EQ(s.state().rowTops, (std::array<int, 3>{720, 1200, 1680}));
    EXPECT_EQ(s.state().frameHeight, 2295);
    EXPECT_EQ(s.state().buttonTop, 2520);
    EXPECT_EQ(s.state().dialogHeight, 3435);
    s.Ok_Click();
    EXPECT_EQ(s.confirmed(), -1);
    for (const char* key : {"ProdMT", "GroupMT", "MinGr", "SortShif"})
        EXPECT_EQ(user(QString::fromLatin1(key)), QStringLiteral("0")) << key;
    EXPECT_EQ(user(QStringLiteral("Dub")), QStringLiteral("1"));
    EXPECT_EQ(user(QStringLiteral("Schrif2")), QStringLiteral("8"));
}

// Box 1 ("ProdMT") ticks and disables box 3 ("MinGr") and unticks and disables box 0. Unticking it
// enables both again without changing their ticks.
TEST_F(ParamMtTest, ProductNamesInTheHeadLockTwoOptionsAlsoWhileLoading) {
    PrintSettings s = loaded();
    s.setTicked(1, true);
    EXPECT_TRUE(s.state().ticked[3]);
    EXPECT_FALSE(s.state().enabled[3]);
    EXPECT_FALSE(s.state().ticked[0]);
    EXPECT_FALSE(s.state().enabled[0]);
    s.setTicked(1, false);
    EXPECT_TRUE(s.state().enabled[0]);
    EXPECT_TRUE(s.state().enabled[3]);
    EXPECT_TRUE(s.state().ticked[3]); // keeps its state
    EXPECT_FALSE(s.state().ticked[0]);

    // Loaded before "MinGr": the stored "0" of "MinGr" then unticks the locked box.
    store(QStringLiteral("ProdMT"), QStringLiteral("1"));
    store(QStringLiteral("MinGr"), QStringLiteral("0"));
    // "ProdMT" locks first, then the stored "0" of "MinGr" unticks box 3, which stays disabled.
    PrintSettings l = loaded();
    EXPECT_FALSE(l.state().ticked[0]);
    EXPECT_FALSE(l.state().enabled[0]);
    EXPECT_FALSE(l.state().ticked[3]);
    EXPECT_FALSE(l.state().enabled[3]);
}

// Sizes step by 0.5 and are written with a comma. Only text equal to "25" or "3" stops a step:
// "25,5" goes up to "26" and "3,0" down to "2,5". Empty text steps from 3, and "abc" from 0.
TEST_F(ParamMtTest, TheSizeStepsStopOnlyAtTheExactBounds) {
    struct Case {
        QString before;
        bool up;
        QString after;
    } cases[] = {{"8", true, "8,5"},  {"25", true, "25"},   {"3", false, "3"},
                 {"3.5", false, "3"}, {"25,5", true, "26"}, {"25.5", true, "26"},
                 {"", true, "3,5"},   {"", false, "3"},     {"3,0", false, "2,5"},
                 {"abc", true, "0,5"}};
    for (const Case& c : cases) {
        PrintSettings s = loaded();
        s.setSize(1, c.before);
        c.up ? s.UpDn1_UpClick(1) : s.UpDn1_DownClick(1);
        EXPECT_EQ(s.state().sizes[1], c.after) << c.before.toStdString();
    }
}

// Cancel stores nothing. OK stores every key as typed, even a non-numeric size or "40", which is
// past the step bound.
TEST_F(ParamMtTest, OkStoresAllEightKeysAsTypedAndCancelOrTheCloseBoxNothing) {
    PrintSettings s = loaded();
    s.setTicked(2, true);
    s.setSize(0, QStringLiteral("абв"));
    s.setSize(2, QStringLiteral("40"));
    s.Cancel_Click();
    EXPECT_EQ(user(QStringLiteral("GroupMT")), QStringLiteral("<none>"));
    s.Ok_Click();
    EXPECT_EQ(user(QStringLiteral("Dub")), QStringLiteral("1"));
    EXPECT_EQ(user(QStringLiteral("GroupMT")), QStringLiteral("1"));
    EXPECT_EQ(user(QStringLiteral("SortShif")), QStringLiteral("0"));
    EXPECT_EQ(user(QStringLiteral("Schrif")), QStringLiteral("абв"));
    EXPECT_EQ(user(QStringLiteral("Schrif1")), QStringLiteral("10"));
    EXPECT_EQ(user(QStringLiteral("Schrif2")), QStringLiteral("40"));

    // Set to -1 so the next check shows that constructing the window resets it to 0.
    core::globals().ChangedFlag = -1;
    FrmParamMT window;
    EXPECT_EQ(core::globals().ChangedFlag, 0);
    window.findChild<QCheckBox*>(QStringLiteral("Check1_1"))->click();
    // Closing by the close box keeps the stored "0" of "ProdMT" that the OK above wrote, so the
    // click is not saved.
    window.close();
    EXPECT_EQ(core::globals().ChangedFlag, 0);
    EXPECT_EQ(user(QStringLiteral("ProdMT")), QStringLiteral("0"));
}

} // namespace
