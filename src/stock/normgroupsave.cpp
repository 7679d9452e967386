#include "normgroupsave.h"

#include "prompt/prompt.h"

#include <cmath>

namespace stock {

namespace {

constexpr int TypeField = 0;
constexpr int GroupField = 1;
constexpr int NormField = 2;
constexpr int ProductField = 3;

db::Value Id(std::int64_t v) {
    return db::Value(static_cast<long long>(v));
}

double NormOf(const QString& text) {
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return t.isEmpty() ? 0 : t.toDouble();
}

// Norms are single-precision numbers: two norms are the same when they are as floats.
bool SameNorm(double a, double b) {
    return static_cast<float>(a) == static_cast<float>(b);
}

QString NormText(double norm) {
    return QString::number(static_cast<double>(static_cast<float>(norm)), 'g', 7);
}

QString NormQuestion(const QString& group) {
    return QStringLiteral("Вы изменили норму для группы продуктов \"") + group +
           QStringLiteral("\"! Сохранить для всей группы продуктов? \"Да\" - сохранить, \"Нет\" "
                          "- сохранить прежнее значение, \"Отмена\" - не сохранять.");
}

class NormGroups {
public:
    NormGroups(DocumentSession& s, editors::EditorFields& f, db::Database& d)
        : session(s), fields(f), database(d), eaterType(f.chosenId(TypeField).value_or(0)),
          norm(NormOf(f.text(NormField))) {}

    bool run() {
        const QString stored = storedGroup();
        for (int p = 0; p < fields.listCount(GroupField); ++p)
            if (fields.itemText(GroupField, p) == stored) {
                session.storedGroupIndex = p;
                break;
            }
        const QString typed = fields.text(GroupField).trimmed();
        if (typed.isEmpty()) {
            prompt::warning(
                QStringLiteral("Необходимо выбрать группу продуктов из списка или ввести новую!"));
            fields.focus(GroupField);
            return false;
        }
        if (fields.listIndex(GroupField) < 0) {
            if (!typedGroup(typed))
                return false;
        } else if (!chosenGroup(fields.entryText(GroupField), stored)) {
            return false;
        }
        return productIsFree();
    }

private:
    QString storedGroup() {
        return database
            .scalar(QStringLiteral("SELECT gname FROM norms WHERE id=?"), {Id(session.documentId)})
            .toString();
    }

    std::optional<double> groupNorm(const QString& group) {
        const auto row = database.queryFirst(
            QStringLiteral("SELECT norm FROM norms WHERE gname=? AND id_type_eating=? ORDER BY id"),
            {db::Value(group), Id(eaterType)});
        if (!row)
            return std::nullopt;
        return row->at(0).toDouble();
    }

    void setGroupNorm(const QString& group, double value) {
        database.execute(QStringLiteral("UPDATE norms SET norm=? WHERE gname=? AND "
                                        "id_type_eating=?"),
                         {db::Value(value), db::Value(group), Id(eaterType)});
    }

    void renameGroup(const QString& from, const QString& to) {
        database.execute(QStringLiteral("UPDATE norms SET gname=? WHERE gname=? AND "
                                        "id_type_eating=?"),
                         {db::Value(to), db::Value(from), Id(eaterType)});
    }

    void addOnTop(const QString& name) {
        fields.insertItem(GroupField, 0, name, 0);
        fields.choose(GroupField, 0);
    }

    bool typedGroup(const QString& typed) {
        const int stored = session.storedGroupIndex;
        if (session.documentId == 0 || stored < 0) {
            addOnTop(typed);
            return true;
        }
        const prompt::Answer answer = prompt::question(
            QStringLiteral("Вы ввели новое наименование группы продуктов! Изменить группу "
                           "продуктов или сохранить как новую? \"Да\" - изменить уже "
                           "существующую группу, \"Нет\" - сохранить как новую, \"Отмена\" - не "
                           "сохранять."),
            prompt::Buttons::YesNoCancel, std::nullopt, prompt::Icon::Information);
        if (answer == prompt::Answer::Cancel) {
            fields.focus(GroupField);
            return false;
        }
        if (answer == prompt::Answer::No) {
            addOnTop(typed);
            return true;
        }
        const QString group = fields.itemText(GroupField, stored);
        if (const auto old = groupNorm(group); old && !SameNorm(*old, norm)) {
            const prompt::Answer keep =
                prompt::question(NormQuestion(typed), prompt::Buttons::YesNoCancel);
            if (keep == prompt::Answer::Cancel) {
                if (session.closeEditor)
                    session.closeEditor();
                return false;
            }
            if (keep == prompt::Answer::Yes)
                setGroupNorm(group, norm);
            else
                fields.setText(NormField, NormText(*old));
        }
        renameGroup(group, typed);
        fields.setItemText(GroupField, stored, typed);
        fields.choose(GroupField, stored);
        return true;
    }

    bool chosenGroup(const QString& chosen, const QString& stored) {
        // A new norm has no stored group to move: it joins the chosen group.
        const bool moved = session.documentId != 0 && stored != chosen;
        const bool renameAll =
            moved &&
            prompt::question(QStringLiteral("Вы изменили наименование группы продуктов! "
                                            "Изменить группу продуктов у всех? \"Да\" - "
                                            "изменить у всех, \"Нет\" - изменить только "
                                            "у выбранного продукта.")) == prompt::Answer::Yes;
        const std::optional<double> first = groupNorm(moved ? stored : chosen);
        if (!first)
            return true;
        if (!SameNorm(*first, norm)) {
            const prompt::Answer answer =
                prompt::question(NormQuestion(chosen), prompt::Buttons::YesNoCancel);
            if (answer == prompt::Answer::Cancel)
                return false;
            if (answer == prompt::Answer::No) {
                fields.setText(NormField, NormText(*first));
                setGroupNorm(chosen, *first);
            } else {
                setGroupNorm(chosen, norm);
                if (renameAll)
                    setGroupNorm(stored, norm);
            }
        }
        if (renameAll)
            renameGroup(stored, chosen);
        return true;
    }

    bool productIsFree() {
        const std::int64_t product = fields.chosenId(ProductField).value_or(0);
        const auto other = database.queryFirst(
            QStringLiteral("SELECT gname FROM norms WHERE id_product=? AND id_type_eating=? AND "
                           "id<>? ORDER BY id"),
            {Id(product), Id(eaterType), Id(session.documentId)});
        if (!other)
            return true;
        QString text = QStringLiteral("Продукт \"") + fields.text(ProductField) +
                       QStringLiteral("\" уже добавлен в нормы в группу \"") +
                       other->at(0).toString() + QStringLiteral("\"");
        if (session.documentId != 0 && session.copyCreatedFlag == 0)
            text += QStringLiteral(" для типа довольствующихся \"") + fields.text(TypeField) +
                    QStringLiteral("\"");
        prompt::warning(text + QStringLiteral("."));
        fields.focus(ProductField);
        return false;
    }

    DocumentSession& session;
    editors::EditorFields& fields;
    db::Database& database;
    std::int64_t eaterType;
    double norm;
};

} // namespace

bool ApplyNormGroupSteps(DocumentSession& session, editors::EditorFields& fields,
                         db::Database& database) {
    return NormGroups(session, fields, database).run();
}

} // namespace stock
