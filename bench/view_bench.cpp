// The world's picture drawn as the observation window's view draws it into its window's backing
// store (at the view's place, clipped to it), in processor time of every thread: as one
// drawImage of the whole picture beside DrawScene's bands, at a view's widths (418: the view in
// the observation window at its size on a 1280 x 1024 screen; 639 and 1278 whole factors).
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "tests/noise_picture.h"
#include "ui/world_view.h"

namespace {

using namespace tirhan::ui;

// Range 0: 0 one drawImage, 1 DrawScene; range 1: the view's width.
void BM_DrawScene(benchmark::State& state) {
    const QImage scene = tirhan::testing::NoisePicture();
    const int width = static_cast<int>(state.range(1));
    const QRect place(12, 64, width, width * 460 / 639 + 1);
    QImage store(place.right() + 400, place.bottom() + 12, QImage::Format_RGB32);
    const SceneFit fit = FitScene(WorldView::kShown, place.size());
    for (auto _ : state) {
        QPainter painter(&store);
        painter.setClipRect(place);
        painter.translate(place.topLeft());
        if (state.range(0) == 0) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform, !fit.whole);
            painter.drawImage(fit.place, scene, QRect(QPoint(0, 0), WorldView::kShown));
        } else {
            DrawScene(painter, scene, WorldView::kShown, fit);
        }
    }
    state.SetLabel(fit.whole ? "whole" : "smoothed");
}
BENCHMARK(BM_DrawScene)
    ->ArgNames({"bands", "width"})
    ->ArgsProduct({{0, 1}, {418, 639, 900, 1278}})
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Qt's worker threads for painting belong to the application.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
