// The population table every K ticks (observe/series.h) against the observation window's own
// history, and the conditions that stop a run (observe/stop_condition.h).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "observe/csv.h"
#include "observe/observation.h"
#include "observe/observing_host.h"
#include "observe/series.h"
#include "observe/stop_condition.h"
#include "sim/simulation.h"
#include "tests/test_support.h"

namespace tirhan {
namespace {

using testing::RecordingHost;

// Splits on plain commas, so cells must not contain quoted ones; an empty row yields one empty
// cell. A missing CR LF is reported with EXPECT because ASSERT cannot leave a function that
// returns a value, and the break then ends the loop.
std::vector<std::vector<std::string>> Rows(const std::string& csv) {
    std::vector<std::vector<std::string>> rows;
    std::size_t start = 0;
    while (start < csv.size()) {
        const std::size_t end = csv.find("\r\n", start);
        EXPECT_NE(end, std::string::npos) << "a row without CR LF";
        if (end == std::string::npos) {
            break;
        }
        std::vector<std::string> cells;
        std::size_t cell = start;
        while (true) {
            const std::size_t comma = csv.find(',', cell);
            // A comma beyond the row's end belongs to a later row, so the rest up to the end is
            // the last cell.
            if (comma == std::string::npos || comma > end) {
                cells.push_back(csv.substr(cell, end - cell));
                break;
            }
            cells.push_back(csv.substr(cell, comma - cell));
            cell = comma + 1;
        }
        rows.push_back(cells);
        start = end + 2;
    }
    return rows;
}

struct World4Run {
    // Becomes part of the test's name, so GoogleTest accepts only letters, digits and underscores
    // here.
    const char* name;
    int total;
    bool starving;  // every creature starves within a few ticks: the world dies out
};
void PrintTo(const World4Run& r, std::ostream* os) {
    *os << r.name;
}

World Seeded(const World4Run& r) {
    World w = ProgramStartWorld();
    w.CreaturesFeed = 1;
    w.StrictHalving = 1;
    ColorCounts counts{};
    for (int i = 0; i < r.total; ++i) {
        // 7 shares no factor with 48, so the first 48 creatures get 48 different colours. A total
        // of 96 gives two of each, and a total of 5 gives colours 0, 7, 14, 21 and 28.
        ++counts[(i * 7) % kColorCount];
    }
    RecordingHost host;
    host.seed = 11;
    SeedWorld(w, host, 15, counts, 400, 50, 1);
    // Has to follow SeedWorld, which sets the food stock to its argument and every HungerClock to
    // 2000 and would undo these values.
    if (r.starving) {
        w.FoodStock = 0;
        w.Menu.N21 = true;
        for (Creature& c : w.Creatures) {
            c.HungerClock = 3;
            c.Size = 1;
        }
    }
    return w;
}

class SeriesRun : public ::testing::TestWithParam<World4Run> {};

// Every tick, the table is the observation window's history row for row; every K ticks, its rows
// are the same moments, with the events of the ticks between them added up.
TEST_P(SeriesRun, MatchesTheWindowsHistoryEveryTickAndAddsUpEveryK) {
    constexpr int kTicks = 1000;
    World w = Seeded(GetParam());
    RecordingHost inner;
    Series everyTick(1);
    Series every300(300);
    Observation observation(4096);
    // The hosts form a chain: the observing host passes on to the every-tick series, that one to
    // the series of 300, and that one to the recording host. Each link sees the same events of a
    // single run.
    SeriesHost second(inner, every300);
    SeriesHost first(second, everyTick);
    ObservingHost host(first, observation);
    // All three begin from the same world before the first tick, so they share the row of tick 0.
    observation.Reset(w);
    everyTick.Start(w);
    every300.Start(w);
    for (int t = 0; t < kTicks; ++t) {
        ASSERT_TRUE(RunObservedTick(w, host));
        everyTick.OnTickEnd(w);
        every300.OnTickEnd(w);
    }
    // Tick 1000 is not a multiple of 300, so the sparse table gets its last row here. The
    // every-tick table already has that row and must not gain another.
    everyTick.Finish(w);
    every300.Finish(w);

    EXPECT_EQ(everyTick.Csv(), HistoryCsv(observation));

    const auto all = Rows(everyTick.Csv());
    const auto sparse = Rows(every300.Csv());
    // The header, the row of tick 0 and one row for each of the 1000 ticks.
    ASSERT_EQ(all.size(), kTicks + 2u);
    std::vector<std::string> ticks;
    for (std::size_t r = 1; r < sparse.size(); ++r) {
        ticks.push_back(sparse[r][0]);
    }
    EXPECT_EQ(ticks, (std::vector<std::string>{"0", "300", "600", "900", "1000"}));
    EXPECT_EQ(sparse.front(), all.front());  // the same header
    std::size_t previous = 0;
    for (std::size_t r = 1; r < sparse.size(); ++r) {
        const std::size_t tick = std::stoul(sparse[r][0]);
        // The header sits at index 0 and tick 0 at index 1, so tick t is found at t + 1.
        const auto& same = all[tick + 1];
        for (std::size_t col = 0; col < same.size(); ++col) {
            if (col >= 3 && col <= 5) {  // born, eaten, starved: since the row before
                unsigned long sum = 0;
                // The sum starts just after the previous sparse row: the row of 600 covers ticks
                // 301 to 600, the row of 1000 covers 901 to 1000. For tick 0 the sum is 0.
                for (std::size_t t = previous + 1; t <= tick && tick > 0; ++t) {
                    sum += std::stoul(all[t + 1][col]);
                }
                EXPECT_EQ(std::stoul(sparse[r][col]), sum) << "tick " << tick << " col " << col;
            } else {
                // The other columns describe a moment rather than a span, so they are equal to the
                // dense row of the same tick.
                EXPECT_EQ(sparse[r][col], same[col]) << "tick " << tick << " col " << col;
            }
        }
        previous = tick;
    }
    if (GetParam().starving) {
        // Confirms that the world really died out, so the comparison above also covered rows with
        // nobody alive.
        EXPECT_EQ(all.back()[1], "0");
        EXPECT_EQ(everyTick.Living(w), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Worlds, SeriesRun,
                         ::testing::Values(World4Run{"Busy", 96, false},
                                           World4Run{"DyingOut", 5, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Series, AZeroSpacingKeepsNoTableAndAShortRunEndsOnItsLastTick) {
    World w = Seeded({"Busy", 20, false});
    RecordingHost inner;
    Series none(0);
    Series every5(5);
    SeriesHost second(inner, none);
    SeriesHost host(second, every5);
    none.Start(w);
    every5.Start(w);
    // Seven ticks end between two multiples of 5, which leaves the last row to Finish.
    for (int t = 0; t < 7; ++t) {
        RunTick(w, host);
        none.OnTickEnd(w);
        every5.OnTickEnd(w);
    }
    none.Finish(w);
    every5.Finish(w);
    // A spacing of 0 does not even write the header.
    EXPECT_TRUE(none.Csv().empty());
    const auto rows = Rows(every5.Csv());
    // The header and the rows of ticks 0, 5 and 7.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[1][0], "0");
    EXPECT_EQ(rows[2][0], "5");
    EXPECT_EQ(rows[3][0], "7");
    every5.Finish(w);  // a second end adds nothing
    EXPECT_EQ(Rows(every5.Csv()).size(), 4u);
}

// --- Conditions -------------------------------------------------------------------------------

struct ParseCase {
    const char* text;
    bool valid;
    // For a text that is refused, kind and value are placeholders and are not compared.
    StopCondition::Kind kind;
    std::uint64_t value;
};

TEST(StopConditions, ReadEveryFormAndRefuseTheRest) {
    using K = StopCondition::Kind;
    // The accepted forms sit on the edges of their ranges: 1 and 100 per cent, 0 and 65535
    // creatures, and tick 0 up to the largest 64-bit number. The refused ones lie just outside, or
    // carry a sign, a fraction, a capital or a trailing space.
    const ParseCase cases[] = {
        {"extinct", true, K::kExtinct, 0},
        {"dominant:1", true, K::kDominant, 1},
        {"dominant:100", true, K::kDominant, 100},
        {"population>=0", true, K::kPopulationAtLeast, 0},
        {"population>=65535", true, K::kPopulationAtLeast, 65535},
        {"population<=12", true, K::kPopulationAtMost, 12},
        {"ticks:0", true, K::kTicks, 0},
        {"ticks:18446744073709551615", true, K::kTicks, UINT64_MAX},
        {"dominant:0", false, {}, 0},
        {"dominant:101", false, {}, 0},
        {"dominant:50.5", false, {}, 0},
        {"dominant:", false, {}, 0},
        {"population>=65536", false, {}, 0},
        {"population>-1", false, {}, 0},
        {"population=5", false, {}, 0},
        {"population<=-1", false, {}, 0},
        {"ticks:+5", false, {}, 0},
        {"ticks:18446744073709551616", false, {}, 0},
        {"Extinct", false, {}, 0},
        {"extinct ", false, {}, 0},
        {"", false, {}, 0},
    };
    for (const ParseCase& c : cases) {
        const auto parsed = ParseStopCondition(c.text);
        // The parser returns either a condition or a message; get_if gives null when it holds the
        // message.
        const auto* condition = std::get_if<StopCondition>(&parsed);
        ASSERT_EQ(condition != nullptr, c.valid) << "'" << c.text << "'";
        if (condition != nullptr) {
            EXPECT_EQ(condition->kind, c.kind) << c.text;
            EXPECT_EQ(condition->value, c.value) << c.text;
            EXPECT_EQ(condition->text, c.text);
        } else {
            EXPECT_NE(std::get<std::string>(parsed).find(c.text), std::string::npos)
                << "the message names the condition: " << std::get<std::string>(parsed);
        }
    }
}

TEST(StopConditions, HoldAtTheirThresholds) {
    // For a text that does not parse, std::get throws, so a mistyped condition fails the test
    // instead of being judged.
    auto condition = [](const char* text) {
        return std::get<StopCondition>(ParseStopCondition(text));
    };
    Sample s;
    // The total is stored beside the counts by colour, so both are filled in and agree: 6 + 4 =
    // 10.
    s.creatures = 10;
    s.counts[3] = 6;
    s.counts[9] = 4;
    // Colour 3 has 6 of 10 creatures, exactly 60 per cent. Reaching the threshold is enough, and
    // 61 is out of reach.
    EXPECT_TRUE(condition("dominant:60").Holds(0, s));
    EXPECT_FALSE(condition("dominant:61").Holds(0, s));
    EXPECT_TRUE(condition("population>=10").Holds(0, s));
    EXPECT_FALSE(condition("population>=11").Holds(0, s));
    EXPECT_TRUE(condition("population<=10").Holds(0, s));
    EXPECT_FALSE(condition("population<=9").Holds(0, s));
    EXPECT_FALSE(condition("extinct").Holds(0, s));
    // The first argument is the tick: the condition fails at 4 and holds from 5.
    EXPECT_FALSE(condition("ticks:5").Holds(4, s));
    EXPECT_TRUE(condition("ticks:5").Holds(5, s));
    const Sample none;
    EXPECT_TRUE(condition("extinct").Holds(0, none));
    // With no creatures there is no share to compute, so even the lowest threshold must not hold.
    EXPECT_FALSE(condition("dominant:1").Holds(0, none)) << "nobody dominates an empty world";
    EXPECT_TRUE(condition("population<=0").Holds(0, none));
}

}  // namespace
}  // namespace tirhan

namespace tirhan {
namespace {

// --- Reading a table back ---------------------------------------------------------------------

std::string Table(int ticks) {
    World w = Seeded({"Busy", 60, false});
    RecordingHost inner;
    // A row every 7 ticks, plus one at the end when the run stops between two multiples of 7.
    Series series(7);
    SeriesHost host(inner, series);
    series.Start(w);
    for (int t = 0; t < ticks; ++t) {
        RunTick(w, host);
        series.OnTickEnd(w);
    }
    series.Finish(w);
    return series.Csv();
}

TEST(HistoryCsvReader, ReadsBackWhatIsWrittenToTheByte) {
    const std::string text = Table(300);
    const CsvRead read = ReadHistoryCsv(text);
    ASSERT_FALSE(read.fault.has_value()) << read.fault->line << ": " << read.fault->cause;
    // 294 is 42 * 7, so the multiples from 0 give 43 rows and tick 300 adds the last.
    ASSERT_EQ(read.samples.size(), 44u);  // ticks 0, 7, ..., 294 and 300
    // Writing the samples out again and comparing the text shows that reading lost no digit of any
    // column.
    std::string again = HistoryCsvHeader();
    for (const Sample& s : read.samples) {
        AppendHistoryCsvRow(again, s);
    }
    EXPECT_EQ(again, text);

    // A spreadsheet that saves with LF line ends and no end on the last line.
    std::string plain;
    for (const char c : text) {
        if (c != '\r') {
            plain += c;
        }
    }
    // Takes off the last LF, which is all that remains of the final line end once the CRs are
    // gone.
    plain.pop_back();
    const CsvRead lf = ReadHistoryCsv(plain);
    ASSERT_FALSE(lf.fault.has_value()) << lf.fault->cause;
    EXPECT_EQ(lf.samples, read.samples);
}

TEST(HistoryCsvReader, RefusesAFaultWithItsLineAndCause) {
    const std::string header = HistoryCsvHeader();
    const std::string good = Table(20);  // rows of ticks 0, 7, 14, 20 on lines 2..5
    auto replaceLine = [&](int line, const std::string& row) {
        std::string text;
        int n = 0;
        std::size_t pos = 0;
        while (pos < good.size()) {
            const std::size_t end = good.find("\r\n", pos);
            ++n;
            text += (n == line ? row : good.substr(pos, end - pos)) + "\r\n";
            pos = end + 2;
        }
        return text;
    };
    const auto rows = Rows(good);
    auto joined = [](std::vector<std::string> cells) {
        std::string row;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            row += (i ? "," : "") + cells[i];
        }
        return row;
    };
    auto changed = [&](std::size_t col, const std::string& value) {
        std::vector<std::string> cells = rows[3];
        cells[col] = value;
        return replaceLine(4, joined(cells));
    };
    // One cell fewer than the header asks for: 55 instead of 56.
    std::vector<std::string> short_ = rows[3];
    short_.pop_back();
    struct Case {
        const char* name;
        std::string text;
        std::int64_t line;
        const char* cause;
    };
    const Case cases[] = {
        {"Empty", "", 1, "файл пуст"},
        {"HeaderOnly", header, 1, "нет ни одной строки"},
        {"NotATable", "1\r\n2\r\n", 1, "первая строка не заголовок"},
        {"OtherHeader", replaceLine(1, "tick,creatures"), 1, "первая строка не заголовок"},
        {"ShortRow", replaceLine(4, joined(short_)), 4, "55 значений, а должно быть 56"},
        {"BlankLine", replaceLine(3, ""), 3, "1 значений"},
        {"Letters", changed(2, "many"), 4, "«many» в столбце 3"},
        {"Negative", changed(4, "-1"), 4, "«-1» в столбце 5"},
        {"CommaDecimal", changed(6, "23,5"), 4, "значений"},
        {"Exponent", changed(7, "1e3"), 4, "«1e3» в столбце 8"},
        {"CountTooLarge", changed(8, "4294967296"), 4, "в столбце 9"},
        {"TicksBack", changed(0, "7"), 4, "такт 7 не больше предыдущего"},
        {"CountsDisagree", changed(1, "1000"), 4, "Чудиков 1000, а по цветам их"},
    };
    for (const Case& c : cases) {
        const CsvRead read = ReadHistoryCsv(c.text);
        // The fault is read right after this, so the test has to stop here when there is none.
        ASSERT_TRUE(read.fault.has_value()) << c.name;
        EXPECT_EQ(read.fault->line, c.line) << c.name << ": " << read.fault->cause;
        // Only a part of the message is compared, which leaves its remaining wording free to
        // change.
        EXPECT_NE(read.fault->cause.find(c.cause), std::string::npos)
            << c.name << ": " << read.fault->cause;
    }
}

}  // namespace
}  // namespace tirhan
