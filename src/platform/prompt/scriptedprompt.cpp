/*
 * Answers questions and input boxes from two separate queues, each taken front first. It records
 * every call as a Message so that tests can read messages() or texts(). An input box is recorded
 * as an OkCancel message without an icon.
 */
#include "scriptedprompt.h"

namespace prompt {

Answer ScriptedPrompt::show(const Message& message) {
    m_messages.push_back(message);
    if (!m_answers.empty()) {
        const Answer a = m_answers.front();
        m_answers.pop_front();
        return a;
    }
    // With the answer queue empty, a message that names no default gets its first button.
    if (message.defaultButton)
        return *message.defaultButton;
    switch (message.buttons) {
    case Buttons::YesNo:
    case Buttons::YesNoCancel:
        return Answer::Yes;
    case Buttons::RetryCancel:
        return Answer::Retry;
    case Buttons::AbortRetryIgnore:
        return Answer::Abort;
    default:
        return Answer::Ok;
    }
}

std::optional<QString> ScriptedPrompt::input(const QString& text, const QString& title,
                                             const QString&) {
    // Recorded even when no input is queued; the default text is not kept.
    m_messages.push_back({text, Icon::None, Buttons::OkCancel, std::nullopt, title});
    if (m_inputs.empty())
        return std::nullopt;
    const Input next = m_inputs.front();
    m_inputs.pop_front();
    // A queued cancel gives nullopt, as an empty queue does.
    if (next.cancelled)
        return std::nullopt;
    return next.text;
}

QStringList ScriptedPrompt::texts() const {
    QStringList t;
    for (const Message& m : m_messages)
        t << m.text;
    return t;
}

void ScriptedPrompt::clear() {
    m_messages.clear();
    m_answers.clear();
    m_inputs.clear();
}

ScopedScriptedPrompt::ScopedScriptedPrompt() {
    auto p = std::make_unique<ScriptedPrompt>();
    m_prompt = p.get();
    // The prompt that was in force is held here until the destructor puts it back.
    m_previous = install(std::move(p));
}

ScopedScriptedPrompt::~ScopedScriptedPrompt() {
    // Restores the held prompt even if another one was installed in the meantime; that one is
    // destroyed.
    install(std::move(m_previous));
}

} // namespace prompt
