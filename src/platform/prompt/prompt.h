#pragma once

#include <QPointer>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace prompt {

enum class Icon { None, Information, Warning, Critical, Question };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class Answer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

// Loads Qt's own Russian texts ("Да", "Нет", "Отмена") and makes Russian the default
// locale; answers whether the translation was found.
bool installRussianTexts();

// The title every message box carries unless it gives one of its own.
QString applicationTitle();

// One message or question to show.
struct Message {
    QString text;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    std::optional<Answer> defaultButton; // the first button when not given
    QString title = applicationTitle();
};

// Every message box and input box of the program goes through this interface, so that
// tests can answer questions and read the texts shown.
class Prompt {
public:
    virtual ~Prompt() = default;
    virtual Answer show(const Message& message) = 0;
    // A text input box; nothing when the user cancels.
    virtual std::optional<QString> input(const QString& text, const QString& title,
                                         const QString& defaultText) = 0;
};

// The prompt in force. The program installs message boxes (prompt_widgets), tests a scripted
// prompt; until one is installed, texts go to the error stream and questions take their
// default button.
Prompt& current();
// Installs a prompt (tests install a scripted one); answers the previous one.
std::unique_ptr<Prompt> install(std::unique_ptr<Prompt> prompt);

// A question waiting for its answer over a window. While it waits, the window and the windows
// that hold it are marked, and none of them may close: a window destroyed under its question
// would take the question with it. The prompt that shows boxes makes one for each box.
class OpenQuestion {
public:
    explicit OpenQuestion(QObject* window);
    ~OpenQuestion();
    OpenQuestion(const OpenQuestion&) = delete;
    OpenQuestion& operator=(const OpenQuestion&) = delete;

private:
    std::vector<QPointer<QObject>> m_marked;
};
// The questions waiting now, and whether one waits over the window.
int OpenQuestions();
bool HasOpenQuestion(const QObject* window);

// Shorthands for the common boxes.
void information(const QString& text, const QString& title = applicationTitle());
void warning(const QString& text, const QString& title = applicationTitle());
void critical(const QString& text, const QString& title = applicationTitle());
void plain(const QString& text, const QString& title = applicationTitle());
Answer question(const QString& text, Buttons buttons = Buttons::YesNo,
                std::optional<Answer> defaultButton = std::nullopt, Icon icon = Icon::Question,
                const QString& title = applicationTitle());
// Yes/No question: true for Yes.
bool ask(const QString& text, std::optional<Answer> defaultButton = std::nullopt,
         const QString& title = applicationTitle());
std::optional<QString> input(const QString& text, const QString& title = applicationTitle(),
                             const QString& defaultText = QString());

} // namespace prompt
