#include "frmprod.h"

#include "core/dbhelpers.h"
#include "core/globals.h"

namespace editors {

FrmProd::FrmProd(const core::OpenRequest& request, QWidget* parent)
    : core::PlaceholderWindow(request, QString(), {}, parent) {
    const QString plural = core::globals().Modes.PluralCaptions[56];
    const std::int64_t id = request.CurrentProductId;
    if (id == 0) {
        setCaption(plural + QStringLiteral(": Новый продукт"));
        return;
    }
    QString name = core::LookupValue(QStringLiteral("select * from products where id=?;"),
                                     QStringLiteral("pname"), {id})
                       .toString();
    name.remove(QLatin1Char('*'));
    setCaption(plural + QStringLiteral(": ") + name);
}

} // namespace editors
