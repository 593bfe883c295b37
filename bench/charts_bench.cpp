// What a redraw of the three time charts costs from a full history (8192 samples and the last):
// over the whole run on an axis of ticks (the reference, as the charts always drew), on an axis
// of estimated generations, and zoomed into the first 10000 ticks of four million; and the
// chance through a generation, worked out from the history at each redraw of the population
// chart, beside the chance per pass alone. Offscreen, laid out at 1204 x 804 once.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <vector>

#include "scene/chart_words.h"
#include "scene/history_charts.h"

namespace {

using namespace tirhan;

// Four million ticks kept as the window keeps them: a sample every 512 ticks.
std::vector<Sample> FullHistory() {
    std::vector<Sample> history;
    for (std::uint64_t k = 0; k <= 8192; ++k) {
        Sample s;
        s.tick = k * 512;
        s.counts[10 + k % 20] = 30;
        s.counts[5] = 10;
        s.creatures = 40;
        s.food = static_cast<std::uint32_t>(k % 300);
        s.born = k == 0 ? 0 : 25;
        s.eaten = k == 0 ? 0 : 20;
        s.starved = k == 0 ? 0 : 5;
        s.meanColour = 12;
        s.sdColour = 4;
        history.push_back(s);
    }
    return history;
}

HistoryCharts& Charts() {
    static HistoryCharts charts(ChartWords());
    static const bool laidOut = [] {
        charts.ShowHistory(FullHistory());
        charts.Picture(QSize(1204, 804));
        return true;
    }();
    (void)laidOut;
    return charts;
}

void Redraw(benchmark::State& state, TimeScale scale, bool zoomed) {
    HistoryCharts& charts = Charts();
    const std::vector<Sample> history = FullHistory();
    charts.SetTimeScale(scale);
    charts.SetView(zoomed ? std::optional(HistoryCharts::TickSpan{0, 10'000}) : std::nullopt);
    for (auto _ : state) {
        charts.ShowHistory(history);
    }
    charts.SetView(std::nullopt);
    charts.SetTimeScale(TimeScale::kTicks);
}

void BM_HistoryTicks(benchmark::State& state) {
    Redraw(state, TimeScale::kTicks, false);
}
void BM_HistoryGenerations(benchmark::State& state) {
    Redraw(state, TimeScale::kGenerations, false);
}
void BM_HistoryZoomed(benchmark::State& state) {
    Redraw(state, TimeScale::kTicks, true);
}

void Now(benchmark::State& state, HistoryCharts::SparedPer per) {
    HistoryCharts& charts = Charts();
    charts.SetSparedPer(per);
    SparedChances spared{};
    spared.fill(0.9);
    Sample now = FullHistory().back();
    int k = 0;
    for (auto _ : state) {
        spared[0] = (++k % 2) * 0.5;  // a change to draw
        charts.ShowNow(now, spared, DangerPasses{1.0 / 600, 1.5});
    }
    charts.SetSparedPer(HistoryCharts::SparedPer::kPass);
}
void BM_NowPerPass(benchmark::State& state) {
    Now(state, HistoryCharts::SparedPer::kPass);
}
void BM_NowPerGeneration(benchmark::State& state) {
    Now(state, HistoryCharts::SparedPer::kGeneration);
}

BENCHMARK(BM_HistoryTicks)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HistoryGenerations)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HistoryZoomed)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NowPerPass)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NowPerGeneration)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
