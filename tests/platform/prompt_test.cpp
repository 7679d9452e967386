/*
 * Tests the prompt layer, whose free functions ask, question, warning and input go to whichever
 * prompt is installed. ScopedScriptedPrompt puts in a scripted prompt that answers from queues and
 * records each message. With nothing installed, the functions give fixed defaults.
 * MessageBoxPrompt shows a real QMessageBox, which the test reads and closes from a zero-delay
 * timer, and installRussianTexts changes the labels of Qt's standard buttons.
 */
#include "prompt/messageboxprompt.h"
#include "prompt/scriptedprompt.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST(Prompt, ScriptedPromptRecordsTextsAndAnswersFromItsQueue) {
    prompt::ScopedScriptedPrompt scripted;
    scripted->queueAnswer(prompt::Answer::No);
    // The queued No makes ask return false.
    EXPECT_FALSE(prompt::ask(QStringLiteral("Удалить?")));
    // With the queue empty a question takes its default button.
    EXPECT_EQ(prompt::question(QStringLiteral("Сохранить?"), prompt::Buttons::YesNoCancel,
                               prompt::Answer::Cancel),
              prompt::Answer::Cancel);
    prompt::warning(QStringLiteral("Внимание"));
    scripted->queueInput(QStringLiteral("пароль"));
    EXPECT_EQ(prompt::input(QStringLiteral("Введите:")), QStringLiteral("пароль"));
    // Only one input was queued, so this second call finds the queue empty and gets nullopt.
    EXPECT_EQ(prompt::input(QStringLiteral("Ещё:")), std::nullopt);

    // Every call's text is recorded in call order, including the warning, which takes no answer.
    EXPECT_EQ(scripted->texts(),
              (QStringList{QStringLiteral("Удалить?"), QStringLiteral("Сохранить?"),
                           QStringLiteral("Внимание"), QStringLiteral("Введите:"),
                           QStringLiteral("Ещё:")}));
    // Index 2 is the warning; messages also carry the icon and the fixed window title.
    EXPECT_EQ(scripted->messages()[2].icon, prompt::Icon::Warning);
    EXPECT_EQ(scripted->messages()[2].title, QStringLiteral("Снедара"));
}

TEST(Prompt, WithoutAnInstalledPromptQuestionsTakeTheirDefault) {
    // install returns the prompt it replaces, which is put back at the end.
    auto previous = prompt::install(nullptr);
    EXPECT_EQ(prompt::question(QStringLiteral("Сохранить?"), prompt::Buttons::YesNoCancel,
                               prompt::Answer::Cancel),
              prompt::Answer::Cancel);
    // With nothing installed, ask gives true while input gives nullopt.
    EXPECT_TRUE(prompt::ask(QStringLiteral("Продолжить?")));
    EXPECT_EQ(prompt::input(QStringLiteral("Введите:")), std::nullopt);
    prompt::install(std::move(previous));
}

TEST(Prompt, MessageBoxShowsTheTitleButtonsAndDefault) {
    prompt::MessageBoxPrompt boxes;
    QString title;
    QString text;
    QString defaultButton;
    // The timer fires inside the modal loop that show starts. ASSERT_NE returns only from this
    // lambda, so a missing box would leave show waiting instead of ending the test.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
        box->button(QMessageBox::No)->click();
    });
    const auto answer = boxes.show({QStringLiteral("Удалить строку?"), prompt::Icon::Question,
                                    prompt::Buttons::YesNo, prompt::Answer::No});
    EXPECT_EQ(answer, prompt::Answer::No);
    EXPECT_EQ(title, QStringLiteral("Снедара"));
    EXPECT_EQ(text, QStringLiteral("Удалить строку?"));
    // Only that some button is the default; its label depends on the installed texts.
    EXPECT_FALSE(defaultButton.isEmpty());
}

TEST(Prompt, QtButtonsSpeakRussian) {
    // The '&' marking a mnemonic is stripped before the labels are compared.
    ASSERT_TRUE(prompt::installRussianTexts());
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text().remove(QLatin1Char('&')), QStringLiteral("Да"));
    EXPECT_EQ(box.button(QMessageBox::No)->text().remove(QLatin1Char('&')), QStringLiteral("Нет"));
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text().remove(QLatin1Char('&')),
              QStringLiteral("Отмена"));
}

} // namespace
