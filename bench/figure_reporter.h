// A console reporter that also keeps, per benchmark and population (its one argument), the time
// of one tick: the run's time divided by its "ticks" counter, the median when there are
// repetitions. The benchmarks print their side-by-side tables from it.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace tirhan::bench {

class FigureReporter : public benchmark::ConsoleReporter {
public:
    enum class Clock { kReal, kProcessor };
    explicit FigureReporter(Clock clock = Clock::kReal) : clock_(clock) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) {
                continue;
            }
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median) {
                continue;
            }
            double seconds =
                clock_ == Clock::kReal ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime();
            seconds /= benchmark::GetTimeUnitMultiplier(run.time_unit);  // in the run's unit
            const auto ticks = run.counters.find("ticks");
            if (ticks != run.counters.end() && ticks->second.value > 0) {
                seconds /= ticks->second.value;
            }
            Figure& f = figures_[run.run_name.function_name][std::stoi(run.run_name.args)];
            if (median || !f.median) {  // a median replaces the single runs it sums up
                f = {seconds, median};
            }
        }
    }

    // The seconds of one tick of `name` at `n` creatures; 0 when it did not run.
    double Seconds(const std::string& name, int n) const {
        const auto byName = figures_.find(name);
        if (byName == figures_.end()) {
            return 0;
        }
        const auto f = byName->second.find(n);
        return f == byName->second.end() ? 0 : f->second.seconds;
    }

private:
    struct Figure {
        double seconds = 0;
        bool median = false;
    };

    Clock clock_;
    std::map<std::string, std::map<int, Figure>> figures_;
};

}  // namespace tirhan::bench
