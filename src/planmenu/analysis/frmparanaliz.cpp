/*
 * A dialog that edits a menu type's analysis period: either every day of the plan-menu, or a start
 * day and a count of days. On construction it reads the saved period and the menu's days. It keeps
 * the count within the limit for the chosen day and saves the period on OK. While the checkbox is
 * on, it disables the day and count controls.
 */
#include "frmparanaliz.h"

#include "analysisperiod.h"
#include "analysisrows.h"
#include "core/comboautocomplete.h"
#include "core/dbhelpers.h"
#include "core/unexpectederror.h"
#include "prompt/prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace planmenu::analysis {

FrmParAnaliz::FrmParAnaliz(std::int64_t menuTypeId, QWidget* parent)
    : QDialog(parent), m_menuTypeId(menuTypeId) {
    setObjectName(QStringLiteral("FrmParAnaliz"));
    setWindowTitle(QStringLiteral("Параметры"));
    Check1 = new QCheckBox(QStringLiteral("Расчет по всем дням план-меню"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Label2 = new QLabel(
        QStringLiteral("Выберите день и количество дней, с которого начать расчет:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label3 = new QLabel(QStringLiteral("День:"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    core::InstallComboAutoComplete(Combo1);
    Label1 = new QLabel(QStringLiteral("Количество:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Txt = new QLineEdit(QStringLiteral("3"), this);
    Txt->setObjectName(QStringLiteral("Txt"));
    UpDownUp = new QToolButton(this);
    UpDownUp->setObjectName(QStringLiteral("UpDown1Up"));
    UpDownUp->setArrowType(Qt::UpArrow);
    UpDownDown = new QToolButton(this);
    UpDownDown->setObjectName(QStringLiteral("UpDown1Down"));
    UpDownDown->setArrowType(Qt::DownArrow);
    Ok = new QPushButton(QStringLiteral("OK"), this);
    Ok->setObjectName(QStringLiteral("Ok"));
    Cancel = new QPushButton(QStringLiteral("Отмена"), this);
    Cancel->setObjectName(QStringLiteral("Cancel"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(Check1, 0, 0, 1, 4);
    grid->addWidget(Label2, 1, 0, 1, 4);
    grid->addWidget(Label3, 2, 0);
    grid->addWidget(Combo1, 2, 1, 1, 3);
    grid->addWidget(Label1, 3, 0);
    grid->addWidget(Txt, 3, 1);
    auto* arrows = new QHBoxLayout;
    arrows->addWidget(UpDownUp);
    arrows->addWidget(UpDownDown);
    grid->addLayout(arrows, 3, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Ok);
    buttons->addWidget(Cancel);
    grid->addLayout(buttons, 4, 0, 1, 4);

    // Without a database or a readable period it warns and returns before any signal is connected,
    // and m_loaded stays false.
    db::Database* database = core::CurrentDatabase();
    const auto period = database ? ReadAnalysisPeriod(*database, menuTypeId) : std::nullopt;
    if (!period) {
        prompt::warning(
            QStringLiteral("Что-то пошло не так, обратитесь в службу технической поддержки. "));
        return;
    }
    m_loaded = true;
    // applyEnabling is called directly because toggled is connected only later.
    Check1->setChecked(period->allDays);
    applyEnabling();
    for (const db::Row& row : database->query(
             QStringLiteral("SELECT dname AS dname, id AS id FROM days WHERE id_type_menu=? "
                            "ORDER BY id"),
             {IdValue(menuTypeId)}))
        Combo1->addItem(row.at(0).toString(), QVariant::fromValue<qlonglong>(row.at(1).toInt64()));
    m_dayCount = Combo1->count();
    int chosen = 0;
    // A saved start day that is not among the days falls back to the first.
    if (period->startDay > 0) {
        const int found = Combo1->findData(QVariant::fromValue<qlonglong>(period->startDay));
        chosen = found >= 0 ? found : 0;
    }
    Combo1->setCurrentIndex(chosen);
    // Also called directly, to set the count limit before the count is filled in.
    dayChosen();
    // The saved count is kept only from 1 to the number of days, otherwise 1; e.g. with 7 days a
    // saved 9 becomes 1.
    Txt->setText(period->countDays > 0 && period->countDays <= m_dayCount
                     ? QString::number(period->countDays)
                     : QStringLiteral("1"));

    connect(Check1, &QCheckBox::toggled, this, [this] { applyEnabling(); });
    connect(Combo1, &QComboBox::currentIndexChanged, this, [this] { dayChosen(); });
    core::ConnectCommand(UpDownUp, &QToolButton::clicked, this, QStringLiteral("UpDown1"),
                         [this] { UpDown1_Click(true); });
    core::ConnectCommand(UpDownDown, &QToolButton::clicked, this, QStringLiteral("UpDown1"),
                         [this] { UpDown1_Click(false); });
    core::ConnectCommand(Ok, &QPushButton::clicked, this, QStringLiteral("Ok_Click"),
                         [this] { Ok_Click(); });
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void FrmParAnaliz::applyEnabling() {
    // Checked means every day, so the day and count controls are disabled.
    const bool enabled = !Check1->isChecked();
    for (QWidget* w :
         std::initializer_list<QWidget*>{Txt, UpDownUp, UpDownDown, Combo1, Label1, Label2, Label3})
        w->setEnabled(enabled);
}

void FrmParAnaliz::dayChosen() {
    // An empty combo has index -1, taken as 0. A count above the new limit is reset to 1 rather
    // than clipped.
    m_countLimit = PeriodCountLimit(m_dayCount, std::max(Combo1->currentIndex(), 0));
    if (PeriodCountValue(Txt->text()) > m_countLimit)
        Txt->setText(QStringLiteral("1"));
}

void FrmParAnaliz::UpDown1_Click(bool up) {
    // The count text steps up or down within m_countLimit.
    Txt->setText(PeriodCountAfterArrow(Txt->text(), m_countLimit, up));
}

void FrmParAnaliz::Ok_Click() {
    AnalysisPeriod period;
    period.allDays = Check1->isChecked();
    // The start day is the chosen day's key, or 1 when none is chosen; the count is read from the
    // text as typed.
    period.startDay = Combo1->currentIndex() >= 0 ? Combo1->currentData().toLongLong() : 1;
    period.countDays = PeriodCountValue(Txt->text());
    // Saves only when a database is open; the dialog is accepted either way.
    if (db::Database* database = core::CurrentDatabase())
        SaveAnalysisPeriod(*database, m_menuTypeId, period);
    accept();
}

} // namespace planmenu::analysis
