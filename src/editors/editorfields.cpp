/*
 * Implements the field-number interface's two derived readers on top of listIndex, itemData and
 * itemText, and FieldTable, which keeps each field's text, list entries with their ids, chosen
 * position, check value and picker value in a map keyed by field number. Only writes create a
 * field's entry, so reading an unknown field answers empty text, index -1, count 0, check 0 and an
 * invalid moment. The builders return the table so calls can be chained. The setters keep the
 * chosen position and the shown text in step: choosing, renaming the chosen entry and inserting
 * before it all keep the text on the same entry.
 */
#include "editorfields.h"

#include <algorithm>

namespace editors {

// Only a negative position gives nothing; a chosen entry whose item data is 0 still yields 0.
std::optional<std::int64_t> EditorFields::chosenId(int field) const {
    const int position = listIndex(field);
    if (position < 0)
        return std::nullopt;
    return itemData(field, position);
}

QString EditorFields::entryText(int field) const {
    const int position = listIndex(field);
    return position < 0 ? QString() : itemText(field, position);
}

FieldTable& FieldTable::text(int field, const QString& value) {
    m_fields[field].text = value;
    return *this;
}

FieldTable& FieldTable::list(int field, std::vector<std::pair<QString, std::int64_t>> items,
                             std::optional<std::int64_t> chosen) {
    Field& f = m_fields[field];
    f.items = std::move(items);
    f.index = -1;
    f.text.clear();
    // With no id the field keeps index -1 and empty text; when ids repeat, the first match wins.
    // Example: items ("a",5),("b",7) with chosen 7 give index 1 and text "b".
    for (std::size_t p = 0; chosen && p < f.items.size(); ++p)
        if (f.items[p].second == *chosen) {
            f.index = static_cast<int>(p);
            f.text = f.items[p].first;
            break;
        }
    return *this;
}

FieldTable& FieldTable::check(int field, int value) {
    m_fields[field].check = value;
    return *this;
}

FieldTable& FieldTable::moment(int field, const QDateTime& value) {
    m_fields[field].moment = value;
    return *this;
}

const FieldTable::Field* FieldTable::find(int field) const {
    const auto found = m_fields.find(field);
    return found == m_fields.end() ? nullptr : &found->second;
}

QString FieldTable::text(int field) const {
    const Field* f = find(field);
    return f ? f->text : QString();
}

int FieldTable::listIndex(int field) const {
    const Field* f = find(field);
    return f ? f->index : -1;
}

int FieldTable::listCount(int field) const {
    const Field* f = find(field);
    return f ? static_cast<int>(f->items.size()) : 0;
}

QString FieldTable::itemText(int field, int position) const {
    const Field* f = find(field);
    if (!f || position < 0 || position >= static_cast<int>(f->items.size()))
        return {};
    return f->items[static_cast<std::size_t>(position)].first;
}

std::int64_t FieldTable::itemData(int field, int position) const {
    const Field* f = find(field);
    if (!f || position < 0 || position >= static_cast<int>(f->items.size()))
        return 0;
    return f->items[static_cast<std::size_t>(position)].second;
}

int FieldTable::checkValue(int field) const {
    const Field* f = find(field);
    return f ? f->check : 0;
}

QDateTime FieldTable::moment(int field) const {
    const Field* f = find(field);
    return f ? f->moment : QDateTime();
}

void FieldTable::setText(int field, const QString& value) {
    m_fields[field].text = value;
}

void FieldTable::insertItem(int field, int position, const QString& itemText, std::int64_t data) {
    Field& f = m_fields[field];
    // A negative position inserts at the front and one past the end appends: with 2 items, -3
    // gives 0 and 10 gives 2.
    const auto at =
        std::clamp<std::size_t>(static_cast<std::size_t>(std::max(position, 0)), 0, f.items.size());
    f.items.insert(f.items.begin() + static_cast<std::ptrdiff_t>(at), {itemText, data});
    // The chosen entry moves down with the insert so the same entry stays chosen: chosen 1 and an
    // insert at 1 give 2. Index -1 is never shifted.
    if (f.index >= static_cast<int>(at))
        ++f.index;
}

void FieldTable::setItemText(int field, int position, const QString& itemText) {
    Field& f = m_fields[field];
    if (position < 0 || position >= static_cast<int>(f.items.size()))
        return;
    f.items[static_cast<std::size_t>(position)].first = itemText;
    if (f.index == position)
        f.text = itemText;
}

void FieldTable::choose(int field, int position) {
    Field& f = m_fields[field];
    // An out-of-range position leaves the earlier choice and text unchanged.
    if (position < 0 || position >= static_cast<int>(f.items.size()))
        return;
    f.index = position;
    f.text = f.items[static_cast<std::size_t>(position)].first;
}

void FieldTable::completeTyped(int field) {
    Field& f = m_fields[field];
    // An empty text would match every entry, since every text starts with "", so it is skipped.
    // Example: typed "mi" over "Milk","Mint" chooses Milk at 0.
    if (!completion || f.text.isEmpty())
        return;
    for (std::size_t p = 0; p < f.items.size(); ++p)
        if (f.items[p].first.startsWith(f.text, Qt::CaseInsensitive)) {
            choose(field, static_cast<int>(p));
            return;
        }
}

void FieldTable::focus(int field, bool selectAll) {
    // Only records the request; no control exists to move the focus to.
    focused = field;
    focusSelected = selectAll;
}

} // namespace editors
