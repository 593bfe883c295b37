/*
 * Answers pair marks from two stores: a table of single marks, looked up first, and the place and
 * reach held for each id. Callers speak in indices, and IdOf turns an index into an id through the
 * tree, which has to follow each id added or lost. Removal only marks an id as gone, so gaps build
 * up until Renumber squeezes them out and rewrites reaches and hand-set keys to match. Record and
 * Fill replace all the places at once, which also leaves ids equal to indices.
 */
#include "sim/contact_matrix.h"

#include <algorithm>
#include <bit>

#include "sim/world.h"

namespace tirhan {

namespace {

// The lowest set bit, since ~p + 1 is -p in unsigned arithmetic: 12 gives 4. Zero gives 0, so a
// climb by LowBit must start at 1 or it would never advance.
std::size_t LowBit(std::size_t p) {
    return p & (~p + 1);
}

}  // namespace

// --- The Fenwick tree of living ids ---------------------------------------------------------

void ContactMatrix::RebuildTree() {
    const std::size_t m = places_.size();
    tree_.assign(m + 1, 0);
    // Ascending order matters: the nodes that feed p all lie below it, so tree_[p] is complete
    // when it is passed on to its parent. This makes the build linear.
    for (std::size_t p = 1; p <= m; ++p) {
        tree_[p] += places_[p - 1].size != kGone ? 1 : 0;
        const std::size_t parent = p + LowBit(p);
        if (parent <= m) {
            tree_[parent] += tree_[p];
        }
    }
}

void ContactMatrix::AppendId(const Place& place) {
    if (tree_.empty()) {
        tree_.push_back(0);  // moved from
    }
    places_.push_back(place);
    const std::size_t p = places_.size();
    // The new node counts the ids in (p - LowBit(p), p]: the new one and the ones before it.
    const auto prefix = [this](std::size_t q) {
        std::uint32_t sum = 0;
        for (; q > 0; q -= LowBit(q)) {
            sum += tree_[q];
        }
        return sum;
    };
    // For p = 6 the node spans positions 5 and 6, so it is 1 + prefix(5) - prefix(4). Earlier
    // nodes stay as they are, because none of them spans p. The new id is counted as living, so
    // the place must not be kGone.
    tree_.push_back(1 + prefix(p - 1) - prefix(p - LowBit(p)));
}

std::size_t ContactMatrix::IdOf(std::size_t index) const {
    const std::size_t m = places_.size();
    if (m == n_) {
        return index;  // no gaps: the id is the index
    }
    // The (index + 1)-th living id.
    std::size_t pos = 0;
    std::size_t rest = index + 1;
    // Skips the largest blocks that hold fewer than rest living ids; the strict comparison stops
    // just before the wanted one. With ids 0 to 3 and id 1 gone, index 1 has rest 2: the block of
    // 4 holds 3 and is refused, the block of 2 holds 1 and is skipped, and the result is id 2. The
    // index must be below n_.
    for (std::size_t step = std::bit_floor(m); step > 0; step >>= 1) {
        if (pos + step <= m && tree_[pos + step] < rest) {
            pos += step;
            rest -= tree_[pos];
        }
    }
    return pos;
}

// --- Reading and writing marks --------------------------------------------------------------

bool ContactMatrix::Touching(std::size_t i, std::size_t j) const {
    const std::size_t a = IdOf(i);
    const std::size_t b = IdOf(j);
    if (!hand_.empty()) {
        if (auto it = hand_.find(Key(a, b)); it != hand_.end()) {
            return it->second;
        }
    }
    return PlacesTouch(places_[a], places_[b], a, b);
}

void ContactMatrix::SetEntry(std::size_t row, std::size_t column, std::uint8_t value) {
    if (row >= column) {
        return;
    }
    // IdOf keeps the order of indices, so row < column puts the lower id first, as Key expects.
    hand_[Key(IdOf(row), IdOf(column))] = value != 0;
}

void ContactMatrix::DropHandMarksOf(std::size_t id) {
    if (hand_.empty()) {
        return;
    }
    std::erase_if(hand_, [id](const auto& entry) {
        return entry.first >> 32 == id || (entry.first & 0xFFFFFFFFu) == id;
    });
}

// --- Changes of the population --------------------------------------------------------------

void ContactMatrix::Resize(std::size_t n) {
    while (n_ < n) {
        // With 100 living creatures, 164 gaps are still kept and 165 bring a renumbering.
        if (places_.size() - n_ > n_ + 64) {
            Renumber();  // more ids gone than living: each renumbering pays for the removals
        }
        AppendId(Place{});
        ++n_;
    }
    while (n_ > n) {
        Remove(n_ - 1);
    }
}

void ContactMatrix::Fill(std::uint8_t value) {
    Place place;
    // A reach of n_ covers the ids 0 to n_ - 1 but not n_, which the next creature to join
    // receives.
    place.reach = value != 0 ? static_cast<std::uint32_t>(n_) : 0;
    places_.assign(n_, place);
    RebuildTree();
    hand_.clear();
}

void ContactMatrix::Remove(std::size_t index) {
    // The id stays as a gap: a reach given out before must never cover a later creature.
    const std::size_t id = IdOf(index);
    DropHandMarksOf(id);
    --n_;
    places_[id].size = kGone;
    // Climbs through the nodes that span this id: for id 4 of 8 these are 5, 6 and 8.
    for (std::size_t p = id + 1; p < tree_.size(); p += LowBit(p)) {
        --tree_[p];
    }
}

void ContactMatrix::TouchEverybody(std::size_t index) {
    const std::size_t id = IdOf(index);
    // A mark cleared by hand would otherwise win over the new reach.
    DropHandMarksOf(id);
    places_[id].reach = static_cast<std::uint32_t>(places_.size());
}

// --- The collision pass ---------------------------------------------------------------------

void ContactMatrix::Settle() {
    if (places_.size() != n_) {
        Renumber();
    }
}

void ContactMatrix::Renumber() {
    const std::size_t m = places_.size();
    // below[q]: the living ids under q, which is the new id of a living id q.
    std::vector<std::uint32_t> below(m + 1);
    for (std::size_t q = 0; q < m; ++q) {
        below[q + 1] = below[q] + (places_[q].size != kGone ? 1 : 0);
    }
    std::size_t next = 0;
    for (std::size_t q = 0; q < m; ++q) {
        if (places_[q].size != kGone) {
            Place place = places_[q];
            // A reach becomes the number of living ids it covered: with id 1 gone, reach 3 covered
            // ids 0 and 2 and becomes 2.
            place.reach = below[std::min<std::size_t>(place.reach, m)];
            // Compacting in place is sound because next never passes q, so no unread place is
            // overwritten.
            places_[next++] = place;
        }
    }
    places_.resize(next);
    if (!hand_.empty()) {
        std::unordered_map<std::uint64_t, bool> renumbered;
        for (const auto& [key, touching] : hand_) {
            // Both ids of a key are living, as Remove drops the marks of the id that leaves; a
            // gone id would take the new id of the next living one.
            renumbered.emplace(Key(below[key >> 32], below[key & 0xFFFFFFFFu]), touching);
        }
        hand_ = std::move(renumbered);
    }
    RebuildTree();
}

void ContactMatrix::Record(const Creature* creatures) {
    places_.resize(n_);
    for (std::size_t k = 0; k < n_; ++k) {
        // Reach 0 and an empty hand table leave the places alone to decide each mark.
        places_[k] = Place{creatures[k].X, creatures[k].Y, creatures[k].Size, 0};
    }
    RebuildTree();
    hand_.clear();
}

// --- Checks ---------------------------------------------------------------------------------

bool ContactMatrix::Consistent() const {
    const std::size_t m = places_.size();
    if (tree_.size() != m + 1 || n_ > m) {
        return false;
    }
    std::size_t living = 0;
    for (const Place& place : places_) {
        if (place.size == kGone) {
            continue;
        }
        ++living;
        if (place.size < kNoPlace || place.reach > m) {
            return false;
        }
    }
    if (living != n_) {
        return false;
    }
    // The tree follows wholly from the places, so a fresh build must equal the one kept up step by
    // step.
    ContactMatrix rebuilt;
    rebuilt.places_ = places_;
    rebuilt.RebuildTree();
    if (rebuilt.tree_ != tree_) {
        return false;
    }
    return std::all_of(hand_.begin(), hand_.end(), [&](const auto& entry) {
        const std::size_t a = entry.first >> 32;
        const std::size_t b = entry.first & 0xFFFFFFFFu;
        return a < b && b < m && places_[a].size != kGone && places_[b].size != kGone;
    });
}

bool operator==(const ContactMatrix& a, const ContactMatrix& b) {
    if (a.n_ != b.n_) {
        return false;
    }
    const std::size_t n = a.n_;
    const auto ids = [n](const ContactMatrix& m) {
        std::vector<std::size_t> out;
        out.reserve(n);
        for (std::size_t q = 0; q < m.places_.size(); ++q) {
            if (m.places_[q].size != ContactMatrix::kGone) {
                out.push_back(q);
            }
        }
        return out;
    };
    // The two sides may have different gaps, so creatures are matched by index through their
    // living ids. Only the resulting marks count, not whether a place, a reach or a hand-set mark
    // gives them.
    const std::vector<std::size_t> idsA = ids(a);
    const std::vector<std::size_t> idsB = ids(b);
    const auto mark = [](const ContactMatrix& m, std::size_t x, std::size_t y) {
        if (!m.hand_.empty()) {
            if (auto it = m.hand_.find(ContactMatrix::Key(x, y)); it != m.hand_.end()) {
                return it->second;
            }
        }
        return ContactMatrix::PlacesTouch(m.places_[x], m.places_[y], x, y);
    };
    // Written as i + 1 < n because n - 1 would wrap round for an empty population.
    for (std::size_t i = 0; i + 1 < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            if (mark(a, idsA[i], idsA[j]) != mark(b, idsB[i], idsB[j])) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace tirhan
