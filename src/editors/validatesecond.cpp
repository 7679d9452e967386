// The second set of ValidateRecord's blocks: exact or interval values of a nutrient
// distribution and of dish volumes, one planned cost per type of eaters and date, one row of
// physiological norms per type of eaters, a type of eaters in use keeping its menu type, and
// the dish weight of a recipe line.
#include "editorvalues.h"
#include "validaterecord.h"

#include "vb/vb.h"

#include <vector>

namespace editors {

namespace {

// Whether a duplicate query finds a row; the edited row itself is left out.
bool found(SaveRun& run, const QString& sql, db::Params params, const QString& key) {
    QString text = sql;
    if (run.isEdited()) {
        text += QStringLiteral(" AND ") + key + QStringLiteral("<>?");
        params.push_back(IdValue(run.request.RecordId));
    }
    return run.db.queryFirst(text + QStringLiteral(" LIMIT 1"), params).has_value();
}

double number(const SaveRun& run, int field) {
    return NumericValue(run.fields.text(field));
}

// The first failing bound of the exact value or of the interval: zero, or above a limit.
struct Bound {
    int field;
    QString zeroMessage;
    QString overMessage; // empty: no upper limit
};

Step checkBounds(SaveRun& run, const std::vector<Bound>& bounds) {
    for (const Bound& b : bounds) {
        const double v = number(run, b.field);
        if (v == 0)
            return run.refuse(b.zeroMessage, b.field);
        if (!b.overMessage.isEmpty() && v > 100)
            return run.refuse(b.overMessage, b.field);
    }
    return Step::Next;
}

Step distribution(SaveRun& run) {
    const RecordEditorState& s = run.state;
    const bool exact = run.fields.ticked(s.FieldIndexByCaption(QStringLiteral("Точно")));
    const QString share = QStringLiteral("Введите процент распределения пищевых веществ и энергии");
    const QString from =
        QStringLiteral("Введите процент начала интервала распределения пищевых веществ и энергии");
    const QString to =
        QStringLiteral("Введите процент окончания интервала распределения пищевых веществ и "
                       "энергии");
    const QString under = QStringLiteral(" менее 100%.");
    std::vector<Bound> bounds;
    if (exact) {
        bounds.push_back(
            {s.FieldIndexByCaption(QString()), share + QLatin1Char('.'), share + under});
    } else {
        bounds.push_back(
            {s.FieldIndexByCaption(QStringLiteral("От")), from + QLatin1Char('.'), from + under});
        bounds.push_back(
            {s.FieldIndexByCaption(QStringLiteral("До")), to + QLatin1Char('.'), to + under});
    }
    if (const Step step = checkBounds(run, bounds); step != Step::Next)
        return step;
    // One row per meal; without a meal chosen the test cannot pass.
    const auto meal = run.fields.chosenId(0);
    if (meal && !found(run, QStringLiteral("SELECT id_eating FROM rasps_call WHERE id_eating=?"),
                       {IdValue(*meal)}, QStringLiteral("idrc")))
        return Step::Next;
    return run.refuse(QStringLiteral("Распределение пищевых веществ и энергии для приема пищи ") +
                          Quoted(run.fields.text(0)) +
                          QStringLiteral(" уже введено. Выберите другой прием пищи."),
                      0);
}

Step volumes(SaveRun& run) {
    const RecordEditorState& s = run.state;
    const bool exact = run.fields.ticked(s.FieldIndexByCaption(QStringLiteral("Точно")));
    std::vector<Bound> bounds;
    if (exact) {
        bounds.push_back({s.FieldIndexByCaption(QStringLiteral("Объем блюд, г")),
                          QStringLiteral("Введите точное значение объема блюда."), QString()});
    } else {
        bounds.push_back({s.FieldIndexByCaption(QStringLiteral("Объем блюд (min), г")),
                          QStringLiteral("Введите значение начала интервала объема блюда."),
                          QString()});
        bounds.push_back({s.FieldIndexByCaption(QStringLiteral("Объем блюд (max), г")),
                          QStringLiteral("Введите значение окончания интервала объема блюда."),
                          QString()});
    }
    if (const Step step = checkBounds(run, bounds); step != Step::Next)
        return step;
    const auto eaters = run.fields.chosenId(0);
    const auto meal = run.fields.chosenId(1);
    if (eaters && meal &&
        !found(run,
               QStringLiteral("SELECT id_eating FROM sobblud WHERE id_type_eating=? AND "
                              "id_eating=?"),
               {IdValue(*eaters), IdValue(*meal)}, QStringLiteral("idso")))
        return Step::Next;
    return run.refuse(QStringLiteral("Значение суммарного объема блюд для приема пищи ") +
                          Quoted(run.fields.text(1)) +
                          QStringLiteral(" уже введено. Выберите другой прием пищи."),
                      1);
}

// One planned cost per type of eaters and date; an edited cost is held to it too.
Step plannedCost(SaveRun& run) {
    const auto eaters = run.fields.chosenId(0);
    const QDate day = run.fields.moment(1).date();
    if (eaters && !found(run,
                         QStringLiteral("SELECT pldate FROM plstoim WHERE id_type_eating=? AND "
                                        "substr(pldate,1,10)=?"),
                         {IdValue(*eaters), db::Value::fromDate(day)}, QStringLiteral("idpls")))
        return Step::Next;
    return run.refuse(QStringLiteral("Плановая стоимость на дату ") + vb::ShortDate(day) +
                          QStringLiteral(" уже введена. Измените значение даты."),
                      1);
}

Step physiologicalNorms(SaveRun& run) {
    const auto eaters = run.fields.chosenId(0);
    if (eaters && !found(run,
                         QStringLiteral("SELECT id_type_eating FROM fnorms WHERE "
                                        "id_type_eating=?"),
                         {IdValue(*eaters)}, QStringLiteral("idf")))
        return Step::Next;
    return run.refuse(QStringLiteral("Физиологические нормы для типа довольствующегося ") +
                          Quoted(run.fields.text(0)) +
                          QStringLiteral(" уже введены. Выберите другой тип довольствующегося."),
                      0);
}

Step menuTypeInUse(SaveRun& run) {
    if (!run.isEdited())
        return Step::Next;
    const auto stored =
        run.db.queryFirst(QStringLiteral("SELECT id_type_menu FROM type_eating WHERE id=?"),
                          {IdValue(run.request.RecordId)});
    if (!stored)
        return Step::Next;
    const auto chosen = run.fields.chosenId(3);
    if (chosen && *chosen == stored->at(0).toInt64())
        return Step::Next;
    if (run.db
            .scalar(QStringLiteral("SELECT count(*) FROM quantity_eating WHERE id_type_eating=?"),
                    {IdValue(run.request.RecordId)})
            .toInt64() == 0)
        return Step::Next;
    return run.refuse(QStringLiteral("Невозможно изменить поле \"Тип меню\", так как тип "
                                     "довольствующихся ") +
                          Quoted(run.fields.text(1)) +
                          QStringLiteral(" используется в документах меню на день."),
                      3);
}

Step dishWeight(SaveRun& run) {
    const QString weight = run.fields.text(0);
    if (weight.isEmpty())
        return run.refuse(
            QStringLiteral("Обязательно введите вес блюда для песчета весов продуктов!"), 0);
    const auto value = vb::CDbl(weight);
    if (!value || !(*value > 0))
        return run.refuse(
            QStringLiteral("Вес блюда для песчета весов продуктов должен быть больше нуля!"), 0);
    return Step::Next;
}

} // namespace

Step ValidateSecondSet(SaveRun& run) {
    switch (run.mode()) {
    case 59:
        return distribution(run);
    case 55:
        return volumes(run);
    case 52:
        return plannedCost(run);
    case 38:
        return physiologicalNorms(run);
    case 3:
        return menuTypeInUse(run);
    case 4:
        return dishWeight(run);
    default:
        return Step::Next;
    }
}

} // namespace editors
