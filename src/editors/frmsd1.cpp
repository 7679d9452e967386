// The record editor: its construction, its controls by field number and the helpers its
// other source files share.
#include "frmsd1.h"

#include "core/twips.h"
#include "fieldwidgets.h"
#include "frmsd1_internal.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace editors {

using namespace detail;

frmSD1::frmSD1(const core::OpenRequest& request, QWidget* parent)
    : QDialog(parent), core::OpenedWindow(request), FieldEvents(QStringLiteral("frmSD1")) {
    setObjectName(QStringLiteral("frmSD1"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // The grid in twips is measured for an 8-point dialog font.
    QFont small = font();
    small.setPointSizeF(8);
    setFont(small);
    m_frame = new QFrame(this);
    m_frame->setObjectName(QStringLiteral("Frame1"));
    const auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromUtf8(name));
        b->setAutoDefault(false);
        return b;
    };
    m_ok = button("Ok", QStringLiteral("OK"));
    m_cancel = button("Cancel", QStringLiteral("Отмена"));
    m_help = button("Комманда2", QStringLiteral("Помощь"));
    connect(m_ok, &QPushButton::clicked, this, [this] {
        if (m_skipNextOkClick) {
            m_skipNextOkClick = false;
            return;
        }
        Guarded([this] { Ok_Click(); });
    });
    // A press that ended away from the button clicks nothing: nothing is left to skip.
    connect(m_ok, &QPushButton::released, this, [this] {
        if (!m_ok->underMouse())
            m_skipNextOkClick = false;
    });
    connect(m_cancel, &QPushButton::clicked, this, [this] { Guarded([this] { Cancel_Click(); }); });
    connect(m_help, &QPushButton::clicked, this,
            [this] { Guarded([this] { Комманда2_Click(); }); });
    Form_Load();
}

frmSD1::~frmSD1() = default;

namespace {

template <class W> W* elementOf(const std::vector<QWidget*>& controls, int field) {
    if (field < 0 || field >= static_cast<int>(controls.size()))
        return nullptr;
    return qobject_cast<W*>(controls[static_cast<std::size_t>(field)]);
}

bool isArray(const QWidget* w, const QString& array) {
    return w && w->property("array").toString() == array;
}

} // namespace

QLineEdit* frmSD1::Text1(int field) const {
    auto* e = elementOf<QLineEdit>(m_controls, field);
    return isArray(e, Text1Array) ? e : nullptr;
}

FieldCombo* frmSD1::Cm1(int field) const {
    auto* c = elementOf<FieldCombo>(m_controls, field);
    return isArray(c, Cm1Array) ? c : nullptr;
}

QCheckBox* frmSD1::Ch1(int field) const {
    return elementOf<QCheckBox>(m_controls, field);
}

QDateTimeEdit* frmSD1::DT1(int field) const {
    return elementOf<QDateTimeEdit>(m_controls, field);
}

QPlainTextEdit* frmSD1::Text2(int field) const {
    return elementOf<QPlainTextEdit>(m_controls, field);
}

FieldCombo* frmSD1::Cm2(int field) const {
    auto* c = elementOf<FieldCombo>(m_controls, field);
    return isArray(c, Cm2Array) ? c : nullptr;
}

QLineEdit* frmSD1::Text3(int field) const {
    auto* e = elementOf<QLineEdit>(m_controls, field);
    return isArray(e, Text3Array) ? e : nullptr;
}

QSpinBox* frmSD1::UpDn1(int field) const {
    if (field < 0 || field >= static_cast<int>(m_upDowns.size()))
        return nullptr;
    return m_upDowns[static_cast<std::size_t>(field)];
}

QRadioButton* frmSD1::Option1(int field) const {
    return elementOf<QRadioButton>(m_controls, field);
}

QLabel* frmSD1::Label1(int field) const {
    if (field < 0 || field >= static_cast<int>(m_labels.size()))
        return nullptr;
    return m_labels[static_cast<std::size_t>(field)];
}

QWidget* frmSD1::FieldControlByKind(int field) const {
    if (!has(field))
        return nullptr;
    const QString array = ArrayOfKind(FieldKinds[static_cast<std::size_t>(field)]);
    if (array.isEmpty())
        return nullptr;
    return findChild<QWidget*>(ElementName(array, field));
}

QString frmSD1::Tag(const QWidget* control) {
    return ControlTag(control);
}

void frmSD1::SetTag(QWidget* control, const QString& tag) {
    SetControlTag(control, tag);
}

QString frmSD1::text(int field) const {
    if (auto* e = Text1(field))
        return e->text();
    if (auto* c = elementOf<FieldCombo>(m_controls, field))
        return c->currentText();
    if (auto* m = Text2(field))
        return m->toPlainText();
    if (auto* s = Text3(field))
        return s->text();
    return {};
}

void frmSD1::setText(int field, const QString& value) {
    if (auto* e = Text1(field); e && e->text() != value)
        e->setText(value);
}

bool frmSD1::rowHolds(const QString& column) const {
    return hasRow() && !column.isEmpty() && EditedRow.first().has(column);
}

const db::Value& frmSD1::rowValue(const QString& column) const {
    return EditedRow.first().value(column);
}

int frmSD1::px(int twips) const {
    return TwipsToPixels(twips, core::TwipDpi(this));
}

std::optional<std::int64_t> frmSD1::chosenId(int field) const {
    const FieldCombo* box = Cm1(field);
    if (!box || box->currentIndex() < 0)
        return std::nullopt;
    return box->itemData(box->currentIndex()).toLongLong();
}

} // namespace editors
