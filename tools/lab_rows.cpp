/*
 * Builds the text of a CSV table of runs by appending cells to one string. LabRunsHeader and
 * LabRunsRow walk the same columns separately, so a column added, dropped or moved in one has to
 * change in the other. SettingIn looks up one setting of a world by name, and its results reach a
 * row through the settings list in LabRunFacts.
 */
#include "tools/lab_rows.h"

#include "sim/settings.h"
#include "tools/sweep_plan.h"

namespace tirhan {

int SettingIn(const World& w, std::string_view name) {
    struct Field {
        std::string_view name;
        Word World::*field;
    };
    // Pairs a name with the World member that holds it, so one loop serves these settings; names
    // outside the table are tested one by one below.
    static constexpr Field kFields[] = {
        {"food-period", &World::FoodPeriod},
        {"monster-appetite", &World::MonsterAppetite},
        {"creature-appetite", &World::CreatureAppetite},
        {"mutation-amplitude", &World::MutationAmplitude},
        {"starve-time", &World::StarveTime},
        {"curve-left", &World::CurveLeft},
        {"curve-peak", &World::CurvePeak},
        {"curve-right", &World::CurveRight},
        {"curve-break", &World::CurveBreak},
    };
    for (const Field& f : kFields) {
        if (f.name == name) {
            return static_cast<int>(w.*f.field);
        }
    }
    if (name == "creatures-feed") {
        return w.CreaturesFeed != 0;
    }
    if (name == "monsters-feed") {
        return w.MonstersFeed != 0;
    }
    if (name == "strict-halving") {
        return w.StrictHalving != 0;
    }
    if (name == "food-stops") {
        return w.Menu.N21;
    }
    if (name == "show-monsters") {
        return w.Menu.N30;
    }
    if (name == "no-draw") {
        return w.Menu.N40;
    }
    // An unmatched name gives 0 rather than an error, so a setting added to SettingNames() needs a
    // case here for its value to show.
    return 0;
}

std::string LabRunsHeader() {
    std::string header = "index,condition,replicate,seed";
    for (const std::string_view name : SettingNames()) {
        header += ",";
        header += name;
    }
    header += ",food,max-size";
    for (int c = 0; c < kObservedColors; ++c) {
        header += ",count_c" + std::to_string(c);
    }
    header +=
        ",ticks,stop,creatures,start_mean_colour,start_sd_colour,final_mean_colour,"
        "final_sd_colour,born,eaten,starved,generations";
    for (int c = 0; c < kObservedColors; ++c) {
        header += ",share_c" + std::to_string(c);
    }
    return header + "\r\n";
}

namespace {

// The mean and spread of a moment, empty when nobody lives.
std::string Colours(const Sample& s) {
    // The lone comma still parts two empty cells, which keeps the later columns under their
    // headings.
    return s.creatures == 0 ? std::string(",")
                            : FixedText(s.meanColour) + "," + FixedText(s.sdColour);
}

}  // namespace

std::string LabRunsRow(const LabRunFacts& facts, const SweepPoint& p, const RunOutcome& o) {
    std::string row = std::to_string(facts.index) + "," + p.group + "," +
                      std::to_string(facts.replicate) + "," + std::to_string(facts.seed);
    // Only values are written, so the list must hold one for each entry of SettingNames(), in that
    // order, or the cells after it slip sideways.
    for (const int v : facts.settings) {
        row += "," + std::to_string(v);
    }
    row += "," + std::to_string(p.start.food) + "," + std::to_string(p.start.maxSize);
    for (const Word c : p.start.counts) {
        row += "," + std::to_string(c);
    }
    row += "," + std::to_string(o.ticksRun) + "," + o.stoppedBy + "," +
           std::to_string(o.last.creatures) + "," + Colours(o.totals.first) + "," +
           Colours(o.last) + "," + std::to_string(o.totals.born) + "," +
           std::to_string(o.totals.eaten) + "," + std::to_string(o.totals.starved) + "," +
           FixedText(o.totals.generations);
    for (const std::uint32_t count : o.last.counts) {
        row += ",";
        // A share is the colour's count over the living: 30 of 120 gives 0.25. With nobody left it
        // is 0, which avoids dividing by zero.
        row +=
            FixedText(o.last.creatures == 0 ? 0.0 : static_cast<double>(count) / o.last.creatures);
    }
    return row + "\r\n";
}

}  // namespace tirhan
