#include "office/mergeindex.h"

#include <algorithm>
#include <map>
#include <queue>

namespace office {

namespace {

constexpr std::uint32_t kLeaves = 1u << 20; // one leaf per row: kMaxRows is 2^20
static_assert(kLeaves >= static_cast<std::uint32_t>(kMaxRows));

// The tree spans that make up rows top..bottom: node 1 spans every row, node n has the
// halves 2n and 2n+1, and the leaf of row r is kLeaves + r - 1.
template <typename F> void eachSpan(int top, int bottom, F&& f) {
    std::uint32_t lo = kLeaves + static_cast<std::uint32_t>(top) - 1;
    std::uint32_t hi = kLeaves + static_cast<std::uint32_t>(bottom);
    while (lo < hi) {
        if (lo & 1)
            f(lo++);
        if (hi & 1)
            f(--hi);
        lo >>= 1;
        hi >>= 1;
    }
}

} // namespace

void MergeIndex::rebuild() const {
    entries_.clear();
    for (std::uint32_t i = 0; i < merges_.size(); ++i) {
        const CellRange& m = merges_[i];
        eachSpan(m.top, m.bottom, [&](std::uint32_t node) {
            entries_.push_back({node, m.left, m.right, i});
        });
    }
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        return a.node != b.node ? a.node < b.node : a.left < b.left;
    });
    indexed_ = merges_.size();
}

const CellRange* MergeIndex::findIndexed(int row, int col) const {
    for (std::uint32_t node = kLeaves + static_cast<std::uint32_t>(row) - 1; node >= 1;
         node >>= 1) {
        // The last entry of this span that starts at or before col.
        auto it = std::upper_bound(entries_.begin(), entries_.end(), std::pair(node, col),
                                   [](const std::pair<std::uint32_t, int>& key, const Entry& e) {
                                       return key.first != e.node ? key.first < e.node
                                                                  : key.second < e.left;
                                   });
        if (it == entries_.begin())
            continue;
        --it;
        if (it->node == node && it->left <= col && col <= it->right)
            return &merges_[it->merge];
    }
    return nullptr;
}

std::optional<CellRange> MergeIndex::find(int row, int col) const {
    if (merges_.empty() || row < 1 || row > kMaxRows)
        return std::nullopt;
    // File the newer merges once they are many; until then they are searched one by one.
    if (merges_.size() - indexed_ > 32 + indexed_ / 4)
        rebuild();
    for (std::size_t i = indexed_; i < merges_.size(); ++i) {
        if (merges_[i].contains(row, col))
            return merges_[i];
    }
    if (const CellRange* m = findIndexed(row, col))
        return *m;
    return std::nullopt;
}

void MergeIndex::add(const CellRange& range) {
    merges_.push_back(range);
}

void MergeIndex::removeTouching(const CellRange& range) {
    const auto removed =
        std::erase_if(merges_, [&](const CellRange& m) { return m.intersects(range); });
    if (removed > 0) {
        entries_.clear();
        indexed_ = 0;
    }
}

int MergeIndex::assign(std::vector<CellRange> merges) {
    std::stable_sort(merges.begin(), merges.end(), [](const CellRange& a, const CellRange& b) {
        return a.top != b.top ? a.top < b.top : a.left < b.left;
    });
    // A sweep down the rows: the merges that reach the current row never share a column,
    // so each newcomer is checked against its one neighbour on the left.
    struct Active {
        int right;
        int bottom;
    };
    std::map<int, Active> active;       // by left column
    using Expiry = std::pair<int, int>; // bottom, left
    std::priority_queue<Expiry, std::vector<Expiry>, std::greater<>> expiring;
    merges_.clear();
    int dropped = 0;
    for (const CellRange& m : merges) {
        while (!expiring.empty() && expiring.top().first < m.top) {
            active.erase(expiring.top().second);
            expiring.pop();
        }
        auto it = active.upper_bound(m.right);
        const bool touches = it != active.begin() && std::prev(it)->second.right >= m.left;
        if (touches || m.isSingleCell()) {
            ++dropped;
            continue;
        }
        active.emplace(m.left, Active{m.right, m.bottom});
        expiring.emplace(m.bottom, m.left);
        merges_.push_back(m);
    }
    rebuild();
    return dropped;
}

} // namespace office
