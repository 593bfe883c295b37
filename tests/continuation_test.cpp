// The continuation of an experiment file on its own: every float comes back bit for bit, a
// damaged continuation is refused whole with its line and cause, and a planet that ends after its
// danger flags stays a plain planet.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "persist/planet_file.h"
#include "sim/simulation.h"
#include "tests/test_support.h"

namespace tirhan {
namespace {

namespace fs = std::filesystem;
using testing::MakeCreature;
using testing::MakeWorld;

// Saves small worlds, damages the text at known lines and loads it again, looking at the reported
// error and at the world loaded into. SmallWorld fixes the layout of the row form and PlacedWorld
// that of the place form; a layout test for each pins the line constants on which the damage
// tables rest. Replace and KeepLines build the damaged texts from split lines, and the
// parameterized tests expect line, cause and an untouched world. The other tests load good files
// and compare floats, contacts and settings. A change to either world moves the lines, so
// constants and tables must follow it.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Binary mode, as in ReadBytes, keeps CR LF and lone LF as given; the damaged line ends would mean
// nothing if they were translated.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Cuts at CR LF only, so a lone LF stays inside its line. The text must end in CR LF, because the
// result of the search is used without a check for a missing line end.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// The reverse of SplitLines: each line gets its CR LF, the last one too.
std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\r\n";
    }
    return text;
}

class ContinuationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test gets a folder named after its suite, its own name and the process number, so
        // tests run at the same time in several processes do not share files.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name) {
            // Names of parameterized tests contain slashes, which would otherwise make nested
            // folders.
            c = c == '/' ? '_' : c;
        }
        dir_ = fs::temp_directory_path() /
               ("tirhan_continuation_" + std::to_string(::getpid()) + "_" + name);
        // Process numbers come round again, so a folder left by a run that broke off may be in the
        // way.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    fs::path dir_;
};

// Five creatures: the last touches everybody before it (as a newborn does), and two pairs touch
// by hand (a pair with creature 0 would be a prefix of one). Its continuation starts on line 75 (24
// + 10 × 5 + 1); the lines are listed below.
World SmallWorld() {
    World w = MakeWorld({MakeCreature(100, 100, 1, -2, 5), MakeCreature(200, 100, -2, 1, 6),
                         MakeCreature(300, 150, 1, 1, 7, 3), MakeCreature(50, 300, -2, -2, 8, 9),
                         MakeCreature(400, 200, 1, -2, 9, 47)});
    // Becomes the prefix line "4 4": creature 4 touches the four before it.
    w.Contacts.TouchEverybody(4);
    w.Contacts.SetEntry(1, 3, 1);
    w.Contacts.SetEntry(2, 3, 1);
    w.Menu.N34 = true;  // as a load sets it from StrictHalving
    // 77 and the 1234 below are easy to recognise in the text, where the layout test looks for
    // them.
    w.Rng.Reseed(77);
    w.TicksSinceSeeding = 1234;
    return w;
}

// Lines of SmallWorld's continuation.
constexpr int kMarker = 75, kVersion = 76, kTicks = 77, kFoodCountdown = 79, kMonsterAppetite = 80,
              kFirstMark = 82, kFirstLine = 89, kFirstVelocity = 93, kPrefixCount = 98,
              kPrefix = 99, kPairCount = 100, kFirstPair = 101, kSecondPair = 102, kEndMarker = 103;

TEST_F(ContinuationTest, SmallWorldHasTheLayoutTheRefusalsAssume) {
    // Saving returns an error or nothing, so false means that the file was written.
    ASSERT_FALSE(SaveExperiment(SmallWorld(), Path("small.yelt")));
    const std::vector<std::string> lines = SplitLines(ReadBytes(Path("small.yelt")));
    // The end marker is the last line, so its number is also the number of lines.
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kEndMarker));
    // The constants count lines from 1, as refusals do, while the vector counts from 0; hence the
    // - 1 throughout.
    EXPECT_EQ(lines[kMarker - 1], "+E+E+E+E");
    EXPECT_EQ(lines[kVersion - 1], "1");
    EXPECT_EQ(lines[kTicks - 1], "1234");
    // No - 1 here: this is the line after the ticks, and it holds the generator's state.
    EXPECT_EQ(lines[kTicks], "77");
    // The velocities 1 and -2, each as its sign and exponent word and its 64-bit mantissa. For 1
    // the exponent is the bias, 16383; for -2 it is 16384 plus 32768 for the sign, 49152. Both
    // mantissas have only the top bit set, 2^63.
    EXPECT_EQ(lines[kFirstVelocity - 1], "16383 9223372036854775808 49152 9223372036854775808");
    EXPECT_EQ(lines[kPrefixCount - 1], "1");
    EXPECT_EQ(lines[kPrefix - 1], "4 4");
    EXPECT_EQ(lines[kPairCount - 1], "2");
    EXPECT_EQ(lines[kFirstPair - 1], "1 3");
    EXPECT_EQ(lines[kSecondPair - 1], "2 3");
    EXPECT_EQ(lines[kEndMarker - 1], "+E+E+E+E");
}

// One damage: the edit that makes a bad text out of the good lines, and the refusal it must cause.
// The line counts from 1.
struct Damage {
    const char* name;
    std::function<std::string(std::vector<std::string>)> damage;
    std::int64_t line;  // where the refusal points
    const char* cause;  // a part of its cause
};

// Puts other text in place of one line and keeps the rest, so the lines after it do not move. The
// lines arrive as a copy, which is free to change.
std::function<std::string(std::vector<std::string>)> Replace(int line, std::string text) {
    return [line, text](std::vector<std::string> lines) {
        lines[line - 1] = text;
        return JoinLines(lines);
    };
}

// Keeps the first `count` lines and adds `tail` as it stands, without a line end. So a tail of "4"
// ends the file inside a line, and "1234\r" ends it between CR and LF.
std::function<std::string(std::vector<std::string>)> KeepLines(int count, std::string tail = "") {
    return [count, tail](std::vector<std::string> lines) {
        // `count` must not exceed the lines there are, since resize would add empty lines instead
        // of cutting.
        lines.resize(count);
        return JoinLines(lines) + tail;
    };
}

class DamagedContinuation : public ContinuationTest,
                            public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedContinuation, IsRefusedWholeWithLineAndCause) {
    ASSERT_FALSE(SaveExperiment(SmallWorld(), Path("good.yelt")));
    WriteBytes(Path("bad.yelt"), GetParam().damage(SplitLines(ReadBytes(Path("good.yelt")))));

    // The target differs from the saved world in its creatures, its food countdown and a menu
    // flag, so a load that fails halfway could not pass for one that changed nothing.
    World before = MakeWorld({MakeCreature(10, 20, 1, 1, 4)});
    before.FoodCountdown = 9;
    before.Menu.N40 = true;
    World w = before;
    const auto error = LoadWorld(w, Path("bad.yelt"));
    // The error is read through below, so the test has to stop here if the load went through.
    ASSERT_TRUE(error);
    EXPECT_EQ(error->fileName, Path("bad.yelt"));
    EXPECT_EQ(error->line, GetParam().line) << error->Message();
    EXPECT_NE(error->cause.find(GetParam().cause), std::string::npos) << error->Message();
    // Even a fault on the last line must leave the world as it was, so nothing may be stored
    // before the whole text has been read and checked.
    EXPECT_TRUE(testing::SameWorld(w, before));
    EXPECT_TRUE(w.Contacts == before.Contacts);

    // A plain reader still takes the planet.
    World plain = before;
    // The damages in the table start at the continuation's marker or later, so the planet before
    // it is whole and must load once the continuation is ignored.
    EXPECT_FALSE(LoadWorld(plain, Path("bad.yelt"), ContinuationUse::kIgnore));
    EXPECT_EQ(plain.CreatureCount, 5);
}

// The line is where reading fails, not always the line changed. With a pair count of 3 the reader
// takes the end marker for the third pair and fails there. Five creatures have 5 × 4 / 2 = 10
// pairs, so a count of 11 is refused at once. "2 4" repeats what the prefix "4 4" already says.
// The two bad floats are a normal exponent without the top mantissa bit and a zero exponent with
// it.
const Damage kDamages[] = {
    {"BadMarker", Replace(kMarker, "+E+E+E"), kMarker, "не метка продолжения"},
    {"MarkerCutShort", KeepLines(kMarker - 1, "+E\r\n"), kMarker, "не метка продолжения"},
    {"MarkerEndsInALoneLf", KeepLines(kMarker - 1, "+E+E+E+E\n1\r\n"), kMarker,
     "не метка продолжения"},
    {"UnknownVersion", Replace(kVersion, "3"), kVersion, "неизвестная версия"},
    {"TruncatedBeforeTheEndMarker", KeepLines(kEndMarker - 1), kEndMarker, "кончилось раньше"},
    {"TruncatedAmidTheVelocities", KeepLines(kFirstVelocity + 1), kFirstVelocity + 2,
     "кончилось раньше"},
    {"TruncatedInsideALine", KeepLines(kPrefix - 1, "4"), kPrefix, "кончилось раньше"},
    {"TruncatedBetweenCrAndLf", KeepLines(kTicks - 1, "1234\r"), kTicks, "кончилось раньше"},
    {"PairOutOfRange", Replace(kSecondPair, "1 5"), kSecondPair, "нет Чудика с номером 5"},
    {"PairReversed", Replace(kSecondPair, "3 1"), kSecondPair, "меньше второго"},
    {"DuplicatePair", Replace(kSecondPair, "1 3"), kSecondPair, "повторяется"},
    {"PairsOutOfOrder", Replace(kSecondPair, "0 3"), kSecondPair, "не по порядку"},
    {"PairInsideAPrefix", Replace(kSecondPair, "2 4"), kSecondPair, "повторяет касание всех"},
    {"PrefixOutOfRange", Replace(kPrefix, "5 5"), kPrefix, "нет Чудика с номером 5"},
    {"PrefixBeyondItsCreature", Replace(kPrefix, "4 5"), kPrefix, "не может касаться"},
    {"MorePairsThanListed", Replace(kPairCount, "3"), kEndMarker, "неверный формат числа"},
    {"PairCountBeyondAllPairs", Replace(kPairCount, "11"), kPairCount, "вне пределов 0..10"},
    {"BadNumber", Replace(kTicks, "12a"), kTicks, "неверный формат числа «12a»"},
    {"NegativeNumber", Replace(kFoodCountdown, "-1"), kFoodCountdown, "неверный формат числа"},
    {"WordOutOfRange", Replace(kFoodCountdown, "65536"), kFoodCountdown, "вне пределов 0..65535"},
    {"MarkOutOfRange", Replace(kFirstMark, "2"), kFirstMark, "вне пределов 0..1"},
    {"ExtraNumberOnALine", Replace(kMonsterAppetite, "15 16"), kMonsterAppetite, "лишний текст"},
    {"MissingNumberOnALine", Replace(kFirstVelocity, "16383 9223372036854775808"), kFirstVelocity,
     "не хватает чисел"},
    {"DoubleSpace", Replace(kPrefix, "4  4"), kPrefix, "неверный формат числа «»"},
    {"ExtraTextAfterTheEnd", KeepLines(kEndMarker, "0\r\n"), kEndMarker + 1,
     "лишний текст после конца"},
    {"LoneLfLineEnd", KeepLines(kTicks - 1, "1234\n77\r\n"), kTicks, "CR LF"},
    {"UnnormalFloat", Replace(kFirstLine, "16383 5"), kFirstLine, "не число с плавающей точкой"},
    {"PseudoDenormalFloat", Replace(kFirstLine, "0 9223372036854775808"), kFirstLine,
     "не число с плавающей точкой"},
    {"ExponentWordOutOfRange", Replace(kFirstLine, "65536 9223372036854775808"), kFirstLine,
     "вне пределов 0..65535"},
    {"LongLine", Replace(kTicks, std::string(200, '1')), kTicks, "слишком длинная"},
};

// Test names come from the table, so a name there must be unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(Damages, DamagedContinuation, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

// Five creatures after a collision pass, 0 and 1 close, the others apart: by hand 0 and 1 do not
// touch, while 1 and 3, 2 and 3 do; the last touches everybody. In the place form its
// continuation has the lines below.
World PlacedWorld() {
    World w = MakeWorld({MakeCreature(100, 100, 1, -2, 5), MakeCreature(104, 101, -2, 1, 6),
                         MakeCreature(300, 150, 1, 1, 7, 3), MakeCreature(-50, 300, -2, -2, 8, 9),
                         MakeCreature(400, 200, 1, -2, 9, 47)});
    // The pass comes first because it sets the marks from the places; the edits after it are what
    // makes exceptions.
    w.Contacts.Record(w.Creatures.data());
    // The places, 4 and 1 apart with sizes 5 and 6, say that these two touch, so clearing the mark
    // gives the `apart` pair "0 1".
    w.Contacts.SetEntry(0, 1, 0);
    // These two are far apart by their places, so the mark goes into the `touching` list, as does
    // the next one.
    w.Contacts.SetEntry(1, 3, 1);
    w.Contacts.SetEntry(2, 3, 1);
    w.Contacts.TouchEverybody(4);
    w.Menu.N34 = true;  // as a load sets it from StrictHalving
    w.Rng.Reseed(78);
    w.TicksSinceSeeding = 99;
    return w;
}

constexpr int kFirstPlace = 98, kLastPlace = 102, kTouchingCount = 103, kFirstTouching = 104,
              kSecondTouching = 105, kApartCount = 106, kApart = 107, kPlacesEndMarker = 108;

// Asks for the place form by name, since a world of five creatures would otherwise be written as
// rows.
std::string PlaceFormText(const World& w) {
    return ExperimentFileText(w, ContactForm::kPlaces);
}

TEST_F(ContinuationTest, PlacedWorldHasThePlaceFormTheRefusalsAssume) {
    const std::vector<std::string> lines = SplitLines(PlaceFormText(PlacedWorld()));
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kPlacesEndMarker));
    EXPECT_EQ(lines[kVersion - 1], "2");
    // A place is x, y, size and reach; a reach of 0 adds no touch beyond what the places give.
    EXPECT_EQ(lines[kFirstPlace - 1], "100 100 5 0");
    // The fourth place, with a negative x, shows that the sign is written.
    EXPECT_EQ(lines[kFirstPlace + 2], "-50 300 8 0");
    // Creature 4's reach of 5 takes in all five numbers, so its touches need no pairs in the
    // lists.
    EXPECT_EQ(lines[kLastPlace - 1], "400 200 9 5");
    EXPECT_EQ(lines[kTouchingCount - 1], "2");
    EXPECT_EQ(lines[kFirstTouching - 1], "1 3");
    EXPECT_EQ(lines[kSecondTouching - 1], "2 3");
    EXPECT_EQ(lines[kApartCount - 1], "1");
    // The only pair that the places would wrongly give as touching.
    EXPECT_EQ(lines[kApart - 1], "0 1");
    EXPECT_EQ(lines[kPlacesEndMarker - 1], "+E+E+E+E");
    // A world this small is written in the row form unless asked.
    EXPECT_EQ(SplitLines(ExperimentFileText(PlacedWorld()))[kVersion - 1], "1");
}

TEST_F(ContinuationTest, EitherFormRestoresTheSameWorld) {
    // Each world goes through both forms, so SmallWorld, which never had a pass, is written as
    // places, and PlacedWorld as rows.
    for (const World& saved : {SmallWorld(), PlacedWorld()}) {
        for (const ContactForm form : {ContactForm::kRows, ContactForm::kPlaces}) {
            World w = MakeWorld({});
            ASSERT_FALSE(LoadWorldFromText(w, ExperimentFileText(saved, form), "x.yelt"));
            World expected = saved;
            EXPECT_TRUE(testing::SameWorld(w, expected));
            EXPECT_TRUE(w.Contacts == saved.Contacts);
            EXPECT_TRUE(w.Contacts.Consistent());
            EXPECT_EQ(w.TicksSinceSeeding, saved.TicksSinceSeeding);
            // Writing the loaded world again must give the same text, which also covers what the
            // comparisons above leave out.
            EXPECT_EQ(ExperimentFileText(w, form), ExperimentFileText(saved, form));
        }
    }
}

class DamagedPlaceForm : public ContinuationTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedPlaceForm, IsRefusedWholeWithLineAndCause) {
    // The text is made in memory with the form named; saving this small world without naming a
    // form would give rows, and the line constants would not fit.
    WriteBytes(Path("bad.yelt"), GetParam().damage(SplitLines(PlaceFormText(PlacedWorld()))));
    World before = MakeWorld({MakeCreature(10, 20, 1, 1, 4)});
    before.FoodCountdown = 9;
    World w = before;
    // Here too the load must refuse the whole file and keep the target as it was, down to its
    // contacts.
    const auto error = LoadWorld(w, Path("bad.yelt"));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->line, GetParam().line) << error->Message();
    EXPECT_NE(error->cause.find(GetParam().cause), std::string::npos) << error->Message();
    EXPECT_TRUE(testing::SameWorld(w, before));
    EXPECT_TRUE(w.Contacts == before.Contacts);
}

// Wrong counts shift the reading. With a touching count of 3, the line "1" of the apart count is
// taken for a third pair and lacks a number; with 1, the second pair "2 3" is taken for the apart
// count and has text too many. "2 4" is refused because the reach of creature 4 gives it already,
// and "1 2" because the places already keep those two apart. A radius may be -1, which stands for
// no place, so the first value refused is -2.
const Damage kPlaceDamages[] = {
    {"UnknownVersion", Replace(kVersion, "3"), kVersion, "неизвестная версия"},
    {"TruncatedAmidThePlaces", KeepLines(kFirstPlace + 1), kFirstPlace + 2, "кончилось раньше"},
    {"TruncatedBeforeTheEndMarker", KeepLines(kPlacesEndMarker - 1), kPlacesEndMarker,
     "кончилось раньше"},
    {"XBeyond32Bits", Replace(kFirstPlace, "2147483648 100 5 0"), kFirstPlace,
     "вне пределов -2147483648..2147483647"},
    {"YBelow32Bits", Replace(kFirstPlace, "100 -2147483649 5 0"), kFirstPlace,
     "вне пределов -2147483648..2147483647"},
    {"RadiusBelowNoPlace", Replace(kFirstPlace, "100 100 -2 0"), kFirstPlace,
     "вне пределов -1..65535"},
    {"RadiusBeyond16Bits", Replace(kFirstPlace, "100 100 65536 0"), kFirstPlace,
     "вне пределов -1..65535"},
    {"ReachBeyondTheCreatures", Replace(kLastPlace, "400 200 9 6"), kLastPlace,
     "вне пределов 0..5"},
    {"NegativeReach", Replace(kLastPlace, "400 200 9 -1"), kLastPlace, "вне пределов 0..5"},
    {"DoubleMinus", Replace(kFirstPlace, "--100 100 5 0"), kFirstPlace,
     "неверный формат числа «--100»"},
    {"LoneMinus", Replace(kFirstPlace, "- 100 5 0"), kFirstPlace, "неверный формат числа «-»"},
    {"PlusSign", Replace(kFirstPlace, "+100 100 5 0"), kFirstPlace, "неверный формат числа"},
    {"MissingNumberInAPlace", Replace(kFirstPlace, "100 100 5"), kFirstPlace, "не хватает чисел"},
    {"ExtraNumberInAPlace", Replace(kFirstPlace, "100 100 5 0 0"), kFirstPlace, "лишний текст"},
    {"TouchingPairThePlacesGive", Replace(kSecondTouching, "2 4"), kSecondTouching,
     "повторяет то, что дают места"},
    {"ApartPairThePlacesGive", Replace(kApart, "1 2"), kApart, "повторяет то, что дают места"},
    {"PairOutOfRange", Replace(kSecondTouching, "2 5"), kSecondTouching, "нет Чудика с номером 5"},
    {"PairReversed", Replace(kSecondTouching, "3 2"), kSecondTouching, "меньше второго"},
    {"DuplicatePair", Replace(kSecondTouching, "1 3"), kSecondTouching, "повторяется"},
    {"PairsOutOfOrder", Replace(kSecondTouching, "0 3"), kSecondTouching, "не по порядку"},
    {"PairCountBeyondAllPairs", Replace(kApartCount, "11"), kApartCount, "вне пределов 0..10"},
    {"MorePairsThanListed", Replace(kTouchingCount, "3"), kApartCount, "не хватает чисел"},
    {"FewerPairsThanListed", Replace(kTouchingCount, "1"), kSecondTouching,
     "лишний текст в строке «2 3»"},
};

// The same suite prefix as for the row form does not clash, because the fixture's name is part of
// the full test name.
INSTANTIATE_TEST_SUITE_P(Damages, DamagedPlaceForm, ::testing::ValuesIn(kPlaceDamages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContinuationTest, APlanetEndingInBlankBytesIsAPlainPlanet) {
    World saved = SmallWorld();
    ASSERT_FALSE(SaveWorld(saved, Path("plain.yelt")));
    // Line ends, a space and a tab after the danger flags must not be read as a damaged marker.
    WriteBytes(Path("blank-tail.yelt"), ReadBytes(Path("plain.yelt")) + "\r\n \t\r\n");
    World w = MakeWorld({});
    // The countdown and the generator get values before the load, so the checks below can tell
    // "left alone" from "set by the file".
    w.FoodCountdown = 9;
    w.Rng.Reseed(5);
    ASSERT_FALSE(LoadWorld(w, Path("blank-tail.yelt")));
    EXPECT_EQ(w.CreatureCount, 5);
    EXPECT_EQ(w.FoodCountdown, 9);   // a plain planet does not hold it
    EXPECT_EQ(w.Rng.State(), 5u);    // nor the generator
    EXPECT_EQ(w.Contacts(0, 1), 1);  // every pair touches after a plain load
    EXPECT_EQ(w.TicksSinceSeeding, 0u);
}

TEST_F(ContinuationTest, EveryKindOfFloatComesBackBitForBit) {
    // Negative zero, the smallest subnormal and normal numbers, the largest one, an infinity, NaNs
    // of different payload, sign and kind, and a fraction with no exact binary form: values that a
    // decimal text or an ordinary comparison could lose.
    const Extended values[] = {
        -0.0L,
        std::numeric_limits<Extended>::denorm_min(),
        -std::numeric_limits<Extended>::min(),
        std::numeric_limits<Extended>::max(),
        -std::numeric_limits<Extended>::infinity(),
        std::numeric_limits<Extended>::quiet_NaN(),
        -std::nanl("12345"),
        std::numeric_limits<Extended>::signaling_NaN(),
        1.0L / 3.0L,
    };
    std::vector<Creature> creatures;
    // Each value serves once as VX and, taken from the other end of the list, once as VY, so both
    // fields meet the whole list.
    for (std::size_t k = 0; k < std::size(values); ++k) {
        creatures.push_back(MakeCreature(static_cast<std::int32_t>(60 * k), 50, values[k],
                                         values[std::size(values) - 1 - k], 4));
    }
    World saved = MakeWorld(creatures);
    // A field outside the creatures gets a NaN with a payload too, so the ground's floats are held
    // to the same rule.
    saved.SlopeRight = std::nanl("7");
    ASSERT_FALSE(SaveExperiment(saved, Path("floats.yelt")));
    World w = MakeWorld({});
    ASSERT_FALSE(LoadWorld(w, Path("floats.yelt")));
    // Stops the test if the count is wrong, because the loop indexes the loaded creatures.
    ASSERT_EQ(w.Creatures.size(), creatures.size());
    for (std::size_t k = 0; k < creatures.size(); ++k) {
        // Bits, not ==: a NaN is unequal even to itself, and -0.0 equals 0.0, so == would fail
        // good values and pass a lost sign.
        EXPECT_TRUE(testing::SameBits(w.Creatures[k].VX, creatures[k].VX)) << k;
        EXPECT_TRUE(testing::SameBits(w.Creatures[k].VY, creatures[k].VY)) << k;
    }
    EXPECT_TRUE(testing::SameBits(w.SlopeRight, saved.SlopeRight));
    EXPECT_TRUE(testing::SameBits(w.BaseLeft, saved.BaseLeft));
}

TEST_F(ContinuationTest, RestoresWhatThePlanetLoses) {
    World saved = SmallWorld();
    // The values from here on are set away from what SmallWorld gives, so a field that the
    // continuation forgot would show in the comparison.
    saved.FoodCountdown = 41;
    saved.MonsterAppetite = 2;
    saved.MonsterAppetiteNow = 29;
    saved.StarveTime = 65533;
    saved.Menu.N19 = true;
    saved.Menu.N30 = false;
    saved.Menu.N40 = true;
    saved.Menu.N41 = true;
    saved.ShowPalette = 1;
    // 0.1 has no exact binary form, so a velocity rounded on its way through the file would
    // differ.
    saved.Creatures[1].VX = 0.1L;
    ASSERT_FALSE(SaveExperiment(saved, Path("exp.yelt")));
    World w = MakeWorld({});
    w.Menu.N15 = true;  // sound belongs to the machine, not to the experiment
    // Sound is turned on in the target only; a load that took it from the file would turn it off.
    w.SoundOn = 1;
    ASSERT_FALSE(LoadWorld(w, Path("exp.yelt")));
    // What must come out is the saved world with the target's own two sound settings put back.
    World expected = saved;
    expected.Menu.N15 = true;
    expected.SoundOn = 1;
    EXPECT_TRUE(testing::SameWorld(w, expected));
    EXPECT_TRUE(w.Contacts == saved.Contacts);
    EXPECT_EQ(w.TicksSinceSeeding, 1234u);
    EXPECT_TRUE(w.Contacts.Consistent());
}

}  // namespace
}  // namespace tirhan
