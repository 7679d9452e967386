/*
 * Shows the form for writing a letter to technical support, checks it, and sends it through the
 * configured support mail account. The constructor builds the widgets and then fills them from the
 * per-user settings and the login. Attachment rows keep the full paths in m_paths and show only
 * the file names. Ok_Click checks the fields, sends through RunOffInterfaceThread with m_sending
 * set, and then saves the sender's fields. While m_sending is set, the OK and Cancel handlers,
 * closing the window and every key press are blocked.
 */
#include "support/frmtpmail.h"

#include "support/supportletter.h"
#include "support/supportsettings.h"
#include "support/windowhelpers.h"

#include "core/actionlog.h"
#include "core/globals.h"
#include "core/statustext.h"
#include "prompt/prompt.h"
#include "settings/appsettings.h"
#include "settings/datafolder.h"
#include "vb/vb.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace support {

namespace {

using settings::SectionUser;

QString userSetting(const char* key, const QString& defaultValue = QString()) {
    return settings::GetSetting(SectionUser, QString::fromLatin1(key), defaultValue);
}

void saveUserSetting(const char* key, const QString& value) {
    settings::SaveSetting(SectionUser, QString::fromLatin1(key), value);
}

// Trim as the letter's checks do: blanks only.
QString trimBlanks(const QString& text) {
    qsizetype start = 0, end = text.size();
    while (start < end && text[start] == QLatin1Char(' '))
        ++start;
    while (end > start && text[end - 1] == QLatin1Char(' '))
        --end;
    return text.mid(start, end - start);
}

// Option1_Click swaps Label5 between these two captions, and Ok_Click quotes the caption of an
// empty field in its warning.
const QString EmailCaption = QStringLiteral("! Эл. почта для обратной связи");
const QString PhoneCaption = QStringLiteral("! Телефон для обратной связи");

} // namespace

frmTPmail::frmTPmail(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmTPmail"));
    setWindowTitle(QStringLiteral("Письмо в техническую поддержку"));
    build();
    Form_Load();
}

void frmTPmail::build() {
    auto label = [this](const char* name, const QString& caption) {
        auto* l = new QLabel(caption, this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    auto line = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    Label1 = label("Label1", QStringLiteral("! Тема сообщения"));
    Label4 = label("Label4", QStringLiteral("! Ваши фамилия, имя, отчество"));
    Label5 = label("Label5", EmailCaption);
    Label6 = label("Label6", QStringLiteral("! Логин для входа на сайт ") + SiteAddress());
    Label2 = label("Label2", QStringLiteral("! Текст сообщения"));
    Label3 = label("Label3", QStringLiteral("Файлы вложения"));
    Text1 = line("Text1");
    Text4 = line("Text4");
    Text5 = line("Text5");
    Text6 = line("Text6");
    Text2 = new QPlainTextEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setTabChangesFocus(true);
    Option1[0] = new QRadioButton(QStringLiteral("Получить ответ по эл. почте"), this);
    Option1[1] = new QRadioButton(QStringLiteral("Получить ответ по телефону"), this);
    Option1[0]->setObjectName(QStringLiteral("Option1(0)"));
    Option1[1]->setObjectName(QStringLiteral("Option1(1)"));
    Option1[0]->setChecked(true);
    Ok = new QPushButton(QStringLiteral("OK"), this);
    Ok->setObjectName(QStringLiteral("Ok"));
    Ok->setAutoDefault(false);
    Cancel = new QPushButton(QStringLiteral("Отмена"), this);
    Cancel->setObjectName(QStringLiteral("Cancel"));
    Cancel->setAutoDefault(false);

    auto* frame = new QGroupBox(QStringLiteral("Заполните форму обращения"), this);
    auto* form = new QVBoxLayout(frame);
    // Only the labels in this first pair are moved under the frame; every other widget is created
    // with the dialog as its parent.
    for (auto [caption, field] : {std::pair<QLabel*, QWidget*>{Label1, Text1}, {Label4, Text4}}) {
        caption->setParent(frame);
        form->addWidget(caption);
        form->addWidget(field);
    }
    auto* options = new QHBoxLayout;
    options->addWidget(Option1[0]);
    options->addWidget(Option1[1]);
    form->addLayout(options);
    for (auto [caption, field] :
         {std::pair<QLabel*, QWidget*>{Label5, Text5}, {Label6, Text6}, {Label2, Text2}}) {
        form->addWidget(caption);
        form->addWidget(field);
    }
    form->addWidget(Label3);
    auto* rows = new QGridLayout;
    for (int i = 0; i < 3; ++i) {
        const QString index = QStringLiteral("(%1)").arg(i);
        Text3[std::size_t(i)] = new QLineEdit(this);
        Text3[std::size_t(i)]->setObjectName(QStringLiteral("Text3") + index);
        Text3[std::size_t(i)]->setReadOnly(true);
        Command1[std::size_t(i)] = new QPushButton(QStringLiteral("..."), this);
        Command1[std::size_t(i)]->setObjectName(QStringLiteral("Command1") + index);
        Command1[std::size_t(i)]->setAutoDefault(false);
        // Twips turns the sizes into pixels for this widget, so 450 gives the width of the "..."
        // button.
        Command1[std::size_t(i)]->setFixedWidth(Twips(this, 450));
        Command2[std::size_t(i)] = new QToolButton(this);
        Command2[std::size_t(i)]->setObjectName(QStringLiteral("Command2") + index);
        Command2[std::size_t(i)]->setIcon(style()->standardIcon(QStyle::SP_DialogDiscardButton));
        Command2[std::size_t(i)]->setToolTip(QStringLiteral("Очистить поле"));
        rows->addWidget(Text3[std::size_t(i)], i, 0);
        rows->addWidget(Command1[std::size_t(i)], i, 1);
        rows->addWidget(Command2[std::size_t(i)], i, 2);
        // i is captured by value, so each row's buttons call the handler with that row's own index
        // 0, 1 or 2.
        connect(Command1[std::size_t(i)], &QPushButton::clicked, this,
                [this, i] { Command1_Click(i); });
        connect(Command2[std::size_t(i)], &QToolButton::clicked, this,
                [this, i] { Command2_Click(i); });
    }
    form->addLayout(rows);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Ok);
    buttons->addWidget(Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    resize(Twips(this, 7200), Twips(this, 8400));

    setTabOrder(Text1, Text4);
    setTabOrder(Text4, Option1[0]);
    setTabOrder(Option1[0], Option1[1]);
    setTabOrder(Option1[1], Text5);
    setTabOrder(Text5, Text6);
    setTabOrder(Text6, Text2);

    connect(Option1[0], &QRadioButton::toggled, this, &frmTPmail::Option1_Click);
    connect(Ok, &QPushButton::clicked, this, [this] {
        // Ok_Click returns while the message text has the focus. Moving the focus to the button
        // first lets a mouse click through that check.
        Ok->setFocus(); // a click takes the focus to the button first
        Ok_Click();
    });
    connect(Cancel, &QPushButton::clicked, this, &frmTPmail::Cancel_Click);
    // The filter goes on the dialog and on every child that exists at this point. Widgets added
    // later do not get it, so Form_KeyDown would not see their keys.
    installEventFilter(this);
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

void frmTPmail::Form_Load() {
    if (parentWidget())
        setWindowIcon(parentWidget()->windowIcon());
    Text1->setText(core::ApplicationTitle());
    Text4->setText(userSetting("mailTPNaim"));
    // A stored "0", a missing value or text that is not a number picks e-mail. Any other number,
    // such as "1", picks the phone.
    const bool byPhone = vb::Val(userSetting("mailOrTelTPmail", QStringLiteral("0"))) != 0;
    Option1[byPhone ? 1 : 0]->setChecked(true);
    // If the e-mail option is already checked, setChecked emits no toggled signal, so the caption
    // is set here directly.
    Option1_Click();
    Text5->setText(userSetting("mailTPmail"));
    // The last-used support login comes first. If there is none, the general login from the
    // settings section is used.
    Text6->setText(userSetting(
        "mailTPlogin", settings::GetSetting(settings::SectionSettings, QStringLiteral("Логин"))));
}

void frmTPmail::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The cursor starts in the message text, because the other fields usually come prefilled.
    Text2->setFocus();
}

void frmTPmail::Option1_Click() {
    Label5->setText(Option1[0]->isChecked() ? EmailCaption : PhoneCaption);
}

void frmTPmail::setRow(int index, const QString& path) {
    m_paths[std::size_t(index)] = path;
    // An empty path clears the row. Otherwise only the file name is shown, while the full path
    // stays in m_paths for the letter.
    Text3[std::size_t(index)]->setText(path.isEmpty() ? QString() : QFileInfo(path).fileName());
}

void frmTPmail::Command1_Click(int index) {
    const QString folder = userSetting("frmMAILFile", settings::dataFolder());
    const auto chosen = ChooseFileToOpen(this, QStringLiteral("Письмо в техническую поддержку"),
                                         folder, QStringLiteral("Все файлы (*)"));
    // No value means the user cancelled the dialog, so the row keeps what it had.
    if (!chosen)
        return;
    if (chosen->trimmed().isEmpty()) {
        setRow(index, QString());
        return;
    }
    // The chosen file's folder is remembered, and the next file dialog opens there.
    saveUserSetting("frmMAILFile", QFileInfo(*chosen).absolutePath());
    setRow(index, *chosen);
}

void frmTPmail::Command2_Click(int index) {
    // An empty row is cleared without asking. Otherwise the row is cleared only on an explicit
    // Yes, because No is the default answer.
    if (Text3[std::size_t(index)]->text().isEmpty())
        return;
    if (prompt::question(QStringLiteral("Очистить поле?"), prompt::Buttons::YesNo,
                         prompt::Answer::No) == prompt::Answer::Yes)
        setRow(index, QString());
}

LetterFields frmTPmail::fields() const {
    LetterFields f;
    f.subject = Text1->text();
    f.fullName = Text4->text();
    // byPhone is true whenever the e-mail option is not checked.
    f.byPhone = !Option1[0]->isChecked();
    f.contact = Text5->text();
    f.login = Text6->text();
    f.message = Text2->toPlainText();
    f.attachmentPaths = m_paths;
    return f;
}

void frmTPmail::saveFields() {
    saveUserSetting("mailTPNaim", Text4->text());
    saveUserSetting("mailTPmail", Text5->text());
    saveUserSetting("mailTPlogin", Text6->text());
    saveUserSetting("mailOrTelTPmail",
                    Option1[0]->isChecked() ? QStringLiteral("0") : QStringLiteral("1"));
}

void frmTPmail::Ok_Click() {
    // Besides blocking a second send, this makes Ctrl+Enter do nothing while the cursor is in the
    // message text.
    if (m_sending || focusWidget() == Text2)
        return;
    const std::pair<QLabel*, QWidget*> required[] = {
        {Label1, Text1}, {Label4, Text4}, {Label5, Text5}, {Label6, Text6}, {Label2, Text2}};
    // The fields are checked in form order. The first blank one gets a warning naming its caption
    // and takes the focus. For example, a name of "   " stops the check at Label4 before the
    // e-mail is looked at.
    for (const auto& [caption, field] : required) {
        const QString text =
            field == Text2 ? Text2->toPlainText() : static_cast<QLineEdit*>(field)->text();
        if (!trimBlanks(text).isEmpty())
            continue;
        prompt::warning(QStringLiteral("Необходимо обязательно заполнить поле \"") +
                        caption->text() + QStringLiteral("\"."));
        field->setFocus();
        return;
    }
    const LetterFields letter = fields();
    // Any answer other than Yes stops the send and leaves the form open.
    if (HasMissingAttachments(letter) &&
        prompt::question(QStringLiteral("Некоторых приложенных файлов не обнаружено на вашем "
                                        "компьютере. Продолжить отправку без них?"),
                         prompt::Buttons::YesNo, prompt::Answer::Yes,
                         prompt::Icon::Warning) != prompt::Answer::Yes)
        return;
    if (!letter.byPhone) {
        QString reason;
        // The return value is ignored. A non-empty reason alone marks the address as invalid and
        // is added to the warning.
        IsValidEmailAddress(letter.contact, reason);
        if (!reason.isEmpty()) {
            prompt::warning(
                QStringLiteral(
                    "Сообщение не отправлено. Введенная электронная почта некорректна. ") +
                reason);
            Text5->setFocus();
            return;
        }
    } else if (!IsValidPhoneNumber(letter.contact)) {
        prompt::warning(
            QStringLiteral("Сообщение не отправлено. Введенный номер телефона некорректен. "));
        Text5->setFocus();
        return;
    }
    const SupportMailSettings account = ReadSupportMailSettings();
    // The typed fields are saved before returning, so they are not lost when sending is not
    // configured.
    if (!account.complete()) {
        saveFields();
        prompt::warning(QStringLiteral("Отправка писем в техническую поддержку не настроена: не "
                                       "заданы почтовый сервер, учетная запись или адрес "
                                       "технической поддержки. Обратитесь к администратору. "
                                       "Письмо не отправлено, введенные данные сохранены."));
        return;
    }

    core::WriteLog(QStringLiteral("Отправка письма в ТП"));
    const QString body = LetterBody(letter);
    const QStringList attachments = LetterAttachments(letter);
    // The buttons are disabled and m_sending is set before the send. The handlers, closeEvent and
    // eventFilter all check m_sending, so they do nothing until it is cleared.
    Ok->setEnabled(false);
    Cancel->setEnabled(false);
    m_sending = true;
    core::ShowStatusText(QStringLiteral("Подождите, идет отправка письма в техническую поддержку"));
    SendReport sent;
    // sent is read as soon as this call returns, so the code relies on the lambda having finished
    // by then.
    RunOffInterfaceThread([&] {
        sent = Send_Mail(account, account.supportMailbox, letter.subject, body, attachments);
    });
    m_sending = false;
    Ok->setEnabled(true);
    Cancel->setEnabled(true);
    // The sender's fields are saved whatever the result.
    saveFields();
    if (sent.result != SendSucceeded)
        core::WriteLog(QStringLiteral("Письмо в ТП не отправлено: ") + sent.detail);

    // The report decides whether the status line changes before or after the message box, which
    // kind of box is shown, and whether the window closes.
    const ResultReport report = ReportForResult(sent.result);
    if (report.statusBeforeMessage)
        core::ShowStatusText(report.status);
    if (report.information)
        prompt::information(report.message);
    else
        prompt::warning(report.message);
    if (!report.statusBeforeMessage)
        core::ShowStatusText(report.status);
    if (report.closesWindow)
        accept();
}

void frmTPmail::Cancel_Click() {
    if (!m_sending)
        reject();
}

void frmTPmail::closeEvent(QCloseEvent* event) {
    if (m_sending) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

bool frmTPmail::Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) {
    // The keypad modifier is dropped, so Enter on the keypad works the same as Return.
    modifiers &= ~Qt::KeypadModifier;
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // Enter with no modifier is always consumed. It moves the focus to the next widget in the
    // order list, and on Cancel or on a widget not in the list it does nothing. In the message
    // text it therefore moves on instead of starting a new line.
    if (enter && modifiers == Qt::NoModifier) {
        const QWidget* order[] = {Text1, Text4, Option1[0], Option1[1], Text5,
                                  Text6, Text2, Ok,         Cancel};
        const QWidget* focused = focusWidget();
        for (std::size_t i = 0; i + 1 < std::size(order); ++i) {
            if (order[i] == focused) {
                const_cast<QWidget*>(order[i + 1])->setFocus();
                break;
            }
        }
        return true;
    }
    // Ctrl+Enter sends the letter from any field except the message text, where Ok_Click returns
    // at once.
    if (enter && modifiers == Qt::ControlModifier) {
        Ok_Click();
        return true;
    }
    if (key == Qt::Key_Escape && modifiers == Qt::NoModifier) {
        Cancel_Click();
        return true;
    }
    // Any other key, including Shift+Enter, goes on to the widget.
    return false;
}

bool frmTPmail::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // While a send is running, every key press is swallowed, so Escape cannot cancel and Enter
        // cannot move the focus.
        if (m_sending)
            return true;
        if (Form_KeyDown(key->key(), key->modifiers()))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace support
