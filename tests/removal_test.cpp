// The removals of a pass are closed up as the walk goes (sim/walk.h). Held against the plain form,
// in which each removal moves everything behind it at once: over worlds where many creatures
// starve, are eaten at once, finish their being-eaten animation and divide in the same ticks, and
// where the last creature dies, both forms must tell the host the same calls with the same
// arguments, show it the same creatures at those moments, name the same things to draw and leave
// the same world.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "sim/simulation.h"
#include "sim/walk.h"
#include "tests/test_support.h"

namespace tirhan {
namespace {

using testing::MakeCreature;
using testing::MakeWorld;
using testing::RecordingHost;
using testing::SameWorld;

// One creature record as text, floats by their bits.
std::string Describe(const Creature& c) {
    unsigned char vx[10];
    unsigned char vy[10];
    std::memcpy(vx, &c.VX, sizeof vx);
    std::memcpy(vy, &c.VY, sizeof vy);
    std::string text = std::to_string(c.X) + "," + std::to_string(c.Y) + " v";
    char hex[3];
    for (const unsigned char* bytes : {vx, vy}) {
        for (int k = 0; k < 10; ++k) {
            std::snprintf(hex, sizeof hex, "%02x", bytes[k]);
            text += hex;
        }
        text += ' ';
    }
    return text + "c" + std::to_string(c.Color) + " s" + std::to_string(c.Size) + " h" +
           std::to_string(c.HungerClock) + " f" + std::to_string(c.EatenFrame) + " p" +
           std::to_string(c.EatenPhase);
}

// The creatures [0, end) with their danger flags, folded into one number.
std::uint64_t Digest(const World& w, std::size_t end) {
    std::uint64_t h = 0xCBF29CE484222325ULL;
    for (std::size_t k = 0; k < end; ++k) {
        for (const char ch : Describe(w.Creatures[k]) + "d" + std::to_string(w.DangerFlags[k])) {
            h = (h ^ static_cast<unsigned char>(ch)) * 0x100000001B3ULL;
        }
    }
    return h;
}

// Writes down every call of the passes, with what the host may read of the world at that
// moment: the count, the creature concerned and every creature before it; at a birth the whole
// population.
class CallLog final : public WorldHost {
public:
    explicit CallLog(const World& w) : w_(w) {}

    void PlayCue(const std::string& fileName) override {
        Line("cue " + fileName + " n" + std::to_string(w_.CreatureCount));
    }
    void ShowExtinctionNotice() override {
        Line("notice n" + std::to_string(w_.CreatureCount) + " a" + std::to_string(w_.WorldActive) +
             " d" + std::to_string(w_.DeathCount));
    }
    void LoadDaytimePictures(bool day) override { Line(day ? "day" : "night"); }
    void CreatureBorn(const World& w, Word parent, Word child) override {
        Line("born " + std::to_string(parent) + " " + std::to_string(child) + " n" +
             std::to_string(w.CreatureCount) + " " + Describe(w.Creatures[parent]) + " / " +
             Describe(w.Creatures[child]) + " all " + std::to_string(Digest(w, w.CreatureCount)));
    }
    void CreatureDied(const World& w, Word index, DeathCause cause) override {
        ++deaths[cause == DeathCause::Eaten ? 1 : 0];
        Line("died " + std::to_string(index) +
             (cause == DeathCause::Eaten ? " eaten" : " starved") + " n" +
             std::to_string(w.CreatureCount) + " " + Describe(w.Creatures[index]) + " before " +
             std::to_string(Digest(w, index)));
    }
    void CreatureAte(const World& w, Word index) override {
        Line("ate " + std::to_string(index) + " n" + std::to_string(w.CreatureCount) + " " +
             Describe(w.Creatures[index]));
    }

    void Line(std::string text) { lines.push_back(std::move(text)); }

    std::vector<std::string> lines;
    int deaths[2] = {0, 0};  // starved, eaten

private:
    const World& w_;
};

// Writes what the drawing step names into the same log.
class DrawLog final : public DrawingSink {
public:
    explicit DrawLog(CallLog& log) : log_(log) {}
    void BeginScene(const World& w) override {
        log_.Line("begin n" + std::to_string(w.CreatureCount));
    }
    void Disc(const Creature& c) override { log_.Line("disc " + Describe(c)); }
    void EatenFrame(int frame, int left, int top) override {
        log_.Line("eaten " + std::to_string(frame) + " " + std::to_string(left) + "," +
                  std::to_string(top));
    }
    void Monster(int frame, int left, int top) override {
        log_.Line("monster " + std::to_string(frame) + " " + std::to_string(left) + "," +
                  std::to_string(top));
    }
    void EndScene(const World& w) override {
        log_.Line("end n" + std::to_string(w.CreatureCount) + " d" + std::to_string(w.DeathCount));
    }

private:
    CallLog& log_;
};

// What each creature is set up to do in the first ticks.
enum Fate { kStarve, kInDanger, kAnimationEnds, kBeingEaten, kDivides, kOrdinary, kFates };

struct RemovalCase {
    const char* name;
    int creatures;
    int fate;  // one Fate for every creature, or kFates for a mix drawn at random
    bool monstersShown;
    bool drawn;  // "Ничего не рисовать" unticked
    int ticks;
    bool extinct;  // the last creature dies during the run
};
void PrintTo(const RemovalCase& c, std::ostream* os) {
    *os << c.name;
}

World Fated(const RemovalCase& rc) {
    World w = ProgramStartWorld();
    w.CreaturesFeed = 1;
    w.SourceDir = testing::kSourceDir;
    ColorCounts counts{};
    for (int k = 0; k < rc.creatures; ++k) {
        ++counts[k % kColorCount];
    }
    RecordingHost seeding;
    seeding.seed = 11;
    SeedWorld(w, seeding, 15, counts, 300, 3, 2);
    w.StarveTime = 3;  // the survivors of the first tick go on starving and eating
    w.MonsterAppetite = 3;
    if (rc.fate == kInDanger) {
        testing::SetCurve(w, 0, 0, 0, 23);  // every colour caught
    } else {
        testing::SetCurve(w, 1, 3, 0, 23);  // caught at once, or with chance 1/2 or 1/3
    }
    w.Menu.N30 = rc.monstersShown;
    w.Menu.N40 = !rc.drawn;
    w.Menu.N5 = true;
    Random fates(static_cast<std::uint64_t>(rc.creatures) * 31 + rc.fate);
    for (std::size_t k = 0; k < w.Creatures.size(); ++k) {
        Creature& c = w.Creatures[k];
        const int fate = rc.fate == kFates ? static_cast<int>(fates.Below(kFates)) : rc.fate;
        switch (fate) {
            case kStarve:
                c.Size = 1;
                c.HungerClock = 0;
                break;
            case kInDanger:
                c.Y = 450;
                break;
            case kAnimationEnds:
                c.EatenFrame = 13;
                c.EatenPhase = 1;
                break;
            case kBeingEaten:
                c.EatenFrame = static_cast<Word>(7 + fates.Below(7));
                c.EatenPhase = static_cast<Word>(fates.Below(2));
                break;
            case kDivides:
                c.Y = 200;
                c.Size = w.MaxSize;
                w.DangerFlags[k] = 1;
                break;
            default:
                break;
        }
    }
    return w;
}

class RemovalSweepTest : public ::testing::TestWithParam<RemovalCase> {
protected:
    void TearDown() override { SetRemovalSweep(RemovalSweep::kAsTheWalkGoes); }
};

TEST_P(RemovalSweepTest, TellsAndLeavesWhatEachRemovalAtOnceDoes) {
    const RemovalCase& rc = GetParam();
    World plain = Fated(rc);
    World swept = plain;
    CallLog plainLog(plain);
    CallLog sweptLog(swept);
    DrawLog plainDraw(plainLog);
    DrawLog sweptDraw(sweptLog);
    for (int t = 0; t < rc.ticks; ++t) {
        SetRemovalSweep(RemovalSweep::kEachAtOnce);
        RunTick(plain, plainLog, &plainDraw);
        SetRemovalSweep(RemovalSweep::kAsTheWalkGoes);
        RunTick(swept, sweptLog, &sweptDraw);
        ASSERT_TRUE(SameWorld(swept, plain)) << "after tick " << t;
        ASSERT_EQ(swept.Creatures.size(), swept.DangerFlags.size());
    }
    ASSERT_EQ(sweptLog.lines.size(), plainLog.lines.size());
    for (std::size_t k = 0; k < plainLog.lines.size(); ++k) {
        ASSERT_EQ(sweptLog.lines[k], plainLog.lines[k]) << "call " << k;
    }

    // The worlds did what they were built for.
    const bool mixed = rc.fate == kFates;
    EXPECT_GE(plainLog.deaths[0] + plainLog.deaths[1], rc.creatures / (mixed ? 5 : 1));
    if (mixed) {
        EXPECT_GT(plainLog.deaths[0], 0);
        EXPECT_GT(plainLog.deaths[1], 0);
        EXPECT_GT(plain.DeathCount, 0);
        int born = 0;
        for (const std::string& line : plainLog.lines) {
            born += line.rfind("born ", 0) == 0 ? 1 : 0;
        }
        EXPECT_GT(born, rc.creatures / 20);
    }
    if (rc.extinct) {
        EXPECT_EQ(plain.WorldActive, 0);
        EXPECT_EQ(plain.CreatureCount, 0);
        EXPECT_EQ(swept.Creatures.size(), 1u);  // the one stale entry
    } else {
        EXPECT_EQ(plain.WorldActive, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Worlds, RemovalSweepTest,
    ::testing::Values(
        RemovalCase{"MixedWithTheMonstersShown", 400, kFates, true, true, 12, false},
        // Eaten at once in the selection pass, between the divisions of the same pass.
        RemovalCase{"MixedWithTheMonstersHidden", 400, kFates, false, true, 12, false},
        RemovalCase{"MixedUndrawn", 300, kFates, false, false, 12, false},
        RemovalCase{"EveryoneStarves", 500, kStarve, true, true, 3, true},
        RemovalCase{"EveryoneIsEatenAtOnce", 300, kInDanger, false, true, 3, true},
        RemovalCase{"EveryAnimationEnds", 300, kAnimationEnds, true, true, 3, true}));

// A walk whose visits remove more than the creature visited: itself and then the one before it
// (which joins the gap from below and leaves a creature unvisited behind the walk), one not yet
// visited (which closes the gap first), then a birth by division.
TEST(RemovalSweepWalkTest, RemovalsBesideTheVisitedCreatureAgreeWithTheRemovalAtOnce) {
    std::vector<Creature> cs;
    for (int k = 0; k < 12; ++k) {
        cs.push_back(MakeCreature(40 + 30 * k, 100, 1, 1, 15, static_cast<Word>(k)));
    }
    const World start = MakeWorld(cs);
    auto walk = [](World& w, RecordingHost& host) {
        std::vector<int> visited;  // colours
        bool divided = false;
        WalkCreatures(w, [&](Word i) {
            const Word colour = w.Creatures[i].Color;
            visited.push_back(colour);
            switch (colour) {
                case 1:
                case 2:
                    KillCreature(w, host, i, 0);  // two in a row open the gap
                    return true;
                case 4:
                    KillCreature(w, host, i, 0);
                    KillCreature(w, host, static_cast<Word>(i - 1), 0);  // colour 3
                    return true;  // index i now holds colour 6: colour 5 is passed over
                case 6:
                    KillCreature(w, host, static_cast<Word>(i + 2), 0);  // colour 8
                    KillCreature(w, host, i, 0);
                    return true;
                case 9:
                    if (!divided) {
                        divided = true;
                        DivideCreature(w, host, i);
                    }
                    return false;
                default:
                    return false;
            }
        });
        return visited;
    };
    World plain = start;
    World swept = start;
    RecordingHost plainHost(&plain);
    RecordingHost sweptHost(&swept);
    SetRemovalSweep(RemovalSweep::kEachAtOnce);
    const std::vector<int> plainVisits = walk(plain, plainHost);
    SetRemovalSweep(RemovalSweep::kAsTheWalkGoes);
    const std::vector<int> sweptVisits = walk(swept, sweptHost);

    EXPECT_EQ(sweptVisits, plainVisits);
    ASSERT_EQ(plainVisits.size(), 11u);  // the newborn last, in whatever colour it mutated to
    EXPECT_EQ(std::vector<int>(plainVisits.begin(), plainVisits.end() - 1),
              (std::vector<int>{0, 1, 2, 3, 4, 6, 7, 9, 10, 11}));
    EXPECT_TRUE(SameWorld(swept, plain));
    EXPECT_EQ(plain.CreatureCount, 7);
    ASSERT_EQ(sweptHost.cues.size(), plainHost.cues.size());
    for (std::size_t k = 0; k < plainHost.cues.size(); ++k) {
        EXPECT_EQ(sweptHost.cues[k].file, plainHost.cues[k].file) << k;
        EXPECT_EQ(sweptHost.cues[k].countAtCue, plainHost.cues[k].countAtCue) << k;
    }
}

// Walks inside a walk. Visiting colour 3, with its gap open, the outer walk walks the same world
// (which removes colours 5 and 7, not reached yet) and another world (which removes 21 and 22 and,
// with its own gap open, colour 2 of the first world, at the index right before the other walk's
// gap: it must go from the first world, not into the other's gap); then it removes colour 3.
TEST(RemovalSweepWalkTest, WalksInsideAWalkAgreeWithTheRemovalAtOnce) {
    auto row = [](int n, int firstColour) {
        std::vector<Creature> cs;
        for (int k = 0; k < n; ++k) {
            cs.push_back(
                MakeCreature(40 + 30 * k, 100, 1, 1, 15, static_cast<Word>(firstColour + k)));
        }
        return MakeWorld(cs);
    };
    auto indexOf = [](const World& w, Word colour) {
        Word k = 0;
        while (w.Creatures[k].Color != colour) {
            ++k;
        }
        return k;
    };
    const World start = row(12, 0);
    const World otherStart = row(6, 20);
    auto walk = [&](World& w, World& other, RecordingHost& host) {
        std::vector<int> visited;  // colours
        auto removeIn = [&](World& in, Word i, std::initializer_list<Word> colours) {
            const Word colour = in.Creatures[i].Color;
            visited.push_back(colour);
            if (std::find(colours.begin(), colours.end(), colour) == colours.end()) {
                return false;
            }
            KillCreature(in, host, i, 0);
            return true;
        };
        WalkCreatures(w, [&](Word i) {
            if (w.Creatures[i].Color != 3) {
                return removeIn(w, i, {1, 8});
            }
            visited.push_back(3);
            WalkCreatures(w, [&](Word j) { return removeIn(w, j, {5, 7}); });
            WalkCreatures(other, [&](Word j) {
                if (other.Creatures[j].Color == 23) {
                    KillCreature(w, host, indexOf(w, 2), 0);  // index 1, right before j + 1
                }
                return removeIn(other, j, {21, 22});
            });
            KillCreature(w, host, indexOf(w, 3), 0);
            return true;
        });
        return visited;
    };
    World plain = start;
    World plainOther = otherStart;
    World swept = start;
    World sweptOther = otherStart;
    RecordingHost plainHost(&plain);
    RecordingHost sweptHost(&swept);
    SetRemovalSweep(RemovalSweep::kEachAtOnce);
    const std::vector<int> plainVisits = walk(plain, plainOther, plainHost);
    SetRemovalSweep(RemovalSweep::kAsTheWalkGoes);
    const std::vector<int> sweptVisits = walk(swept, sweptOther, sweptHost);

    EXPECT_EQ(sweptVisits, plainVisits);
    EXPECT_EQ(plainVisits, (std::vector<int>{0,  1,  2,  3,  0,  2,  3,  4,  5, 6, 7, 8,  9,
                                             10, 11, 20, 21, 22, 23, 24, 25, 6, 8, 9, 10, 11}));
    EXPECT_TRUE(SameWorld(swept, plain));
    EXPECT_TRUE(SameWorld(sweptOther, plainOther));
    EXPECT_EQ(plain.CreatureCount, 6);
    EXPECT_EQ(plainOther.CreatureCount, 4);
    EXPECT_EQ(sweptHost.CueFiles(), plainHost.CueFiles());
}

}  // namespace
}  // namespace tirhan
