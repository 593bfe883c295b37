/*
 * Builds the table's text and its running totals from the same rows: Start opens both, OnTickEnd
 * extends them, Finish closes the last stretch.
 */
#include "observe/series.h"

#include "observe/csv.h"
#include "observe/generations.h"

namespace tirhan {

Series::Series(std::uint64_t every) : every_(every) {}

void Series::Start(const World& w) {
    tick_ = 0;
    lastRow_ = 0;
    events_ = PopulationEvents();
    csv_.clear();
    totals_ = SeriesTotals();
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

// With rows every 10 ticks and an end at 25, this adds row 25 after 20; an end at 20 adds nothing.
void Series::Finish(const World& w) {
    if (every_ != 0 && lastRow_ != tick_) {
        AddRow(w);
    }
}

Sample Series::Now(const World& w) const {
    return events_.Now(w, tick_);
}

void Series::AddRow(const World& w) {
    const Sample row = Now(w);
    AppendHistoryCsvRow(csv_, row);
    if (tick_ == 0) {
        totals_.first = row;
    } else {
        totals_.born += row.born;
        totals_.eaten += row.eaten;
        totals_.starved += row.starved;
        // Needs previous_ to still be the row before, so it is replaced only afterwards.
        totals_.generations += GenerationsBetween(previous_, row);
    }
    previous_ = row;
    lastRow_ = tick_;
    events_.StartAfresh();
}

}  // namespace tirhan
