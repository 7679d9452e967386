// The signature block of the menu-requirement prints.
#include "mtdialogsfixture.h"

#include "menureq/print/signatures.h"
#include "office/workbook.h"
#include "settings/appsettings.h"

namespace {

using namespace menureq::print;
using office::CellRange;

// SignatureName trims each part and writes the surname, a space, then the upper-cased first
// letters of the first name and patronymic, each followed by a dot. A null surname gives an empty
// name, and a null first name drops both initials. An empty string still yields its dot, so three
// empty parts give a space and two dots.
TEST(SignatureNameTest, TheSurnameAndTheInitialsOfWhatIsNotNull) {
    // A default db::Value is the null used for a missing column.
    const db::Value null;
    struct Case {
        db::Value surname, first, patronymic;
        QString name;
    } cases[] = {
        {"Иванова", "мария", "петровна", "Иванова М.П."}, // three parts, initials upper-cased
        {"Иванова", "Мария", null, "Иванова М."},         // two
        {"Иванова", null, null, "Иванова "},              // one
        {"Иванова", null, "Петровна", "Иванова "},        // no first name drops both initials
        {"  Иванова ", " мария", "  петровна ", "Иванова М.П."}, // extra spaces
        {"Иванова", "", "Петровна", "Иванова .П."},              // empty is not null
        {"", "", "", " .."},
        {null, "Мария", "Петровна", ""},
        {null, null, null, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SignatureName(c.surname, c.first, c.patronymic), c.name) << c.name.toStdString();
}

class SignatureTest : public MtTest {};

// The block starts at row 30. Left roles sit at rows 30, 33 and 36 with their names in columns
// 9-13; right roles sit at rows 30 and 33 with names in 22-26. The third left role spans three
// rows, so its captions fall on row 39 instead of one row under a two-row area.
TEST_F(SignatureTest, TheBlockDrawsFiveRolesWithLinesNamesAndUnderCaptions) {
    // The expected names below follow the SignatureName rules: a role given only a surname shows
    // it with a trailing space, and a NULL surname leaves the name cell empty.
    settingsRow(QStringLiteral("famb='Соколова', imb='анна', otchb='Ивановна', famms='Петров', "
                               "imms='Олег', fammat='Кузнецова', famP='Орлова', imp='Нина', "
                               "otchp='Сергеевна', famk=NULL"));
    office::Workbook book;
    office::Sheet& s = book.sheet(0);
    ПодписиМТ(db(), s, 30);
    struct Text {
        int row, col;
        QString text;
        CellRange merge;
    } texts[] = {
        {30, 2, "Бухгалтер", CellRange::of(30, 2, 31, 4)},
        {33, 2, "Врач (диетсестра)", CellRange::of(33, 2, 34, 4)},
        {36, 2, "Ответственный исполнитель", CellRange::of(36, 2, 38, 4)},
        {30, 15, "Повар", CellRange::of(30, 15, 31, 17)},
        {33, 15, "Кладовщик", CellRange::of(33, 15, 34, 17)},
        {30, 9, "Соколова А.И.", CellRange::of(30, 9, 31, 13)},
        {33, 9, "Петров О.", CellRange::of(33, 9, 34, 13)},
        {36, 9, "Кузнецова ", CellRange::of(36, 9, 38, 13)},
        {30, 22, "Орлова Н.С.", CellRange::of(30, 22, 31, 26)},
        {33, 22, "", CellRange::of(33, 22, 34, 26)},
        {32, 6, "(подпись)", CellRange::of(32, 6, 32, 7)},
        {35, 6, "(подпись)", CellRange::of(35, 6, 35, 7)},
        {39, 6, "(подпись)", CellRange::of(39, 6, 39, 7)},
        {32, 19, "(подпись)", CellRange::of(32, 19, 32, 20)},
        {35, 19, "(подпись)", CellRange::of(35, 19, 35, 20)},
    };
    for (const Text& t : texts) {
        EXPECT_EQ(s.text(t.row, t.col), t.text) << t.row << "," << t.col;
        ASSERT_TRUE(s.mergeAt(t.row, t.col)) << t.row << "," << t.col;
        EXPECT_EQ(*s.mergeAt(t.row, t.col), t.merge) << t.row << "," << t.col;
    }
    for (int r : {32, 35, 39})
        EXPECT_EQ(s.text(r, 10), QStringLiteral("(расшифровка подписи)"));
    for (int r : {32, 35})
        EXPECT_EQ(s.text(r, 23), QStringLiteral("(расшифровка подписи)"));
    // The right column has only two roles, so nothing is written under a third.
    EXPECT_TRUE(s.text(39, 23).isEmpty());
    // Lines to sign on: the bottom edges of the line and name areas, thin.
    for (const auto& [r, c] : {std::pair{31, 5}, {31, 9}, {34, 18}, {34, 22}, {38, 5}, {38, 13}})
        EXPECT_EQ(s.style(r, c).bottom, office::BorderLine::Thin) << r << "," << c;
    // Role captions are right-aligned and wrap, names are left-aligned, and the signature captions
    // do not wrap; 8 is the size used when no font setting is stored.
    EXPECT_EQ(s.style(30, 2).hAlign, office::HAlign::Right);
    EXPECT_EQ(s.style(30, 9).hAlign, office::HAlign::Left);
    EXPECT_TRUE(s.style(30, 2).wrap);
    EXPECT_FALSE(s.style(32, 6).wrap);
    EXPECT_DOUBLE_EQ(s.style(30, 2).fontSize, 8);
    EXPECT_DOUBLE_EQ(s.style(32, 10).fontSize, 8);

    // A user font size stored under Schrif replaces 8. Drawn from row 1, the block's captions land
    // on row 10, nine rows down, just as 39 is from 30.
    settings::SaveSetting(settings::SectionUser, QStringLiteral("Schrif"), QStringLiteral("11"));
    office::Workbook sized;
    ПодписиМТ(db(), sized.sheet(0), 1);
    EXPECT_DOUBLE_EQ(sized.sheet(0).style(1, 9).fontSize, 11);
    EXPECT_DOUBLE_EQ(sized.sheet(0).style(10, 10).fontSize, 11);
}

} // namespace
