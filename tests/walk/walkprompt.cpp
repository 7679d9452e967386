#include "walkprompt.h"

#include <QEventLoop>
#include <QTimer>

#include <algorithm>

#include <iostream>

namespace {

std::vector<prompt::Answer> offeredBy(prompt::Buttons buttons) {
    using A = prompt::Answer;
    switch (buttons) {
    case prompt::Buttons::Ok:
        return {A::Ok};
    case prompt::Buttons::OkCancel:
        return {A::Ok, A::Cancel};
    case prompt::Buttons::YesNo:
        return {A::Yes, A::No};
    case prompt::Buttons::YesNoCancel:
        return {A::Yes, A::No, A::Cancel};
    case prompt::Buttons::RetryCancel:
        return {A::Retry, A::Cancel};
    case prompt::Buttons::AbortRetryIgnore:
        return {A::Abort, A::Retry, A::Ignore};
    }
    return {A::Ok};
}

} // namespace

prompt::Answer WalkPrompt::show(const prompt::Message& message) {
    m_texts << message.text;
    std::cout << "    message: " << message.text.left(160).toStdString() << std::endl;
    if (message.text.startsWith(QStringLiteral("Произошла непредвиденная ошибка")))
        m_unexpected << message.text;
    // A box waits in an event loop of its own; the walk answers it there.
    if (showBoxes)
        return m_boxes.show(message);
    if (whileAsking && message.buttons != prompt::Buttons::Ok) {
        const std::function<void()> meanwhile = std::exchange(whileAsking, nullptr);
        QEventLoop loop;
        QTimer::singleShot(0, &loop, [&] {
            meanwhile();
            loop.quit();
        });
        loop.exec(QEventLoop::DialogExec);
    }
    return answerFor(message.text, offeredBy(message.buttons));
}

prompt::Answer WalkPrompt::answerFor(const QString& text,
                                     const std::vector<prompt::Answer>& offered) const {
    const auto has = [&offered](prompt::Answer a) {
        return std::find(offered.begin(), offered.end(), a) != offered.end();
    };
    for (const Rule& rule : m_rules)
        if (text.contains(rule.containing) && has(rule.answer))
            return rule.answer;
    // The answer that changes nothing.
    for (const prompt::Answer a :
         {prompt::Answer::No, prompt::Answer::Cancel, prompt::Answer::Abort, prompt::Answer::Ok})
        if (has(a))
            return a;
    return offered.empty() ? prompt::Answer::Ok : offered.front();
}

std::optional<QString> WalkPrompt::input(const QString& text, const QString&, const QString&) {
    m_texts << text;
    std::cout << "    input box: " << text.left(160).toStdString() << std::endl;
    return std::nullopt;
}

void WalkPrompt::answer(const QString& containing, prompt::Answer a) {
    m_rules.push_back({containing, a});
}

QStringList WalkPrompt::takeTexts() {
    return std::exchange(m_texts, {});
}

QStringList WalkPrompt::takeUnexpectedErrors() {
    return std::exchange(m_unexpected, {});
}
