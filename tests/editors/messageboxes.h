#pragma once

#include "prompt/messageboxprompt.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <memory>

// The program's own message boxes in place of the scripted prompt, for as long as the object
// lives: a test that needs what a real box does to the focus of the window under it.
class RealMessageBoxes {
public:
    RealMessageBoxes()
        : m_scripted(prompt::install(std::make_unique<prompt::MessageBoxPrompt>())) {}
    ~RealMessageBoxes() { prompt::install(std::move(m_scripted)); }
    RealMessageBoxes(const RealMessageBoxes&) = delete;
    RealMessageBoxes& operator=(const RealMessageBoxes&) = delete;

    // Closes the next message box once it shows, as its OK would; its text goes to shown.
    void closeNext() {
        shown.clear();
        closeSoon(200);
    }
    QString shown;

private:
    void closeSoon(int tries) {
        QTimer::singleShot(10, [this, tries] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                shown = box->text();
                box->accept();
            } else if (tries > 0) {
                closeSoon(tries - 1);
            }
        });
    }

    std::unique_ptr<prompt::Prompt> m_scripted;
};
