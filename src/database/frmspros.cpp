/*
 * Builds the new-database questionnaire and copies its shown choices into the caller's
 * WorkParameters when it ends. Each list's item data is the entry's position, matching the numeric
 * codes of WorkParameters. Accept, reject, Esc and the close box all end in QDialog::done, so
 * storing there records the answers on every exit. m_stored keeps a second done from storing
 * again.
 */
#include "frmspros.h"

#include "exchange/examplepackage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace database {

namespace {

QGroupBox* frame(const QString& caption, QWidget* content, QWidget* parent) {
    auto* box = new QGroupBox(caption, parent);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(content);
    return box;
}

// The item value of the chosen entry, or the fallback when none is chosen.
int chosen(const QComboBox* box, int fallback) {
    // An empty list has current index -1, so the fallback is used instead of reading item data.
    return box->currentIndex() < 0 ? fallback : box->currentData().toInt();
}

} // namespace

// The answers are held by reference and written when the dialog ends, so the caller's object must
// outlive the dialog.
frmSpros::frmSpros(WorkParameters& answers, QWidget* parent) : QDialog(parent), m_answers(answers) {
    setObjectName(QStringLiteral("frmSpros"));
    setWindowTitle(QStringLiteral("Параметры:"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* label = new QLabel(QStringLiteral("Укажите параметры работы:"), this);
    label->setObjectName(QStringLiteral("Label1"));
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    CmNed = new QComboBox(this);
    CmNed->setObjectName(QStringLiteral("CmNed"));
    Cm1 = new QComboBox(this);
    Cm1->setObjectName(QStringLiteral("Cm1"));
    Cm2 = new QComboBox(this);
    Cm2->setObjectName(QStringLiteral("Cm2"));
    Check1 = new QCheckBox(QStringLiteral("Заполнить план-меню"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Command1 = new QPushButton(QStringLiteral("ОК"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    Command2 = new QPushButton(QStringLiteral("Отмена"), this);
    Command2->setObjectName(QStringLiteral("Command2"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(frame(QStringLiteral("Рабочая неделя:"), CmNed, this));
    layout->addWidget(frame(QStringLiteral("Время пребывания:"), Cm1, this));
    layout->addWidget(frame(QStringLiteral("Режим работы:"), Cm2, this));
    layout->addWidget(Check1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setMinimumWidth(320);

    connect(Command1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Cm1, &QComboBox::currentIndexChanged, this, &frmSpros::Cm1_Click);
    Form_Load();
}

void frmSpros::Form_Load() {
    for (const char* entry : {"5-дневная", "6-дневная", "7-дневная"})
        CmNed->addItem(QString::fromUtf8(entry), CmNed->count());
    CmNed->setCurrentIndex(0);
    // Only the messages of the two look-ups matter here: the window opens in every case.
    exchange::ImportPlanStrings(exchange::FindExamplePackage());
    for (const char* entry : {"до 6 часов", "более 6 часов", "круглосуточно"})
        Cm1->addItem(QString::fromUtf8(entry), Cm1->count());
    // Starts at "до 6 часов", so StayTimeChoice is stored as 0 unless changed, not the struct's
    // default of 1.
    Cm1->setCurrentIndex(0);
    for (const char* entry : {"односменный", "двухсменный"})
        Cm2->addItem(QString::fromUtf8(entry), Cm2->count());
    Cm2->setCurrentIndex(0);
    // Sets the shift list's enabled state for the initial choice without relying on a change
    // signal.
    Cm1_Click();
    Check1->setChecked(true);
    // Ticked and locked, so FillPlanMenuFlag is stored as true whenever this dialog runs.
    Check1->setEnabled(false);
}

void frmSpros::Cm1_Click() {
    // Round-the-clock stay (data 2) has no shifts, so the shift list is disabled.
    Cm2->setEnabled(chosen(Cm1, 0) != 2);
}

void frmSpros::storeAnswers() {
    m_answers.FillPlanMenuFlag = Check1->isChecked();
    // Always stored as edition 3, whatever the struct held before.
    m_answers.SanpinEdition = 3;
    m_answers.WorkWeekChoice = chosen(CmNed, 1);
    m_answers.StayTimeChoice = chosen(Cm1, 0);
    // "круглосуточно" stores -1 whatever the shift list shows. Otherwise one shift stores 0 and
    // two shifts store 1.
    m_answers.ShiftChoice = m_answers.StayTimeChoice == 2 ? -1 : chosen(Cm2, 0);
}

void frmSpros::done(int result) {
    // Stores only on the first done, so the answers are written once per dialog.
    if (!m_stored) {
        storeAnswers();
        m_stored = true;
    }
    QDialog::done(result);
}

} // namespace database
