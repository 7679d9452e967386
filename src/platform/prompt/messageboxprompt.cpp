/*
 * Shows each prompt Message as a modal QMessageBox over the application's active window, and asks
 * for text with QInputDialog. buttonsOf turns a Buttons choice into ordered pairs of Answer and
 * standard button. show uses those pairs to add the buttons, pick the default and map the clicked
 * button back to an Answer. Each box runs inside an OpenQuestion for its owner window.
 * useMessageBoxes makes this prompt the one in force.
 */
#include "messageboxprompt.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>

#include <utility>
#include <vector>

namespace prompt {

namespace {

// The order of the pairs matters: the first pair is the default when the message names none, and
// the closing fallback in show scans them in this order.
std::vector<std::pair<Answer, QMessageBox::StandardButton>> buttonsOf(Buttons b) {
    using SB = QMessageBox::StandardButton;
    switch (b) {
    case Buttons::Ok:
        return {{Answer::Ok, SB::Ok}};
    case Buttons::OkCancel:
        return {{Answer::Ok, SB::Ok}, {Answer::Cancel, SB::Cancel}};
    case Buttons::YesNo:
        return {{Answer::Yes, SB::Yes}, {Answer::No, SB::No}};
    case Buttons::YesNoCancel:
        return {{Answer::Yes, SB::Yes}, {Answer::No, SB::No}, {Answer::Cancel, SB::Cancel}};
    case Buttons::RetryCancel:
        return {{Answer::Retry, SB::Retry}, {Answer::Cancel, SB::Cancel}};
    case Buttons::AbortRetryIgnore:
        return {
            {Answer::Abort, SB::Abort}, {Answer::Retry, SB::Retry}, {Answer::Ignore, SB::Ignore}};
    }
    // Reached only when b holds a value outside the listed enumerators; a single Ok button is
    // shown.
    return {{Answer::Ok, SB::Ok}};
}

QMessageBox::Icon iconOf(Icon i) {
    switch (i) {
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::Warning:
        return QMessageBox::Warning;
    case Icon::Critical:
        return QMessageBox::Critical;
    case Icon::Question:
        return QMessageBox::Question;
    case Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

Answer MessageBoxPrompt::show(const Message& message) {
    // Null when no window of the application is active; the box then has no parent.
    QWidget* owner = QApplication::activeWindow();
    // While the box runs, this counts the question and marks the owner and its parents; with a
    // null owner only the count rises.
    const OpenQuestion waiting(owner);
    // On the heap and watched: should its window go after all, the box goes with it and is
    // not freed a second time here.
    QPointer<QMessageBox> box = new QMessageBox(iconOf(message.icon), message.title, message.text,
                                                QMessageBox::NoButton, owner);
    const auto buttons = buttonsOf(message.buttons);
    for (const auto& [answer, sb] : buttons)
        box->addButton(sb);
    // Example: YesNoCancel with no default gives Yes. A default that is not among the buttons
    // matches nothing, so no default button is set.
    const Answer def = message.defaultButton.value_or(buttons.front().first);
    for (const auto& [answer, sb] : buttons)
        if (answer == def)
            box->setDefaultButton(sb);
    // exec runs a nested event loop, and the owner may be destroyed during it; that is why box is
    // a QPointer.
    box->exec();
    QMessageBox::StandardButton clicked = QMessageBox::NoButton;
    if (box) {
        // Read before deleting; if the box went with its window, clicked stays NoButton.
        clicked = box->standardButton(box->clickedButton());
        delete box;
    }
    for (const auto& [answer, sb] : buttons)
        if (sb == clicked)
            return answer;
    // Closed with Esc or the title bar, or gone: the cancelling answer, else the last button.
    for (const auto& [answer, sb] : buttons)
        if (answer == Answer::Cancel || answer == Answer::No)
            return answer;
    // Examples: YesNoCancel yields No, because No comes before Cancel in its list.
    // AbortRetryIgnore has neither, so closing it yields Ignore.
    return buttons.back().first;
}

std::optional<QString> MessageBoxPrompt::input(const QString& text, const QString& title,
                                               const QString& defaultText) {
    QWidget* owner = QApplication::activeWindow();
    const OpenQuestion waiting(owner);
    bool ok = false;
    const QString result =
        QInputDialog::getText(owner, title, text, QLineEdit::Normal, defaultText, &ok);
    // ok is false only when the dialog is rejected; an accepted empty field returns an empty
    // string.
    if (!ok)
        return std::nullopt;
    return result;
}

void useMessageBoxes() {
    // The prompt installed before is returned by install and destroyed here.
    install(std::make_unique<MessageBoxPrompt>());
}

} // namespace prompt
