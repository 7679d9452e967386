// Снедара: the program starts here. It makes the application object with its central catch,
// shows its messages in message boxes and hands the rest to the program's start.
#include "core/guardedapplication.h"
#include "mainwindow/program.h"
#include "prompt/messageboxprompt.h"

#include <QApplication>

int main(int argc, char** argv) {
    core::GuardedApplication app(argc, argv);
    mainwindow::PrepareApplication();
    prompt::useMessageBoxes();
    return mainwindow::RunProgram(QApplication::arguments());
}
