#include "normgroupsave.h"

#include "prompt/prompt.h"

namespace stock {

namespace {

constexpr int TypeField = 0;
constexpr int ProductField = 3;

// A product has one norm per type of eaters, whatever its group: another norm of the
// product is refused before anything of the groups is asked or changed.
bool productIsFree(const DocumentSession& session, editors::EditorFields& fields,
                   db::Database& database) {
    const std::int64_t eaterType = fields.chosenId(TypeField).value_or(0);
    const std::int64_t product = fields.chosenId(ProductField).value_or(0);
    const auto other = database.queryFirst(
        QStringLiteral("SELECT gname FROM norms WHERE id_product=? AND id_type_eating=? AND "
                       "id<>? ORDER BY id"),
        {db::Value(product), db::Value(eaterType), db::Value(session.documentId)});
    if (!other)
        return true;
    QString text = QStringLiteral("Продукт \"") + fields.text(ProductField) +
                   QStringLiteral("\" уже добавлен в нормы в группу \"") + other->at(0).toString() +
                   QStringLiteral("\"");
    if (session.documentId != 0 && session.copyCreatedFlag == 0)
        text += QStringLiteral(" для типа довольствующихся \"") + fields.text(TypeField) +
                QStringLiteral("\"");
    prompt::warning(text + QStringLiteral("."));
    fields.focus(ProductField);
    return false;
}

} // namespace

editors::Step ApplyNormGroupSteps(DocumentSession& session, editors::EditorFields& fields,
                                  db::Database& database) {
    if (!productIsFree(session, fields, database))
        return editors::Step::Stop;
    editors::NormGroupSave save{fields, database, std::nullopt, session.documentId != 0};
    if (const auto stored = database.queryFirst(
            QStringLiteral("SELECT gname FROM norms WHERE id=?"), {db::Value(session.documentId)}))
        save.storedGroup = stored->at(0).toString();
    return editors::ApplyNormGroups(save);
}

} // namespace stock
