// The planet loader on arbitrary bytes. A refused file leaves the world as it was. A file that
// loads gives a sound world that saves in the file's exact layout, loads again and saves to the
// same bytes, then runs a few ticks keeping every invariant (tools/world_check.h), and afterwards
// still saves to a file that loads. A file that loads also loads as a plain planet; when its
// continuation makes a difference, the world saves as an experiment file that loads back as the
// same world and saves to the same bytes, before and after the ticks. A kept observation (the
// history and ancestry) is taken up by an observation when it fits the world, gives every living
// creature's line without a fault, saves back to the same record, and stays sound through the
// ticks.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "observe/observation.h"
#include "observe/observing_host.h"
#include "persist/planet_file.h"
#include "sim/simulation.h"
#include "tools/quiet_host.h"
#include "tools/world_check.h"

namespace tirhan::fuzz {

namespace {

constexpr int kTicks = 3;

// The world a load replaces: seeded and stepped, with every value that no file holds away from
// its start value, so that whatever a load wrongly touches shows.
World PreviousWorld() {
    World w = ProgramStartWorld();
    QuietHost host;
    ColorCounts counts{};
    counts[3] = 2;
    counts[40] = 3;
    w.StrictHalving = 1;
    SeedWorld(w, host, 9, counts, 321, 7, 2);
    for (int t = 0; t < 3; ++t) {
        RunTick(w, host);
    }
    w.FoodCountdown = 5;
    w.SourceDir = "/planet/Source/";
    w.Menu.N5 = true;
    w.Menu.N15 = true;
    w.Menu.N19 = true;
    w.Menu.N21 = true;
    w.Menu.N22 = false;
    w.Menu.N41 = true;
    w.SoundOn = 1;
    w.ShowPalette = 1;
    return w;
}

const World& Previous() {
    static const World w = PreviousWorld();
    return w;
}

bool IsIntegerLine(std::string_view text) {
    std::size_t i = text.starts_with('-') ? 1 : 0;
    if (i == text.size() || (text[i] == '0' && text.size() > i + 1) || text == "-0") {
        return false;
    }
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
    }
    return true;
}

bool IsFloatLine(std::string_view t) {
    auto digits = [&](std::size_t from, std::size_t count) {
        for (std::size_t i = from; i < from + count; ++i) {
            if (t[i] < '0' || t[i] > '9') {
                return false;
            }
        }
        return true;
    };
    return t.size() == 23 && (t[0] == ' ' || t[0] == '-') && digits(1, 1) && t[2] == '.' &&
           digits(3, 14) && t[17] == 'E' && (t[18] == '+' || t[18] == '-') && digits(19, 4);
}

// The saved text: 24 header lines, 9 per creature and one flag per creature, each line ending in
// CR LF; the velocities in the 23-character float form, everything else in the integer form.
void ExpectPlanetLayout(const std::string& text, std::size_t creatures) {
    std::size_t line = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        Expect(end != std::string::npos, "a saved line lacks its CR LF");
        const std::string_view value(text.data() + start, end - start);
        const bool velocity = line >= 24 && line < 24 + 9 * creatures &&
                              ((line - 24) % 9 == 3 || (line - 24) % 9 == 4);
        Expect(velocity ? IsFloatLine(value) : IsIntegerLine(value),
               "saved line " + std::to_string(line + 1) + " is \"" + std::string(value) + "\"");
        ++line;
        start = end + 2;
    }
    Expect(line == 24 + 10 * creatures, "the saved file has " + std::to_string(line) +
                                            " lines for " + std::to_string(creatures) +
                                            " creatures");
}

// What a load sets beyond the values it reads, and what it must leave alone.
void ExpectLoadedWorld(const World& w, const World& before) {
    ExpectNoFaults(PopulationFaults(w), "after the load");
    const std::size_t n = w.CreatureCount;
    Expect(w.Creatures.size() == n, "the load left the arrays at another size than its count");
    Expect(w.MonsterAppetite == w.MonsterAppetiteNow, "MonsterAppetite is not the loaded value");
    Expect(w.Menu.N34 == (w.StrictHalving != 0), "N34 does not show StrictHalving");
    Expect(w.Menu.N28 == (w.CreaturesFeed == 0), "N28 does not show the opposite of CreaturesFeed");
    Expect(w.Menu.N23 == (w.MonstersFeed == 0), "N23 does not show the opposite of MonstersFeed");
    for (std::size_t i = 0; i + 1 < n; ++i) {
        Expect(w.Contacts(i, i + 1) == 1, "a pair does not touch after the load");
    }
    if (n > 1) {
        Expect(w.Contacts(0, n - 1) == 1, "the outermost pair does not touch after the load");
    }
    World lines = w;
    UpdateSurvivalLines(lines);
    Expect(SameBits(lines.SlopeLeft, w.SlopeLeft) && SameBits(lines.BaseLeft, w.BaseLeft) &&
               SameBits(lines.SlopeRight, w.SlopeRight) && SameBits(lines.BaseRight, w.BaseRight),
           "the survival lines do not follow the loaded curve");

    // Not in the file.
    Expect(w.FoodCountdown == before.FoodCountdown, "the load changed FoodCountdown");
    Expect(w.SourceDir == before.SourceDir, "the load changed SourceDir");
    Expect(w.SoundOn == before.SoundOn && w.ShowPalette == before.ShowPalette,
           "the load changed the sound or palette switch");
    Expect(w.Menu.N15 == before.Menu.N15 && w.Menu.N19 == before.Menu.N19 &&
               w.Menu.N30 == before.Menu.N30 && w.Menu.N40 == before.Menu.N40 &&
               w.Menu.N41 == before.Menu.N41,
           "the load changed a menu mark the file does not hold");
    Expect(w.Rng.State() == before.Rng.State(), "the load drew random numbers");
}

// Saves `w`, checks the layout, loads the file into a copy of `before` and saves that again: the
// two files must be the same bytes. Returns the reloaded world.
World SaveReloadSave(const World& w, const World& before, const std::string& when) {
    const std::string first = ScratchFile("first.yelt");
    const std::string second = ScratchFile("second.yelt");
    if (const auto error = SaveWorld(w, first)) {
        Fail(when + ": the save failed: " + error->Message());
    }
    const std::string text = ReadBytes(first);
    ExpectPlanetLayout(text, w.CreatureCount);
    World reloaded = before;
    if (const auto error = LoadWorld(reloaded, first)) {
        Fail(when + ": the saved file does not load: " + error->Message());
    }
    ExpectLoadedWorld(reloaded, before);
    if (const auto error = SaveWorld(reloaded, second)) {
        Fail(when + ": the second save failed: " + error->Message());
    }
    Expect(ReadBytes(second) == text, when + ": save, load and save again gave other bytes");
    return reloaded;
}

// The experiment file of `w`: the planet's bytes first, then a continuation that loads back
// into a copy of `before` as exactly `w` and saves to the same bytes.
void ExperimentRoundTrip(const World& w, const World& before, const std::string& when) {
    const std::string first = ScratchFile("first-experiment.yelt");
    const std::string second = ScratchFile("second-experiment.yelt");
    if (const auto error = SaveExperiment(w, first)) {
        Fail(when + ": the experiment save failed: " + error->Message());
    }
    const std::string text = ReadBytes(first);
    const std::string planet = PlanetFileText(w);
    Expect(text.compare(0, planet.size(), planet) == 0,
           when + ": the experiment file does not start with the planet file");
    ExpectPlanetLayout(planet, w.CreatureCount);
    World reloaded = before;
    if (const auto error = LoadWorld(reloaded, first)) {
        Fail(when + ": the experiment file does not load: " + error->Message());
    }
    const std::string difference = WorldDifference(reloaded, w);
    Expect(difference.empty(), when + ": the experiment file gives another " + difference);
    if (const auto error = SaveExperiment(reloaded, second)) {
        Fail(when + ": the second experiment save failed: " + error->Message());
    }
    Expect(ReadBytes(second) == text, when + ": experiment save, load and save gave other bytes");
}

// Every living creature's account and line, and the selection's: Info must find them all.
void ExpectSoundAccounts(const Observation& o, const std::string& when) {
    for (std::size_t i = 0; i < o.LivingCount(); ++i) {
        const CreatureInfo info = o.InfoAt(static_cast<Word>(i));
        Expect(info.ancestorColours.size() == info.generation,
               when + ": a line of ancestors is not as long as its generation");
    }
    (void)o.Selected();
}

// The observation an experiment file keeps: taken up, saved back, then through the ticks.
void KeptObservation(const World& loaded, const ObservationRecord& record) {
    World w = loaded;
    Observation o;
    if (!o.Adopt(record, w)) {
        return;  // not of this world: the window begins a new history
    }
    Expect(o.Record() == record, "the observation taken up does not record as it was read");
    ExpectSoundAccounts(o, "after the load");
    const ObservationRecord again = o.Record();
    std::optional<ObservationRecord> reread;
    World reloaded = Previous();
    if (const auto error = LoadWorldFromText(
            reloaded, ExperimentFileText(w, ContactForm::kChosen, &again), "again", &reread)) {
        Fail("the experiment file with its observation does not load: " + error->Message());
    }
    Expect(reread && *reread == again, "the observation saved and read again is another");
    QuietHost quiet;
    ObservingHost host(quiet, o);
    for (int t = 0; t < kTicks; ++t) {
        Expect(RunObservedTick(w, host), "a tick was refused");
    }
    ExpectSoundAccounts(o, "after the ticks");
}

}  // namespace

}  // namespace tirhan::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tirhan;
    using namespace tirhan::fuzz;

    const std::string input = ScratchFile("input.yelt");
    WriteBytes(input, data, size);
    const World& before = Previous();
    World w = before;
    if (const auto error = LoadWorld(w, input)) {
        Expect(!error->cause.empty() && error->fileName == input,
               "a refusal names neither the file nor a cause: " + error->Message());
        const std::string difference = WorldDifference(w, before);
        Expect(difference.empty(), "a refused load changed " + difference);
        return 0;
    }
    std::optional<ObservationRecord> kept;
    World observed = before;
    if (const auto error = LoadWorld(observed, input, ContinuationUse::kRead, &kept)) {
        Fail("a file that loads is refused when its observation is asked for: " + error->Message());
    }
    if (kept) {
        KeptObservation(observed, *kept);
    }
    World plain = before;
    if (const auto error = LoadWorld(plain, input, ContinuationUse::kIgnore)) {
        Fail("a file that loads is refused as a plain planet: " + error->Message());
    }
    if (!WorldDifference(w, plain).empty()) {
        // A continuation that restores what the planet alone does not.
        ExperimentRoundTrip(w, before, "after the load");
        QuietHost host;
        ContractSink sink;
        TickWatch watch(w);
        for (int t = 0; t < kTicks; ++t) {
            Expect(RunTick(w, host, &sink), "a tick was refused");
            ExpectNoFaults(watch.AfterTick(w), "after tick " + std::to_string(t + 1));
            ExpectNoFaults(sink.TakeFaults(), "drawing tick " + std::to_string(t + 1));
        }
        ExperimentRoundTrip(w, before, "after the ticks");
        return 0;
    }
    ExpectLoadedWorld(w, before);

    // The values read back are the values saved, the velocities to the 23-character form.
    const World reloaded = SaveReloadSave(w, before, "after the load");
    for (std::size_t i = 0; i < w.Creatures.size(); ++i) {
        Creature a = w.Creatures[i];
        Creature b = reloaded.Creatures[i];
        Expect(FormatFloat(a.VX) == FormatFloat(b.VX) && FormatFloat(a.VY) == FormatFloat(b.VY),
               "a velocity read back is not the one saved, creature " + std::to_string(i));
        a.VX = a.VY = b.VX = b.VY = 0;
        Expect(a == b, "creature " + std::to_string(i) + " reads back other values");
    }
    // The file holds StarveTime in tens: a value from a wrapped product loses its last digit.
    World expected = w;
    expected.StarveTime = static_cast<Word>(w.StarveTime / 10 * 10);
    World sameButVelocities = reloaded;
    sameButVelocities.Creatures = w.Creatures;
    const std::string difference = WorldDifference(expected, sameButVelocities);
    Expect(difference.empty(), "the reloaded world differs in " + difference);

    QuietHost host;
    ContractSink sink;
    TickWatch watch(w);
    for (int t = 0; t < kTicks; ++t) {
        Expect(RunTick(w, host, &sink), "a tick was refused");
        ExpectNoFaults(watch.AfterTick(w), "after tick " + std::to_string(t + 1));
        ExpectNoFaults(sink.TakeFaults(), "drawing tick " + std::to_string(t + 1));
    }
    SaveReloadSave(w, before, "after the ticks");
    return 0;
}
