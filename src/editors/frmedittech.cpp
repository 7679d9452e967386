#include "frmedittech.h"

#include "fieldcontrols.h"
#include "fieldgeometry.h"

#include "core/actionlog.h"
#include "core/listdialogstate.h"
#include "core/twips.h"
#include "core/unexpectederror.h"
#include "prompt/prompt.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>

namespace editors {

namespace {

// Leading and trailing blanks go; line breaks and tabs stay.
QString withoutOuterBlanks(const QString& text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start) == QLatin1Char(' '))
        ++start;
    while (end > start && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.mid(start, end - start);
}

} // namespace

frmEditTech::frmEditTech(const QString& text, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmEditTech"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    const auto px = [this](int twips) { return TwipsToPixels(twips, core::TwipDpi(this)); };
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("Text2"));
    m_text->setGeometry(px(0), px(0), px(12735), px(6855));
    const auto button = [&](const char* name, const QString& caption, int left) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromUtf8(name));
        b->setAutoDefault(false);
        b->setGeometry(px(left), px(6855 + 105), px(1215), px(315));
        return b;
    };
    m_help = button("Комманда2", QStringLiteral("Помощь"), 12735 - 1215);
    m_cancel = button("Cancel", QStringLiteral("Отмена"), 12735 - 2 * 1215 - 105);
    m_ok = button("Ok", QStringLiteral("OK"), 12735 - 3 * 1215 - 210);
    setFixedSize(px(12735), px(7320));
    setTabOrder(m_text, m_ok);
    setTabOrder(m_ok, m_cancel);
    setTabOrder(m_cancel, m_help);

    core::WriteLog(QStringLiteral("Открыли окно редактора технологии"));
    m_text->setPlainText(text);
    m_textChanged = false;
    connect(m_text, &QPlainTextEdit::textChanged, this, [this] { m_textChanged = true; });
    core::ConnectCommand(m_ok, &QPushButton::clicked, this, QStringLiteral("frmEditTech.Ok"),
                         [this] { Ok_Click(); });
    core::ConnectCommand(m_cancel, &QPushButton::clicked, this,
                         QStringLiteral("frmEditTech.Cancel"), [this] { Cancel_Click(); });
    core::ConnectCommand(m_help, &QPushButton::clicked, this,
                         QStringLiteral("frmEditTech.Комманда2"), [] {
                             if (const auto& openManual = core::listState().OpenHelpManual)
                                 openManual();
                         });
    // Closing without a change keeps the field's own text.
    m_kept = text;
}

void frmEditTech::keep() {
    m_kept = withoutOuterBlanks(m_text->toPlainText());
    m_closing = true;
    done(QDialog::Accepted);
}

void frmEditTech::Ok_Click() {
    keep();
}

void frmEditTech::Cancel_Click() {
    m_kept.reset();
    m_textChanged = false;
    m_closing = true;
    done(QDialog::Rejected);
}

void frmEditTech::closeEvent(QCloseEvent* event) {
    if (m_closing || !m_textChanged) {
        m_closing = true;
        QDialog::closeEvent(event);
        return;
    }
    switch (prompt::question(QStringLiteral("Сохранить изменения?"), prompt::Buttons::YesNoCancel,
                             std::nullopt, prompt::Icon::Warning)) {
    case prompt::Answer::Yes:
        m_kept = withoutOuterBlanks(m_text->toPlainText());
        break;
    case prompt::Answer::No:
        m_textChanged = false;
        m_kept.reset();
        break;
    default:
        event->ignore();
        return;
    }
    m_closing = true;
    QDialog::closeEvent(event);
}

void frmEditTech::reject() {
    // Esc asks as the close box does.
    if (!m_closing) {
        close();
        return;
    }
    QDialog::reject();
}

void frmEditTech::keyPressEvent(QKeyEvent* event) {
    if (KeyCodeOf(event) == KeyEnter && ShiftOf(event) == ShiftCtrl) {
        core::RunGuarded(QStringLiteral("frmEditTech.Ok"), [this] { Ok_Click(); });
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace editors
