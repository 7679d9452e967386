#include "comboautocomplete.h"

#include "globals.h"
#include "searchablechoices.h"
#include "vb/vb.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QEvent>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace core {

namespace {

const SearchableChoices* Searchable(const QComboBox* box) {
    return dynamic_cast<const SearchableChoices*>(box->model());
}

// The first entry that begins with the typed text, letter case ignored; -1 for none.
int FirstBeginningWith(const QComboBox* box, const QString& typed) {
    if (const SearchableChoices* choices = Searchable(box))
        return choices->firstBeginningWith(typed);
    const qsizetype n = typed.size();
    const QString upper = vb::UCase(typed);
    for (int i = 0; i < box->count(); ++i)
        if (vb::UCase(box->itemText(i).left(n)) == upper)
            return i;
    return -1;
}

int FirstEqualTo(const QComboBox* box, const QString& text) {
    if (const SearchableChoices* choices = Searchable(box))
        return choices->firstEqualTo(text);
    for (int i = 0; i < box->count(); ++i)
        if (box->itemText(i) == text)
            return i;
    return -1;
}

} // namespace

void ComboAutoComplete(QComboBox* box) {
    if (!globals().AutoCompleteOn || !box || !box->lineEdit())
        return;
    const QString typed = box->currentText();
    if (typed.isEmpty())
        return;
    const int i = FirstBeginningWith(box, typed);
    if (i < 0)
        return;
    const qsizetype n = typed.size();
    const QString entry = box->itemText(i);
    box->setCurrentIndex(i);
    // Qt sends no change when the entry was already chosen; the text must still
    // become the entry's own.
    if (box->currentText() != entry)
        box->setEditText(entry);
    box->lineEdit()->setSelection(static_cast<int>(n), static_cast<int>(entry.size() - n));
}

void ComboBackspace(QComboBox* box) {
    if (!globals().AutoCompleteOn || !box || !box->lineEdit())
        return;
    QLineEdit* edit = box->lineEdit();
    const QString selected = edit->selectedText();
    if (edit->text() == selected)
        return;
    const int start = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    const int length = static_cast<int>(selected.size()) + 1;
    if (start - 1 < 0)
        edit->setSelection(start, length);
    else
        edit->setSelection(start - 1, length);
}

void ComboSelectTyped(QComboBox* box, int keyCode) {
    if (!globals().AutoCompleteOn || !box)
        return;
    const int i = FirstEqualTo(box, box->currentText());
    if (i >= 0) {
        box->setCurrentIndex(i);
        return;
    }
    if (keyCode != 8) {
        // The text goes and no entry stays chosen, without the click of a new choice: the
        // window keeps what the last real choice showed.
        const QSignalBlocker quiet(box);
        box->setCurrentIndex(-1);
        box->setEditText(QString());
    }
}

namespace {

class AutoCompleteFilter final : public QObject {
public:
    explicit AutoCompleteFilter(QComboBox* box) : QObject(box), m_box(box) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Backspace && key->modifiers() == Qt::NoModifier)
                ComboBackspace(m_box);
        } else if (event->type() == QEvent::FocusOut && watched == m_box) {
            ComboSelectTyped(m_box, 0);
        }
        return false;
    }

private:
    QComboBox* m_box;
};

// The advance of the widest entry. Shaping a text is the dear part of measuring it: the entries
// are ranked by the sum of their letters' advances, and only those the ranking leaves within
// reach of the widest so far (an eighth for kerning and joined letters) are shaped.
int Widest(const QComboBox* box, const QFontMetrics& fm) {
    QHash<char16_t, int> letters;
    std::vector<std::pair<int, int>> ranked; // estimate, entry
    ranked.reserve(static_cast<std::size_t>(box->count()));
    for (int i = 0; i < box->count(); ++i) {
        int estimate = 0;
        for (const QChar c : box->itemText(i)) {
            auto known = letters.constFind(c.unicode());
            if (known == letters.constEnd())
                known = letters.insert(c.unicode(), fm.horizontalAdvance(c));
            estimate += *known;
        }
        ranked.emplace_back(estimate, i);
    }
    std::sort(ranked.begin(), ranked.end(), std::greater<>());
    int widest = 0;
    for (const auto& [estimate, entry] : ranked) {
        if (estimate + estimate / 8 + 2 < widest)
            break;
        widest = std::max(widest, fm.horizontalAdvance(box->itemText(entry)));
    }
    return widest;
}

// The advance of a box's widest entry, kept with the box until its entries or its font
// change: a long list is dear to measure, and a window lays its boxes out again at each
// activation and resize.
class EntryWidthMemo final : public QObject {
public:
    explicit EntryWidthMemo(QComboBox* box) : QObject(box) {}

    int widest(const QComboBox* box, const QFontMetrics& fm) {
        if (box->model() != m_model)
            watch(box->model());
        if (!m_known || box->font() != m_font || box->modelColumn() != m_column) {
            m_widest = Widest(box, fm);
            m_font = box->font();
            m_column = box->modelColumn();
            m_known = true;
        }
        return m_widest;
    }

private:
    void watch(QAbstractItemModel* model) {
        for (const QMetaObject::Connection& c : m_connections)
            disconnect(c);
        m_connections.clear();
        m_model = model;
        m_known = false;
        if (!model)
            return;
        const auto forget = [this] { m_known = false; };
        m_connections = {
            connect(model, &QAbstractItemModel::rowsInserted, this, forget),
            connect(model, &QAbstractItemModel::rowsRemoved, this, forget),
            connect(model, &QAbstractItemModel::rowsMoved, this, forget),
            connect(model, &QAbstractItemModel::dataChanged, this, forget),
            connect(model, &QAbstractItemModel::modelReset, this, forget),
            connect(model, &QAbstractItemModel::layoutChanged, this, forget),
        };
    }

    QPointer<QAbstractItemModel> m_model;
    std::vector<QMetaObject::Connection> m_connections;
    QFont m_font;
    int m_column = 0;
    int m_widest = 0;
    bool m_known = false;
};

} // namespace

void InstallComboAutoComplete(QComboBox* box) {
    if (!box)
        return;
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr);
    auto* filter = new AutoCompleteFilter(box);
    // The box holds the focus and hands its keys on to its edit line.
    box->installEventFilter(filter);
    QObject::connect(box->lineEdit(), &QLineEdit::textEdited, box,
                     [box](const QString&) { ComboAutoComplete(box); });
    ShowTextFromStart(box);
}

void ShowTextFromStart(QComboBox* box) {
    if (!box || !box->lineEdit())
        return;
    QObject::connect(box, &QComboBox::editTextChanged, box, [box] {
        // A completed tail stays selected for the typing to go on.
        if (QLineEdit* edit = box->lineEdit();
            edit && !edit->hasFocus() && !edit->hasSelectedText())
            edit->setCursorPosition(0);
    });
}

int WidthForEntries(const QComboBox* box) {
    if (!box)
        return 0;
    const QFontMetrics fm = box->fontMetrics();
    EntryWidthMemo* memo = nullptr;
    for (QObject* child : box->children())
        if ((memo = dynamic_cast<EntryWidthMemo*>(child)))
            break;
    if (!memo)
        memo = new EntryWidthMemo(const_cast<QComboBox*>(box));
    const int widest = std::max(fm.horizontalAdvance(box->currentText()), memo->widest(box, fm));
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = box->isEditable();
    option.frame = box->hasFrame();
    // The text margins of an edit line and the room Qt keeps beside a drawn text.
    const QSize contents(widest + (box->isEditable() ? 8 : 4), fm.height());
    return box->style()->sizeFromContents(QStyle::CT_ComboBox, &option, contents, box).width();
}

} // namespace core
