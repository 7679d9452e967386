/*
 * Builds the export settings dialog, fills it from the settings store and writes the choice back
 * on OK. The constructor lays out two date pickers, six kind check boxes whose index matches both
 * Kinds and the "Ch1(i)" setting key, a storage combo box and the buttons, then calls load. load
 * reads the stored period and kinds and, when INF says no stock is kept, locks every kind except
 * the requirement. Ok_Click saves the dates through vb::ShortDate and all six kind flags as "0" or
 * "1".
 */
#include "frm1c.h"

#include "core/actionlog.h"
#include "core/dbhelpers.h"
#include "core/globals.h"
#include "core/listdialogstate.h"
#include "settings/appsettings.h"
#include "vb/clock.h"
#include "vb/vb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace exchange {

namespace {

const char* const Kinds[6] = {"Приход", "Расход",          "Списание",
                              "Заказ",  "Меню-требование", "Остатки на начало периода"};
// Index of "Меню-требование" in Kinds and Ch1, the one kind left usable without stock keeping.
constexpr int RequirementKind = 4;

QString kindKey(int index) {
    return QStringLiteral("Ch1(%1)").arg(index);
}

// A stored date: the Russian short date the program writes, or an ISO date; today when the
// text reads as neither.
QDate storedDate(const QString& key) {
    const QString text = settings::GetSetting(settings::SectionSettings, key);
    for (const QString& format : {QStringLiteral("dd.MM.yyyy"), QStringLiteral("yyyy-MM-dd")}) {
        // The text is trimmed, and the Russian form is tried before ISO.
        const QDate d = QDate::fromString(text.trimmed(), format);
        if (d.isValid())
            return d;
    }
    return vb::Clock::today();
}

} // namespace

Frm1c::Frm1c(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Frm1c"));
    setWindowTitle(QStringLiteral("Параметры экспорта в 1С"));
    setModal(true);
    auto date = [this](const char* name) {
        auto* d = new QDateEdit(this);
        d->setObjectName(QString::fromLatin1(name));
        d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        d->setCalendarPopup(true);
        return d;
    };
    DTPicker1 = date("DTPicker1");
    DTPicker2 = date("DTPicker2");
    auto* period = new QHBoxLayout;
    period->addWidget(new QLabel(QStringLiteral("С:"), this));
    period->addWidget(DTPicker1);
    period->addWidget(new QLabel(QStringLiteral("По:"), this));
    period->addWidget(DTPicker2);

    auto* kinds = new QGridLayout;
    for (int i = 0; i < 6; ++i) {
        Ch1[static_cast<size_t>(i)] = new QCheckBox(QString::fromUtf8(Kinds[i]), this);
        Ch1[static_cast<size_t>(i)]->setObjectName(kindKey(i));
        // Every kind starts checked; load overrides that only with a stored "0" or "1".
        Ch1[static_cast<size_t>(i)]->setChecked(true);
        // Three columns of two.
        kinds->addWidget(Ch1[static_cast<size_t>(i)], i % 2, i / 2);
    }
    Cm = new QComboBox(this);
    Cm->setObjectName(QStringLiteral("Cm"));

    Ok = new QPushButton(QStringLiteral("OK"), this);
    Ok->setObjectName(QStringLiteral("Ok"));
    Ok->setDefault(true);
    Cancel = new QPushButton(QStringLiteral("Отмена"), this);
    Cancel->setObjectName(QStringLiteral("Cancel"));
    HelpButton = new QPushButton(QStringLiteral("Помощь"), this);
    HelpButton->setObjectName(QStringLiteral("Комманда2"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Ok);
    buttons->addWidget(Cancel);
    buttons->addWidget(HelpButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Выберите период:"), this));
    layout->addLayout(period);
    layout->addWidget(new QLabel(QStringLiteral("Выберите виды документов:"), this));
    layout->addLayout(kinds);
    layout->addWidget(new QLabel(QStringLiteral("Выберите склад:"), this));
    layout->addWidget(Cm);
    layout->addLayout(buttons);

    connect(Ok, &QPushButton::clicked, this, &Frm1c::Ok_Click);
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The help handler may be unset, so it is checked before the call.
    connect(HelpButton, &QPushButton::clicked, this, [] {
        if (core::listState().OpenHelpManual)
            core::listState().OpenHelpManual();
    });
    load();
}

void Frm1c::load() {
    const bool stockKept =
        core::LookupValue(QStringLiteral("SELECT VestSkl FROM INF"), QStringLiteral("VestSkl"))
            .toBool();
    DTPicker1->setDate(storedDate(QStringLiteral("PeriodS")));
    DTPicker2->setDate(storedDate(QStringLiteral("PeriodPo")));
    for (int i = 0; i < 6; ++i) {
        const QString text = settings::GetSetting(settings::SectionSettings, kindKey(i)).trimmed();
        // Any other stored text, including none at all, leaves the box as the constructor set it.
        if (text == QLatin1String("0") || text == QLatin1String("1"))
            Ch1[static_cast<size_t>(i)]->setChecked(text == QLatin1String("1"));
    }
    if (stockKept)
        return;
    // Without stock keeping the other five kinds are cleared and disabled, while the requirement
    // keeps its stored state; because OK then saves them as "0", they open unchecked later even
    // once stock is kept.
    for (int i = 0; i < 6; ++i) {
        if (i == RequirementKind)
            continue;
        Ch1[static_cast<size_t>(i)]->setChecked(false);
        Ch1[static_cast<size_t>(i)]->setEnabled(false);
    }
}

void Frm1c::Ok_Click() {
    // ChangedFlag is set before anything is saved; Cancel goes through reject and leaves both it
    // and the settings untouched.
    core::globals().ChangedFlag = -1;
    settings::SaveSetting(settings::SectionSettings, QStringLiteral("PeriodS"),
                          vb::ShortDate(DTPicker1->date()));
    settings::SaveSetting(settings::SectionSettings, QStringLiteral("PeriodPo"),
                          vb::ShortDate(DTPicker2->date()));
    // All six keys are written on every OK, so the stored flags always match the boxes as the
    // dialog closed.
    for (int i = 0; i < 6; ++i)
        settings::SaveSetting(settings::SectionSettings, kindKey(i),
                              Ch1[static_cast<size_t>(i)]->isChecked() ? QStringLiteral("1")
                                                                       : QStringLiteral("0"));
    core::WriteLog(QStringLiteral("Экспорт в 1С"));
    accept();
}

} // namespace exchange
