// The lab's statistics against reference values (computed once with an independent statistics
// package and written down here), and its two tables on a small lab with an extinct run and a run
// that stopped early.
#include "observe/lab_statistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace tirhan {
namespace {

// The tolerance is relative for expected values above 1 and absolute below: 63.66 may be off by
// about 6.4e-9, while 0.05 may be off by 1e-10.
void ExpectClose(double actual, double expected, double relative = 1e-10) {
    EXPECT_NEAR(actual, expected, relative * std::max(1.0, std::fabs(expected)));
}

TEST(StudentT, QuantilesAndDistributionMatchTheReference) {
    struct Case {
        double df;
        double q975;
        double q995;
        double cdfMinus2;
        double cdfHalf;
    };
    // Quantiles from 40-digit arithmetic (a common double-precision package is off by 1e-9 here).
    const Case cases[] = {
        {1, 12.706204736174693, 63.656741162871524, 0.14758361765043327, 0.64758361765043327},
        {2, 4.3026527297494618, 9.9248432009182886, 0.091751709536136984, 0.66666666666666667},
        {5, 2.5705818356363148, 4.0321429835552272, 0.050969739414929178, 0.6808505641795355},
        {11, 2.2009851600916394, 3.1058065155392805, 0.035401977534017257, 0.68653689040807654},
        {30, 2.0422724563012379, 2.749995653567225, 0.027312522481491552, 0.68963849755743636},
        {1000, 1.9623390808264081, 2.5807546980659508, 0.02288517324662582, 0.69140745958306259},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("df " + std::to_string(c.df));
        ExpectClose(StudentTQuantile(0.975, c.df), c.q975);
        ExpectClose(StudentTQuantile(0.995, c.df), c.q995);
        // The distribution is symmetric about 0, so the lower quantile is the upper one with its
        // sign turned.
        ExpectClose(StudentTQuantile(0.025, c.df), -c.q975);
        ExpectClose(StudentTCdf(-2.0, c.df), c.cdfMinus2);
        ExpectClose(StudentTCdf(0.5, c.df), c.cdfHalf);
        // The round trip holds the quantile to being the inverse of the distribution function, at
        // a tighter tolerance than the reference values get.
        ExpectClose(StudentTCdf(StudentTQuantile(0.975, c.df), c.df), 0.975, 1e-13);
    }
    // The median is compared exactly: 0 must come out as 0, not as a small remainder of a search.
    EXPECT_EQ(StudentTQuantile(0.5, 7), 0.0);
    EXPECT_EQ(StudentTCdf(0, 3), 0.5);
}

TEST(StudentT, IncompleteBetaAtBothEndsAndInTheMiddle) {
    struct Case {
        double a, b, x, expected;
    };
    // The function can be computed for x directly or as 1 minus its mirror, with a and b swapped
    // and 1 - x for x; the cases reach both ways. At x = 0 and x = 1 the result is the bound
    // itself.
    const Case cases[] = {
        {2.5, 0.5, 0.3, 0.018927124071945652},   // the fraction of x
        {500, 0.5, 0.999, 0.31731044730971715},  // the fraction of 1 - x, a large
        {0.5, 0.5, 0.5, 0.5},                    // symmetric
        {30, 40, 0.42, 0.44704953086047479},     // near the mean, both large
        {3, 4, 0, 0},
        {3, 4, 1, 1},
    };
    for (const Case& c : cases) {
        ExpectClose(RegularisedIncompleteBeta(c.a, c.b, c.x), c.expected, 1e-12);
    }
}

// The difference is the mean of a minus the mean of b, and each side keeps its own variance. In
// the last case the squared errors are 2.3333 / 3 = 0.7778 and 0.125 / 2 = 0.0625; their sum
// 0.8403 has the root 0.9167, and the degrees of freedom are 0.8403² / (0.7778² / 2 + 0.0625² / 1)
// = 2.3046.
TEST(Welch, DifferencesErrorsDegreesAndPMatchTheReference) {
    struct Case {
        const char* name;
        std::vector<double> a, b;
        double difference, se, t, df, p;
    };
    const std::vector<Case> cases{
        {"unequal sizes",
         {21.5, 23.0, 22.25, 24.0, 22.75},
         {20.0, 20.5, 21.25, 19.75, 20.0, 21.0, 20.25},
         2.307142857142857,
         0.4641849707550105,
         4.97030925708392,
         6.062850287236615,
         0.002452035716502297},
        {"selection against drift: a tiny p",
         {35.1, 36.4, 34.8, 35.9, 36.0, 35.2, 34.9, 36.3, 35.5, 35.8, 36.1, 35.0},
         {20.2, 21.4, 19.8, 20.9, 21.0, 20.1, 19.7, 21.5, 20.3, 20.8, 21.1, 20.0},
         15.016666666666666,
         0.24407111068438028,
         61.525784942591656,
         21.82209028118176,
         5.877794720849634e-26},
        {"fractional df below 3",
         {10.0, 12.0, 13.0},
         {11.0, 11.5},
         0.4166666666666661,
         0.9166666666666666,
         0.4545454545454539,
         2.3045805131433967,
         0.6887191557904707},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Welch w = WelchTest(c.a, c.b);
        // p rests on the difference, the error, t and the degrees of freedom, so its presence
        // guards the dereferences below.
        ASSERT_TRUE(w.p.has_value());
        ExpectClose(*w.difference, c.difference);
        ExpectClose(*w.t, c.t);
        ExpectClose(*w.standardError, c.se);
        ExpectClose(*w.df, c.df);
        ExpectClose(*w.p, c.p, 1e-9);
    }
}

TEST(Welch, UndefinedPartsAreLeftEmpty) {
    // One run on a side: a difference, nothing more; none at all: nothing; no spread: no t.
    const Welch one = WelchTest({30, 31}, {25});
    EXPECT_DOUBLE_EQ(one.difference.value(), 5.5);
    EXPECT_FALSE(one.standardError || one.t || one.df || one.p);
    EXPECT_FALSE(WelchTest({}, {1, 2}).difference);
    // Equal values give a standard error of exactly 0, which is a defined result, but t would
    // divide by it.
    const Welch flat = WelchTest({4, 4, 4}, {4, 4});
    EXPECT_EQ(flat.standardError.value(), 0.0);
    EXPECT_FALSE(flat.t || flat.p);
}

// The p doubles the smaller tail of a fair coin and stops at 1. For 4 against 1 it is 2 * (1 + 5)
// / 32 = 0.375; for 3 against 3 the doubled tail, 2 * 42 / 64, passes 1 and is cut to it.
TEST(SignTest, ExactTwoSidedPMatchesTheBinomialReference) {
    struct Case {
        std::uint64_t plus, minus;
        double p;
    };
    const Case cases[] = {
        {1, 0, 1.0},
        {5, 0, 0.0625},
        {4, 1, 0.375},
        {3, 3, 1.0},
        {10, 2, 0.03857421875},
        {12, 0, 0.00048828125},
        {7, 5, 0.7744140625},
        {0, 6, 0.03125},
        {600, 480, 0.00028957290293582467},   // the sum of terms, n near its limit
        {1200, 1000, 2.181702640791419e-05},  // the incomplete beta, n beyond it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.plus) + "+ " + std::to_string(c.minus) + "-");
        ExpectClose(SignTestP(c.plus, c.minus).value(), c.p, 1e-9);
    }
    // Without a single plus or minus there is nothing to test, so the result is empty rather than
    // 1.
    EXPECT_FALSE(SignTestP(0, 0));
}

// The interval uses Student's t with n - 1 degrees of freedom: for the five values 2.7764 *
// 0.92534 / √5 = 1.1490 on either side of 22.7. One value has a mean only, and no values have not
// even that.
TEST(SpreadOf, MeanSdAndIntervalNeedEnoughValues) {
    const Spread five = SpreadOf({21.5, 23.0, 22.25, 24.0, 22.75});
    ExpectClose(five.mean.value(), 22.7);
    ExpectClose(five.sd.value(), 0.9253377761660874);
    ExpectClose(five.ciLow.value(), 21.551041397156634);
    ExpectClose(five.ciHigh.value(), 23.848958602843364);
    const Spread one = SpreadOf({7});
    EXPECT_EQ(one.mean, 7.0);
    EXPECT_FALSE(one.sd || one.ciLow || one.ciHigh);
    EXPECT_FALSE(SpreadOf({}).mean);
}

// Two conditions of three replicates on seeds 11, 12, 13. In the reference, seed 12 dies out at
// tick 150 and seed 13 stops early at tick 100 (a stop condition held); the selected ones run on.
class LabTables : public ::testing::Test {
protected:
    static LabPoint P(std::uint64_t tick, std::uint32_t n, std::optional<double> colour,
                      double generations) {
        return {tick, n, colour, generations};
    }
    // The comma in the second name forces the writers to quote it and the readers to take the
    // quotes off again.
    const std::vector<std::string> conditions_{"контроль", "отбор, сильный"};
    const std::vector<LabRun> runs_{
        {0, 0, 11, {P(0, 10, 20, 0), P(100, 12, 21, 1.5), P(200, 14, 22, 3)}},
        {0, 1, 12, {P(0, 10, 20, 0), P(100, 4, 19, 1), P(150, 0, std::nullopt, 1.3)}},
        {0, 2, 13, {P(0, 10, 20, 0), P(100, 8, 23, 2)}},
        {1, 0, 11, {P(0, 10, 20, 0), P(100, 12, 24, 1.75), P(200, 16, 28, 3.5)}},
        {1, 1, 12, {P(0, 10, 20, 0), P(100, 10, 25, 2), P(200, 12, 30, 4)}},
        {1, 2, 13, {P(0, 10, 20, 0), P(100, 9, 23, 1.5), P(200, 9, 26, 3)}},
    };
};

// The ticks of a condition are those its own runs recorded, so 150 appears for the reference
// alone. A dead run still counts in the means of generations and creatures: at tick 150 these are
// (1.5 + 1.3) / 2 = 1.40 and (12 + 0) / 2 = 6. The colour averages living runs only, and a run
// that stopped alive leaves the count after its last tick.
TEST_F(LabTables, SummaryCountsWhatEachRunShowsAtEachTick) {
    const std::string expected =
        std::string(SummaryCsvHeader()) +
        "\r\n"
        "контроль,0,3,3,20.0000,0.0000,20.0000,20.0000,0.00,10.00\r\n"
        "контроль,100,3,3,21.0000,2.0000,16.0317,25.9683,1.50,8.00\r\n"
        // seed 11 shows its row of tick 100, seed 12 its death, seed 13 has stopped
        "контроль,150,2,1,21.0000,,,,1.40,6.00\r\n"
        // the dead run still counts, with no colour
        "контроль,200,2,1,22.0000,,,,2.15,7.00\r\n"
        "\"отбор, сильный\",0,3,3,20.0000,0.0000,20.0000,20.0000,0.00,10.00\r\n"
        "\"отбор, сильный\",100,3,3,24.0000,1.0000,21.5159,26.4841,1.75,10.33\r\n"
        "\"отбор, сильный\",200,3,3,28.0000,2.0000,23.0317,32.9683,3.50,12.33\r\n";
    EXPECT_EQ(SummaryCsv(conditions_, runs_), expected);
}

// At the end each run shows its last point whenever that was, so seed 13 counts there with its
// colour of tick 100: the reference mean is (22 + 23) / 2 = 22.5. Pairs need a colour on both
// sides. At tick 100 the paired differences are +3, +6 and 0, giving 2 plus, 0 minus and 1 tie;
// the sign test drops the tie, so its p is 2 / 4 = 0.5.
TEST_F(LabTables, ContrastsPairBySeedAndLeaveUndefinedCellsEmpty) {
    const std::string expected =
        std::string(ContrastsCsvHeader()) +
        "\r\n"
        "\"отбор, сильный\",контроль,100,3,3,24.0000,21.0000,3.0000,1.2910,2.3238,2.94,"
        "0.104479,3,2,0,1,0.500000\r\n"
        // one reference run with a colour: a difference, no test
        "\"отбор, сильный\",контроль,150,3,1,24.0000,21.0000,3.0000,,,,,1,1,0,0,1.000000\r\n"
        "\"отбор, сильный\",контроль,end,3,2,28.0000,22.5000,5.5000,1.2583,4.3710,2.64,"
        "0.028803,2,2,0,0,0.500000\r\n";
    // The ticks are asked for out of order and with one repeated; the table must sort them, write
    // each once and add the end after them.
    EXPECT_EQ(ContrastsCsv(conditions_, runs_, {150, 100, 100}), expected);
}

TEST_F(LabTables, BothTablesReadBackAsWritten) {
    const SummaryRead summary = ReadSummaryCsv(SummaryCsv(conditions_, runs_));
    ASSERT_FALSE(summary.fault) << summary.fault->cause;
    ASSERT_EQ(summary.rows.size(), 7u);
    // The reference has four rows, for ticks 0, 100, 150 and 200, so index 3 is its last and index
    // 4 starts the other condition.
    const SummaryRow& dead = summary.rows[3];
    EXPECT_EQ(dead.condition, "контроль");
    EXPECT_EQ(dead.tick, 200u);
    EXPECT_EQ(dead.runs, 2u);
    EXPECT_EQ(dead.alive, 1u);
    EXPECT_EQ(dead.meanColour, 22.0);
    EXPECT_FALSE(dead.sdColour || dead.ciLow || dead.ciHigh);
    EXPECT_EQ(dead.meanGenerations, 2.15);
    EXPECT_EQ(summary.rows[4].condition, "отбор, сильный");
    // Exact comparison works because the reader yields the double nearest to the printed decimals,
    // the same one the literal stands for.
    EXPECT_EQ(summary.rows[5].ciHigh, 26.4841);

    // Only tick 100 is asked for, so the second row is the end, which the writer adds itself.
    const ContrastsRead contrasts = ReadContrastsCsv(ContrastsCsv(conditions_, runs_, {100}));
    ASSERT_FALSE(contrasts.fault) << contrasts.fault->cause;
    ASSERT_EQ(contrasts.rows.size(), 2u);
    EXPECT_EQ(contrasts.rows[0].tick, 100u);
    EXPECT_FALSE(contrasts.rows[1].tick);  // the end
    EXPECT_EQ(contrasts.rows[1].reference, "контроль");
    EXPECT_EQ(contrasts.rows[1].p, 0.028803);
    EXPECT_EQ(contrasts.rows[1].pairs, 2u);
    EXPECT_EQ(contrasts.rows[1].signP, 0.5);
}

TEST(LabTablesRead, RefusesMalformedTablesNamingTheLine) {
    const std::string s = std::string(SummaryCsvHeader()) + "\r\n";
    const std::string ok = "a,0,2,2,20.0000,0.0000,20.0000,20.0000,0.00,10.00\r\n";
    struct Case {
        const char* name;
        std::string text;
        std::int64_t line;
    };
    const std::vector<Case> cases{
        {"empty", "", 1},
        {"another table", "tick,creatures\r\n1,2\r\n", 1},
        {"no rows", s, 1},
        {"a cell short", s + ok + "a,100,2,2,20.0000,0.0000,20.0000,20.0000,0.00\r\n", 3},
        {"a letter in a number", s + "a,1x,2,2,20.0000,0.0000,20.0000,20.0000,0.00,10.00\r\n", 2},
        {"an exponent", s + "a,0,2,2,2e1,0.0000,20.0000,20.0000,0.00,10.00\r\n", 2},
        {"an empty mean population", s + "a,0,2,2,20.0000,0.0000,20.0000,20.0000,0.00,\r\n", 2},
        {"more alive than runs", s + "a,0,2,3,20.0000,0.0000,20.0000,20.0000,0.00,10.00\r\n", 2},
        {"a colour of no living run", s + "a,0,2,0,20.0000,,,,0.00,0.00\r\n", 2},
        {"an interval without its sd", s + "a,0,2,2,20.0000,,20.0000,20.0000,0.00,10.00\r\n", 2},
        {"ticks going back", s + ok + ok, 3},
        {"a condition split", s + ok + "b" + ok.substr(1) + "a,5" + ok.substr(3), 4},
        {"an open quote", s + "\"a,0,2,2\r\n", 2},
        {"text after a quote", s + "\"a\"b,0,2,2,20.0000,0.0000,20.0000,20.0000,0.00,10.00\r\n", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SummaryRead read = ReadSummaryCsv(c.text);
        ASSERT_TRUE(read.fault);
        EXPECT_EQ(read.fault->line, c.line) << read.fault->cause;
        EXPECT_FALSE(read.fault->cause.empty());
    }

    const std::string h = std::string(ContrastsCsvHeader()) + "\r\n";
    const std::vector<Case> contrasts{
        {"pairs not summed", h + "b,a,end,2,2,1.0000,1.0000,0.0000,,,,,3,1,1,0,1.000000\r\n", 2},
        {"a sign p without pairs", h + "b,a,end,2,2,1.0000,1.0000,0.0000,,,,,0,0,0,0,1.000000\r\n",
         2},
        {"a moment that is no tick", h + "b,a,last,2,2,1.0000,1.0000,0.0000,,,,,0,0,0,0,\r\n", 2},
        {"a difference of no runs", h + "b,a,end,0,2,,1.0000,0.0000,,,,,0,0,0,0,\r\n", 2},
        {"two references",
         h + "b,a,end,2,2,1.0000,1.0000,0.0000,,,,,0,0,0,0,\r\nc,d,end,2,2,1.0000,1.0000,0.0000,,"
             ",,,0,0,0,0,\r\n",
         3},
    };
    for (const Case& c : contrasts) {
        SCOPED_TRACE(c.name);
        const ContrastsRead read = ReadContrastsCsv(c.text);
        ASSERT_TRUE(read.fault);
        EXPECT_EQ(read.fault->line, c.line) << read.fault->cause;
    }
}

TEST(LabTablesRead, QuotedCellsHoldCommasQuotesAndLineEnds) {
    // Inside quotes a doubled quote stands for one, and commas and line ends are plain text.
    // Outside them both \r\n and \n end a row, and the last row needs no line end.
    const CsvCells cells = SplitCsv("a,\"b,\"\"c\"\"\",\r\n\"x\ny\",z\n\nlast");
    ASSERT_FALSE(cells.fault);
    const std::vector<std::vector<std::string>> rows{
        {"a", "b,\"c\"", ""}, {"x\ny", "z"}, {""}, {"last"}};
    EXPECT_EQ(cells.rows, rows);
    EXPECT_EQ(cells.lines, (std::vector<std::int64_t>{1, 2, 4, 5}));
}

}  // namespace
}  // namespace tirhan
