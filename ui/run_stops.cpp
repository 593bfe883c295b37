/*
 * Reads a list of stop conditions from text and tests them against the population at a tick,
 * answering with the one that ends the run there. armed_ runs parallel to written_, so a new list
 * goes through Arm(), which sizes the flags anew. Check() spends the condition it returns, and
 * that one stays silent until it is armed again.
 */
#include "ui/run_stops.h"

#include <variant>

namespace tirhan::ui {

RunStops::RunStops() : extinct_(std::get<StopCondition>(ParseStopCondition("extinct"))) {}

void RunStops::SetWhenExtinct(bool on) {
    whenExtinct_ = on;
    extinctArmed_ = true;
}

std::optional<std::string> RunStops::SetWritten(std::string_view text) {
    std::vector<StopCondition> conditions;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t begin = text.find_first_not_of(" ,;\t", at);
        if (begin == std::string_view::npos) {
            break;
        }
        std::size_t end = text.find_first_of(" ,;\t", begin);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        auto parsed = ParseStopCondition(text.substr(begin, end - begin));
        if (auto* error = std::get_if<std::string>(&parsed)) {
            return *error;
        }
        conditions.push_back(std::get<StopCondition>(std::move(parsed)));
        at = end;
    }
    // Nothing is stored before every word has been read. A text of separators alone gets here too
    // and empties the list.
    writtenText_ = std::string(text);
    written_ = std::move(conditions);
    Arm();
    return std::nullopt;
}

void RunStops::Arm() {
    extinctArmed_ = true;
    armed_.assign(written_.size(), true);
}

bool RunStops::NeedsCounts() const {
    for (std::size_t i = 0; i < written_.size(); ++i) {
        if (armed_[i] && written_[i].NeedsCounts()) {
            return true;
        }
    }
    return false;
}

// The pointer leads into this object and holds until SetWritten replaces the list.
const StopCondition* RunStops::Check(std::uint64_t tick, const Sample& s) {
    if (!inForce_) {
        return nullptr;
    }
    const StopCondition* stop = nullptr;
    if (whenExtinct_ && extinctArmed_ && extinct_.Holds(tick, s)) {
        extinctArmed_ = false;
        stop = &extinct_;
    }
    // Ends at the first hit: another condition that holds at this same tick stays armed and can
    // stop the run at the next check.
    for (std::size_t i = 0; stop == nullptr && i < written_.size(); ++i) {
        if (armed_[i] && written_[i].Holds(tick, s)) {
            armed_[i] = false;
            stop = &written_[i];
        }
    }
    if (stop != nullptr) {
        latest_ = Stop{stop->text, tick};
    }
    return stop;
}

}  // namespace tirhan::ui
