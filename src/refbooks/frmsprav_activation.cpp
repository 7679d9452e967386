// The reference-book window's activation, filter and period.
#include "frmsprav.h"

#include "listgeometry.h"
#include "listrules.h"
#include "sqltexts.h"

#include "core/activationwatch.h"
#include "core/comboautocomplete.h"
#include "core/dbhelpers.h"
#include "core/filllist.h"
#include "core/findinreference.h"
#include "core/globals.h"
#include "core/listview.h"
#include "core/mainmenuitems.h"
#include "core/statustext.h"
#include "core/twips.h"
#include "core/unexpectederror.h"
#include "planmenu/plandays.h"
#include "settings/appsettings.h"
#include "vb/clock.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFrame>
#include <QSignalBlocker>

namespace refbooks {

namespace {

int SecondsOfDay() {
    return vb::Clock::now().time().msecsSinceStartOfDay() / 1000;
}

} // namespace

void frmSprav::Form_Activate() {
    core::SetMainItemVisible(QStringLiteral("mnuDeySpr"), true);
    core::SetMainItemEnabled(QStringLiteral("mnuPoisk"), true);
    core::SetMainItemEnabled(QStringLiteral("mnuPoiskd"), true);
    core::SetMainItemVisible(QStringLiteral("mnuDS0"), false);
    core::SetMainItemVisible(QStringLiteral("mnuDS00"), false);
    core::ShowStatusText(QString());

    // A second activation within the second the last one ended in repeats no set-up.
    if (!m_echoOfLoad && SecondsOfDay() != m_lastActivationTime) {
        // The balances are read once on opening, so they are read at the date the window
        // opens with.
        if (m_firstActivation != 0 && m_mode == 19) {
            m_filling = true;
            m_start->setDate(vb::Clock::today());
            m_filling = false;
        }
        fillFilter();
        if (ChoosesFilterEntry(m_mode)) {
            m_filter->show();
            chooseFilterEntry();
            if (m_mode == 43)
                m_filter->hide();
        } else {
            m_filter->hide();
        }
        if (m_firstActivation != 0) {
            m_firstActivation = 0;
            setUpPickers();
        }
        core::globals().ActivationInProgress = -1;
        Спр_Click();
        core::globals().ActivationInProgress = 0;
    }
    if (m_mode == 31)
        createPlanDays();
    if (m_mode == 22 || m_mode == 24 || m_mode == 25 || m_mode == 28) {
        setTabOrder(m_start, m_end);
        setTabOrder(m_end, m_master);
        m_start->setFocus();
    }
    if (m_justLoaded == 0) {
        // The list is read once per opening: by the load's filter choice, or else here.
        if (!m_echoOfLoad || !m_listRead)
            ref();
        reselectRememberedRows();
        if ((m_mode == 4 || m_mode == 5) && core::globals().SelectNewCardRow == -1)
            selectNewCard();
    }
    m_justLoaded = 0;
    if (m_mode == 2 && core::globals().RefreshOnActivate != 0)
        GoToDish();
    if (m_mode == 12 && core::globals().RefreshOnActivate != 0) {
        if (!core::SelectItemData(m_filter, core::globals().FocusProductGroupId) &&
            m_filter->currentIndex() < 0 && m_filter->count() > 0)
            m_filter->setCurrentIndex(0);
        goToFocusProduct();
    }
    for (const char* item : {"mnuDS1", "mnuDS2", "mnuDS3", "mnuDS4"})
        core::SetMainItemEnabled(QString::fromLatin1(item), true);
    m_lastActivationTime = SecondsOfDay();
}

void frmSprav::Form_Deactivate() {
    m_loadActivationDue = false;
    m_activation->setActive(false);
    core::SetMainItemVisible(QStringLiteral("mnuDeySpr"), false);
    settings::SaveSetting(settings::SectionUser, RememberedFilterKey(m_mode),
                          QString::number(m_filter->currentIndex()));
}

void frmSprav::fillFilter() {
    m_filling = true;
    {
        const QSignalBlocker quiet(m_filter);
        m_filter->clear();
        if (const auto f = FilterForMode(m_mode)) {
            core::FillList(m_filter, f->listKind);
            m_filter->setToolTip(f->toolTip);
        }
        m_filter->setCurrentIndex(-1);
    }
    if (m_filter->lineEdit() == nullptr)
        core::InstallComboAutoComplete(m_filter);
    m_filling = false;
    placeFrame();
}

void frmSprav::chooseFilterEntry() {
    core::Globals& g = core::globals();
    if (g.SelectNewCardCategory == -1) {
        if (m_mode == 4 || m_mode == 5) {
            const std::int64_t category =
                sql::QuietValue(QStringLiteral("SELECT id_type_meal FROM card_recipes WHERE id=?"),
                                {sql::Id(g.NewCardId)})
                    .toInt64();
            for (int i = 0; i < m_filter->count(); ++i)
                if (core::ItemData(m_filter, i) == category) {
                    setFilterPosition(i);
                    break;
                }
        }
        return;
    }
    const QString stored = settings::GetSetting(settings::SectionUser, RememberedFilterKey(m_mode),
                                                QStringLiteral("0"));
    setFilterPosition(RestoredFilterPosition(stored, m_filter->count()));
}

// Choosing an entry in code is a choice as the user's is, also when it is chosen already.
void frmSprav::setFilterPosition(int position) {
    m_filling = true;
    {
        const QSignalBlocker quiet(m_filter);
        m_filter->setCurrentIndex(position);
    }
    m_filling = false;
    if (position >= 0)
        Cm1_Click();
}

void frmSprav::Cm1_Click() {
    settings::SaveSetting(settings::SectionUser, RememberedFilterKey(m_mode),
                          QString::number(m_filter->currentIndex()));
    if (m_mode == 19)
        core::globals().StoreChoice = m_filter->currentIndex();
    ref();
    if (core::findState().FindSwitchingSection == 0)
        core::RestartFindRound(1);
    if (m_mode == 12 && core::globals().RefreshOnActivate != 0)
        goToFocusProduct();
}

void frmSprav::DTPicker_Change() {
    ref();
}

void frmSprav::setUpPickers() {
    const PickersOfMode p = PickersForMode(m_mode);
    if (p.filterHidden)
        m_filter->hide();
    m_start->setVisible(p.start);
    m_end->setVisible(p.end);
    if (m_mode == 19) {
        m_filling = true;
        m_start->setDate(vb::Clock::today());
        m_filling = false;
        m_start->move(m_filter->x() + m_filter->width() + core::TwipsToPixels(50, this),
                      m_start->y());
        m_start->setFocus();
    }
    placeFrame();
}

void frmSprav::reselectRememberedRows() {
    if (m_rememberedMasterRow == 0)
        return;
    const int row = m_rememberedMasterRow - 1;
    if (row < m_master->rowCount())
        m_master->selectRow(row);
    else
        m_master->selectionModel()->clearSelection();
    if (m_rememberedDetailRow == 0 || m_master->currentRow() < 0)
        return;
    FillDetailList(m_master->currentRow());
    const int detailRow = m_rememberedDetailRow - 1;
    if (detailRow < m_detail->rowCount())
        m_detail->selectRow(detailRow);
}

void frmSprav::selectNewCard() {
    core::Globals& g = core::globals();
    const QString name =
        sql::QuietValue(QStringLiteral("SELECT cname FROM card_recipes WHERE id=?"),
                        {sql::Id(g.NewCardId)})
            .toString();
    for (int row = 0; row < m_master->rowCount(); ++row)
        if (m_master->text(row, 3) == name) {
            m_master->selectRow(row);
            break;
        }
    g.SelectNewCardRow = 0;
    if (m_master->currentRow() >= 0)
        FillDetailList(m_master->currentRow());
}

// A type of menu without planned days gets them as soon as its list is shown; without a
// chosen type nothing is made, for days of no type of menu would belong to no plan-menu.
void frmSprav::createPlanDays() {
    core::globals().PlanDaysCreated = 0;
    if (m_filter->currentIndex() < 0)
        return;
    if (planmenu::CreatePlanDays(core::ItemData(m_filter, m_filter->currentIndex()), 0)) {
        core::globals().PlanDaysCreated = -1;
        if (m_justLoaded != 0)
            ref();
    }
}

} // namespace refbooks
