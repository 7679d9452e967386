#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace exchange {

// The dish outputs of one type of eaters of the program.
struct CardOutput {
    std::int64_t TypeEatingId = 0;
    double Output1 = 0;
    double Output2 = 0;
    double Output3 = 0;
};

// The header of a technological card about to be imported: its name and numbers, and its
// collection, category and kind of processing, each an existing row (id) or a new one to
// be made (name, id -1). The card-import dialog hands it back on OK.
struct CardImportParameters {
    QString CardName;
    QString CardNumber;
    QString RecipeNumber;
    QString CollectionName;
    std::int64_t CollectionId = -1;
    QString CategoryName;
    std::int64_t CategoryId = -1;
    QString CulinaryKindName;
    std::int64_t CulinaryKindId = -1;
    std::vector<CardOutput> Outputs;
};

// The three outputs of one type of eaters of the card's XML.
struct XmlEaterOutput {
    std::int64_t Output1 = 0;
    std::int64_t Output2 = 0;
    std::int64_t Output3 = 0;
};

// The shared parameter set and the XML's outputs that whoever prepares the dialog fills.
CardImportParameters& cardImportParameters();
std::vector<XmlEaterOutput>& xmlEaterOutputs();

} // namespace exchange
