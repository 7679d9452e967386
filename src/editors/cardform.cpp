// The card and product windows: building their general fields and composition boxes.
#include "cardform.h"

#include "editorvalues.h"
#include "fieldcontrols.h"
#include "fieldwidgets.h"

#include "core/comboautocomplete.h"
#include "core/filllist.h"
#include "core/twips.h"
#include "core/unexpectederror.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>

namespace editors {

// Bounds-checked: any index outside 0..count()-1 gives nullptr instead of reading past the vector.
QLineEdit* BoxPages::box(int i) const {
    return i >= 0 && i < count() ? boxes[static_cast<std::size_t>(i)] : nullptr;
}

// The page is stored before the loop so a later turn() counts from it; each box and its label
// share one visibility, taken from OnPage with the geometry's page size.
void BoxPages::showPage(int shown) {
    page = shown;
    for (int i = 0; i < count(); ++i) {
        const bool visible = OnPage(i, page, geometry.pageSize);
        boxes[static_cast<std::size_t>(i)]->setVisible(visible);
        labels[static_cast<std::size_t>(i)]->setVisible(visible);
    }
}

// A forward turn that TurnedPage leaves on the same page (the last one) changes nothing and
// returns false; a backward turn always reshows the page and returns true, even when it stays on
// page 0.
bool BoxPages::turn(bool forward) {
    const int turned = TurnedPage(page, forward, count(), geometry.pageSize);
    if (forward && turned == page)
        return false;
    showPage(turned);
    return true;
}

// The boxes as the checks and saves read them.
class CardForm::Inputs : public CardInputs {
public:
    explicit Inputs(CardForm& form) : m_form(form) {}

    // Tries the line edit, the list, then the memo; the accessors return nullptr unless the field
    // has that kind, so at most one matches, and a heading or out-of-range field reads as empty
    // text.
    QString text(int field) const override {
        if (const QLineEdit* e = m_form.Text1(field))
            return e->text();
        if (const FieldCombo* c = m_form.Cm1(field))
            return c->currentText();
        if (const QPlainTextEdit* m = m_form.Text2(field))
            return m->toPlainText();
        return {};
    }
    // The chosen entry, -1 when the text shown is no entry's text.
    int listIndex(int field) const override { return ChosenListIndex(m_form.Cm1(field)); }
    // No chosen entry gives id 0; otherwise the id is the entry's item data, the same value
    // buildList matches with findData.
    std::int64_t chosenId(int field) const override {
        const int index = listIndex(field);
        return index < 0 ? 0 : m_form.Cm1(field)->itemData(index).toLongLong();
    }
    QString amount(int entry) const override {
        const QLineEdit* box = m_form.TextH(entry);
        return box ? box->text() : QString();
    }
    QString loss(int entry) const override { return m_form.lossText(entry); }
    QString weight() const override { return m_form.weightText(); }
    // Field and Amount boxes are focused here; every other box goes to focusOwnBox, which does
    // nothing in this class, so a window with its own boxes must override it.
    void focus(const CardFocus& where) override {
        switch (where.box) {
        case CardFocus::Box::Field:
            focusBox(m_form.FieldControl(where.index));
            break;
        case CardFocus::Box::Amount:
            focusBox(m_form.TextH(where.index));
            break;
        default:
            m_form.focusOwnBox(where);
            break;
        }
    }

private:
    CardForm& m_form;
};

// Builds only the two frames; the fields and composition boxes appear when the derived window
// calls buildFields and buildComposition. m_inputs holds a reference to *this, so it must not
// outlive the form.
CardForm::CardForm(const core::OpenRequest& request, CardFormRules rules, QWidget* parent)
    : QDialog(parent), core::OpenedWindow(request), FieldEvents(QStringLiteral("CardForm")),
      m_rules(std::move(rules)), m_inputs(std::make_unique<Inputs>(*this)) {
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // The grid in twips is measured for an 8-point dialog font.
    QFont small = font();
    small.setPointSizeF(8);
    setFont(small);
    m_fieldsFrame = new QFrame(this);
    m_fieldsFrame->setObjectName(QStringLiteral("Frame1"));
    m_fieldsFrame->setFrameShape(QFrame::StyledPanel);
    m_compositionFrame = new QGroupBox(QStringLiteral("Химический состав на 100 г:"), this);
    m_compositionFrame->setObjectName(QStringLiteral("Frame3"));
}

CardForm::~CardForm() = default;

// Twips are converted at this window's own DPI, so every placeIn geometry follows the screen the
// window is on.
int CardForm::px(int twips) const {
    return TwipsToPixels(twips, core::TwipDpi(this));
}

void CardForm::placeIn(QWidget* control, const TwipRect& rect) const {
    control->setGeometry(px(rect.left), px(rect.top), px(rect.width), px(rect.height));
}

QPushButton* CardForm::makeButton(const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QString::fromUtf8(name));
    // A button that is not auto-default does not take Enter when it has the focus, so Enter can
    // keep moving through the fields.
    b->setAutoDefault(false);
    return b;
}

CardInputs& CardForm::inputs() {
    return *m_inputs;
}

// The base window has no loss boxes and stores its composition for 100 g, matching the frame's
// initial caption.
QString CardForm::lossText(int) const {
    return {};
}

QString CardForm::weightText() const {
    return QStringLiteral("100");
}

void CardForm::focusOwnBox(const CardFocus&) {}

// A record that failed to load returns Rejected without the dialog ever being shown.
int CardForm::exec() {
    if (!m_loaded)
        return QDialog::Rejected;
    return QDialog::exec();
}

void CardForm::buildFields(FieldLayout table, const std::optional<db::Row>& row,
                           std::int64_t preset) {
    m_fields = std::move(table);
    // Geometry is computed from all the kinds and widths before any control exists, and both
    // vectors are sized first so buildField and buildLabel can write by index; a field without a
    // control keeps nullptr.
    m_fieldGeometry =
        LayOutCardFields(m_fields.FieldKinds, m_fields.FieldWidths, m_rules.lastRowOfColumn);
    m_controls.assign(static_cast<std::size_t>(m_fields.count()), nullptr);
    m_labels.assign(static_cast<std::size_t>(m_fields.count()), nullptr);
    for (int i = 0; i < m_fields.count(); ++i) {
        buildField(i, row, preset);
        buildLabel(i);
    }
}

void CardForm::buildField(int i, const std::optional<db::Row>& row, std::int64_t preset) {
    const auto at = static_cast<std::size_t>(i);
    const int kind = m_fields.FieldKinds[at];
    const QString& column = m_fields.FieldNames[at];
    const FieldPlace& place = m_fieldGeometry.fields[at];
    const int length = m_fields.FieldLengths[at];
    // The stored value of the field, as text; nothing for a new record.
    std::optional<QString> stored;
    if (row && !column.isEmpty() && row->has(column))
        stored = FieldText(row->value(column));
    QWidget* control = nullptr;
    switch (kind) {
    case KindText: {
        auto* e = new QLineEdit(m_fieldsFrame);
        e->setReadOnly(m_fields.FieldLocked[at] == 1);
        e->setMaxLength(length > 0 ? length : 32767);
        QString shown;
        // An existing record shows its stored text or nothing. A new one shows "0" either in each
        // field whose type is above 0 or only in the zeroColumn field, as the rules choose. The
        // tag equals the shown text, so the change rule sees no change until the user types.
        if (row)
            shown = stored.value_or(QString());
        else if (m_rules.zeroInNumberFields ? m_fields.FieldTypes[at] > 0
                                            : column == m_rules.zeroColumn)
            shown = QStringLiteral("0");
        SetStoredText(e, shown);
        SetControlTag(e, shown);
        control = e;
        break;
    }
    case KindList: {
        auto* box = new FieldCombo(m_fieldsFrame);
        box->setLocked(m_fields.FieldLocked[at] == 1);
        control = box;
        buildList(i, box, row, preset);
        break;
    }
    case KindMemo: {
        auto* memo = new MemoEdit(m_fieldsFrame);
        memo->setReadOnly(m_fields.FieldLocked[at] == 1);
        memo->setMaxLength(length);
        memo->setStoredText(stored.value_or(QString()));
        SetControlTag(memo, memo->toPlainText());
        control = memo;
        break;
    }
    // Returning here skips naming, placing and watching, so m_controls keeps nullptr for this
    // field; buildFields still builds its label.
    default:
        // The card and product tables use no other kind: it shows its label only.
        return;
    }
    control->setObjectName(ElementName(ArrayOfKind(kind), i));
    placeIn(control, place.control);
    watch(control, ArrayOfKind(kind), i);
    connectChanges(control, i);
    m_controls[at] = control;
}

void CardForm::buildList(int i, FieldCombo* box, const std::optional<db::Row>& row,
                         std::int64_t preset) {
    const auto at = static_cast<std::size_t>(i);
    core::FillList(box, m_fields.FieldLengths[at]);
    // Starts with nothing chosen and tag "-1", the same text the tag holds whenever no entry is
    // chosen.
    box->setCurrentIndex(-1);
    SetControlTag(box, QStringLiteral("-1"));
    const auto choose = [box](int index) {
        box->setCurrentIndex(index);
        SetControlTag(box, QString::number(index));
    };
    // The preset id picks the entry whose item data equals it; an id that is in no entry leaves
    // the list unchosen.
    if (i == m_rules.presetList) {
        const int index = box->findData(QVariant::fromValue<qlonglong>(preset));
        if (index >= 0)
            choose(index);
    }
    const auto& first = m_rules.firstEntryLists;
    // Runs after the preset, so a list that is both the preset list and a first-entry list ends on
    // entry 0.
    if (!row && box->count() > 0 && std::find(first.begin(), first.end(), i) != first.end())
        choose(0);
    if (!row)
        return;
    // For an existing record the tag is reset to "-1" and only the stored id, read as a whole
    // number after a zero, chooses the entry. A missing, zero or negative stored value leaves the
    // tag at "-1".
    SetControlTag(box, QStringLiteral("-1"));
    const QString& column = m_fields.FieldNames[at];
    const auto stored = row->has(column) ? WholeNumberAfterZero(row->value(column)) : std::nullopt;
    if (!stored || *stored <= 0)
        return;
    const int index = box->findData(QVariant::fromValue<qlonglong>(*stored));
    if (index >= 0)
        choose(index);
}

void CardForm::buildLabel(int i) {
    const auto at = static_cast<std::size_t>(i);
    const FieldPlace& place = m_fieldGeometry.fields[at];
    auto* label = new QLabel(m_fields.FieldCaptions[at], m_fieldsFrame);
    label->setObjectName(ElementName(Label1Array, i));
    placeIn(label, ShapeFieldLabel(label, place.label, place.headingLabel, core::TwipDpi(this)));
    m_labels[at] = label;
}

void CardForm::buildComposition(FieldLayout entries, const std::vector<QString>& values,
                                int firstTab) {
    m_entries = std::move(entries);
    std::vector<QString> captions;
    for (int i = 0; i < m_entries.count(); ++i) {
        const auto at = static_cast<std::size_t>(i);
        // Entries whose column starts with '$' get ", мг" only when the rules ask for it; e.g.
        // with vitaminUnit false the caption stays as stored.
        const bool vitamin = m_entries.FieldNames[at].startsWith(QLatin1Char('$'));
        captions.push_back(m_entries.FieldCaptions[at] +
                           (vitamin && m_rules.vitaminUnit ? QStringLiteral(", мг") : QString()));
    }
    m_amounts = buildBoxes(m_compositionFrame, QStringLiteral("TextH"), QStringLiteral("LabelH"),
                           QStringLiteral("Cmd1"), captions, firstTab);
    fillBoxes(m_amounts, values);
    // Both paging buttons run Cmd1_Click under one guarded name, index 0 for "<" and 1 for ">", so
    // an error inside is reported instead of escaping the slot.
    connect(m_amounts.previous, &QPushButton::clicked, this,
            [this] { core::RunGuarded(QStringLiteral("Cmd1_Click"), [this] { Cmd1_Click(0); }); });
    connect(m_amounts.next, &QPushButton::clicked, this,
            [this] { core::RunGuarded(QStringLiteral("Cmd1_Click"), [this] { Cmd1_Click(1); }); });
}

BoxPages CardForm::buildBoxes(QWidget* frame, const QString& boxArray, const QString& labelArray,
                              const QString& buttonArray, const std::vector<QString>& captions,
                              int firstTab) {
    BoxPages pages;
    const int n = static_cast<int>(captions.size());
    pages.geometry = LayOutComposition(n, m_rules.compositionPage, firstTab);
    for (int i = 0; i < n; ++i) {
        const CompositionPlace& place = pages.geometry.entries[static_cast<std::size_t>(i)];
        auto* box = new QLineEdit(frame);
        box->setObjectName(ElementName(boxArray, i));
        placeIn(box, place.box);
        watch(box, boxArray, i);
        // Every composition box runs the change rule on each text change; fillBoxes sets Loading
        // around its own setText calls.
        connect(box, &QLineEdit::textChanged, this, [this, box] { changeRule(box); });
        auto* label = new QLabel(captions[static_cast<std::size_t>(i)], frame);
        label->setObjectName(ElementName(labelArray, i));
        placeIn(label, ShapeFieldLabel(label, place.label, false, core::TwipDpi(this)));
        pages.boxes.push_back(box);
        pages.labels.push_back(label);
    }
    pages.previous = new QPushButton(QStringLiteral("<"), frame);
    pages.previous->setObjectName(ElementName(buttonArray, 0));
    pages.next = new QPushButton(QStringLiteral(">"), frame);
    pages.next->setObjectName(ElementName(buttonArray, 1));
    // The paging buttons take no focus, so Tab and Enter pass them, and they are hidden when the
    // geometry says all entries fit without paging.
    for (QPushButton* b : {pages.previous, pages.next}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        b->setVisible(pages.geometry.pagingShown);
    }
    placeIn(pages.previous, pages.geometry.previousButton);
    placeIn(pages.next, pages.geometry.nextButton);
    pages.showPage(0);
    return pages;
}

void CardForm::fillBoxes(BoxPages& pages, const std::vector<QString>& values) {
    // Loading is saved and restored rather than cleared, so a call during an outer load leaves it
    // set. Only the first min(count, values) boxes are filled; the others keep their text.
    const bool loading = Loading;
    Loading = true;
    for (int i = 0; i < pages.count() && i < static_cast<int>(values.size()); ++i) {
        QLineEdit* box = pages.box(i);
        box->setText(values[static_cast<std::size_t>(i)]);
        // The tag is read back from the box after setText, so it equals exactly what the box
        // shows.
        SetControlTag(box, box->text());
    }
    Loading = loading;
}

// Null entries are skipped without breaking the chain: {a, nullptr, b} links a directly to b.
void CardForm::chainTabOrder(const std::vector<QWidget*>& order) {
    QWidget* previous = nullptr;
    for (QWidget* w : order) {
        if (!w)
            continue;
        if (previous)
            setTabOrder(previous, w);
        previous = w;
    }
}

// The kind check comes before the cast, so asking Text1 for a list or memo field gives nullptr, as
// does an index outside the layout.
QLineEdit* CardForm::Text1(int field) const {
    if (!m_fields.has(field) || m_fields.FieldKinds[static_cast<std::size_t>(field)] != KindText)
        return nullptr;
    return qobject_cast<QLineEdit*>(m_controls[static_cast<std::size_t>(field)]);
}

FieldCombo* CardForm::Cm1(int field) const {
    if (!m_fields.has(field) || m_fields.FieldKinds[static_cast<std::size_t>(field)] != KindList)
        return nullptr;
    return qobject_cast<FieldCombo*>(m_controls[static_cast<std::size_t>(field)]);
}

QPlainTextEdit* CardForm::Text2(int field) const {
    if (!m_fields.has(field) || m_fields.FieldKinds[static_cast<std::size_t>(field)] != KindMemo)
        return nullptr;
    return qobject_cast<QPlainTextEdit*>(m_controls[static_cast<std::size_t>(field)]);
}

QLabel* CardForm::Label1(int field) const {
    return m_fields.has(field) ? m_labels[static_cast<std::size_t>(field)] : nullptr;
}

QWidget* CardForm::FieldControl(int field) const {
    if (!m_fields.has(field))
        return nullptr;
    // A heading has no control of its own, so its label stands in; this is what the Field focus
    // case receives.
    if (m_fields.FieldKinds[static_cast<std::size_t>(field)] == KindHeading)
        return Label1(field);
    return m_controls[static_cast<std::size_t>(field)];
}

QLabel* CardForm::LabelH(int entry) const {
    return entry >= 0 && entry < m_amounts.count()
               ? m_amounts.labels[static_cast<std::size_t>(entry)]
               : nullptr;
}

// Any index other than 0 gives the ">" button.
QPushButton* CardForm::Cmd1(int index) const {
    return index == 0 ? m_amounts.previous : m_amounts.next;
}

void CardForm::MarkModified() {
    // The title carries one mark; a new card's carries it from the start.
    if (!windowTitle().endsWith(QStringLiteral(" *")))
        setWindowTitle(windowTitle() + QStringLiteral(" *"));
    Changed = true;
}

// Only index 1 turns forward; any other index turns back.
void CardForm::Cmd1_Click(int index) {
    m_amounts.turn(index == 1);
}

} // namespace editors
