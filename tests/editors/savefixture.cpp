/*
 * Helpers for save tests build an editor as the record editor would open it, run its OK command
 * against the test database with scripted answers, and insert the rows that tests need. editor()
 * sets the request, the mode and the field layout, marks the state modified, and loads the edited
 * row only for a positive record id. ok() wraps the editor in a SaveRun. Its hooks take answers
 * from the eaterChoices and planMenuChoices queues and log every opened book in openedBooks. Each
 * insert helper returns the new row's id so tests can link records.
 */
#include "savefixture.h"

#include "editors/editorvalues.h"
#include "editors/layoutcontext.h"
#include "editors/okcommand.h"
#include "editors/recordquery.h"

#include "core/globals.h"

SaveTest::Editor SaveTest::editor(int mode, std::int64_t recordId, int copyFlag) {
    Editor e;
    e.request = request(mode, recordId, copyFlag);
    e.state.EditorMode = mode;
    // The state starts as modified so that a save writes. Tests clear the flag to check the
    // unchanged path.
    e.state.Modified = true;
    editors::LayoutInputs in;
    in.mode = mode;
    in.RecordId = recordId;
    in.CopyFlag = copyFlag;
    // Only the FieldLayout part of the state is overwritten, which keeps the mode and flag set
    // above.
    static_cast<editors::FieldLayout&>(e.state) =
        editors::BuildFieldLayout(mode, editors::ReadLayoutContext(in));
    // A zero or negative id means a new record, so no row is queried.
    if (recordId > 0) {
        editors::RecordQueryInputs q;
        q.mode = mode;
        q.RecordId = recordId;
        e.state.RecordSql = editors::BuildRecordQuery(q, core::globals().Modes);
        e.state.EditedRow = editors::QueryRows(e.state.RecordSql.sql, e.state.RecordSql.params);
    }
    return e;
}

editors::OkResult SaveTest::ok(Editor& e) {
    editors::SaveRun run(e.state, e.request, e.fields, db());
    // Pops the next scripted answer. An empty queue gives an empty optional, meaning no choice was
    // made.
    const auto next = [](auto& queue) {
        std::optional<std::int64_t> answer;
        if (!queue.empty()) {
            answer = queue.front();
            queue.pop_front();
        }
        return answer;
    };
    run.hooks.chooseEaterType = [&](std::int64_t) { return next(eaterChoices); };
    run.hooks.openBook = [&](int mode) { openedBooks.push_back(mode); };
    planmenu::PlanCopyHooks plans;
    plans.choosePlanMenu = [&](std::int64_t, std::int64_t) { return next(planMenuChoices); };
    // Opening the eater-type book is logged as mode 3 in the same list that openBook fills.
    plans.openEaterTypes = [&] { openedBooks.push_back(3); };
    return editors::RunOkCommand(run, plans);
}

std::int64_t SaveTest::eaterType(const QString& shortName, int status, std::int64_t menuTypeId) {
    // The full name is the short name plus a fixed suffix, so both name columns are filled.
    return insert(QStringLiteral("type_eating"),
                  {{QStringLiteral("ename"), shortName + QStringLiteral(" (полное)")},
                   {QStringLiteral("shname"), shortName},
                   {QStringLiteral("status"), status},
                   {QStringLiteral("id_type_menu"), Id(menuTypeId)}});
}

std::int64_t SaveTest::menuType(const QString& name, int status) {
    return insert(QStringLiteral("type_menu"),
                  {{QStringLiteral("tname"), name}, {QStringLiteral("status"), status}});
}

std::int64_t SaveTest::meal(const QString& name) {
    return insert(QStringLiteral("eating"), {{QStringLiteral("ename"), name}});
}

std::int64_t SaveTest::category(const QString& name) {
    return insert(QStringLiteral("type_meal"), {{QStringLiteral("tname"), name}});
}

std::int64_t SaveTest::vitamin(const QString& shortName) {
    return insert(QStringLiteral("vitamin"),
                  {{QStringLiteral("vname"), QStringLiteral("Витамин ") + shortName},
                   {QStringLiteral("shname"), shortName}});
}

std::int64_t SaveTest::receipt(const QDate& date, int status) {
    return insert(QStringLiteral("receipt"), {{QStringLiteral("rdate"), db::Value::fromDate(date)},
                                              {QStringLiteral("status"), status}});
}

std::int64_t SaveTest::batch(std::int64_t productId, double quantity, std::int64_t receiptId,
                             db::Fields more) {
    // Product, quantity, receipt and a cost of 10 are appended after the caller's fields. IDSS
    // gets 1 only when the caller did not give one.
    more.emplace_back(QStringLiteral("id_product"), Id(productId));
    more.emplace_back(QStringLiteral("quantity"), quantity);
    more.emplace_back(QStringLiteral("id_receipt"), Id(receiptId));
    more.emplace_back(QStringLiteral("cost"), 10.0);
    bool store = false;
    for (const auto& [name, v] : more)
        store = store || name == QLatin1String("IDSS");
    if (!store)
        more.emplace_back(QStringLiteral("IDSS"), 1);
    return insert(QStringLiteral("storage"), more);
}

std::int64_t SaveTest::expenseDocument(const QDate& date, int status) {
    return insert(
        QStringLiteral("expence_docum"),
        {{QStringLiteral("ddate"), db::Value::fromDate(date)}, {QStringLiteral("status"), status}});
}

std::int64_t SaveTest::writeOff(const QDate& date, int status) {
    return insert(QStringLiteral("spisanie"), {{QStringLiteral("wdate"), db::Value::fromDate(date)},
                                               {QStringLiteral("status"), status}});
}

void SaveTest::pick(Editor& e, int field, const QString& text, std::int64_t id) {
    e.fields.list(field, {{text, id}}, id);
}

long long SaveTest::count(db::Database& database, const QString& sql, const db::Params& params) {
    // Returns the query's scalar result as a 64-bit integer.
    return database.scalar(sql, params).toInt64();
}
