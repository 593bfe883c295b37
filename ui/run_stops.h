// "Остановить, когда...": the conditions that pause a run at the first tick at which one holds,
// read and judged as tirhan-sim's --until reads and judges them (observe/stop_condition.h):
// "когда все вымерли" (`extinct`), on by default, and any conditions written out. They are in
// force once the observation window, which sets them, exists.
//
// Each condition stops the run once: it is spent when it stops it, and armed again when a new
// history begins, the world goes back in time or the conditions are set anew.
//
// Owns: the conditions, which of them are armed, and the latest stop.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "observe/observation.h"
#include "observe/stop_condition.h"

namespace tirhan::ui {

class RunStops {
public:
    RunStops();

    bool InForce() const { return inForce_; }
    void SetInForce(bool inForce) { inForce_ = inForce; }

    bool WhenExtinct() const { return whenExtinct_; }
    void SetWhenExtinct(bool on);

    // Conditions written out, apart by spaces, commas or semicolons ("dominant:60 ticks:100000").
    // Returns why the text is not such a list (then the conditions stay as they were), or
    // nothing.
    std::optional<std::string> SetWritten(std::string_view text);
    const std::string& WrittenText() const { return writtenText_; }
    const std::vector<StopCondition>& Written() const { return written_; }

    // Every condition may stop the run again.
    void Arm();

    // The first armed condition that holds at `tick` for the population `s` (see
    // StopCondition::Holds), which is then spent and kept as the latest stop; none while not in
    // force.
    const StopCondition* Check(std::uint64_t tick, const Sample& s);
    // Whether any armed condition reads the colour counts.
    bool NeedsCounts() const;

    struct Stop {
        std::string condition;  // as written; "extinct" for "когда все вымерли"
        std::uint64_t tick = 0;
    };
    // The latest stop, until the run goes on, a new history begins or the world goes back.
    const std::optional<Stop>& LatestStop() const { return latest_; }
    void ForgetStop() { latest_.reset(); }

private:
    bool inForce_ = false;
    bool whenExtinct_ = true;
    StopCondition extinct_;
    bool extinctArmed_ = true;
    std::string writtenText_;
    std::vector<StopCondition> written_;
    std::vector<bool> armed_;
    std::optional<Stop> latest_;
};

}  // namespace tirhan::ui
