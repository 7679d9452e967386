#include "frmsprav.h"

#include "core/findinreference.h"
#include "core/globals.h"
#include "core/listview.h"
#include "core/windowregistry.h"

#include <QComboBox>
#include <QVBoxLayout>

namespace refbooks {

frmSprav::frmSprav(const core::OpenRequest& request, QWidget* parent)
    : core::PlaceholderWindow(request, QString(),
                              {QStringLiteral("keyFind"), QStringLiteral("keyAdd"),
                               QStringLiteral("keyEdit"), QStringLiteral("keyCopy"),
                               QStringLiteral("keyDel")},
                              parent),
      m_mode(core::ModeNumber(request.mode)), m_sections(new QComboBox(this)),
      m_list(new core::ListView(this)) {
    const auto& captions = core::globals().Modes.PluralCaptions;
    setCaption(m_mode >= 0 && m_mode < core::WindowModeCount
                   ? captions[static_cast<std::size_t>(m_mode)]
                   : QString());
    m_sections->setObjectName(QStringLiteral("Cm1"));
    m_list->setObjectName(QStringLiteral("Спр"));
    body()->addWidget(m_sections);
    body()->addWidget(m_list, 1);
    connect(m_sections, &QComboBox::currentIndexChanged, this, [this] { Cm1_Click(); });
}

void frmSprav::Form_Activate() {
    const int current = m_list->currentRow();
    core::RestartFindRound(current >= 0 ? current + 1 : 1);
    core::EnableFindCommands();
    emit commandRun(QStringLiteral("Form_Activate"));
}

void frmSprav::Cm1_Click() {
    // A section picked by the user starts a new round of finding; one picked by the find
    // itself continues its round.
    if (core::findState().FindSwitchingSection == 0)
        core::RestartFindRound(1);
}

} // namespace refbooks
