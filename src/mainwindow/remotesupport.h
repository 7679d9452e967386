#pragma once

#include <QString>

class QWidget;

// The commands of "Удаленный доступ": a remote-access program started (downloaded first
// into the data folder when it is missing there), and the pages of a remote-access program
// and of our instructions shown in the remote-access page window. Addresses and support
// contacts are settings of section "Settings", with our defaults.
namespace mainwindow {

struct RemoteSupportSettings {
    QString toolAddress;     // a self-contained Linux executable, over HTTPS only
    QString toolSha256;      // the SHA-256 of the file at toolAddress, 64 hexadecimal digits
    QString toolCaFile;      // certificates trusted for the download in place of the system's
    QString toolPage;        // the page of the second remote-access program
    QString instructionPage; // our instructions on remote access
    QString phone;
    QString email;
};
RemoteSupportSettings ReadRemoteSupportSettings();

// The remote-access program's file: the data folder, the program's name without ":", and
// "AnyDesk".
QString RemoteToolPath();

// "AnyDesk": starts the program, offering to download it first when it is missing. Only a
// file whose SHA-256 is the one of the settings is started.
void mnuAnyDesk_Click();
// "AmmyyAdmin": the hint, then the program's page in the page window.
void mnuAA_Click(QWidget* owner);
// "Открыть инструкцию": our instruction page in the page window.
void mnuSpravUD_Click(QWidget* owner);

// Starts the program, downloading it from the address first when the file is missing and
// the user agrees. A file whose SHA-256 differs from sha256 is removed and never started;
// without a digest in the settings nothing is downloaded or started, nor is anything
// downloaded from an address other than https://.
void StartRemoteTool(const QString& toolPath, const QString& downloadAddress,
                     const QString& sha256);
// Saves the program from the address into the file while the windows keep answering, and
// makes it executable, once it has come whole over HTTPS and its SHA-256 is sha256; a file
// that came otherwise is removed. Answers whether the file exists afterwards.
bool DownloadSupportTool(const QString& address, const QString& file, const QString& sha256);

// Whether the file's SHA-256 is the digest given in hexadecimal (either case).
bool FileHasSha256(const QString& file, const QString& sha256);

// The texts of the commands.
namespace remotetexts {
inline const QString Downloading =
    QStringLiteral("Идет скачивание программы удаленного доступа...");
inline const QString Starting = QStringLiteral("Запуск программы удаленного доступа...");
inline const QString Cancelled = QStringLiteral("Отменено пользователем.");
inline const QString AskDownload = QStringLiteral(
    "К сожалению, программа для удаленного доступа не найдена. Скачать с официального сайта и "
    "запустить программу AnyDesk?");
// Each followed by the support contacts.
inline const QString NoDigest = QStringLiteral(
    "Программу для удаленного доступа нельзя скачать и запустить: в файле настроек snedara.ini "
    "(раздел Settings, ключ remoteToolSha256) не указана контрольная сумма SHA-256 ее файла, по "
    "которой проверяется скачанный файл. "
    "Узнайте адрес программы и ее контрольную сумму в технической поддержке по бесплатному "
    "телефону ");
inline const QString DownloadRefused = QStringLiteral(
    "Скачанный файл программы удаленного доступа не прошел проверку: его контрольная сумма "
    "SHA-256 не совпадает с указанной в файле настроек snedara.ini (ключ remoteToolSha256). Файл "
    "удален и не запущен. Сообщите об этом в техническую поддержку по бесплатному телефону ");
inline const QString FileRefused = QStringLiteral(
    "Файл программы удаленного доступа не прошел проверку: его контрольная сумма SHA-256 не "
    "совпадает с указанной в файле настроек snedara.ini (ключ remoteToolSha256). Файл удален и не "
    "запущен. Сообщите об этом в техническую поддержку по бесплатному телефону ");
inline const QString NotHttps = QStringLiteral(
    "Программу для удаленного доступа нельзя скачать: ее адрес в файле настроек snedara.ini "
    "(раздел Settings, ключ remoteToolAddress) должен начинаться с https://, чтобы файл пришел по "
    "защищенному соединению. Узнайте адрес программы в технической поддержке по бесплатному "
    "телефону ");
} // namespace remotetexts

} // namespace mainwindow
