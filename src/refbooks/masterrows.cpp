#include "masterrows.h"

#include "sqltexts.h"

#include "core/boundset.h"

#include <QHash>

#include <optional>

namespace refbooks {

namespace {

// The vitamin contents the cells of a list read, by owner (product, card or norm) and
// vitamin short name in lower case; the first row of each pair counts.
struct VitaminCells {
    QHash<QPair<std::int64_t, QString>, std::pair<db::Value, db::Value>> byOwner;

    std::optional<db::Value> find(std::int64_t owner, const QString& shortName, bool second) const {
        const auto it = byOwner.constFind({owner, shortName.toLower()});
        if (it == byOwner.constEnd())
            return std::nullopt;
        return second ? it->second : it->first;
    }
};

bool HasVitaminColumns(const ModeLayout& layout) {
    for (const ColumnSpec& c : layout.master.columns)
        if (c.field.startsWith(QLatin1Char('$')) || c.field.startsWith(QLatin1Char('#')))
            return true;
    return false;
}

// The field of each row that names the owner of its vitamin cells.
QString OwnerField(int mode) {
    switch (mode) {
    case 12:
        return QStringLiteral("p.id");
    case 32:
        return QStringLiteral("id");
    case 38:
        return QStringLiteral("idf");
    default:
        return QString();
    }
}

VitaminCells ReadVitaminCells(db::Database& database, int mode, const db::RowSet& rows) {
    VitaminCells cells;
    const QString ownerField = OwnerField(mode);
    std::vector<std::int64_t> owners;
    for (const db::Row& row : rows)
        if (row.has(ownerField))
            owners.push_back(row.value(ownerField).toInt64());
    QString sqlText;
    switch (mode) {
    case 12:
        sqlText = QStringLiteral(
            "SELECT vq.id_product, lower(v.shname), vq.quantity, NULL FROM vitamin_quantity AS vq "
            "JOIN vitamin AS v ON v.id=vq.id_vitamin "
            "WHERE vq.id_product IN (SELECT value FROM json_each(?)) ORDER BY vq.id");
        break;
    case 32:
        sqlText = QStringLiteral(
            "SELECT cv.id_card_recipes, lower(v.shname), cv.kol, cv.kolpr FROM card_vitamin AS cv "
            "JOIN vitamin AS v ON v.id=cv.id_vitamin "
            "WHERE cv.id_card_recipes IN (SELECT value FROM json_each(?)) ORDER BY cv.IDcv");
        break;
    case 38:
        // A norm's vitamin is the first vitamin of that short name.
        sqlText = QStringLiteral(
            "SELECT f.idf, lower(v.shname), f.kol, NULL FROM fnorms_vit AS f "
            "JOIN vitamin AS v ON v.id=f.id_vitamin AND v.id=(SELECT min(w.id) FROM vitamin AS w "
            "WHERE w.shname=v.shname) WHERE f.idf IN (SELECT value FROM json_each(?)) "
            "ORDER BY f.idfv");
        break;
    default:
        return cells;
    }
    database.forEachRow(sqlText, {core::IdSet(owners)}, [&cells](const db::Row& r) {
        const QPair<std::int64_t, QString> key{r.at(0).toInt64(), r.at(1).toString()};
        if (!cells.byOwner.contains(key))
            cells.byOwner.insert(key, {r.at(2), r.at(3)});
    });
    return cells;
}

// The planned days a day menu was made from: "<type of menu> (<day>)" for each pair
// "<type>*<day>" of the text, separated by blanks.
class PlanDayNames {
public:
    explicit PlanDayNames(db::Database& database) : m_db(database) {}

    QString text(const QString& pairs) {
        QString out;
        for (const QString& pair : pairs.split(QLatin1Char('/'))) {
            if (pairs.isEmpty())
                break;
            const int star = static_cast<int>(pair.indexOf(QLatin1Char('*')));
            const QString type = star < 0 ? pair : pair.left(star);
            const QString day = star < 0 ? QString() : pair.mid(star + 1);
            if (!out.isEmpty())
                out += QLatin1Char(' ');
            out += name(m_types, type,
                        QStringLiteral("SELECT %1 FROM type_menu WHERE id=?")
                            .arg(sql::MenuTypeName())) +
                   QStringLiteral(" (") +
                   name(m_days, day, QStringLiteral("SELECT dname FROM days WHERE id=?")) +
                   QLatin1Char(')');
        }
        return out;
    }

private:
    QString name(QHash<QString, QString>& known, const QString& id, const QString& sqlText) {
        const auto it = known.constFind(id);
        if (it != known.constEnd())
            return *it;
        QString found;
        bool ok = false;
        const qlonglong number = id.trimmed().toLongLong(&ok);
        if (ok) {
            const db::Value v = m_db.scalar(sqlText, {db::Value(number)});
            found = CellText(v);
        }
        known.insert(id, found);
        return found;
    }

    db::Database& m_db;
    QHash<QString, QString> m_types;
    QHash<QString, QString> m_days;
};

QString FieldCell(const db::Row& row, const QString& field) {
    const int at = row.columns().indexOf(field);
    return at < 0 ? QString() : CellText(row.at(at));
}

void FillGroupedNorms(const ModeLayout& layout, const db::RowSet& result, FilledRows& rows) {
    const auto& cols = layout.master.columns;
    const int n = layout.master.last();
    std::optional<std::pair<QString, double>> previous;
    for (int i = 0; i < result.size(); ++i) {
        const db::Row& record = result.at(i);
        const QString group =
            record.has(cols[1].field) ? record.value(cols[1].field).toString() : QString();
        const double norm = record.has(cols[3].field) ? record.value(cols[3].field).toDouble() : 0;
        const bool sameGroup = previous && previous->first == group && previous->second == norm;
        const int row = rows.add();
        for (int j = 1; j <= n; ++j)
            if (j != 1 || !sameGroup)
                rows.cell(row, j) = FieldCell(record, cols[static_cast<std::size_t>(j)].field);
        rows.setKey(row, rows.cell(row, n));
        previous = std::pair(group, norm);
        bool closes = i + 1 == result.size();
        if (!closes) {
            const db::Row& next = result.at(i + 1);
            const QString nextGroup =
                next.has(cols[1].field) ? next.value(cols[1].field).toString() : QString();
            const double nextNorm =
                next.has(cols[3].field) ? next.value(cols[3].field).toDouble() : 0;
            closes = nextGroup != group || nextNorm != norm;
        }
        if (!closes)
            continue;
        const QString groupNorm = rows.cell(row, 3);
        const int total = rows.add();
        rows.cell(total, 1) = NormGroupCaption();
        rows.cell(total, 2) = groupNorm;
        for (int j = 1; j <= 2; ++j)
            rows.setLook(total, j, HeadingColour(), true);
    }
}

} // namespace

QString NormGroupCaption() {
    return QStringLiteral("Норма по группе продуктов, г");
}

FilledRows FillMasterRows(db::Database& database, const ModeLayout& layout, const Query& query) {
    FilledRows rows(static_cast<int>(layout.master.columns.size()));
    if (query.sql.isEmpty() || layout.master.empty())
        return rows;
    const db::RowSet result = database.query(query.sql, query.params);
    if (layout.mode == 8) {
        FillGroupedNorms(layout, result, rows);
        return rows;
    }
    const int mode = layout.mode;
    const int n = layout.master.last();
    VitaminCells vitamins;
    if ((mode == 12 || mode == 32 || mode == 38) && HasVitaminColumns(layout) && !result.isEmpty())
        vitamins = ReadVitaminCells(database, mode, result);
    std::optional<PlanDayNames> planDays;
    if (mode == 11)
        planDays.emplace(database);
    const QString ownerField = OwnerField(mode);

    // Where each column takes its value: a field of the result (-1 when the result lacks
    // it), or one of the cells that need more.
    enum class Source { Field, Vitamin, Sum, PlanDays };
    struct Column {
        Source source = Source::Field;
        int at = -1;
        QString vitamin;
        bool second = false; // the card's loss rather than its content
    };
    std::vector<Column> columns(static_cast<std::size_t>(n + 1));
    const db::Columns& resultColumns = result.columns();
    for (int j = 1; j <= n; ++j) {
        const QString& field = layout.master.columns[static_cast<std::size_t>(j)].field;
        Column& c = columns[static_cast<std::size_t>(j)];
        c.at = resultColumns.indexOf(field);
        const bool sign = field.startsWith(QLatin1Char('$')) || field.startsWith(QLatin1Char('#'));
        if (sign &&
            (mode == 12 || mode == 32 || (mode == 38 && field.startsWith(QLatin1Char('$'))))) {
            c.source = Source::Vitamin;
            c.vitamin = field.mid(1);
            c.second = field.startsWith(QLatin1Char('#'));
        } else if (field.compare(QLatin1String("sum"), Qt::CaseInsensitive) == 0) {
            c.source = Source::Sum;
        } else if (mode == 11 && field.compare(QLatin1String("idd_tm"), Qt::CaseInsensitive) == 0) {
            c.source = Source::PlanDays;
        }
    }
    const int ownerAt = ownerField.isEmpty() ? -1 : resultColumns.indexOf(ownerField);
    const int menuTypeAt = resultColumns.indexOf(QStringLiteral("ttname"));

    for (const db::Row& record : result) {
        const int row = rows.add();
        for (int j = 1; j <= n; ++j) {
            const Column& c = columns[static_cast<std::size_t>(j)];
            QString& cell = rows.cell(row, j);
            switch (c.source) {
            case Source::Vitamin: {
                const std::int64_t owner = ownerAt < 0 ? 0 : record.at(ownerAt).toInt64();
                const auto value = vitamins.find(owner, c.vitamin, c.second);
                cell = value ? CellText(*value) : QStringLiteral("0");
                break;
            }
            case Source::Sum:
                cell = c.at < 0 ? QString()
                                : (record.at(c.at).isNull() ? QStringLiteral("0")
                                                            : CellText(record.at(c.at)));
                break;
            case Source::PlanDays:
                if (c.at < 0)
                    break;
                cell = record.at(c.at).isNull()
                           ? (menuTypeAt < 0 ? QString() : CellText(record.at(menuTypeAt)))
                           : OneLine(planDays->text(record.at(c.at).toString()));
                break;
            case Source::Field:
                if (c.at >= 0)
                    cell = CellText(record.at(c.at));
                break;
            }
        }
        rows.setKey(row, rows.cell(row, n));
    }
    return rows;
}

} // namespace refbooks
