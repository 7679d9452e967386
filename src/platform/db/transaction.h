#pragma once

#include <QString>

namespace db {

class Database;

// Runs a command that writes several rows as one whole: rolled back on destruction unless
// commit() was called. Guards nest: an inner guard becomes a savepoint of the outer one.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();

private:
    Database& m_db;
    QString m_savepoint; // empty for the outermost guard
    bool m_done = false;
};

} // namespace db
