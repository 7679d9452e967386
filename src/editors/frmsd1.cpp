#include "frmsd1.h"

#include "core/childwindowcommands.h"
#include "core/dbhelpers.h"
#include "core/findinreference.h"
#include "core/globals.h"
#include "core/unexpectederror.h"
#include "core/windowregistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace editors {

frmSD1::frmSD1(const core::OpenRequest& request, QWidget* parent)
    : QDialog(parent), core::OpenedWindow(request), m_mode(core::ModeNumber(request.mode)) {
    core::findState().SearchDialogMode = core::globals().SearchMode;
    if (m_mode == 40) {
        buildFindDialog();
        return;
    }
    const auto& captions = core::globals().Modes.SingularCaptions;
    setWindowTitle(m_mode >= 0 && m_mode < core::WindowModeCount
                       ? captions[static_cast<std::size_t>(m_mode)]
                       : QString());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(windowTitle(), this));
    auto* buttons = new QHBoxLayout;
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("Ok"));
    auto* cancel = new QPushButton(QStringLiteral("Отмена"), this);
    cancel->setObjectName(QStringLiteral("Cancel"));
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmSD1::buildFindDialog() {
    core::FindState& s = core::findState();
    s.FindSectionStartPending = 0;
    setWindowTitle(QStringLiteral("Найти: ") + s.SearchWindowCaption);

    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("Text1"));
    m_field = new QComboBox(this);
    m_field->setObjectName(QStringLiteral("Combo1"));
    try {
        if (db::Database* database = core::CurrentDatabase()) {
            const auto rows =
                database->query(QStringLiteral("select * from nametable where nomTable=?;"),
                                {core::globals().SearchMode});
            for (const auto& row : rows)
                m_field->addItem(row.value(QStringLiteral("namePole")).toString(),
                                 static_cast<int>(row.value(QStringLiteral("IDNT")).toInt64()));
        }
    } catch (const std::exception& e) {
        // An unreadable list of fields leaves the box empty.
        core::LogSwallowedError(QStringLiteral("frmSD1"), e);
    }
    m_direction = new QComboBox(this);
    m_direction->setObjectName(QStringLiteral("Combo2"));
    m_direction->addItem(QStringLiteral("Вперед"), 0);
    m_direction->addItem(QStringLiteral("Назад"), 1);
    m_allSections = new QCheckBox(QStringLiteral("Во всех разделах"), this);
    m_allSections->setObjectName(QStringLiteral("Check1"));
    m_wholeWord = new QCheckBox(QStringLiteral("Только слово целиком"), this);
    m_wholeWord->setObjectName(QStringLiteral("Check2"));

    auto* layout = new QVBoxLayout(this);
    auto* top = new QFormLayout;
    top->addRow(QStringLiteral("Найти:"), m_text);
    layout->addLayout(top);
    auto* options = new QGroupBox(QStringLiteral("Параметры:"), this);
    auto* form = new QFormLayout(options);
    form->addRow(QStringLiteral("Поле"), m_field);
    form->addRow(QStringLiteral("Направление"), m_direction);
    form->addRow(m_allSections);
    form->addRow(m_wholeWord);
    layout->addWidget(options);
    m_ok = new QPushButton(QStringLiteral("Найти далее"), this);
    m_ok->setObjectName(QStringLiteral("Ok"));
    m_ok->setDefault(true);
    layout->addWidget(m_ok, 0, Qt::AlignRight);

    connect(m_text, &QLineEdit::textChanged, this, [this] { restartRound(); });
    connect(m_field, &QComboBox::currentIndexChanged, this, [this] { restartRound(); });
    connect(m_direction, &QComboBox::currentIndexChanged, this, [this] { restartRound(); });
    connect(m_allSections, &QCheckBox::toggled, this, [this] { restartRound(); });
    connect(m_wholeWord, &QCheckBox::toggled, this, [this] { restartRound(); });
    core::ConnectCommand(m_ok, &QPushButton::clicked, this, QStringLiteral("Ok_Click"),
                         [this] { Ok_Click(); });
}

void frmSD1::restartRound() {
    core::RestartFindRoundFromPosition();
}

void frmSD1::Ok_Click() {
    if (m_mode != 40) {
        accept();
        return;
    }
    core::FindState& s = core::findState();
    QWidget* window = s.SearchWindow;
    auto* target = dynamic_cast<core::FindTarget*>(window);
    if (!window || !core::IsLoaded(window) || !target)
        return;
    s.SearchText = m_text->text();
    s.SearchOptions = {m_field->currentData().toInt(), m_direction->currentData().toInt(),
                       m_allSections->isChecked() ? 1 : 0, m_wholeWord->isChecked() ? 1 : 0};
    core::ShowModeless(window);
    core::GiveFocus(window);
    core::FindInReference(target->findList(), target->findSections(), s.SearchText,
                          s.SearchOptions[0], s.SearchOptions[1], s.SearchOptions[2],
                          s.SearchOptions[3], s.FindPosition);
}

} // namespace editors
