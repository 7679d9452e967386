#include "frmsprav2.h"

#include "core/dbhelpers.h"
#include "core/globals.h"
#include "core/windowregistry.h"

namespace editors {

FrmSprav2::FrmSprav2(const core::OpenRequest& request, QWidget* parent)
    : core::PlaceholderWindow(request, QString(),
                              {QStringLiteral("keyAdd"), QStringLiteral("keyEdit"),
                               QStringLiteral("keyCopy"), QStringLiteral("keyDel")},
                              parent),
      m_cardId(request.CurrentCardId) {
    const QString plural = core::globals().Modes.PluralCaptions[54];
    if (m_cardId == 0) {
        setCaption(plural + QStringLiteral(": Новая карта *"));
        return;
    }
    QString name = core::LookupValue(QStringLiteral("select * from card_recipes where id=?;"),
                                     QStringLiteral("cname"), {m_cardId})
                       .toString();
    name.remove(QLatin1Char('*'));
    setCaption(plural + QStringLiteral(": ") + name);
}

void FrmSprav2::Form_Activate() {
    core::EnableFindCommands();
    emit commandRun(QStringLiteral("Form_Activate"));
}

} // namespace editors
