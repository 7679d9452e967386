#pragma once

#include "office/cellrange.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace office {

// The merged areas of one sheet, kept apart from each other, and found by position in
// logarithmic time however large they are: a merge over the whole sheet costs one entry,
// not one per covered cell.
//
// Rows are split as a binary tree of spans (1..2^20); a merge is filed under the few spans
// that make up its rows, and every merge filed under one span covers all its rows, so the
// merges of a span never share a column and can be searched by column.
class MergeIndex {
public:
    const std::vector<CellRange>& all() const { return merges_; }
    bool empty() const { return merges_.empty(); }

    // The merge holding the cell, if any.
    std::optional<CellRange> find(int row, int col) const;
    // Adds a merge the caller knows to touch no other.
    void add(const CellRange& range);
    // Removes every merge that touches range.
    void removeTouching(const CellRange& range);
    // Replaces all merges at once; later ones that touch an earlier one are dropped.
    // Returns how many were dropped.
    int assign(std::vector<CellRange> merges);

private:
    struct Entry {
        std::uint32_t node;
        int left;
        int right;
        std::uint32_t merge;
    };
    void rebuild() const;
    const CellRange* findIndexed(int row, int col) const;

    std::vector<CellRange> merges_;
    // Entries of merges_[0, indexed_) sorted by (node, left); later merges are searched
    // one by one until there are enough of them to be worth filing.
    mutable std::vector<Entry> entries_;
    mutable std::size_t indexed_ = 0;
};

} // namespace office
