#pragma once

#include "prompt.h"

namespace prompt {

// Shows messages in QMessageBox and asks for text in QInputDialog, over the active window.
class MessageBoxPrompt : public Prompt {
public:
    Answer show(const Message& message) override;
    std::optional<QString> input(const QString& text, const QString& title,
                                 const QString& defaultText) override;
};

// Installs message boxes as the prompt in force: what the program does at start.
void useMessageBoxes();

} // namespace prompt
