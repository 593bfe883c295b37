// The observation kept in an experiment file: a run saved with its history and ancestry loads
// back as the same observation and goes on exactly as the saved one would; files written before
// the observation was kept load as before; a damaged section is refused whole, with its line and
// cause, leaving the world and the caller's record as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "observe/observation.h"
#include "observe/observing_host.h"
#include "persist/planet_file.h"
#include "sim/simulation.h"
#include "tests/seeded_world.h"
#include "tools/quiet_host.h"

#ifndef TIRHAN_FIXTURES
#error "TIRHAN_FIXTURES names the folder of the test files"
#endif

namespace tirhan {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kBudget = 32;  // small: the history thins itself many times

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find("\r\n", start);
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\r\n";
    }
    return text;
}

// A seeded world observed for `ticks` ticks, with a creature selected whenever none is: births,
// deaths of both kinds, dead ancestors and a dead selection are all in its accounts.
struct ObservedWorld {
    World world;
    Observation observation;
    QuietHost quiet;
    ObservingHost host{quiet, observation};

    explicit ObservedWorld(World w, std::size_t early = 0)
        : world(std::move(w)), observation(kBudget, early) {}

    void Run(int ticks) {
        for (int t = 0; t < ticks; ++t) {
            ASSERT_TRUE(RunObservedTick(world, host));
            if (!observation.SelectedIndex() && world.CreatureCount > 0) {
                observation.Select(world, static_cast<Word>(t % world.CreatureCount));
            }
        }
    }
};

World Seeded() {
    World w = testing::SeededWorld({.total = 96, .food = 400, .underwater = true});
    w.TicksSinceSeeding = 500;  // as after an earlier part of the run
    return w;
}

void ExpectSameAncestry(const Observation& a, const Observation& b, const World& w) {
    for (Word i = 0; i < w.CreatureCount; ++i) {
        const CreatureInfo x = a.InfoAt(i);
        const CreatureInfo y = b.InfoAt(i);
        EXPECT_EQ(x.id, y.id);
        EXPECT_EQ(x.generation, y.generation);
        EXPECT_EQ(x.ancestorColours, y.ancestorColours);
        EXPECT_EQ(x.children, y.children);
        EXPECT_EQ(x.bornTick, y.bornTick);
        EXPECT_EQ(x.meals, y.meals);
    }
    ASSERT_EQ(a.Selected().has_value(), b.Selected().has_value());
    if (a.Selected()) {
        EXPECT_EQ(a.Selected()->id, b.Selected()->id);
        EXPECT_EQ(a.Selected()->alive, b.Selected()->alive);
        EXPECT_EQ(a.Selected()->ancestorColours, b.Selected()->ancestorColours);
    }
    EXPECT_EQ(a.SelectedIndex(), b.SelectedIndex());
}

TEST(ObservationRecordTest, RoundTripRestoresTheObservationAndGoesOnExactly) {
    ObservedWorld saved(Seeded());
    saved.observation.Reset(saved.world);
    saved.Run(2500);
    const Observation& o = saved.observation;
    ASSERT_GT(o.SampleInterval(), 1u);  // thinned
    ASSERT_NE(o.Tick() % o.SampleInterval(), 0u) << "the latest sample should be off the grid";
    ASSERT_GT(o.AccountCount(), saved.world.CreatureCount);  // dead ancestors are kept

    const ObservationRecord record = o.Record();
    const std::string text = ExperimentFileText(saved.world, ContactForm::kChosen, &record);
    // The planet file comes first, byte for byte.
    const std::string planet = PlanetFileText(saved.world);
    ASSERT_EQ(text.compare(0, planet.size(), planet), 0);

    ObservedWorld loaded(ProgramStartWorld());
    std::optional<ObservationRecord> read;
    ASSERT_FALSE(LoadWorldFromText(loaded.world, text, "kept.yelt", &read));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, record);
    ASSERT_TRUE(loaded.observation.Adopt(*read, loaded.world));
    EXPECT_EQ(loaded.observation.History(), o.History());
    EXPECT_EQ(loaded.observation.SampleInterval(), o.SampleInterval());
    EXPECT_EQ(loaded.observation.Tick(), o.Tick());
    EXPECT_EQ(loaded.observation.StartTick(), 500u);
    EXPECT_EQ(loaded.observation.AccountCount(), o.AccountCount());
    ExpectSameAncestry(loaded.observation, o, loaded.world);
    // Saved again, the same bytes.
    const ObservationRecord again = loaded.observation.Record();
    EXPECT_EQ(ExperimentFileText(loaded.world, ContactForm::kChosen, &again), text);

    // Both go on alike: the same history, thinned at the same moments, and the same accounts.
    saved.Run(1500);
    loaded.Run(1500);
    EXPECT_EQ(loaded.observation.History(), saved.observation.History());
    EXPECT_EQ(loaded.observation.Record(), saved.observation.Record());
    ExpectSameAncestry(loaded.observation, saved.observation, loaded.world);
}

// A history whose early ticks are kept apart from the interval's is written as version 2, with
// its resolution, loads back as the same observation and goes on alike; one whose early ticks
// add none (not yet thinned) is still written as version 1.
TEST(ObservationRecordTest, EarlyTicksAreKeptInVersion2) {
    ObservedWorld saved(Seeded(), 8);
    saved.observation.Reset(saved.world);
    saved.Run(20);
    ASSERT_EQ(saved.observation.SampleInterval(), 1u);
    const ObservationRecord young = saved.observation.Record();
    std::string text = ExperimentFileText(saved.world, ContactForm::kChosen, &young);
    EXPECT_NE(text.find(std::string(kObservationMarker) + "\r\n1\r\n"), std::string::npos);

    saved.Run(2500);
    const Observation& o = saved.observation;
    ASSERT_GT(o.SampleInterval(), 1u);
    ASSERT_GT(o.EarlySamples(), 0u);
    const ObservationRecord record = o.Record();
    EXPECT_EQ(record.early, o.EarlyResolution());
    text = ExperimentFileText(saved.world, ContactForm::kChosen, &record);
    EXPECT_NE(text.find(std::string(kObservationMarker) + "\r\n2\r\n500\r\n" +
                        std::to_string(o.Tick()) + " " + std::to_string(o.SampleInterval()) + " " +
                        std::to_string(o.EarlyResolution()) + "\r\n"),
              std::string::npos);

    ObservedWorld loaded(ProgramStartWorld(), 8);
    std::optional<ObservationRecord> read;
    ASSERT_FALSE(LoadWorldFromText(loaded.world, text, "early.yelt", &read));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, record);
    ASSERT_TRUE(loaded.observation.Adopt(*read, loaded.world));
    EXPECT_EQ(loaded.observation.History(), o.History());
    EXPECT_EQ(loaded.observation.EarlySamples(), o.EarlySamples());
    const ObservationRecord again = loaded.observation.Record();
    EXPECT_EQ(ExperimentFileText(loaded.world, ContactForm::kChosen, &again), text);
    saved.Run(1500);
    loaded.Run(1500);
    EXPECT_EQ(loaded.observation.History(), saved.observation.History());
    EXPECT_EQ(loaded.observation.Record(), saved.observation.Record());
}

// A version 1 history that has thinned (from a program that kept no early ticks) goes on as it
// was, without early ticks, exactly as its own observation would; one of every tick takes up the
// early ticks of the observation it comes to.
TEST(ObservationRecordTest, AVersion1HistoryGoesOnAsItWas) {
    ObservedWorld even(Seeded());
    even.observation.Reset(even.world);
    even.Run(400);
    ASSERT_GT(even.observation.SampleInterval(), 1u);
    const ObservationRecord record = even.observation.Record();
    const std::string text = ExperimentFileText(even.world, ContactForm::kChosen, &record);
    ASSERT_NE(text.find(std::string(kObservationMarker) + "\r\n1\r\n"), std::string::npos);

    ObservedWorld loaded(ProgramStartWorld(), 8);
    std::optional<ObservationRecord> read;
    ASSERT_FALSE(LoadWorldFromText(loaded.world, text, "even.yelt", &read));
    ASSERT_TRUE(loaded.observation.Adopt(*read, loaded.world));
    EXPECT_EQ(loaded.observation.EarlyResolution(), 0u);
    even.Run(1000);
    loaded.Run(1000);
    EXPECT_EQ(loaded.observation.History(), even.observation.History());

    ObservedWorld young(Seeded());
    young.observation.Reset(young.world);
    young.Run(10);
    Observation taker(kBudget, 8);
    ASSERT_TRUE(taker.Adopt(young.observation.Record(), young.world));
    EXPECT_EQ(taker.EarlyResolution(), 8u);
}

// A damaged section of version 2: its resolution, its count and the places of its samples.
TEST(ObservationRecordTest, AVersion2SectionIsChecked) {
    ObservedWorld saved(testing::SeededWorld({.total = 6, .food = 400, .underwater = true}), 4);
    saved.observation.Reset(saved.world);
    saved.Run(60);
    const Observation& o = saved.observation;
    ASSERT_GT(o.EarlySamples(), 0u);
    const ObservationRecord record = o.Record();
    const std::vector<std::string> lines =
        SplitLines(ExperimentFileText(saved.world, ContactForm::kChosen, &record));
    const auto marker =
        static_cast<int>(std::find(lines.begin(), lines.end(), kObservationMarker) - lines.begin());
    const std::string clock = std::to_string(o.Tick()) + " " + std::to_string(o.SampleInterval());
    ASSERT_EQ(lines[static_cast<std::size_t>(marker + 3)],
              clock + " " + std::to_string(o.EarlyResolution()));
    const std::string count = std::to_string(o.History().size());
    // The second sample's tick is 1, kept early, off the interval.
    ASSERT_EQ(lines[static_cast<std::size_t>(marker + 7)].substr(0, 2), "1 ");
    struct Case {
        const char* name;
        int offset;  // of the damaged line, from the marker
        std::string text;
        int refused;  // of the refused line
        std::string cause;
    };
    const Case cases[] = {
        {"a resolution that is not a power of two", 3, clock + " 3", 3, "не степень двойки"},
        {"a resolution of 0", 3, clock + " 0", 3, "не степень двойки"},
        {"the clock of version 1", 3, clock, 3, "не хватает чисел"},
        {"an interval of 1, which version 1 writes", 3,
         std::to_string(o.Tick()) + " 1 " + std::to_string(o.EarlyResolution()), 3,
         "пишется в версии 1"},
        {"too few samples", 5, std::to_string(o.History().size() - 1), 5,
         "образцов должно быть не меньше " + count},
        {"a finer resolution than the samples", 3,
         clock + " " + std::to_string(2 * o.EarlyResolution()), 5,
         "образцов должно быть не меньше"},
        {"the early tick left out", 7, lines[static_cast<std::size_t>(marker + 8)], 7,
         "где ждали такт 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> damaged = lines;
        damaged[static_cast<std::size_t>(marker + c.offset)] = c.text;
        World w = ProgramStartWorld();
        const auto error = LoadWorldFromText(w, JoinLines(damaged), "bad.yelt");
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->line, marker + 1 + c.refused) << error->Message();
        EXPECT_NE(error->cause.find(c.cause), std::string::npos) << error->Message();
    }
}

// Either form of the touching pairs carries the section.
TEST(ObservationRecordTest, PlaceFormCarriesItToo) {
    ObservedWorld saved(Seeded());
    saved.observation.Reset(saved.world);
    saved.Run(300);
    const ObservationRecord record = saved.observation.Record();
    const std::string text = ExperimentFileText(saved.world, ContactForm::kPlaces, &record);
    World w = ProgramStartWorld();
    std::optional<ObservationRecord> read;
    ASSERT_FALSE(LoadWorldFromText(w, text, "places.yelt", &read));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, record);
}

// Files written before the observation was kept: they load as before, keep no observation, and
// the world saves to the same bytes again.
TEST(ObservationRecordTest, EarlierFilesLoadAsBefore) {
    for (const char* name : {"rows-form.yelt", "place-form.yelt", "seeded-run.yelt"}) {
        SCOPED_TRACE(name);
        const fs::path path = fs::path(TIRHAN_FIXTURES) / "experiment" / name;
        const std::string bytes = ReadBytes(path);
        ASSERT_FALSE(bytes.empty());
        World w = ProgramStartWorld();
        std::optional<ObservationRecord> read = ObservationRecord{};
        ASSERT_FALSE(LoadWorld(w, path.string(), ContinuationUse::kRead, &read));
        EXPECT_FALSE(read.has_value());
        const ContactForm form = std::string(name) == "place-form.yelt"  ? ContactForm::kPlaces
                                 : std::string(name) == "rows-form.yelt" ? ContactForm::kRows
                                                                         : ContactForm::kChosen;
        EXPECT_EQ(ExperimentFileText(w, form), bytes);
        // A window that began observing it saves it with the section after the same pairs.
        Observation o;
        o.Reset(w);
        const ObservationRecord record = o.Record();
        const std::string kept = ExperimentFileText(w, form, &record);
        const std::size_t end = bytes.size() - std::string("+E+E+E+E\r\n").size();
        EXPECT_EQ(kept.compare(0, end, bytes, 0, end), 0);
    }
    const fs::path planet = fs::path(TIRHAN_FIXTURES) / "experiment" / "planet.yelt";
    World w = ProgramStartWorld();
    std::optional<ObservationRecord> read;
    ASSERT_FALSE(LoadWorld(w, planet.string(), ContinuationUse::kRead, &read));
    EXPECT_FALSE(read.has_value());
    EXPECT_EQ(PlanetFileText(w), ReadBytes(planet));
}

// A record that is not of the world it is adopted into, or longer than the budget: the
// observation begins afresh instead.
TEST(ObservationRecordTest, AdoptBeginsAfreshWhenTheRecordDoesNotFit) {
    ObservedWorld saved(Seeded());
    saved.observation.Reset(saved.world);
    saved.Run(400);
    const ObservationRecord record = saved.observation.Record();

    World other = testing::SeededWorld({.total = 10});
    Observation o(kBudget);
    EXPECT_FALSE(o.Adopt(record, other));
    EXPECT_EQ(o.Tick(), 0u);
    EXPECT_EQ(o.History().size(), 1u);
    EXPECT_TRUE(o.Follows(other));

    Observation small(4);
    EXPECT_FALSE(small.Adopt(record, saved.world));
    EXPECT_EQ(small.History().size(), 1u);
    EXPECT_TRUE(small.Follows(saved.world));
}

// --- Damaged sections ----------------------------------------------------------------------

// A small observed world and its file, with the lines of its section found by their content.
struct Kept {
    World world;
    std::string text;
    std::vector<std::string> lines;
    int marker = 0;  // the section's marker line, 1-based

    int Line(int offset) const { return marker + offset; }
};

const Kept& KeptWorld() {
    static const Kept kept = [] {
        ObservedWorld o(testing::SeededWorld({.total = 6, .food = 400, .underwater = true}));
        o.observation.Reset(o.world);
        o.Run(7);
        Kept k;
        k.world = o.world;
        const ObservationRecord record = o.observation.Record();
        k.text = ExperimentFileText(o.world, ContactForm::kChosen, &record);
        k.lines = SplitLines(k.text);
        for (std::size_t i = 0; i < k.lines.size(); ++i) {
            if (k.lines[i] == kObservationMarker) {
                k.marker = static_cast<int>(i) + 1;
            }
        }
        return k;
    }();
    return kept;
}

// The section of KeptWorld: marker, version, start, "7 8" (tick, interval after thinning from a
// budget of 32: none, so interval 1 and 8 samples), events, sample count, 8 samples, accounts.
constexpr int kVersion = 1, kStart = 2, kClock = 3, kEvents = 4, kSampleCount = 5, kFirstSample = 6,
              kAccountCount = 14, kFirstAccount = 15;

struct Damage {
    const char* name;
    std::function<void(std::vector<std::string>&, const Kept&)> damage;
    int line;           // the refused line, counted from the section's marker (0: not checked)
    const char* cause;  // a part of its cause
};
void PrintTo(const Damage& d, std::ostream* os) {
    *os << d.name;
}

std::function<void(std::vector<std::string>&, const Kept&)> Set(int offset, std::string text) {
    return [offset, text](std::vector<std::string>& lines, const Kept& k) {
        lines[static_cast<std::size_t>(k.Line(offset) - 1)] = text;
    };
}

class DamagedObservation : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedObservation, IsRefusedWithItsLineAndCause) {
    const Kept& k = KeptWorld();
    ASSERT_GT(k.marker, 0);
    ASSERT_EQ(k.lines[static_cast<std::size_t>(k.Line(kClock) - 1)], "7 1");
    ASSERT_EQ(k.lines[static_cast<std::size_t>(k.Line(kSampleCount) - 1)], "8");
    std::vector<std::string> lines = k.lines;
    GetParam().damage(lines, k);
    const World before = testing::SeededWorld({.total = 3});
    World w = before;
    std::optional<ObservationRecord> read = ObservationRecord{};
    read->tick = 99;
    const auto error = LoadWorldFromText(w, JoinLines(lines), "bad.yelt", &read);
    ASSERT_TRUE(error.has_value());
    if (GetParam().line != 0) {
        EXPECT_EQ(error->line, k.Line(GetParam().line)) << error->Message();
    }
    EXPECT_NE(error->cause.find(GetParam().cause), std::string::npos) << error->Message();
    EXPECT_EQ(PlanetFileText(w), PlanetFileText(before));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->tick, 99u);  // left as it was
}

// The first account's line: "id 0 0 0 0 children meals colour 0 end".
const Damage kDamages[] = {
    {"unknown version", Set(kVersion, std::to_string(kObservationVersion + 1)), kVersion,
     "неизвестная версия истории"},
    {"interval not a power of two", Set(kClock, "7 3"), kClock, "не степень двойки"},
    {"interval zero", Set(kClock, "7 0"), kClock, "не степень двойки"},
    {"last death told not 0 or 1", Set(kEvents, "0 0 0 2"), kEvents, "вне пределов 0..1"},
    {"too few samples for the ticks", Set(kSampleCount, "7"), kSampleCount,
     "образцов должно быть 8"},
    {"huge sample count", Set(kSampleCount, "1099511627776"), kSampleCount, "вне пределов"},
    {"a sample out of place",
     [](std::vector<std::string>& lines, const Kept& k) {
         std::swap(lines[static_cast<std::size_t>(k.Line(kFirstSample + 1) - 1)],
                   lines[static_cast<std::size_t>(k.Line(kFirstSample + 2) - 1)]);
     },
     kFirstSample + 1, "где ждали такт 1"},
    {"colours that do not add up", Set(kFirstSample, "0 6 400 0 0 0 0 1 1 1 2 1 3 1 4 1 5 2"),
     kFirstSample, "а по цветам 7"},
    {"colours out of order", Set(kFirstSample, "0 6 400 0 0 0 1 1 0 1 2 1 3 1 4 1 5 1"),
     kFirstSample, "не по порядку"},
    {"colour 48", Set(kFirstSample, "0 1 400 0 0 0 48 1"), kFirstSample, "вне пределов"},
    {"a colour without its count", Set(kFirstSample, "0 0 400 0 0 0 5"), kFirstSample,
     "пары «цвет число»"},
    {"a sample that is not numbers", Set(kFirstSample, "0 6 x"), kFirstSample,
     "неверный формат числа"},
    {"an account numbered 0", Set(kFirstAccount, "0 0 0 0 0 0 0 0 0 0"), kFirstAccount, "номер 0"},
    {"a parent that is not there", Set(kFirstAccount, "1 9 0 0 1 0 0 0 0 0"), kFirstAccount,
     "нет записи родителя 9"},
    {"a generation its parent does not give", Set(kFirstAccount, "1 0 0 0 3 0 0 0 0 0"),
     kFirstAccount, "поколение 3, а по родителю 0"},
    {"an end that is not known", Set(kFirstAccount, "1 0 0 0 0 0 0 0 0 3"), kFirstAccount,
     "вне пределов"},
    {"a huge account count", Set(kAccountCount, "18446744073709551615"), 0, "не хватает чисел"},
};

INSTANTIATE_TEST_SUITE_P(All, DamagedObservation, ::testing::ValuesIn(kDamages));

// The living list, the next id and the selection, and the holds on dead accounts: found from the
// end of the section.
TEST(ObservationRecordTest, LivingListAndHoldsAreChecked) {
    const Kept& k = KeptWorld();
    const int end = static_cast<int>(k.lines.size());  // the closing marker, 1-based
    const int last = end - 1;                          // "X Q"
    const int living = last - static_cast<int>(k.world.CreatureCount);  // the first living line
    const auto at = [](std::vector<std::string>& l, int line) -> std::string& {
        return l[static_cast<std::size_t>(line - 1)];
    };
    std::vector<std::string> original = k.lines;
    const std::string firstLiving = at(original, living);
    const std::uint64_t nextId = std::stoull(at(original, last));
    const int accounts = living - 1;  // the living count's line; the accounts end before it
    struct Case {
        const char* name;
        std::function<void(std::vector<std::string>&)> damage;
        int line;  // 0: not checked
        std::string cause;
    };
    const Case cases[] = {
        {"a living account named twice",
         [&](std::vector<std::string>& l) { at(l, living + 1) = firstLiving; }, living + 1,
         "уже названа"},
        {"a living count other than the world's",
         [&](std::vector<std::string>& l) { at(l, living - 1) = "2"; }, living - 1,
         "живых Чудиков 2"},
        {"a next id already taken", [&](std::vector<std::string>& l) { at(l, last) = "1 0"; }, last,
         "уже занят"},
        {"a selection that is not there",
         [&](std::vector<std::string>& l) { at(l, last) = "1000000 999999"; }, last,
         "нет записи выбранного"},
        {"a dead account nobody holds",
         [&](std::vector<std::string>& l) {
             // One more account, dead of hunger, without children, not selected.
             l.insert(l.begin() + (accounts - 1), std::to_string(nextId) + " 0 0 3 0 0 0 0 0 2");
             const int count = k.Line(kAccountCount);
             at(l, count) = std::to_string(std::stoull(at(l, count)) + 1);
             at(l, last + 1) = std::to_string(nextId + 1) + " 0";
         },
         last + 1, "ничем не удержана"},
        {"the closing marker missing", [&](std::vector<std::string>& l) { l.pop_back(); }, 0,
         "кончилось раньше времени"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines = k.lines;
        c.damage(lines);
        World w = ProgramStartWorld();
        const auto error = LoadWorldFromText(w, JoinLines(lines), "bad.yelt");
        ASSERT_TRUE(error.has_value());
        if (c.line > 0) {
            EXPECT_EQ(error->line, c.line) << error->Message();
        }
        EXPECT_NE(error->cause.find(c.cause), std::string::npos) << error->Message();
    }
    // Undamaged, it loads.
    World w = ProgramStartWorld();
    EXPECT_FALSE(LoadWorldFromText(w, JoinLines(original), "good.yelt"));
}

}  // namespace
}  // namespace tirhan
