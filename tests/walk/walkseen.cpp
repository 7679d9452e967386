// What a person sees of a window beyond its size and place: the rows of its list, how it
// opens in a maximised frame, how its own commands close it, and what a command leaves behind.
#include "walker.h"

#include "core/actionlog.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>

#include <iostream>

namespace {

QString SizeOf(const QSize& s) {
    return QString::number(s.width()) + QLatin1Char('x') + QString::number(s.height());
}

void Settle() {
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The button that closes the window without saving, as a person finds it: by its caption.
QAbstractButton* OwnCancel(QWidget* window) {
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        const QString caption = b->text().remove(QLatin1Char('&'));
        if (b->isVisibleTo(window) && b->isEnabled() &&
            (caption == QStringLiteral("Отмена") || caption == QStringLiteral("Закрыть")))
            return b;
    }
    return nullptr;
}

} // namespace

QStringList Walker::checkListAgainstRefresh(QWidget* child) {
    QPointer<QAbstractItemView> list = child->findChild<QAbstractItemView*>(QStringLiteral("Спр"));
    QAction* refresh =
        m_main ? m_main->findChild<QAction*>(QStringLiteral("mnuViewRefresh")) : nullptr;
    auto* sub = qobject_cast<QMdiSubWindow*>(child->parentWidget());
    if (!list || !list->model() || !list->isVisibleTo(child) || !refresh || !sub || !m_frame)
        return {};
    const int opened = list->model()->rowCount();
    m_frame->setActiveSubWindow(sub);
    refresh->trigger();
    Settle();
    if (!list || !list->model())
        return {};
    const int refreshed = list->model()->rowCount();
    std::cout << "  rows: " << opened << " when opened, " << refreshed << " after Обновить"
              << std::endl;
    if (opened != refreshed)
        return {QStringLiteral("its list shows ") + QString::number(opened) +
                QStringLiteral(" rows when it opens and ") + QString::number(refreshed) +
                QStringLiteral(" after Обновить")};
    return {};
}

QStringList Walker::checkOpenedMaximised(QWidget* child) {
    auto* sub = qobject_cast<QMdiSubWindow*>(child->parentWidget());
    if (!sub || !m_frame)
        return {};
    QStringList faults;
    const QSize room = m_frame->viewport()->size();
    if (!sub->isMaximized())
        faults << QStringLiteral("opened unmaximised in a frame showing a maximised child");
    else if (sub->geometry() != QRect(QPoint(0, 0), room))
        faults << QStringLiteral("maximised at ") + SizeOf(sub->size()) +
                      QStringLiteral(", not filling the frame ") + SizeOf(room);
    QPointer<QWidget> window(child);
    sub->showNormal();
    Settle();
    if (!window)
        return faults;
    const QSize own = window->size();
    const QVariant asked = window->property("snedaraAskedSize");
    const QSize wanted = (asked.isValid() ? asked.toSize() : window->sizeHint())
                             .boundedTo(room - (sub->size() - own));
    if (sub->isMinimized() || sub->isShaded() || own.width() + 2 < wanted.width() ||
        own.height() + 2 < wanted.height())
        faults << QStringLiteral("restored to ") + SizeOf(own) +
                      QStringLiteral(", not to its own size ") + SizeOf(wanted);
    std::cout << "  maximised: restored to " << SizeOf(own).toStdString() << " of "
              << SizeOf(wanted).toStdString() << std::endl;
    return faults;
}

void Walker::closeByOwnCommand(QWidget* child) {
    if (QAbstractButton* cancel = OwnCancel(child)) {
        std::cout << "  closed by its own \"" << cancel->text().toStdString() << "\"" << std::endl;
        cancel->click();
        Settle();
    }
}

void Walker::openLineEditor(QWidget* dialog) {
    auto* lines = dialog->findChild<QAbstractItemView*>(QStringLiteral("Спр"));
    auto* edit = dialog->findChild<QAction*>(QStringLiteral("keyEdit"));
    if (dialog->objectName() != QLatin1String("frmPFSch") || !lines || !lines->model() ||
        lines->model()->rowCount() == 0 || !edit || !edit->isVisible() || !edit->isEnabled())
        return;
    std::cout << "  line editor: " << dialog->windowTitle().toStdString() << std::endl;
    lines->setCurrentIndex(lines->model()->index(0, 1));
    edit->trigger();
    Settle();
}

void Walker::recheckAfterChanges(QWidget* dialog) {
    if (dialog->objectName() != QLatin1String("frmPFSch"))
        return;
    QPointer<QWidget> guard(dialog);
    check(dialog, m_label + QStringLiteral(", its lines read again"));
    auto* basis = dialog->findChild<QComboBox*>(QStringLiteral("CmS"));
    if (!basis || !basis->isVisibleTo(dialog))
        return;
    const int chosen = basis->currentIndex();
    for (int i = 0; i < basis->count() && guard; ++i) {
        if (i == chosen)
            continue;
        basis->setCurrentIndex(i);
        Settle();
        if (guard)
            check(dialog, m_label + QStringLiteral(", costing basis \"") + basis->itemText(i) +
                              QLatin1Char('"'));
    }
    if (guard && chosen >= 0) {
        basis->setCurrentIndex(chosen);
        Settle();
    }
}

void Walker::checkAfterCommand(const QString& label, qint64 logFrom) {
    if (m_frame)
        for (QMdiSubWindow* sub : m_frame->subWindowList()) {
            if (!sub->isVisible() || sub->isMinimized() || sub->isShaded() ||
                (sub->widget() && !sub->widget()->isHidden()))
                continue;
            m_faults << label + QStringLiteral(": a sub-window without content remains: \"") +
                            sub->windowTitle() + QLatin1Char('"');
            sub->close();
        }
    if (const auto* bar =
            m_main ? m_main->findChild<QProgressBar*>(QStringLiteral("ProgressBar1")) : nullptr;
        bar && !bar->isHidden())
        m_faults << label + QStringLiteral(": the progress bar stays shown at ") +
                        QString::number(bar->value()) + QStringLiteral(" of ") +
                        QString::number(bar->maximum());
    QFile log(core::ActionLogPath());
    if (!log.open(QIODevice::ReadOnly))
        return;
    // A log moved aside for its size starts again from its beginning.
    if (log.size() >= logFrom)
        log.seek(logFrom);
    for (const QString& line : QString::fromUtf8(log.readAll()).split(QLatin1Char('\n')))
        if (line.contains(QStringLiteral("Ошибка базы данных")))
            m_faults << label + QStringLiteral(": the action log: ") + line.trimmed();
}

qint64 Walker::actionLogSize() {
    QFile log(core::ActionLogPath());
    return log.exists() ? log.size() : 0;
}
