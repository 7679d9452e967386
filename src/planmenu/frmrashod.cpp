/*
 * Opens a placeholder window captioned after the request's mode number, which it also keeps for
 * mode().
 */
#include "frmrashod.h"

#include "core/globals.h"

namespace planmenu {

namespace {

// Modes 51, 60, 61 and 70 have fixed captions; every other mode takes entry 33 of the global
// plural captions.
QString captionForMode(int mode) {
    switch (mode) {
    case 51:
        return QStringLiteral("Анализ плана-меню на соответствие нормам питания");
    case 60:
        return QStringLiteral("Анализ распределения пищевых веществ и энергии плана-меню");
    case 61:
        return QStringLiteral("Анализ плана-меню на повтор блюд в разрезе 3х дней");
    case 70:
        return QStringLiteral("Анализ продуктов в разрезе блюд плана-меню");
    default:
        return core::globals().Modes.PluralCaptions[33];
    }
}

} // namespace

frmRashod::frmRashod(const core::OpenRequest& request, QWidget* parent)
    : core::PlaceholderWindow(request, captionForMode(core::ModeNumber(request.mode)), {}, parent),
      m_mode(core::ModeNumber(request.mode)) {}

} // namespace planmenu
