#pragma once

#include <QDialog>
#include <QString>

class QPlainTextEdit;
class QPushButton;
class QTextBrowser;

namespace support {

// The values a caller sets before it makes the update window; the window's factory reads
// them. UpdateChangesText holds the finished page once a window in normal mode has loaded.
struct UpdateWindowValues {
    bool RemoteAccessMode = false;
    QString RemotePageAddress;
    QString UpdateChangesText;
};
UpdateWindowValues& updateWindowValues();

// Shows the window in remote-access mode for the page, without waiting for it, as the
// remote-support commands do; the window deletes itself when closed.
void ShowRemotePage(const QString& address, QWidget* owner = nullptr);

// What one update window shows, fixed when it is made.
struct UpdateWindowRequest {
    bool remoteAccess = false;
    QString pageAddress; // remote-access mode: the page offered to the user's browser
    QString changes;     // normal mode: the list of changes as it came
};

// "Информация об обновлениях": the changes of newer versions with a notice, and the buttons
// "Обновить" (ChangedFlag -1) and "Закрыть" (ChangedFlag 0). In remote-access mode,
// "Удаленный доступ": maximised, without "Обновить", with the page's address as a link that
// opens in the user's browser, since a text browser cannot show a web page.
class FrmObnova : public QDialog {
    Q_OBJECT
public:
    explicit FrmObnova(const UpdateWindowRequest& request, QWidget* parent = nullptr);
    // A window for the program-wide values of updateWindowValues().
    FrmObnova();

    QTextBrowser* WebBrowser1;
    QPlainTextEdit* Text2;
    QPushButton* Ok;
    QPushButton* Cancel;

    // The page shown in normal mode.
    const QString& pageText() const { return m_page; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Form_Load(const UpdateWindowRequest& request);
    void Ok_Click();
    void Cancel_Click();

    QString m_page;
};

} // namespace support
