#pragma once

#include "choices.h"

#include "db/database.h"

#include <QStringList>

#include <cstdint>

// Copying a whole set of rows from one owner to another: replacement products, outputs of
// an eaters' type, food norms with their quantities per meal, seasonal loss percentages and
// a dish's recipe. Each copy is one transaction; source rows never change and new rows take
// new keys.
namespace refbooks {

// Replacements: the replacement rows of the source whose replacing product exists.
bool HasReplacementsToCopy(db::Database& database, std::int64_t sourceProductId);
// Adds to the target the source's replacements it lacks; answers how many were added.
int CopyReplacements(db::Database& database, std::int64_t sourceProductId,
                     std::int64_t targetProductId);

// Outputs: the eaters' types in use that have outputs, and those in use but the source.
std::vector<ChoiceEntry> OutputSourceTypes(db::Database& database);
std::vector<ChoiceEntry> OutputTargetTypes(db::Database& database, std::int64_t sourceTypeId);
// The target's outputs become exactly the source's (those it had are replaced).
void CopyOutputs(db::Database& database, std::int64_t sourceTypeId, std::int64_t targetTypeId);

// Norms: with replace the target's norms and quantities go first; each source product the
// target lacks comes with its quantities per meal. Answers the norms added.
int CopyNorms(db::Database& database, std::int64_t sourceTypeId, std::int64_t targetTypeId,
              bool replace);

// Seasonal losses: a source period that encloses one of the target's is skipped and named in
// a message of its own.
struct SeasonalCopy {
    int copied = 0;
    QStringList skippedTexts;
};
SeasonalCopy CopySeasonalLosses(db::Database& database, std::int64_t sourceProductId,
                                std::int64_t targetProductId);

// Appends the source dish's recipe lines to the target's, each variant and comment after the
// copy of its own main line and pointing at it; the weights per output are left empty.
// Answers the lines copied.
int CopyRecipe(db::Database& database, std::int64_t sourceDishId, std::int64_t targetDishId);

} // namespace refbooks
