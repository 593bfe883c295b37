// The contact marks in the two forms of the experiment file. The row form is written from the
// places, reaches and hand-set marks without visiting every pair, and read back as reaches and
// hand-set marks; the place form is the places and reaches themselves, with the hand-set marks
// that say otherwise.
#include <algorithm>
#include <limits>
#include <set>
#include <utility>

#include "sim/contact_matrix.h"

namespace tirhan {

namespace {

// Floor division, for grid cells of negative coordinates.
std::int64_t CellOf(std::int64_t v, std::int64_t cell) {
    return v >= 0 ? v / cell : -((-v + cell - 1) / cell);
}

// Takes one pair from the budget; false when there is none left.
bool Take(std::size_t& budget) {
    if (budget == 0) {
        return false;
    }
    --budget;
    return true;
}

// Adds to rows[j] every i < j whose place is within contact of j's place. A pair is within contact
// only if its distance is at most 1.5 × (both radii) <= the cell: it lies in neighbouring cells.
// False when the pairs are more than the budget.
bool AddPlacePairs(const std::vector<ContactMatrix::Place>& places, std::size_t n,
                   std::vector<std::vector<std::uint32_t>>& rows, std::size_t& budget) {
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
                        if (!Take(budget)) {
                            return false;
                        }
                        rows[it->index].push_back(a.index);
                    }
                }
            }
        }
    }
    return true;
}

// Adds to rows[j] every i < j whose reach covers j (a creature that touched everybody present
// when younger ones were already there), beyond the prefix that j's own reach gives. False when
// the pairs are more than the budget.
bool AddOlderReaches(const std::vector<ContactMatrix::Place>& places, std::size_t n,
                     std::vector<std::vector<std::uint32_t>>& rows, std::size_t& budget) {
    std::set<std::uint32_t> active;                           // i < j with reach above j
    std::vector<std::vector<std::uint32_t>> expiring(n + 1);  // by the first j they no longer reach
    for (std::size_t j = 0; j < n; ++j) {
        for (std::uint32_t i : expiring[j]) {
            active.erase(i);
        }
        const std::uint32_t prefix =
            std::min<std::uint32_t>(places[j].reach, static_cast<std::uint32_t>(j));
        for (auto it = active.lower_bound(prefix); it != active.end(); ++it) {
            if (!Take(budget)) {
                return false;
            }
            rows[j].push_back(*it);
        }
        if (places[j].reach > j + 1) {
            active.insert(static_cast<std::uint32_t>(j));
            expiring[std::min<std::size_t>(places[j].reach, n)].push_back(
                static_cast<std::uint32_t>(j));
        }
    }
    return true;
}

}  // namespace

ContactRows ContactMatrix::Rows(std::size_t n) const {
    return *RowsWithin(n, std::numeric_limits<std::size_t>::max());
}

std::optional<ContactRows> ContactMatrix::RowsWithin(std::size_t n, std::size_t mostPairs) const {
    ContactMatrix settled = *this;
    settled.Settle();  // ids are indices now
    n = std::min(n, settled.n_);
    const std::vector<Place>& places = settled.places_;

    std::size_t budget = mostPairs;
    std::vector<std::vector<std::uint32_t>> rows(n);
    if (!AddPlacePairs(places, n, rows, budget) || !AddOlderReaches(places, n, rows, budget)) {
        return std::nullopt;
    }
    // Hand-set marks override the rest: by row, (i, touching).
    std::vector<std::vector<std::pair<std::uint32_t, bool>>> hand(n);
    for (const auto& [key, touching] : settled.hand_) {
        const std::size_t high = key & 0xFFFFFFFFu;
        if (high < n) {
            if (!Take(budget)) {
                return std::nullopt;
            }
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
                if (!Take(budget)) {
                    return std::nullopt;
                }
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

namespace tirhan {

ContactPlaces ContactMatrix::PlaceForm(std::size_t n) const {
    ContactMatrix copy;
    const ContactMatrix* settled = this;
    if (places_.size() != n_) {
        copy = *this;
        copy.Settle();  // ids are indices now
        settled = &copy;
    }
    ContactPlaces out;
    // Creatures beyond the marks touch nobody; a reach beyond the n creatures covers them all.
    out.places.assign(n, Place{});
    const std::size_t known = std::min(n, settled->n_);
    for (std::size_t k = 0; k < known; ++k) {
        out.places[k] = settled->places_[k];
        out.places[k].reach =
            std::min<std::uint32_t>(out.places[k].reach, static_cast<std::uint32_t>(n));
    }
    for (const auto& [key, touching] : settled->hand_) {
        const std::size_t low = key >> 32;
        const std::size_t high = key & 0xFFFFFFFFu;
        if (high < known && touching != PlacesTouch(out.places[low], out.places[high], low, high)) {
            (touching ? out.touching : out.apart)
                .push_back({static_cast<std::uint32_t>(low), static_cast<std::uint32_t>(high)});
        }
    }
    const auto less = [](const ContactRows::Pair& a, const ContactRows::Pair& b) {
        return a.low != b.low ? a.low < b.low : a.high < b.high;
    };
    std::sort(out.touching.begin(), out.touching.end(), less);
    std::sort(out.apart.begin(), out.apart.end(), less);
    return out;
}

void ContactMatrix::Restore(ContactPlaces form) {
    n_ = form.places.size();
    places_ = std::move(form.places);
    RebuildTree();
    hand_.clear();
    hand_.reserve(form.touching.size() + form.apart.size());
    for (const ContactRows::Pair& pair : form.touching) {
        hand_[Key(pair.low, pair.high)] = true;
    }
    for (const ContactRows::Pair& pair : form.apart) {
        hand_[Key(pair.low, pair.high)] = false;
    }
}

}  // namespace tirhan
