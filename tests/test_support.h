// Shared fixtures of the simulation tests: a host that records what the passes ask of the program
// around them, a sink that records what the drawing step names, and small hand-built worlds.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "sim/simulation.h"

namespace tirhan::testing {

inline constexpr std::uint64_t kFixedSeed = 1234567;
inline const std::string kSourceDir = "/planet/Source/";
inline const std::string kFoodCue = kSourceDir + "Food.wav";
inline const std::string kDivCue = kSourceDir + "Div.wav";
inline const std::string kGoCue = kSourceDir + "Go.wav";

// Records every call of the simulation into the program around it. When `world` is set, each cue
// and each extinction notice also records the state of that world at the moment of the call.
class RecordingHost : public WorldHost {
public:
    struct Cue {
        std::string file;
        int countAtCue = -1;
        std::uint64_t rngStateAtCue = 0;
    };
    struct Notice {
        int countAtNotice = -1;
        int activeAtNotice = -1;
        int deathsAtNotice = -1;
    };

    explicit RecordingHost(World* watched = nullptr) : world(watched) {}

    void PlayCue(const std::string& fileName) override {
        Cue cue{fileName, -1, 0};
        if (world != nullptr) {
            cue.countAtCue = world->CreatureCount;
            cue.rngStateAtCue = world->Rng.State();
        }
        cues.push_back(cue);
    }

    void ShowExtinctionNotice() override {
        Notice notice;
        if (world != nullptr) {
            notice.countAtNotice = world->CreatureCount;
            notice.activeAtNotice = world->WorldActive;
            notice.deathsAtNotice = world->DeathCount;
        }
        notices.push_back(notice);
        if (onNotice && world != nullptr) {
            onNotice(*world);
        }
    }

    void LoadDaytimePictures(bool day) override { pictureLoads.push_back(day); }

    std::uint64_t ClockSeed() override {
        ++clockSeedCalls;
        return seed;
    }

    std::vector<std::string> CueFiles() const {
        std::vector<std::string> files;
        for (const Cue& cue : cues) {
            files.push_back(cue.file);
        }
        return files;
    }

    World* world = nullptr;
    std::uint64_t seed = kFixedSeed;
    std::function<void(World&)> onNotice;  // run while the extinction notice is "open"

    std::vector<Cue> cues;
    std::vector<Notice> notices;
    std::vector<bool> pictureLoads;
    int clockSeedCalls = 0;
};

// Records what the drawing step names, one readable line per call: "begin", "disc c<colour>",
// "eaten <frame> at <left>,<top>", "monster <frame> at <left>,<top>", "end".
class RecordingSink : public DrawingSink {
public:
    void BeginScene(const World& w) override {
        calls.push_back("begin");
        if (onBegin) {
            onBegin(w);
        }
    }
    void Disc(const Creature& c) override { calls.push_back("disc c" + std::to_string(c.Color)); }
    void EatenFrame(int frame, int left, int top) override {
        calls.push_back("eaten " + At(frame, left, top));
    }
    void Monster(int frame, int left, int top) override {
        calls.push_back("monster " + At(frame, left, top));
    }
    void EndScene(const World& w) override {
        calls.push_back("end");
        if (onEnd) {
            onEnd(w);
        }
    }

    int Scenes() const { return static_cast<int>(std::count(calls.begin(), calls.end(), "begin")); }

    std::vector<std::string> calls;
    std::function<void(const World&)> onBegin;  // run at every BeginScene
    std::function<void(const World&)> onEnd;    // run at every EndScene

private:
    static std::string At(int frame, int left, int top) {
        return std::to_string(frame) + " at " + std::to_string(left) + "," + std::to_string(top);
    }
};

inline Creature MakeCreature(std::int32_t x, std::int32_t y, Extended vx, Extended vy, Word size,
                             Word color = 0, Word hungerClock = 1000) {
    Creature c;
    c.X = x;
    c.Y = y;
    c.VX = vx;
    c.VY = vy;
    c.Size = size;
    c.Color = color;
    c.HungerClock = hungerClock;
    return c;
}

// The seeded settings, the default curve with its lines, and the given creatures with consistent
// arrays: danger flags 0, every contact mark 0, CreatureCount n, WorldActive 1.
inline World MakeWorld(const std::vector<Creature>& creatures) {
    World w = ProgramStartWorld();
    w.Creatures = creatures;
    w.DangerFlags.assign(creatures.size(), 0);
    w.Contacts.Resize(creatures.size());
    w.CreatureCount = static_cast<Word>(creatures.size());
    w.WorldActive = 1;
    w.MaxSize = 15;
    w.FoodStock = 0;
    w.FoodPeriod = 50;
    w.FoodGrowth = 1;
    w.CreaturesFeed = 1;
    w.CreatureAppetite = 1;
    w.StarveTime = 2000;
    w.StrictHalving = 1;
    w.MutationAmplitude = 1;
    w.MonstersFeed = 1;
    w.MonsterAppetite = 15;
    w.MonsterAppetiteNow = 15;
    w.CurveLeft = 4;
    w.CurvePeak = 27;
    w.CurveRight = 4;
    w.CurveBreak = 23;
    UpdateSurvivalLines(w);
    w.MonsterClock = 100;
    w.SourceDir = kSourceDir;
    return w;
}

inline void SetCurve(World& w, Word left, Word peak, Word right, Word breakColor) {
    w.CurveLeft = left;
    w.CurvePeak = peak;
    w.CurveRight = right;
    w.CurveBreak = breakColor;
    UpdateSurvivalLines(w);
}

// The ten value bytes of an extended float.
inline bool SameBits(Extended a, Extended b) {
    return std::memcmp(&a, &b, 10) == 0;
}

inline ::testing::AssertionResult SameCreature(const Creature& a, const Creature& b) {
    if (a == b && SameBits(a.VX, b.VX) && SameBits(a.VY, b.VY)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "creature (" << a.X << "," << a.Y << " v " << static_cast<double>(a.VX) << ","
           << static_cast<double>(a.VY) << " c" << a.Color << " s" << a.Size << " h"
           << a.HungerClock << " f" << a.EatenFrame << " p" << a.EatenPhase << ") vs (" << b.X
           << "," << b.Y << " v " << static_cast<double>(b.VX) << "," << static_cast<double>(b.VY)
           << " c" << b.Color << " s" << b.Size << " h" << b.HungerClock << " f" << b.EatenFrame
           << " p" << b.EatenPhase << ")";
}

// Every field of two worlds, floats bit for bit.
inline ::testing::AssertionResult SameWorld(const World& a, const World& b) {
    if (a.Creatures.size() != b.Creatures.size()) {
        return ::testing::AssertionFailure()
               << "Creatures sizes " << a.Creatures.size() << " vs " << b.Creatures.size();
    }
    for (std::size_t i = 0; i < a.Creatures.size(); ++i) {
        if (auto r = SameCreature(a.Creatures[i], b.Creatures[i]); !r) {
            return r << " at index " << i;
        }
    }
    if (a.DangerFlags != b.DangerFlags) {
        return ::testing::AssertionFailure() << "DangerFlags differ";
    }
    if (!(a.Contacts == b.Contacts)) {
        return ::testing::AssertionFailure() << "Contacts differ";
    }
#define TIRHAN_SAME_FIELD(f)                                                               \
    if (!(a.f == b.f)) {                                                                   \
        return ::testing::AssertionFailure() << #f " differs: " << +a.f << " vs " << +b.f; \
    }
    TIRHAN_SAME_FIELD(CreatureCount)
    TIRHAN_SAME_FIELD(WorldActive)
    TIRHAN_SAME_FIELD(MaxSize)
    TIRHAN_SAME_FIELD(FoodStock)
    TIRHAN_SAME_FIELD(FoodCountdown)
    TIRHAN_SAME_FIELD(FoodPeriod)
    TIRHAN_SAME_FIELD(FoodGrowth)
    TIRHAN_SAME_FIELD(CreaturesFeed)
    TIRHAN_SAME_FIELD(CreatureAppetite)
    TIRHAN_SAME_FIELD(StarveTime)
    TIRHAN_SAME_FIELD(StrictHalving)
    TIRHAN_SAME_FIELD(MutationAmplitude)
    TIRHAN_SAME_FIELD(MonstersFeed)
    TIRHAN_SAME_FIELD(MonsterAppetite)
    TIRHAN_SAME_FIELD(MonsterAppetiteNow)
    TIRHAN_SAME_FIELD(CurveLeft)
    TIRHAN_SAME_FIELD(CurvePeak)
    TIRHAN_SAME_FIELD(CurveRight)
    TIRHAN_SAME_FIELD(CurveBreak)
    TIRHAN_SAME_FIELD(DeathCount)
    TIRHAN_SAME_FIELD(DayClock)
    TIRHAN_SAME_FIELD(MonsterClock)
    TIRHAN_SAME_FIELD(MonsterX)
    TIRHAN_SAME_FIELD(SoundOn)
    TIRHAN_SAME_FIELD(ShowPalette)
#undef TIRHAN_SAME_FIELD
    if (!SameBits(a.SlopeLeft, b.SlopeLeft) || !SameBits(a.BaseLeft, b.BaseLeft) ||
        !SameBits(a.SlopeRight, b.SlopeRight) || !SameBits(a.BaseRight, b.BaseRight)) {
        return ::testing::AssertionFailure() << "survival lines differ";
    }
    if (a.SourceDir != b.SourceDir) {
        return ::testing::AssertionFailure() << "SourceDir differs";
    }
    if (!(a.Menu == b.Menu)) {
        return ::testing::AssertionFailure() << "menu marks differ";
    }
    if (a.Rng.State() != b.Rng.State()) {
        return ::testing::AssertionFailure() << "random state differs";
    }
    return ::testing::AssertionSuccess();
}

// A random state whose next draws of random(2) give the wanted sequence; the search is short
// because each draw is a fair coin.
inline std::uint64_t StateForCoins(const std::vector<std::uint32_t>& coins) {
    for (std::uint64_t s = 1;; ++s) {
        Random r(s);
        bool ok = true;
        for (std::uint32_t coin : coins) {
            if (r.Below(2) != coin) {
                ok = false;
                break;
            }
        }
        if (ok) {
            return s;
        }
    }
}

}  // namespace tirhan::testing
