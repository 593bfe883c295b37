#include "observe/series.h"

#include "observe/csv.h"

namespace tirhan {

Series::Series(std::uint64_t every) : every_(every) {}

void Series::Start(const World& w) {
    tick_ = 0;
    lastRow_ = 0;
    lastDeathTold_ = false;
    born_ = eaten_ = starved_ = 0;
    csv_.clear();
    if (every_ != 0) {
        csv_ = HistoryCsvHeader();
        AddRow(w);
    }
}

void Series::OnDied(const World& w, DeathCause cause) {
    if (w.CreatureCount == 1) {
        lastDeathTold_ = true;
    }
    if (cause == DeathCause::Eaten) {
        ++eaten_;
    } else {
        ++starved_;
    }
}

void Series::OnTickEnd(const World& w) {
    ++tick_;
    if (every_ != 0 && tick_ % every_ == 0) {
        AddRow(w);
    }
}

void Series::Finish(const World& w) {
    if (every_ != 0 && lastRow_ != tick_) {
        AddRow(w);
    }
}

Sample Series::Now(const World& w) const {
    Sample s = PopulationSample(w, Living(w));
    s.tick = tick_;
    s.born = born_;
    s.eaten = eaten_;
    s.starved = starved_;
    return s;
}

void Series::AddRow(const World& w) {
    AppendHistoryCsvRow(csv_, Now(w));
    lastRow_ = tick_;
    born_ = eaten_ = starved_ = 0;
}

}  // namespace tirhan
