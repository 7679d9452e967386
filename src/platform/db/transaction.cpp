/*
 * Keeps a set of writes together for the object's lifetime. The constructor starts an immediate
 * transaction, or a uniquely named savepoint when one is already open, so guards nest. The
 * destructor undoes everything unless commit() ran, and commit() marks the guard done.
 */
#include "transaction.h"

#include "database.h"

#include <atomic>

namespace db {

namespace {
std::atomic<int> savepointCounter{0};
}

Transaction::Transaction(Database& db) : m_db(db) {
    if (m_db.inTransaction()) {
        // The shared atomic counter gives each nested guard its own name, such as guard_1 and then
        // guard_2, even across threads.
        m_savepoint = QStringLiteral("guard_%1").arg(++savepointCounter);
        m_db.executeScript(QStringLiteral("SAVEPOINT ") + m_savepoint);
    } else {
        m_db.executeScript(QStringLiteral("BEGIN IMMEDIATE"));
    }
}

Transaction::~Transaction() {
    if (m_done)
        return;
    try {
        if (m_savepoint.isEmpty()) {
            if (m_db.inTransaction())
                m_db.executeScript(QStringLiteral("ROLLBACK"));
        } else {
            // ROLLBACK TO leaves the savepoint standing, so RELEASE follows to drop it from the
            // outer transaction.
            m_db.executeScript(QStringLiteral("ROLLBACK TO ") + m_savepoint +
                               QStringLiteral("; RELEASE ") + m_savepoint);
        }
    } catch (const Error&) {
        // Nothing more can be done while unwinding; the engine has undone what it could.
    }
}

void Transaction::commit() {
    if (m_done)
        return;
    if (m_savepoint.isEmpty())
        m_db.executeScript(QStringLiteral("COMMIT"));
    else
        m_db.executeScript(QStringLiteral("RELEASE ") + m_savepoint);
    m_done = true;
}

} // namespace db
