#include "core/comboautocomplete.h"
#include "core/filllist.h"
#include "core/stockbatchlist.h"
#include "corefixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

#include "db/sqlfunctions.h"
#include "vb/clock.h"
#include "vb/vb.h"

namespace {

// Products whose names sort differently by case and blanks, batches of one product on
// dates whose texts sort by day first, a receipt and an opening balance of one day, two
// receipts of one day, and batches that must not be listed. Today is 15.03.2026.
class StockBatchListTest : public CoreDbTest {
protected:
    void SetUp() override {
        CoreDbTest::SetUp();
        db().executeScript(QStringLiteral(R"SQL(
INSERT INTO products (id, pname) VALUES (1, 'Яблоки'), (2, 'морковь'), (3, ' Капуста'), (4, 'Лук');
INSERT INTO ed_izmer (id, ename) VALUES (1, 'кг');
INSERT INTO storages (IDSS, name) VALUES (1, 'Склад №1');
INSERT INTO valuta (namev, shnamev, status) VALUES ('Рубли', 'руб.', -1);
INSERT INTO receipt (id, "№docum", rdate, status) VALUES
  (1, '12', '2026-02-15', -1), (2, '9', '2026-03-05', -1), (3, '12', '2026-03-05', -1),
  (4, '', '2026-03-10', -1), (5, '7', '2026-03-10', 0), (6, '8', '2026-03-16', -1);
INSERT INTO storage (id, id_product, quantity, id_receipt, cost, id_ed_izmer, status, IDSS, rddate) VALUES
  (10, 2, 5, 1, 30, 1, 0, 1, NULL),
  (11, 2, 6, 2, 31, 1, 0, 1, NULL),
  (12, 2, 7, 3, 32, 1, 0, 1, NULL),
  (13, 2, 8, NULL, 29, 1, -1, 1, '2026-03-05'),
  (14, 1, 10, 4, 50, 1, 0, 1, NULL),
  (15, 3, 4, 1, 20, 1, 0, 1, NULL),
  (16, 4, 3, 5, 15, 1, 0, 1, NULL),
  (17, 4, 3, 6, 15, 1, 0, 1, NULL),
  (18, 4, 3, 1, 15, 1, 0, 2, NULL);
INSERT INTO expence_docum (id, ddate, status) VALUES
  (1, '2026-03-11', -1), (2, '2026-03-12', 0), (3, '2026-03-16', -1);
INSERT INTO expense (id_storage, quantity, id_expence_docum) VALUES
  (10, 1.5, 1), (10, 1, 2), (10, 1, 3), (14, -2, 1);
)SQL"));
        core::FillList(&box, core::StockBatchesList);
    }

    QStringList texts() const {
        QStringList t;
        for (int i = 0; i < box.count(); ++i)
            t << box.itemText(i);
        return t;
    }

    QComboBox box;
};

TEST_F(StockBatchListTest, ListsTheCountedBatchesInNameDateAndNumberOrder) {
    // Names compare without case and blanks at their ends; within a product the date's
    // text sorts by day first, a receipt before an opening balance of its day, numbers as
    // texts. A draft receipt, a later one and a batch of no store are left out; a draft or
    // later expense takes nothing off, nor does a negative one.
    const QStringList expected = {
        " Капуста 15.02.2026  №12 количество = 4 кг по цене 20 руб.",
        "морковь 05.03.2026  №12 количество = 7 кг по цене 32 руб.",
        "морковь 05.03.2026  №9 количество = 6 кг по цене 31 руб.",
        "морковь 05.03.2026- количество = 8 кг по цене 29 руб.",
        "морковь 15.02.2026  №12 количество = 3,5 кг по цене 30 руб.",
        "Яблоки 10.03.2026  №б/н (14) количество = 10 кг по цене 50 руб.",
    };
    EXPECT_EQ(texts(), expected);
    EXPECT_EQ(core::ItemData(&box, 1), 12);
    EXPECT_EQ(box.currentIndex(), -1);
    EXPECT_EQ(box.currentText(), QString());

    // A list widget, or a box that keeps its entries, gets the same entries one by one.
    QListWidget list;
    core::FillList(&list, core::StockBatchesList);
    ASSERT_EQ(list.count(), expected.size());
    EXPECT_EQ(list.item(4)->text(), expected[4]);
    EXPECT_EQ(list.item(4)->data(Qt::UserRole).toLongLong(), 10);

    // Another list in the same box is a list of entries again.
    core::FillList(&box, 29);
    EXPECT_EQ(texts(), (QStringList{"Вперед", "Назад"}));
}

TEST_F(StockBatchListTest, CompletionAndSearchFindEntriesWithoutReadingThemAll) {
    core::InstallComboAutoComplete(&box);
    const auto type = [this](const QString& text) {
        box.lineEdit()->setText(text);
        core::ComboAutoComplete(&box);
    };
    type(QStringLiteral("МОР"));
    EXPECT_EQ(box.currentIndex(), 1);
    EXPECT_EQ(box.lineEdit()->selectedText(),
              QStringLiteral("ковь 05.03.2026  №12 количество = 7 кг по цене 32 руб."));
    // Typed beyond the name: the entry of that date and kind.
    type(QStringLiteral("морковь 05.03.2026-"));
    EXPECT_EQ(box.currentIndex(), 3);
    type(QStringLiteral("морковь 16"));
    EXPECT_EQ(box.currentIndex(), 3); // no entry begins so: the box stays as it was

    const QString second = box.itemText(2);
    box.setCurrentIndex(-1);
    box.setEditText(second);
    core::ComboSelectTyped(&box);
    EXPECT_EQ(box.currentIndex(), 2);
    box.setEditText(second.toUpper());
    core::ComboSelectTyped(&box);
    EXPECT_EQ(box.currentIndex(), -1);
    EXPECT_EQ(box.currentText(), QString());

    EXPECT_EQ(box.findText(box.itemText(4)), 4);
    EXPECT_EQ(box.findText(QStringLiteral("Яблоки"), Qt::MatchStartsWith), 5);
    EXPECT_TRUE(core::SelectItemData(&box, 14));
    EXPECT_EQ(box.currentIndex(), 5);
    EXPECT_FALSE(core::SelectItemData(&box, 17));
}

// The list read a product at a time against one statement that reckons every counted batch
// at once. Four products whose names differ only in case and blanks, a product of more
// batches than one balance block, and batches that must not be listed: of a draft, a later,
// a missing or an undated receipt, of no receipt, a later opening balance, a store or unit
// the file lacks, a product it lacks. Balances: drawn down to nothing and past it, lines of
// drafts, of later or undated documents, a negative sum, write-offs, no quantity.
class StockBatchListAgainstFullReading : public CoreDbTest {
protected:
    void SetUp() override {
        CoreDbTest::SetUp();
        db().executeScript(QStringLiteral(R"SQL(
INSERT INTO products (id, pname) VALUES (1, 'Лук'), (2, 'лук '), (3, ' ЛУК'), (4, 'Лук'),
  (5, 'Картофель'), (6, 'Морковь'), (7, 'Свёкла'), (8, 'Абрикосы');
INSERT INTO ed_izmer (id, ename) VALUES (1, 'кг'), (2, 'л'), (4, 'шт');
INSERT INTO storages (IDSS, name) VALUES (1, 'Склад №1'), (3, 'Склад №3');
INSERT INTO valuta (namev, shnamev, status) VALUES ('Рубли', 'руб.', -1);
INSERT INTO receipt (id, "№docum", rdate, status) VALUES
  (1, '12', '2026-02-15', -1), (2, '9', '2026-03-15 18:00:00', -1), (3, '7', '2026-03-10', 0),
  (4, '8', '2026-03-16', -1), (5, '', '2026-03-01', -1), (6, NULL, '2026-03-02', -1),
  (7, '5', NULL, -1), (9, '3', '2026-01-20', -1), (10, '20', '2026-03-20', 0);
INSERT INTO storage (id, id_product, quantity, id_receipt, cost, id_ed_izmer, status, IDSS, rddate) VALUES
  (1, 1, 4, 1, 20, 1, 0, 1, NULL),
  (2, 1, 5, NULL, 21, 1, -1, 1, '2026-03-01'),
  (3, 1, 6, NULL, 22, 1, -1, 1, NULL),
  (4, 1, 7, NULL, 23, 2, -1, 3, ''),
  (5, 1, 8, NULL, 24, 1, -1, 1, '2026-04-01'),
  (6, 1, 9, 3, 25, 1, -1, 1, '2026-02-01'),
  (7, 2, 1, 3, 30, 1, 0, 1, NULL),
  (8, 2, 2, 4, 31, 1, 0, 1, NULL),
  (9, 2, 3, 2, 32, 4, 0, 3, NULL),
  (10, 2, 4, 1, 33, 1, 0, 2, NULL),
  (11, 2, 5, 1, 34, 1, 0, NULL, NULL),
  (12, 2, 6, 1, 35, 3, 0, 1, NULL),
  (13, 2, 7, 1, 36, NULL, 0, 1, NULL),
  (14, 3, 1, 8, 40, 1, 0, 1, NULL),
  (15, 3, 2, 11, 41, 1, 0, 1, NULL),
  (16, 3, 3, NULL, 42, 1, 0, 1, NULL),
  (17, 3, 4, 7, 43, 1, 0, 1, NULL),
  (18, 3, 5, 6, 44, 1, 0, 1, NULL),
  (19, 3, 6, 5, 45, 1, 0, 1, NULL),
  (20, 4, 3, 9, 50, 1, 0, 1, NULL),
  (21, 4, 3, 9, 50, 1, 0, 1, NULL),
  (22, 4, NULL, 9, NULL, 1, 0, 1, NULL),
  (23, 6, 10, 1, 60, 1, 0, 1, NULL),
  (24, 6, 10, 1, 60, 1, 0, 1, NULL),
  (25, 6, 10, 9, 61, 1, 0, 3, NULL),
  (26, 7, 10, 3, 70, 1, 0, 1, NULL),
  (27, 99, 10, 1, 80, 1, 0, 1, NULL),
  (28, 8, 2.0005, 1, 1.5, 1, 0, 1, NULL);
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i<149)
INSERT INTO storage (id, id_product, quantity, id_receipt, cost, id_ed_izmer, status, IDSS)
  SELECT 100+i, 5, i%7+0.5, CASE i%4 WHEN 0 THEN 1 WHEN 1 THEN 2 WHEN 2 THEN 5 ELSE 9 END,
  10+i%3, 1, 0, 1+2*(i%2) FROM n;
INSERT INTO expence_docum (id, ddate, status) VALUES
  (1, '2026-03-11', -1), (2, '2026-03-12', 0), (3, '2026-03-16', -1), (4, NULL, -1),
  (5, '2026-03-15 20:00:00', -1);
INSERT INTO expense (id_storage, quantity, id_expence_docum) VALUES
  (20, 3, 1), (21, 2, 1), (21, 2, 5), (23, 4, 1), (23, 1, 2), (23, 1, 3), (23, 1, 4),
  (24, -3, 1), (25, 1.25, 5), (101, 1.5, 1), (102, 0.5, 5), (103, 4, 3);
INSERT INTO spisanie (id, wdate, status) VALUES (1, '2026-03-14', -1), (2, '2026-03-17', -1),
  (3, '2026-03-14', 0);
INSERT INTO spisanie_point (id_spisanie, id_storage, quantity) VALUES
  (1, 24, 2.5), (2, 24, 1), (3, 25, 1), (1, 104, 0.25);
)SQL"));
    }

    struct Listed {
        QString text;
        std::int64_t batch = 0;
    };

    // Every counted batch with its text, in the list's order, from one statement.
    std::vector<Listed> fullReading() {
        struct Row {
            QString name;
            std::int64_t product = 0;
            QString storname;
            std::int64_t batch = 0;
            QString text;
        };
        std::vector<Row> rows;
        const db::Value dayEnd(vb::Clock::today().addDays(1).toString(Qt::ISODate));
        db().forEachRow(
            QStringLiteral(R"SQL(
WITH rashod AS (SELECT e.id_storage AS id, sum(e.quantity) AS q FROM expense AS e
  JOIN expence_docum AS d ON d.id=e.id_expence_docum WHERE d.status=-1 AND d.ddate<?1
  GROUP BY e.id_storage),
spisano AS (SELECT w.id_storage AS id, sum(w.quantity) AS q FROM spisanie_point AS w
  JOIN spisanie AS x ON x.id=w.id_spisanie WHERE x.status=-1 AND x.wdate<?1
  GROUP BY w.id_storage),
b AS (SELECT s.*, iif(s.status=-1, ifnull(nullif(s.rddate,''),'1990-01-01'), r.rdate) AS dated,
  r.status AS rstatus, r."№docum" AS number FROM storage AS s
  LEFT JOIN receipt AS r ON r.id=s.id_receipt)
SELECT p.pname AS pname, p.id AS product, b.id AS batch, strftime('%d.%m.%Y', b.dated) AS dt,
  b.status=-1 AS opening, b.number AS number,
  b.quantity-iif(ra.q>0,ra.q,0)-iif(sp.q>0,sp.q,0) AS ost, u.ename AS unit, b.cost AS cost
FROM b JOIN storages AS st ON st.IDSS=b.IDSS JOIN products AS p ON p.id=b.id_product
  JOIN ed_izmer AS u ON u.id=b.id_ed_izmer LEFT JOIN rashod AS ra ON ra.id=b.id
  LEFT JOIN spisano AS sp ON sp.id=b.id
WHERE iif(b.status=-1, b.status, b.rstatus)=-1 AND b.dated<?1
)SQL"),
            {dayEnd}, [&rows](const db::Row& r) {
                const auto number = [&](const db::Value& v) {
                    return v.toString().isEmpty()
                               ? QStringLiteral("б/н (%1)").arg(r.at(2).toInt64())
                               : v.toString();
                };
                const auto figure = [](const db::Value& v, bool round) {
                    return v.isNull() ? QString()
                                      : vb::NumberToText(round ? vb::Round(v.toDouble(), 3)
                                                               : v.toDouble());
                };
                Row row;
                row.name = r.at(0).toString();
                row.product = r.at(1).toInt64();
                row.batch = r.at(2).toInt64();
                row.storname = r.at(3).toString() + (r.at(4).toInt64() != 0
                                                         ? QStringLiteral("-")
                                                         : QStringLiteral("  №") + number(r.at(5)));
                row.text = row.name + QLatin1Char(' ') + row.storname +
                           QStringLiteral(" количество = ") + figure(r.at(6), true) +
                           QLatin1Char(' ') + r.at(7).toString() + QStringLiteral(" по цене ") +
                           figure(r.at(8), false) + QStringLiteral(" руб.");
                rows.push_back(row);
            });
        // Names compare trimmed; names equal so stand as the whole names compare, then as
        // they were entered.
        std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
            if (const int c = db::compareNoCase(a.name.trimmed(), b.name.trimmed()))
                return c < 0;
            if (const int c = db::compareNoCase(a.name, b.name))
                return c < 0;
            if (a.product != b.product)
                return a.product < b.product;
            if (const int c = a.storname.compare(b.storname))
                return c < 0;
            return a.batch < b.batch;
        });
        std::vector<Listed> listed;
        for (const Row& r : rows)
            listed.push_back({r.text, r.batch});
        return listed;
    }

    QComboBox box;
};

TEST_F(StockBatchListAgainstFullReading, ListsWhatTheFullReadingLists) {
    const std::vector<Listed> full = fullReading();
    ASSERT_EQ(full.size(), 165U); // 150 of one product, 15 of the others
    const int n = static_cast<int>(full.size());

    // Entries asked for out of order, the way a box scrolled and searched asks for them.
    const auto list = core::StockBatchList::read(db(), vb::Clock::today());
    ASSERT_EQ(list.size(), n);
    for (int i = 0; i < n; ++i) {
        const int row = (i * 37 + 11) % n;
        EXPECT_EQ(list.text(row), full[static_cast<std::size_t>(row)].text) << row;
        EXPECT_EQ(list.batchId(row), full[static_cast<std::size_t>(row)].batch) << row;
    }

    // Each search on a fresh list, so that it reads the products itself.
    const auto fresh = [this] { return core::StockBatchList::read(db(), vb::Clock::today()); };
    for (int row = 0; row < n; ++row) {
        const Listed& want = full[static_cast<std::size_t>(row)];
        EXPECT_EQ(fresh().rowOfBatch(want.batch), row) << row;
        int first = 0;
        while (full[static_cast<std::size_t>(first)].text != want.text)
            ++first;
        EXPECT_EQ(fresh().firstEqualTo(want.text, Qt::CaseSensitive), first) << row;
        const QString typed = want.text.left(want.text.indexOf(QStringLiteral(" количество")));
        int begins = 0;
        while (!full[static_cast<std::size_t>(begins)].text.toUpper().startsWith(typed.toUpper()))
            ++begins;
        EXPECT_EQ(fresh().firstBeginningWith(typed.toLower(), Qt::CaseInsensitive), begins) << row;
    }
    for (const std::int64_t batch : {5, 7, 8, 10, 11, 12, 13, 14, 15, 16, 17, 26, 27, 999})
        EXPECT_EQ(list.rowOfBatch(batch), -1) << batch;
    EXPECT_EQ(list.firstBeginningWith(QStringLiteral("СВЁКЛА"), Qt::CaseInsensitive), -1);

    // The editor of a line finds the line's batch in the box and shows it.
    core::FillList(&box, core::StockBatchesList);
    ASSERT_EQ(box.count(), n);
    const int some = n - 3;
    EXPECT_TRUE(core::SelectItemData(&box, full[static_cast<std::size_t>(some)].batch));
    EXPECT_EQ(box.currentIndex(), some);
    EXPECT_EQ(box.currentText(), full[static_cast<std::size_t>(some)].text);
}

TEST_F(StockBatchListAgainstFullReading, KeepsItsRowsWhenBatchesChangeBeforeTheyAreRead) {
    const auto list = core::StockBatchList::read(db(), vb::Clock::today());
    const int n = list.size();
    const std::vector<Listed> before = fullReading();
    // One product gains a batch, another loses one, before either is read.
    exec(QStringLiteral("INSERT INTO storage (id, id_product, quantity, id_receipt, cost, "
                        "id_ed_izmer, status, IDSS) VALUES (29, 8, 1, 1, 1, 1, 0, 1)"));
    exec(QStringLiteral("DELETE FROM storage WHERE id=18"));
    ASSERT_EQ(list.size(), n);
    int empty = 0;
    for (int row = 0; row < n; ++row) {
        if (list.batchId(row) == 0) {
            EXPECT_EQ(list.text(row), QString()) << row;
            ++empty;
            continue;
        }
        EXPECT_NE(list.batchId(row), 29) << row;
    }
    EXPECT_EQ(empty, 1);
    EXPECT_EQ(list.rowOfBatch(29), -1);
    EXPECT_EQ(list.rowOfBatch(before.front().batch), 0);
}

} // namespace
