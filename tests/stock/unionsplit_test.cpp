// Cutting a long union text into parts of whole statements.
#include "stock/unionsplit.h"

#include <gtest/gtest.h>

namespace {

// Builds count statements of exactly length characters each ("SELECT " plus filler), joined by
// "union all" with no spaces around it.
QString Statements(int count, int length) {
    QStringList pieces;
    for (int i = 0; i < count; ++i)
        pieces << QStringLiteral("SELECT ") + QString(length - 7, QLatin1Char('x'));
    return pieces.join(QStringLiteral("union all"));
}

TEST(SplitUnionQueryTest, PartsCloseOncePastTheLimitAndEveryStatementIsInOnePart) {
    struct Case {
        QString text;
        long counter;
        int parts;
    };
    // A 7300-character text with no separator fits one part. One character more has nowhere to
    // cut, so it still stays whole.
    const QString exact = QString(7300, QLatin1Char('s'));
    // Statements(20, 1000) gives parts of 8, 8 and 4. Seven statements with six separators make
    // 7054 characters and still fit; the eighth brings 8063 and closes the part. An upper-case
    // UNION ALL is not a cut point.
    const std::vector<Case> cases{
        {QString(), 4, 0},
        {exact, 4, 1},
        {exact + QLatin1Char('s'), 0, 1}, // nowhere to cut: one part
        {Statements(20, 1000), 4, 3},     // 8, 8 and 4 statements
        {Statements(1, 9000) + QStringLiteral("union all") + Statements(2, 100), 0, 2},
        {Statements(10, 1000).replace(QStringLiteral("union all"), QStringLiteral("UNION ALL")), 0,
         1},
    };
    // The counter grows by one for each part returned, and no statement is lost or split across
    // parts.
    for (const Case& c : cases) {
        long counter = c.counter;
        const QStringList parts = stock::SplitUnionQuery(c.text, counter);
        EXPECT_EQ(parts.size(), c.parts) << c.text.left(20).toStdString();
        EXPECT_EQ(counter, c.counter + c.parts);
        int statements = 0;
        for (const QString& p : parts)
            statements += static_cast<int>(p.count(QStringLiteral("SELECT")));
        EXPECT_EQ(statements, static_cast<int>(c.text.count(QStringLiteral("SELECT"))));
    }
    long counter = 0;
    const QStringList parts = stock::SplitUnionQuery(Statements(20, 1000), counter);
    EXPECT_EQ(parts[0].count(QStringLiteral("SELECT")), 8);
    EXPECT_EQ(parts[1].count(QStringLiteral("SELECT")), 8);
    EXPECT_EQ(parts[2].count(QStringLiteral("SELECT")), 4);
    EXPECT_EQ(stock::SplitUnionQuery(exact, counter), QStringList{exact});
}

} // namespace
