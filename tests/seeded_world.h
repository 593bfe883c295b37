// The seeded world that tests and benchmarks start from: `total` creatures spread evenly over the
// 48 colours (creature i of colour i % 48), seeded as the start dialog seeds them, with a fixed
// seed for the generator. The core alone, no test framework: the benchmarks use it too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "sim/simulation.h"

namespace tirhan::testing {

struct Seeding {
    int total = 96;
    bool strict = true;  // StrictHalving while seeding (the sizes depend on it)
    Word maxSize = 15;
    Word food = 100;
    Word foodPeriod = 50;
    Word foodGrowth = 1;
    std::uint64_t seed = 7;  // what the host's clock gives the generator
    // The view's menu marks that change what a tick draws and removes.
    bool underwater = false;  // N5 "Показывать подводный мир"
    bool monsters = true;     // N30 "Показывать Чудищ"
};

namespace seeded_world_detail {

// A host that only gives the seed: seeding asks for nothing else.
class SeedingHost final : public WorldHost {
public:
    explicit SeedingHost(std::uint64_t seed) : seed_(seed) {}
    void PlayCue(const std::string&) override {}
    void ShowExtinctionNotice() override {}
    void LoadDaytimePictures(bool) override {}
    std::uint64_t ClockSeed() override { return seed_; }

private:
    std::uint64_t seed_;
};

}  // namespace seeded_world_detail

// The program's start world (the other menu marks as the program starts), then SeedWorld.
inline World SeededWorld(const Seeding& s) {
    World w = ProgramStartWorld();
    w.StrictHalving = s.strict ? 1 : 0;
    ColorCounts counts{};
    for (int i = 0; i < s.total; ++i) {
        ++counts[static_cast<std::size_t>(i % kColorCount)];
    }
    seeded_world_detail::SeedingHost host(s.seed);
    SeedWorld(w, host, s.maxSize, counts, s.food, s.foodPeriod, s.foodGrowth);
    w.Menu.N5 = s.underwater;
    w.Menu.N30 = s.monsters;
    return w;
}

}  // namespace tirhan::testing
