#include "frmdaymenu.h"

#include "core/dbhelpers.h"
#include "core/filllist.h"
#include "core/globals.h"
#include "core/reflistqueries.h"
#include "prompt/prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace menureq {

FrmDayMenu::FrmDayMenu(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmDayMenu"));
    setWindowTitle(QStringLiteral("Создание меню на день"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Отметьте планы-меню и выберите в каждом день, "
                                                "блюда которого войдут в меню на день:"),
                                 this));
    auto* area = new QScrollArea(this);
    area->setWidgetResizable(true);
    auto* body = new QWidget(area);
    auto* grid = new QGridLayout(body);
    db::Database* database = core::CurrentDatabase();
    const auto types = core::ReferenceListSql(19);
    if (database && types) {
        try {
            for (const db::Row& type : database->query(types->sql, types->params)) {
                const std::int64_t typeId = type.value(QStringLiteral("id")).toInt64();
                auto* days = new QComboBox(body);
                for (const db::Row& day : database->query(
                         QStringLiteral("SELECT id, dname FROM days WHERE id_type_menu=? "
                                        "ORDER BY id"),
                         {db::Value(static_cast<long long>(typeId))}))
                    days->addItem(day.at(1).toString(),
                                  QVariant::fromValue<qlonglong>(day.at(0).toInt64()));
                if (days->count() == 0) {
                    delete days;
                    continue;
                }
                days->setCurrentIndex(-1);
                days->setPlaceholderText(QStringLiteral("Выберите день"));
                auto* tick = new QCheckBox(type.value(QStringLiteral("ttname")).toString(), body);
                tick->setProperty("menuTypeId", QVariant::fromValue<qlonglong>(typeId));
                const int row = static_cast<int>(m_ticks.size());
                grid->addWidget(tick, row, 0);
                grid->addWidget(days, row, 1);
                m_ticks.push_back(tick);
                m_days.push_back(days);
            }
        } catch (const std::exception& e) {
            core::LogSwallowedError(QStringLiteral("FrmDayMenu"), e);
        }
    }
    grid->setRowStretch(static_cast<int>(m_ticks.size()), 1);
    area->setWidget(body);
    layout->addWidget(area);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OKButton"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CancelButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OKButton_Click(); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { CancelButton_Click(); });
    layout->addWidget(buttons);
    resize(560, 360);
}

void FrmDayMenu::OKButton_Click() {
    std::vector<PlanDayPair> chosen;
    for (std::size_t i = 0; i < m_ticks.size(); ++i) {
        if (!m_ticks[i]->isChecked())
            continue;
        if (m_days[i]->currentIndex() < 0) {
            prompt::warning(QStringLiteral("Необходимо обязательно выбрат из списка день у плана "
                                           "меню \"") +
                            m_ticks[i]->text() + QStringLiteral("\" ."));
            m_days[i]->setFocus();
            return;
        }
        chosen.push_back({m_ticks[i]->property("menuTypeId").toLongLong(),
                          core::ItemData(m_days[i], m_days[i]->currentIndex())});
    }
    m_chosen = std::move(chosen);
    core::globals().ChangedFlag = -1;
    accept();
}

void FrmDayMenu::CancelButton_Click() {
    core::globals().ChangedFlag = 0;
    reject();
}

} // namespace menureq
