/*
 * Checks the tables that BuildWindowModeTables gives for each window mode: table name, key field,
 * mode column and singular and plural captions. A sample of modes is compared with expected
 * values, and the caption passed in reappears as both captions of mode 55. Then the modes whose
 * captions differ are counted, and mode columns from 71 up to ModeColumnCount are checked to be
 * zero.
 */
#include "core/windowmodes.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowModes, TablesHoldEveryModeAsListed) {
    const core::WindowModeTables t = core::BuildWindowModeTables(QStringLiteral("Объем"));
    struct Row {
        int mode;
        const char* table;
        const char* key;
        int column;
        const char* singular;
        const char* plural;
    };
    // Empty strings mark a mode with no table, key or caption; mode 70 is empty in every table.
    const Row rows[] = {
        {0, "type_meal", "id", 0, "Категория блюд", "Категории блюд"},
        {4, "recipes", "id", 1, "Рецептуры", "Рецептуры"},
        {24, "receipt", "id", 0, "Приход", "Приход"},
        {32, "card_recipes", "id", 3, "Технологические карты", "Технологические карты"},
        {33, "", "", 0, "Расчет продуктов", "Расчет продуктов"},
        {34, "INF", "IDLU", 1, "Организация", ""},
        {41, "nameTable", "IDNT", 0, "", ""},
        {55, "sobblud", "idso", 0, "Объем", "Объем"},
        {59, "rasps_call", "idrc", 0, "Распределение пищевых веществ и энергии",
         "Распределение пищевых веществ и энергии"},
        {62, "vidzhir", "IDzhir", 0, "Вид фритюрного жира", "Виды фритюрных жиров"},
        {68, "uchzhir", "IDuchzh", 0, "Использование фритюрных жиров",
         "Использование фритюрных жиров"},
        {70, "", "", 0, "", ""},
    };
    for (const Row& r : rows) {
        const auto i = static_cast<std::size_t>(r.mode);
        EXPECT_EQ(t.TableNames[i], QString::fromUtf8(r.table)) << r.mode;
        EXPECT_EQ(t.KeyFields[i], QString::fromUtf8(r.key)) << r.mode;
        EXPECT_EQ(t.ModeColumns[i], r.column) << r.mode;
        EXPECT_EQ(t.SingularCaptions[i], QString::fromUtf8(r.singular)) << r.mode;
        EXPECT_EQ(t.PluralCaptions[i], QString::fromUtf8(r.plural)) << r.mode;
    }
    int differing = 0;
    // Only six of all WindowModeCount modes have a plural caption different from the singular one;
    // the listed mode 34 counts because its plural caption is empty.
    for (int m = 0; m < core::WindowModeCount; ++m)
        if (t.SingularCaptions[static_cast<std::size_t>(m)] !=
            t.PluralCaptions[static_cast<std::size_t>(m)])
            ++differing;
    EXPECT_EQ(differing, 6); // modes 0, 1, 34, 62, 63 and 64
    // Mode columns are held for more entries than the listed modes, and every entry past mode 70
    // is zero.
    for (int m = 71; m < core::ModeColumnCount; ++m)
        EXPECT_EQ(t.ModeColumns[static_cast<std::size_t>(m)], 0);
}

} // namespace
