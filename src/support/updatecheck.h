#pragma once

class QWidget;

namespace support {

// The command "Обновить программу". No update service exists for this program: the list of
// changes is fetched from the address the settings window keeps ("Сервер"), within the
// settings row's time-out in seconds, and shown in the update window; its "Обновить" opens
// that address in the user's browser, the program does not replace itself. Without an
// address, a failed fetch or nothing newer, the user is told so and no window opens.
void CheckForUpdates(QWidget* owner);

} // namespace support
