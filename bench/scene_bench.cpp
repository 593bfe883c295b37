// Scenes per second: one composition of the off-screen image (all layers, the statistics and the
// state changes of drawing) for seeded worlds of 96, 480 and 5000 creatures.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include "scene/artwork.h"
#include "scene/scene.h"
#include "sim/simulation.h"
#include "tests/seeded_world.h"
#include "tools/quiet_host.h"

namespace {

using namespace tirhan;

void BM_InitPage(benchmark::State& state) {
    World w = testing::SeededWorld(
        {.total = static_cast<int>(state.range(0)), .underwater = state.range(1) != 0});
    w.Menu.N41 = true;
    QuietHost host;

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
