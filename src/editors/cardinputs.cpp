/*
 * CardValues answers the CardInputs questions from maps filled by chained setters, each returning
 * *this. A getter for a field or entry never set gives a fallback: empty text, list index -1 and
 * id 0. choose sets the shown text and the chosen entry together; a later text call replaces only
 * the text.
 */
#include "cardinputs.h"

namespace editors {

namespace {

// Looks the key up without inserting into the map, unlike operator[], so const getters can use it.
template <class Map> auto found(const Map& map, int key, typename Map::mapped_type fallback) {
    const auto it = map.find(key);
    return it == map.end() ? fallback : it->second;
}

} // namespace

CardValues& CardValues::text(int field, const QString& value) {
    m_texts[field] = value;
    return *this;
}

CardValues& CardValues::choose(int field, const QString& shown, std::int64_t id, int index) {
    m_texts[field] = shown;
    m_choices[field] = {index, id};
    return *this;
}

CardValues& CardValues::amount(int entry, const QString& value) {
    m_amounts[entry] = value;
    return *this;
}

CardValues& CardValues::loss(int entry, const QString& value) {
    m_losses[entry] = value;
    return *this;
}

CardValues& CardValues::weight(const QString& value) {
    m_weight = value;
    return *this;
}

QString CardValues::text(int field) const {
    return found(m_texts, field, QString());
}

int CardValues::listIndex(int field) const {
    return found(m_choices, field, {-1, 0}).first;
}

std::int64_t CardValues::chosenId(int field) const {
    return found(m_choices, field, {-1, 0}).second;
}

QString CardValues::amount(int entry) const {
    return found(m_amounts, entry, QString());
}

QString CardValues::loss(int entry) const {
    return found(m_losses, entry, QString());
}

} // namespace editors
