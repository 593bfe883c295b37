#include "observe/series.h"

#include "observe/csv.h"

namespace tirhan {

Series::Series(std::uint64_t every) : every_(every) {}

void Series::Start(const World& w) {
    tick_ = 0;
    lastRow_ = 0;
    events_ = PopulationEvents();
    csv_.clear();
    if (every_ != 0) {
        csv_ = HistoryCsvHeader();
        AddRow(w);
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
    return events_.Now(w, tick_);
}

void Series::AddRow(const World& w) {
    AppendHistoryCsvRow(csv_, Now(w));
    lastRow_ = tick_;
    events_.StartAfresh();
}

}  // namespace tirhan
