#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class QWidget;

// Small services the windows of this subsystem share.
namespace support {

// Screen pixels for a length given in twips (1440 to the inch).
int Twips(const QWidget* widget, int twips);

// The text broken into lines at blanks so that each line fits the width in the widget's
// font: a long caption of a check box in a narrow frame.
QString WrapToWidth(const QString& text, const QWidget* widget, int width);

// Runs the work on a thread of its own and returns when it is done; the interface keeps
// answering meanwhile. An exception of the work is thrown again here.
void RunOffInterfaceThread(const std::function<void()>& work);

// Opens a web address in the user's browser. Tests replace how, so that no browser starts.
void OpenWebPage(const QString& address);
using WebPageOpener = std::function<void(const QUrl&)>;
WebPageOpener SetWebPageOpener(WebPageOpener opener);

// The open-file dialog: the chosen file, or nothing when the user cancels. Tests replace it.
using FileChooser = std::function<std::optional<QString>(
    QWidget* parent, const QString& title, const QString& folder, const QString& filter)>;
std::optional<QString> ChooseFileToOpen(QWidget* parent, const QString& title,
                                        const QString& folder, const QString& filter);
FileChooser SetFileChooser(FileChooser chooser);

} // namespace support
