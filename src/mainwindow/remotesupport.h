#pragma once

#include <QString>

class QWidget;

// The commands of "Удаленный доступ": a remote-access program started (downloaded first
// into the data folder when it is missing there), and the pages of a remote-access program
// and of our instructions shown in the remote-access page window. Addresses and support
// contacts are settings of section "Settings", with our defaults.
namespace mainwindow {

struct RemoteSupportSettings {
    QString toolAddress;     // a self-contained Linux executable, over HTTPS
    QString toolPage;        // the page of the second remote-access program
    QString instructionPage; // our instructions on remote access
    QString phone;
    QString email;
};
RemoteSupportSettings ReadRemoteSupportSettings();

// The remote-access program's file: the data folder, the program's name without ":", and
// "AnyDesk".
QString RemoteToolPath();

// "AnyDesk": starts the program, offering to download it first when it is missing.
void mnuAnyDesk_Click();
// "AmmyyAdmin": the hint, then the program's page in the page window.
void mnuAA_Click(QWidget* owner);
// "Открыть инструкцию": our instruction page in the page window.
void mnuSpravUD_Click(QWidget* owner);

// Starts the program, downloading it from the address first when the file is missing and
// the user agrees.
void StartRemoteTool(const QString& toolPath, const QString& downloadAddress);
// Saves the program from the address into the file while the windows keep answering, and
// makes it executable; answers whether the file exists afterwards.
bool DownloadSupportTool(const QString& address, const QString& file);

// The texts of the commands.
namespace remotetexts {
inline const QString Downloading =
    QStringLiteral("Идет скачивание программы удаленного доступа...");
inline const QString Starting = QStringLiteral("Запуск программы удаленного доступа...");
inline const QString Cancelled = QStringLiteral("Отменено пользователем.");
inline const QString AskDownload = QStringLiteral(
    "К сожалению, программа для удаленного доступа не найдена. Скачать с официального сайта и "
    "запустить программу AnyDesk?");
} // namespace remotetexts

} // namespace mainwindow
