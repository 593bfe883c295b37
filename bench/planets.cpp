// Writes the large planets that bench/large_worlds.sh runs through `tirhan-sim run`:
//   spread-65535.yelt    65535 creatures seeded over the seeding area, every pair touching
//   division-65534.yelt  65534 such creatures, the first of them risen at full size: it divides
//                        in the first tick, bringing the population to 65535
//   starving-8000.yelt   8000 creatures of radius 1 with empty hunger clocks: all starve in the
//                        first tick
// Usage: tirhan_bench_planets FOLDER
#include <cstdio>
#include <string>

#include "persist/planet_file.h"
#include "sim/simulation.h"
#include "tests/seeded_world.h"

namespace {

using namespace tirhan;

// A default world (food 100, maximum size 15, strict halving) of `total` creatures spread evenly
// over the 48 colours.
World Seeded(int total) {
    return testing::SeededWorld({.total = total});
}

bool Save(const World& w, const std::string& path) {
    if (const auto error = SaveWorld(w, path)) {
        std::fprintf(stderr, "%s\n", error->Message().c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tirhan_bench_planets FOLDER\n");
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";

    const World spread = Seeded(65535);

    World division = Seeded(65534);
    Creature& parent = division.Creatures[0];
    parent.Y = 300;  // above the rise line, far from the danger zone
    parent.Size = division.MaxSize;
    division.DangerFlags[0] = 1;  // it has been down: rising, it divides

    World starving = Seeded(8000);
    for (Creature& c : starving.Creatures) {
        c.Size = 1;
        c.HungerClock = 0;
    }

    const bool saved = Save(spread, folder + "spread-65535.yelt") &&
                       Save(division, folder + "division-65534.yelt") &&
                       Save(starving, folder + "starving-8000.yelt");
    return saved ? 0 : 1;
}
