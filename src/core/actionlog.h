#pragma once

#include <QString>

// The journal of what the user does ("logger" in the data folder, moved to
// "logger_backup" past 15 MB) and the transition protocol of reference-data updates.
namespace core {

// Appends "date (time): text"; never fails to its caller.
void WriteLog(const QString& text);
// Appends the text to "logNewSanpin.txt"; with startNew the old protocol goes first.
void WriteSanpinLog(const QString& text, bool startNew);

QString ActionLogPath();
QString ActionLogBackupPath();

} // namespace core
