#include "walker.h"

#include "readability.h"
#include "walkprompt.h"

#include "core/frminput.h"
#include "core/windowregistry.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>

#include <iostream>
#include <map>

namespace {

// The lists, grids and frames that a window shows as soon as it has loaded, by class and,
// for the windows that serve several modes, by mode (-1: every mode).
struct Shown {
    const char* windowClass;
    std::vector<int> modes;
    QStringList controls;
};

const std::vector<Shown>& ShownAtLoad() {
    static const std::vector<Shown> table = {
        {"frmInput", {1, 2, 4, 6, 7, 12}, {"Frame2", "Cm1"}},
        {"frmInput", {3}, {"Frame6", "Combo4", "Combo5"}},
        {"frmInput", {0, 5, 8, 9, 11, 17}, {"Frame1", "DT1", "DT2"}},
        {"frmInput", {10}, {"Frame3", "DTPicker2"}},
        {"frmInput", {13}, {"Frm3", "Txt1"}},
        {"frmInput", {14}, {"Frame4", "Cmb1", "Check1", "Check2"}},
        {"frmInput", {15}, {"Frame4", "Cmb1", "Combo3"}},
        {"frmInput", {16}, {"Frame5", "Combo1", "Combo2"}},
        {"frmSD1Map", {-1}, {"LV", "Спр"}},
        {"frmSprav", {-1}, {"Спр"}},
        {"frmRashod", {33}, {"Спр"}},
        {"frmRashod", {51, 60, 61, 70}, {"Спр", "Спр2"}},
        {"frmHPos", {-1}, {"HF1"}},
        {"frmPFSch", {-1}, {"Спр"}},
    };
    return table;
}

// The size, in twips, that a window sets for itself when it loads, where it has one of its
// own (0: the window's frame or mode decides).
struct OwnSize {
    const char* windowClass;
    int width;
    int height;
};

const std::vector<OwnSize>& OwnSizes() {
    static const std::vector<OwnSize> table = {
        {"frmSprav", 13500, 6500},
        {"frmRashod", 8445, 5460},
        {"frmHPos", 15000, 8500},
        {"frmPM", 0, 8500},
    };
    return table;
}

int ModeOf(const QWidget* window) {
    if (const auto* input = dynamic_cast<const core::FrmInput*>(window))
        return input->dialogMode();
    return core::TaggedMode(window);
}

QString ClassOf(const QWidget* window) {
    if (dynamic_cast<const core::FrmInput*>(window))
        return QStringLiteral("frmInput");
    return window->objectName().isEmpty() ? QString::fromLatin1(window->metaObject()->className())
                                          : window->objectName();
}

QString SizeText(const QSize& s) {
    return QString::number(s.width()) + QLatin1Char('x') + QString::number(s.height());
}

bool InsideComboPopup(const QWidget* w) {
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (qobject_cast<const QComboBox*>(p))
            return true;
    return false;
}

// A control inside a scrolled viewport may lie beyond the window's edge: the user scrolls.
bool InsideScrolledArea(const QWidget* w) {
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (p->objectName() == QLatin1String("qt_scrollarea_viewport"))
            return true;
    return false;
}

// Where the walk keeps a picture of every window it checks, when asked to.
void KeepPicture(QWidget* window, int number) {
    const QByteArray folder = qgetenv("SNEDARA_WALK_PICTURES");
    if (folder.isEmpty())
        return;
    window->grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/%1-%2.png")
                                                             .arg(number, 4, 10, QLatin1Char('0'))
                                                             .arg(window->objectName()));
}

// The window's own size as it asked for it, the frame it must fit into, and whether it got it.
QStringList CheckSize(QWidget* window, QStringList& checked) {
    QStringList faults;
    const QSize own = window->size();
    if (own.width() < 160 || (own.height() < 90 && !qobject_cast<QDialog*>(window)))
        faults << QStringLiteral("too small to use: ") + SizeText(own);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget())) {
        if (sub->isMinimized() || sub->isShaded())
            faults << QStringLiteral("sub-window collapsed to its title bar");
        const QVariant asked = window->property("snedaraAskedSize");
        QSize wanted = asked.isValid() ? asked.toSize() : window->sizeHint();
        // The title bar and borders of an outer size given in twips.
        const int dpi = window->logicalDpiX() > 0 ? window->logicalDpiX() : 96;
        const int outer = 40;
        for (const OwnSize& o : OwnSizes())
            if (ClassOf(window) == QLatin1String(o.windowClass) &&
                (wanted.width() < o.width * dpi / 1440 - outer ||
                 wanted.height() < o.height * dpi / 1440 - outer))
                faults << QStringLiteral("sets itself ") + SizeText(wanted) +
                              QStringLiteral(", smaller than its own ") + QString::number(o.width) +
                              QLatin1Char('x') + QString::number(o.height) +
                              QStringLiteral(" twips");
        const QSize room = sub->mdiArea()->viewport()->size() - (sub->size() - own);
        wanted = wanted.boundedTo(room);
        if (own.width() + 2 < wanted.width() || own.height() + 2 < wanted.height())
            faults << QStringLiteral("sub-window ") + SizeText(own) +
                          QStringLiteral(" smaller than its own size fitted into the frame ") +
                          SizeText(wanted);
        checked << QStringLiteral("sub-window ") + SizeText(own) + QStringLiteral(" of ") +
                       SizeText(wanted);
    } else {
        checked << QStringLiteral("window ") + SizeText(own);
    }
    return faults;
}

QStringList CheckControls(QWidget* window, QStringList& checked) {
    QStringList faults;
    const QString cls = ClassOf(window);
    const int mode = ModeOf(window);
    for (const Shown& s : ShownAtLoad()) {
        if (cls != QLatin1String(s.windowClass))
            continue;
        if (std::find(s.modes.begin(), s.modes.end(), -1) == s.modes.end() &&
            std::find(s.modes.begin(), s.modes.end(), mode) == s.modes.end())
            continue;
        for (const QString& name : s.controls) {
            QWidget* control = window->findChild<QWidget*>(name);
            if (!control)
                faults << name + QStringLiteral(" missing");
            else if (!control->isVisibleTo(window))
                faults << name + QStringLiteral(" hidden");
        }
    }
    int lists = 0;
    int shownLists = 0;
    const QRect area = window->rect();
    for (QWidget* control : window->findChildren<QWidget*>()) {
        const bool list = qobject_cast<QAbstractItemView*>(control) &&
                          !qobject_cast<QHeaderView*>(control) && !InsideComboPopup(control);
        const bool frame = qobject_cast<QGroupBox*>(control) != nullptr;
        if (!list && !frame)
            continue;
        if (list)
            ++lists;
        if (!control->isVisibleTo(window))
            continue;
        const QString name = control->objectName().isEmpty()
                                 ? QString::fromLatin1(control->metaObject()->className())
                                 : control->objectName();
        const QRect place(control->mapTo(window, QPoint(0, 0)), control->size());
        if (control->width() <= 0 || control->height() <= 0)
            faults << name + QStringLiteral(" of zero size");
        else if (!area.contains(place.adjusted(2, 2, -2, -2)) && !InsideScrolledArea(control))
            faults << name + QStringLiteral(" cut off by the window's edge");
        if (list) {
            ++shownLists;
            checked << name;
        }
    }
    if (lists > 0 && shownLists == 0)
        faults << QStringLiteral("none of its ") + QString::number(lists) +
                      QStringLiteral(" lists is shown");
    return faults;
}

void SendEscape(QWidget* window) {
    QWidget* target = window->focusWidget() ? window->focusWidget() : window;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
}

} // namespace

QString WindowLabel(const QWidget* window) {
    const int mode = ModeOf(window);
    return ClassOf(window) +
           (mode >= 0 ? QStringLiteral(" mode ") + QString::number(mode) : QString());
}

Walker::Walker(WalkPrompt* prompt) : m_prompt(prompt) {
    m_watch.setInterval(5);
    connect(&m_watch, &QTimer::timeout, this, &Walker::watchDialogs);
    m_watch.start();
}

QStringList Walker::check(QWidget* window, const QString& label) {
    QStringList checked;
    QStringList faults;
    if (!window->isVisible())
        faults << QStringLiteral("not visible");
    faults << CheckSize(window, checked);
    faults << CheckControls(window, checked);
    faults << CheckFirstFocus(window);
    faults << CheckTextsWhole(window);
    ++m_checked;
    KeepPicture(window, m_checked);
    std::cout << "walk: " << label.toStdString() << " | " << WindowLabel(window).toStdString()
              << " \"" << window->windowTitle().toStdString() << "\" | "
              << checked.join(QStringLiteral(", ")).toStdString()
              << (faults.isEmpty() ? std::string(" | ok")
                                   : " | FAULT: " + faults.join(QStringLiteral("; ")).toStdString())
              << std::endl;
    for (const QString& f : faults)
        m_faults << label + QStringLiteral(": ") + WindowLabel(window) + QStringLiteral(": ") + f;
    return faults;
}

void Walker::watchDialogs() {
    QWidget* dialog = QApplication::activeModalWidget();
    if (!dialog || m_handling.contains(dialog)) {
        m_sighted = nullptr;
        return;
    }
    // A dialog is handled once its own event loop runs: seen on two ticks in a row. Closed
    // while it was still being shown, before its loop began, it would wait for ever.
    if (m_sighted != dialog) {
        m_sighted = dialog;
        return;
    }
    m_sighted = nullptr;
    // Handled from a timer of its own: what the handling shows waits in loops of its own, and
    // the watch must go on ticking in them.
    m_handling.insert(dialog);
    QTimer::singleShot(0, this, [this, guard = QPointer<QWidget>(dialog), dialog] {
        m_handling.remove(dialog);
        if (guard)
            handleDialog(guard);
    });
}

// The walk's answer to a message box, clicked in the box.
void Walker::answerBox(QMessageBox* box) {
    using A = prompt::Answer;
    const std::pair<A, QMessageBox::StandardButton> buttons[] = {
        {A::Ok, QMessageBox::Ok},         {A::Cancel, QMessageBox::Cancel},
        {A::Yes, QMessageBox::Yes},       {A::No, QMessageBox::No},
        {A::Retry, QMessageBox::Retry},   {A::Abort, QMessageBox::Abort},
        {A::Ignore, QMessageBox::Ignore},
    };
    std::vector<A> offered;
    for (const auto& [answer, button] : buttons)
        if (box->button(button))
            offered.push_back(answer);
    QPointer<QMessageBox> guard(box);
    if (m_prompt->whileAsking && offered.size() > 1)
        std::exchange(m_prompt->whileAsking, nullptr)();
    if (!guard)
        return;
    const A answer = m_prompt->answerFor(box->text(), offered);
    for (const auto& [a, button] : buttons)
        if (a == answer && box->button(button)) {
            box->button(button)->click();
            return;
        }
}

void Walker::handleDialog(QWidget* dialog) {
    m_handling.insert(dialog);
    QPointer<QWidget> guard(dialog);
    if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
        answerBox(box);
        m_handling.remove(dialog);
        return;
    }
    if (m_dialogHandler && m_dialogHandler(dialog)) {
        if (guard)
            m_handling.remove(dialog);
        return;
    }
    check(dialog, m_label);
    if (guard)
        openLineEditor(guard);
    if (guard)
        recheckAfterChanges(guard);
    // A chooser is confirmed with its first entry, so that the walk reaches what it opens.
    if (auto* input = dynamic_cast<core::FrmInput*>(dialog))
        input->bPrint->click();
    // Escape first, as a person does; then the title bar's close button.
    if (guard && guard->isVisible())
        SendEscape(guard);
    if (guard && guard->isVisible())
        guard->close();
    if (guard && guard->isVisible()) {
        m_faults << m_label + QStringLiteral(": ") + WindowLabel(guard) +
                        QStringLiteral(": would not close");
        guard->hide();
    }
    m_handling.remove(dialog);
}

void Walker::settle() {
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

bool Walker::closeSubWindow(QWidget* child, const QString& label) {
    QPointer<QWidget> guard(child);
    QPointer<QMdiSubWindow> sub(qobject_cast<QMdiSubWindow*>(child->parentWidget()));
    // Its own command first, as a person closes it; what that leaves is checked after the
    // command.
    closeByOwnCommand(child);
    if (sub && guard && guard->isVisible())
        sub->close();
    settle();
    if (guard && guard->isVisible()) {
        m_faults << label + QStringLiteral(": ") + WindowLabel(guard) +
                        QStringLiteral(": would not close");
        return false;
    }
    return true;
}

bool Walker::closeFreeWindow(QWidget* window, const QString& label) {
    QPointer<QWidget> guard(window);
    window->close();
    settle();
    if (guard && guard->isVisible()) {
        m_faults << label + QStringLiteral(": ") + WindowLabel(guard) +
                        QStringLiteral(": would not close");
        guard->hide();
        return false;
    }
    return true;
}

void Walker::handleNewWindows(const QString& label) {
    auto known = [this](QWidget* w) {
        for (const QPointer<QWidget>& p : m_baseline)
            if (p == w)
                return true;
        return false;
    };
    const QList<QMdiSubWindow*> subs = m_frame ? m_frame->subWindowList() : QList<QMdiSubWindow*>();
    for (QMdiSubWindow* sub : subs) {
        QWidget* child = sub->widget();
        if (!child || known(child) || !sub->isVisible())
            continue;
        check(child, label);
        QStringList seen = checkListAgainstRefresh(child);
        if (m_maximisedFrame)
            seen << checkOpenedMaximised(child);
        for (const QString& f : seen)
            m_faults << label + QStringLiteral(": ") + WindowLabel(child) + QStringLiteral(": ") +
                            f;
        closeSubWindow(child, label);
    }
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == m_main || w->objectName() == QLatin1String("frmMain") || known(w) ||
            !w->isVisible() || w->windowType() == Qt::ToolTip || w->windowType() == Qt::Popup)
            continue;
        check(w, label);
        closeFreeWindow(w, label);
    }
}

bool Walker::run(const QString& label, const std::function<void()>& command) {
    m_label = label;
    m_baseline.clear();
    if (m_frame)
        for (QMdiSubWindow* sub : m_frame->subWindowList())
            if (sub->widget())
                m_baseline << sub->widget();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            m_baseline << w;
    const int faultsBefore = static_cast<int>(m_faults.size());
    const qint64 logFrom = actionLogSize();
    std::cout << "step: " << label.toStdString() << std::endl;
    command();
    settle();
    handleNewWindows(label);
    checkAfterCommand(label, logFrom);
    for (const QString& error : m_prompt->takeUnexpectedErrors())
        m_faults << label + QStringLiteral(": the central catch: ") + error;
    return m_faults.size() == faultsBefore;
}
