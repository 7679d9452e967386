#pragma once

// Helpers shared by the source files of the record editor; not for other code.

#include "core/dbhelpers.h"
#include "db/database.h"

#include <QString>

#include <cstdint>
#include <exception>

namespace editors::detail {

// Runs one step of a reaction: a step that fails is passed over (and logged) and the next
// one runs, as every step of the editor does.
template <class Step> void Guarded(Step&& step) {
    try {
        step();
    } catch (const std::exception& e) {
        core::LogSwallowedError(QStringLiteral("frmSD1"), e);
    }
}

inline db::Value Id(std::int64_t v) {
    return db::Value(static_cast<long long>(v));
}

// The control arrays, as the objectNames of the field controls begin.
inline const QString Text1Array = QStringLiteral("Text1");
inline const QString Cm1Array = QStringLiteral("Cm1");
inline const QString Ch1Array = QStringLiteral("Ch1");
inline const QString DT1Array = QStringLiteral("DT1");
inline const QString Text2Array = QStringLiteral("Text2");
inline const QString Cm2Array = QStringLiteral("Cm2");
inline const QString Text3Array = QStringLiteral("Text3");
inline const QString UpDn1Array = QStringLiteral("UpDn1");
inline const QString Option1Array = QStringLiteral("Option1");
inline const QString Label1Array = QStringLiteral("Label1");

// The array a field kind's control belongs to; empty for a kind without one.
QString ArrayOfKind(int kind);
// "Cm1(3)".
QString ElementName(const QString& array, int index);

// Key codes and shift states as the handlers receive them.
constexpr int KeyBackspace = 8;
constexpr int KeyEnter = 13;
constexpr int KeyEscape = 27;
constexpr int KeyDelete = 46;
constexpr int ShiftCtrl = 2;

} // namespace editors::detail
