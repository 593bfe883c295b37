// Ticks per second of the desktop program at "Предельная" with the observation window open and a
// creature selected (both windows shown on the offscreen platform, the event loop running, the
// scene shown once a screen refresh, the charts redrawn as they are in use), side by side with the
// headless tick of the same world in the same run. Both run batches of ticks from the freshly
// seeded world (food 100, maximum size 15, strict halving, the bottom shown, the day clock
// running). The table at the end gives the window's rate as a share of the headless one. With
// --benchmark_repetitions the table uses the medians.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSize>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/figure_reporter.h"
#include "observe/snapshot_store.h"
#include "scene/sound.h"
#include "sim/simulation.h"
#include "tests/seeded_world.h"
#include "tools/quiet_host.h"
#include "ui/main_menu.h"
#include "ui/main_window.h"
#include "ui/observation_feed.h"
#include "ui/observation_window.h"
#include "ui/program.h"

namespace {

using namespace tirhan;
using namespace tirhan::ui;

const std::vector<int> kSizes = {96, 480};
constexpr int kTicksPerBatch = 3000;

World SeededWorld(int total) {
    // The bottom and the monster drawn too.
    return testing::SeededWorld({.total = total, .underwater = true});
}

// No boxes, no dialogs and no sound: nothing of the kind comes up in the run.
class NoDialogs final : public Dialogs {
public:
    void Message(QWidget*, BoxIcon, const QString&, const QString&) override {}
    QString OpenFileName(QWidget*, const FileDialogSettings&) override { return {}; }
    QString SaveFileName(QWidget*, const FileDialogSettings&) override { return {}; }
    void OpenDocument(const QString&) override {}
};

class NoSound final : public CuePlayer {
public:
    bool Open(const std::string&, std::string&) override { return true; }
    void Close() override {}
    bool Play(std::string&) override { return true; }
    std::int64_t Position() override { return 0; }
    std::int64_t Length() override { return 1; }
};

// The program as the desktop starts it, over the asset folder beside the benchmark; it goes
// before the application does.
std::unique_ptr<Program> theProgram;

Program& TheProgram() {
    if (!theProgram) {
        ProgramOptions options;
        options.programPath = QCoreApplication::applicationFilePath();
        theProgram = std::make_unique<Program>(options, std::make_unique<NoDialogs>(),
                                               std::make_unique<NoSound>());
        theProgram->SetLeave([] {});
    }
    return *theProgram;
}

void BM_HeadlessTick(benchmark::State& state) {
    const World seeded = SeededWorld(static_cast<int>(state.range(0)));
    QuietHost host;
    for (auto _ : state) {
        state.PauseTiming();
        World w = seeded;
        state.ResumeTiming();
        for (int t = 0; t < kTicksPerBatch; ++t) {
            RunTick(w, host);
        }
        benchmark::DoNotOptimize(w.CreatureCount);
    }
    state.counters["ticks"] = kTicksPerBatch;
}
BENCHMARK(BM_HeadlessTick)->Arg(96)->Arg(480)->Unit(benchmark::kMillisecond)->UseRealTime();

// The observation window's size on a 1280 x 1024 screen with the simulation window centred on it.
constexpr QSize kObservationSize(1200, 712);

// Both windows shown at a pace of the speed menu, the observation window at kObservationSize
// once it has fitted itself to the screen (the offscreen one is smaller).
Program& OpenBoth(void (MenuCommands::*pace)()) {
    Program& program = TheProgram();
    program.form1()->ShowWindow();
    (program.commands()->*pace)();
    program.commands()->N43Click();  // the observation window
    QEventLoop settle;
    QTimer::singleShot(500, &settle, &QEventLoop::quit);
    settle.exec();
    program.feed()->Observer().resize(kObservationSize);
    QCoreApplication::processEvents();
    return program;
}

// The seeded world afresh, with a new history and a creature selected, and the timer running.
void StartRun(Program& program, const World& seeded, RunMoments moments) {
    const std::string sourceDir = program.world().SourceDir;
    program.world() = seeded;
    program.world().SourceDir = sourceDir;
    program.moments() = std::move(moments);
    program.form1()->StartObservation();
    const Creature& chosen = program.world().Creatures[5];
    program.feed()->SelectAt(QPoint(chosen.X, chosen.Y));
    program.form1()->Timer1().SetPaused(false);
    program.form1()->Timer1().setInterval(1);
}

// The program's own timer at full pace; each batch ends with the tick that reaches its count.
// With `moments` the program keeps moments to go back to as it does; without, it keeps only the
// first (a grid too wide to reach), for the cost of keeping them side by side.
void WindowFullPace(benchmark::State& state, bool moments) {
    const World seeded = SeededWorld(static_cast<int>(state.range(0)));
    Program& program = OpenBoth(&MenuCommands::N53Click);  // "Предельная"
    ObservationFeed& feed = *program.feed();
    SimulationTimer& timer = program.form1()->Timer1();
    QCoreApplication::processEvents();
    QEventLoop loop;
    const QMetaObject::Connection done = QObject::connect(&timer, &SimulationTimer::timeout, [&] {
        if (program.observation().Tick() >= kTicksPerBatch) {
            timer.SetPaused(true);
            loop.quit();
        }
    });
    int redraws = 0;
    for (auto _ : state) {
        state.PauseTiming();
        StartRun(program, seeded,
                 moments ? RunMoments()
                         : RunMoments(SnapshotStore::kDefaultBudget, std::uint64_t{1} << 62));
        const int redrawsBefore = feed.Observer().ChartUpdates();
        state.ResumeTiming();
        loop.exec();
        state.PauseTiming();
        redraws += feed.Observer().ChartUpdates() - redrawsBefore;
        timer.setInterval(0);
        state.ResumeTiming();
    }
    QObject::disconnect(done);
    state.counters["ticks"] = kTicksPerBatch;
    state.counters["chart_redraws_per_s"] =
        benchmark::Counter(redraws, benchmark::Counter::kIsRate);
}
void BM_WindowFullPace(benchmark::State& state) {
    WindowFullPace(state, true);
}
BENCHMARK(BM_WindowFullPace)->Arg(96)->Arg(480)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WindowFullPaceNoMoments(benchmark::State& state) {
    WindowFullPace(state, false);
}
BENCHMARK(BM_WindowFullPaceNoMoments)
    ->Arg(96)
    ->Arg(480)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The process's processor time, in seconds (every thread).
double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

constexpr int kCpuSeconds = 2;

// What the two windows cost at 64 ticks a second, each tick shown, with the observation window
// open at its size on a 1280 x 1024 screen and a creature selected: the processor time in each
// second of the clock (as a share of one core), over kCpuSeconds seconds.
void BM_WindowsCpuAt64(benchmark::State& state) {
    const World seeded = SeededWorld(static_cast<int>(state.range(0)));
    Program& program = OpenBoth(&MenuCommands::N50Click);  // "64 такта в секунду"
    SimulationTimer& timer = program.form1()->Timer1();
    double cpu = 0;
    double wall = 0;
    std::uint64_t ticks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        StartRun(program, seeded, RunMoments());
        QEventLoop loop;
        QTimer::singleShot(kCpuSeconds * 1000, &loop, &QEventLoop::quit);
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        const double cpuBefore = CpuSeconds();
        loop.exec();
        cpu += CpuSeconds() - cpuBefore;
        wall += static_cast<double>(clock.nsecsElapsed()) * 1e-9;
        state.PauseTiming();
        ticks += program.observation().Tick();
        timer.SetPaused(true);
        timer.setInterval(0);
        state.ResumeTiming();
    }
    state.counters["cpu_share"] = cpu / wall;
    state.counters["ticks_per_s"] = static_cast<double>(ticks) / wall;
}
BENCHMARK(BM_WindowsCpuAt64)->Arg(96)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// One synchronous repaint of a part of the two windows (its paint and Qt's work around it, the
// copy to the screen included) in processor time of every thread, with the observation window
// open at its size on a 1280 x 1024 screen and a creature selected: the simulation window's
// picture (width 0), or the world in the observation window at its place there (width 1) or
// made this wide (the height in the scene's shape: 639 shows it pixel for pixel, 1278 twice).
// Parts are found by name, so that a build without the world's view runs the rest.
void BM_Repaint(benchmark::State& state) {
    Program& program = OpenBoth(&MenuCommands::N50Click);  // "64 такта в секунду"
    StartRun(program, SeededWorld(96), RunMoments());
    SimulationTimer& timer = program.form1()->Timer1();
    timer.SetPaused(true);
    for (int t = 0; t < 20; ++t) {
        program.form1()->Timer1Timer();
    }
    const int width = static_cast<int>(state.range(0));
    QWidget* part =
        width == 0 ? program.form1()->PaintBox1()
                   : program.feed()->Observer().findChild<QWidget*>(QStringLiteral("WorldView"));
    if (part == nullptr) {
        timer.setInterval(0);
        state.SkipWithError("no world in the observation window");
        return;
    }
    if (width > 1) {
        part->setFixedSize(width, width * 460 / 639);
    }
    QCoreApplication::processEvents();
    for (auto _ : state) {
        part->repaint();
    }
    if (width > 1) {
        part->setMinimumSize(0, 0);
        part->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    timer.setInterval(0);
    state.SetLabel(QStringLiteral("%1 x %2").arg(part->width()).arg(part->height()).toStdString());
}
BENCHMARK(BM_Repaint)
    ->Arg(0)
    ->Arg(1)
    ->Arg(639)
    ->Arg(900)
    ->Arg(1278)
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// Keeps what the console shows and remembers the time of one tick per benchmark and population,
// the median when there are repetitions.
class RateReporter : public bench::FigureReporter {
public:
    void PrintRates() const {
        std::printf("\n%10s %18s %18s %8s %22s %8s\n", "creatures", "headless (ticks/s)",
                    "window (ticks/s)", "share", "no moments (ticks/s)", "moments");
        for (int n : kSizes) {
            const double headless = Seconds("BM_HeadlessTick", n);
            const double window = Seconds("BM_WindowFullPace", n);
            const double bare = Seconds("BM_WindowFullPaceNoMoments", n);
            if (headless <= 0 || window <= 0) {
                continue;
            }
            std::printf("%10d %18.0f %18.0f %7.1f%%", n, 1 / headless, 1 / window,
                        headless / window * 100);
            if (bare > 0) {
                std::printf(" %22.0f %7.1f%%", 1 / bare, bare / window * 100);
            }
            std::printf("\n");
        }
        std::printf(
            "(window: \"Предельная\" with the observation window open and a creature selected, "
            "keeping moments to go back to; share: its rate against the headless tick; no "
            "moments: the same window keeping none; moments: the window's rate against that)\n");
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRates();
    theProgram.reset();
    benchmark::Shutdown();
    return 0;
}
