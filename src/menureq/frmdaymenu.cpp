/*
 * Builds the "Создание меню на день" dialog, where the user ticks plan menus and picks one day of
 * each. The constructor loads the plan types with their days, then build() makes one tick and one
 * day list per type, paged eight to nine at a time by the arrow buttons. Ch1_Click keeps the
 * ticked types to one way of organising (by meals or by dish categories). OK collects the chosen
 * type and day pairs into m_chosen and sets ChangedFlag to -1 both globally and in the hand-back;
 * Cancel sets it to 0.
 */
#include "frmdaymenu.h"

#include "core/commandregistry.h"
#include "core/dbhelpers.h"
#include "core/filllist.h"
#include "core/globals.h"
#include "core/loginwindow.h"
#include "core/twips.h"
#include "core/unexpectederror.h"
#include "prompt/prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>

namespace menureq {

namespace {

// Only types with at least one day are listed. The shown name is the type name plus a season
// suffix and a suffix for status 2 (by meals) versus any other status (by dish categories). They
// are sorted by that name ignoring case, with the id breaking ties.
const QString kPlanTypesSql = QStringLiteral(
    "SELECT t.id AS id, t.status AS status, ifnull(t.tname,'') || "
    "CASE WHEN t.sezon IS NULL OR t.sezon='' OR t.sezon=0 THEN '' "
    "WHEN t.sezon=1 THEN ' (осенне-зимний)' WHEN t.sezon=2 THEN ' (весенне-летний)' "
    "WHEN t.sezon=3 THEN ' (весенний)' WHEN t.sezon=4 THEN ' (летний)' "
    "WHEN t.sezon=5 THEN ' (зимний)' WHEN t.sezon=6 THEN ' (осенний)' "
    "WHEN t.sezon=7 THEN ' (зимне-весенний)' ELSE ' (летне-осенний)' END || "
    "CASE WHEN t.status=2 THEN ' по приемам пищи' ELSE ' по категориям блюд' END AS ttname "
    "FROM type_menu AS t WHERE EXISTS (SELECT 1 FROM days AS d WHERE d.id_type_menu=t.id) "
    "ORDER BY ttname COLLATE NOCASE, t.id");

// Converts the layout's twip measures to pixels for this screen; no widget is passed.
int twips(int value) {
    return core::TwipsToPixels(value, nullptr);
}

// The ticks take the frame's room up to the day lists, so that a shortened caption shows whole.
const int kTickLeft = 240, kTickWidth = 4550, kRowHeight = 300, kDaysWidth = 2400;

} // namespace

// Longer names are cut to 57 characters plus "...", so a caption is at most 60 characters. The
// full name stays in the tooltip.
QString PlanTypeCaption(const QString& displayName) {
    return displayName.size() > 60 ? displayName.left(57) + QStringLiteral("...") : displayName;
}

std::vector<PlanTypeItem> LoadPlanTypes(db::Database& database) {
    std::vector<PlanTypeItem> items;
    for (const db::Row& row : database.query(kPlanTypesSql)) {
        PlanTypeItem item;
        item.id = row.at(0).toInt64();
        item.status = row.at(1).toInt();
        item.displayName = row.at(2).toString();
        item.caption = PlanTypeCaption(item.displayName);
        // Days come in id order, and the combo box in build() keeps that order.
        for (const db::Row& day :
             database.query(QStringLiteral("SELECT id AS id, dname AS dname FROM days "
                                           "WHERE id_type_menu=? ORDER BY id"),
                            {db::Value(static_cast<long long>(item.id))}))
            item.days.push_back({day.at(1).toString(), day.at(0).toInt64()});
        items.push_back(std::move(item));
    }
    return items;
}

// Clamps the new page to 0..count/8. For example, with 20 types the last page is 2, and from page
// 2 a step of +1 stays at 2.
int PlanPageAfter(int page, int step, int count) {
    int next = page + step;
    if (next > count / 8)
        next = count / 8;
    return next < 0 ? 0 : next;
}

// Page 0 shows items 0–8 (nine items); page p > 0 shows items 8p+1 to 8p+8. For example, page 1
// shows items 9–16 and page 2 shows 17–24, so pages never overlap and build()'s first nine visible
// items match page 0.
bool PlanItemVisible(int item, int page) {
    const int first = page * 8 + (page > 0 ? 1 : 0);
    return item >= first && item <= page * 8 + 8;
}

FrmDayMenu::FrmDayMenu(QWidget* parent) : FrmDayMenu(core::OpenRequest{}, parent) {}

FrmDayMenu::FrmDayMenu(const core::OpenRequest& request, QWidget* parent)
    : QDialog(parent), core::OpenedWindow(request) {
    setObjectName(QStringLiteral("FrmDayMenu"));
    setWindowTitle(QStringLiteral("Создание меню на день"));
    // With no open database, or if loading throws, m_items stays empty and the dialog shows only
    // the frame and buttons.
    if (db::Database* database = core::CurrentDatabase()) {
        try {
            m_items = LoadPlanTypes(*database);
        } catch (const std::exception& e) {
            core::LogSwallowedError(QStringLiteral("FrmDayMenu"), e);
        }
    }
    build();
}

void FrmDayMenu::build() {
    m_frame = new QGroupBox(QStringLiteral("Выберите плановые меню и день"), this);
    m_frame->setObjectName(QStringLiteral("Frame1"));
    // The frame is sized for nine rows of 460 twips each, the most that one page shows.
    m_frame->setGeometry(twips(120), twips(120), twips(7400), twips(9 * 460 + 400));
    for (std::size_t n = 0; n < m_items.size(); ++n) {
        const PlanTypeItem& item = m_items[n];
        const int top = PlanItemRow(static_cast<int>(n)) * 460 + 260;
        const bool visible = n < 9;
        auto* tick = new QCheckBox(item.caption, m_frame);
        tick->setObjectName(QStringLiteral("Ch1_%1").arg(n));
        tick->setToolTip(item.displayName);
        // OK reads the type id back from this property, so it must be the item's id.
        tick->setProperty("menuTypeId", QVariant::fromValue<qlonglong>(item.id));
        tick->setGeometry(twips(kTickLeft), twips(top), twips(kTickWidth), twips(kRowHeight));
        tick->setVisible(visible);
        auto* days = new QComboBox(m_frame);
        days->setObjectName(QStringLiteral("Cm1_%1").arg(n));
        // Ch1_Click compares this status across rows to decide which ticks stay enabled.
        days->setProperty("status", item.status);
        for (const auto& day : item.days)
            days->addItem(day.name, QVariant::fromValue<qlonglong>(day.id));
        days->setCurrentIndex(days->count() > 0 ? 0 : -1);
        // A day list stays disabled until its tick is checked.
        days->setEnabled(false);
        days->setGeometry(twips(kTickLeft + kTickWidth + 50), twips(top), twips(kDaysWidth),
                          twips(kRowHeight));
        days->setVisible(visible);
        const int index = static_cast<int>(n);
        core::ConnectCommand(tick, &QCheckBox::clicked, this, QStringLiteral("Ch1_Click"),
                             [this, index] { Ch1_Click(index); });
        m_ticks.push_back(tick);
        m_days.push_back(days);
    }
    // The buttons sit just below the frame, which ends at 120 + 9 × 460 + 400.
    const int buttonsTop = 120 + 9 * 460 + 520;
    const QString captions[] = {QStringLiteral("<"), QStringLiteral(">"), QStringLiteral("OK"),
                                QStringLiteral("Отмена"), QStringLiteral("Помощь")};
    const QString names[] = {QStringLiteral("Cmd1_0"), QStringLiteral("Cmd1_1"),
                             QStringLiteral("OKButton"), QStringLiteral("CancelButton"),
                             QStringLiteral("cmdApply")};
    std::vector<QPushButton*> buttons;
    for (int i = 0; i < 5; ++i) {
        auto* button = new QPushButton(captions[i], this);
        button->setObjectName(names[i]);
        // The two page buttons are 500 twips wide at the left. OK, Cancel and Help are 1560 twips
        // wide, starting at 2400 and spaced 1700 apart.
        const int left = i < 2 ? 120 + i * 600 : 2400 + (i - 2) * 1700;
        button->setGeometry(twips(left), twips(buttonsTop), twips(i < 2 ? 500 : 1560), twips(375));
        buttons.push_back(button);
    }
    core::ConnectCommand(buttons[0], &QPushButton::clicked, this, QStringLiteral("Cmd1_Click"),
                         [this] { Cmd1_Click(0); });
    core::ConnectCommand(buttons[1], &QPushButton::clicked, this, QStringLiteral("Cmd1_Click"),
                         [this] { Cmd1_Click(1); });
    core::ConnectCommand(buttons[2], &QPushButton::clicked, this, QStringLiteral("OKButton_Click"),
                         [this] { OKButton_Click(); });
    core::ConnectCommand(buttons[3], &QPushButton::clicked, this,
                         QStringLiteral("CancelButton_Click"), [this] { CancelButton_Click(); });
    core::ConnectCommand(buttons[4], &QPushButton::clicked, this, QStringLiteral("cmdApply_Click"),
                         [] { core::RunCommand(core::OpenUserManualCommand); });
    setFixedSize(twips(7740), twips(buttonsTop + 500));
}

void FrmDayMenu::Ch1_Click(int item) {
    const auto k = static_cast<std::size_t>(item);
    // A checked tick always restricts the others. An unchecked one restricts only while any tick
    // is still checked, so unticking the last one re-enables every type.
    bool restricted = true;
    if (m_ticks[k]->isChecked()) {
        m_days[k]->setEnabled(true);
    } else {
        m_days[k]->setEnabled(false);
        restricted = false;
        for (const QCheckBox* tick : m_ticks)
            restricted = restricted || tick->isChecked();
    }
    // While a type is ticked, only types organised the same way can be ticked.
    const int kind = m_days[k]->property("status").toInt();
    for (std::size_t i = 0; i < m_ticks.size(); ++i)
        m_ticks[i]->setEnabled(!(restricted && m_days[i]->property("status").toInt() != kind));
}

// Button 0 steps back a page and button 1 steps forward. Every row is then shown or hidden for the
// new page.
void FrmDayMenu::Cmd1_Click(int button) {
    const int count = static_cast<int>(m_items.size());
    m_page = PlanPageAfter(m_page, button == 0 ? -1 : 1, count);
    for (int i = 0; i < count; ++i) {
        const bool visible = PlanItemVisible(i, m_page);
        m_ticks[static_cast<std::size_t>(i)]->setVisible(visible);
        m_days[static_cast<std::size_t>(i)]->setVisible(visible);
    }
}

void FrmDayMenu::OKButton_Click() {
    // m_chosen is rebuilt on every press, so a press that stops at a missing day does not keep an
    // earlier selection.
    m_chosen.clear();
    for (std::size_t i = 0; i < m_ticks.size(); ++i) {
        if (!m_ticks[i]->isChecked())
            continue;
        // A ticked type with no day selected stops OK. Focus moves to its list, and the dialog
        // stays open.
        if (m_days[i]->currentIndex() < 0) {
            prompt::warning(QStringLiteral("Необходимо обязательно выбрат из списка день у плана "
                                           "меню \"") +
                            m_ticks[i]->text() + QStringLiteral("\" ."));
            m_days[i]->setFocus();
            return;
        }
        m_chosen.push_back({m_ticks[i]->property("menuTypeId").toLongLong(),
                            core::ItemData(m_days[i], m_days[i]->currentIndex())});
    }
    // -1 tells the opener that a selection was made; Cancel writes 0 instead.
    core::globals().ChangedFlag = -1;
    handBack().ChangedFlag = -1;
    accept();
}

void FrmDayMenu::CancelButton_Click() {
    core::globals().ChangedFlag = 0;
    handBack().ChangedFlag = 0;
    reject();
}

} // namespace menureq
