#include "frmrashod.h"

#include "core/globals.h"

namespace planmenu {

namespace {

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

frmRashod::frmRashod(QWidget* parent)
    : core::PlaceholderWindow(captionForMode(core::globals().WindowMode), {}, parent),
      m_mode(core::globals().WindowMode) {}

} // namespace planmenu
