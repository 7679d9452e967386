#pragma once

#include <QString>

#include <array>

namespace core {

constexpr int WindowModeCount = 71;
constexpr int ModeColumnCount = 79;

// What a window mode names: its table, key field, the editor field that names a record,
// and the captions of one record and of the list. Built once at start-up.
struct WindowModeTables {
    std::array<QString, WindowModeCount> TableNames;
    std::array<QString, WindowModeCount> KeyFields;
    std::array<int, ModeColumnCount> ModeColumns{};
    std::array<QString, WindowModeCount> SingularCaptions;
    std::array<QString, WindowModeCount> PluralCaptions;
};

// The tables; the caption of the dish-volume mode copies dishVolumeCaption as it is now.
WindowModeTables BuildWindowModeTables(const QString& dishVolumeCaption);

} // namespace core
