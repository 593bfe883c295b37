/*
 * Drives SaveWorld and LoadWorld through real files in a temporary folder and compares bytes,
 * worlds and error fields with expected ones. SmallWorld and kSmallWorldLines describe one planet
 * twice, as a struct and as file text, so writer and reader are checked against fixed text as well
 * as against each other. The loading cases change or cut that text and load it into PreparedWorld,
 * whose different values show which fields a load replaced, derived or left alone. Two tests also
 * switch on a watch inside the replaced operator new to see or limit what LoadWorld requests.
 */
#include "persist/planet_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <new>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "sim/simulation.h"

// --- Allocation watch -------------------------------------------------------------------------
// While the watch is on, every request above the limit is recorded and refused, so that a load
// which sizes its arrays from an untrusted count shows up without taking the memory.
namespace {
// Switched on only around a LoadWorld call. It and the other atomics have constant initial values,
// so they are ready when static initialisers allocate before main.
std::atomic<bool> gWatchAllocations{false};
// The largest single request seen while the watch was on, not a running total; a refused request
// counts too. It keeps its value until a test clears it.
std::atomic<std::size_t> gLargestAllocation{0};
// 16 << 20 is 16,777,216 bytes. At 64 bytes a record, 65535 creatures would take 4,194,240 and
// pass, while a contact matrix of 65535 by 65535 cells, over four billion, would not.
constexpr std::size_t kAllocationLimit = std::size_t{16} << 20;
std::atomic<std::size_t> gAllocationLimit{kAllocationLimit};  // a test may lower it

// Records the request before judging its size, so a caller that catches the failure still leaves a
// trace in gLargestAllocation. Returns null on refusal and when malloc fails; the operators below
// turn that into an exception or pass the null on.
void* WatchedAlloc(std::size_t size) noexcept {
    if (gWatchAllocations.load(std::memory_order_relaxed)) {
        std::size_t largest = gLargestAllocation.load(std::memory_order_relaxed);
        // A failed exchange reloads largest with the current value, and the loop tries again only
        // while this request is still bigger. The maximum therefore does not go down when several
        // threads allocate at once.
        while (size > largest && !gLargestAllocation.compare_exchange_weak(largest, size)) {
        }
        if (size > gAllocationLimit.load(std::memory_order_relaxed)) {
            return nullptr;
        }
    }
    // malloc(0) may return null, which would look like a failure here, and operator new must give
    // a non-null pointer even for zero bytes; hence one byte.
    return std::malloc(size == 0 ? 1 : size);
}

// Plain operator new may not return null, so a refusal becomes std::bad_alloc, the same exception
// that real exhaustion would raise.
void* WatchedAllocOrThrow(std::size_t size) {
    void* p = WatchedAlloc(size);
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    return p;
}
}  // namespace

// Replaces the allocator for the whole program, the standard library's containers included, so the
// watch also sees what vectors and strings inside LoadWorld request. With the watch off it is
// plain malloc.
void* operator new(std::size_t size) {
    return WatchedAllocOrThrow(size);
}
void* operator new[](std::size_t size) {
    return WatchedAllocOrThrow(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return WatchedAlloc(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return WatchedAlloc(size);
}
// Memory from the operators above comes from malloc, so the delete forms must hand it to free;
// leaving one to the library's default could pair different allocators.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace tirhan {
namespace {

namespace fs = std::filesystem;

// --- Helpers ----------------------------------------------------------------------------------

// Every field of two worlds but the timer interval, which a load always sets to 0.
void ExpectSameWorld(const World& a, const World& b) {
    // EXPECT_EQ lets a test go on after a difference, so one run lists every compared field that
    // differs. A field added to World needs a line here, or a load that changes it wrongly would
    // go unnoticed in the tests that rely on this comparison.
    EXPECT_EQ(a.Creatures, b.Creatures);
    EXPECT_EQ(a.DangerFlags, b.DangerFlags);
    EXPECT_TRUE(a.Contacts == b.Contacts);
    EXPECT_EQ(a.CreatureCount, b.CreatureCount);
    EXPECT_EQ(a.WorldActive, b.WorldActive);
    EXPECT_EQ(a.MaxSize, b.MaxSize);
    EXPECT_EQ(a.FoodStock, b.FoodStock);
    EXPECT_EQ(a.FoodCountdown, b.FoodCountdown);
    EXPECT_EQ(a.FoodPeriod, b.FoodPeriod);
    EXPECT_EQ(a.FoodGrowth, b.FoodGrowth);
    EXPECT_EQ(a.CreaturesFeed, b.CreaturesFeed);
    EXPECT_EQ(a.CreatureAppetite, b.CreatureAppetite);
    EXPECT_EQ(a.StarveTime, b.StarveTime);
    EXPECT_EQ(a.StrictHalving, b.StrictHalving);
    EXPECT_EQ(a.MutationAmplitude, b.MutationAmplitude);
    EXPECT_EQ(a.MonstersFeed, b.MonstersFeed);
    EXPECT_EQ(a.MonsterAppetite, b.MonsterAppetite);
    EXPECT_EQ(a.MonsterAppetiteNow, b.MonsterAppetiteNow);
    EXPECT_EQ(a.CurveLeft, b.CurveLeft);
    EXPECT_EQ(a.CurvePeak, b.CurvePeak);
    EXPECT_EQ(a.CurveRight, b.CurveRight);
    EXPECT_EQ(a.CurveBreak, b.CurveBreak);
    EXPECT_EQ(a.SlopeLeft, b.SlopeLeft);
    EXPECT_EQ(a.BaseLeft, b.BaseLeft);
    EXPECT_EQ(a.SlopeRight, b.SlopeRight);
    EXPECT_EQ(a.BaseRight, b.BaseRight);
    EXPECT_EQ(a.DeathCount, b.DeathCount);
    EXPECT_EQ(a.DayClock, b.DayClock);
    EXPECT_EQ(a.MonsterClock, b.MonsterClock);
    EXPECT_EQ(a.MonsterX, b.MonsterX);
    EXPECT_EQ(a.SoundOn, b.SoundOn);
    EXPECT_EQ(a.ShowPalette, b.ShowPalette);
    EXPECT_EQ(a.SourceDir, b.SourceDir);
    EXPECT_TRUE(a.Menu == b.Menu);
    EXPECT_EQ(a.Rng.State(), b.Rng.State());
}

std::string Join(const std::vector<std::string>& lines, const std::string& eol = "\r\n") {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += eol;
    }
    return text;
}

// Two creatures with every kind of value the file holds; its file is written out by hand below.
World SmallWorld() {
    World w;
    w.CreatureCount = 2;
    w.DeathCount = 7;
    w.FoodStock = 1234;
    w.CreaturesFeed = 1;
    w.MonstersFeed = 0;
    w.MonsterAppetiteNow = 12;
    // Only MonsterAppetiteNow reaches the file, as 12; this 20 does not, and after a load both
    // fields are 12.
    w.MonsterAppetite = 20;
    w.StarveTime = 2000;
    w.FoodGrowth = 1;
    w.CreatureAppetite = 3;
    w.DayClock = 456;
    w.MaxSize = 12;
    w.MonsterX = 300;
    w.WorldActive = 1;
    w.FoodPeriod = 50;
    w.MonsterClock = 99;
    w.MutationAmplitude = 2;
    w.StrictHalving = 1;
    w.Menu.N34 = true;
    w.Menu.N21 = true;
    w.Menu.N5 = false;
    w.Menu.N22 = true;
    w.CurveLeft = 4;
    w.CurvePeak = 27;
    w.CurveRight = 4;
    w.CurveBreak = 23;
    UpdateSurvivalLines(w);
    // Position, velocity, colour, size, hunger clock, eaten frame and eaten phase, in that order.
    // The second creature takes both ends of the 32-bit position range and 65535 as its hunger
    // clock.
    w.Creatures = {
        {100, -5, 1.0L, -2.0L, 47, 9, 1999, 0, 0},
        {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(), 0.5L,
         -0.75L, 0, 12, 65535, 9, 1},
    };
    w.DangerFlags = {0, 1};
    w.Contacts.Resize(2);
    // A load marks every pair as touching, so this world does the same and can be compared with a
    // loaded one.
    w.Contacts.Fill(1);
    return w;
}

// Element i is line i + 1: 24 header lines, nine for each creature and then one danger flag for
// each, so 24 + 10 * 2 = 44. Inside a creature the colour comes before the velocity, unlike in the
// Creature initialisers above. A velocity has fifteen digits and a leading space where a minus
// would stand.
const std::vector<std::string> kSmallWorldLines = {
    // header
    "2", "7", "1234", "1", "0", "12", "200", "1", "3", "456", "12", "300", "1", "50", "99", "2",
    "1", "1", "0", "1", "4", "27", "4", "23",
    // creature 0
    "100", "-5", "47", " 1.00000000000000E+0000", "-2.00000000000000E+0000", "9", "1999", "0", "0",
    // creature 1
    "-2147483648", "2147483647", "0", " 5.00000000000000E-0001", "-7.50000000000000E-0001", "12",
    "65535", "9", "1",
    // danger flags
    "0", "1"};

// A world in the middle of a run that has nothing in common with SmallWorld, with every field a
// load must leave alone set away from its default.
World PreparedWorld() {
    World w;
    w.CreatureCount = 3;
    w.Creatures = {{10, 20, 1.25L, -2.0L, 5, 6, 7, 0, 0},
                   {30, 40, -1.0L, 1.0L, 8, 9, 10, 11, 1},
                   {50, 60, 0.0L, 0.0L, 12, 13, 14, 0, 0}};
    w.DangerFlags = {1, 0, 1};
    w.Contacts.Resize(3);
    // Only one pair is marked here, so a load that kept the old contacts could not pass for one
    // that fills them.
    w.Contacts(0, 1) = 1;
    w.WorldActive = 1;
    w.MaxSize = 15;
    w.FoodStock = 60000;
    w.FoodCountdown = 17;
    w.FoodPeriod = 100;
    w.FoodGrowth = 3;
    w.CreaturesFeed = 0;
    w.CreatureAppetite = 5;
    w.StarveTime = 40020;
    w.StrictHalving = 0;
    w.MutationAmplitude = 10;
    w.MonstersFeed = 1;
    w.MonsterAppetite = 29;
    w.MonsterAppetiteNow = 28;
    w.CurveLeft = 80;
    w.CurvePeak = 0;
    w.CurveRight = 80;
    w.CurveBreak = 46;
    UpdateSurvivalLines(w);
    w.DeathCount = 59999;
    w.DayClock = 1;
    w.MonsterClock = 3;
    w.MonsterX = 589;
    w.SoundOn = 1;
    w.ShowPalette = 1;
    w.SourceDir = "/opt/tirhan/Source/";
    // N5, N21, N22, N28 and N34 are the opposite of what SmallWorld's file gives, so a mark that a
    // load forgot shows up. N15, N19, N30, N40 and N41 have no value in the file and must survive
    // a load.
    w.Menu.N5 = true;
    w.Menu.N15 = true;
    w.Menu.N19 = true;
    w.Menu.N21 = false;
    w.Menu.N22 = false;
    w.Menu.N23 = true;
    w.Menu.N28 = true;
    w.Menu.N30 = false;
    w.Menu.N34 = false;
    w.Menu.N40 = true;
    w.Menu.N41 = true;
    w.Rng.Reseed(0x1234'5678'9ABC'DEF0ULL);
    w.Rng.Next();
    return w;
}

// Gives each test an empty folder of its own and takes it away afterwards. The parameterised
// suites below derive from it, so their cases have separate folders as well.
class PlanetFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name) {
            // Parameterised tests have a slash in their suite and test names, which would turn the
            // folder name into a path of several folders. The cast keeps isalnum within its
            // allowed range when char is signed.
            if (!std::isalnum(static_cast<unsigned char>(c))) {
                c = '_';
            }
        }
        // The random number keeps parallel runs of the same test apart. Should it repeat, the
        // remove_all below clears what an earlier run left, since tests count on an empty folder.
        std::random_device entropy;
        dir_ = fs::temp_directory_path() /
               ("tirhan_" + name + "_" + std::to_string(entropy() % 1000000));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }

    // Creates or truncates the file; the name may include a subfolder, which must exist. Binary
    // mode writes line ends and Ctrl-Z untouched, and the stream's destructor closes the file
    // before the caller loads it.
    std::string WriteFile(const std::string& name, const std::string& bytes) const {
        const std::string path = PathOf(name);
        std::ofstream out(path, std::ios::binary);
        out << bytes;
        return path;
    }

    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Names directly inside the folder, in whatever order the system returns them. Callers
    // therefore compare a whole list only when it should have one entry, and otherwise check its
    // size or that it is empty.
    std::vector<std::string> FolderEntries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    // Saves and returns the file's bytes.
    std::string SavedBytes(const World& w, const std::string& name = "saved.yelt") const {
        const std::string path = PathOf(name);
        const auto error = SaveWorld(w, path);
        // The message is built only when the check fails, so error is not dereferenced while it is
        // empty.
        EXPECT_FALSE(error.has_value()) << error->Message();
        return ReadFile(path);
    }

    // Loads `bytes` into a prepared world; the load must succeed.
    World Loaded(const std::string& bytes) const {
        const std::string path = WriteFile("load.yelt", bytes);
        // Loading over a world full of other values exposes a field that the load forgot, which a
        // fresh World could hide behind its defaults.
        World w = PreparedWorld();
        const auto error = LoadWorld(w, path);
        EXPECT_FALSE(error.has_value()) << error->Message();
        return w;
    }

    fs::path dir_;
};

// --- Writing ----------------------------------------------------------------------------------

TEST_F(PlanetFileTest, SavesTheSmallWorldByteForByte) {
    World w = SmallWorld();
    w.StarveTime = 2009;  // written divided by ten, the remainder dropped
    EXPECT_EQ(SavedBytes(w), Join(kSmallWorldLines));
}

TEST_F(PlanetFileTest, EmptyWorldIsExactlyTheHeader) {
    World w = SmallWorld();
    w.CreatureCount = 0;  // the arrays keep a stale entry after the last death
    w.Creatures.resize(1);
    w.DangerFlags.resize(1);
    w.Contacts.Resize(1);
    // The writer goes by CreatureCount and not by the array sizes: the one leftover record must
    // add no lines.
    std::vector<std::string> header(kSmallWorldLines.begin(), kSmallWorldLines.begin() + 24);
    header[0] = "0";
    EXPECT_EQ(SavedBytes(w), Join(header));

    // And it loads as a world without creatures.
    const World loaded = Loaded(Join(header));
    EXPECT_EQ(loaded.CreatureCount, 0);
    EXPECT_TRUE(loaded.Creatures.empty());
    EXPECT_TRUE(loaded.DangerFlags.empty());
    EXPECT_EQ(loaded.Contacts.Size(), 0u);
}

TEST_F(PlanetFileTest, SaveOverAnExistingFileReplacesItAndLeavesNothingBehind) {
    // The old file is longer, so a save that wrote over it without cutting it would leave a tail
    // of x characters. The folder list then shows that no temporary file remains.
    const std::string path = WriteFile(
        "planet.yelt", "an older planet, longer than the new one" + std::string(4000, 'x'));
    ASSERT_FALSE(SaveWorld(SmallWorld(), path).has_value());
    EXPECT_EQ(ReadFile(path), Join(kSmallWorldLines));
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"planet.yelt"});
}

TEST_F(PlanetFileTest, SaveIntoAMissingFolderFails) {
    const std::string path = PathOf("no such folder/planet.yelt");
    const auto error = SaveWorld(SmallWorld(), path);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->fileName, path);
    EXPECT_EQ(error->line, 0);
    EXPECT_FALSE(error->cause.empty());
    EXPECT_TRUE(FolderEntries().empty());
}

TEST_F(PlanetFileTest, FailedSaveOverADirectoryLeavesItAndNoTemporaryFile) {
    const std::string path = PathOf("planet.yelt");
    fs::create_directory(path);
    WriteFile("planet.yelt/inside", "kept");
    const auto error = SaveWorld(SmallWorld(), path);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->fileName, path);
    EXPECT_EQ(error->line, 0);
    EXPECT_TRUE(fs::is_directory(path));
    EXPECT_EQ(ReadFile(PathOf("planet.yelt/inside")), "kept");
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"planet.yelt"});
}

TEST_F(PlanetFileTest, SaveLeavesOtherFilesOfTheFolderAlone) {
    WriteFile("planet.yelt", "old");
    // A leftover of some other save, under a name a temporary file might have had.
    fs::create_directory(PathOf("planet.yelt.tmp"));
    // Neither leftover may be reused or swept away: a save that needs a temporary name has to pick
    // a free one and remove only its own.
    WriteFile("planet.yelt.tmp/inside", "x");
    WriteFile("planet.yelt.0000abcd.tmp", "y");
    ASSERT_FALSE(SaveWorld(SmallWorld(), PathOf("planet.yelt")).has_value());
    EXPECT_EQ(ReadFile(PathOf("planet.yelt")), Join(kSmallWorldLines));
    EXPECT_EQ(ReadFile(PathOf("planet.yelt.tmp/inside")), "x");
    EXPECT_EQ(ReadFile(PathOf("planet.yelt.0000abcd.tmp")), "y");
    EXPECT_EQ(FolderEntries().size(), 3u);
}

// --- Round trip -------------------------------------------------------------------------------

TEST_F(PlanetFileTest, RoundTripKeepsIntegersAndFifteenDigitsOfVelocity) {
    World original = SmallWorld();
    // Values whose decimal form never ends, tiny and huge magnitudes, negative zero and the
    // largest extended value. Fifteen digits round that last one down, to 1.18973149535723E+4932,
    // so it does not overflow on reading.
    const std::vector<std::pair<Extended, Extended>> velocities = {
        {0.1L, -1.0L / 3},          {123.456789012345678L, 1e-7L},
        {-9.87654321098765e30L, 3}, {-0.0L, 2.0L / 3},
        {1.5e-300L, -7.25e+300L},   {std::numeric_limits<Extended>::max(), -1.1e-4930L},
    };
    for (const auto& [vx, vy] : velocities) {
        original.Creatures.push_back({-640, 480, vx, vy, 23, 15, 40020, 13, 0});
        original.DangerFlags.push_back(1);
    }
    // SaveWorld writes as many creatures as CreatureCount says, so it has to follow the six added
    // records: 2 + 6 = 8.
    original.CreatureCount = static_cast<Word>(original.Creatures.size());
    original.StarveTime = 40020;

    const std::string first = SavedBytes(original, "first.yelt");
    const World loaded = Loaded(first);
    // Velocities lose digits in the first save only. What is read back already has fifteen digits,
    // so saving it again gives the same bytes.
    EXPECT_EQ(SavedBytes(loaded, "second.yelt"), first);

    ASSERT_EQ(loaded.Creatures.size(), original.Creatures.size());
    for (std::size_t k = 0; k < original.Creatures.size(); ++k) {
        const Creature& a = original.Creatures[k];
        const Creature& b = loaded.Creatures[k];
        EXPECT_EQ(a.X, b.X);
        EXPECT_EQ(a.Y, b.Y);
        EXPECT_EQ(a.Color, b.Color);
        EXPECT_EQ(a.Size, b.Size);
        EXPECT_EQ(a.HungerClock, b.HungerClock);
        EXPECT_EQ(a.EatenFrame, b.EatenFrame);
        EXPECT_EQ(a.EatenPhase, b.EatenPhase);
        for (const auto& [saved, read] : {std::pair{a.VX, b.VX}, std::pair{a.VY, b.VY}}) {
            // Fifteen significant digits leave an error of at most half a unit in the last one.
            // For a number just above 1.00000000000000 that is 5e-15 of its value, the worst case;
            // the extra 0.01e-15 leaves room for the rounding on reading. For a saved zero the
            // bound is zero, so it must come back as zero.
            EXPECT_LE(std::fabs(read - saved), std::fabs(saved) * 5.01e-15L)
                << "creature " << k << ": " << saved << " read back as " << read;
        }
    }
    EXPECT_EQ(loaded.DangerFlags, original.DangerFlags);
    EXPECT_EQ(loaded.StarveTime, 40020);
    EXPECT_EQ(loaded.CreatureCount, original.CreatureCount);
}

TEST_F(PlanetFileTest, LoadReplacesTheWorldAndRebuildsWhatTheFileDoesNotHold) {
    const World prepared = PreparedWorld();
    const World loaded = Loaded(Join(kSmallWorldLines));

    // What the file holds comes from the file.
    World expected = SmallWorld();
    // This gives 12, not the 20 of SmallWorld: the file holds one appetite and a load sets both
    // fields from it.
    expected.MonsterAppetite = expected.MonsterAppetiteNow;
    expected.Menu.N28 = false;  // CreaturesFeed 1
    expected.Menu.N23 = true;   // MonstersFeed 0
    // What it does not hold stays as it was.
    expected.FoodCountdown = prepared.FoodCountdown;
    expected.ShowPalette = prepared.ShowPalette;
    expected.SoundOn = prepared.SoundOn;
    expected.SourceDir = prepared.SourceDir;
    expected.Menu.N19 = prepared.Menu.N19;
    expected.Menu.N30 = prepared.Menu.N30;
    expected.Menu.N40 = prepared.Menu.N40;
    expected.Menu.N41 = prepared.Menu.N41;
    expected.Menu.N15 = prepared.Menu.N15;
    expected.Rng = prepared.Rng;
    ExpectSameWorld(loaded, expected);

    // Survival lines follow the loaded curve, not the prepared one.
    EXPECT_NE(loaded.SlopeLeft, prepared.SlopeLeft);
    // Every pair touches, the diagonal included.
    ASSERT_EQ(loaded.Contacts.Size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        for (std::size_t j = 0; j < 2; ++j) {
            EXPECT_EQ(loaded.Contacts(i, j), 1) << i << "," << j;
        }
    }
}

// --- Reading rules ----------------------------------------------------------------------------

struct SameWorldCase {
    const char* name;
    std::function<std::string()> file;
};
// GoogleTest finds this overload by argument type and prints the case name; without it the
// parameter would show as raw bytes.
void PrintTo(const SameWorldCase& c, std::ostream* os) {
    *os << c.name;
}

std::string WithLineEnds(const std::string& eol) {
    return Join(kSmallWorldLines, eol);
}

// Text around every value that the reader passes over.
std::string Decorated() {
    std::string text;
    for (std::size_t i = 0; i < kSmallWorldLines.size(); ++i) {
        // Blank lines with and without spaces, and both kinds of line end, alternate before the
        // values. The reader takes the first token of a line that has one and drops the rest, so
        // 99 is not taken as the next value.
        text += i % 2 == 0 ? "\r\n\t  \r\n" : "\n\n";
        text += " \t" + kSmallWorldLines[i] + " 99 and more\r\n";
    }
    return text;
}

// The line counts from 1, like FileError::line, and must be between 1 and 44. The copy keeps
// kSmallWorldLines intact, so cases do not influence each other.
std::string WithLine(std::size_t line, const std::string& text) {
    std::vector<std::string> lines = kSmallWorldLines;
    lines[line - 1] = text;
    return Join(lines);
}

class PlanetFileSameWorld : public PlanetFileTest,
                            public ::testing::WithParamInterface<SameWorldCase> {};

TEST_P(PlanetFileSameWorld, LoadsAsTheOrdinaryFile) {
    // The reference is loaded too, so both worlds start from PreparedWorld and the fields outside
    // the file agree; a difference can only come from the text.
    const World reference = Loaded(Join(kSmallWorldLines));
    const World loaded = Loaded(GetParam().file());
    ExpectSameWorld(loaded, reference);
}

INSTANTIATE_TEST_SUITE_P(
    Variants, PlanetFileSameWorld,
    ::testing::Values(SameWorldCase{"LfOnly", [] { return WithLineEnds("\n"); }},
                      SameWorldCase{"CrOnly", [] { return WithLineEnds("\r"); }},
                      SameWorldCase{"NoFinalLineEnd",
                                    [] {
                                        std::string text = WithLineEnds("\r\n");
                                        text.resize(text.size() - 2);
                                        return text;
                                    }},
                      SameWorldCase{"BlankLinesSpacesAndSecondNumbers", Decorated},
                      SameWorldCase{
                          "CtrlZEndsTheFile",
                          [] { return WithLineEnds("\r\n") + "\x1a" + "garbage\r\nabc\r\n"; }},
                      SameWorldCase{"CtrlZRightBehindTheLastValue",
                                    [] {
                                        // Here Ctrl-Z touches the last value: it has to end both
                                        // the number and the file, or the token would be a 1 with
                                        // letters behind it and be refused.
                                        std::string text = WithLineEnds("\r\n");
                                        text.resize(text.size() - 2);
                                        return text + "\x1a" + "garbage";
                                    }},
                      // Only what begins like an experiment's continuation is read
                      // (continuation_test.cpp).
                      SameWorldCase{"BlankLinesAfterTheLastOneAreIgnored",
                                    [] { return WithLineEnds("\r\n") + "\r\n \t\r\n\r\n"; }},
                      SameWorldCase{"ValuesAfterTheLastOneAreIgnored",
                                    [] { return WithLineEnds("\r\n") + "5\r\nabc\r\n"; }},
                      SameWorldCase{"TextWithLoneLineEndsAfterTheLastOneIsIgnored",
                                    [] { return WithLineEnds("\r\n") + "+5\n-E\n"; }},
                      SameWorldCase{"OtherIntegerSpellings",
                                    [] {
                                        std::vector<std::string> lines = kSmallWorldLines;
                                        lines[0] = "+0002";
                                        lines[25] = "-05";
                                        lines[42] = "-0";
                                        return Join(lines);
                                    }},
                      SameWorldCase{"OtherFloatSpellings",
                                    [] {
                                        // All four spell the values of the ordinary file: 1, -2,
                                        // 0.5 and -0.75. A point may lack digits on one side, and
                                        // the exponent may be short with its mark in lower case.
                                        std::vector<std::string> lines = kSmallWorldLines;
                                        lines[27] = "1";
                                        lines[28] = "-2.";
                                        lines[36] = "+.5";
                                        lines[37] = "-75e-2";
                                        return Join(lines);
                                    }},
                      SameWorldCase{"CountTakesTheLow16Bits", [] { return WithLine(1, "65538"); }},
                      SameWorldCase{"OverlongTokenIsCut",
                                    [] {
                                        // The 33rd digit is not part of the number.
                                        return WithLine(2, std::string(31, '0') + "75");
                                    }}),
    [](const auto& info) { return std::string(info.param.name); });

struct FieldCase {
    const char* name;
    std::size_t line;
    std::string text;
    std::function<void(const World&)> check;
};
void PrintTo(const FieldCase& c, std::ostream* os) {
    *os << "line " << c.line << " \"" << c.text << '"';
}

class PlanetFileField : public PlanetFileTest, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(PlanetFileField, TakesTheLowBitsItsWidthHolds) {
    // One line of the ordinary file is swapped and the result must still load: an integer that
    // fits 32 bits but not its field is cut to the field's low bits and is no error.
    GetParam().check(Loaded(WithLine(GetParam().line, GetParam().text)));
}

INSTANTIATE_TEST_SUITE_P(
    Narrowing, PlanetFileField,
    ::testing::Values(FieldCase{"WordWraps", 3, "65537",
                                [](const World& w) { EXPECT_EQ(w.FoodStock, 1); }},
                      FieldCase{"NegativeWord", 3, "-1",
                                [](const World& w) { EXPECT_EQ(w.FoodStock, 65535); }},
                      FieldCase{"ByteWraps", 4, "257",
                                [](const World& w) {
                                    EXPECT_EQ(w.CreaturesFeed, 1);
                                    EXPECT_FALSE(w.Menu.N28);
                                }},
                      FieldCase{"ByteWrapsToZero", 4, "256",
                                [](const World& w) {
                                    // 256 is not zero, but its low byte is. N28 is true here, so
                                    // it follows the stored byte and not the number in the file.
                                    EXPECT_EQ(w.CreaturesFeed, 0);
                                    EXPECT_TRUE(w.Menu.N28);
                                }},
                      FieldCase{"MonstersFeedOn", 5, "1",
                                [](const World& w) {
                                    EXPECT_EQ(w.MonstersFeed, 1);
                                    EXPECT_FALSE(w.Menu.N23);
                                }},
                      FieldCase{"AppetiteSetsBoth", 6, "29",
                                [](const World& w) {
                                    EXPECT_EQ(w.MonsterAppetiteNow, 29);
                                    EXPECT_EQ(w.MonsterAppetite, 29);
                                }},
                      FieldCase{"StarveTimeTimesTen", 7, "4002",
                                [](const World& w) { EXPECT_EQ(w.StarveTime, 40020); }},
                      FieldCase{"StarveTimeKeptTo16Bits", 7, "6554",
                                [](const World& w) { EXPECT_EQ(w.StarveTime, 4); }},
                      FieldCase{"StarveTimeLowBitsFirst", 7, "65537",
                                [](const World& w) { EXPECT_EQ(w.StarveTime, 10); }},
                      FieldCase{"StrictHalvingTwo", 17, "2",
                                [](const World& w) {
                                    EXPECT_EQ(w.StrictHalving, 2);
                                    EXPECT_TRUE(w.Menu.N34);
                                }},
                      FieldCase{"StrictHalvingOff", 17, "512",
                                [](const World& w) {
                                    EXPECT_EQ(w.StrictHalving, 0);
                                    EXPECT_FALSE(w.Menu.N34);
                                }},
                      FieldCase{"MarkTwoTicks", 18, "2",
                                [](const World& w) { EXPECT_TRUE(w.Menu.N21); }},
                      FieldCase{"MarkLowByteZero", 18, "256",
                                [](const World& w) { EXPECT_FALSE(w.Menu.N21); }},
                      FieldCase{"MarkN5", 19, "1", [](const World& w) { EXPECT_TRUE(w.Menu.N5); }},
                      FieldCase{"MarkN22Off", 20, "0",
                                [](const World& w) { EXPECT_FALSE(w.Menu.N22); }},
                      FieldCase{"CurveSetsTheLines", 24, "47",
                                [](const World& w) {
                                    // Recomputing the lines from the loaded curve must change
                                    // nothing; coefficients left over from an earlier curve would
                                    // show here.
                                    World expected = w;
                                    UpdateSurvivalLines(expected);
                                    EXPECT_EQ(w.CurveBreak, 47);
                                    EXPECT_EQ(w.SlopeLeft, expected.SlopeLeft);
                                    EXPECT_EQ(w.BaseRight, expected.BaseRight);
                                }},
                      FieldCase{"ColorWraps", 27, "65583",
                                [](const World& w) { EXPECT_EQ(w.Creatures[0].Color, 47); }},
                      FieldCase{"PositionTakesAll32Bits", 25, "-2147483647",
                                [](const World& w) { EXPECT_EQ(w.Creatures[0].X, -2147483647); }},
                      FieldCase{"DangerFlagByte", 44, "258",
                                [](const World& w) { EXPECT_EQ(w.DangerFlags[1], 2); }},
                      FieldCase{"SubnormalVelocity", 28, "3.64519953188247E-4951",
                                [](const World& w) {
                                    // This is the fifteen-digit spelling of the smallest positive
                                    // extended value; it must not become zero.
                                    EXPECT_EQ(w.Creatures[0].VX,
                                              std::numeric_limits<Extended>::denorm_min());
                                }},
                      // Exponents too negative for an int read as zero, as -6000 does.
                      FieldCase{"NegativeExponentBeyondInt", 28, "-1e-2200000000",
                                [](const World& w) {
                                    // -0 compares equal to 0, so only signbit shows that the minus
                                    // was kept.
                                    EXPECT_EQ(w.Creatures[0].VX, 0);
                                    EXPECT_TRUE(std::signbit(w.Creatures[0].VX));
                                }},
                      FieldCase{"NegativeExponentBeyondUnsignedInt", 29, "1E-3000000000",
                                [](const World& w) {
                                    EXPECT_EQ(w.Creatures[0].VY, 0);
                                    EXPECT_FALSE(std::signbit(w.Creatures[0].VY));
                                }},
                      // Just above half the smallest subnormal, rounded once.
                      FieldCase{"HalfwaySubnormalRoundsOnce", 37, "1.822599765941237301313605e-4951",
                                [](const World& w) {
                                    // A parser that first rounds to 64 bits lands exactly halfway
                                    // between zero and the smallest subnormal, and the tie then
                                    // goes to the even neighbour, zero. Rounding once from the
                                    // full decimal gives the subnormal.
                                    EXPECT_EQ(w.Creatures[1].VX,
                                              std::numeric_limits<Extended>::denorm_min());
                                }},
                      FieldCase{"VelocityBelowEveryExtended", 28, "-1e-6000",
                                [](const World& w) {
                                    EXPECT_EQ(w.Creatures[0].VX, 0);
                                    EXPECT_TRUE(std::signbit(w.Creatures[0].VX));
                                }},
                      FieldCase{"LargestVelocity", 29, "-1.18973149535723E+4932",
                                [](const World& w) {
                                    EXPECT_TRUE(std::isfinite(w.Creatures[0].VY));
                                    EXPECT_LT(w.Creatures[0].VY, -1e4932L);
                                }},
                      // Only the first 64 characters of a float are read: 0.(60 zeros)12 of 0.(60
                      // zeros)12345.
                      FieldCase{"FloatTokenUpTo64Characters", 29,
                                "0." + std::string(60, '0') + "12345",
                                [](const World& w) { EXPECT_EQ(w.Creatures[0].VY, 1.2e-61L); }}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Refused files ----------------------------------------------------------------------------

struct RefusedCase {
    const char* name;
    std::function<std::string()> file;
    // The physical line, counted from 1, on which reading stopped: that of the bad or cut value,
    // or the one where the next value was missing.
    int line;
    const char* cause;
};
void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}

std::string FirstLines(std::size_t count) {
    return Join(std::vector<std::string>(
        kSmallWorldLines.begin(), kSmallWorldLines.begin() + static_cast<std::ptrdiff_t>(count)));
}

class PlanetFileRefused : public PlanetFileTest,
                          public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(PlanetFileRefused, ChangesNothingButTheTimer) {
    const std::string path = WriteFile("bad.yelt", GetParam().file());
    const World before = PreparedWorld();
    // LoadWorld gets the copy and must not leave in it what it read before the error. The case
    // with a bad last line fails after 43 good values, and none of them may show in the world.
    World w = before;
    const auto error = LoadWorld(w, path);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->fileName, path);
    EXPECT_EQ(error->line, GetParam().line);
    // Compared in full, the noun after the number included: its Russian form changes with the
    // number, as in 1 значение, 24 значения and 30 значений. The total is 24 + 10 * count once the
    // count is known, 44 for two creatures, and 24 before that.
    EXPECT_EQ(error->cause, GetParam().cause);
    ExpectSameWorld(w, before);
}

INSTANTIATE_TEST_SUITE_P(
    Files, PlanetFileRefused,
    ::testing::Values(
        RefusedCase{"Word", [] { return WithLine(7, "abc"); }, 7, "неверный формат числа «abc»"},
        RefusedCase{"DigitsThenLetters", [] { return WithLine(2, "12abc 5"); }, 2,
                    "неверный формат числа «12abc»"},
        RefusedCase{"FractionInAnInteger", [] { return WithLine(11, "1.5"); }, 11,
                    "неверный формат числа «1.5»"},
        RefusedCase{"SignAlone", [] { return WithLine(1, "-"); }, 1, "неверный формат числа «-»"},
        RefusedCase{"TwoSigns", [] { return WithLine(3, "+-1"); }, 3,
                    "неверный формат числа «+-1»"},
        // Numbers beyond the range of their kind: every integer is read as 32 bits, signed (a
        // narrower field then takes its low bits), every float as an extended value.
        RefusedCase{"AboveInt32", [] { return WithLine(25, "2147483648"); }, 25,
                    "число «2147483648» вне допустимого диапазона"},
        RefusedCase{"BelowInt32", [] { return WithLine(26, "-2147483649"); }, 26,
                    "число «-2147483649» вне допустимого диапазона"},
        RefusedCase{"FarAboveInt32InAWord", [] { return WithLine(3, "99999999999999999999"); }, 3,
                    "число «99999999999999999999» вне допустимого диапазона"},
        RefusedCase{"LongestIntegerBeyondInt32", [] { return WithLine(12, std::string(32, '9')); },
                    12, "число «99999999999999999999999999999999» вне допустимого диапазона"},
        RefusedCase{"NegativeBeyondInt32InAWord", [] { return WithLine(1, "-2147483649"); }, 1,
                    "число «-2147483649» вне допустимого диапазона"},
        RefusedCase{"PlusAboveInt32InAFlag", [] { return WithLine(44, "+2147483648"); }, 44,
                    "число «+2147483648» вне допустимого диапазона"},
        RefusedCase{"TwoPoints", [] { return WithLine(28, "1.0.0"); }, 28,
                    "неверный формат числа «1.0.0»"},
        RefusedCase{"Infinity", [] { return WithLine(29, "inf"); }, 29,
                    "неверный формат числа «inf»"},
        RefusedCase{"NotANumber", [] { return WithLine(37, "nan"); }, 37,
                    "неверный формат числа «nan»"},
        RefusedCase{"HexFloat", [] { return WithLine(38, "0x1p3"); }, 38,
                    "неверный формат числа «0x1p3»"},
        RefusedCase{"ExponentWithoutDigits", [] { return WithLine(28, "1e+"); }, 28,
                    "неверный формат числа «1e+»"},
        RefusedCase{"PointAlone", [] { return WithLine(28, "."); }, 28,
                    "неверный формат числа «.»"},
        RefusedCase{"FloatOverflow", [] { return WithLine(29, "-1.2E+4932"); }, 29,
                    "число «-1.2E+4932» вне допустимого диапазона"},
        // Exponents too large for an int are refused, as 1E5000 is.
        RefusedCase{"ExponentBeyondInt", [] { return WithLine(28, "1e2200000000"); }, 28,
                    "число «1e2200000000» вне допустимого диапазона"},
        RefusedCase{"ExponentBeyondUnsignedInt", [] { return WithLine(37, "1E3333333333"); }, 37,
                    "число «1E3333333333» вне допустимого диапазона"},
        RefusedCase{"BadValueInTheLastLine", [] { return WithLine(44, "x"); }, 44,
                    "неверный формат числа «x»"},
        // Physical lines count every line end, blank lines included.
        RefusedCase{"LineNumberWithLfAndBlankLines",
                    [] {
                        return "2\n7\n\n\n1234\nabc\n";  // the fourth value, on line 6
                    },
                    6, "неверный формат числа «abc»"},
        RefusedCase{"LineNumberWithLoneCr", [] { return "2\r7\r\r1234\rabc\r"; }, 5,
                    "неверный формат числа «abc»"},
        RefusedCase{"LineNumberWithMixedEnds", [] { return "2\r\n7\n\r\n1234\r\r\nabc"; }, 6,
                    "неверный формат числа «abc»"},
        // Files that end too early.
        RefusedCase{"EmptyFile", [] { return std::string(); }, 1,
                    "файл кончился раньше времени: прочитано 0 значений из 24"},
        RefusedCase{"OnlyBlankLines", [] { return std::string("\r\n \r\n"); }, 3,
                    "файл кончился раньше времени: прочитано 0 значений из 24"},
        RefusedCase{"OneValue", [] { return FirstLines(1); }, 2,
                    "файл кончился раньше времени: прочитано 1 значение из 44"},
        RefusedCase{"HeaderOnly", [] { return FirstLines(24); }, 25,
                    "файл кончился раньше времени: прочитано 24 значения из 44"},
        RefusedCase{"InsideACreature", [] { return FirstLines(30); }, 31,
                    "файл кончился раньше времени: прочитано 30 значений из 44"},
        RefusedCase{"LastFlagMissing", [] { return FirstLines(43) + "\r\n"; }, 45,
                    "файл кончился раньше времени: прочитано 43 значения из 44"},
        RefusedCase{"CtrlZInTheHeader",
                    [] { return FirstLines(5) + "\x1a" + Join(kSmallWorldLines); }, 6,
                    "файл кончился раньше времени: прочитано 5 значений из 44"},
        RefusedCase{"CountLargerThanTheCreatures", [] { return WithLine(1, "3"); }, 45,
                    "файл кончился раньше времени: прочитано 44 значения из 54"},
        // Files cut inside a value, where what is left could only have gone on as a number: the
        // value's line, and only the values before it count as read.
        RefusedCase{"CutAfterAPlusInTheHeader", [] { return FirstLines(3) + "+"; }, 4,
                    "файл кончился раньше времени: прочитано 3 значения из 44"},
        RefusedCase{"CutAfterTheSignOfAPosition", [] { return FirstLines(33) + "-"; }, 34,
                    "файл кончился раньше времени: прочитано 33 значения из 44"},
        RefusedCase{"CutAfterTheSignOfAVelocity", [] { return FirstLines(28) + "-"; }, 29,
                    "файл кончился раньше времени: прочитано 28 значений из 44"},
        RefusedCase{"CutAtAnExponentMark", [] { return FirstLines(28) + "-2.00000000000000E"; }, 29,
                    "файл кончился раньше времени: прочитано 28 значений из 44"},
        RefusedCase{"CutAtAnExponentSign", [] { return FirstLines(27) + " 1.00000000000000E+"; },
                    28, "файл кончился раньше времени: прочитано 27 значений из 44"},
        RefusedCase{"CutAtAPointAfterBlankLines", [] { return FirstLines(36) + "\r\n\r\n ."; }, 39,
                    "файл кончился раньше времени: прочитано 36 значений из 44"},
        RefusedCase{"CutByCtrlZAfterASign",
                    [] {
                        // The literal is in two parts because \x takes all hexadecimal digits
                        // after it, and "\x1a5" would be a single, different escape. Ctrl-Z ends
                        // the file right after the minus, so the 5 is not joined to it.
                        return FirstLines(29) +
                               "-\x1a"
                               "5";
                    },
                    30, "файл кончился раньше времени: прочитано 29 значений из 44"},
        // What no more characters could make a number is a bad number, at the end too.
        RefusedCase{"LetterAfterASignAtTheEnd", [] { return FirstLines(33) + "-x"; }, 34,
                    "неверный формат числа «-x»"},
        RefusedCase{"ExponentInAnIntegerAtTheEnd", [] { return FirstLines(24) + "1E"; }, 25,
                    "неверный формат числа «1E»"},
        RefusedCase{"SignFollowedByALineEnd", [] { return FirstLines(27) + "-\r\n"; }, 28,
                    "неверный формат числа «-»"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlanetFileTest, MissingFileIsRefused) {
    const World before = PreparedWorld();
    World w = before;
    const std::string path = PathOf("absent.yelt");
    const auto error = LoadWorld(w, path);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->fileName, path);
    EXPECT_EQ(error->line, 0);
    EXPECT_EQ(error->cause, "не удаётся открыть файл");
    ExpectSameWorld(w, before);
}

// A folder, a device or a pipe would never end or would block the reader: refused at once.
TEST_F(PlanetFileTest, WhatIsNoRegularFileIsRefused) {
    fs::create_directory(PathOf("folder.yelt"));
    // Opening a FIFO for reading normally waits for a writer, and this one has none; the test
    // would hang if LoadWorld opened it in the ordinary way.
    ASSERT_EQ(::mkfifo(PathOf("pipe.yelt").c_str(), 0600), 0);
    std::vector<std::pair<std::string, std::string>> cases = {
        {PathOf("folder.yelt"), "это папка, а не файл"},
        {PathOf("pipe.yelt"), "это канал, а не обычный файл"},
    };
    // Devices as nodes of the test's own (the numbers of the zero and null devices), where this
    // user may make them: the system's are never touched.
    for (const auto& [name, minor] : {std::pair{"zero.yelt", 5u}, std::pair{"null.yelt", 3u}}) {
        // Making a device node fails for an ordinary user; the case is then left out and the test
        // goes on with the others.
        if (::mknod(PathOf(name).c_str(), S_IFCHR | 0600, makedev(1, minor)) == 0) {
            cases.emplace_back(PathOf(name), "это устройство, а не обычный файл");
        }
    }
    for (const auto& [path, cause] : cases) {
        const World before = PreparedWorld();
        World w = before;
        const auto error = LoadWorld(w, path);
        ASSERT_TRUE(error.has_value()) << path;
        EXPECT_EQ(error->fileName, path);
        EXPECT_EQ(error->line, 0);
        EXPECT_EQ(error->cause, cause);
        ExpectSameWorld(w, before);
    }
}

TEST_F(PlanetFileTest, HugeCountWithFewCreaturesIsRefusedWithoutAHugeAllocation) {
    std::vector<std::string> lines(kSmallWorldLines.begin(), kSmallWorldLines.begin() + 24);
    lines[0] = "65535";
    for (int k = 0; k < 3; ++k) {
        lines.insert(lines.end(), kSmallWorldLines.begin() + 24, kSmallWorldLines.begin() + 33);
    }
    const std::string path = WriteFile("huge.yelt", Join(lines));
    const World before = PreparedWorld();
    World w = before;

    gLargestAllocation = 0;
    gWatchAllocations = true;
    const auto error = LoadWorld(w, path);
    // Off before the checks, whose messages allocate and whose ASSERT may leave the test early;
    // the watch would otherwise stay on for the tests that follow.
    gWatchAllocations = false;

    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->line, 52);
    EXPECT_EQ(error->cause, "файл кончился раньше времени: прочитано 51 значение из 655374");
    // A load that asked for too much and recovered from the refusal could also return an error.
    // The recorded maximum tells that case apart, since a refused request is recorded above the
    // limit.
    EXPECT_LE(gLargestAllocation.load(), kAllocationLimit);
    ExpectSameWorld(w, before);
}

TEST_F(PlanetFileTest, OutOfMemoryIsAnErrorThatChangesNothing) {
    // 4500 creatures need 288000 bytes of records, more than this watch allows.
    World many = SmallWorld();
    // The contact matrix stays at two by two because the file does not hold it. Saving happens
    // before the watch goes on, so only the load meets the limit.
    many.Creatures.assign(4500, many.Creatures[0]);
    many.DangerFlags.assign(4500, 1);
    many.CreatureCount = 4500;
    const std::string path = PathOf("many.yelt");
    ASSERT_FALSE(SaveWorld(many, path).has_value());

    const World before = PreparedWorld();
    World w = before;
    // 64 << 10 is 65536 bytes, less than a quarter of what the records need, so one array for all
    // of them is refused. LoadWorld has to turn the resulting std::bad_alloc into a returned
    // error.
    gAllocationLimit = std::size_t{64} << 10;
    gWatchAllocations = true;
    const auto error = LoadWorld(w, path);
    gWatchAllocations = false;
    gAllocationLimit = kAllocationLimit;
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->line, 0);
    EXPECT_EQ(error->cause, "недостаточно памяти");
    ExpectSameWorld(w, before);
}

// --- Messages ---------------------------------------------------------------------------------

TEST(PlanetFileError, MessageNamesFileLineAndCause) {
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments. The line part appears because 7 is not 0.
    EXPECT_EQ((FileError{"x.yelt", 7, "неверный формат числа «abc»"}.Message()),
              "Файл \"x.yelt\", строка 7: неверный формат числа «abc»");
    EXPECT_EQ((FileError{"C:\\planets\\x.yelt", 0, "не удаётся открыть файл"}.Message()),
              "Файл \"C:\\planets\\x.yelt\": не удаётся открыть файл");
}

}  // namespace
}  // namespace tirhan
