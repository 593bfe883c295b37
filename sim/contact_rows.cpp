// The contact marks in row form, for the experiment file: written from the places, reaches and
// hand-set marks without visiting every pair, and read back as reaches and hand-set marks.
#include <algorithm>
#include <set>

#include "sim/contact_matrix.h"

namespace tirhan {

namespace {

// Floor division, for grid cells of negative coordinates.
std::int64_t CellOf(std::int64_t v, std::int64_t cell) {
    return v >= 0 ? v / cell : -((-v + cell - 1) / cell);
}

// Adds to rows[j] every i < j whose place is within contact of j's place. A pair is within contact
// only if its distance is at most 1.5 × (both radii) <= the cell: it lies in neighbouring cells.
void AddPlacePairs(const std::vector<ContactMatrix::Place>& places, std::size_t n,
                   std::vector<std::vector<std::uint32_t>>& rows) {
    std::int64_t biggest = 0;
    for (std::size_t k = 0; k < n; ++k) {
        biggest = std::max<std::int64_t>(biggest, places[k].size);
    }
    const std::int64_t cell = std::max<std::int64_t>(1, 3 * biggest);
    struct Item {
        std::int64_t cx, cy;
        std::uint32_t index;
        bool operator<(const Item& o) const {
            return cx != o.cx ? cx < o.cx : cy != o.cy ? cy < o.cy : index < o.index;
        }
    };
    std::vector<Item> items;
    for (std::size_t k = 0; k < n; ++k) {
        if (places[k].size >= 0) {
            items.push_back({CellOf(places[k].x, cell), CellOf(places[k].y, cell),
                             static_cast<std::uint32_t>(k)});
        }
    }
    std::sort(items.begin(), items.end());
    const auto cellLess = [](const Item& a, const Item& b) {
        return a.cx != b.cx ? a.cx < b.cx : a.cy < b.cy;
    };
    for (const Item& a : items) {
        const ContactMatrix::Place& pa = places[a.index];
        for (std::int64_t dx = -1; dx <= 1; ++dx) {
            for (std::int64_t dy = -1; dy <= 1; ++dy) {
                const Item key{a.cx + dx, a.cy + dy, 0};
                auto [from, to] = std::equal_range(items.begin(), items.end(), key, cellLess);
                for (auto it = from; it != to; ++it) {
                    if (it->index <= a.index) {
                        continue;
                    }
                    const ContactMatrix::Place& pb = places[it->index];
                    if (WithinContact(pa.x, pa.y, pa.size, pb.x, pb.y, pb.size)) {
                        rows[it->index].push_back(a.index);
                    }
                }
            }
        }
    }
}

// Adds to rows[j] every i < j whose reach covers j (a creature that touched everybody present
// when younger ones were already there), beyond the prefix that j's own reach gives.
void AddOlderReaches(const std::vector<ContactMatrix::Place>& places, std::size_t n,
                     std::vector<std::vector<std::uint32_t>>& rows) {
    std::set<std::uint32_t> active;                           // i < j with reach above j
    std::vector<std::vector<std::uint32_t>> expiring(n + 1);  // by the first j they no longer reach
    for (std::size_t j = 0; j < n; ++j) {
        for (std::uint32_t i : expiring[j]) {
            active.erase(i);
        }
        const std::uint32_t prefix =
            std::min<std::uint32_t>(places[j].reach, static_cast<std::uint32_t>(j));
        for (auto it = active.lower_bound(prefix); it != active.end(); ++it) {
            rows[j].push_back(*it);
        }
        if (places[j].reach > j + 1) {
            active.insert(static_cast<std::uint32_t>(j));
            expiring[std::min<std::size_t>(places[j].reach, n)].push_back(
                static_cast<std::uint32_t>(j));
        }
    }
}

}  // namespace

ContactRows ContactMatrix::Rows(std::size_t n) const {
    ContactMatrix settled = *this;
    settled.Settle();  // ids are indices now
    n = std::min(n, settled.n_);
    const std::vector<Place>& places = settled.places_;

    std::vector<std::vector<std::uint32_t>> rows(n);
    AddPlacePairs(places, n, rows);
    AddOlderReaches(places, n, rows);
    // Hand-set marks override the rest: by row, (i, touching).
    std::vector<std::vector<std::pair<std::uint32_t, bool>>> hand(n);
    for (const auto& [key, touching] : settled.hand_) {
        const std::size_t high = key & 0xFFFFFFFFu;
        if (high < n) {
            hand[high].emplace_back(static_cast<std::uint32_t>(key >> 32), touching);
        }
    }

    ContactRows out;
    for (std::size_t j = 0; j < n; ++j) {
        std::vector<std::uint32_t>& row = rows[j];
        std::uint32_t prefix =
            std::min<std::uint32_t>(places[j].reach, static_cast<std::uint32_t>(j));
        std::vector<std::uint32_t> cleared;
        for (const auto& [i, touching] : hand[j]) {
            (touching ? row : cleared).push_back(i);
        }
        std::sort(cleared.begin(), cleared.end());
        if (!cleared.empty() && cleared.front() < prefix) {
            // A mark cleared by hand inside the prefix: the prefix ends there, the rest of it is
            // listed.
            for (std::uint32_t i = cleared.front() + 1; i < prefix; ++i) {
                row.push_back(i);
            }
            prefix = cleared.front();
        }
        std::sort(row.begin(), row.end());
        row.erase(std::unique(row.begin(), row.end()), row.end());
        if (!cleared.empty()) {
            std::erase_if(row, [&](std::uint32_t i) {
                return std::binary_search(cleared.begin(), cleared.end(), i);
            });
        }
        auto it = std::lower_bound(row.begin(), row.end(), prefix);
        while (it != row.end() && *it == prefix) {
            ++prefix;
            ++it;
        }
        if (prefix > 0) {
            out.prefixes.push_back({static_cast<std::uint32_t>(j), prefix});
        }
        for (; it != row.end(); ++it) {
            out.pairs.push_back({*it, static_cast<std::uint32_t>(j)});
        }
    }
    std::sort(out.pairs.begin(), out.pairs.end(), [](const ContactRows::Pair& a, const auto& b) {
        return a.low != b.low ? a.low < b.low : a.high < b.high;
    });
    return out;
}

void ContactMatrix::Restore(std::size_t n, const ContactRows& rows) {
    n_ = n;
    places_.assign(n, Place{});
    for (const ContactRows::Prefix& prefix : rows.prefixes) {
        places_[prefix.creature].reach = prefix.below;
    }
    RebuildTree();
    hand_.clear();
    hand_.reserve(rows.pairs.size());
    for (const ContactRows::Pair& pair : rows.pairs) {
        hand_[Key(pair.low, pair.high)] = true;
    }
}

}  // namespace tirhan
