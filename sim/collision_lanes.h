// The candidate tests of the collision sweep, several candidates at a time: for one creature,
// which of the candidates in a run of sweep slots are close now and were not touching. Two
// layouts of the same creatures (CollisionScratch): the packed one, sixteen-bit offsets in
// a small box, and the wide one, 32-bit coordinates anywhere within the exact bound.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "sim/bounces.h"
#include "sim/collision_scratch.h"
#include "sim/simulation.h"

namespace tirhan::lanes {

using Packed = CollisionScratch::Packed;
using Wide = CollisionScratch::Wide;

// The most candidates a test takes at once, and what the layouts' arrays are padded with so that a
// whole group of lanes can always be read.
inline constexpr std::size_t kPad = 8;

// Adds to `bounces` the pairs of the creature in `slot` with the candidates from slot `from` up to
// the end of its band `end`, and no further right than `right`, that are close now and were not
// touching: neither reach covers the pair, and the two were not both placed and close at the last
// pass. Lanes past `end` are masked; the scan stops at the first group that starts beyond `right`,
// and candidates in a group past `right` are far and fail the test anyway. Gives how many
// candidates it looked at.
template <class Layout>
using Visit = std::size_t (*)(const Layout& layout, std::size_t slot, std::size_t from,
                              std::size_t end, std::int64_t right,
                              std::vector<std::uint32_t>& bounces);

// The widest test the processor has, unless `lanes` asks for a narrower one: the packed layout
// eight (AVX2) or four (SSE2) candidates at a time, the wide layout four (AVX2) or two (SSE2).
// Null where the processor has no vector test; `lanes` kOne is never given here.
Visit<Packed> ChoosePacked(SweepLanes lanes);
Visit<Wide> ChooseWide(SweepLanes lanes);

}  // namespace tirhan::lanes
