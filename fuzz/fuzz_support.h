// What the harnesses share: a stop that names the broken promise, scratch files of this process,
// and a field-by-field comparison of two worlds.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sim/world.h"

namespace tirhan::fuzz {

// Stops the run: libFuzzer saves the input that got here as a crash.
[[noreturn]] inline void Fail(const std::string& what) {
    std::fprintf(stderr, "\n*** %s\n", what.c_str());
    std::abort();
}

inline void Expect(bool condition, const std::string& what) {
    if (!condition) {
        Fail(what);
    }
}

inline void ExpectNoFaults(const std::vector<std::string>& faults, const std::string& when) {
    if (!faults.empty()) {
        std::string text = when + ":";
        for (const std::string& fault : faults) {
            text += "\n    " + fault;
        }
        Fail(text);
    }
}

// A file name of this process in the temporary folder (the loader reads files by name); the files
// go when the process ends normally.
inline std::string ScratchFile(const std::string& name) {
    static const std::string folder = [] {
        const char* shm = "/dev/shm";
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::is_directory(shm, ec)
                                               ? std::filesystem::path(shm)
                                               : std::filesystem::temp_directory_path();
        return (base / ("tirhan-fuzz-" + std::to_string(getpid()))).string();
    }();
    static const bool made = [] {
        std::filesystem::create_directories(folder);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        });
        return true;
    }();
    (void)made;
    return folder + "/" + name;
}

inline void WriteBytes(const std::string& fileName, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    Expect(out.good(), "cannot write the scratch file " + fileName);
}

inline std::string ReadBytes(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    Expect(in.is_open(), "cannot read " + fileName);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool SameBits(Extended a, Extended b) {
    return std::memcmp(&a, &b, 10) == 0;
}

// The first field in which two worlds differ (floats bit for bit; the collision pass's scratch
// memory and the step lock are no part of the world), or an empty text when they are the same.
inline std::string WorldDifference(const World& a, const World& b) {
    if (a.Creatures.size() != b.Creatures.size()) {
        return "Creatures sizes " + std::to_string(a.Creatures.size()) + " and " +
               std::to_string(b.Creatures.size());
    }
    for (std::size_t i = 0; i < a.Creatures.size(); ++i) {
        // The velocities by their bits alone: a NaN, which an experiment file may bring back,
        // is not equal to itself.
        Creature x = a.Creatures[i];
        Creature y = b.Creatures[i];
        const bool sameVelocities = SameBits(x.VX, y.VX) && SameBits(x.VY, y.VY);
        x.VX = x.VY = y.VX = y.VY = 0;
        if (!sameVelocities || !(x == y)) {
            return "creature " + std::to_string(i);
        }
    }
    if (a.DangerFlags != b.DangerFlags) {
        return "DangerFlags";
    }
    if (!(a.Contacts == b.Contacts)) {
        return "contact marks";
    }
#define TIRHAN_FUZZ_SAME(f) \
    if (!(a.f == b.f)) {    \
        return #f;          \
    }
    TIRHAN_FUZZ_SAME(CreatureCount)
    TIRHAN_FUZZ_SAME(WorldActive)
    TIRHAN_FUZZ_SAME(MaxSize)
    TIRHAN_FUZZ_SAME(FoodStock)
    TIRHAN_FUZZ_SAME(FoodCountdown)
    TIRHAN_FUZZ_SAME(FoodPeriod)
    TIRHAN_FUZZ_SAME(FoodGrowth)
    TIRHAN_FUZZ_SAME(CreaturesFeed)
    TIRHAN_FUZZ_SAME(CreatureAppetite)
    TIRHAN_FUZZ_SAME(StarveTime)
    TIRHAN_FUZZ_SAME(StrictHalving)
    TIRHAN_FUZZ_SAME(MutationAmplitude)
    TIRHAN_FUZZ_SAME(MonstersFeed)
    TIRHAN_FUZZ_SAME(MonsterAppetite)
    TIRHAN_FUZZ_SAME(MonsterAppetiteNow)
    TIRHAN_FUZZ_SAME(CurveLeft)
    TIRHAN_FUZZ_SAME(CurvePeak)
    TIRHAN_FUZZ_SAME(CurveRight)
    TIRHAN_FUZZ_SAME(CurveBreak)
    TIRHAN_FUZZ_SAME(DeathCount)
    TIRHAN_FUZZ_SAME(DayClock)
    TIRHAN_FUZZ_SAME(MonsterClock)
    TIRHAN_FUZZ_SAME(MonsterX)
    TIRHAN_FUZZ_SAME(SoundOn)
    TIRHAN_FUZZ_SAME(ShowPalette)
    TIRHAN_FUZZ_SAME(SourceDir)
    TIRHAN_FUZZ_SAME(Menu)
    TIRHAN_FUZZ_SAME(Rng.State())
    TIRHAN_FUZZ_SAME(TicksSinceSeeding)
#undef TIRHAN_FUZZ_SAME
    if (!SameBits(a.SlopeLeft, b.SlopeLeft) || !SameBits(a.BaseLeft, b.BaseLeft) ||
        !SameBits(a.SlopeRight, b.SlopeRight) || !SameBits(a.BaseRight, b.BaseRight)) {
        return "survival lines";
    }
    return "";
}

}  // namespace tirhan::fuzz
