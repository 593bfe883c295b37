// Scenes per second: one composition of the off-screen image (all layers, the statistics and the
// state changes of drawing) for seeded worlds of 96, 480 and 5000 creatures.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include "scene/artwork.h"
#include "scene/scene.h"
#include "sim/simulation.h"
#include "tools/quiet_host.h"

namespace {

using namespace tirhan;

void BM_InitPage(benchmark::State& state) {
    World w = ProgramStartWorld();
    w.CreaturesFeed = 1;
    w.StrictHalving = 1;
    w.Menu.N5 = state.range(1) != 0;
    w.Menu.N41 = true;
    ColorCounts counts{};
    for (int i = 0; i < state.range(0); ++i) {
        ++counts[i % kColorCount];
    }
    QuietHost host;
    SeedWorld(w, host, 15, counts, 100, 50, 1);

    Scene scene;
    scene.SetSky(DrawSky(false));
    scene.SetWater(DrawWater(false));
    scene.SetGround(DrawGround(false));
    for (auto _ : state) {
        scene.InitPage(w, host);
        benchmark::DoNotOptimize(scene.Image().constBits());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InitPage)
    ->ArgNames({"creatures", "underwater"})
    ->Args({96, 0})
    ->Args({96, 1})
    ->Args({480, 0})
    ->Args({480, 1})
    ->Args({5000, 0})
    ->Args({5000, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
