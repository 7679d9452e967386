/*
 * The update-information dialog in its two modes. The default constructor, used by the factory,
 * reads the shared values into a request. The main constructor lays out the widgets and hands the
 * request to Form_Load, which either shows the remote page's address as a link or builds the
 * changes page with its notice. The buttons and Esc set ChangedFlag and close the dialog.
 */
#include "support/frmobnova.h"

#include "support/changespage.h"
#include "support/windowhelpers.h"

#include "core/globals.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

namespace support {

// A function-local static, made on the first call and shared by every caller for the program's
// life.
UpdateWindowValues& updateWindowValues() {
    static UpdateWindowValues values;
    return values;
}

void ShowRemotePage(const QString& address, QWidget* owner) {
    UpdateWindowValues& values = updateWindowValues();
    values.RemoteAccessMode = true;
    values.RemotePageAddress = address;
    auto* window = new FrmObnova(UpdateWindowRequest{true, address, QString()}, owner);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    // The flag is true only while the window is made and shown; RemotePageAddress keeps the last
    // address.
    values.RemoteAccessMode = false;
}

namespace {

UpdateWindowRequest requestFromValues() {
    const UpdateWindowValues& v = updateWindowValues();
    return {v.RemoteAccessMode, v.RemotePageAddress, v.UpdateChangesText};
}

} // namespace

FrmObnova::FrmObnova() : FrmObnova(requestFromValues()) {
    // In normal mode the finished page is written back over UpdateChangesText, the same value the
    // request took its changes from. In remote mode m_page stays empty and the value is left as it
    // was.
    if (!updateWindowValues().RemoteAccessMode)
        updateWindowValues().UpdateChangesText = m_page;
}

FrmObnova::FrmObnova(const UpdateWindowRequest& request, QWidget* parent)
    : QDialog(parent), WebBrowser1(new QTextBrowser(this)), Text2(new QPlainTextEdit(this)),
      Ok(new QPushButton(QStringLiteral("Обновить"), this)),
      Cancel(new QPushButton(QStringLiteral("Закрыть"), this)) {
    setObjectName(QStringLiteral("FrmObnova"));
    setWindowTitle(QStringLiteral("Информация об обновлениях"));
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    // Links are not followed inside the browser; a click hands the address to OpenWebPage instead.
    WebBrowser1->setOpenLinks(false);
    connect(WebBrowser1, &QTextBrowser::anchorClicked, this,
            [](const QUrl& url) { OpenWebPage(url.toString()); });
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setReadOnly(true);
    // Room for the notice's three lines.
    Text2->setFixedHeight(Text2->fontMetrics().lineSpacing() * 3 +
                          2 * (Text2->frameWidth() + int(Text2->document()->documentMargin())) + 2);
    // Only Form_Load shows it, and only in normal mode.
    Text2->hide();
    Ok->setObjectName(QStringLiteral("Ok"));
    Ok->setDefault(true);
    Cancel->setObjectName(QStringLiteral("Cancel"));
    connect(Ok, &QPushButton::clicked, this, &FrmObnova::Ok_Click);
    connect(Cancel, &QPushButton::clicked, this, &FrmObnova::Cancel_Click);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Ok);
    buttons->addWidget(Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(WebBrowser1, 1);
    layout->addWidget(Text2);
    layout->addLayout(buttons);
    // Runs last, since it fills the widgets made above and sizes the window.
    Form_Load(request);
}

void FrmObnova::Form_Load(const UpdateWindowRequest& request) {
    if (parentWidget())
        setWindowIcon(parentWidget()->windowIcon());
    resize(Twips(this, 8000), Twips(this, 6000));
    if (request.remoteAccess) {
        setWindowTitle(QStringLiteral("Удаленный доступ"));
        Ok->hide();
        // Clearing the default keeps the hidden button from being the dialog's default.
        Ok->setDefault(false);
        // Escaped once and used for both the href and the link's text, so quotes or angle brackets
        // in the address leave the markup whole.
        const QString address = request.pageAddress.toHtmlEscaped();
        WebBrowser1->setHtml(QStringLiteral("<p>Страница открывается в вашем браузере:</p>"
                                            "<p><a href=\"%1\">%1</a></p>")
                                 .arg(address));
        // Returns before the fixed width, the page and the notice are set, so m_page stays empty
        // in this mode.
        setWindowState(windowState() | Qt::WindowMaximized);
        return;
    }
    // The width stays as the list was laid out for; only the height follows the user.
    setFixedWidth(Twips(this, 8000));
    m_page = BuildChangesPage(request.changes, RunningVersionText());
    WebBrowser1->setHtml(m_page);
    Text2->setPlainText(UpdateNotice().replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    Text2->show();
}

void FrmObnova::Ok_Click() {
    // -1 marks "Обновить"; the dialog ends Accepted.
    core::globals().ChangedFlag = -1;
    accept();
}

void FrmObnova::Cancel_Click() {
    core::globals().ChangedFlag = 0;
    reject();
}

void FrmObnova::keyPressEvent(QKeyEvent* event) {
    // Esc answers "Закрыть"; the frame's close button leaves the answer as it was.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        Cancel_Click();
        return;
    }
    // While "Обновить" is hidden, Enter is dropped so that it presses no other button.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && Ok->isHidden())
        return;
    QDialog::keyPressEvent(event);
}

} // namespace support
