#include "dishpicker.h"

#include "core/reflistqueries.h"

#include "db/transaction.h"
#include "vb/vb.h"

namespace planmenu {

namespace {

// A figure as the program writes figures: with the decimal comma.
QString cellText(const db::Value& value) {
    if (value.type() == db::Value::Type::Real)
        return vb::NumberToText(value.toDouble());
    return value.toString();
}

} // namespace

QString PickerLikePattern(const QString& search) {
    QString pattern = QStringLiteral("%");
    for (const QChar ch : search) {
        if (ch == QLatin1Char('*'))
            pattern += QLatin1Char('%');
        else if (ch == QLatin1Char('?'))
            pattern += QLatin1Char('_');
        else if (ch == QLatin1Char('%') || ch == QLatin1Char('_') || ch == QLatin1Char('\\'))
            pattern += QLatin1Char('\\') + QString(ch);
        else
            pattern += ch;
    }
    return pattern + QLatin1Char('%');
}

std::vector<PickerRow> PickerRows(db::Database& database, const PickerQuery& query) {
    const bool withOutput = query.eaterTypeId != 0;
    const bool typed = query.kind == PickerList::ChosenForOutput && withOutput;
    // The figures for the output (the typed one for ChosenForOutput), per 100 g without a
    // type of eaters.
    const QString weight = typed ? QStringLiteral("?") : QStringLiteral("d.output1");
    const auto figure = [&](const char* column) {
        const QString name = QString::fromLatin1(column);
        return withOutput ? QStringLiteral("round((%1*c.%2/100),2)").arg(weight, name)
                          : QStringLiteral("c.") + name;
    };
    QString sql =
        QStringLiteral("SELECT c.id AS idcard, c.cname || ' - ' || ifnull(c.number,'') || "
                       "iif(ifnull(c.numRec,'')='','',' (' || c.numRec || ')') AS card, ") +
        figure("protein") + QStringLiteral(" AS pp, ") + figure("fat") +
        QStringLiteral(" AS ff, ") + figure("carbohyd") + QStringLiteral(" AS car, ") +
        figure("calories") + QStringLiteral(" AS cal, ") +
        (withOutput ? QStringLiteral("d.output1") : QStringLiteral("NULL")) +
        QStringLiteral(" AS output1 FROM card_recipes AS c");
    db::Params params;
    if (typed) {
        for (int i = 0; i < 4; ++i)
            params.push_back(query.output);
    }
    if (withOutput) {
        sql += QStringLiteral(" LEFT JOIN (SELECT id_card_recipe, min(output1) AS output1 FROM "
                              "output WHERE id_type_eating=? GROUP BY id_card_recipe) AS d "
                              "ON c.id=d.id_card_recipe");
        params.push_back(db::Value(query.eaterTypeId));
    }
    switch (query.kind) {
    case PickerList::Chosen:
    case PickerList::ChosenForOutput:
        sql += QStringLiteral(" WHERE c.id=?");
        params.push_back(db::Value(query.cardId));
        break;
    case PickerList::Found:
        if (query.byProduct)
            sql += QStringLiteral(" WHERE c.id IN (SELECT r.id_card_recipes FROM recipes AS r, "
                                  "products AS p WHERE r.id_product=p.id AND p.pname LIKE ? "
                                  "ESCAPE '\\')");
        else
            sql += QStringLiteral(" WHERE c.cname LIKE ? ESCAPE '\\'");
        params.push_back(PickerLikePattern(query.search));
        break;
    case PickerList::All:
        break;
    }
    sql += QStringLiteral(" ORDER BY c.cname");
    std::vector<PickerRow> rows;
    database.forEachRow(sql, params, [&rows](const db::Row& row) {
        rows.push_back({row.at(1).toString(), cellText(row.at(2)), cellText(row.at(3)),
                        cellText(row.at(4)), cellText(row.at(5)), cellText(row.at(6)),
                        row.at(0).toInt64()});
    });
    return rows;
}

QString PickerCaption(db::Database& database, std::int64_t menuTypeId) {
    const auto row = database.queryFirst(
        QStringLiteral("SELECT tname AS tname, sezon AS sezon FROM type_menu WHERE id=?"),
        {db::Value(menuTypeId)});
    if (!row)
        return {};
    QString caption = row->at(0).toString() + core::MenuSeasonSuffix(row->at(1).toInt());
    return caption.remove(QLatin1Char('*'));
}

std::optional<std::int64_t> SavePickedDish(db::Database& database, const PickedDish& dish) {
    db::Transaction transaction(database);
    std::int64_t rowId = 0;
    const db::Fields fields{{QStringLiteral("id_day"), db::Value(dish.dayId)},
                            {QStringLiteral("id_eating"), db::Value(dish.mealId)},
                            {QStringLiteral("id_card_recipes"), db::Value(dish.cardId)}};
    if (dish.planRowId != 0 && !dish.copy) {
        if (database.update(QStringLiteral("plan_menu"), QStringLiteral("id"),
                            db::Value(dish.planRowId), fields) == 0)
            return std::nullopt;
        rowId = dish.planRowId;
    } else {
        rowId = database.insert(QStringLiteral("plan_menu"), fields);
    }
    const QString text = dish.outputText.trimmed();
    if (dish.eaterTypeId != 0 && !text.isEmpty()) {
        const auto existing = database.queryFirst(
            QStringLiteral("SELECT id AS id FROM output WHERE id_card_recipe=? AND "
                           "id_type_eating=? ORDER BY id"),
            {db::Value(dish.cardId), db::Value(dish.eaterTypeId)});
        const auto number = vb::CDbl(text);
        if (existing && number) {
            database.update(QStringLiteral("output"), QStringLiteral("id"), existing->at(0),
                            {{QStringLiteral("output1"), static_cast<long long>(*number)}});
        } else if (!existing && vb::Val(text) >= 0 && text.at(0).isDigit()) {
            database.insert(QStringLiteral("output"),
                            {{QStringLiteral("id_card_recipe"), db::Value(dish.cardId)},
                             {QStringLiteral("id_type_eating"), db::Value(dish.eaterTypeId)},
                             {QStringLiteral("output1"), static_cast<long long>(vb::Val(text))}});
        }
    }
    transaction.commit();
    return rowId;
}

} // namespace planmenu
