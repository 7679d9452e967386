#pragma once

#include "cardimportparameters.h"

#include "db/database.h"

#include <QString>

#include <pugixml.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// The import of technological cards that the user starts: every recipe of a package or of a
// recipe-collection file offered for confirmation, each confirmed one written as a new card.
namespace exchange {

// The header the user confirms for one recipe about to become a card (the card-import
// dialog's parameters); nothing when the card is to be passed over.
using CardHeaderConfirmation =
    std::function<std::optional<CardImportParameters>(const pugi::xml_node& recipe)>;

struct CardFileImport {
    bool read = false;               // the file was read and its recipes offered
    std::vector<std::int64_t> cards; // the cards made, in the order made
    int passedOver = 0;              // recipes whose header was not confirmed
};

// Imports the technological cards of a reference-data package (a ".zip" archive: its
// collection file) or of a recipe-collection file (any other file, read as XML). The recipes
// are offered in the order of the first fill, those using other cards last; each confirmed
// one becomes a new card in a transaction of its own, with the header confirmed. A recipe
// not confirmed writes nothing; while more remain, the user is asked whether to go on. A
// file that cannot be read gets its message and writes nothing; a card the database does
// not take is undone and told, and the cards before it stay. Ends by telling how many cards
// were imported.
CardFileImport ImportCardsFromFile(db::Database& database, const QString& path,
                                   const CardHeaderConfirmation& confirm);

namespace cardimportmessages {
inline const QString NoEaterTypes =
    QStringLiteral("Сначала необходимо заполнить данные в справочнике \"Типы довольствующихся\".");
inline const QString GoOn = QStringLiteral("Продолжить импорт остальных технологических карт?");
inline QString Imported(int cards) {
    return QStringLiteral("Импортировано технологических карт: %1.").arg(cards);
}
} // namespace cardimportmessages

} // namespace exchange
