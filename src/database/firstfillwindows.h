#pragma once

namespace database {

// Hands the first fill of a new database its windows: the questionnaire "Параметры:" and
// the progress window "Заполнение БД".
void InstallFirstFillWindows();

} // namespace database
