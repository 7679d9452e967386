#pragma once

#include <QString>

namespace core {

constexpr int VersionMajor = 12;
constexpr int VersionMinor = 0;
constexpr int VersionRevision = 4;

// "Версия 12.0.4"
QString VersionText();
// The one-sentence description of the program.
QString ProgramDescription();

// The notices of the splash and about windows.
inline const QString CompanyLine = QStringLiteral("Программа для пищеблоков школ и колледжей");
inline const QString NoticeLine = QStringLiteral(
    "Нормы питания, технологические карты и примеры документов, поставляемые с программой, "
    "носят справочный характер и сверяются пищеблоком с действующими санитарными правилами.");
inline const QString RightsLine =
    QStringLiteral("Распространяется с исходным кодом; все права на данные принадлежат "
                   "организации, которая их ведет.");

} // namespace core
