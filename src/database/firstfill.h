#pragma once

#include "exchange/fillprogress.h"
#include "exchange/importparameters.h"

#include "db/database.h"

#include <QString>

#include <functional>
#include <memory>

namespace database {

// The answers of the work-parameter questionnaire, with the values they have before it
// opens (and keep when no questionnaire is shown).
struct WorkParameters {
    int WorkWeekChoice = 0; // 0 five days, 1 six, 2 seven
    int StayTimeChoice = 1; // 0 "до 6 часов", 1 "более 6 часов", 2 "круглосуточно"
    int ShiftChoice = 0; // 0 one shift, 1 two, -1 round the clock
    bool FillPlanMenuFlag = true;
    int SanpinEdition = 3; // the edition of the food rules in force

    // What the package import takes of them.
    exchange::ImportParameters importParameters() const;
};

// The windows of the first fill, installed by the database's window library: the
// questionnaire (shown modally, it writes the answers) and the progress window. Without
// them the answers keep their defaults and nobody watches the progress.
struct FirstFillWindows {
    std::function<void(WorkParameters& answers)> askWorkParameters;
    std::function<std::unique_ptr<exchange::FillProgress>()> showProgress;
};
void SetFirstFillWindows(FirstFillWindows windows);

// Fills a new database for first use as one whole: the users, the settings row, the
// reference data of the example package of "Примеры", every menu type for all days, the
// example operating data, one row of each group of equal plan-menu rows, and the database
// check. A failing package import is told and the fill goes on without reference data;
// any other failure is told ("Произошла ошибка при создании файла базы данных. ...") and
// undoes the whole fill: the answer is then false.
bool FillNewDatabase(db::Database& database, const WorkParameters& answers,
                     exchange::FillProgress& progress);

// The first fill of the file made under its temporary name: the file becomes the current
// database, the questionnaire is asked, the progress window shown and the database filled;
// the file is closed again before the answer. Handed to MakeNewDatabaseFile.
bool RunFirstFill(const QString& temporaryPath);

// The settings row's organisation until the user names their own.
inline const QString DefaultOrganisationName = QStringLiteral("Образовательная организация");

} // namespace database
