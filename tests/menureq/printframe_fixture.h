#pragma once

// A day menu, its posted menu-requirement and the templates a print reads, in a fresh data
// folder; the documents shown and the status texts are recorded instead of shown.
#include "refbooks/bookfixture.h"

#include "core/printregistry.h"
#include "core/statustext.h"
#include "menureq/print/printframe.h"
#include "office/documentopener.h"
#include "office/workbook.h"
#include "settings/appsettings.h"
#include "settings/datafolder.h"
#include "support/readableprint.h"
#include "templatecatalog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// The signature block under a menu-requirement form, from "Бухгалтер" to the last "(подпись)",
// stands on one page down with the rows above it, and whole on the first page across: no
// break of ours falls among its rows or just above them, nor left of its last column.
inline void ExpectSignaturesWholeOnTheFirstPageAcross(const office::Sheet& s) {
    int top = 0, bottom = 0, right = 0;
    for (int row = 1; row <= s.rowCount(); ++row)
        for (const office::Sheet::Cell& c : s.rowCells(row)) {
            const QString text = s.text(row, c.col);
            if (text == QStringLiteral("Бухгалтер") && top == 0)
                top = row;
            if (top > 0 && text == QStringLiteral("(подпись)"))
                bottom = row;
            if (top > 0 && !text.isEmpty()) {
                const auto merge = s.mergeAt(row, c.col);
                right = std::max(right, merge ? merge->right : c.col);
            }
        }
    ASSERT_GT(top, 0) << "no signature block";
    for (int row : s.pageSetup().rowBreaks)
        EXPECT_FALSE(row > top - 3 && row <= bottom)
            << "a page break before row " << row << " cuts the signatures of rows " << top << " to "
            << bottom;
    for (int col : s.pageSetup().columnBreaks)
        EXPECT_GT(col, right) << "a page across from column " << col
                              << " cuts the signatures up to column " << right;
}

class RequirementPrintTest : public BookTest {
protected:
    void SetUp() override {
        BookTest::SetUp();
        QDir(m_folder.path()).mkpath(QStringLiteral("Документы"));
        QDir(m_folder.path()).mkpath(QStringLiteral("Шаблоны"));
        m_previousOpener = office::setDocumentOpener([this](const QString& path) {
            shown << path;
            return true;
        });
        m_previousSink = core::SetStatusTextSink([this](const QString& text) { status << text; });
        // The prints as the program runs them: with the cost per eater and the signatures.
        menureq::RegisterRequirementPrints();
        menu = menuType(QStringLiteral("Основное"));
        day = dayMenu(QDate(2026, 3, 10), menu);
        requirement = postedRequirement(day);
    }
    void TearDown() override {
        office::setDocumentOpener(m_previousOpener);
        core::SetStatusTextSink(m_previousSink);
        BookTest::TearDown();
    }

    // Starts over on an empty data folder, for a table of cases in one test.
    void fresh() {
        TearDown();
        QDir folder(m_folder.path());
        for (const QString& entry : folder.entryList(QDir::NoDotAndDotDot | QDir::AllEntries))
            QFileInfo(folder.filePath(entry)).isDir()
                ? static_cast<void>(QDir(folder.filePath(entry)).removeRecursively())
                : static_cast<void>(QFile::remove(folder.filePath(entry)));
        shown.clear();
        status.clear();
        m_prompts->clear();
        SetUp();
    }
    QString documents() const { return m_folder.file(QStringLiteral("Документы")); }
    void writeTemplate(const QString& name) {
        ASSERT_TRUE(templates::WriteTemplate(m_folder.file(QStringLiteral("Шаблоны")),
                                             name + QStringLiteral(".xlsx")));
    }
    void user(const QString& key, const QString& value) {
        settings::SaveSetting(settings::SectionUser, key, value);
    }

    std::int64_t dayMenu(const QDate& date, std::int64_t menuTypeId, int grouping = 2) {
        db().update(QStringLiteral("type_menu"), QStringLiteral("id"), Id(menuTypeId),
                    {{QStringLiteral("status"), grouping}});
        return add(QStringLiteral("day_menu"),
                   {{QStringLiteral("ddate"), db::Value::fromDate(date)},
                    {QStringLiteral("nom"), QStringLiteral("12")},
                    {QStringLiteral("SUM"), 1000.0},
                    {QStringLiteral("id_type_menu"), Id(menuTypeId)}});
    }
    std::int64_t meal(const QString& name) {
        return add(QStringLiteral("eating"), {{QStringLiteral("ename"), name}});
    }
    std::int64_t staffType(const QString& shortName) {
        const auto t = eaterType(shortName, menu);
        db().update(QStringLiteral("type_eating"), QStringLiteral("id"), Id(t),
                    {{QStringLiteral("pes"), -1}});
        return t;
    }
    // A dish of the day menu at a meal, eaten by the types given with their numbers.
    std::int64_t dish(std::int64_t cardId, std::int64_t mealId,
                      const std::vector<std::pair<std::int64_t, int>>& eaters) {
        const auto point =
            add(QStringLiteral("day_menu_point"), {{QStringLiteral("id_day_menu"), Id(day)},
                                                   {QStringLiteral("id_card_recipe"), Id(cardId)},
                                                   {QStringLiteral("id_eating"), Id(mealId)}});
        for (const auto& [type, quantity] : eaters)
            add(QStringLiteral("quantity_eating"),
                {{QStringLiteral("id_day_menu_point"), Id(point)},
                 {QStringLiteral("id_type_eating"), Id(type)},
                 {QStringLiteral("quantity"), quantity}});
        return point;
    }
    std::int64_t postedRequirement(std::int64_t dayMenuId) {
        const auto r = add(QStringLiteral("MENUTR"), {{QStringLiteral("status"), -1}});
        add(QStringLiteral("MENUTM"),
            {{QStringLiteral("IDM"), Id(r)}, {QStringLiteral("ID_day_menu"), Id(dayMenuId)}});
        return r;
    }
    // One posted line: grams per portion gross and net, and the quantity for all eaters.
    std::int64_t post(std::int64_t productId, std::int64_t cardId, std::int64_t mealId,
                      std::int64_t typeId, int outputGrams, double kol, double kolN, double kolv,
                      double kolNv) {
        return add(QStringLiteral("MENUTR_POINT"), {{QStringLiteral("IDM"), Id(requirement)},
                                                    {QStringLiteral("id_product"), Id(productId)},
                                                    {QStringLiteral("id_card"), Id(cardId)},
                                                    {QStringLiteral("id_eating"), Id(mealId)},
                                                    {QStringLiteral("id_type_eating"), Id(typeId)},
                                                    {QStringLiteral("output"), outputGrams},
                                                    {QStringLiteral("kol"), kol},
                                                    {QStringLiteral("kolN"), kolN},
                                                    {QStringLiteral("kolv"), kolv},
                                                    {QStringLiteral("kolNv"), kolNv}});
    }
    core::PrintArgs args(bool brutto = false, bool quiet = false) const {
        return {{QStringLiteral("DayMenuId"), static_cast<qlonglong>(day)},
                {QStringLiteral("RequirementId"), static_cast<qlonglong>(requirement)},
                {QStringLiteral("Brutto"), brutto},
                {QStringLiteral("Quiet"), quiet}};
    }
    // The workbook the last print showed.
    office::Workbook lastShown() const { return ReadablePrint(shown.last()); }

    std::int64_t menu = 0, day = 0, requirement = 0;
    QStringList shown;
    QStringList status;

private:
    office::DocumentOpener m_previousOpener;
    core::StatusTextSink m_previousSink;
};
