// The lines of a menu-requirement's working copy rewritten from the record editor.
#include "savefixture.h"

#include "editors/requirementquantities.h"

#include "core/globals.h"

namespace {

// Builds one requirement (idm1 1) with lines for two products, two eater types, two dishes and two
// meals, then checks what the record editor's save writes back to menutr_point1.
class RequirementSaveTest : public SaveTest {
protected:
    void SetUp() override {
        SaveTest::SetUp();
        grams = unit(QStringLiteral("г"), 1);
        // The two products differ only in rule_okr. With 1, the egg's scaled 29.7 is saved as the
        // whole number 30; with 2, semolina keeps fractions such as 0.2.
        tenths = product(QStringLiteral("Крупа манная"), grams, {{QStringLiteral("rule_okr"), 2}});
        wholes = product(QStringLiteral("Яйцо"), grams, {{QStringLiteral("rule_okr"), 1}});
        kids = eaterType(QStringLiteral("1-4 кл."));
        staff = eaterType(QStringLiteral("Сотрудники"));
        porridge = card(QStringLiteral("Каша манная"));
        omelette = card(QStringLiteral("Омлет"));
        breakfast = meal(QStringLiteral("Завтрак"));
        snack = meal(QStringLiteral("Полдник"));
    }
    // Inserts one line of requirement 1. q holds kol, kolv, kolN and kolNv in that order, which is
    // also the order quantities() prints them in.
    std::int64_t line(std::int64_t type, std::int64_t dish, std::int64_t mealId,
                      std::int64_t productId, double output, std::array<double, 4> q) {
        return insert(QStringLiteral("menutr_point1"),
                      {{QStringLiteral("idm1"), 1},
                       {QStringLiteral("id_type_eating"), Id(type)},
                       {QStringLiteral("id_card"), Id(dish)},
                       {QStringLiteral("id_eating"), Id(mealId)},
                       {QStringLiteral("id_product"), Id(productId)},
                       {QStringLiteral("output"), output},
                       {QStringLiteral("kol"), q[0]},
                       {QStringLiteral("kolv"), q[1]},
                       {QStringLiteral("kolN"), q[2]},
                       {QStringLiteral("kolNv"), q[3]}});
    }
    // Reads a line back as "output: kol kolv kolN kolNv". arg(double) uses its default %g format,
    // so 600.0 prints as 600 and 12.5 as 12.5. The row must exist.
    QString quantities(std::int64_t id) {
        const auto row = db().queryFirst(
            QStringLiteral("SELECT output,kol,kolv,kolN,kolNv FROM menutr_point1 WHERE idmp1=?"),
            {Id(id)});
        return QStringLiteral("%1: %2 %3 %4 %5")
            .arg(row->at(0).toDouble())
            .arg(row->at(1).toDouble())
            .arg(row->at(2).toDouble())
            .arg(row->at(3).toDouble())
            .arg(row->at(4).toDouble());
    }
    // Points the editor at requirement 1 and at one line. A zero type, meal or product makes the
    // save reach rows with any value there, and the cases below rely on this.
    Editor lineEditor(int mode, std::int64_t type, std::int64_t dish, std::int64_t mealId,
                      std::int64_t productId) {
        Editor e = editor(mode);
        e.request.WorkingRequirementId = 1;
        e.request.RequirementEaterTypeId = type;
        e.request.RequirementCardId = dish;
        e.request.RequirementMealId = mealId;
        e.request.RequirementProductId = productId;
        return e;
    }

    // All are zero until SetUp inserts the records.
    std::int64_t grams = 0, tenths = 0, wholes = 0, kids = 0, staff = 0, porridge = 0, omelette = 0,
                 breakfast = 0, snack = 0;
};

TEST_F(RequirementSaveTest, ANewOutputScalesTheDishesLinesByTheRoundedRatio) {
    const std::int64_t semolina = line(kids, porridge, breakfast, tenths, 200, {40, 800, 36, 720});
    const std::int64_t egg = line(kids, porridge, breakfast, wholes, 300, {90, 1800, 90, 1800});
    const std::int64_t atSnack = line(kids, porridge, snack, tenths, 200, {40, 800, 36, 720});
    const std::int64_t forStaff = line(staff, porridge, breakfast, tenths, 200, {40, 800, 36, 720});
    struct Case {
        std::int64_t mealId;
        QString typed;
        QStringList after; // semolina, egg, at the snack, for the staff
    };
    // Each line is scaled by the typed output over its own output. At breakfast, semolina's
    // 150/200 = 0.75 turns 40 into 30, and the egg's 150/300 = 0.5 turns 90 into 45. The snack
    // line is outside the meal filter. Meal 0 in the second case reaches the snack line, but the
    // staff line never changes because the type is kids.
    const Case cases[] = {
        {breakfast,
         QStringLiteral("150"),
         {"150: 30 600 27 540", "150: 45 900 45 900", "200: 40 800 36 720", "200: 40 800 36 720"}},
        // 100 of 300 is 0.33: the egg's 90 gives 29.7, raised to whole eggs.
        {0,
         QStringLiteral("100"),
         {"100: 20 400 18 360", "100: 30 594 30 594", "100: 20 400 18 360", "200: 40 800 36 720"}},
    };
    for (const Case& c : cases) {
        // Restores every line to 200 or 300 and its starting quantities, so each case scales from
        // those values and not from what the previous case saved.
        db().execute(
            QStringLiteral("UPDATE menutr_point1 SET output=iif(id_product=?,300,200),"
                           "kol=iif(id_product=?,90,40),kolv=iif(id_product=?,1800,800),"
                           "kolN=iif(id_product=?,90,36),kolNv=iif(id_product=?,1800,720)"),
            {Id(wholes), Id(wholes), Id(wholes), Id(wholes), Id(wholes)});
        // Mode 45 takes the new output from field 0. Product 0 lets both products of the dish be
        // rescaled.
        Editor e = lineEditor(45, kids, porridge, c.mealId, 0);
        e.fields.text(0, c.typed);
        ASSERT_EQ(ok(e), editors::OkResult::Saved);
        EXPECT_EQ((QStringList{quantities(semolina), quantities(egg), quantities(atSnack),
                               quantities(forStaff)}),
                  c.after);
        EXPECT_EQ(core::globals().RequirementModified, -1);
    }
    Editor unchanged = lineEditor(45, kids, porridge, breakfast, 0);
    // With Modified cleared, the save still succeeds, and the flag ends at 0 although the loop
    // left it at -1.
    unchanged.state.Modified = false;
    ASSERT_EQ(ok(unchanged), editors::OkResult::Saved);
    EXPECT_EQ(core::globals().RequirementModified, 0);
}

TEST_F(RequirementSaveTest, AProductLineOfOneTypeIsItsOwnRow) {
    const std::int64_t own = line(kids, porridge, breakfast, tenths, 200, {40, 800, 36, 720});
    const std::int64_t otherDish = line(kids, omelette, breakfast, tenths, 200, {5, 100, 5, 100});
    // Mode 46 edits one product line. Fields 1, 2, 4 and 5 feed kol, kolv, kolN and kolNv.
    Editor e = lineEditor(46, kids, porridge, breakfast, tenths);
    // "12,5" is read with a decimal comma as 12.5. The non-number in field 5 is stored as 0, and
    // output stays at 200.
    e.fields.text(1, QStringLiteral("12,5"));
    e.fields.text(2, QStringLiteral("250"));
    e.fields.text(4, QStringLiteral("10"));
    e.fields.text(5, QStringLiteral("нет"));
    ASSERT_EQ(ok(e), editors::OkResult::Saved);
    EXPECT_EQ(quantities(own), QStringLiteral("200: 12.5 250 10 0"));
    // The omelette line shares type, meal and product but not the dish, so it is untouched.
    EXPECT_EQ(quantities(otherDish), QStringLiteral("200: 5 100 5 100"));
}

TEST_F(RequirementSaveTest, TotalsOfEveryTypeAreSpreadByTheSharesShown) {
    // 20 portions each: 3 g a portion for the kids, 2 g for the staff.
    const std::int64_t forKids = line(kids, porridge, breakfast, tenths, 200, {3, 60, 3, 60});
    const std::int64_t forStaff = line(staff, porridge, breakfast, tenths, 200, {2, 40, 2, 40});
    // Type 0 lets the save reach both eater types' rows. The shares are built from the rows the
    // line shows.
    Editor e = lineEditor(46, 0, porridge, breakfast, tenths);
    const editors::RequirementLine shown{0, porridge, breakfast, tenths, 1};
    e.state.RequirementLineShares = editors::BuildShares(
        editors::RequirementRowsOf(editors::ReadRequirementRowSet(shown, false)), {5, 100, 5, 100});
    // Only totals are typed. The results match a 60 to 40 split, which is the rows' kolv: kolv 10
    // becomes 6 and 4, and kolNv 5 becomes 3 and 2. The per-portion columns come out as those
    // totals over 20 portions, so the kids' kolN of 3/20 = 0.15 is stored as 0.2.
    e.fields.text(2, QStringLiteral("10"));
    e.fields.text(5, QStringLiteral("5"));
    ASSERT_EQ(ok(e), editors::OkResult::Saved);
    EXPECT_EQ(quantities(forKids), QStringLiteral("200: 0.3 6 0.2 3"));
    EXPECT_EQ(quantities(forStaff), QStringLiteral("200: 0.2 4 0.1 2"));
}

} // namespace
