// The parts of a lab folder its chart reads: the plan's name and runs.csv by its columns' names.
#include "observe/lab_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tirhan {
namespace {

// The key must match as a whole, so "names" and "named" do not count. Spaces around the value are
// cut while those inside it stay, and a plan without a top-level name gives an empty string.
TEST(PlanName, TheTopLevelNameLineOnly) {
    struct Case {
        const char* plan;
        const char* name;
    };
    const Case cases[] = {
        {"name = Отбор против случайности\r\nticks = 10\r\n", "Отбор против случайности"},
        {"# comment\n  name=  два  слова \nticks = 1\n", "два  слова"},
        {"ticks = 1\n[condition a]\nname = a\n", ""},  // a section's name is not the plan's
        {"names = x\nnamed\n", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlanName(c.plan), c.name) << c.plan;
    }
}

TEST(ReadLabRunsCsv, ReadsItsColumnsByNameAndRefusesWhatDoesNotFit) {
    const std::vector<std::string> conditions{"a", "b, c"};
    // The header puts ticks before replicate and adds an unknown column x, so reading by fixed
    // position would fail here. The quoted name with a comma must resolve to index 1 of the
    // conditions.
    const LabRunsRead read = ReadLabRunsCsv(
        "index,condition,ticks,replicate,seed,final_mean_colour,x\r\n"
        "0,a,10,0,11,20.5000,\r\n"
        "1,\"b, c\",10,0,11,,q\r\n",
        conditions);
    ASSERT_FALSE(read.fault) << read.fault->cause;
    ASSERT_EQ(read.runs.size(), 2u);
    EXPECT_EQ(read.runs[0].finalMeanColour, 20.5);
    EXPECT_EQ(read.runs[1].condition, 1u);
    EXPECT_EQ(read.runs[1].seed, 11u);
    EXPECT_FALSE(read.runs[1].finalMeanColour);  // died out

    const std::string header = "index,condition,replicate,seed,final_mean_colour\r\n";
    struct Case {
        const char* name;
        std::string text;
        std::int64_t line;
    };
    const std::vector<Case> cases{
        {"empty", "", 1},
        {"a column missing", "index,condition,replicate,final_mean_colour\r\n0,a,0,1\r\n", 1},
        {"no rows", header, 1},
        {"a cell short", header + "0,a,0,11\r\n", 2},
        {"a signed seed", header + "0,a,0,-11,\r\n", 2},
        {"a colour with an exponent", header + "0,a,0,11,2e1\r\n", 2},
        {"an unknown condition", header + "0,a,0,11,\r\n1,z,0,11,\r\n", 3},
        {"an index twice", header + "0,a,0,11,\r\n0,b,0,11,\r\n", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Condition b is known here, so in the last case the repeated index 0 is what gets
        // refused, not the name.
        const LabRunsRead bad = ReadLabRunsCsv(c.text, {"a", "b"});
        ASSERT_TRUE(bad.fault);
        EXPECT_EQ(bad.fault->line, c.line) << bad.fault->cause;
    }
}

}  // namespace
}  // namespace tirhan
