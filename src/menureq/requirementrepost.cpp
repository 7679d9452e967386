#include "requirementrepost.h"

#include "requirementdraft.h"

#include "core/commandregistry.h"
#include "core/dbhelpers.h"
#include "core/dispatcher.h"
#include "core/globals.h"
#include "prompt/prompt.h"
#include "vb/vb.h"

namespace menureq {

void RepostLaterRequirements(const QDate& fromDate, std::int64_t skipDayMenuId) {
    db::Database* database = core::CurrentDatabase();
    if (!database || !fromDate.isValid())
        return;
    const db::RowSet candidates = database->query(
        QStringLiteral("SELECT t.IDM AS idm, ifnull((SELECT l.ID_day_menu FROM MENUTM AS l "
                       "WHERE l.IDM=t.IDM ORDER BY l.IDTM LIMIT 1),0) AS day_menu FROM MENUTR AS t "
                       "WHERE t.status=-1 AND t.date>=? AND NOT EXISTS (SELECT 1 FROM MENUTM AS k "
                       "WHERE k.IDM=t.IDM AND k.ID_day_menu=?) ORDER BY t.date, t.IDM"),
        {db::Value::fromDate(fromDate), db::Value(static_cast<long long>(skipDayMenuId))});
    if (candidates.isEmpty()) {
        core::RefreshReferenceWindows();
        return;
    }
    const QString day = vb::ShortDate(fromDate);
    const QString notDone = QStringLiteral(
        "Поскольку перерасчет расходования партий продуктов не был выполнен, то остатки по "
        "складу по партиям товаров могут быть некорректны. Общее количество оставшихся "
        "продуктов по всем партиям остается верным.");
    const bool agreed =
        prompt::question(QStringLiteral("Изменения этого документа затрагивают партионный учет "
                                        "продуктов на складе. Сейчас программа будет заново "
                                        "заполнять и утверждать документы по расходу продуктов "
                                        "(на основании утвержденных меню-требований), начиная с "
                                        "даты ") +
                             day + QStringLiteral(". Это может занять несколько минут. Выполнить?"),
                         prompt::Buttons::YesNo) == prompt::Answer::Yes &&
        prompt::question(QStringLiteral("Внимание: документы \"Расход\" будут заполнены заново. "
                                        "Если Вы вручную корректировали эти документы то "
                                        "изменения, внесенные вручную, начиная с даты ") +
                             day +
                             QStringLiteral(" будут потеряны. (Меню-требования, заказ, приход, "
                                            "списание остаются без изменений.) Выполнить?"),
                         prompt::Buttons::YesNo) == prompt::Answer::Yes;
    if (!agreed) {
        prompt::information(notDone);
        core::RefreshReferenceWindows();
        return;
    }
    const int windowMode = core::globals().WindowMode;
    bool allIssued = true;
    for (const db::Row& candidate : candidates) {
        const std::int64_t dayMenu = candidate.at(1).toInt64();
        if (dayMenu > 0) {
            core::OpenRequest request(core::WindowMode::RequirementEditor);
            request.RecordId = candidate.at(0).toInt64();
            request.RequirementDayMenuId = dayMenu;
            request.RequirementWindowMode = 50;
            request.WorkingRequirementId =
                OpenSavedRequirement(*database, dayMenu, request.RecordId);
            core::PublishOpenRequest(request);
            // The issue belongs to the menu-requirement editor; without it the batches are
            // not re-posted and the user is told so below.
            allIssued = core::RunCommand(QStringLiteral("ВыполнитьРасход")) && allIssued;
            ClearRequirementDraft(*database, request.WorkingRequirementId);
        }
        core::CloseDocumentWindows();
        core::globals().WindowMode = windowMode;
    }
    if (allIssued)
        prompt::information(
            QStringLiteral("Операция перерасчета остатков партий продуктов успешно выполнена."));
    else
        prompt::information(notDone);
    core::RefreshReferenceWindows();
}

} // namespace menureq
