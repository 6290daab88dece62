// Ids for the items of a file that name none of their own (or one that no
// item may have): above every id the file uses while there is room above
// it, else the lowest ids that nothing uses. Whatever ids a file holds (the
// largest a 32-bit id can be included), each id handed out is one of its
// own and no arithmetic leaves the 32-bit range.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <set>

namespace vostrell {

class FreshIds {
public:
    // `lowest`: the first id items of this kind may have.
    explicit FreshIds(int32_t lowest = 0) : m_lowest(lowest), m_gap(lowest) {}

    // An id the file uses.
    void Use(int32_t id) {
        m_used.insert(id);
        if (!m_any || id > m_largest) m_largest = id;
        m_any = true;
    }
    bool Used(int32_t id) const { return m_used.count(id) != 0; }
    int32_t Largest(int32_t fallback) const { return m_any ? m_largest : fallback; }

    // The next id of its own; -1 when every id from `lowest` on is taken.
    int32_t Next() {
        const int64_t above = (m_any ? int64_t(m_largest) : int64_t(m_lowest) - 1) + 1;
        int32_t id = -1;
        if (above <= int64_t(std::numeric_limits<int32_t>::max()) - 1) {
            // The largest id stays free for nothing: items that are given
            // one later are moved on from it.
            id = static_cast<int32_t>(std::max<int64_t>(above, m_lowest));
        } else {
            while (m_gap < std::numeric_limits<int32_t>::max() && Used(m_gap)) ++m_gap;
            if (Used(m_gap) || m_gap == std::numeric_limits<int32_t>::max()) return -1;
            id = m_gap;
        }
        Use(id);
        return id;
    }

private:
    int32_t m_lowest;
    int32_t m_gap;
    bool m_any = false;
    int32_t m_largest = 0;
    std::set<int32_t> m_used;
};

// The id after `id`, staying inside the 32-bit range (the largest id has
// none after it: the same one comes back, and whoever takes it looks for
// a free one).
inline int32_t IdAfter(int32_t id) {
    return id < std::numeric_limits<int32_t>::max() ? id + 1 : std::numeric_limits<int32_t>::max();
}

}  // namespace vostrell
