#pragma once

#include "prompt/messageboxprompt.h"
#include "prompt/prompt.h"

#include <QStringList>

#include <functional>
#include <vector>

// The walk's answers to the program's messages: every information is acknowledged, a
// question gets the answer that changes nothing (No, else Cancel), an input box is
// cancelled, unless a step gives answers of its own. Every text is kept; a text of the
// central catch is a fault of the walk.
class WalkPrompt : public prompt::Prompt {
public:
    prompt::Answer show(const prompt::Message& message) override;
    std::optional<QString> input(const QString& text, const QString& title,
                                 const QString& defaultText) override;

    // Questions whose text contains the words get this answer until the rules are cleared.
    void answer(const QString& containing, prompt::Answer answer);
    void clearRules() { m_rules.clear(); }
    // The answer the walk gives to a message with the text among the answers its box offers.
    prompt::Answer answerFor(const QString& text, const std::vector<prompt::Answer>& offered) const;

    // Messages are shown in real message boxes over the program's windows, as a person sees
    // them, and the walk answers them in the box; off, they are answered without a box.
    bool showBoxes = true;

    // Set for one question: the question waits in an event loop of its own, as a message
    // box does, and this runs meanwhile (a window manager closing the main window).
    std::function<void()> whileAsking;

    QStringList takeTexts();
    QStringList takeUnexpectedErrors();

private:
    struct Rule {
        QString containing;
        prompt::Answer answer;
    };
    std::vector<Rule> m_rules;
    prompt::MessageBoxPrompt m_boxes;
    QStringList m_texts;
    QStringList m_unexpected;
};
