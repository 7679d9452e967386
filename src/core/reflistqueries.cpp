#include "reflistqueries.h"

#include "db/jettypes.h"
#include "globals.h"
#include "listdialogstate.h"

namespace core {

namespace {

// A dish as lists show it: name, number and recipe number.
const QString CardName = QStringLiteral(
    "ifnull(card_recipes.cname,'') || ' ' || ifnull(card_recipes.number,'') || ' ' || "
    "ifnull(card_recipes.numrec,'')");

// Each plan-menu's name followed by its season.
const QString PlanMenuHead =
    QStringLiteral("select *,ifnull(tname,'') || case when sezon is null or sezon=0 then '' "
                   "when sezon=1 then ' (осенне-зимний)' when sezon=2 then ' (весенне-летний)' "
                   "when sezon=3 then ' (весенний)' when sezon=4 then ' (летний)' "
                   "when sezon=5 then ' (зимний)' when sezon=6 then ' (осенний)' "
                   "when sezon=7 then ' (зимне-весенний)' else ' (летне-осенний)' end ");

// The lines of the card being edited: product lines, then nested-card lines.
ReferenceListQuery CardLines(bool variantsAndComments, bool excludeLine) {
    const std::int64_t card = globals().SecondPresetId;
    const std::int64_t line = globals().RecordId;
    const QString exclusion = excludeLine ? QStringLiteral(" and r.id<>?") : QString();
    const QString kindFilter = variantsAndComments
                                   ? QStringLiteral(" and r.isvariant<>-1 and r.iscomment<>-1")
                                   : QString();
    ReferenceListQuery q;
    q.sql = QStringLiteral("select r.id as id,p.pname as pname from recipes as r,products as p "
                           "where p.id=r.id_product and r.id_card_recipes=?") +
            exclusion + kindFilter +
            (variantsAndComments ? QStringLiteral(" and r.iscard<>-1") : QString()) +
            QStringLiteral(" union all select r.id,p.cname from recipes as r,card_recipes as p "
                           "where p.id=r.id_product and r.id_card_recipes=?") +
            exclusion + kindFilter +
            (variantsAndComments ? QStringLiteral(" and r.iscard=-1") : QString());
    for (int half = 0; half < 2; ++half) {
        q.params.emplace_back(static_cast<long long>(card));
        if (excludeLine)
            q.params.emplace_back(static_cast<long long>(line));
    }
    q.idField = QStringLiteral("id");
    q.textField = QStringLiteral("pname");
    return q;
}

ReferenceListQuery Make(const QString& sql, const QString& id, const QString& text,
                        db::Params params = {}) {
    return ReferenceListQuery{sql, std::move(params), id, text};
}

} // namespace

ListCondition ListCondition::equals(const QString& column, const db::Value& value) {
    ListCondition c;
    c.m_sql = QStringLiteral(" AND ") + db::quoteIdentifier(column) + QStringLiteral("=?");
    c.m_params = {value};
    return c;
}

ListCondition ListCondition::anyOf(const QString& column, const std::vector<db::Value>& values) {
    ListCondition c;
    if (values.empty())
        return c;
    const QString test = db::quoteIdentifier(column) + QStringLiteral("=?");
    QStringList tests;
    for (std::size_t i = 0; i < values.size(); ++i)
        tests << test;
    c.m_sql = QStringLiteral(" AND (") + tests.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    c.m_params = values;
    return c;
}

std::optional<ReferenceListQuery> ReferenceListSql(int kind, std::int64_t firstId,
                                                   std::int64_t secondId,
                                                   const ListCondition& extraCondition) {
    const ListDialogState& st = listState();
    const QString id = QStringLiteral("id");
    const QString cardName = QStringLiteral("card_name");
    const QString eaterTypes =
        QStringLiteral("SELECT * FROM type_eating WHERE NOT status=0 ORDER BY shname");
    switch (kind) {
    case 0:
        return Make(QStringLiteral("SELECT * FROM type_meal ORDER BY tname"), id,
                    QStringLiteral("tname"));
    case 1:
    case 18:
        return Make(eaterTypes, id, QStringLiteral("shname"));
    case 2:
        return Make(QStringLiteral("SELECT * FROM product_group ORDER BY pname"), id,
                    QStringLiteral("pname"));
    case 3:
        return Make(QStringLiteral("SELECT * FROM ed_izmer ORDER BY id"), id,
                    QStringLiteral("ename"));
    case 4:
        return Make(QStringLiteral("SELECT * FROM type_culinary ORDER BY cname"), id,
                    QStringLiteral("cname"));
    case 6:
        return Make(QStringLiteral("SELECT * FROM supplier ORDER BY sname"), id,
                    QStringLiteral("sname"));
    case 7:
        return Make(QStringLiteral("SELECT * FROM products ORDER BY pname"), id,
                    QStringLiteral("pname"));
    case 8:
        return Make(QStringLiteral("SELECT DISTINCT p.pname AS pname,p.id AS id FROM storage AS "
                                   "s,products AS p WHERE s.id_product=p.id ORDER BY p.pname"),
                    id, QStringLiteral("pname"));
    case 9:
        return Make(QStringLiteral("SELECT * FROM eating ORDER BY id"), id,
                    QStringLiteral("ename"));
    case 10:
        return Make(QStringLiteral("SELECT id,%1 AS card_name,id_type_meal FROM card_recipes "
                                   "ORDER BY cname,id_type_meal,id")
                        .arg(CardName),
                    id, cardName);
    case 11:
        return Make(QStringLiteral("SELECT * FROM days WHERE id_type_menu=? ORDER BY id"), id,
                    QStringLiteral("dname"), {db::Value(st.ChosenId)});
    case 12:
        return Make(QStringLiteral("SELECT DISTINCT gname FROM norms ORDER BY gname"),
                    QStringLiteral("gname"), QStringLiteral("gname"));
    case 13:
        return Make(QStringLiteral("SELECT * FROM days WHERE id_type_menu=? ORDER BY id"), id,
                    QStringLiteral("dname"), {db::Value(firstId)});
    case 14:
        return Make(QStringLiteral("SELECT id,shname FROM vitamin UNION ALL SELECT id,pname FROM "
                                   "products WHERE id_product_group IN (SELECT id FROM "
                                   "product_group WHERE pname LIKE '%витамин%')"),
                    id, QStringLiteral("shname"));
    case 15:
        // The stock batches are read by StockBatchList, not by one query.
        return ReferenceListQuery{};
    case 17:
        return Make(QStringLiteral("SELECT o.id AS id,ifnull(format(o.odate,'dd.mm.yyyy'),'') || "
                                   "' ' || ifnull(s.sname,'') || '  №' || ifnull(o.[№docum],'') "
                                   "AS ord FROM orders AS o LEFT JOIN supplier AS s "
                                   "ON o.id_supplier=s.id WHERE o.status=-1 AND o.status1=0"),
                    id, QStringLiteral("ord"));
    case 19:
        return Make(PlanMenuHead + QStringLiteral("AS ttname FROM type_menu ORDER BY tname"), id,
                    QStringLiteral("ttname"));
    case 21:
        return Make(QStringLiteral("SELECT *,%1 AS card_name FROM card_recipes WHERE "
                                   "id_type_meal=? ORDER BY cname")
                        .arg(CardName),
                    id, cardName, {db::Value(st.EditorCategoryId)});
    case 22:
        return Make(QStringLiteral("SELECT * FROM type_eating WHERE NOT status=0 AND "
                                   "id_type_menu=? ORDER BY shname"),
                    id, QStringLiteral("shname"), {db::Value(st.SelectedPlanMenuId)});
    case 23:
        return CardLines(true, globals().CopyFlag == 0);
    case 24:
        return Make(QStringLiteral("SELECT comment FROM recipes WHERE id=?"), id,
                    QStringLiteral("comment"), {db::Value(globals().RecordId)});
    case 26:
        return Make(QStringLiteral("SELECT * FROM storages ORDER BY IDSS"), QStringLiteral("IDSS"),
                    QStringLiteral("name"));
    case 27:
        return Make(PlanMenuHead +
                        QStringLiteral("AS ttname FROM type_menu WHERE status=? ORDER BY tname"),
                    id, QStringLiteral("ttname"), {db::Value(st.PlanMenuStatus)});
    case 28:
        return Make(QStringLiteral("SELECT %1 AS card_name,id FROM card_recipes ORDER BY cname")
                        .arg(CardName),
                    id, cardName);
    case 30:
        return Make(QStringLiteral("SELECT * FROM nametable WHERE nomTable=? ORDER BY IDNT"),
                    QStringLiteral("IDNT"), QStringLiteral("namePole"),
                    {db::Value(globals().SearchMode)});
    case 33:
        return Make(
            PlanMenuHead +
                QStringLiteral(" AS ttname FROM type_menu WHERE status_diet=-1 ORDER BY id"),
            id, QStringLiteral("ttname"));
    case 34:
        return Make(QStringLiteral("SELECT *,%1 AS card_name FROM card_recipes ORDER BY cname")
                        .arg(CardName),
                    id, cardName);
    case 35:
        return Make(QStringLiteral("SELECT card_recipes.*,%1 AS card_name FROM card_recipes,"
                                   "complect AS com WHERE card_recipes.id=com.id_card_recipes AND "
                                   "com.id_type_menu=? ORDER BY card_recipes.cname")
                        .arg(CardName),
                    id, cardName, {db::Value(st.SelectedPlanMenuId)});
    case 36:
        return Make(QStringLiteral("SELECT card_recipes.*,%1 AS card_name FROM card_recipes,"
                                   "complect AS com WHERE card_recipes.id=com.id_card_recipes AND "
                                   "com.id_type_menu=? AND card_recipes.id_type_meal=? "
                                   "ORDER BY card_recipes.cname")
                        .arg(CardName),
                    id, cardName,
                    {db::Value(st.SelectedPlanMenuId), db::Value(st.EditorCategoryId)});
    case 37:
        return Make(QStringLiteral("SELECT *,%1 AS card_name FROM card_recipes WHERE "
                                   "id_type_meal=? ORDER BY cname")
                        .arg(CardName),
                    id, cardName, {db::Value(st.InputCategoryId)});
    case 38:
        return Make(QStringLiteral("SELECT * FROM receptur ORDER BY id"), id,
                    QStringLiteral("namesh"));
    case 39:
        return Make(QStringLiteral("SELECT '№' || ifnull(nom,'') || ' от ' || "
                                   "ifnull(format(ddate,'dd.mm.yyyy'),'') AS f,id FROM day_menu "
                                   "ORDER BY ddate"),
                    id, QStringLiteral("f"));
    case 41:
        return Make(QStringLiteral("SELECT 'Все довольствующиеся' AS shname,-1 AS id FROM "
                                   "type_eating UNION SELECT 'По типам довольствующихся',0 FROM "
                                   "type_eating UNION SELECT type_eating.shname,"
                                   "type_eating.id FROM type_eating WHERE EXISTS (SELECT 1 FROM "
                                   "menutr_point1 WHERE menutr_point1.id_type_eating="
                                   "type_eating.id AND +menutr_point1.idm1=?) ORDER BY id"),
                    id, QStringLiteral("shname"), {db::Value(secondId)});
    case 42:
        return Make(QStringLiteral("SELECT menutr.idm AS idm,ifnull(format(menutr.[date],"
                                   "'dd.mm.yyyy'),'') || ' (' || iif(menutr.status=0,'Черновик',"
                                   "'Утверждено') || ')' AS ddf FROM menutm,menutr WHERE "
                                   "menutr.idm=menutm.idm AND menutm.id_day_menu=? "
                                   "ORDER BY menutr.status"),
                    QStringLiteral("IDM"), QStringLiteral("ddf"),
                    {db::Value(st.RequirementDayMenuId)});
    case 43:
        return Make(QStringLiteral("SELECT * FROM products AS p,[replace] AS r WHERE "
                                   "p.id=r.id_product AND p.id=?"),
                    QStringLiteral("id_product_replace"), QStringLiteral("pname"),
                    {db::Value(st.ReplacedProductId)});
    case 45:
        return Make(QStringLiteral("SELECT *,%1 AS card_name FROM card_recipes WHERE "
                                   "id_type_meal=? AND id<>? ORDER BY cname")
                        .arg(CardName),
                    id, cardName, {db::Value(st.InputCategoryId), db::Value(st.ExcludedCardId)});
    case 46:
        return CardLines(false, true);
    case 48:
    case 50:
        return Make(QString(), id, QString());
    case 49:
        return Make(QStringLiteral("SELECT * FROM products WHERE id<>? ORDER BY pname"), id,
                    QStringLiteral("pname"), {db::Value(firstId)});
    case 51:
        return Make(QStringLiteral("SELECT * FROM type_eating WHERE id<>? AND NOT status=0"), id,
                    QStringLiteral("shname"), {db::Value(firstId)});
    case 52:
        return Make(QStringLiteral("SELECT * FROM (SELECT DISTINCT card_recipes.id AS id,%1 AS "
                                   "card_name,card_recipes.id_type_meal AS id_type_meal FROM "
                                   "card_recipes,output,type_eating WHERE "
                                   "card_recipes.id=output.id_card_recipe AND "
                                   "output.id_type_eating=type_eating.id AND "
                                   "type_eating.id_type_menu=?) ORDER BY card_name,id_type_meal,id")
                        .arg(CardName),
                    id, cardName, {db::Value(firstId)});
    case 53:
        return Make(QStringLiteral("SELECT * FROM (SELECT DISTINCT card_recipes.id AS id,%1 AS "
                                   "card_name FROM card_recipes,output,type_eating WHERE "
                                   "card_recipes.id_type_meal=? AND "
                                   "card_recipes.id=output.id_card_recipe AND "
                                   "output.id_type_eating=type_eating.id AND "
                                   "type_eating.id_type_menu=?) ORDER BY card_name")
                        .arg(CardName),
                    id, cardName, {db::Value(st.EditorCategoryId), db::Value(firstId)});
    case 54:
        return Make(QStringLiteral("SELECT * FROM (SELECT DISTINCT type_meal.tname AS tname,"
                                   "type_meal.id AS id FROM type_meal,card_recipes,output,"
                                   "type_eating WHERE card_recipes.id_type_meal=type_meal.id AND "
                                   "card_recipes.id=output.id_card_recipe AND "
                                   "output.id_type_eating=type_eating.id AND "
                                   "type_eating.id_type_menu=?) ORDER BY tname"),
                    id, QStringLiteral("tname"), {db::Value(firstId)});
    case 55:
        return Make(QStringLiteral("SELECT * FROM days WHERE id_type_menu=? AND id<>? ORDER BY id"),
                    id, QStringLiteral("dname"), {db::Value(st.ChosenId), db::Value(firstId)});
    case 56:
        return Make(QStringLiteral("SELECT * FROM vidzhir"), QStringLiteral("idzhir"),
                    QStringLiteral("naim"));
    case 57:
        return Make(QStringLiteral("SELECT * FROM tipzhar"), QStringLiteral("idzhar"),
                    QStringLiteral("naim"));
    case 58:
        return Make(QStringLiteral("SELECT * FROM ROOM ORDER BY Name"), QStringLiteral("idRoom"),
                    QStringLiteral("Name"));
    case 59:
        return Make(QStringLiteral("SELECT * FROM OBORUDOV ORDER BY Naim"),
                    QStringLiteral("idObor"), QStringLiteral("Naim"));
    case 60:
        return Make(QStringLiteral("SELECT * FROM type_eating WHERE NOT status=0") +
                        extraCondition.sql() + QStringLiteral(" ORDER BY shname"),
                    id, QStringLiteral("shname"), extraCondition.params());
    case 61:
        return Make(PlanMenuHead + QStringLiteral("AS ttname FROM type_menu WHERE status=? AND "
                                                  "id<>? ORDER BY tname"),
                    id, QStringLiteral("ttname"),
                    {db::Value(st.PlanMenuStatus), db::Value(st.TargetPlanMenuId)});
    case 62:
        return Make(QStringLiteral("SELECT * FROM otdelenia"), QStringLiteral("ido"),
                    QStringLiteral("naim"));
    default:
        if (kind >= 0 && kind <= 62)
            return ReferenceListQuery{};
        return std::nullopt;
    }
}

QString MenuSeasonSuffix(int season) {
    static const QStringList suffixes{QString(),
                                      QStringLiteral(" (осенне-зимний)"),
                                      QStringLiteral(" (весенне-летний)"),
                                      QStringLiteral(" (весенний)"),
                                      QStringLiteral(" (летний)"),
                                      QStringLiteral(" (зимний)"),
                                      QStringLiteral(" (осенний)"),
                                      QStringLiteral(" (зимне-весенний)")};
    return season >= 0 && season < suffixes.size() ? suffixes.at(season)
                                                   : QStringLiteral(" (летне-осенний)");
}

} // namespace core
