/*
 * Keeps the prompt in force in one static slot. The slot is filled lazily with an UnattendedPrompt
 * until install swaps in another prompt and hands back the old one. The shorthand functions build
 * a Message with their icon and buttons and pass it to current(). OpenQuestion keeps a
 * process-wide count of waiting questions. It also sets an integer dynamic property on a window
 * and on each of its parents, raised in the constructor and lowered in the destructor;
 * HasOpenQuestion reads that property.
 */
#include "prompt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QVariant>
#include <QtDebug>

#include <algorithm>

namespace prompt {

namespace {

// Stands in until a program installs its prompt: nobody is there to answer, so each text goes
// to the error stream and every question takes its default button.
class UnattendedPrompt : public Prompt {
public:
    // Without a default, each button set answers its first button, the same choice buttonsOf makes
    // for message boxes.
    Answer show(const Message& message) override {
        qWarning().noquote() << message.title << ':' << message.text;
        if (message.defaultButton)
            return *message.defaultButton;
        switch (message.buttons) {
        case Buttons::Ok:
        case Buttons::OkCancel:
            return Answer::Ok;
        case Buttons::YesNo:
        case Buttons::YesNoCancel:
            return Answer::Yes;
        case Buttons::RetryCancel:
            return Answer::Retry;
        case Buttons::AbortRetryIgnore:
            return Answer::Abort;
        }
        // Reached only for a value outside the listed enumerators.
        return Answer::Ok;
    }
    std::optional<QString> input(const QString& text, const QString& title,
                                 const QString&) override {
        qWarning().noquote() << title << ':' << text;
        // Input is always cancelled, and the default text is ignored.
        return std::nullopt;
    }
};

// Empty until install or current fills it; it lives until the program exits.
std::unique_ptr<Prompt>& slot() {
    static std::unique_ptr<Prompt> p;
    return p;
}

} // namespace

bool installRussianTexts() {
    // The locale changes even when the translation is not found and false is returned.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    // Parented to the application object so that it lives as long as the application; it is
    // deleted here only when loading fails.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_ru"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

QString applicationTitle() {
    return QStringLiteral("Снедара");
}

Prompt& current() {
    // The first call made without an installed prompt creates an UnattendedPrompt, which stays
    // until install replaces it.
    if (!slot())
        slot() = std::make_unique<UnattendedPrompt>();
    return *slot();
}

std::unique_ptr<Prompt> install(std::unique_ptr<Prompt> prompt) {
    // install(nullptr) empties the slot, so the next current() makes a fresh UnattendedPrompt.
    std::unique_ptr<Prompt> previous = std::move(slot());
    slot() = std::move(prompt);
    return previous;
}

void information(const QString& text, const QString& title) {
    current().show({text, Icon::Information, Buttons::Ok, std::nullopt, title});
}

namespace {

const char* const kOpenQuestions = "snedaraOpenQuestions";

int& openQuestionCount() {
    static int count = 0;
    return count;
}

// Clamped at 0, so an extra decrement never makes the mark negative.
void addMark(QObject* window, int step) {
    window->setProperty(kOpenQuestions,
                        std::max(0, window->property(kOpenQuestions).toInt() + step));
}

} // namespace

OpenQuestion::OpenQuestion(QObject* window) {
    ++openQuestionCount();
    // Walks from the window up through each parent. With a null window nothing is marked, but the
    // count has already risen.
    for (QObject* w = window; w; w = w->parent()) {
        addMark(w, 1);
        // Kept as QPointer so that a window destroyed while the question waits is skipped in the
        // destructor.
        m_marked.emplace_back(w);
    }
}

OpenQuestion::~OpenQuestion() {
    --openQuestionCount();
    // Example: a box over a dialog inside the main window sets both marks to 1, and they return to
    // 0 here. Two nested questions over the same window give 2, then 1.
    for (const QPointer<QObject>& w : m_marked)
        if (w)
            addMark(w, -1);
}

int OpenQuestions() {
    return openQuestionCount();
}

bool HasOpenQuestion(const QObject* window) {
    // A null window gives false; a window that was never marked reads as 0.
    return window && window->property(kOpenQuestions).toInt() > 0;
}

void warning(const QString& text, const QString& title) {
    current().show({text, Icon::Warning, Buttons::Ok, std::nullopt, title});
}

void critical(const QString& text, const QString& title) {
    current().show({text, Icon::Critical, Buttons::Ok, std::nullopt, title});
}

void plain(const QString& text, const QString& title) {
    current().show({text, Icon::None, Buttons::Ok, std::nullopt, title});
}

Answer question(const QString& text, Buttons buttons, std::optional<Answer> defaultButton,
                Icon icon, const QString& title) {
    return current().show({text, icon, buttons, defaultButton, title});
}

bool ask(const QString& text, std::optional<Answer> defaultButton, const QString& title) {
    // With no default under the unattended prompt the answer is Yes, so this returns true.
    return question(text, Buttons::YesNo, defaultButton, Icon::Question, title) == Answer::Yes;
}

std::optional<QString> input(const QString& text, const QString& title,
                             const QString& defaultText) {
    return current().input(text, title, defaultText);
}

} // namespace prompt
