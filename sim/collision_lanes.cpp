#include "sim/collision_lanes.h"

#include <algorithm>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace tirhan::lanes {

namespace {

#if defined(__SSE2__)
// The pairs of `slot` with the candidates q + k for each set bit k of `lanes`.
template <class Layout>
void AddLanes(const Layout& p, std::size_t slot, std::size_t q, unsigned lanes,
              std::vector<std::uint32_t>& bounces) {
    for (; lanes != 0; lanes &= lanes - 1) {
        const std::size_t other = q + static_cast<std::size_t>(__builtin_ctz(lanes));
        const auto a = static_cast<std::uint32_t>(p.index[slot]);
        const auto b = static_cast<std::uint32_t>(p.index[other]);
        bounces.push_back(PairKey(std::min(a, b), std::max(a, b)));
    }
}

// --- The packed layout: 4·(dx² + dy²) > 9·(sum of radii)² in 32-bit lanes -----------------------

// The lanes of one width: the creature in a slot as every lane holds it, and which candidates of a
// group of lanes are close now and were not touching. Their vectors stay inside: the visit below
// only hands them on by reference, so it needs no processor features of its own. Four lanes of
// SSE2, which every x86-64 processor has: the radii stay sixteen bits wide until the sum is
// squared.
struct PackedLanes4 {
    static constexpr unsigned kLanes = 4;
    struct Slot {
        __m128i centre, oldCentre, size, oldSize, index, reach, placed;
    };
    static void Set(Slot& a, const Packed& p, std::size_t slot) {
        a.centre = _mm_set1_epi32(static_cast<int>(p.centre[slot]));
        a.oldCentre = _mm_set1_epi32(static_cast<int>(p.oldCentre[slot]));
        a.size = _mm_set1_epi16(p.size[slot]);
        a.oldSize = _mm_set1_epi16(p.oldSize[slot]);
        a.index = _mm_set1_epi32(p.index[slot]);
        a.reach = _mm_set1_epi32(p.reach[slot]);
        a.placed = _mm_set1_epi32(p.oldSize[slot] >= 0 ? -1 : 0);
    }
    // Far lanes: 4·(dx² + dy²) > 9·(sum of radii)², dx² + dy² by one multiply-add.
    static __m128i Far(__m128i centre, __m128i otherCentre, __m128i size, __m128i otherSize) {
        const __m128i d = _mm_sub_epi16(centre, otherCentre);
        const __m128i distance = _mm_madd_epi16(d, d);
        const __m128i k = _mm_unpacklo_epi16(_mm_add_epi16(size, otherSize), _mm_setzero_si128());
        const __m128i k2 = _mm_madd_epi16(k, k);
        const __m128i nine = _mm_add_epi32(_mm_slli_epi32(k2, 3), k2);
        return _mm_cmpgt_epi32(_mm_slli_epi32(distance, 2), nine);
    }
    static __m128i Load(const void* at) { return _mm_loadu_si128(static_cast<const __m128i*>(at)); }
    // The candidates q … q + 3 that bounce with `a`, as bits.
    static unsigned Bouncing(const Packed& p, std::size_t q, const Slot& a) {
        const __m128i size = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&p.size[q]));
        const __m128i oldSize = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&p.oldSize[q]));
        const __m128i farNow = Far(Load(&p.centre[q]), a.centre, size, a.size);
        const __m128i farBefore = Far(Load(&p.oldCentre[q]), a.oldCentre, oldSize, a.oldSize);
        const __m128i placed16 = _mm_cmpgt_epi16(oldSize, _mm_set1_epi16(-1));
        const __m128i placed = _mm_and_si128(_mm_unpacklo_epi16(placed16, placed16), a.placed);
        const __m128i covered = _mm_or_si128(_mm_cmpgt_epi32(Load(&p.reach[q]), a.index),
                                             _mm_cmpgt_epi32(a.reach, Load(&p.index[q])));
        const __m128i touching = _mm_or_si128(covered, _mm_andnot_si128(farBefore, placed));
        return static_cast<unsigned>(
                   _mm_movemask_ps(_mm_castsi128_ps(_mm_or_si128(farNow, touching)))) ^
               0xFu;
    }
};

// Eight lanes, where the processor has AVX2: the radii widened to 32 bits as they are loaded.
struct PackedLanes8 {
    static constexpr unsigned kLanes = 8;
    struct Slot {
        __m256i centre, oldCentre, size, oldSize, index, reach, placed;
    };
    __attribute__((target("avx2"))) static void Set(Slot& a, const Packed& p, std::size_t slot) {
        a.centre = _mm256_set1_epi32(static_cast<int>(p.centre[slot]));
        a.oldCentre = _mm256_set1_epi32(static_cast<int>(p.oldCentre[slot]));
        a.size = _mm256_set1_epi32(p.size[slot]);
        a.oldSize = _mm256_set1_epi32(p.oldSize[slot]);
        a.index = _mm256_set1_epi32(p.index[slot]);
        a.reach = _mm256_set1_epi32(p.reach[slot]);
        a.placed = _mm256_set1_epi32(p.oldSize[slot] >= 0 ? -1 : 0);
    }
    __attribute__((target("avx2"))) static __m256i Far(__m256i centre, __m256i otherCentre,
                                                       __m256i size, __m256i otherSize) {
        const __m256i d = _mm256_sub_epi16(centre, otherCentre);
        const __m256i distance = _mm256_madd_epi16(d, d);
        const __m256i k = _mm256_add_epi32(size, otherSize);
        const __m256i k2 = _mm256_mullo_epi32(k, k);
        const __m256i nine = _mm256_add_epi32(_mm256_slli_epi32(k2, 3), k2);
        return _mm256_cmpgt_epi32(_mm256_slli_epi32(distance, 2), nine);
    }
    __attribute__((target("avx2"))) static __m256i Load(const void* at) {
        return _mm256_loadu_si256(static_cast<const __m256i*>(at));
    }
    __attribute__((target("avx2"))) static __m256i LoadSizes(const std::int16_t* at) {
        return _mm256_cvtepi16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)));
    }
    __attribute__((target("avx2"))) static unsigned Bouncing(const Packed& p, std::size_t q,
                                                             const Slot& a) {
        const __m256i size = LoadSizes(&p.size[q]);
        const __m256i oldSize = LoadSizes(&p.oldSize[q]);
        const __m256i farNow = Far(Load(&p.centre[q]), a.centre, size, a.size);
        const __m256i farBefore = Far(Load(&p.oldCentre[q]), a.oldCentre, oldSize, a.oldSize);
        const __m256i placed =
            _mm256_and_si256(_mm256_cmpgt_epi32(oldSize, _mm256_set1_epi32(-1)), a.placed);
        const __m256i covered = _mm256_or_si256(_mm256_cmpgt_epi32(Load(&p.reach[q]), a.index),
                                                _mm256_cmpgt_epi32(a.reach, Load(&p.index[q])));
        const __m256i touching = _mm256_or_si256(covered, _mm256_andnot_si256(farBefore, placed));
        return static_cast<unsigned>(
                   _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_or_si256(farNow, touching)))) ^
               0xFFu;
    }
};

// The packed visit over lanes L; inlined into each width's own function, which carries the
// processor features L needs.
template <class L>
[[gnu::always_inline]] inline std::size_t VisitPackedWith(const Packed& p, std::size_t slot,
                                                          std::size_t from, std::size_t end,
                                                          std::int64_t right,
                                                          std::vector<std::uint32_t>& bounces) {
    typename L::Slot a;
    L::Set(a, p, slot);
    std::size_t q = from;
    for (; q < end; q += L::kLanes) {
        if (static_cast<std::int64_t>(p.centre[q] & 0xFFFF) > right) {
            break;
        }
        unsigned lanes = L::Bouncing(p, q, a);
        if (end - q < L::kLanes) {
            lanes &= (1u << (end - q)) - 1;
        }
        AddLanes(p, slot, q, lanes, bounces);
    }
    return std::min(q, end) - std::min(from, end);
}

std::size_t VisitPacked4(const Packed& p, std::size_t slot, std::size_t from, std::size_t end,
                         std::int64_t right, std::vector<std::uint32_t>& bounces) {
    return VisitPackedWith<PackedLanes4>(p, slot, from, end, right, bounces);
}

__attribute__((target("avx2"))) std::size_t VisitPacked8(const Packed& p, std::size_t slot,
                                                         std::size_t from, std::size_t end,
                                                         std::int64_t right,
                                                         std::vector<std::uint32_t>& bounces) {
    return VisitPackedWith<PackedLanes8>(p, slot, from, end, right, bounces);
}

// --- The wide layout: the same test in double precision ------------------------------------------
// Within the exact bound (|x|, |y| < 2^20) a difference of coordinates is below 2^21 and fits 32
// bits; 4·(dx² + dy²) < 2^45 and 9·(sum of radii)² < 2^38 are whole numbers that a double holds
// exactly, and every product and sum on the way is exact too. So the comparison of the two decides
// exactly what the 64-bit integer test decides.

// The sign bits of four 32-bit lanes.
unsigned Bits(__m128i mask) {
    return static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(mask)));
}

// Lanes that touch by place (both placed at the last pass and close there) or by reach need no
// test of where they are now, and in a crowd of huge creatures that is nearly every lane: so the
// wide visits test the places first, the reaches next, and where the creatures are now only for
// lanes that still could bounce.

// The lanes of one width: how a group of coordinates is loaded, and which of its lanes are far.
// Two lanes of SSE2, which every x86-64 processor has.
struct WideLanes2 {
    static constexpr unsigned kLanes = 2;
    static __m128i Load(const std::int32_t* v, std::size_t q) {
        return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(v + q));
    }
    // Far lanes as bits: 4·(dx² + dy²) > 9·k².
    static unsigned Far(__m128i dx, __m128i dy, __m128i k) {
        const __m128d x = _mm_cvtepi32_pd(dx);
        const __m128d y = _mm_cvtepi32_pd(dy);
        const __m128d s = _mm_cvtepi32_pd(k);
        const __m128d distance =
            _mm_mul_pd(_mm_set1_pd(4.0), _mm_add_pd(_mm_mul_pd(x, x), _mm_mul_pd(y, y)));
        const __m128d contact = _mm_mul_pd(_mm_set1_pd(9.0), _mm_mul_pd(s, s));
        return static_cast<unsigned>(_mm_movemask_pd(_mm_cmpgt_pd(distance, contact)));
    }
};

// Four lanes, where the processor has AVX2.
struct WideLanes4 {
    static constexpr unsigned kLanes = 4;
    __attribute__((target("avx2"))) static __m128i Load(const std::int32_t* v, std::size_t q) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(v + q));
    }
    __attribute__((target("avx2"))) static unsigned Far(__m128i dx, __m128i dy, __m128i k) {
        const __m256d x = _mm256_cvtepi32_pd(dx);
        const __m256d y = _mm256_cvtepi32_pd(dy);
        const __m256d s = _mm256_cvtepi32_pd(k);
        const __m256d distance = _mm256_mul_pd(
            _mm256_set1_pd(4.0), _mm256_add_pd(_mm256_mul_pd(x, x), _mm256_mul_pd(y, y)));
        const __m256d contact = _mm256_mul_pd(_mm256_set1_pd(9.0), _mm256_mul_pd(s, s));
        return static_cast<unsigned>(
            _mm256_movemask_pd(_mm256_cmp_pd(distance, contact, _CMP_GT_OQ)));
    }
};

// The wide visit over lanes L; inlined into each width's own function, which carries the
// processor features L needs.
template <class L>
[[gnu::always_inline]] inline std::size_t VisitWideWith(const Wide& p, std::size_t slot,
                                                        std::size_t from, std::size_t end,
                                                        std::int64_t right,
                                                        std::vector<std::uint32_t>& bounces) {
    constexpr unsigned kAll = (1u << L::kLanes) - 1;
    const __m128i aX = _mm_set1_epi32(p.x[slot]);
    const __m128i aY = _mm_set1_epi32(p.y[slot]);
    const __m128i aSize = _mm_set1_epi32(p.size[slot]);
    const __m128i aOldX = _mm_set1_epi32(p.oldX[slot]);
    const __m128i aOldY = _mm_set1_epi32(p.oldY[slot]);
    const __m128i aOldSize = _mm_set1_epi32(p.oldSize[slot]);
    const __m128i aIndex = _mm_set1_epi32(p.index[slot]);
    const __m128i aReach = _mm_set1_epi32(p.reach[slot]);
    const unsigned aPlaced = p.oldSize[slot] >= 0 ? kAll : 0u;
    // The arrays' starts held apart from the vectors, which the bounces could otherwise alias.
    const std::int32_t* const x = p.x.data();
    const std::int32_t* const y = p.y.data();
    const std::int32_t* const size = p.size.data();
    const std::int32_t* const oldX = p.oldX.data();
    const std::int32_t* const oldY = p.oldY.data();
    const std::int32_t* const oldSizes = p.oldSize.data();
    const std::int32_t* const index = p.index.data();
    const std::int32_t* const reach = p.reach.data();
    std::size_t q = from;
    for (; q < end; q += L::kLanes) {
        if (x[q] > right) {
            break;
        }
        const unsigned valid = end - q < L::kLanes ? (1u << (end - q)) - 1 : kAll;
        const __m128i oldSize = L::Load(oldSizes, q);
        unsigned touching = Bits(_mm_cmpgt_epi32(oldSize, _mm_set1_epi32(-1))) & aPlaced;
        if (touching != 0) {
            touching &=
                ~L::Far(_mm_sub_epi32(L::Load(oldX, q), aOldX),
                        _mm_sub_epi32(L::Load(oldY, q), aOldY), _mm_add_epi32(oldSize, aOldSize));
        }
        if ((touching & valid) == valid) {
            continue;
        }
        touching |= Bits(_mm_or_si128(_mm_cmpgt_epi32(L::Load(reach, q), aIndex),
                                      _mm_cmpgt_epi32(aReach, L::Load(index, q)))) &
                    kAll;
        if ((touching & valid) == valid) {
            continue;
        }
        const unsigned farNow =
            L::Far(_mm_sub_epi32(L::Load(x, q), aX), _mm_sub_epi32(L::Load(y, q), aY),
                   _mm_add_epi32(L::Load(size, q), aSize));
        const unsigned lanes = ~(farNow | touching) & valid;
        if (lanes != 0) {
            AddLanes(p, slot, q, lanes, bounces);
        }
    }
    return std::min(q, end) - std::min(from, end);
}

std::size_t VisitWide2(const Wide& p, std::size_t slot, std::size_t from, std::size_t end,
                       std::int64_t right, std::vector<std::uint32_t>& bounces) {
    return VisitWideWith<WideLanes2>(p, slot, from, end, right, bounces);
}

__attribute__((target("avx2"))) std::size_t VisitWide4(const Wide& p, std::size_t slot,
                                                       std::size_t from, std::size_t end,
                                                       std::int64_t right,
                                                       std::vector<std::uint32_t>& bounces) {
    return VisitWideWith<WideLanes4>(p, slot, from, end, right, bounces);
}

bool HasAvx2() {
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2;
}
#endif

}  // namespace

Visit<Packed> ChoosePacked([[maybe_unused]] SweepLanes lanes) {
#if defined(__SSE2__)
    return HasAvx2() && lanes == SweepLanes::kWidest ? VisitPacked8 : VisitPacked4;
#else
    return nullptr;
#endif
}

Visit<Wide> ChooseWide([[maybe_unused]] SweepLanes lanes) {
#if defined(__SSE2__)
    return HasAvx2() && lanes == SweepLanes::kWidest ? VisitWide4 : VisitWide2;
#else
    return nullptr;
#endif
}

}  // namespace tirhan::lanes
