// Ready plan-menus of a collection file: planned days, meals and dishes.
#include "exchangefixture.h"

#include "exchange/readers.h"

using namespace exchange;

class PlanMenusTest : public ExchangeTest {
protected:
    std::int64_t menuType(const QString& name, db::Value season) {
        return insert(QStringLiteral("type_menu"),
                      {{QStringLiteral("tname"), name}, {QStringLiteral("sezon"), season}});
    }
    std::int64_t card(const QString& name, const QString& number, const QString& numrec) {
        return insert(QStringLiteral("card_recipes"), {{QStringLiteral("cname"), name},
                                                       {QStringLiteral("number"), number},
                                                       {QStringLiteral("numRec"), numrec}});
    }
    static QString row(const QString& parts) {
        return QStringLiteral("<planStr>") + parts + QStringLiteral("</planStr>");
    }
    static QString menu(const QString& t) {
        return QStringLiteral("<type_menu_Name>%1</type_menu_Name>").arg(t);
    }
    static QString day(const QString& name) {
        return QStringLiteral("<day><dname>%1</dname></day>").arg(name);
    }
    static QString dish(const QString& name, const QString& number,
                        const QString& numrec = QString()) {
        return QStringLiteral("<cards><cname>%1</cname><number>%2</number>%3</cards>")
            .arg(name, number,
                 numrec.isEmpty() ? QString() : QStringLiteral("<numrec>%1</numrec>").arg(numrec));
    }
    void importPlans(const QString& rows, bool fill = true) {
        ImportParameters p;
        p.FillPlanMenuFlag = fill;
        ImportPlanMenusXml(*run(p), *xml(QStringLiteral("<entities><title/><plans>") + rows +
                                         QStringLiteral("</plans></entities>")));
    }
    // Each plan row as "day/menu type:meal:category:card".
    QStringList planRows() {
        return values(QStringLiteral(
            "SELECT d.dname || '/' || d.id_type_menu || ':' || p.id_eating || ':' || "
            "p.id_type_meal || ':' || p.id_card_recipes FROM plan_menu p JOIN days d "
            "ON d.id = p.id_day ORDER BY p.id"));
    }
};

TEST_F(PlanMenusTest, RowsFindTheirMenuTypeDayMealAndDish) {
    const std::int64_t plain = menuType(QStringLiteral("Основное"), db::Value());
    const std::int64_t winter = menuType(QStringLiteral("Основное"), 5);
    const std::int64_t other = menuType(QStringLiteral("Основное"), 8);
    menuType(QStringLiteral("Осеннее"), 0); // there only without a season
    const std::int64_t breakfast =
        insert(QStringLiteral("eating"), {{QStringLiteral("ename"), QStringLiteral("Завтрак")},
                                          {QStringLiteral("TIME"), QStringLiteral("08:00:00")}});
    const std::int64_t salads =
        insert(QStringLiteral("type_meal"), {{QStringLiteral("tname"), QStringLiteral("Салаты")}});
    const std::int64_t porridge1 =
        card(QStringLiteral("Каша"), QStringLiteral("1"), QStringLiteral("10"));
    const std::int64_t porridge2 =
        card(QStringLiteral("Каша"), QStringLiteral("1"), QStringLiteral("20"));
    const QString eat = QStringLiteral("<eating><ename>ЗАВТРАК</ename><time>9:00</time></eating>");
    const QString lunch = QStringLiteral("<eating><ename>Обед</ename><time>12:30</time></eating>");
    const QString salad = QStringLiteral("<type_meal><tname>салаты</tname></type_meal>");
    importPlans(
        row(menu(QStringLiteral("Основное Сезон: (зимний)")) + day(QStringLiteral("День 1")) + eat +
            dish(QStringLiteral("каша"), QStringLiteral("1"), QStringLiteral("20"))) +
        row(menu(QStringLiteral("Основное Сезон: (летне-осенний)")) +
            day(QStringLiteral("День 1")) + eat +
            dish(QStringLiteral("Каша"), QStringLiteral("1"))) +
        row(menu(QStringLiteral("Основное Сезон: (непонятный)")) + day(QStringLiteral("День 2")) +
            salad + eat + dish(QStringLiteral("Каша"), QStringLiteral("1"))) +
        row(menu(QStringLiteral("Основное")) + day(QStringLiteral("День 1")) + lunch +
            dish(QStringLiteral("Каша"), QStringLiteral("1"))) +
        row(menu(QStringLiteral("Осеннее Сезон: (осенний)")) + day(QStringLiteral("День 3")) + eat +
            dish(QStringLiteral("Каша"), QStringLiteral("1"))) +
        row(menu(QStringLiteral("ОсеннееСезон: (осенний)")) + day(QStringLiteral("День 4")) + eat +
            dish(QStringLiteral("Каша"), QStringLiteral("1"))) +
        row(day(QStringLiteral("День 5")) + menu(QStringLiteral("Основное")) + eat +
            dish(QStringLiteral("Каша"), QStringLiteral("1"))) +
        row(menu(QStringLiteral("Основное")) + day(QStringLiteral("День 6")) + eat +
            dish(QStringLiteral("Нет такой"), QStringLiteral("1"))) +
        row(menu(QStringLiteral("Основное")) + day(QStringLiteral("День 7")) +
            QStringLiteral("<type_meal><tname>Нет</tname></type_meal>") +
            dish(QStringLiteral("Каша"), QStringLiteral("1"))) +
        QStringLiteral("<!-- пустая строка -->"));
    EXPECT_EQ(
        planRows(),
        QStringList({QStringLiteral("День 1/%1:%2:0:%3").arg(winter).arg(breakfast).arg(porridge2),
                     QStringLiteral("День 1/%1:%2:0:%3").arg(other).arg(breakfast).arg(porridge1),
                     QStringLiteral("День 2/%1:%2:%3:%4")
                         .arg(other)
                         .arg(breakfast)
                         .arg(salads)
                         .arg(porridge1),
                     QStringLiteral("День 1/%1:2:0:%2").arg(plain).arg(porridge1),
                     QStringLiteral("День 3/0:%1:0:%2").arg(breakfast).arg(porridge1),
                     QStringLiteral("День 4/0:%1:0:%2").arg(breakfast).arg(porridge1),
                     QStringLiteral("День 5/0:%1:0:%2").arg(breakfast).arg(porridge1)}));
    // The meal that existed keeps its time; the new one has the file's.
    EXPECT_EQ(values(QStringLiteral("SELECT ename || '@' || TIME FROM eating ORDER BY id")),
              QStringList({QStringLiteral("Завтрак@08:00:00"), QStringLiteral("Обед@12:30:00")}));
    // Days of skipped rows stay; a day of one name and menu type is made once.
    EXPECT_EQ(count(QStringLiteral("days")), 9);
    EXPECT_EQ(count(QStringLiteral("days"), QStringLiteral("dname = 'День 1'")), 3);

    // Running again doubles the rows; without the answer's flag nothing is read.
    importPlans(row(menu(QStringLiteral("Основное")) + day(QStringLiteral("День 1")) + lunch +
                    dish(QStringLiteral("Каша"), QStringLiteral("1"))));
    EXPECT_EQ(count(QStringLiteral("plan_menu")), 8);
    importPlans(row(menu(QStringLiteral("Основное")) + day(QStringLiteral("День 99")) + lunch +
                    dish(QStringLiteral("Каша"), QStringLiteral("1"))),
                false);
    EXPECT_EQ(count(QStringLiteral("plan_menu")), 8);
    EXPECT_EQ(count(QStringLiteral("days"), QStringLiteral("dname = 'День 99'")), 0);
}
