#pragma once

#include "childwindowcommands.h"
#include "openrequest.h"

#include <QStringList>
#include <QWidget>

class QLabel;
class QToolBar;
class QVBoxLayout;

namespace core {

// The frame of a window whose own content is still to come: it keeps the request it was
// opened with, shows its caption, offers the toolbar "Toolbar1" with the given button keys
// and the generic commands, and reports every command it receives through commandRun.
class PlaceholderWindow : public QWidget, public ChildWindowCommands, public OpenedWindow {
    Q_OBJECT
public:
    PlaceholderWindow(const OpenRequest& request, const QString& caption,
                      const QStringList& toolbarKeys, QWidget* parent = nullptr);

    void Toolbar1_ButtonClick(QAction* button) override;
    void bPrint_Click() override;
    void ref() override;

    QToolBar* toolbar() const { return m_toolbar; }
    QVBoxLayout* body() const { return m_body; }

signals:
    // The name of the command run: a toolbar key, "bPrint_Click", "ref" or "Form_Activate".
    void commandRun(const QString& command);

protected:
    void setCaption(const QString& caption);

private:
    QToolBar* m_toolbar;
    QLabel* m_caption;
    QVBoxLayout* m_body;
};

} // namespace core
