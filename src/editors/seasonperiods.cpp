/*
 * Takes the first and last months from fields 3 and 6 and loads the product's other periods that
 * have both months set, leaving out the edited row. It refuses at the first overlap
 * SeasonalPeriodsMeet finds, with focus on field 2. With no product chosen, the query uses product
 * id 0.
 */
#include "seasonperiods.h"

#include "calc/seasonal.h"

namespace editors {

Step CheckSeasonalPeriod(SaveRun& run) {
    const EditorFields& f = run.fields;
    const auto first = f.chosenId(3);
    const auto last = f.chosenId(6);
    // If either month is unset, there is nothing to compare.
    if (!first || !last)
        return Step::Next;
    const db::RowSet others =
        run.db.query(QStringLiteral("SELECT mes_n,mes_o FROM sezon WHERE id_product=? AND idsez<>? "
                                    "AND mes_n IS NOT NULL AND mes_o IS NOT NULL ORDER BY idsez"),
                     {IdValue(f.chosenId(0).value_or(0)), IdValue(run.otherRowsId())});
    for (const db::Row& other : others)
        if (calc::SeasonalPeriodsMeet(*first, *last, other.at(0).toInt64(), other.at(1).toInt64()))
            return run.refuse(QStringLiteral("Для продукта \"") + f.text(0) +
                                  QStringLiteral("\" в выбранный период уже введено значение "
                                                 "процента потерь. Выберите другой период."),
                              2);
    return Step::Next;
}

} // namespace editors
