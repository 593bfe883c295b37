// Each colour's births, deaths by cause and passes through the danger zone
// (observe/colour_ledger.h), on a world whose danger flags the test moves by hand: a pass is an
// entering, counted once however long the creature stays, again when it comes back, and also
// when it dies in the tick it entered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "observe/colour_ledger.h"

namespace tirhan {
namespace {

class ColourLedgerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Put({{3, 0}, {7, 1}, {60, 0}});  // colour 60 counts as 47; colour 7 starts in the zone
        ledger_.Start(w_);
    }

    // The population as (colour, danger flag) pairs.
    void Put(const std::vector<std::pair<Word, Flag>>& creatures) {
        w_.Creatures.assign(creatures.size(), Creature{});
        w_.DangerFlags.clear();
        for (std::size_t i = 0; i < creatures.size(); ++i) {
            w_.Creatures[i].Color = creatures[i].first;
            w_.DangerFlags.push_back(creatures[i].second);
        }
        w_.CreatureCount = static_cast<Word>(creatures.size());
        w_.WorldActive = creatures.empty() ? 0 : 1;
    }

    World w_;
    ColourLedger ledger_{2};
};

TEST_F(ColourLedgerTest, CountsEachEnteringOnceAndEveryEventByColour) {
    Put({{3, 1}, {7, 1}, {60, 0}});  // colour 3 enters
    ledger_.OnTickEnd(w_);
    ledger_.OnTickEnd(w_);           // and stays: no second pass
    Put({{3, 0}, {7, 1}, {60, 1}});  // colour 3 leaves, colour 47 enters
    ledger_.OnTickEnd(w_);
    ledger_.OnDied(w_, 1, DeathCause::Eaten);  // colour 7, in the zone since the start
    Put({{3, 1}, {60, 1}});                    // colour 3 comes back
    Put({{3, 1}, {60, 1}, {9, 0}});            // and a colour 9 is born
    ledger_.OnBorn(w_, 2);
    ledger_.OnTickEnd(w_);
    Put({{3, 1}, {60, 1}, {9, 1}});  // colour 9 enters and starves in the same tick
    ledger_.OnDied(w_, 2, DeathCause::Starved);
    Put({{3, 1}, {60, 1}});
    ledger_.OnTickEnd(w_);
    ledger_.Finish(w_);

    const ColourLedger::Counts& t = ledger_.Totals();
    EXPECT_EQ(t.passes[3], 2u);
    EXPECT_EQ(t.passes[47], 1u);
    EXPECT_EQ(t.passes[9], 1u);
    EXPECT_EQ(t.passes[7], 0u) << "in the zone from the start: no entering seen";
    EXPECT_EQ(t.eaten[7], 1u);
    EXPECT_EQ(t.starved[9], 1u);
    EXPECT_EQ(t.born[9], 1u);

    // Rows at ticks 0, 2, 4 and the last, 5; each row's events since the one before.
    const std::string csv = ledger_.Csv();
    std::vector<std::string> rows;
    for (std::size_t start = 0; start < csv.size();) {
        const std::size_t end = csv.find("\r\n", start);
        ASSERT_NE(end, std::string::npos);
        rows.push_back(csv.substr(start, end - start));
        start = end + 2;
    }
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0] + "\r\n", ColourLedger::Header());
    const auto cell = [&](std::size_t row, std::size_t column) {
        std::size_t start = 0;
        for (std::size_t c = 0; c < column; ++c) {
            start = rows[row].find(',', start) + 1;
        }
        return rows[row].substr(start, rows[row].find(',', start) - start);
    };
    const std::size_t danger = 1 + 3 * 48;
    EXPECT_EQ(cell(1, 0), "0") << rows[1];
    EXPECT_EQ(cell(2, 0), "2");
    EXPECT_EQ(cell(2, danger + 3), "1");
    EXPECT_EQ(cell(3, 0), "4");
    EXPECT_EQ(cell(3, danger + 3), "1");
    EXPECT_EQ(cell(3, danger + 47), "1");
    EXPECT_EQ(cell(3, 1 + 48 + 7), "1") << "colour 7 eaten";
    EXPECT_EQ(cell(4, 0), "5");
    EXPECT_EQ(cell(4, danger + 9), "1");
}

TEST_F(ColourLedgerTest, APopulationChangedBehindItsBackIsTakenAfresh) {
    // Five creatures in the zone that no hook told of: no passes, and later ones still count.
    Put({{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 0}});
    ledger_.OnTickEnd(w_);
    Put({{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}});
    ledger_.OnTickEnd(w_);
    std::uint64_t passes = 0;
    for (const std::uint64_t n : ledger_.Totals().passes) {
        passes += n;
    }
    EXPECT_EQ(passes, 1u);
    EXPECT_EQ(ledger_.Totals().passes[5], 1u);
    // The world ended: nobody to see.
    Put({});
    ledger_.OnTickEnd(w_);
    EXPECT_EQ(ledger_.Totals().passes[5], 1u);
}

}  // namespace
}  // namespace tirhan
