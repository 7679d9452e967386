#pragma once

#include "core/boundset.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace calc {

// Rows of one kind by id, read from the database only when first asked for and kept for
// the life of the cache: many ids at once with one statement, or every row at once.
template <class T> class IdCache {
public:
    // Reads the rows of the ids in the set (every row when the set is empty) into the map.
    using Loader = std::function<void(const std::optional<db::Value>& idSet,
                                      std::unordered_map<std::int64_t, T>&)>;

    explicit IdCache(Loader loader) : m_loader(std::move(loader)) {}

    // Reads the ids not asked for yet; ids without a row are remembered as absent. When
    // at least wholeTableFrom are missing, every row is read instead (one pass over the
    // table beats that many searches through its index).
    void load(const std::vector<std::int64_t>& ids,
              std::size_t wholeTableFrom = std::numeric_limits<std::size_t>::max()) {
        if (m_all)
            return;
        std::vector<std::int64_t> missing;
        for (const auto id : ids)
            if (!m_asked.contains(id))
                missing.push_back(id);
        missing = core::Distinct(std::move(missing));
        if (missing.size() >= wholeTableFrom) {
            loadAll();
            return;
        }
        if (missing.empty())
            return;
        std::unordered_map<std::int64_t, T> rows;
        m_loader(core::IdSet(missing), rows);
        m_rows.merge(rows);
        m_asked.insert(missing.begin(), missing.end());
    }
    // Rows already read stay where they are: what find answered earlier stays valid.
    void loadAll() {
        if (m_all)
            return;
        std::unordered_map<std::int64_t, T> rows;
        m_loader(std::nullopt, rows);
        m_rows.merge(rows);
        m_all = true;
    }
    // The row of the id, read first when it was never asked for; nullptr when absent.
    const T* find(std::int64_t id) {
        if (!m_all && !m_asked.contains(id))
            load({id});
        const auto found = m_rows.find(id);
        return found == m_rows.end() ? nullptr : &found->second;
    }

private:
    Loader m_loader;
    std::unordered_map<std::int64_t, T> m_rows;
    std::unordered_set<std::int64_t> m_asked;
    bool m_all = false;
};

// " AND <column> IN (...)" with the set bound, or nothing for every row.
inline QString IdFilter(const QString& column, const std::optional<db::Value>& idSet,
                        db::Params& params) {
    if (!idSet)
        return QString();
    params.push_back(*idSet);
    return QStringLiteral(" AND ") + column +
           QStringLiteral(" IN (SELECT value FROM json_each(?))");
}

} // namespace calc
