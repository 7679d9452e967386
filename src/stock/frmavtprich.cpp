#include "frmavtprich.h"

#include "autoordersetup.h"
#include "autoorderwindows.h"
#include "frma.h"

#include "calc/calculation.h"
#include "core/filllist.h"
#include "core/listdialogstate.h"
#include "core/listmodel.h"
#include "core/listview.h"
#include "core/listviewhelpers.h"
#include "core/settingsrow.h"
#include "prompt/prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>

namespace stock {

namespace {

constexpr int IdColumn = 3; // the hidden "IDAv" column of the list

db::Database& Db() {
    return calc::OpenDatabase();
}

// The short name as the list shows it: a line break becomes one blank.
QString ListName(const QString& shortName) {
    return QString(shortName).replace(QStringLiteral("\r\n"), QStringLiteral(" "));
}

} // namespace

frmAvtPrich::frmAvtPrich(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAvtPrich"));
    setWindowTitle(QStringLiteral("Параметры автозаказа"));
    const auto named = [](QWidget* w, const char* name) {
        w->setObjectName(QString::fromUtf8(name));
        return w;
    };
    Check1 = new QCheckBox(QStringLiteral("Использовать автоматический заказ"), this);
    Label1 = new QLabel(QStringLiteral("Создавать автоматический заказ на:"), this);
    Txt = new QLineEdit(QStringLiteral("3"), this);
    UpDown1 = new QSpinBox(this);
    TS = new QTabBar(this);
    Check2 = new QCheckBox(QStringLiteral("Учитывать в расчетах"), this);
    Combo1 = new QComboBox(this);
    Спр = new core::ListView(this);
    Ok = new QPushButton(QStringLiteral("OK"), this);
    Cancel = new QPushButton(QStringLiteral("Отмена"), this);
    named(Check1, "Check1");
    named(Label1, "Label1");
    named(Txt, "Txt");
    named(UpDown1, "UpDown1");
    named(TS, "TS");
    named(Check2, "Check2");
    named(Combo1, "Combo1");
    named(Спр, "Спр");
    named(Ok, "Ok");
    named(Cancel, "Cancel");
    Спр->viewport()->installEventFilter(this);

    // The up-down control sits at the box's right edge: only its arrows show.
    UpDown1->setRange(1, 5);
    UpDown1->setValue(3);
    UpDown1->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    UpDown1->setFixedWidth(UpDown1->sizeHint().height());
    UpDown1->findChild<QLineEdit*>()->setVisible(false);
    Txt->setFixedWidth(60);
    Combo1->setEditable(true);
    Combo1->setInsertPolicy(QComboBox::NoInsert);

    auto* days = new QHBoxLayout;
    days->addWidget(Label1);
    days->addWidget(Txt);
    days->addWidget(UpDown1);
    days->setSpacing(0);
    days->addStretch();
    auto* storage = new QHBoxLayout;
    storage->addWidget(Check2);
    storage->addWidget(Combo1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Ok);
    buttons->addWidget(Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Check1);
    layout->addLayout(days);
    layout->addWidget(TS);
    layout->addLayout(storage);
    layout->addWidget(Спр, 1);
    layout->addLayout(buttons);
    resize(520, 420);

    connect(Check1, &QCheckBox::clicked, this, [this] { Check1_Click(); });
    connect(Check2, &QCheckBox::clicked, this, [this] { Check2_Click(); });
    connect(TS, &QTabBar::currentChanged, this, [this] { TS_Click(); });
    // Typing into the box marks the window; picking from its list does not.
    connect(Combo1->lineEdit(), &QLineEdit::textEdited, this, [this] { markChanged(); });
    Combo1->installEventFilter(this);
    connect(UpDown1, &QSpinBox::valueChanged, this, [this](int value) {
        if (m_loading)
            return;
        Txt->setText(QString::number(value));
        markChanged();
    });
    connect(Txt, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QSignalBlocker block(UpDown1);
        UpDown1->setValue(static_cast<int>(std::clamp<std::int64_t>(DaysFromText(text), 1, 5)));
    });
    connect(Спр, &QTreeView::doubleClicked, this, [this] { Спр_DblClick(); });
    connect(Ok, &QPushButton::clicked, this, [this] { Ok_Click(); });
    connect(Cancel, &QPushButton::clicked, this, [this] { Cancel_Click(); });
    Form_Load();
}

int frmAvtPrich::exec() {
    return m_refused ? QDialog::Rejected : QDialog::exec();
}

void frmAvtPrich::Form_Load() {
    m_loading = true;
    db::Database& database = Db();
    ClearWorkingRows(database);
    const auto types = AutoOrderMenuTypes(database);
    if (types.empty()) {
        prompt::information(QStringLiteral("Для создания параметров автоматического заказа "
                                           "необходимо сначала внести данные о плане-меню."));
        m_refused = true;
        m_loading = false;
        return;
    }
    {
        const QSignalBlocker block(TS);
        for (const auto& type : types)
            TS->setTabData(TS->addTab(type.name), QVariant::fromValue<qlonglong>(type.id));
        TS->setCurrentIndex(0);
    }
    RepairAutoOrderSetups(database);
    if (const auto savedDays = LoadWorkingRows(database)) {
        m_keepTab = true;
        setChecked(Check1, true);
        m_keepTab = false;
        Txt->setText(QString::number(*savedDays));
        const QSignalBlocker block(UpDown1);
        UpDown1->setValue(static_cast<int>(std::clamp<std::int64_t>(*savedDays, 1, 5)));
    } else {
        Check1->setChecked(false);
        Check1_Click();
    }
    core::SetListColumns(Спр, {{QString(), 0},
                               {QStringLiteral("Тип довольствующихся"), 0},
                               {QStringLiteral("Количество"), 0},
                               {QStringLiteral("IDAv"), 0}});
    sizeColumns();
    Спр->setVisible(true);
    core::listState().AddAllStorages = true;
    core::FillList(Combo1, 26);
    core::listState().AddAllStorages = false;
    Check2_Click();
    TS_Click();
    m_loading = false;
}

void frmAvtPrich::sizeColumns() {
    const int width = Спр->viewport()->width();
    Спр->setColumnWidth(0, 0);
    Спр->setColumnWidth(1, std::max(100, width / 2));
    Спр->setColumnWidth(2, std::max(100, width / 3));
    Спр->setColumnWidth(IdColumn, 0);
    Спр->setColumnHidden(0, true);
    Спр->setColumnHidden(IdColumn, true);
}

void frmAvtPrich::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    sizeColumns();
}

bool frmAvtPrich::eventFilter(QObject* watched, QEvent* event) {
    // The columns take their shares of the list as it is laid out, not as it was made.
    if (watched == Спр->viewport() && event->type() == QEvent::Resize)
        sizeColumns();
    if (watched == Combo1 && event->type() == QEvent::FocusOut)
        Combo1_LostFocus();
    return QDialog::eventFilter(watched, event);
}

void frmAvtPrich::markChanged() {
    if (!m_loading && !changed())
        setWindowTitle(windowTitle() + QStringLiteral("*"));
}

bool frmAvtPrich::changed() const {
    return windowTitle().endsWith(QLatin1Char('*'));
}

void frmAvtPrich::setChecked(QCheckBox* box, bool checked) {
    if (box->isChecked() == checked)
        return;
    box->setChecked(checked);
    if (box == Check1)
        Check1_Click();
    else
        Check2_Click();
}

void frmAvtPrich::enableSetUp(bool enabled) {
    for (QWidget* w :
         {static_cast<QWidget*>(TS), static_cast<QWidget*>(Check2), static_cast<QWidget*>(Combo1),
          static_cast<QWidget*>(Спр), static_cast<QWidget*>(Txt), static_cast<QWidget*>(UpDown1)})
        w->setEnabled(enabled);
}

void frmAvtPrich::addListRow(std::int64_t eaterTypeId, const QString& shortName, std::int64_t count,
                             std::int64_t workingId) {
    Спр->listModel()->appendRow(QString::number(eaterTypeId),
                                {QString(), ListName(shortName), QString::number(count),
                                 workingId == 0 ? QString() : QString::number(workingId)});
}

void frmAvtPrich::TS_Click() {
    if (m_reselecting)
        return;
    db::Database& database = Db();
    core::ListModel* model = Спр->listModel();
    if (Check2->isChecked()) {
        for (int row = 0; row < model->rowCount(); ++row) {
            if (!model->text(row, IdColumn).isEmpty())
                continue;
            if (!prompt::ask(QStringLiteral("Необходимо обязательно указать количество "
                                            "довольствующихся отличное от нуля. Не использовать "
                                            "данное план-меню в расчетах автоматического "
                                            "заказа?"))) {
                m_reselecting = true;
                for (int tab = 0; tab < TS->count(); ++tab)
                    if (TS->tabData(tab).toLongLong() == m_menuType)
                        TS->setCurrentIndex(tab);
                m_reselecting = false;
                return;
            }
            setChecked(Check2, false);
            break;
        }
    }
    if (TS->currentIndex() < 0)
        return;
    m_menuType = TS->tabData(TS->currentIndex()).toLongLong();
    const auto rows = WorkingRowsOf(database, m_menuType);
    if (rows.empty()) {
        setChecked(Check2, false);
        Combo1->setCurrentIndex(Combo1->count() > 0 ? 0 : -1);
        model->clearRows();
        for (const WorkingRow& row :
             AddWorkingRows(database, m_menuType, core::ItemData(Combo1, Combo1->currentIndex()),
                            DaysFromText(Txt->text()), Check2->isChecked()))
            addListRow(row.eaterTypeId, row.shortName, 0, 0);
        return;
    }
    setChecked(Check2, rows.front().inUse);
    core::SelectItemData(Combo1, rows.front().storageId);
    model->clearRows();
    for (const WorkingRow& row : rows)
        addListRow(row.eaterTypeId, row.shortName, row.count, row.id);
}

void frmAvtPrich::Check2_Click() {
    markChanged();
    Combo1->setEnabled(false);
    if (m_menuType != 0 && !m_loading)
        SetWorkingUse(Db(), m_menuType, Check2->isChecked());
    if (Check2->isChecked())
        Combo1->setEnabled(true);
}

void frmAvtPrich::Check1_Click() {
    markChanged();
    if (Check1->isChecked()) {
        enableSetUp(true);
        if (!m_keepTab)
            TS_Click();
    } else {
        enableSetUp(false);
    }
}

void frmAvtPrich::Combo1_LostFocus() {
    if (Combo1->currentIndex() < 0 || m_menuType == 0)
        return;
    SetWorkingStorage(Db(), m_menuType, core::ItemData(Combo1, Combo1->currentIndex()));
}

void frmAvtPrich::Спр_DblClick() {
    const int view = Спр->currentRow();
    if (!Check2->isChecked() || view < 0)
        return;
    const int row = Спр->sourceRow(view);
    core::ListModel* model = Спр->listModel();
    FrmA dialog(model->text(row, 1), model->text(row, 2).toInt(), this);
    dialog.exec();
    const auto count = dialog.confirmedCount();
    if (!count)
        return;
    const std::int64_t workingId =
        SetWorkingCount(Db(), m_menuType, model->key(row).toLongLong(), *count);
    model->setText(row, IdColumn, QString::number(workingId));
    model->setText(row, 2, QString::number(*count));
    markChanged();
}

void frmAvtPrich::save() {
    db::Database& database = Db();
    SaveAutoOrderSetups(database, Check1->isChecked(), DaysFromText(Txt->text()));
    accept();
    if (core::SettingsRow::read(database).VestSkl)
        CheckAutoOrderDueWithWindows(parentWidget());
}

void frmAvtPrich::Ok_Click() {
    save();
}

void frmAvtPrich::Cancel_Click() {
    if (changed() && prompt::ask(QStringLiteral("Были внесены изменения. Сохранить?"))) {
        save();
        return;
    }
    ClearWorkingRows(Db());
    reject();
}

} // namespace stock
