// The stock document editor: its keys, the header's text and list boxes, and activation.
#include "frmpfsch.h"

#include "core/comboautocomplete.h"
#include "core/globals.h"
#include "core/listview.h"
#include "core/mainmenuitems.h"
#include "core/unexpectederror.h"
#include "core/windowregistry.h"
#include "prompt/prompt.h"
#include "settings/appsettings.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolBar>

#include <functional>

namespace stock {

namespace {

bool IsEnter(const QKeyEvent* key) {
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

// The modifiers that count: the keypad's own flag is not one.
Qt::KeyboardModifiers Modifiers(const QKeyEvent* key) {
    return key->modifiers() & ~Qt::KeypadModifier;
}

} // namespace

int frmPFSch::headerFieldOf(const QObject* object) const {
    const auto* widget = qobject_cast<const QWidget*>(object);
    if (!widget)
        return -1;
    for (int i = 0; i < static_cast<int>(m_controls.size()); ++i) {
        const QWidget* control = m_controls[static_cast<std::size_t>(i)];
        if (control == widget || control->isAncestorOf(widget))
            return i;
    }
    return -1;
}

void frmPFSch::watchHeaderControl(QWidget* control) {
    control->installEventFilter(this);
    if (auto* line = qobject_cast<QLineEdit*>(control))
        connect(line, &QLineEdit::textChanged, this, [this, line] { textChangeCheck(line); });
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(control))
        connect(memo, &QPlainTextEdit::textChanged, this, [this, memo] { textChangeCheck(memo); });
    else if (auto* box = qobject_cast<QComboBox*>(control)) {
        // Typing completes from the list; leaving keeps only an entry (Cm1_LostFocus).
        box->setCompleter(nullptr);
        connect(box->lineEdit(), &QLineEdit::textEdited, box,
                [box](const QString&) { core::ComboAutoComplete(box); });
    }
}

// A text box or the comment marks the document when its text is not the loaded one.
void frmPFSch::textChangeCheck(QWidget* box) {
    if (m_loading)
        return;
    QString text;
    QString tag;
    if (box == m_comment) {
        text = m_comment->text();
        tag = m_commentTag;
    } else {
        const int field = headerFieldOf(box);
        if (field < 0)
            return;
        tag = m_tags[static_cast<std::size_t>(field)];
        if (auto* line = qobject_cast<QLineEdit*>(box))
            text = line->text();
        else if (auto* memo = qobject_cast<QPlainTextEdit*>(box))
            text = memo->toPlainText();
        else
            return;
    }
    if (text != tag)
        markModified();
}

// Leaving a list keeps only an entry of it; a food norm's group may be a new typed name.
void frmPFSch::Cm1_LostFocus(int field) {
    auto* box = qobject_cast<QComboBox*>(headerControl(field));
    if (!box)
        return;
    const bool norm = m_session.kind == kind::FoodNorm;
    const bool chosen =
        box->currentIndex() >= 0 && box->itemText(box->currentIndex()) == box->currentText();
    if (!(norm && field == 1 && !chosen && !box->currentText().trimmed().isEmpty()))
        core::ComboSelectTyped(box, 0);
    if (norm && field <= 1)
        showGroupNorm();
}

void frmPFSch::focusNextHeaderField(int field) {
    int next = field + 1;
    if (qobject_cast<QCheckBox*>(headerControl(next)))
        ++next;
    if (next >= static_cast<int>(m_controls.size()))
        m_ok->setFocus();
    else if (QWidget* w = headerControl(next))
        w->setFocus();
}

// The window sees each key before the focused control: Enter goes to the next header
// field, Ctrl+Enter is OK, Esc the closing question; the comment keeps Enter and Esc.
bool frmPFSch::Form_KeyDown(QKeyEvent* key) {
    QWidget* active = focusWidget();
    if (active == m_comment)
        return false;
    const int field = headerFieldOf(active);
    if (IsEnter(key) && Modifiers(key) == Qt::NoModifier) {
        QWidget* control = headerControl(field);
        if (!control || qobject_cast<QPlainTextEdit*>(control))
            return false;
        focusNextHeaderField(field);
        return true;
    }
    if (IsEnter(key) && Modifiers(key) == Qt::ControlModifier) {
        const bool combo = qobject_cast<QComboBox*>(headerControl(field)) != nullptr;
        core::RunGuarded(QStringLiteral("frmPFSch.OKButton"), [this, combo, field] {
            if (combo)
                Cm1_LostFocus(field);
            OKButton_Click();
        });
        return true;
    }
    if (key->key() == Qt::Key_Escape && Modifiers(key) == Qt::NoModifier) {
        core::RunGuarded(QStringLiteral("frmPFSch.AskSaveAndClose"), [this] { AskSaveAndClose(); });
        return true;
    }
    return false;
}

void frmPFSch::keyPressEvent(QKeyEvent* event) {
    if (Form_KeyDown(event))
        return;
    // Esc in the comment stays there: the dialog does not close by it.
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

bool frmPFSch::linesKey(QKeyEvent* key) {
    if (key->modifiers() != Qt::NoModifier)
        return false;
    QAction* del = m_toolbar->findChild<QAction*>(QStringLiteral("keyDel"));
    const bool lineButtons = del && del->isVisible();
    const auto run = [](const QString& what, const std::function<void()>& command) {
        core::RunGuarded(what, command);
        return true;
    };
    switch (key->key()) {
    case Qt::Key_Insert:
        return run(QStringLiteral("frmPFSch.addLine"), [this] { addLine(); });
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return lineButtons && run(QStringLiteral("frmPFSch.editLine"), [this] { editLine(); });
    case Qt::Key_F9:
        return lineButtons && run(QStringLiteral("frmPFSch.copyLine"), [this] { copyLine(); });
    case Qt::Key_Delete:
        return lineButtons &&
               run(QStringLiteral("frmPFSch.deleteLines"), [this] { deleteLines(); });
    default:
        return false;
    }
}

bool frmPFSch::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_lines)
        return event->type() == QEvent::KeyPress && linesKey(static_cast<QKeyEvent*>(event));
    const int field = headerFieldOf(watched);
    if (field < 0 && watched != m_comment)
        return QDialog::eventFilter(watched, event);
    QWidget* control = field >= 0 ? headerControl(field) : m_comment;
    auto* line = qobject_cast<QLineEdit*>(control);
    auto* memo = qobject_cast<QPlainTextEdit*>(control);
    auto* box = qobject_cast<QComboBox*>(control);
    switch (event->type()) {
    case QEvent::FocusIn:
        // Entering a text box selects its text, so that typing replaces it.
        if (line)
            line->selectAll();
        else if (memo)
            memo->selectAll();
        break;
    case QEvent::FocusOut: {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (box && watched == box && reason != Qt::PopupFocusReason &&
            reason != Qt::ActiveWindowFocusReason)
            core::RunGuarded(QStringLiteral("frmPFSch.Cm1_LostFocus"),
                             [this, field] { Cm1_LostFocus(field); });
        break;
    }
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool erase = key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete;
        // Erasing checks the text before the key takes effect.
        if (erase && (line || memo))
            textChangeCheck(control);
        if (box && key->key() == Qt::Key_Backspace && Modifiers(key) == Qt::NoModifier)
            core::ComboBackspace(box);
        if (watched == control && Form_KeyDown(key))
            return true;
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

// Where the focus starts: a food norm's first empty field, else the lines of a saved
// document or the date of a new one.
void frmPFSch::initialFocus() {
    if (m_session.kind == kind::FoodNorm) {
        auto* group = qobject_cast<QComboBox*>(headerControl(1));
        auto* norm = qobject_cast<QLineEdit*>(headerControl(2));
        if (group && group->currentIndex() < 0)
            group->setFocus();
        else if (norm && norm->text().isEmpty())
            norm->setFocus();
        else if (QWidget* product = headerControl(3))
            product->setFocus();
        return;
    }
    if (m_session.documentId != 0)
        m_lines->setFocus();
    else if (QWidget* date = headerControl(1))
        date->setFocus();
}

void frmPFSch::Form_Activate() {
    core::SetMainItemVisible(QStringLiteral("mnuDeySpr"), true);
    core::EnableFindCommands();
    if (m_session.kind == kind::DayMenu && !m_hintAsked) {
        const QString shown = settings::GetSetting(settings::SectionUser, QStringLiteral("vopr"));
        if (shown.trimmed().isEmpty() || shown.trimmed() == QLatin1String("1")) {
            m_hintAsked = true;
            const bool again =
                prompt::ask(QStringLiteral("Меню на день создано. Вам необходимо ввести "
                                           "количество порций по каждому типу довольствующихся, "
                                           "для этого дважды щелкните по строке с наименованием "
                                           "блюда и заполните количество. Показывать это "
                                           "сообщение в дальнейшем?"));
            settings::SaveSetting(settings::SectionUser, QStringLiteral("vopr"),
                                  again ? QStringLiteral("1") : QStringLiteral("0"));
        }
    }
    initialFocus();
    const core::Globals& g = core::globals();
    if (g.ChangedFlag != -1) {
        m_lines->setFocus();
        return;
    }
    // A line saved meanwhile (an automatic expense's, by the record editor) is shown chosen.
    ref();
    selectLine(g.RecordId, static_cast<int>(m_columns.size()) - 1);
}

} // namespace stock
