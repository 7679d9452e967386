/*
 * Holds services shared by this subsystem's windows: twip and text-width helpers, a way to run
 * blocking work while the interface keeps answering, and replaceable hooks for opening web pages
 * and choosing files. Each hook lives in a function-local static; while it is empty, the Qt
 * default is used, and each setter returns the old hook so a test can restore it.
 */
#include "support/windowhelpers.h"

#include "core/twips.h"
#include "support/mainwindowlink.h"

#include <QDesktopServices>
#include <QEventLoop>
#include <QFileDialog>
#include <QFontMetrics>
#include <QWidget>

#include <atomic>
#include <exception>
#include <thread>

namespace support {

MainWindowLink& mainWindowLink() {
    static MainWindowLink link;
    return link;
}

int Twips(const QWidget* widget, int twips) {
    return core::TwipsToPixels(twips, widget);
}

// The first word of a line is always placed, so a word wider than the width stays whole on a line
// of its own. An empty text gives "".
QString WrapToWidth(const QString& text, const QWidget* widget, int width) {
    const QFontMetrics metrics = widget->fontMetrics();
    QStringList lines;
    QString line;
    for (const QString& word : text.split(QLatin1Char(' '))) {
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (!line.isEmpty() && metrics.horizontalAdvance(longer) > width) {
            lines << line;
            line = word;
        } else {
            line = longer;
        }
    }
    lines << line;
    return lines.join(QLatin1Char('\n'));
}

void RunOffInterfaceThread(const std::function<void()>& work) {
    QEventLoop loop;
    std::exception_ptr failure;
    std::atomic<bool> done = false;
    // Every local is captured by reference, which holds because join() below waits for the thread
    // before they go out of scope.
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        done = true;
        // The quit is queued to the loop's thread, so even if it is posted before exec starts it
        // is delivered once the loop runs. The done check only avoids entering the loop when the
        // work is already finished.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    if (!done)
        loop.exec();
    // Joining before rethrowing matters: a std::thread destroyed while still joinable ends the
    // program.
    worker.join();
    if (failure)
        std::rethrow_exception(failure);
}

namespace {

WebPageOpener& webOpener() {
    static WebPageOpener opener;
    return opener;
}

FileChooser& fileChooser() {
    static FileChooser chooser;
    return chooser;
}

} // namespace

void OpenWebPage(const QString& address) {
    // QUrl::fromUserInput turns a bare host such as "snedara.ru" into an http address; text it
    // cannot parse opens nothing.
    const QUrl url = QUrl::fromUserInput(address.trimmed());
    if (!url.isValid())
        return;
    if (webOpener())
        webOpener()(url);
    else
        QDesktopServices::openUrl(url);
}

WebPageOpener SetWebPageOpener(WebPageOpener opener) {
    WebPageOpener old = std::move(webOpener());
    webOpener() = std::move(opener);
    return old;
}

std::optional<QString> ChooseFileToOpen(QWidget* parent, const QString& title,
                                        const QString& folder, const QString& filter) {
    if (fileChooser())
        return fileChooser()(parent, title, folder, filter);
    const QString chosen = QFileDialog::getOpenFileName(parent, title, folder, filter);
    // QFileDialog returns a null string when cancelled, which is told apart from a chosen path
    // here.
    if (chosen.isNull())
        return std::nullopt;
    return chosen;
}

FileChooser SetFileChooser(FileChooser chooser) {
    FileChooser old = std::move(fileChooser());
    fileChooser() = std::move(chooser);
    return old;
}

} // namespace support
