// Re-posting the approved menu-requirements after a back-dated stock change.
#include "requirementfixture.h"

#include "core/dispatcher.h"
#include "core/progressbar.h"
#include "core/windowregistry.h"
#include "menureq/frmhpos.h"
#include "menureq/requirementdraft.h"
#include "menureq/requirementposting.h"
#include "menureq/requirementrepost.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <cmath>

namespace {

using namespace menureq;

const QString Done =
    QStringLiteral("Операция перерасчета остатков партий продуктов успешно выполнена.");
const QString NotDone = QStringLiteral(
    "Поскольку перерасчет расходования партий продуктов не был выполнен, то остатки по складу "
    "по партиям товаров могут быть некорректны. Общее количество оставшихся продуктов по всем "
    "партиям остается верным.");

// A document editor with changes its user will not give up.
class StubbornEditor : public QWidget {
protected:
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

class RepostTest : public RequirementKitchen {
protected:
    void SetUp() override {
        RequirementKitchen::SetUp();
        // Beets only: one batch that runs out early, one that lasts.
        db().execute(QStringLiteral("DELETE FROM recipes WHERE id_product=?"), {Id(potato)});
        first = stocked(beet, 1, QDate(2026, 3, 1), QDate(2026, 3, 20));
        second = stocked(beet, 5, QDate(2026, 3, 1), QDate(2026, 3, 30));
    }
    // An approved requirement of a new day menu: borsch for 10 young eaters (0.8 kg of beets).
    std::int64_t approved(const QDate& date, const QString& number, bool approve = true) {
        const auto menuOfDay = newDayMenu(date, number);
        serve(menuOfDay, borsch, lunch, {{young, 10}});
        PostingRequest r;
        r.dayMenuId = menuOfDay;
        r.draftId = BuildRequirementFromDayMenu(db(), menuOfDay);
        r.approve = approve;
        r.updateDayMenu = true;
        PostRequirement(db(), r);
        ClearRequirementDraft(db(), r.draftId);
        if (approve) {
            // Issued before, by an approved expense document of the day.
            const auto document = add(QStringLiteral("expence_docum"),
                                      {{QStringLiteral("status"), -1},
                                       {QStringLiteral("ddate"), db::Value::fromDate(date)}});
            db().execute(QStringLiteral("UPDATE MENUTR SET id_ex=? WHERE IDM=?"),
                         {Id(document), Id(r.requirementId)});
        }
        return r.requirementId;
    }
    std::vector<std::pair<std::int64_t, double>> issuedBy(std::int64_t requirement) {
        std::vector<std::pair<std::int64_t, double>> out;
        for (const db::Row& row : db().query(
                 QStringLiteral("SELECT e.id_storage, e.quantity FROM expense AS e JOIN MENUTR "
                                "AS t ON t.id_ex=e.id_expence_docum WHERE t.IDM=? ORDER BY e.id"),
                 {Id(requirement)}))
            out.emplace_back(row.at(0).toInt64(), std::round(row.at(1).toDouble() * 1000) / 1000);
        return out;
    }
    void yes(int times) {
        for (int i = 0; i < times; ++i)
            m_prompts->queueAnswer(prompt::Answer::Yes);
    }
    std::int64_t first = 0, second = 0;
};

TEST_F(RepostTest, ApprovedRequirementsFromTheDayAreIssuedAgainOldestFirst) {
    const auto early = approved(QDate(2026, 2, 20), QStringLiteral("1"));
    EXPECT_FALSE(RepostLaterRequirements(QDate(2026, 3, 2)));
    EXPECT_TRUE(m_prompts->texts().isEmpty());

    const auto later = approved(QDate(2026, 3, 12), QStringLiteral("8"));
    const auto sameDay = approved(QDate(2026, 3, 2), QStringLiteral("2"));
    approved(QDate(2026, 3, 20), QStringLiteral("9"), false);
    m_prompts->queueAnswer(prompt::Answer::No);
    EXPECT_FALSE(RepostLaterRequirements(QDate(2026, 3, 2)));
    EXPECT_EQ(m_prompts->texts().size(), 2);
    EXPECT_EQ(m_prompts->texts().last(), NotDone);
    EXPECT_EQ(rows("expense"), 0);

    m_prompts->clear();
    yes(2);
    const QStringList before = schemaObjects();
    EXPECT_TRUE(RepostLaterRequirements(QDateTime(QDate(2026, 3, 2), QTime(15, 30)).date()));
    EXPECT_TRUE(m_prompts->texts().first().contains(QStringLiteral("начиная с даты 02.03.2026.")));
    EXPECT_EQ(m_prompts->texts().last(), Done);
    using Issued = std::vector<std::pair<std::int64_t, double>>;
    EXPECT_EQ(issuedBy(sameDay), (Issued{{first, 0.8}}));
    EXPECT_EQ(issuedBy(later), (Issued{{first, 0.2}, {second, 0.6}}));
    EXPECT_TRUE(issuedBy(early).empty());
    EXPECT_EQ(rows("MENUTR", "status=-1"), 3);
    EXPECT_EQ(rows("expence_docum", "status=-1"), 3); // statuses stay as they were
    EXPECT_EQ(rows("MENUTR1") + rows("MENUTM1") + rows("MENUTR_POINT1"), 0);
    EXPECT_EQ(core::globals().PostingConfirmedFlag, 0);
    EXPECT_EQ(schemaObjects(), before);

    // While a posting is confirmed, the day menu just posted is left out.
    m_prompts->clear();
    core::globals().PostingConfirmedFlag = -1;
    yes(2);
    const auto sameDayMenu =
        value(QStringLiteral("SELECT ID_day_menu FROM MENUTM WHERE IDM=?"), {Id(sameDay)});
    db().execute(QStringLiteral("DELETE FROM expense"));
    RepostLaterRequirements(QDate(2026, 3, 2), static_cast<std::int64_t>(sameDayMenu));
    EXPECT_TRUE(issuedBy(sameDay).empty());
    EXPECT_EQ(issuedBy(later), (Issued{{first, 0.8}}));
}

TEST_F(RepostTest, AFailureUndoesTheWholeRunAndNamesTheRequirement) {
    const auto sameDay = approved(QDate(2026, 3, 2), QStringLiteral("2"));
    const auto later = approved(QDate(2026, 3, 12), QStringLiteral("8"));
    const auto document = add(QStringLiteral("expence_docum"), {{QStringLiteral("status"), -1}});
    db().execute(QStringLiteral("UPDATE MENUTR SET id_ex=? WHERE IDM=?"),
                 {Id(document), Id(later)});
    db().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON expense WHEN "
                                "NEW.id_expence_docum=%1 BEGIN SELECT RAISE(ABORT,'нет места'); "
                                "END")
                     .arg(document));
    yes(2);
    EXPECT_FALSE(RepostLaterRequirements(QDate(2026, 3, 1)));
    ASSERT_EQ(m_prompts->texts().size(), 4);
    EXPECT_TRUE(m_prompts->texts().at(2).startsWith(
        QStringLiteral("Меню-требование № 8 от 12.03.2026 не удалось перепровести: ")));
    EXPECT_TRUE(m_prompts->texts().at(2).contains(QStringLiteral("нет места")));
    EXPECT_EQ(m_prompts->texts().at(3), NotDone);
    EXPECT_EQ(rows("expense") + rows("MENUTR1"), 0);
    EXPECT_TRUE(issuedBy(sameDay).empty());
}

TEST_F(RepostTest, AnEditorThatStaysOpenStopsTheRunBeforeItWrites) {
    approved(QDate(2026, 3, 2), QStringLiteral("2"));
    core::RegisterWindowClass(QStringLiteral("frmPFSch"),
                              [](const core::OpenRequest&) { return new StubbornEditor; });
    QWidget* editor = core::CreateWindowFor(QStringLiteral("frmPFSch"), core::OpenRequest());
    yes(2);
    EXPECT_FALSE(RepostLaterRequirements(QDate(2026, 3, 1)));
    EXPECT_EQ(m_prompts->texts().last(), NotDone);
    EXPECT_EQ(rows("expense"), 0);
    // The editor that started the run stays open and does not stop it.
    yes(2);
    EXPECT_TRUE(RepostLaterRequirements(QDate(2026, 3, 1), 0, editor));
    core::ForgetLoadedWindow(editor);
    delete editor;
}

// The user's open requirement editor, changed and unsaved, is closed without its questions:
// its requirement is re-posted from what the file holds.
TEST_F(RepostTest, AnOpenRequirementEditorClosesWithoutItsQuestions) {
    approved(QDate(2026, 3, 2), QStringLiteral("2"));
    core::RegisterWindowClass(QStringLiteral("frmHPos"), [](const core::OpenRequest& request) {
        return new frmHPos(request);
    });
    core::OpenRequest request(core::WindowMode::RequirementEditor);
    request.RequirementDayMenuId = dayMenu;
    request.WorkingRequirementId = BuildRequirementFromDayMenu(db(), dayMenu);
    QPointer<QWidget> editor = core::CreateWindowFor(QStringLiteral("frmHPos"), request);
    ASSERT_TRUE(editor);
    ASSERT_TRUE(editor->windowTitle().endsWith(QLatin1Char('*')));
    yes(2);
    EXPECT_TRUE(RepostLaterRequirements(QDate(2026, 3, 1)));
    EXPECT_EQ(m_prompts->texts().size(), 3)
        << m_prompts->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(m_prompts->texts().last(), Done);
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(editor.isNull());
    EXPECT_EQ(rows("MENUTR1"), 0);
}

TEST_F(RepostTest, TheProgressBarRunsOverTheRequirementsAndIsHiddenWhicheverWayTheRunEnds) {
    struct Bar {
        bool shown = false;
        int minimum = 0, maximum = 0;
        std::vector<int> values;
    } bar;
    const core::ProgressBarSink previous = core::SetProgressBarSink(
        {[&bar](int minimum, int maximum) {
             bar = {true, minimum, maximum, {}};
         },
         [&bar](int value) { bar.values.push_back(value); }, [&bar] { bar.shown = false; }});
    approved(QDate(2026, 3, 2), QStringLiteral("2"));
    approved(QDate(2026, 3, 12), QStringLiteral("8"));
    yes(2);
    EXPECT_TRUE(RepostLaterRequirements(QDate(2026, 3, 1)));
    EXPECT_FALSE(bar.shown);
    EXPECT_EQ(bar.minimum, 1);
    EXPECT_EQ(bar.maximum, 2);
    EXPECT_EQ(bar.values, (std::vector<int>{1, 2}));
    // A failure midway hides it too; every posting writes the requirement's header.
    db().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON MENUTR BEGIN "
                                "SELECT RAISE(ABORT,'нет места'); END"));
    yes(2);
    EXPECT_FALSE(RepostLaterRequirements(QDate(2026, 3, 1)));
    EXPECT_FALSE(bar.shown);
    EXPECT_EQ(bar.values, std::vector<int>{1});
    core::SetProgressBarSink(previous);
}

} // namespace
