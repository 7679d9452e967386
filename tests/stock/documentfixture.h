#pragma once

#include "bookfixture.h"

#include "editors/editorfields.h"
#include "stock/documentsave.h"

#include <QDateTime>

// A stock document in the editor without its window: its session and header fields.
class DocumentTest : public BookTest {
protected:
    // A new document of the kind with its number, date and time filled.
    stock::DocumentSession newDocument(int kind, const QString& number,
                                       const QDate& date = QDate(2026, 3, 15)) {
        stock::DocumentSession s(kind);
        s.modifiedFlag = -1;
        fields = editors::FieldTable();
        fields.text(0, number);
        fields.moment(1, QDateTime(date, QTime(9, 5)));
        fields.moment(2, QDateTime(date, QTime(9, 5)));
        if (kind == 28)
            fields.moment(1, QDateTime(date, QTime()));
        return s;
    }
    long long headers(const QString& table) { return rows(table); }
    // Makes every change of a table fail, as a locked or damaged file would.
    void failWritesTo(const QString& table) {
        for (const char* op : {"INSERT", "UPDATE"})
            db().executeScript(QStringLiteral("CREATE TEMP TRIGGER fail_%1_%2 BEFORE %2 ON %1 "
                                              "BEGIN SELECT RAISE(ABORT,'disk I/O error'); END")
                                   .arg(table, QString::fromLatin1(op)));
    }

    editors::FieldTable fields;
};
