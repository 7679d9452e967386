#include "frmparammt.h"

#include "core/commandregistry.h"
#include "core/dbhelpers.h"
#include "core/globals.h"
#include "core/loginwindow.h"
#include "core/twips.h"
#include "core/unexpectederror.h"
#include "settings/appsettings.h"
#include "vb/vb.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <optional>

namespace menureq {

namespace {

QString userSetting(const QString& key, const QString& defaultValue = QString()) {
    return settings::GetSetting(settings::SectionUser, key, defaultValue);
}

// A stored option: "0" or "1" sets the box; anything else leaves it as designed.
std::optional<bool> storedOption(const QString& key) {
    const QString text = userSetting(key);
    if (text.isEmpty())
        return std::nullopt;
    const auto number = vb::CDbl(text);
    if (!number || (*number != 0 && *number != 1))
        return std::nullopt;
    return *number != 0;
}

} // namespace

void PrintSettings::Form_Load(db::Database& database) {
    m_confirmed = 0;
    if (const auto dub = storedOption(kPrintOptionKeys[0]))
        setTicked(0, *dub);
    else if (userSetting(kPrintOptionKeys[0]).isEmpty())
        setTicked(0, true);
    const db::Value schab =
        database.scalar(QStringLiteral("SELECT schab AS schab FROM INF LIMIT 1"));
    m_state.okudLayout = !schab.isNull() && schab.toInt64() == 2;
    if (!m_state.okudLayout) {
        for (int i = 1; i <= 4; ++i)
            m_state.visible[static_cast<size_t>(i)] = true;
        for (int i = 1; i <= 4; ++i)
            setTicked(i, storedOption(kPrintOptionKeys[static_cast<size_t>(i)]).value_or(false));
        m_state.rowTops = {2160, 2520, 3120};
        m_state.frameHeight = 3855;
        m_state.buttonTop = 4080;
        m_state.dialogHeight = 5025;
    } else {
        for (int i = 1; i <= 4; ++i) {
            m_state.visible[static_cast<size_t>(i)] = false;
            setTicked(i, false);
        }
        m_state.rowTops = {720, 1200, 1680};
        m_state.frameHeight = 2295;
        m_state.buttonTop = 2520;
        m_state.dialogHeight = 3435;
    }
    const QString schrif = userSetting(kPrintFontKeys[0], QStringLiteral("8"));
    m_state.sizes[0] = schrif.isEmpty() ? QStringLiteral("8") : schrif;
    const QString schrif1 = userSetting(kPrintFontKeys[1]);
    m_state.sizes[1] = schrif1.isEmpty() ? QStringLiteral("10") : schrif1;
    // A missing "Schrif2" shows 8, one stored empty 12.
    const QString schrif2 = userSetting(kPrintFontKeys[2], QStringLiteral("8"));
    m_state.sizes[2] = schrif2.isEmpty() ? QStringLiteral("12") : schrif2;
}

void PrintSettings::setTicked(int index, bool ticked) {
    bool& box = m_state.ticked.at(static_cast<size_t>(index));
    if (box == ticked)
        return;
    box = ticked;
    Check1_Click(index);
}

void PrintSettings::Check1_Click(int index) {
    if (index != 1)
        return;
    if (m_state.ticked[1]) {
        // Product names in the head leave no room for a repeated head, and take the fewest
        // columns.
        setTicked(3, true);
        m_state.enabled[3] = false;
        m_state.enabled[0] = false;
        setTicked(0, false);
    } else {
        m_state.enabled[0] = true;
        m_state.enabled[3] = true;
    }
}

void PrintSettings::step(int index, bool up) {
    QString& text = m_state.sizes.at(static_cast<size_t>(index));
    if (text.isEmpty())
        text = QStringLiteral("3");
    if (text == (up ? QStringLiteral("25") : QStringLiteral("3")))
        return;
    const double value = vb::Val(QString(text).replace(QLatin1Char(','), QLatin1Char('.')));
    text = vb::NumberToText(up ? value + 0.5 : value - 0.5);
}

void PrintSettings::UpDn1_UpClick(int index) {
    step(index, true);
}

void PrintSettings::UpDn1_DownClick(int index) {
    step(index, false);
}

void PrintSettings::Ok_Click() {
    m_confirmed = -1;
    for (size_t i = 0; i < kPrintOptionKeys.size(); ++i)
        settings::SaveSetting(settings::SectionUser, kPrintOptionKeys[i],
                              m_state.ticked[i] ? QStringLiteral("1") : QStringLiteral("0"));
    for (size_t i = 0; i < kPrintFontKeys.size(); ++i)
        settings::SaveSetting(settings::SectionUser, kPrintFontKeys[i], m_state.sizes[i]);
}

void PrintSettings::Cancel_Click() {
    m_confirmed = 0;
}

namespace {

int twips(int value) {
    return core::TwipsToPixels(value, nullptr);
}

} // namespace

FrmParamMT::FrmParamMT(const core::OpenRequest& request, QWidget* parent)
    : QDialog(parent), core::OpenedWindow(request) {
    setObjectName(QStringLiteral("FrmParamMT"));
    setWindowTitle(QStringLiteral("Параметры печати меню-требования"));
    m_frame = new QGroupBox(QStringLiteral("Настройки"), this);
    m_frame->setObjectName(QStringLiteral("Frame1"));
    const QString options[] = {
        QStringLiteral("Дублировать шапку таблицы на каждой странице"),
        QStringLiteral("Выводить название продуктов в шапке таблицы"),
        QStringLiteral("Группировать по блюдам, затем по типам довольствующихся"),
        QStringLiteral("Минимизировать графы"), QStringLiteral("Сортировать продукты по шифру")};
    for (int i = 0; i < 5; ++i) {
        auto* box = new QCheckBox(options[i], m_frame);
        box->setObjectName(QStringLiteral("Check1_%1").arg(i));
        box->setGeometry(twips(120), twips(300 + i * 360), twips(6600), twips(300));
        m_checks[static_cast<size_t>(i)] = box;
        connect(box, &QCheckBox::clicked, this, [this, i](bool ticked) {
            if (m_syncing)
                return;
            core::RunGuarded(QStringLiteral("Check1_Click"), [this, i, ticked] {
                m_model.setTicked(i, ticked);
                showState();
            });
        });
    }
    const QString sizes[] = {QStringLiteral("Общий размер шрифта"),
                             QStringLiteral("Размер шрифта количества продукта на все порции"),
                             QStringLiteral("Размер шрифта итогового количества на все блюда")};
    for (int i = 0; i < 3; ++i) {
        const auto at = static_cast<size_t>(i);
        m_labels[at] = new QLabel(sizes[i], m_frame);
        m_labels[at]->setObjectName(QStringLiteral("Label1_%1").arg(i));
        m_texts[at] = new QLineEdit(m_frame);
        m_texts[at]->setObjectName(QStringLiteral("Text1_%1").arg(i));
        m_ups[at] = new QToolButton(m_frame);
        m_ups[at]->setArrowType(Qt::UpArrow);
        m_ups[at]->setObjectName(QStringLiteral("UpDn1_%1_up").arg(i));
        m_downs[at] = new QToolButton(m_frame);
        m_downs[at]->setArrowType(Qt::DownArrow);
        m_downs[at]->setObjectName(QStringLiteral("UpDn1_%1_down").arg(i));
        connect(m_texts[at], &QLineEdit::textEdited, this,
                [this, i](const QString& t) { m_model.setSize(i, t); });
        core::ConnectCommand(m_ups[at], &QToolButton::clicked, this,
                             QStringLiteral("UpDn1_UpClick"), [this, i] {
                                 m_model.UpDn1_UpClick(i);
                                 showState();
                             });
        core::ConnectCommand(m_downs[at], &QToolButton::clicked, this,
                             QStringLiteral("UpDn1_DownClick"), [this, i] {
                                 m_model.UpDn1_DownClick(i);
                                 showState();
                             });
    }
    const QString captions[] = {QStringLiteral("OK"), QStringLiteral("Отмена"),
                                QStringLiteral("Помощь")};
    const QString names[] = {QStringLiteral("Ok"), QStringLiteral("Cancel"),
                             QStringLiteral("Комманда2")};
    for (int i = 0; i < 3; ++i) {
        auto* button = new QPushButton(captions[i], this);
        button->setObjectName(names[i]);
        m_buttons[static_cast<size_t>(i)] = button;
    }
    core::ConnectCommand(m_buttons[0], &QPushButton::clicked, this, QStringLiteral("Ok_Click"),
                         [this] { finish(true); });
    core::ConnectCommand(m_buttons[1], &QPushButton::clicked, this, QStringLiteral("Cancel_Click"),
                         [this] { finish(false); });
    core::ConnectCommand(m_buttons[2], &QPushButton::clicked, this,
                         QStringLiteral("Комманда2_Click"),
                         [] { core::RunCommand(core::OpenUserManualCommand); });
    if (db::Database* database = core::CurrentDatabase())
        m_model.Form_Load(*database);
    core::globals().ChangedFlag = 0;
    showState();
}

void FrmParamMT::showState() {
    m_syncing = true;
    const PrintSettingsState& s = m_model.state();
    for (size_t i = 0; i < 5; ++i) {
        m_checks[i]->setChecked(s.ticked[i]);
        m_checks[i]->setEnabled(s.enabled[i]);
        m_checks[i]->setVisible(s.visible[i]);
    }
    for (size_t i = 0; i < 3; ++i) {
        const int top = twips(s.rowTops[i]);
        m_labels[i]->setGeometry(twips(120), top, twips(4800), twips(300));
        m_texts[i]->setGeometry(twips(5040), top, twips(900), twips(300));
        m_ups[i]->setGeometry(twips(5960), top, twips(240), twips(150));
        m_downs[i]->setGeometry(twips(5960), top + twips(150), twips(240), twips(150));
        if (m_texts[i]->text() != s.sizes[i])
            m_texts[i]->setText(s.sizes[i]);
    }
    m_frame->setGeometry(twips(120), twips(60), twips(6960), twips(s.frameHeight));
    for (size_t i = 0; i < 3; ++i)
        m_buttons[i]->setGeometry(twips(1800 + static_cast<int>(i) * 1800), twips(s.buttonTop),
                                  twips(1560), twips(375));
    setFixedSize(twips(7260), twips(s.dialogHeight) - twips(400));
    m_syncing = false;
}

void FrmParamMT::finish(bool confirmed) {
    if (confirmed)
        m_model.Ok_Click();
    else
        m_model.Cancel_Click();
    core::globals().ChangedFlag = confirmed ? -1 : 0;
    handBack().ChangedFlag = core::globals().ChangedFlag;
    done(confirmed ? QDialog::Accepted : QDialog::Rejected);
}

void FrmParamMT::closeEvent(QCloseEvent* event) {
    // The frame's close stores nothing, like Cancel.
    m_model.Cancel_Click();
    core::globals().ChangedFlag = 0;
    handBack().ChangedFlag = 0;
    event->accept();
}

} // namespace menureq
