#include "normgroups.h"

#include "editorvalues.h"

#include "vb/vb.h"

namespace editors {

namespace {

constexpr int EatersField = 0;
constexpr int GroupField = 1;
constexpr int NormField = 2;

// One group of one type of eaters: the norms rows that share its name.
class Group {
public:
    Group(db::Database& db, QString name, std::int64_t eaters)
        : m_db(db), m_name(std::move(name)), m_eaters(eaters) {}

    const QString& name() const { return m_name; }

    // The norm of the group's first row, nothing for a group without rows.
    std::optional<db::Value> norm() const {
        const auto row = m_db.queryFirst(
            QStringLiteral("SELECT norm FROM norms WHERE gname=? AND id_type_eating=? ORDER BY id"),
            {db::Value(m_name), IdValue(m_eaters)});
        if (!row)
            return std::nullopt;
        return row->at(0);
    }
    void setNorm(double norm) {
        m_db.execute(QStringLiteral("UPDATE norms SET norm=? WHERE gname=? AND id_type_eating=?"),
                     {db::Value(norm), db::Value(m_name), IdValue(m_eaters)});
    }
    void renameTo(const QString& name) {
        m_db.execute(QStringLiteral("UPDATE norms SET gname=? WHERE gname=? AND id_type_eating=?"),
                     {db::Value(name), db::Value(m_name), IdValue(m_eaters)});
    }

private:
    db::Database& m_db;
    QString m_name;
    std::int64_t m_eaters;
};

// The norm the box holds, as the group rules compare it: "0" put in front, commas read as
// points, the leading number.
double typedNorm(const EditorFields& f) {
    return NumericValue(QStringLiteral("0") + f.text(NormField));
}

// The norm the box holds as the database takes a typed number; nothing when it is none.
std::optional<double> normAsTyped(const EditorFields& f) {
    return vb::CDbl(f.text(NormField).trimmed());
}

// Norms are single-precision numbers: two norms are the same when they are as floats.
bool sameNorm(double a, double b) {
    return static_cast<float>(a) == static_cast<float>(b);
}

enum class NormAnswer { Same, Typed, Groups, Cancel };

// Asks when the typed norm differs from the group's: Yes keeps the typed norm, No puts the
// group's norm into the box.
NormAnswer askNorm(EditorFields& f, const QString& groupShown, const db::Value& groupNorm) {
    if (sameNorm(groupNorm.toDouble(), typedNorm(f)))
        return NormAnswer::Same;
    const prompt::Answer answer = prompt::question(
        QStringLiteral("Вы изменили норму для группы продуктов \"") + groupShown +
            QStringLiteral("\"! Сохранить для всей группы продуктов? \"Да\" - сохранить, "
                           "\"Нет\" - сохранить прежнее значение, \"Отмена\" - не сохранять."),
        prompt::Buttons::YesNoCancel, std::nullopt, prompt::Icon::Question);
    if (answer == prompt::Answer::Yes)
        return NormAnswer::Typed;
    if (answer == prompt::Answer::No) {
        f.setText(NormField, FieldText(groupNorm));
        return NormAnswer::Groups;
    }
    return NormAnswer::Cancel;
}

int positionOf(const EditorFields& f, const QString& name) {
    for (int p = 0; p < f.listCount(GroupField); ++p)
        if (f.itemText(GroupField, p) == name)
            return p;
    return -1;
}

void listAsNewGroup(EditorFields& f, const QString& name) {
    f.insertItem(GroupField, 0, name, 0);
    f.choose(GroupField, 0);
}

// A name typed for a stored norm: its group renamed, or the norm alone in a new group.
Step newName(NormGroupSave& save, const QString& typed, std::int64_t eaters) {
    EditorFields& f = save.fields;
    const prompt::Answer answer = prompt::question(
        QStringLiteral("Вы ввели новое наименование группы продуктов! Изменить группу продуктов "
                       "или сохранить как новую? \"Да\" - изменить уже существующую группу, "
                       "\"Нет\" - сохранить как новую, \"Отмена\" - не сохранять."),
        prompt::Buttons::YesNoCancel, std::nullopt, prompt::Icon::Information);
    if (answer == prompt::Answer::No) {
        listAsNewGroup(f, typed);
        return Step::Next;
    }
    if (answer != prompt::Answer::Yes) {
        f.focus(GroupField);
        return Step::Stop;
    }
    if (!save.storedGroup) {
        listAsNewGroup(f, typed);
        return Step::Next;
    }
    Group former(save.db, *save.storedGroup, eaters);
    if (const auto norm = former.norm()) {
        const NormAnswer a = askNorm(f, typed, *norm);
        if (a == NormAnswer::Cancel)
            return Step::CloseUnsaved;
        if (a == NormAnswer::Typed)
            if (const auto n = normAsTyped(f))
                former.setNorm(*n);
    }
    former.renameTo(typed);
    const int position = positionOf(f, former.name());
    if (position < 0) {
        listAsNewGroup(f, typed);
    } else {
        f.setItemText(GroupField, position, typed);
        f.choose(GroupField, position);
    }
    return Step::Next;
}

// A listed group chosen. The rows that end up in it take one norm: the typed one, or on
// No the group's own; a norm moved away from its group leaves that group's norm alone, and
// takes the group's other rows along when the user asks for it.
Step listedGroup(NormGroupSave& save, std::int64_t eaters) {
    Group chosen(save.db, save.fields.entryText(GroupField), eaters);
    const auto& stored = save.storedGroup;
    const bool moved = stored && stored->compare(chosen.name(), Qt::CaseInsensitive) != 0;
    const bool renameAll =
        moved && prompt::question(QStringLiteral(
                     "Вы изменили наименование группы продуктов! Изменить группу продуктов у "
                     "всех? \"Да\" - изменить у всех, \"Нет\" - изменить только у выбранного "
                     "продукта.")) == prompt::Answer::Yes;
    std::optional<double> norm = normAsTyped(save.fields);
    bool spread = moved;
    if (const auto groupNorm = chosen.norm()) {
        switch (askNorm(save.fields, chosen.name(), *groupNorm)) {
        case NormAnswer::Cancel:
            return Step::CloseUnsaved;
        case NormAnswer::Typed:
            spread = true;
            break;
        case NormAnswer::Groups:
            norm = groupNorm->toDouble();
            break;
        case NormAnswer::Same:
            break;
        }
    }
    if (renameAll)
        Group(save.db, *stored, eaters).renameTo(chosen.name());
    if (spread && norm)
        chosen.setNorm(*norm);
    return Step::Next;
}

// The group the stored row had when the editor opened (the copied row's for a copy).
std::optional<QString> storedGroupOf(const SaveRun& run) {
    if (run.request.RecordId <= 0 || run.state.EditedRow.isEmpty())
        return std::nullopt;
    const db::Row& row = run.state.EditedRow.first();
    if (!row.has(QStringLiteral("gname")))
        return std::nullopt;
    return row.value(QStringLiteral("gname")).toString();
}

} // namespace

Step ApplyNormGroups(NormGroupSave& save) {
    EditorFields& f = save.fields;
    const QString typed = f.text(GroupField).trimmed();
    if (typed.isEmpty()) {
        prompt::warning(
            QStringLiteral("Необходимо выбрать группу продуктов из списка или ввести новую!"));
        f.focus(GroupField);
        return Step::Stop;
    }
    const std::int64_t eaters = f.chosenId(EatersField).value_or(0);
    if (f.listIndex(GroupField) >= 0)
        return listedGroup(save, eaters);
    if (!save.storedRow) {
        listAsNewGroup(f, typed);
        return Step::Next;
    }
    return newName(save, typed, eaters);
}

Step ApplyNormGroupRules(SaveRun& run) {
    NormGroupSave save{run.fields, run.db, storedGroupOf(run), run.request.RecordId > 0};
    return ApplyNormGroups(save);
}

} // namespace editors
