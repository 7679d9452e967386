// The product groups of food norms when a norm is saved.
#include "savefixture.h"

namespace {

// Fixture for the norm-group cases: two eater types, five products in one unit, and four norms.
// Milk and kefir of the kids' type share a group at 300, rice is alone in its group at 40, and
// staff milk sits in the first group's name at 400. Each case can then check that a group change
// stays within one eater type.
class NormGroupsTest : public SaveTest {
protected:
    // The base SetUp runs first so the database exists. Products are stored before any norm,
    // because norm() looks their keys up by name.
    void SetUp() override {
        SaveTest::SetUp();
        kids = eaterType(QStringLiteral("1-4 кл."));
        staff = eaterType(QStringLiteral("Сотрудники"));
        // All five products share this one unit, so no case depends on a unit difference.
        const std::int64_t kg = unit(QStringLiteral("кг"), 1000);
        for (const char* name : {"Молоко", "Кефир", "Рис", "Яблоки", "Груши"})
            products[QString::fromUtf8(name)] = product(QString::fromUtf8(name), kg);
        // The insert order fixes the row order that rows() reads by key: milk, kefir, rice, staff
        // milk. The cases address these rows as indices 0 to 3 of before.
        milk = norm(kids, QStringLiteral("Молоко"), QStringLiteral("Молочные"), 300);
        kefir = norm(kids, QStringLiteral("Кефир"), QStringLiteral("Молочные"), 300);
        rice = norm(kids, QStringLiteral("Рис"), QStringLiteral("Крупы"), 40);
        // Staff milk carries the same group name as the kids' milk but a different norm. The cases
        // that leave it unchanged show that renames and norm changes never cross eater types.
        staffMilk = norm(staff, QStringLiteral("Молоко"), QStringLiteral("Молочные"), 400);
    }
    // Stores one norm row and returns its key. products[productName] uses std::map::operator[], so
    // an unknown name would insert and use key 0.
    std::int64_t norm(std::int64_t type, const QString& productName, const QString& group,
                      double value) {
        return insert(QStringLiteral("norms"),
                      {{QStringLiteral("id_type_eating"), Id(type)},
                       {QStringLiteral("id_product"), Id(products[productName])},
                       {QStringLiteral("gname"), group},
                       {QStringLiteral("norm"), value}});
    }
    // The editor of a norm of the kids' type; a group in the list is chosen, another typed.
    Editor normEditor(std::int64_t record, const QString& productName, const QString& group,
                      const QString& typedNorm) {
        // Every case edits a norm of the kids' type. Field 0 is always set to that type, whatever
        // type the record had.
        Editor e = editor(8, record);
        pick(e, 0, QStringLiteral("1-4 кл."), kids);
        // Only the two names put in the list below are chosen from it. Any other text, including
        // the single blank of the "no group" case, is typed into the field instead.
        const bool listed = group == QLatin1String("Молочные") || group == QLatin1String("Крупы");
        // Both list entries carry key 0, so the editor can tell them apart only by their text.
        e.fields.list(1, {{QStringLiteral("Молочные"), 0}, {QStringLiteral("Крупы"), 0}});
        // Index 0 and 1 follow the order of the entries set on the line above.
        if (listed)
            e.fields.choose(1, group == QLatin1String("Молочные") ? 0 : 1);
        else
            e.fields.text(1, group);
        // The norm goes in as typed text, so forms such as "40,0" reach the editor's own number
        // parsing.
        e.fields.text(2, typedNorm);
        pick(e, 3, productName, products[productName]);
        return e;
    }
    // Group and norm of each row, in the order of the rows' keys.
    QStringList rows() {
        // Each row becomes "name:group:norm", with "*" in front for the staff type. For example,
        // the staff row prints as "*Молоко:Молочные:400".
        QStringList out;
        for (const auto& row :
             db().query(QStringLiteral("SELECT p.pname,n.gname,n.norm,n.id_type_eating "
                                       "FROM norms AS n JOIN products AS p ON "
                                       "p.id=n.id_product ORDER BY n.id")))
            out << QStringLiteral("%1%2:%3:%4")
                       .arg(row.at(3).toInt64() == staff ? QStringLiteral("*") : QString(),
                            row.at(0).toString(), row.at(1).toString())
                       .arg(row.at(2).toDouble());
        // QString::arg(double) uses the shortest form, so 300.0 prints as "300" and 40.0 as "40".
        // This is what lets "40,0" typed for rice compare equal to before.
        return out;
    }

    // Keys filled by SetUp. kefir and rice double as records to edit, and staffMilk is the highest
    // key the per-case reset keeps.
    std::int64_t kids = 0, staff = 0, milk = 0, kefir = 0, rice = 0, staffMilk = 0;
    std::map<QString, std::int64_t> products;
};

// Expected when a stored row is given a group name not in the list. Yes renames the group for the
// whole type, No moves only the edited row.
const QString NewName = QStringLiteral(
    "Вы ввели новое наименование группы продуктов! Изменить группу продуктов или сохранить как "
    "новую? \"Да\" - изменить уже существующую группу, \"Нет\" - сохранить как новую, \"Отмена\" "
    "- не сохранять.");
// %1 is the name of the group the row ends up in. The prompt is expected only when the typed norm
// differs from that group's norm.
const QString NormChanged = QStringLiteral(
    "Вы изменили норму для группы продуктов \"%1\"! Сохранить для всей группы продуктов? \"Да\" - "
    "сохранить, \"Нет\" - сохранить прежнее значение, \"Отмена\" - не сохранять.");
// Expected when a stored row is switched to another listed group. Yes moves every row of its old
// group, No moves only the edited row.
const QString Moved = QStringLiteral(
    "Вы изменили наименование группы продуктов! Изменить группу продуктов у всех? \"Да\" - "
    "изменить у всех, \"Нет\" - изменить только у выбранного продукта.");

// The cases share one fixture, so the loop below restores the four stored rows before each one.
TEST_F(NormGroupsTest, GroupsAreNamedRenamedAndMovedWithTheirNorms) {
    using A = prompt::Answer;
    // Taken right after SetUp, so it holds the four rows in key order.
    const QStringList before = rows();
    // One save: how to build the editor, the answers queued for its prompts, the prompt texts
    // expected in order, the OK result, and the rows afterwards.
    struct Case {
        const char* name;
        std::function<Editor()> make;
        std::vector<A> answers;
        QStringList asked;
        editors::OkResult result;
        QStringList after; // changed rows only; the others as before
    };
    // Replaces the rows at the given indices and appends the added rows. A new norm takes the next
    // key and sorts last, so for example "Груши:Молочные:300" becomes the fifth entry.
    const auto unchangedBut = [&](std::map<int, QString> changed, QStringList added = {}) {
        QStringList out = before;
        for (const auto& [i, row] : changed)
            out[i] = row;
        return out + added;
    };
    // No is answered where a rename or move should touch only the edited row, and Cancel where
    // nothing should be stored.
    const std::vector<Case> cases = {
        {"no group",
         [&] { return normEditor(0, QStringLiteral("Яблоки"), QStringLiteral(" "), "200"); },
         {},
         {QStringLiteral("Необходимо выбрать группу продуктов из списка или ввести новую!")},
         editors::OkResult::Refused,
         before},
        {"a new row in a new group",
         [&] { return normEditor(0, QStringLiteral("Яблоки"), QStringLiteral("Фрукты"), "200"); },
         {},
         {},
         editors::OkResult::Saved,
         unchangedBut({}, {QStringLiteral("Яблоки:Фрукты:200")})},
        {"a stored row alone in a new group",
         [&] {
             // Kefir keeps 300, equal to its group's norm, so only the new-name prompt is
             // expected. No leaves milk in the old group.
             return normEditor(kefir, QStringLiteral("Кефир"), QStringLiteral("Кисломолочные"),
                               "300");
         },
         {A::No},
         {NewName},
         editors::OkResult::Saved,
         unchangedBut({{1, QStringLiteral("Кефир:Кисломолочные:300")}})},
        {"a group renamed for the type",
         [&] {
             // Same editor as the case before; Yes carries milk, the other kids' row of the group,
             // into the new name too.
             return normEditor(kefir, QStringLiteral("Кефир"), QStringLiteral("Кисломолочные"),
                               "300");
         },
         {A::Yes},
         {NewName},
         editors::OkResult::Saved,
         unchangedBut({{0, QStringLiteral("Молоко:Кисломолочные:300")},
                       {1, QStringLiteral("Кефир:Кисломолочные:300")}})},
        {"a group renamed with the typed norm",
         [&] {
             // 350 differs from the group's 300, so the norm prompt follows the rename, naming the
             // new group. Yes writes 350 to both rows.
             return normEditor(kefir, QStringLiteral("Кефир"), QStringLiteral("Кисломолочные"),
                               "350");
         },
         {A::Yes, A::Yes},
         {NewName, NormChanged.arg(QStringLiteral("Кисломолочные"))},
         editors::OkResult::Saved,
         unchangedBut({{0, QStringLiteral("Молоко:Кисломолочные:350")},
                       {1, QStringLiteral("Кефир:Кисломолочные:350")}})},
        {"a group renamed keeping its norm",
         [&] {
             // No to the norm prompt keeps the group's 300 on both renamed rows, so the typed 350
             // is dropped.
             return normEditor(kefir, QStringLiteral("Кефир"), QStringLiteral("Кисломолочные"),
                               "350");
         },
         {A::Yes, A::No},
         {NewName, NormChanged.arg(QStringLiteral("Кисломолочные"))},
         editors::OkResult::Saved,
         unchangedBut({{0, QStringLiteral("Молоко:Кисломолочные:300")},
                       {1, QStringLiteral("Кефир:Кисломолочные:300")}})},
        {"a rename cancelled at the norm",
         [&] {
             // Cancel at the second prompt undoes the whole save, including the rename already
             // answered Yes.
             return normEditor(kefir, QStringLiteral("Кефир"), QStringLiteral("Кисломолочные"),
                               "350");
         },
         {A::Yes, A::Cancel},
         {NewName, NormChanged.arg(QStringLiteral("Кисломолочные"))},
         editors::OkResult::ClosedUnsaved,
         before},
        {"a row moved alone takes the typed norm to its new group",
         [&] { return normEditor(kefir, QStringLiteral("Кефир"), QStringLiteral("Крупы"), "300"); },
         {A::No, A::Yes},
         {Moved, NormChanged.arg(QStringLiteral("Крупы"))},
         editors::OkResult::Saved,
         unchangedBut(
             {{1, QStringLiteral("Кефир:Крупы:300")}, {2, QStringLiteral("Рис:Крупы:300")}})},
        {"a row moved alone takes its new group's norm",
         [&] { return normEditor(kefir, QStringLiteral("Кефир"), QStringLiteral("Крупы"), "300"); },
         {A::No, A::No},
         {Moved, NormChanged.arg(QStringLiteral("Крупы"))},
         editors::OkResult::Saved,
         unchangedBut({{1, QStringLiteral("Кефир:Крупы:40")}})},
        {"a group moved whole takes its new group's norm",
         [&] { return normEditor(kefir, QStringLiteral("Кефир"), QStringLiteral("Крупы"), "40"); },
         {A::Yes},
         {Moved},
         editors::OkResult::Saved,
         unchangedBut(
             {{0, QStringLiteral("Молоко:Крупы:40")}, {1, QStringLiteral("Кефир:Крупы:40")}})},
        {"a new row with a norm for its group",
         [&] { return normEditor(0, QStringLiteral("Груши"), QStringLiteral("Молочные"), "250"); },
         {A::Yes},
         {NormChanged.arg(QStringLiteral("Молочные"))},
         editors::OkResult::Saved,
         unchangedBut({{0, QStringLiteral("Молоко:Молочные:250")},
                       {1, QStringLiteral("Кефир:Молочные:250")}},
                      {QStringLiteral("Груши:Молочные:250")})},
        {"a new row taking its group's norm",
         [&] { return normEditor(0, QStringLiteral("Груши"), QStringLiteral("Молочные"), "250"); },
         {A::No},
         {NormChanged.arg(QStringLiteral("Молочные"))},
         editors::OkResult::Saved,
         unchangedBut({}, {QStringLiteral("Груши:Молочные:300")})},
        {"the group's norm typed with a comma",
         [&] { return normEditor(rice, QStringLiteral("Рис"), QStringLiteral("Крупы"), "40,0"); },
         {},
         {},
         editors::OkResult::Saved,
         before},
    };
    // Runs each case from the same starting rows and records which prompts appeared.
    for (const Case& c : cases) {
        // Puts the case name into any failure message from this iteration.
        SCOPED_TRACE(c.name);
        // Removes every row a previous case added. Keys above staffMilk can only come from the
        // cases.
        db().execute(QStringLiteral("DELETE FROM norms WHERE id>?"), {Id(staffMilk)});
        // Puts back each stored row's group and norm: rice gets Крупы and 40, staff milk gets
        // Молочные and 400, and the rest get Молочные and 300.
        db().execute(QStringLiteral("UPDATE norms SET gname=iif(id=?,'Крупы','Молочные'),"
                                    "norm=iif(id=?,40,iif(id=?,400,300))"),
                     {Id(rice), Id(rice), Id(staffMilk)});
        // Stops if the reset does not give back before, since every expected list is built from
        // it.
        ASSERT_EQ(rows(), before);
        // The editor is built after the reset, so it reads the restored rows.
        Editor e = c.make();
        // Cleared after the editor is built, so texts() holds only the prompts raised by ok().
        prompts->clear();
        // Answers are handed out in queue order, one per prompt, matching the order of asked.
        for (A a : c.answers)
            prompts->queueAnswer(a);
        // Prompts and row contents are checked even when the result differs, to show how far the
        // save went.
        EXPECT_EQ(ok(e), c.result);
        EXPECT_EQ(texts(), c.asked);
        // Rows are compared whole, so a change to any untouched row, staff milk included, fails
        // the case.
        EXPECT_EQ(rows(), c.after);
    }
}

} // namespace
