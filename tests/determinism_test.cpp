// A fixed world stepped for many ticks must give the same planet file, byte for byte, in every
// build: optimised or not, with or without sanitizers, today and after any rework of the passes.
// A deliberate change of behaviour changes the fingerprint; anything else that does is a fault.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "persist/planet_file.h"
#include "sim/simulation.h"
#include "test_support.h"
#include "tests/seeded_world.h"

namespace tirhan {
namespace {

std::uint64_t Fnv1a(const std::string& bytes) {
    std::uint64_t h = 0xCBF29CE484222325ULL;
    for (unsigned char c : bytes) {
        h = (h ^ c) * 0x100000001B3ULL;
    }
    return h;
}

std::string PlanetBytes(const World& w) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("tirhan-determinism-" +
                       std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".yelt");
    EXPECT_FALSE(SaveWorld(w, path.string()).has_value());
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    return bytes;
}

struct Fingerprint {
    const char* name;
    int total;      // creatures seeded, spread evenly over the colours
    bool strict;    // strict halving
    bool monsters;  // "Показывать Чудищ"
    int ticks;
    std::uint64_t fnv;  // of the planet file after the run
};
void PrintTo(const Fingerprint& f, std::ostream* os) {
    *os << f.name;
}

class DeterminismTest : public ::testing::TestWithParam<Fingerprint> {};

TEST_P(DeterminismTest, SteppedWorldHasItsFingerprint) {
    const Fingerprint& f = GetParam();
    World w = testing::SeededWorld({.total = f.total,
                                    .strict = f.strict,
                                    .food = 400,
                                    .underwater = true,
                                    .monsters = f.monsters});
    testing::RecordingHost host;
    host.seed = 7;
    for (int t = 0; t < f.ticks; ++t) {
        RunTick(w, host);
    }
    EXPECT_EQ(Fnv1a(PlanetBytes(w)), f.fnv)
        << "creatures " << w.CreatureCount << ", deaths " << w.DeathCount;
}

INSTANTIATE_TEST_SUITE_P(
    Worlds, DeterminismTest,
    ::testing::Values(Fingerprint{"Default96", 96, true, true, 20000, 11147133397973099571ULL},
                      Fingerprint{"Crowded480", 480, false, false, 3000, 17840418005750294852ULL}));

}  // namespace
}  // namespace tirhan
