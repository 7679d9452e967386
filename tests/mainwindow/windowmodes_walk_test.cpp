/*
 * Collects every table and field that the creation, upgrade and add-column lists declare, then
 * walks each window mode descriptor in order against that map. Each mode must sit at the index its
 * number names and open a registered window class. Any book it requires must have a table. A mode
 * without a table carries no key or date field. A mode with a table must name a declared table, a
 * key field that exists in it, and a date field only if that field is date-typed.
 */
#include "mainwindow/windows.h"

#include "core/windowmodes.h"
#include "core/windowregistry.h"
#include "database/schema.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Every table the schema declares, by name without regard to case, with its fields and
// whether each holds a date.
std::map<QString, std::map<QString, bool>> DeclaredTables() {
    std::map<QString, std::map<QString, bool>> tables;
    auto take = [&tables](const database::TableDefinition& def) {
        // Names are case-folded, so a table or field declared in more than one place merges into
        // one entry, and the date flag written last wins.
        auto& fields = tables[def.name.toCaseFolded()];
        for (const database::FieldDefinition& f : def.fields)
            fields[f.name.toCaseFolded()] = f.type == db::JetType::Date;
    };
    for (int n = 1; n <= database::CreationTableCount; ++n) {
        database::TableDefinition def;
        // Numbers for which the definition call returns false are skipped.
        if (database::DefineCreationTable(n, def))
            take(def);
    }
    for (int n = 1; n <= database::UpgradeTableCount; ++n) {
        database::TableDefinition def;
        if (database::DefineUpgradeTable(n, def))
            take(def);
    }
    for (const database::AddColumnEntry& entry : database::AddColumnList())
        for (const database::AddedColumn& c : entry.columns)
            tables[entry.table.toCaseFolded()][c.field.name.toCaseFolded()] =
                c.field.type == db::JetType::Date;
    return tables;
}

TEST(WindowModeWalk, EveryModeOpensARegisteredClassOnATableTheSchemaDeclares) {
    // Registration has to happen first, or the class lookup below fails for every mode.
    mainwindow::RegisterAllWindows();
    const auto tables = DeclaredTables();
    const auto& modes = core::AllModeDescriptors();
    // ASSERT ends the test here, because a size mismatch would index past the end of the
    // descriptor list.
    ASSERT_EQ(static_cast<int>(modes.size()), core::WindowModeCount);
    for (int number = 0; number < core::WindowModeCount; ++number) {
        const core::ModeDescriptor& d = modes[static_cast<std::size_t>(number)];
        SCOPED_TRACE(number);
        EXPECT_EQ(core::ModeNumber(d.mode), number);
        EXPECT_TRUE(core::IsWindowClassRegistered(d.windowClass)) << d.windowClass.toStdString();
        for (const core::WindowMode book : d.requiredBooks)
            EXPECT_FALSE(core::Describe(book).table.isEmpty()) << core::ModeNumber(book);
        if (d.table.isEmpty()) {
            EXPECT_TRUE(d.keyField.isEmpty());
            EXPECT_TRUE(d.dateField.isEmpty());
            continue;
        }
        const auto table = tables.find(d.table.toCaseFolded());
        // ASSERT stops before the end iterator would be dereferenced.
        ASSERT_NE(table, tables.end()) << d.table.toStdString();
        EXPECT_TRUE(table->second.count(d.keyField.toCaseFolded())) << d.keyField.toStdString();
        if (!d.dateField.isEmpty()) {
            const auto date = table->second.find(d.dateField.toCaseFolded());
            ASSERT_NE(date, table->second.end()) << d.dateField.toStdString();
            EXPECT_TRUE(date->second) << d.dateField.toStdString();
        }
    }
}

} // namespace
