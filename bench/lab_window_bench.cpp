// The lab window's live chart against the lab alone: the same lab run in the background twice
// over, once with nobody looking and once with the chart read from the folder and painted once a
// second, as the window does. Prints both wall times and the time the looks took.
//
// Usage: tirhan_lab_window_bench [TICKS [REPLICATES]] (offscreen: QT_QPA_PLATFORM=offscreen)
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "scene/lab_charts.h"
#include "sim/work_pool.h"
#include "tools/lab_job.h"
#include "tools/lab_plan.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

struct Figures {
    double wall = 0;
    double looking = 0;
    double reading = 0;  // of which reading the new runs' tables
    int looks = 0;
};

Figures RunOnce(const tirhan::SweepPlan& plan, bool chart) {
    Figures f;
    tirhan::LabProgress progress(plan);
    const auto start = Clock::now();
    tirhan::LabJob job(plan, tirhan::LabJobsFor(tirhan::UsableCores()), false);
    auto nextLook = start + std::chrono::seconds(1);
    while (!job.Finished()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (chart && Clock::now() >= nextLook) {
            const auto lookStart = Clock::now();
            if (progress.Refresh(plan.outDir)) {
                f.reading += Seconds(Clock::now() - lookStart);
                tirhan::LabCharts charts(progress.Folder(), QSize(1600, 1000));
                QImage image(1600, 1000, QImage::Format_RGB32);
                QPainter painter(&image);
                charts.Paint(painter);
            }
            f.looking += Seconds(Clock::now() - lookStart);
            ++f.looks;
            nextLook = Clock::now() + std::chrono::seconds(1);
        }
    }
    f.wall = Seconds(Clock::now() - start);
    if (!job.Complete()) {
        std::fprintf(stderr, "%s\n", job.Messages().c_str());
    }
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const std::string ticks = argc > 1 ? argv[1] : "300000";
    const std::string replicates = argc > 2 ? argv[2] : "14";
    const std::string text = "name = bench\nticks = " + ticks + "\nreplicates = " + replicates +
                             "\nfood = 2000\n[condition flat]\n[condition up]\ncurve-left = 1\n"
                             "curve-peak = 20\ncurve-right = 80\n";
    QTemporaryDir dir;
    const unsigned cores = tirhan::LabJobsFor(tirhan::UsableCores());
    for (int round = 0; round < 2; ++round) {
        for (const bool chart : {false, true}) {
            tirhan::SweepPlan plan;
            plan.args = {"lab"};
            tirhan::ReadPlanText(plan, text, "bench.ini");
            plan.outDir =
                (dir.path() + QStringLiteral("/r%1-%2").arg(round).arg(chart)).toStdString();
            const Figures f = RunOnce(plan, chart);
            std::printf("%-22s %7.2f s wall", chart ? "with the live chart" : "the lab alone",
                        f.wall);
            if (chart) {
                std::printf(
                    ", %d looks took %.3f s (reading the tables %.3f s) = %.2f %% of the "
                    "wall time, %.2f %% of the runs' %u cores",
                    f.looks, f.looking, f.reading, 100.0 * f.looking / f.wall,
                    100.0 * f.looking / (f.wall * cores), cores);
            }
            std::printf("\n");
        }
    }
    return 0;
}
