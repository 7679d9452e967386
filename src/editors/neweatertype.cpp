/*
 * After a new or copied eater type is saved, offers to fill its rows in the output, norms, sobblud
 * and fnorms tables from another type. CopyForNewEaterType clears the new type's data and asks
 * about outputs and then norms. It takes the source from the record copied, or else from the
 * hooks' chooser, and calls CopyEaterTypeRows. That function runs the INSERT ... SELECT copies and
 * reports whether norms and fnorms hold any rows. Norm rows are copied one at a time, so each new
 * id can be given to its rows in norms_point or fnorms_vit.
 */
#include "neweatertype.h"

#include "core/eatertypedata.h"

namespace editors {

namespace {

// True when the table has any row at all, not only rows of a given type.
bool hasRows(db::Database& database, const QString& table) {
    return database
        .queryFirst(QStringLiteral("SELECT 1 FROM ") + table + QStringLiteral(" LIMIT 1"))
        .has_value();
}

// Each source norm is inserted under the target type. Its norms_point rows are then copied to
// point at the new id. ORDER BY keeps the source order in both steps.
void copyNorms(db::Database& database, const db::Value& source, const db::Value& target) {
    const db::RowSet norms = database.query(
        QStringLiteral("SELECT id,norm,id_product,gname FROM norms WHERE id_type_eating=? "
                       "ORDER BY id"),
        {source});
    for (const db::Row& norm : norms) {
        const std::int64_t copy =
            database.insert(QStringLiteral("norms"), {{QStringLiteral("id_type_eating"), target},
                                                      {QStringLiteral("norm"), norm.at(1)},
                                                      {QStringLiteral("id_product"), norm.at(2)},
                                                      {QStringLiteral("gname"), norm.at(3)}});
        database.execute(QStringLiteral("INSERT INTO norms_point (id_norms,id_eating,kol) "
                                        "SELECT ?,id_eating,kol FROM norms_point WHERE id_norms=? "
                                        "ORDER BY idnp"),
                         {IdValue(copy), norm.at(0)});
    }
}

void copyPhysiologicalNorms(db::Database& database, const db::Value& source,
                            const db::Value& target) {
    const db::RowSet norms = database.query(
        QStringLiteral("SELECT idf,nfat,nprotein,ncarbohyd,ncalories,nB1,nB2,nCa,nC,nFe FROM "
                       "fnorms WHERE id_type_eating=? ORDER BY idf"),
        {source});
    // The nine names match the query's columns 1 to 9; column 0, idf, only links the fnorms_vit
    // rows. The loop bound 9 must stay equal to the array's length.
    const char* columns[] = {"nfat", "nprotein", "ncarbohyd", "ncalories", "nB1",
                             "nB2",  "nCa",      "nC",        "nFe"};
    for (const db::Row& norm : norms) {
        db::Fields fields{{QStringLiteral("id_type_eating"), target}};
        for (int c = 0; c < 9; ++c)
            fields.emplace_back(QString::fromLatin1(columns[c]), norm.at(c + 1));
        const std::int64_t copy = database.insert(QStringLiteral("fnorms"), fields);
        database.execute(QStringLiteral("INSERT INTO fnorms_vit (idf,kol,id_vitamin) "
                                        "SELECT ?,kol,id_vitamin FROM fnorms_vit WHERE idf=? "
                                        "ORDER BY idfv"),
                         {IdValue(copy), norm.at(0)});
    }
}

// The source type: the type copied, or the one chosen in the dialog. Nothing when the
// command is to stop.
std::optional<std::int64_t> chooseSource(SaveRun& run, std::int64_t newType) {
    // A missing hook, or a chooser that returns nothing, stops the command silently. -1 stops it
    // after a warning.
    const auto chosen = run.hooks.chooseEaterType ? run.hooks.chooseEaterType(newType)
                                                  : std::optional<std::int64_t>();
    if (!chosen)
        return std::nullopt;
    if (*chosen == -1) {
        prompt::warning(QStringLiteral(
            "Не был выбран тип довольствующихся. Добаление(копирование) невозможно."));
        return std::nullopt;
    }
    return chosen;
}

const QString NormsQuestion = QStringLiteral(
    "Добавить (скопировать) нормы питания и физиологические нормы, суммарные объемы блюд для "
    "нового типа довольствующихся в справочники \"Нормы питания\", \"Суммарные объемы блюд\" и "
    "\"Физиологические нормы\"?");

} // namespace

EaterTypeCopyBooks CopyEaterTypeRows(db::Database& database, std::int64_t sourceTypeId,
                                     std::int64_t targetTypeId, const EaterTypeCopy& copy) {
    const db::Value source = IdValue(sourceTypeId);
    const db::Value target = IdValue(targetTypeId);
    EaterTypeCopyBooks books;
    // Outputs are copied on their own flag, before and apart from the norms.
    if (copy.outputs)
        database.execute(
            QStringLiteral("INSERT INTO output (id_type_eating,id_card_recipe,output1,output2,"
                           "output3) SELECT ?,id_card_recipe,output1,output2,output3 FROM output "
                           "WHERE id_type_eating=? ORDER BY id"),
            {target, source});
    if (!copy.norms)
        return books;
    // normsFilled tells whether the norms table has any row, not whether the source type had
    // norms. An empty table skips the copy and later brings the failure message.
    books.normsFilled = hasRows(database, QStringLiteral("norms"));
    if (books.normsFilled)
        copyNorms(database, source, target);
    // Dish volumes in sobblud are copied whenever norms are asked for, whatever the two flags say.
    database.execute(
        QStringLiteral("INSERT INTO sobblud (id_type_eating,id_eating,objemMin,objemMax,status) "
                       "SELECT ?,id_eating,objemMin,objemMax,status FROM sobblud "
                       "WHERE id_type_eating=? ORDER BY idso"),
        {target, source});
    books.physiologicalFilled = hasRows(database, QStringLiteral("fnorms"));
    if (books.physiologicalFilled)
        copyPhysiologicalNorms(database, source, target);
    return books;
}

Step CopyForNewEaterType(SaveRun& run) {
    // Nothing was typed, so no type was added to copy for.
    if (!run.isNewOrCopy() || !run.row.isOpen())
        return Step::Next;
    const std::int64_t newType = run.row.key();
    // Runs before any of the copies below.
    core::DeleteEaterTypeData(run.db, newType);
    const QString shortName = run.fields.text(1);
    // A CopyFlag of -1 marks a copy, whose source is the record it was made from.
    const bool copying = run.request.CopyFlag == -1;
    std::optional<std::int64_t> source;
    // A copy copies the rows of the type it was made from.
    if (copying)
        source = run.request.RecordId;
    EaterTypeCopy copy;
    bool normsAnswer = false;
    // When outputs exist and the user declines them, the norms question comes at once. When the
    // user accepts, or there are no outputs, the else branch runs; it copies the outputs if there
    // are any and then asks about norms.
    if (hasRows(run.db, QStringLiteral("output")) &&
        !run.askYes(QStringLiteral("Скопировать выходы для нового типа довольствующихся в "
                                   "справочник \"Выходы блюд\"?"))) {
        normsAnswer = run.askYes(NormsQuestion);
    } else {
        if (hasRows(run.db, QStringLiteral("output"))) {
            copy.outputs = true;
            // The source is chosen at most once and is reused for the norms below.
            if (!source && !(source = chooseSource(run, newType)))
                return Step::Stop;
            CopyEaterTypeRows(run.db, *source, newType, copy);
        }
        // The new type, already added, is not among the types on allowance asked about.
        if (!run.db
                 .queryFirst(QStringLiteral("SELECT id FROM type_eating WHERE NOT status=0 AND "
                                            "id<>? LIMIT 1"),
                             {IdValue(newType)})
                 .has_value())
            return Step::Next;
        normsAnswer = run.askYes(
            (copy.outputs ? QStringLiteral("Выходы добавлены (скопированы). ") : QString()) +
            NormsQuestion);
    }
    if (!normsAnswer)
        return Step::Next;
    if (!source && !(source = chooseSource(run, newType)))
        return Step::Stop;
    // The norms copy runs as its own call, after any outputs copy above.
    const EaterTypeCopyBooks books = CopyEaterTypeRows(run.db, *source, newType, {false, true});
    const QString quotedName = QLatin1Char('"') + shortName + QLatin1Char('"');
    if (!books.normsFilled)
        prompt::information(QStringLiteral("Добавление (копирование) норм питания для нового типа "
                                           "довольствующихся ") +
                            quotedName +
                            QStringLiteral(" не удалось. При необходимости отредактируйте данные "
                                           "в справочнике \"Нормы питания\" вручную."));
    // A missing fnorms copy returns before the closing message, so that message shows only when
    // fnorms was filled.
    if (!books.physiologicalFilled) {
        prompt::information(QStringLiteral("Добавление (копирование) физиологических норм для "
                                           "нового типа довольствующихся ") +
                            quotedName +
                            QStringLiteral(" не удалось. При необходимости отредактируйте данные "
                                           "в справочнике \"Физиологические нормы\" вручную."));
        return Step::Next;
    }
    prompt::information(
        QStringLiteral("Добавление (копирование) физиологических норм и норм питания для нового "
                       "типа довольствующихся ") +
        quotedName +
        QStringLiteral(" завершено. При необходимости отредактируйте данные в справочниках "
                       "\"Нормы питания\", \"Суммарные объемы блюд\" и \"Физиологические "
                       "нормы\"."));
    return Step::Next;
}

} // namespace editors
