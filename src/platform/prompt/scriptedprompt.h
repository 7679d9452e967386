#pragma once

#include "prompt.h"

#include <QStringList>

#include <deque>
#include <vector>

namespace prompt {

// A prompt for tests: records every message and answers from a queue. With the queue
// empty a question gets its default button and an input box is cancelled.
class ScriptedPrompt : public Prompt {
public:
    Answer show(const Message& message) override;
    std::optional<QString> input(const QString& text, const QString& title,
                                 const QString& defaultText) override;

    void queueAnswer(Answer a) { m_answers.push_back(a); }
    void queueInput(const QString& text) { m_inputs.push_back({false, text}); }
    void queueInputCancel() { m_inputs.push_back({true, QString()}); }

    const std::vector<Message>& messages() const { return m_messages; }
    QStringList texts() const;
    void clear();

private:
    std::deque<Answer> m_answers;
    struct Input {
        bool cancelled;
        QString text;
    };
    std::deque<Input> m_inputs;
    std::vector<Message> m_messages;
};

// Installs a scripted prompt for the life of the object and puts the previous one back.
class ScopedScriptedPrompt {
public:
    ScopedScriptedPrompt();
    ~ScopedScriptedPrompt();
    ScriptedPrompt* operator->() { return m_prompt; }
    ScriptedPrompt& operator*() { return *m_prompt; }

private:
    ScriptedPrompt* m_prompt;
    std::unique_ptr<Prompt> m_previous;
};

} // namespace prompt
