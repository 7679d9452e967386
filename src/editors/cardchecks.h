#pragma once

#include "cardinputs.h"
#include "fieldlayout.h"

#include "db/database.h"

#include <QString>

#include <cstdint>
#include <optional>

// The checks of the technological card and the product before they are saved. Each check
// shows its message (or question), puts the focus on the box concerned and answers false
// when the save must stop; nothing is written by them.
namespace editors {

// The weight of the card's composition must not read 0.
bool CheckCompositionWeight(CardInputs& inputs);

// What makes a value of a unique field a duplicate, and what a duplicate does.
struct UniqueRule {
    QString table;
    QString key = QStringLiteral("id");
    std::int64_t selfId = 0;
    // An unsaved copy is compared with the row it was copied from too.
    bool compareWithSelf = false;
    // The field whose duplicate is a question (the card's name), not a refusal.
    std::optional<int> askField;
    // The messages show the text with its double quotes doubled.
    bool quotesDoubled = false;
};

// The required fields of the general table in order: a list must have an entry chosen, a
// text must not be blank and must be a number of its value type, and a unique one must not
// be another row's (letter case ignored, Cyrillic included).
bool CheckGeneralFields(const FieldLayout& fields, CardInputs& inputs, db::Database& database,
                        const UniqueRule& unique);

// The required composition boxes (losses: the card's loss boxes) must hold a number not
// below zero; the messages name the entry by its composition caption.
bool CheckCompositionBoxes(const FieldLayout& entries, CardInputs& inputs, bool losses);

// Another card of the recipe collection with the same number and recipe number: the
// question whether to save all the same. Answers whether the save goes on.
bool ConfirmCardNumber(db::Database& database, CardInputs& inputs, std::int64_t cardId);

// Field numbers of the card's table that the checks and the save name.
constexpr int CardCategoryField = 1;
constexpr int CardNumberField = 2;
constexpr int CardRecipeNumberField = 3;
constexpr int CardNameField = 4;
constexpr int CardCollectionField = 7;
constexpr int CardCostField = 8;
constexpr int ProductGroupField = 0;
constexpr int ProductVatField = 9;

} // namespace editors
