#include "readability.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QStyleOptionHeader>
#include <QStyleOptionTab>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTableView>
#include <QTextDocument>
#include <QTextEdit>
#include <QTreeView>

#include <algorithm>

namespace {

// The windows that open for typing: the record editor, the stock document, the dish picker.
const QStringList TypingWindows = {QStringLiteral("frmSD1"), QStringLiteral("frmPFSch"),
                                   QStringLiteral("frmSD1Map")};

QString NameOf(const QWidget* w) {
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                     : w->objectName();
}

bool IsInput(const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w) ||
           (qobject_cast<const QAbstractItemView*>(w) && !qobject_cast<const QHeaderView*>(w));
}

// Shown on the window: visible up to it and not inside a closed drop-down.
bool ShownOn(const QWidget* w, const QWidget* window) {
    if (!w->isVisibleTo(window) || w->width() <= 0 || w->height() <= 0)
        return false;
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QComboBox*>(p))
            return false;
    return true;
}

// The width each line of a plain text needs in the font.
int TextWidth(const QFontMetrics& fm, const QString& text) {
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

QString Shorten(const QString& text) {
    return text.size() > 40 ? text.left(40) + QStringLiteral("…") : text;
}

QString CutFault(const QString& what, const QString& text, int needs, int room) {
    return what + QStringLiteral(" \"") + Shorten(text) + QStringLiteral("\" cut (") +
           QString::number(needs) + QStringLiteral(" px in ") + QString::number(room) +
           QStringLiteral(")");
}

void CheckLabel(const QLabel* label, QStringList& faults) {
    const QString text = label->text();
    if (text.isEmpty() || label->wordWrap() || Qt::mightBeRichText(text) ||
        label->textFormat() == Qt::RichText)
        return;
    const int room =
        label->contentsRect().width() - 2 * label->margin() - std::max(0, label->indent());
    const int needs = TextWidth(label->fontMetrics(), QString(text).remove(QLatin1Char('&')));
    if (needs > room + 1)
        faults << CutFault(NameOf(label), text, needs, room);
}

void CheckButton(QAbstractButton* button, QStringList& faults) {
    const QString text = QString(button->text()).remove(QLatin1Char('&'));
    if (text.isEmpty())
        return;
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<QCheckBox*>(button))
        contents = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<QRadioButton*>(button))
        contents = QStyle::SE_RadioButtonContents;
    else if (!qobject_cast<QPushButton*>(button))
        return;
    int room = button->style()->subElementRect(contents, &option, button).width();
    if (contents == QStyle::SE_PushButtonContents && !button->icon().isNull())
        room -= button->iconSize().width() + 4;
    const int needs = TextWidth(button->fontMetrics(), text);
    if (needs > room + 1)
        faults << CutFault(NameOf(button), text, needs, room);
}

void CheckHeadings(QAbstractItemView* view, QHeaderView* header, QStringList& faults) {
    if (!header || !header->isVisibleTo(view) || !view->model())
        return;
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (int s = 0; s < header->count(); ++s) {
        if (header->isSectionHidden(s) || header->sectionSize(s) <= 0)
            continue;
        const QString text = view->model()->headerData(s, Qt::Horizontal).toString();
        if (text.isEmpty())
            continue;
        int room = header->sectionSize(s) - 2 * margin;
        if (header->isSortIndicatorShown() && header->sortIndicatorSection() == s)
            room -=
                header->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header) + margin;
        const int needs = TextWidth(header->fontMetrics(), text);
        if (needs > room + 1)
            faults << CutFault(NameOf(view) + QStringLiteral(" heading"), text, needs, room);
    }
}

// The cells of the rows a person sees without scrolling down.
void CheckCells(QAbstractItemView* view, QStringList& faults) {
    QAbstractItemModel* model = view->model();
    // A grid that draws its cells itself (upright names, cells shortened on purpose) is
    // measured by its own tests.
    if (!model || view->itemDelegate()->metaObject() != &QStyledItemDelegate::staticMetaObject)
        return;
    const QRect screen = view->viewport()->rect();
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    const auto* table = qobject_cast<QTableView*>(view);
    const auto* tree = qobject_cast<QTreeView*>(view);
    const bool wraps = (table && table->wordWrap()) || (tree && tree->wordWrap());
    int reported = 0;
    for (int row = 0; row < model->rowCount() && reported < 3; ++row) {
        const QRect first = view->visualRect(model->index(row, 0));
        if (first.isValid() && first.top() > screen.bottom())
            break;
        for (int column = 0; column < model->columnCount() && reported < 3; ++column) {
            if ((table && (table->isColumnHidden(column) || table->isRowHidden(row))) ||
                (tree && tree->isColumnHidden(column)))
                continue;
            const QModelIndex index = model->index(row, column);
            const QRect cell = view->visualRect(index);
            if (!cell.isValid() || cell.width() <= 0 || cell.height() <= 0 ||
                !cell.intersects(screen))
                continue;
            const QString text = index.data(Qt::DisplayRole).toString();
            if (text.isEmpty())
                continue;
            QFont font = view->font();
            if (const QVariant f = index.data(Qt::FontRole); f.canConvert<QFont>())
                font = f.value<QFont>();
            const QFontMetrics fm(font);
            int room = cell.width() - 2 * margin;
            if (!index.data(Qt::DecorationRole).isNull())
                room -= view->iconSize().isValid() ? view->iconSize().width() + 4 : 20;
            bool cut = false;
            int needs = TextWidth(fm, text);
            if (wraps) {
                const QRect space(0, 0, std::max(1, room), 100000);
                needs = fm.boundingRect(space, Qt::TextWordWrap, text).height();
                room = cell.height();
                cut = needs > room + 1;
            } else {
                cut = needs > room + 1;
            }
            if (cut) {
                faults << CutFault(NameOf(view) + QStringLiteral(" row ") +
                                       QString::number(row + 1) + QStringLiteral(" column ") +
                                       QString::number(column),
                                   text, needs, room);
                ++reported;
            }
        }
    }
}

// A text box wider text than its room shows the text's start, not its end, unless a person
// types in it: its cursor stands at the start, where the box scrolls back to.
void CheckLineStart(const QLineEdit* edit, const QString& name, QStringList& faults) {
    const QString text = edit->displayText();
    if (text.isEmpty() || edit->hasFocus())
        return;
    QStyleOptionFrame option;
    option.initFrom(edit);
    const QRect contents =
        edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    const QMargins margins = edit->textMargins();
    const int room = contents.width() - margins.left() - margins.right() - 4;
    const int needs = TextWidth(edit->fontMetrics(), text);
    if (needs > room + 1 && edit->cursorPosition() > 0)
        faults << name + QStringLiteral(" shows the end of \"") + Shorten(text) +
                      QStringLiteral("\", not its start");
}

// The chosen entry of a choice box is read whole in its field. A list field of the record
// editor is a text box with a list, as wide as its layout makes it: like a text box, it shows
// at least the start of what it holds.
void CheckCombo(const QComboBox* box, QStringList& faults) {
    const QString text = box->currentText();
    if (text.isEmpty())
        return;
    if (box->inherits("editors::FieldCombo")) {
        if (box->lineEdit())
            CheckLineStart(box->lineEdit(), NameOf(box), faults);
        return;
    }
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = box->isEditable();
    option.frame = box->hasFrame();
    option.currentText = text;
    int room = box->style()
                   ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box)
                   .width();
    if (const QLineEdit* edit = box->lineEdit()) {
        CheckLineStart(edit, NameOf(box), faults);
        const QMargins margins = edit->textMargins();
        room = edit->width() - margins.left() - margins.right() - 4;
    } else {
        // The field draws its text inside a margin of the style's frame.
        room -= 2 * box->style()->pixelMetric(QStyle::PM_ComboBoxFrameWidth, nullptr, box);
    }
    if (!box->itemIcon(box->currentIndex()).isNull())
        room -= box->iconSize().width() + 4;
    const int needs = TextWidth(box->fontMetrics(), text);
    if (needs > room + 1)
        faults << CutFault(NameOf(box), text, needs, room);
}

void CheckGroupTitle(const QGroupBox* box, QStringList& faults) {
    const QString title = QString(box->title()).remove(QLatin1Char('&'));
    if (title.isEmpty())
        return;
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.subControls = QStyle::SC_GroupBoxLabel;
    if (box->isCheckable())
        option.subControls |= QStyle::SC_GroupBoxCheckBox;
    option.lineWidth = 1;
    const QRect label =
        box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    // The title stands in from the left edge; it must end before the right one.
    const int room = box->width() - std::max(0, label.left()) - 2;
    const int needs = TextWidth(box->fontMetrics(), title);
    if (needs > room + 1)
        faults << CutFault(NameOf(box) + QStringLiteral(" title"), title, needs, room);
}

// Every tab of a strip names what it shows, whole and within the strip.
void CheckTabs(const QTabBar* bar, QStringList& faults) {
    const int space = bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
    for (int i = 0; i < bar->count(); ++i) {
        if (!bar->isTabVisible(i))
            continue;
        const QString text = QString(bar->tabText(i)).remove(QLatin1Char('&'));
        const QRect tab = bar->tabRect(i);
        const QString name = NameOf(bar) + QStringLiteral(" tab ") + QString::number(i + 1);
        if (text.isEmpty()) {
            if (bar->tabIcon(i).isNull())
                faults << name + QStringLiteral(" without a caption");
            continue;
        }
        int room = tab.width() - space;
        if (!bar->tabIcon(i).isNull())
            room -= bar->iconSize().width() + 4;
        const int needs = TextWidth(bar->fontMetrics(), text);
        if (needs > room + 1)
            faults << CutFault(name, text, needs, room);
        else if (tab.right() > bar->width() + 1 || tab.left() < -1)
            faults << name + QStringLiteral(" \"") + Shorten(text) +
                          QStringLiteral("\" beyond the strip's edge");
    }
}

} // namespace

QStringList CheckFirstFocus(QWidget* window) {
    if (!TypingWindows.contains(window->objectName()))
        return {};
    // A window without a field open to typing (a record whose names are fixed) has nowhere
    // else to put it.
    const QList<QWidget*> children = window->findChildren<QWidget*>();
    if (std::none_of(children.begin(), children.end(), [window](QWidget* w) {
            return IsInput(w) && w->isEnabled() && ShownOn(w, window);
        }))
        return {};
    QWidget* focus = window->focusWidget();
    if (!focus)
        return {QStringLiteral("opens with the focus nowhere")};
    if (!IsInput(focus))
        return {QStringLiteral("opens with the focus on ") + NameOf(focus) +
                QStringLiteral(", not in an input")};
    return {};
}

QStringList CheckTextsWhole(QWidget* window) {
    QStringList faults;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!ShownOn(w, window))
            continue;
        if (auto* label = qobject_cast<QLabel*>(w))
            CheckLabel(label, faults);
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            CheckButton(button, faults);
        else if (auto* box = qobject_cast<QComboBox*>(w))
            CheckCombo(box, faults);
        else if (auto* edit = qobject_cast<QLineEdit*>(w);
                 edit && !qobject_cast<QComboBox*>(edit->parentWidget()) &&
                 !qobject_cast<QAbstractSpinBox*>(edit->parentWidget()))
            CheckLineStart(edit, NameOf(edit), faults);
        else if (auto* group = qobject_cast<QGroupBox*>(w))
            CheckGroupTitle(group, faults);
        else if (auto* tabs = qobject_cast<QTabBar*>(w))
            CheckTabs(tabs, faults);
        else if (auto* view = qobject_cast<QAbstractItemView*>(w);
                 view && !qobject_cast<QHeaderView*>(w)) {
            if (auto* tree = qobject_cast<QTreeView*>(view))
                CheckHeadings(view, tree->header(), faults);
            else if (auto* table = qobject_cast<QTableView*>(view))
                CheckHeadings(view, table->horizontalHeader(), faults);
            CheckCells(view, faults);
        }
    }
    return faults;
}
