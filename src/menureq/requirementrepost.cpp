#include "requirementrepost.h"
#include "requirementids.h"

#include "requirementcost.h"
#include "requirementdraft.h"
#include "requirementissue.h"

#include "core/dbhelpers.h"
#include "core/dispatcher.h"
#include "core/globals.h"
#include "core/progressbar.h"
#include "core/settingsrow.h"
#include "core/windowregistry.h"
#include "db/transaction.h"
#include "prompt/prompt.h"
#include "vb/vb.h"

#include <exception>

namespace menureq {

namespace {

const QString NotDone = QStringLiteral(
    "Поскольку перерасчет расходования партий продуктов не был выполнен, то остатки по "
    "складу по партиям товаров могут быть некорректны. Общее количество оставшихся "
    "продуктов по всем партиям остается верным.");

bool UserAgrees(const QDate& fromDate) {
    const QString day = vb::ShortDate(fromDate);
    return prompt::question(
               QStringLiteral("Изменения этого документа затрагивают партионный учет продуктов "
                              "на складе. Сейчас программа будет заново заполнять и утверждать "
                              "документы по расходу продуктов (на основании утвержденных "
                              "меню-требований), начиная с даты ") +
                   day + QStringLiteral(". Это может занять несколько минут. Выполнить?"),
               prompt::Buttons::YesNo) == prompt::Answer::Yes &&
           prompt::question(
               QStringLiteral("Внимание: документы \"Расход\" будут заполнены заново. Если Вы "
                              "вручную корректировали эти документы то изменения, внесенные "
                              "вручную, начиная с даты ") +
                   day +
                   QStringLiteral(" будут потеряны. (Меню-требования, заказ, приход, списание "
                                  "остаются без изменений.) Выполнить?"),
               prompt::Buttons::YesNo) == prompt::Answer::Yes;
}

// Closes the open requirement and stock document editors; false when one of them stays open.
// A requirement editor's working copy is re-posted anew, so it closes without its questions;
// a stock document editor asks about its unsaved changes through its own close.
bool CloseOtherDocumentWindows(const QWidget* startedBy) {
    for (QWidget* window : core::LoadedWindows()) {
        const QString name = core::WindowClassName(window);
        if (window == startedBy)
            continue;
        if (name == QLatin1String("frmHPos") && !core::DiscardWindow(window))
            return false;
        if (name == QLatin1String("frmPFSch") && !core::UnloadWindow(window))
            return false;
    }
    return true;
}

// The store a requirement issues from: its own, unless stock keeping is off or it is gone.
std::int64_t SavedStore(db::Database& database, std::int64_t requirementId, bool stockKeeping) {
    if (!stockKeeping)
        return 0;
    return database
        .scalar(QStringLiteral("SELECT ifnull(s.IDSS,0) AS store FROM MENUTM AS l LEFT JOIN "
                               "STORAGES AS s ON s.IDSS=l.IDSkl WHERE l.IDM=? ORDER BY l.IDTM "
                               "LIMIT 1"),
                {Id(requirementId)})
        .toInt64();
}

struct Candidate {
    std::int64_t requirementId = 0;
    std::int64_t dayMenuId = 0;
};

void Repost(db::Database& database, const Candidate& c, bool stockKeeping) {
    const std::int64_t draft = OpenSavedRequirement(database, c.dayMenuId, c.requirementId);
    IssueRequest issue;
    issue.dayMenuId = c.dayMenuId;
    issue.draftId = draft;
    issue.requirementId = c.requirementId;
    issue.storeId = SavedStore(database, c.requirementId, stockKeeping);
    issue.cost =
        RequirementTotalCost(database, c.dayMenuId, draft, issue.storeId, PricingFailure::Throws);
    issue.silent = issue.fromSharedIds = issue.keepStatuses = true;
    PerformIssue(database, issue);
    ClearRequirementDraft(database, draft);
}

QString Describe(db::Database& database, const Candidate& c) {
    const auto dayMenu = database.queryFirst(
        QStringLiteral("SELECT nom AS nom, ddate AS ddate FROM day_menu WHERE id=?"),
        {Id(c.dayMenuId)});
    return dayMenu ? QStringLiteral("№ ") + dayMenu->at(0).toString() + QStringLiteral(" от ") +
                         vb::ShortDate(dayMenu->at(1).toDate())
                   : QStringLiteral("№ ") + QString::number(c.requirementId);
}

} // namespace

bool RepostLaterRequirements(const QDate& fromDate, std::int64_t skipDayMenuId,
                             const QWidget* startedBy) {
    db::Database* database = core::CurrentDatabase();
    if (!database || !fromDate.isValid())
        return false;
    core::Globals& g = core::globals();
    if (skipDayMenuId == 0 && g.PostingConfirmedFlag == -1)
        skipDayMenuId = g.RequirementDayMenuId;
    std::vector<Candidate> candidates;
    database->forEachRow(
        QStringLiteral("SELECT t.IDM AS idm, ifnull((SELECT l.ID_day_menu FROM MENUTM AS l "
                       "WHERE l.IDM=t.IDM ORDER BY l.IDTM LIMIT 1),0) AS day_menu FROM MENUTR AS t "
                       "WHERE t.status=-1 AND substr(t.date,1,10)>=? AND NOT EXISTS (SELECT 1 "
                       "FROM MENUTM AS k WHERE k.IDM=t.IDM AND k.ID_day_menu=?) "
                       "ORDER BY t.date, t.IDM"),
        {db::Value::fromDate(fromDate), Id(skipDayMenuId)}, [&candidates](const db::Row& row) {
            candidates.push_back({row.at(0).toInt64(), row.at(1).toInt64()});
        });
    bool allDone = false;
    if (!candidates.empty()) {
        if (!UserAgrees(fromDate) || !CloseOtherDocumentWindows(startedBy)) {
            prompt::information(NotDone);
        } else {
            const bool stockKeeping = core::SettingsRow::read(*database).VestSkl;
            const int confirmed = g.PostingConfirmedFlag;
            core::SetProgressRange(1, static_cast<int>(candidates.size()));
            const Candidate* current = nullptr;
            try {
                db::Transaction transaction(*database);
                int step = 0;
                for (const Candidate& c : candidates) {
                    core::SetProgressValue(++step);
                    current = &c;
                    g.PostingConfirmedFlag = -1;
                    if (c.dayMenuId > 0)
                        Repost(*database, c, stockKeeping);
                    g.PostingConfirmedFlag = confirmed;
                }
                transaction.commit();
                allDone = true;
            } catch (const std::exception& error) {
                g.PostingConfirmedFlag = confirmed;
                prompt::critical(QStringLiteral("Меню-требование ") +
                                 (current ? Describe(*database, *current) : QString()) +
                                 QStringLiteral(" не удалось перепровести: ") +
                                 QString::fromUtf8(error.what()));
            }
            core::HideProgressBar();
            prompt::information(
                allDone ? QStringLiteral(
                              "Операция перерасчета остатков партий продуктов успешно выполнена.")
                        : NotDone);
        }
    }
    g.PostingConfirmedFlag = 0;
    core::RefreshReferenceWindows();
    return allDone;
}

} // namespace menureq
