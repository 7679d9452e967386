#pragma once

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QTimer>

#include <functional>

class QMdiArea;
class QMessageBox;
class QWidget;
class WalkPrompt;

// Walks the program as a person does: runs one command at a time, and every window the
// command shows — a dialog while it waits, a sub-window of the frame or a free window once
// the command has returned — is checked and then closed the way a person closes it. A
// window checked prints one line; what is wrong with it is kept as a fault.
class Walker : public QObject {
public:
    explicit Walker(WalkPrompt* prompt);
    // The main window and its frame, once start-up has shown them.
    void attach(QWidget* mainWindow, QMdiArea* frame) {
        m_main = mainWindow;
        m_frame = frame;
    }

    // Runs the command under the label; answers whether it left the program as it found it
    // (every window it opened closed again, no unexpected error).
    bool run(const QString& label, const std::function<void()>& command);
    // While set, a dialog that a command shows is left open for the command to use (the
    // command closes it itself); the default is to check and close every dialog.
    void setDialogHandler(std::function<bool(QWidget* dialog)> handler) {
        m_dialogHandler = std::move(handler);
    }

    // Checks a window on the screen now and prints its line; answers its faults.
    QStringList check(QWidget* window, const QString& label);

    // While set, every new sub-window is also checked to have opened maximised, as a child
    // of a frame that shows a maximised one, and to come back to its own size when restored.
    void setMaximisedFrame(bool on) { m_maximisedFrame = on; }

    QStringList takeFaults() { return std::exchange(m_faults, {}); }
    int windowsChecked() const { return m_checked; }

private:
    void watchDialogs();
    void handleDialog(QWidget* dialog);
    void answerBox(QMessageBox* box);
    void handleNewWindows(const QString& label);
    bool closeSubWindow(QWidget* child, const QString& label);
    // What a person sees of a window beyond its size: its list read at opening as Обновить
    // reads it, its opening maximised in a maximised frame, its own closing command.
    QStringList checkListAgainstRefresh(QWidget* child);
    QStringList checkOpenedMaximised(QWidget* child);
    void closeByOwnCommand(QWidget* child);
    // A document dialog's line editor, on its first line, as "Редактировать" opens it.
    void openLineEditor(QWidget* dialog);
    // A document dialog checked again once its texts were set anew: after its line editor
    // closed (its lines and total read again), and on each costing basis of a day menu.
    void recheckAfterChanges(QWidget* dialog);
    // What a command leaves behind: empty sub-windows, the progress bar, database errors in
    // the action log since the command began.
    void checkAfterCommand(const QString& label, qint64 logFrom);
    static qint64 actionLogSize();
    bool closeFreeWindow(QWidget* window, const QString& label);
    void settle();

    QPointer<QWidget> m_main;
    QPointer<QMdiArea> m_frame;
    WalkPrompt* m_prompt;
    QTimer m_watch;
    QString m_label;
    QSet<QWidget*> m_handling;
    QPointer<QWidget> m_sighted;
    QList<QPointer<QWidget>> m_baseline;
    std::function<bool(QWidget*)> m_dialogHandler;
    QStringList m_faults;
    int m_checked = 0;
    bool m_maximisedFrame = false;
};

// The class a window belongs to and, for the generic windows, the mode it was opened in.
QString WindowLabel(const QWidget* window);
