#include "walkprompt.h"

#include <QEventLoop>
#include <QTimer>

#include <iostream>

namespace {

prompt::Answer unchanging(prompt::Buttons buttons) {
    switch (buttons) {
    case prompt::Buttons::Ok:
        return prompt::Answer::Ok;
    case prompt::Buttons::YesNo:
    case prompt::Buttons::YesNoCancel:
        return prompt::Answer::No;
    case prompt::Buttons::OkCancel:
    case prompt::Buttons::RetryCancel:
        return prompt::Answer::Cancel;
    case prompt::Buttons::AbortRetryIgnore:
        return prompt::Answer::Abort;
    }
    return prompt::Answer::Ok;
}

} // namespace

prompt::Answer WalkPrompt::show(const prompt::Message& message) {
    m_texts << message.text;
    std::cout << "    message: " << message.text.left(160).toStdString() << '\n';
    if (message.text.startsWith(QStringLiteral("Произошла непредвиденная ошибка")))
        m_unexpected << message.text;
    if (whileAsking && message.buttons != prompt::Buttons::Ok) {
        const std::function<void()> meanwhile = std::exchange(whileAsking, nullptr);
        QEventLoop loop;
        QTimer::singleShot(0, &loop, [&] {
            meanwhile();
            loop.quit();
        });
        loop.exec(QEventLoop::DialogExec);
    }
    for (const Rule& rule : m_rules)
        if (message.text.contains(rule.containing))
            return rule.answer;
    return unchanging(message.buttons);
}

std::optional<QString> WalkPrompt::input(const QString& text, const QString&, const QString&) {
    m_texts << text;
    std::cout << "    input box: " << text.left(160).toStdString() << '\n';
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
