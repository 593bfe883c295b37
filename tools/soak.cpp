// tirhan-soak: runs one pathological world for many ticks and checks the world's invariants after
// every tick (tools/world_check.h). Built in every tree, meant for the sanitizer tree:
// scripts/soak.sh runs every world. Each world is built in memory, then saved and loaded again,
// so that it is exactly what a planet file can bring.
//
//   tirhan-soak --list
//   tirhan-soak WORLD [--ticks N] [--seed S] [--seconds T] [--every K] [--fault-file FILE]
//                     [--no-sink]
//
// The ticks draw into a sink that checks the drawing step's contract; --no-sink draws into none,
// as the headless runner does. SIGINT or SIGTERM ends the run after the current tick with the same
// closing line, so a run stopped by hand still says exactly how many ticks it checked.

#include <unistd.h>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "persist/planet_file.h"
#include "sim/number_text.h"
#include "sim/simulation.h"
#include "tools/quiet_host.h"
#include "tools/world_check.h"

namespace tirhan {

namespace {

constexpr Word kWordMax = std::numeric_limits<Word>::max();
constexpr std::int32_t kPositionMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kPositionMin = std::numeric_limits<std::int32_t>::min();

// Set by SIGINT or SIGTERM: the run ends after the tick in progress and still reports how many
// ticks it checked.
volatile std::sig_atomic_t stopRequested = 0;

extern "C" void RequestStop(int) {
    stopRequested = 1;
}

// A world seeded as the start dialog seeds one, `total` creatures spread evenly over the colours.
World Seeded(int total, Word maxSize, Flag strictHalving, Word food) {
    World w = ProgramStartWorld();
    w.CreaturesFeed = 1;
    w.StrictHalving = strictHalving;
    w.Menu.N34 = strictHalving != 0;
    ColorCounts counts{};
    for (int k = 0; k < total; ++k) {
        ++counts[static_cast<std::size_t>(k % kColorCount)];
    }
    QuietHost host;
    SeedWorld(w, host, maxSize, counts, food, 50, 1);
    return w;
}

// Every header value at `value`, the flags at `flag`, and `count` copies of `creature`.
World Uniform(Word count, Word value, Flag flag, const Creature& creature) {
    World w = ProgramStartWorld();
    w.CreatureCount = count;
    w.Creatures.assign(count, creature);
    w.DangerFlags.assign(count, flag);
    w.Contacts.Resize(count);
    w.WorldActive = 1;
    w.DeathCount = w.FoodStock = w.MonsterAppetiteNow = w.MonsterAppetite = value;
    w.StarveTime = w.FoodGrowth = w.CreatureAppetite = w.DayClock = w.MaxSize = value;
    w.MonsterX = w.FoodPeriod = w.MonsterClock = w.MutationAmplitude = value;
    w.CurveLeft = w.CurvePeak = w.CurveRight = w.CurveBreak = value;
    w.CreaturesFeed = w.MonstersFeed = w.StrictHalving = flag;
    w.Menu.N21 = w.Menu.N5 = w.Menu.N22 = flag != 0;
    return w;
}

World AllZero() {
    return Uniform(200, 0, 0, Creature{});
}

World AllMax() {
    Creature c;
    c.X = c.Y = kPositionMax;
    c.VX = c.VY = std::numeric_limits<Extended>::max();
    c.Color = c.Size = c.HungerClock = c.EatenFrame = c.EatenPhase = kWordMax;
    return Uniform(64, kWordMax, 1, c);
}

World ColorsAbove47() {
    World w = Seeded(480, 15, 1, 60000);
    for (std::size_t i = 0; i < w.Creatures.size(); ++i) {
        w.Creatures[i].Color = static_cast<Word>(48 + w.Rng.Below(kWordMax - 47));
    }
    return w;
}

World CurveBreak47() {
    World w = Seeded(480, 15, 1, 60000);
    w.CurveLeft = 1;
    w.CurvePeak = 60;
    w.CurveRight = 1;
    w.CurveBreak = 47;
    return w;
}

World SmallMaxSize(Word maxSize, Flag strictHalving) {
    World w = Seeded(480, 4, strictHalving, 60000);
    w.MaxSize = maxSize;
    return w;
}

World WideAmplitude(Word amplitude) {
    World w = Seeded(480, 15, 0, 60000);
    w.MutationAmplitude = amplitude;
    w.FoodGrowth = 20;
    return w;
}

// Positions near both ends of the 32-bit range: the moves wrap and the collisions take the
// extended-distance path.
World FarFlung() {
    World w = Seeded(200, 15, 1, 60000);
    for (std::size_t i = 0; i < w.Creatures.size(); ++i) {
        Creature& c = w.Creatures[i];
        c.X = i % 2 == 0 ? kPositionMax - static_cast<std::int32_t>(w.Rng.Below(600))
                         : kPositionMin + static_cast<std::int32_t>(w.Rng.Below(600));
        c.Y = i % 3 == 0 ? kPositionMax - static_cast<std::int32_t>(w.Rng.Below(400))
                         : static_cast<std::int32_t>(w.Rng.Below(400));
    }
    return w;
}

// Thousands of creatures packed into the seeding area, living long on a full stock.
World Thousands() {
    World w = Seeded(4032, 15, 1, 60000);
    w.StarveTime = 40020;
    return w;
}

// Thousands of creatures kept in thousands by a steady growth of food and a monster that does not
// eat: the population grows until the food holds it.
World FedThousands() {
    World w = Seeded(4032, 15, 1, 60000);
    w.FoodGrowth = 3;
    w.FoodPeriod = 0;
    w.MonstersFeed = 0;
    return w;
}

// A crowd on an endless stock that starves quickly, divides and is eaten all the time.
World DividingCrowd() {
    World w = Seeded(1000, 6, 0, 60000);
    w.FoodGrowth = kWordMax;
    w.FoodPeriod = 0;
    w.StarveTime = 20;
    w.CreatureAppetite = 4;
    w.MonsterAppetite = w.MonsterAppetiteNow = 0;
    return w;
}

struct SoakWorld {
    std::string_view name;
    std::string_view about;
    std::function<World()> build;
};

const std::vector<SoakWorld>& Worlds() {
    static const std::vector<SoakWorld> worlds = {
        {"all-zero", "every value 0 but the count and WorldActive, 200 creatures", AllZero},
        {"all-max", "every value at its largest, 64 creatures", AllMax},
        {"colours-above-47", "480 creatures of colours 48..65535", ColorsAbove47},
        {"curve-break-47", "the survival curve's break at colour 47", CurveBreak47},
        {"max-size-0", "MaxSize 0, halving not strict", [] { return SmallMaxSize(0, 0); }},
        {"max-size-1", "MaxSize 1, strict halving", [] { return SmallMaxSize(1, 1); }},
        {"max-size-2", "MaxSize 2, halving not strict", [] { return SmallMaxSize(2, 0); }},
        {"amplitude-24", "mutation amplitude 24", [] { return WideAmplitude(24); }},
        {"amplitude-max", "mutation amplitude 65535", [] { return WideAmplitude(kWordMax); }},
        {"far-flung", "positions at both ends of the 32-bit range", FarFlung},
        {"thousands", "4032 creatures packed into the seeding area", Thousands},
        {"fed-thousands", "4032 creatures on three food a tick, no monster", FedThousands},
        {"dividing-crowd", "1000 creatures that eat, divide, starve and are eaten", DividingCrowd},
    };
    return worlds;
}

// Saves and loads the world, so that it holds exactly what a planet file can bring.
bool ThroughFile(World& w, const std::string& name) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("tirhan-soak-" + std::to_string(getpid()) + "-" + name + ".yelt");
    World loaded = ProgramStartWorld();
    auto error = SaveWorld(w, path.string());
    if (!error) {
        error = LoadWorld(loaded, path.string());
    }
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    if (error) {
        std::cerr << "tirhan-soak: " << error->Message() << "\n";
        return false;
    }
    w = std::move(loaded);
    return true;
}

struct Options {
    std::string world;
    std::uint64_t ticks = 10'000'000;
    std::uint64_t seed = 1;
    double seconds = 0;  // 0: no time limit
    std::uint64_t every = 100'000;
    std::string faultFile;
    bool sink = true;
};

int Usage() {
    std::cerr << "usage: tirhan-soak --list\n"
                 "       tirhan-soak WORLD [--ticks N] [--seed S] [--seconds T] [--every K]\n"
                 "                   [--fault-file FILE] [--no-sink]\n";
    return 2;
}

bool ParseCount(std::string_view text, std::uint64_t& value) {
    const ParsedNumber<std::uint64_t> parsed = ParseDecimalUnsigned(text);
    value = parsed.value;
    return static_cast<bool>(parsed);
}

int Soak(const Options& options, const SoakWorld& soakWorld) {
    World w = soakWorld.build();
    if (!ThroughFile(w, std::string(soakWorld.name))) {
        return 1;
    }
    w.Rng.Reseed(options.seed);

    std::vector<std::string> faults = PopulationFaults(w);
    QuietHost host;
    ContractSink sink;
    TickWatch watch(w);
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    const auto start = std::chrono::steady_clock::now();
    std::uint64_t tick = 0;
    std::size_t largest = w.CreatureCount;
    std::cout << soakWorld.name << ": " << soakWorld.about << "; seed " << options.seed << "\n"
              << std::flush;
    while (faults.empty() && tick < options.ticks) {
        if (!RunTick(w, host, options.sink ? &sink : nullptr)) {
            faults.push_back("the tick was refused");
        }
        ++tick;
        faults = watch.AfterTick(w);
        for (std::string& fault : sink.TakeFaults()) {
            faults.push_back(std::move(fault));
        }
        largest = std::max<std::size_t>(largest, w.CreatureCount);
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (tick % options.every == 0) {
            std::cout << soakWorld.name << ": tick " << tick << ", " << w.CreatureCount
                      << " creatures (largest " << largest << "), " << w.DeathCount << " deaths, "
                      << static_cast<long long>(elapsed) << " s\n"
                      << std::flush;
        }
        if ((options.seconds > 0 && elapsed >= options.seconds) || stopRequested != 0) {
            break;
        }
    }
    if (!faults.empty()) {
        std::cout << soakWorld.name << ": FAULT after tick " << tick << " (seed " << options.seed
                  << "):\n";
        for (const std::string& fault : faults) {
            std::cout << "  " << fault << "\n";
        }
        if (!options.faultFile.empty()) {
            if (const auto error = SaveWorld(w, options.faultFile)) {
                std::cout << "  " << error->Message() << "\n";
            } else {
                std::cout << "  the world after that tick: " << options.faultFile << "\n";
            }
        }
        return 1;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    char timing[64];
    std::snprintf(timing, sizeof timing, "%.0f s, %.1f s per million ticks", seconds,
                  tick == 0 ? 0.0 : seconds * 1e6 / static_cast<double>(tick));
    std::cout << soakWorld.name << ": " << tick << " ticks checked, no fault (largest population "
              << largest << ", " << w.CreatureCount << " at the end; " << timing
              << (stopRequested != 0 ? "; stopped by a signal" : "") << ")\n";
    return 0;
}

int Main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.size() == 1 && args[0] == "--list") {
        for (const SoakWorld& world : Worlds()) {
            std::cout << world.name << "\t" << world.about << "\n";
        }
        return 0;
    }
    if (args.empty()) {
        return Usage();
    }
    Options options;
    options.world = args[0];
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--no-sink") {
            options.sink = false;
            continue;
        }
        if (i + 1 >= args.size()) {
            return Usage();
        }
        const std::string_view option = args[i];
        const std::string_view value = args[++i];
        std::uint64_t number = 0;
        if (option == "--fault-file") {
            options.faultFile = value;
            continue;
        }
        if (!ParseCount(value, number)) {
            return Usage();
        }
        if (option == "--ticks") {
            options.ticks = number;
        } else if (option == "--seed") {
            options.seed = number;
        } else if (option == "--seconds") {
            options.seconds = static_cast<double>(number);
        } else if (option == "--every" && number > 0) {
            options.every = number;
        } else {
            return Usage();
        }
    }
    for (const SoakWorld& world : Worlds()) {
        if (world.name == options.world) {
            return Soak(options, world);
        }
    }
    std::cerr << "tirhan-soak: no world named " << options.world << " (--list names them)\n";
    return 2;
}

}  // namespace

}  // namespace tirhan

int main(int argc, char** argv) {
    return tirhan::Main(argc, argv);
}
