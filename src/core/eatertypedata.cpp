#include "eatertypedata.h"

#include "db/transaction.h"

namespace core {

void DeleteEaterTypeData(db::Database& database, std::int64_t eaterTypeId) {
    const db::Value id(static_cast<long long>(eaterTypeId));
    db::Transaction transaction(database);
    database.execute(QStringLiteral("DELETE FROM output WHERE id_type_eating=?"), {id});
    database.execute(QStringLiteral("DELETE FROM norms_point WHERE id_norms IN "
                                    "(SELECT id FROM norms WHERE id_type_eating=?)"),
                     {id});
    database.execute(QStringLiteral("DELETE FROM norms WHERE id_type_eating=?"), {id});
    database.execute(QStringLiteral("DELETE FROM fnorms_vit WHERE idf IN "
                                    "(SELECT idf FROM fnorms WHERE id_type_eating=?)"),
                     {id});
    database.execute(QStringLiteral("DELETE FROM fnorms WHERE id_type_eating=?"), {id});
    transaction.commit();
}

} // namespace core
