// The touching marks of the collision pass: one mark per pair of creatures, kept at a cost that
// grows with the population and the pairs that change, never with the square of the population.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "sim/numbers.h"

namespace tirhan {

struct Creature;
struct ContactPlaces;

// The touching pairs of a population, row by row, as a file holds them: creature j's row is the
// set of creatures i < j it touches. A row that starts with every creature below p is written as
// that prefix; what else touches is listed pair by pair. The form is unique for each set of marks,
// and its size grows with the creatures and the pairs that touch, never with their square alone:
// a world just seeded, where everybody touches, is one prefix per creature.
struct ContactRows {
    struct Prefix {
        std::uint32_t creature;  // j
        std::uint32_t below;     // p, 0 < p <= j: j touches every creature i < p
        friend bool operator==(const Prefix&, const Prefix&) = default;
    };
    struct Pair {
        std::uint32_t low;   // i
        std::uint32_t high;  // j, i < j
        friend bool operator==(const Pair&, const Pair&) = default;
    };
    std::vector<Prefix> prefixes;  // ascending by creature
    std::vector<Pair> pairs;       // ascending by (low, high); none that a prefix covers
    friend bool operator==(const ContactRows&, const ContactRows&) = default;
};

// Positions within this bound keep every squared distance and contact distance exact in 64-bit
// integers, and the integer test "4·(dx² + dy²) > 9·(sum of radii)²" then decides exactly what
// the extended test "sqrt(dx² + dy²) > 1.5·(sum of radii)" decides: both squares are exact, the
// square root is correctly rounded and the contact distance is representable, and the gap between
// a distance just beyond contact and the contact distance is many orders above one rounding unit.
inline constexpr std::int32_t kExactBound = 1 << 20;

inline bool WithinExactBound(std::int32_t x, std::int32_t y) {
    return x > -kExactBound && x < kExactBound && y > -kExactBound && y < kExactBound;
}

// Whether two circles are within contact: the distance of the centres, in extended arithmetic,
// is at most 1.5 × the sum of the radii (equality counts as close).
inline bool WithinContact(std::int32_t ax, std::int32_t ay, std::int32_t aSize, std::int32_t bx,
                          std::int32_t by, std::int32_t bSize) {
    if (WithinExactBound(ax, ay) && WithinExactBound(bx, by)) {
        const std::int64_t dx = std::int64_t{ax} - bx;
        const std::int64_t dy = std::int64_t{ay} - by;
        const std::int64_t k = std::int64_t{aSize} + bSize;
        return 4 * (dx * dx + dy * dy) <= 9 * k * k;
    }
    const Extended dx = static_cast<Extended>(ax) - static_cast<Extended>(bx);
    const Extended dy = static_cast<Extended>(ay) - static_cast<Extended>(by);
    const Extended contact = 1.5L * static_cast<Extended>(aSize + bSize);
    return !(std::sqrt(dx * dx + dy * dy) > contact);
}

// The marks, seen as the square matrix of one byte per ordered pair of creature indices that the
// rules describe. Entry (i, j) with i < j is the mark of the pair: 1 = touching (the pair has
// bounced and not yet moved apart, or the whole matrix or a row and column were set), 0 = free to
// bounce. The collision pass is the only reader and it reads and writes these entries alone; the
// entries on and below the diagonal are never cleared by anything, so they read 1 and writes to
// them are ignored.
//
// How the marks are held. After every collision pass the marks are exactly the pairs that were
// close at the positions the pass saw, so each creature keeps the place (centre and radius) it had
// then, and a pair's mark is recomputed from the two places whenever it is asked for. On top of
// that:
// - a creature can touch every creature present at one moment (a newborn, everybody after a load
//   or seeding): it remembers a reach, and touches every creature older than that moment;
// - a creature that joined after the last pass has no place and touches nobody by place;
// - single marks set one by one (the tests do; the simulation never does) are kept in a small
//   table that overrides the rest.
//
// Invariants:
// - Creatures have ids that grow with their index: index order is creation order, because a
//   removal keeps the order of the others and a creature joins at the end. An id is never reused
//   until the next renumbering, which gives every creature its index as id again (at the
//   collision pass, at a fill, and when more ids are gone than living); until then the ids of
//   creatures that left stay as gaps, so a reach given out earlier covers no later creature.
// - A Fenwick tree counts the living ids, so the id of an index is found in O(log N) and nothing
//   moves when a creature leaves.
// - The pair of ids a < b touches when a hand-set mark says so; else when one reach covers the
//   other (a's reach above b, or b's above a: b's reach, set after a was there, always is); else
//   when both have places and the places are within contact.
// - Memory is 16 bytes per id plus the hand-set marks: nothing per touching pair.
// Costs: a removal O(log N) (plus the number of hand-set marks; the simulation sets none), a
// creature joining (amortised) or touching everybody O(log N), one mark O(log N), a fill and a
// renumbering O(N); Resize O(log N) per creature added or dropped.
class ContactMatrix {
public:
    // Where a creature stood at the last collision pass; radius -1: it had no place then.
    struct Place {
        std::int32_t x = 0;
        std::int32_t y = 0;
        std::int32_t size = kNoPlace;
        // Touches every creature whose id is below this (0: nobody by reach).
        std::uint32_t reach = 0;
        friend bool operator==(const Place&, const Place&) = default;
    };
    static constexpr std::int32_t kNoPlace = -1;

    // One entry of the matrix, for reading and writing through operator().
    class Entry {
    public:
        Entry(ContactMatrix& m, std::size_t row, std::size_t column)
            : m_(m), row_(row), column_(column) {}
        Entry& operator=(std::uint8_t value) {
            m_.SetEntry(row_, column_, value);
            return *this;
        }
        operator std::uint8_t() const { return std::as_const(m_)(row_, column_); }

    private:
        ContactMatrix& m_;
        std::size_t row_;
        std::size_t column_;
    };

    std::size_t Size() const { return n_; }

    // Entry (row, column) of the matrix: the pair's mark above the diagonal, 1 on and below it.
    std::uint8_t operator()(std::size_t row, std::size_t column) const {
        return row < column ? static_cast<std::uint8_t>(Touching(row, column)) : 1;
    }
    Entry operator()(std::size_t row, std::size_t column) { return Entry(*this, row, column); }

    // The mark of the pair of creatures i < j.
    bool Touching(std::size_t i, std::size_t j) const;
    // Sets the mark of the pair i < j; entries on and below the diagonal are left as they are.
    void SetEntry(std::size_t row, std::size_t column, std::uint8_t value);

    // Keeps the marks of the pairs below the new size; a creature that joins touches nobody.
    void Resize(std::size_t n);
    // Every pair touching (a non-zero value) or every pair free (0).
    void Fill(std::uint8_t value);
    // Creature `index` leaves; every other pair keeps its mark under its new indices.
    void Remove(std::size_t index);
    // Creature `index` touches every creature present now (its whole row and column set).
    void TouchEverybody(std::size_t index);

    // --- For the collision pass ---------------------------------------------------------------
    // Renumbers, so that Places()[k] belongs to creature k. O(N) when ids were lost, else free.
    void Settle();
    // After Settle: the places and reaches by index, and the mark of the pair i < j from them.
    const std::vector<Place>& Places() const { return places_; }
    bool HasHandMarks() const { return !hand_.empty(); }
    bool SettledTouching(std::size_t i, std::size_t j) const {
        if (!hand_.empty()) {
            if (auto it = hand_.find(Key(i, j)); it != hand_.end()) {
                return it->second;
            }
        }
        return PlacesTouch(places_[i], places_[j], i, j);
    }
    // The pass is over: the marks become exactly the pairs of `creatures[0..n)` that are close,
    // n being Size().
    void Record(const Creature* creatures);

    // --- For files ---------------------------------------------------------------------------
    // The marks of the first `n` creatures (n <= Size()) in their unique row form (the longest
    // prefix of each row, then the pairs it leaves). Costs O(N log N) plus the touching pairs,
    // and the candidates of a spatial grid whose cell is three times the largest radius.
    ContactRows Rows(std::size_t n) const;
    // The row form, unless gathering it meets more than `mostPairs` pairs beyond the creatures'
    // own reaches (touching by place or by an older creature's reach, set by hand, or listed
    // where a mark cleared by hand cuts a reach short); then nothing, at a cost bounded by
    // `mostPairs` and the grid's candidates.
    std::optional<ContactRows> RowsWithin(std::size_t n, std::size_t mostPairs) const;
    // Marks for `n` creatures that are exactly `rows` (already checked: indices below n, prefixes
    // at most their creature, pairs low < high). O(N + pairs); the pairs are held as hand-set
    // marks until the next collision pass records places again.
    void Restore(std::size_t n, const ContactRows& rows);
    // The marks of the first `n` creatures in the place form (ContactPlaces). O(N + hand-set
    // marks), whatever the number of touching pairs.
    ContactPlaces PlaceForm(std::size_t n) const;
    // Marks for `form.places.size()` creatures that are exactly `form` (already checked: reaches
    // at most the creatures, sizes -1 or more, marked pairs below the count, low < high, each
    // saying otherwise than the places). O(N + marked pairs).
    void Restore(ContactPlaces form);

    // The internal invariants above hold (for checks after every step in long runs).
    bool Consistent() const;

    // Same marks for every pair; O(N²), meant for tests.
    friend bool operator==(const ContactMatrix& a, const ContactMatrix& b);

    // The mark of the creatures with ids aId and bId (either order) from their places and
    // reaches alone, leaving hand-set marks aside.
    static bool PlacesTouch(const Place& a, const Place& b, std::size_t aId, std::size_t bId) {
        if (a.reach > bId || b.reach > aId) {
            return true;
        }
        return a.size >= 0 && b.size >= 0 && WithinContact(a.x, a.y, a.size, b.x, b.y, b.size);
    }

private:
    static std::uint64_t Key(std::size_t lowId, std::size_t highId) {
        return static_cast<std::uint64_t>(lowId) << 32 | static_cast<std::uint64_t>(highId);
    }

    std::size_t IdOf(std::size_t index) const;
    void Renumber();
    void RebuildTree();
    void AppendId(const Place& place);
    void DropHandMarksOf(std::size_t id);

    static constexpr std::int32_t kGone = -2;  // Place::size of an id whose creature left

    std::size_t n_ = 0;
    std::vector<Place> places_;           // by id; kGone for ids that left
    std::vector<std::uint32_t> tree_{0};  // Fenwick tree of living ids, 1-based; [0] unused
    std::unordered_map<std::uint64_t, bool> hand_;  // by (low id, high id)
};

// The touching pairs of a population as what decides them: where each creature stood at the last
// collision pass and its reach, by creature, and the pairs whose marks say otherwise than those
// (set by hand, or restored from rows). Its size grows with the creatures and those pairs alone,
// never with the touching pairs: after a collision pass there are no such pairs, however crowded
// the world. Each pair (low < high) is listed once, ascending by (low, high), and only where
// ContactMatrix::PlacesTouch says the opposite.
struct ContactPlaces {
    std::vector<ContactMatrix::Place> places;
    std::vector<ContactRows::Pair> touching;  // touch, though their places and reaches say not
    std::vector<ContactRows::Pair> apart;     // do not touch, though their places or reaches say so
    friend bool operator==(const ContactPlaces&, const ContactPlaces&) = default;
};

}  // namespace tirhan
