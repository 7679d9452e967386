/*
 * Carries out the OK command of the stock document editor. It saves any pending edits, then takes
 * one path by document kind. A food norm is saved and the editor closes. A day menu asks whether
 * to open a menu-requirement or to draft the menu and everything linked to it. Expense, receipt,
 * write-off and order documents ask whether to approve or draft, then write the status; an expense
 * also updates its linked requirements and day menu. OkCommand holds references for one run, and
 * RunOkCommand builds and runs it. Status writes go through ProtectedWrite, which reports database
 * errors instead of throwing them.
 */
#include "documentapproval.h"

#include "core/settingsrow.h"
#include "db/transaction.h"
#include "prompt/prompt.h"

namespace stock {

namespace {

// Prefix of the save warning; ProtectedWrite appends the error's number, a space and its
// description.
const QString SaveFailure = QStringLiteral("Возникла ошибка при сохранении данных. Проверьте, "
                                           "изменились ли данные в документе. Ошибка: ");

// Writes a status with the rows that follow it as one whole; a failure is reported and
// leaves everything as it was.
bool ProtectedWrite(db::Database& database, const std::function<void()>& write) {
    // Only db::Error is caught and turned into a warning with false; any other exception escapes
    // to the caller. Commit is reached only when write returns normally.
    try {
        db::Transaction transaction(database);
        write();
        transaction.commit();
        return true;
    } catch (const db::Error& e) {
        prompt::warning(SaveFailure + QString::number(e.number()) + QStringLiteral(" ") +
                        e.description());
        return false;
    }
}

// The noun in the approval question. Any kind besides expense, receipt and write-off is named as
// an order.
QString Singular(int documentKind) {
    switch (documentKind) {
    case kind::Expense:
        return QStringLiteral("расход");
    case kind::Receipt:
        return QStringLiteral("приход");
    case kind::WriteOff:
        return QStringLiteral("списание");
    default:
        return QStringLiteral("заказ");
    }
}

// Lives for a single run and holds only references, so the session, fields, database and hooks
// must outlive it. table is the header table's name, taken from the session's kind when the
// command is built.
class OkCommand {
public:
    OkCommand(DocumentSession& s, editors::EditorFields& f, db::Database& d, const ApprovalHooks& h)
        : session(s), fields(f), database(d), hooks(h), table(s.tables().header) {}

    ApprovalOutcome run() {
        // Unsaved edits are saved first; if that save fails the editor stays open and no status is
        // written.
        if (session.modifiedFlag != 0) {
            if (!save())
                return ApprovalOutcome::StayOpen;
            // Clearing this after a successful save means saveNorm forces the modified flag only
            // for a copy (copyFlag -1), not again for a copy whose creation was just saved.
            session.copyCreatedFlag = 0;
        }
        if (session.kind == kind::FoodNorm)
            return saveNorm();
        if (session.kind == kind::DayMenu)
            return dayMenu();
        return stockDocument();
    }

private:
    void close() {
        if (hooks.closeEditor)
            hooks.closeEditor();
    }

    // A receipt whose date changed moves its batches' dates with it, in the save's
    // transaction.
    bool save() {
        // The stored receipt date must be read before SaveDocumentHeader writes the new one, or
        // the comparison would always find them equal. New documents and copies skip this step.
        db::Transaction transaction(database);
        if (session.kind == kind::Receipt && !session.isNewOrCopy()) {
            const QDate stored = database
                                     .scalar(QStringLiteral("SELECT rdate FROM receipt WHERE id=?"),
                                             {db::Value(session.documentId)})
                                     .toDate();
            const QDate chosen = fields.moment(1).date();
            // Example: a receipt stored on the 3rd and moved to the 5th gives every storage row
            // with this id_receipt rddate of the 5th and rdtime from the time picker.
            if (stored != chosen)
                database.execute(
                    QStringLiteral("UPDATE storage SET rddate=?, rdtime=? WHERE id_receipt=?"),
                    {db::Value::fromDate(chosen),
                     db::Value(fields.moment(2).time().toString(QStringLiteral("hh:mm:ss"))),
                     db::Value(session.documentId)});
        }
        // On failure the function returns before commit, so the batch date update is not committed
        // either.
        if (SaveDocumentHeader(session, fields, database) != SaveOutcome::Saved)
            return false;
        transaction.commit();
        return true;
    }

    ApprovalOutcome saveNorm() {
        // Marks the session modified so the norm is written even when nothing was edited. The norm
        // is saved here even if run already saved it.
        if (session.copyFlag == -1 || session.copyCreatedFlag != 0)
            session.modifiedFlag = -1;
        if (SaveDocumentHeader(session, fields, database) != SaveOutcome::Saved)
            return ApprovalOutcome::StayOpen;
        session.copyCreatedFlag = 0;
        close();
        return ApprovalOutcome::Closed;
    }

    // Cancel keeps the editor open. No drafts the menu and its linked rows. Yes continues to the
    // menu-requirement.
    ApprovalOutcome dayMenu() {
        const prompt::Answer answer = prompt::question(
            QStringLiteral("Открыть меню-требование? \"Да\" - открыть, \"Нет\" - сохранить меню "
                           "на день как черновик, \"Отмена\" - вернуться."),
            prompt::Buttons::YesNoCancel);
        if (answer == prompt::Answer::Cancel)
            return ApprovalOutcome::StayOpen;
        const db::Value menu = db::Value(session.documentId);
        if (answer == prompt::Answer::No) {
            // The day menu, the expenses issued by its requirements, and the requirements
            // themselves go to status 0 in one transaction; any failure leaves the editor open.
            if (!ProtectedWrite(database, [&] {
                    database.execute(QStringLiteral("UPDATE day_menu SET status=0 WHERE id=?"),
                                     {menu});
                    database.execute(QStringLiteral("UPDATE expence_docum SET status=0 WHERE id IN "
                                                    "(SELECT r.id_ex FROM menutr AS r JOIN menutm "
                                                    "AS m ON m.idm=r.idm WHERE m.id_day_menu=?)"),
                                     {menu});
                    database.execute(QStringLiteral("UPDATE menutr SET status=0 WHERE idm IN "
                                                    "(SELECT idm FROM menutm WHERE "
                                                    "id_day_menu=?)"),
                                     {menu});
                }))
                return ApprovalOutcome::StayOpen;
            close();
            return ApprovalOutcome::Closed;
        }
        return requirement(menu);
    }

    ApprovalOutcome requirement(const db::Value& menu) {
        const QDate chosen = fields.moment(1).date();
        // The automatic write-off runs only while the AvtSpis setting is off and the hook exists.
        // It runs before the eater check, so it happens even when the command then stops for lack
        // of eaters.
        if (!core::SettingsRow::read(database).AvtSpis && hooks.writeOffExpired) {
            const std::int64_t writeOff = hooks.writeOffExpired();
            if (writeOff != 0 && hooks.showWriteOff)
                hooks.showWriteOff(writeOff);
        }
        const double eaters =
            database
                .scalar(QStringLiteral("SELECT sum(q.quantity) AS n FROM quantity_eating AS q "
                                       "JOIN day_menu_point AS p ON p.id=q.id_day_menu_point "
                                       "WHERE p.id_day_menu=?"),
                        {menu})
                .toDouble();
        if (eaters == 0) {
            prompt::warning(QStringLiteral("Сначала введите количество питающихся."));
            return ApprovalOutcome::StayOpen;
        }
        // From here on the window is closed, so every later path returns Closed, failures
        // included.
        close();
        QDate day = chosen;
        // The date of the first expense issued by any of this menu's requirements, taken in order
        // of menutm.idtm; requirements with no expense (id_ex below 1) are skipped.
        const auto linked = database.queryFirst(
            QStringLiteral("SELECT d.ddate AS ddate FROM menutm AS m JOIN menutr AS r ON "
                           "r.idm=m.idm JOIN expence_docum AS d ON d.id=r.id_ex WHERE "
                           "m.id_day_menu=? AND r.id_ex>=1 ORDER BY m.idtm"),
            {menu});
        // Yes moves every linked expense and requirement to the chosen date; a failed write is
        // reported, and the menu still takes the chosen date. No keeps the expense's date for the
        // menu instead. Example: menu on the 5th, expense on the 3rd, No gives a day_menu.ddate of
        // the 3rd.
        if (linked && linked->at(0).toDate() != chosen) {
            if (prompt::question(QStringLiteral("Дата утвержденного документа меню на день должна "
                                                "соответствовать дате утвержденного документа "
                                                "расхода. Изменить дату у всех связанных "
                                                "документов? \"Да\" - изменить, \"Нет\" - "
                                                "оставить прежней.")) == prompt::Answer::Yes) {
                ProtectedWrite(database, [&] {
                    const db::Value d = db::Value::fromDate(chosen);
                    database.execute(QStringLiteral("UPDATE expence_docum SET ddate=? WHERE id IN "
                                                    "(SELECT r.id_ex FROM menutr AS r JOIN menutm "
                                                    "AS m ON m.idm=r.idm WHERE m.id_day_menu=?)"),
                                     {d, menu});
                    database.execute(QStringLiteral("UPDATE menutr SET date=?, date_m=? WHERE idm "
                                                    "IN (SELECT idm FROM menutm WHERE "
                                                    "id_day_menu=?)"),
                                     {d, d, menu});
                });
            } else {
                day = linked->at(0).toDate();
            }
        }
        if (!ProtectedWrite(database, [&] {
                database.execute(QStringLiteral("UPDATE day_menu SET ddate=? WHERE id=?"),
                                 {db::Value::fromDate(day), menu});
            }))
            return ApprovalOutcome::Closed;
        openRequirement(menu.toInt64());
        return ApprovalOutcome::Closed;
    }

    // Without the hook nothing opens. Existing requirements are read in menu-type order, and a new
    // one (0) opens when there are none or when the user answers Yes.
    void openRequirement(std::int64_t menu) {
        if (!hooks.openRequirement)
            return;
        const db::RowSet saved = database.query(
            QStringLiteral("SELECT idm FROM menutm WHERE id_day_menu=? ORDER BY idtm"),
            {db::Value(menu)});
        if (saved.size() == 0 ||
            prompt::question(QStringLiteral("Уже есть составленные меню-требования. Создать новый "
                                            "документ меню-требования?")) == prompt::Answer::Yes) {
            hooks.openRequirement(menu, 0);
            return;
        }
        // Reached only with at least one saved requirement, so this means exactly one, and it
        // opens directly.
        if (saved.size() <= 1) {
            hooks.openRequirement(menu, saved.at(0).at(0).toInt64());
            return;
        }
        // With several requirements, a missing chooser or Cancel opens nothing; a chosen key of 0
        // or less gets a warning instead.
        const std::optional<std::int64_t> chosen =
            hooks.chooseRequirement ? hooks.chooseRequirement(menu) : std::nullopt;
        if (!chosen)
            return;
        if (*chosen <= 0) {
            prompt::warning(QStringLiteral("Не был выбран документ меню-требования."));
            return;
        }
        hooks.openRequirement(menu, *chosen);
    }

    ApprovalOutcome stockDocument() {
        const db::Value doc = db::Value(session.documentId);
        // The day menu of the lowest-idm requirement that issued this document, or 0 when none
        // did. It is queried for every kind but used only by expenses.
        const db::Value dayMenu = database.scalar(
            QStringLiteral("SELECT m.id_day_menu AS d FROM menutr AS r JOIN menutm AS m ON "
                           "m.idm=r.idm WHERE r.id_ex=? ORDER BY r.idm LIMIT 1"),
            {doc});
        const std::int64_t menu = dayMenu.isNull() ? 0 : dayMenu.toInt64();
        const bool order = session.kind == kind::Order;
        // Orders are approved and other kinds executed. The same verb, trimmed and lower-cased,
        // names the Yes choice; for an expense the question reads "Выполнить расход? "Да" -
        // выполнить, …".
        const QString verb = order ? QStringLiteral("Утвердить ") : QStringLiteral("Выполнить ");
        const prompt::Answer answer = prompt::question(
            verb + Singular(session.kind) + QStringLiteral("? \"Да\" - ") +
                verb.trimmed().toLower() +
                QStringLiteral(", \"Нет\" - сохранить как черновик, \"Отмена\" - вернуться."),
            prompt::Buttons::YesNoCancel);
        if (answer == prompt::Answer::Cancel)
            return ApprovalOutcome::StayOpen;
        const bool approve = answer == prompt::Answer::Yes;
        // Yes writes a true status and No a false one (draft). For expenses the linked requirement
        // and day menu rows change in the same transaction.
        const bool written = ProtectedWrite(database, [&] {
            database.execute(QStringLiteral("UPDATE %1 SET status=? WHERE id=?").arg(table),
                             {db::Value::fromBool(approve), doc});
            if (session.kind == kind::Expense)
                approve ? approveExpense(doc, menu) : draftExpense(doc, menu);
        });
        if (!written)
            return ApprovalOutcome::StayOpen;
        close();
        // The date is read back after the write, so re-posting starts from the saved header date;
        // orders are never re-posted.
        if (session.kind != kind::Order && hooks.repostLater)
            hooks.repostLater(database
                                  .scalar(QStringLiteral("SELECT %1 FROM %2 WHERE id=?")
                                              .arg(session.tables().dateField, table),
                                          {doc})
                                  .toDate());
        if (!approve && session.kind == kind::Expense && session.requirementExpense == -1 &&
            hooks.openRequirementJournal)
            hooks.openRequirementJournal();
        return ApprovalOutcome::Closed;
    }

    // The day menu keeps one approved requirement and one approved expense: this one.
    void approveExpense(const db::Value& doc, std::int64_t menu) {
        database.execute(QStringLiteral("UPDATE expence_docum SET ddate=? WHERE id=?"),
                         {db::Value::fromDate(fields.moment(1).date()), doc});
        // Requirements of the same day menu that issued another expense or none: ifnull turns a
        // missing id_ex into 0. Those requirements and their expenses are drafted before this
        // expense's lowest-idm requirement and the day menu are set to -1.
        const QString others = QStringLiteral("SELECT r.idm FROM menutr AS r JOIN menutm AS m ON "
                                              "m.idm=r.idm WHERE m.id_day_menu=? AND "
                                              "ifnull(r.id_ex,0)<>?");
        database.execute(QStringLiteral("UPDATE expence_docum SET status=0 WHERE id IN (SELECT "
                                        "id_ex FROM menutr WHERE idm IN (") +
                             others + QStringLiteral("))"),
                         {db::Value(menu), doc});
        database.execute(QStringLiteral("UPDATE menutr SET status=0 WHERE idm IN (") + others +
                             QStringLiteral(")"),
                         {db::Value(menu), doc});
        database.execute(QStringLiteral("UPDATE menutr SET status=-1 WHERE idm=(SELECT min(idm) "
                                        "FROM menutr WHERE id_ex=?)"),
                         {doc});
        database.execute(QStringLiteral("UPDATE day_menu SET status=-1 WHERE id=?"),
                         {db::Value(menu)});
    }

    // The requirement that issued the expense, and its day menu, go back to drafts; the
    // day menu is the requirement's own, never one that merely shares its number.
    void draftExpense(const db::Value& doc, std::int64_t menu) {
        // When requirementExpense is -1 every requirement that issued this expense is drafted;
        // otherwise only the one with the lowest idm.
        if (session.requirementExpense == -1)
            database.execute(QStringLiteral("UPDATE menutr SET status=0 WHERE id_ex=?"), {doc});
        else
            database.execute(QStringLiteral("UPDATE menutr SET status=0 WHERE idm=(SELECT "
                                            "min(idm) FROM menutr WHERE id_ex=?)"),
                             {doc});
        database.execute(QStringLiteral("UPDATE day_menu SET status=0 WHERE id=?"),
                         {db::Value(menu)});
    }

    DocumentSession& session;
    editors::EditorFields& fields;
    db::Database& database;
    const ApprovalHooks& hooks;
    QString table;
};

} // namespace

// Builds a throwaway command. The flags it changes stay in the caller's session.
ApprovalOutcome RunOkCommand(DocumentSession& session, editors::EditorFields& fields,
                             db::Database& database, const ApprovalHooks& hooks) {
    return OkCommand(session, fields, database, hooks).run();
}

} // namespace stock
