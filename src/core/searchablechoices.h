#pragma once

#include <QString>

#include <cstdint>

namespace core {

// A choice list too long to be read entry by entry, whose model finds its entries itself.
// The completion of a choice box and the search for an entry's key ask it instead of
// reading every entry's text.
class SearchableChoices {
public:
    virtual ~SearchableChoices() = default;
    // The first entry whose text begins with the typed text, both upper-cased as the
    // completion compares them; -1 for none.
    virtual int firstBeginningWith(const QString& typed) const = 0;
    // The first entry whose text equals the text exactly; -1 for none.
    virtual int firstEqualTo(const QString& text) const = 0;
    // The first entry whose key (item data) is the key; -1 for none.
    virtual int firstWithKey(std::int64_t key) const = 0;
};

} // namespace core
