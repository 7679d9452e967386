#include "readability.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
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
