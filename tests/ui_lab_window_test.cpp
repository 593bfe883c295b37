// The lab window under the offscreen platform: a lab built from the world on screen runs in the
// background into the same folder as `tirhan-sim lab`, byte for byte, also when paused and
// resumed or cancelled and resumed later from its folder.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QListWidget>
#include <QtTest>
#include <memory>
#include <sstream>

#include "observe/observation.h"
#include "sim/simulation.h"
#include "tests/ui_support.h"
#include "tools/lab_plan.h"
#include "tools/runner.h"
#include "ui/lab_window.h"
#include "ui/main_menu.h"
#include "ui/main_window.h"
#include "ui/platform.h"

using tirhan::ColorCounts;
using tirhan::World;
using tirhan::ui::LabWindow;
using tirhan::ui::testing::TestProgram;

namespace {

constexpr int kPatience = 300000;

// Every file of `folder` by name (its manifest left out: it says when and how the lab ran).
QMap<QString, QByteArray> FolderBytes(const QString& folder) {
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files);
    while (it.hasNext()) {
        const QString path = it.next();
        if (it.fileName() == QStringLiteral("manifest.txt")) {
            continue;
        }
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            files.insert(it.fileName(), file.readAll());
        }
    }
    return files;
}

// The folder the command line makes of the same plan.
QMap<QString, QByteArray> CommandLineFolder(const QString& plan, const QString& out) {
    std::ostringstream said;
    try {
        if (tirhan::RunLab({"lab", plan.toStdString(), "--out", out.toStdString()}, said, said,
                           tirhan::RunnerOptions{}) != 0) {
            qWarning() << QString::fromStdString(said.str());
        }
    } catch (const std::exception& e) {
        qWarning() << e.what();
    }
    return FolderBytes(out);
}

}  // namespace

class LabWindowTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void twoConditionsAsTheCommandLine();
    void pauseAndResumeGiveTheSameBytes();
    void cancelThenResumeFromTheFolder();
    void aRunAtItsStartAndAtItsEnd();
    void aRunWithoutItsEndSaysWhy();
    void refusals();

private:
    // A two-condition lab of the world on screen: its reference and a selecting curve.
    LabWindow& TwoConditions(const QString& folder, int replicates, int ticks);

    std::unique_ptr<TestProgram> app_;
    std::unique_ptr<QTemporaryDir> dir_;
};

void LabWindowTest::init() {
    app_ = std::make_unique<TestProgram>();
    dir_ = std::make_unique<QTemporaryDir>();
    World& w = app_->program->world();
    ColorCounts counts{};
    for (std::size_t c = 20; c < 24; ++c) {
        counts[c] = 6;
    }
    tirhan::SeedWorld(w, *app_->program->form1(), 15, counts, 2000, 50, 1);
}

void LabWindowTest::cleanup() {
    app_.reset();
    dir_.reset();
}

LabWindow& LabWindowTest::TwoConditions(const QString& folder, int replicates, int ticks) {
    app_->program->commands()->N58Click();
    LabWindow& lab = *app_->program->lab();
    [&] {
        QVERIFY(lab.isVisible());
        QVERIFY(lab.AddCondition(QStringLiteral("сильный"),
                                 QStringLiteral("curve-left=1,curve-peak=20,curve-right=80")));
    }();
    lab.SetLength(replicates, ticks);
    lab.SetFolder(folder);
    return lab;
}

void LabWindowTest::twoConditionsAsTheCommandLine() {
    LabWindow& lab = TwoConditions(dir_->filePath("window"), 3, 3000);
    // The reference is the world on screen: its counts and every setting.
    const tirhan::SweepPlan& plan = lab.Plan();
    QCOMPARE(plan.conditions.size(), std::size_t{2});
    QCOMPARE(QString::fromStdString(plan.start.counts[20]), QStringLiteral("6"));
    QCOMPARE(QString::fromStdString(plan.start.counts[19]), QStringLiteral("0"));
    QCOMPARE(plan.total, std::uint64_t{6});
    QVERIFY(lab.SavePlan(dir_->filePath("plan.ini")));

    lab.Start();
    QVERIFY(lab.Running());
    QTRY_VERIFY_WITH_TIMEOUT(lab.Complete(), kPatience);
    QVERIFY(lab.ProgressText().contains(QStringLiteral("сильный: 3 из 3")));
    QVERIFY(!lab.ChartPicture().isNull());

    const auto window = FolderBytes(dir_->filePath("window"));
    QVERIFY(window.contains("runs.csv") && window.contains("summary.csv") &&
            window.contains("contrasts.csv") && window.contains("plan.ini"));
    QCOMPARE(window, CommandLineFolder(dir_->filePath("plan.ini"), dir_->filePath("command")));
    QVERIFY(lab.SaveChart(dir_->filePath("chart.png")));
    QVERIFY(QImage(dir_->filePath("chart.png")).width() > 0);

    // Run 4 (the selecting curve's second) at its start in the simulation window, paused: its
    // curve and its start's mean colour as runs.csv has them.
    QVERIFY(lab.OpenRunStart(4));
    const World& w = app_->program->world();
    QCOMPARE(w.CurveLeft, tirhan::Word{1});
    QCOMPARE(w.CurveRight, tirhan::Word{80});
    QVERIFY(app_->program->form1()->Timer1().Paused());
    const QStringList rows = QString::fromUtf8(window.value("runs.csv")).split("\r\n");
    const int column = rows[0].split(',').indexOf("start_mean_colour");
    QVERIFY(column > 0);
    double sum = 0;
    for (tirhan::Word i = 0; i < w.CreatureCount; ++i) {
        sum += static_cast<double>(w.Creatures[i].Color);
    }
    QCOMPARE(QString::number(sum / w.CreatureCount, 'f', 4), rows[5].split(',')[column]);
}

void LabWindowTest::pauseAndResumeGiveTheSameBytes() {
    LabWindow& lab = TwoConditions(dir_->filePath("window"), 8, 400000);
    QVERIFY(lab.SavePlan(dir_->filePath("plan.ini")));
    lab.Start();
    // Stopped once a run is in the folder, with others in hand.
    QTRY_VERIFY_WITH_TIMEOUT((lab.Look(), lab.RunsDone() > 0), kPatience);
    lab.Pause();
    QTRY_VERIFY_WITH_TIMEOUT(!lab.Running(), kPatience);
    lab.Look();
    QVERIFY2(!lab.Complete(), "the lab ended before the pause: make it longer");
    QVERIFY(!QFile::exists(dir_->filePath("window/runs.csv")));
    lab.Resume();
    QVERIFY(lab.Running());
    QTRY_VERIFY_WITH_TIMEOUT(lab.Complete(), kPatience);
    QCOMPARE(FolderBytes(dir_->filePath("window")),
             CommandLineFolder(dir_->filePath("plan.ini"), dir_->filePath("command")));
}

void LabWindowTest::cancelThenResumeFromTheFolder() {
    LabWindow& lab = TwoConditions(dir_->filePath("window"), 8, 400000);
    QVERIFY(lab.SavePlan(dir_->filePath("plan.ini")));
    lab.Start();
    // Stopped once a run is in the folder, with others in hand.
    QTRY_VERIFY_WITH_TIMEOUT((lab.Look(), lab.RunsDone() > 0), kPatience);
    lab.Cancel();
    QTRY_VERIFY_WITH_TIMEOUT(!lab.Running(), kPatience);
    lab.Look();
    QVERIFY(!lab.Complete());

    // Later, a lab from the world again; then the folder opened and resumed.
    lab.FromWorld();
    QCOMPARE(lab.Plan().conditions.size(), std::size_t{1});
    QVERIFY(lab.OpenFolder(dir_->filePath("window")));
    QCOMPARE(lab.Plan().conditions.size(), std::size_t{2});
    QVERIFY(!lab.Complete());
    lab.Resume();
    QTRY_VERIFY_WITH_TIMEOUT(lab.Complete(), kPatience);
    QCOMPARE(FolderBytes(dir_->filePath("window")),
             CommandLineFolder(dir_->filePath("plan.ini"), dir_->filePath("command")));

    // A finished folder opened again shows its chart and has nothing to resume.
    lab.FromWorld();
    QVERIFY(lab.OpenFolder(dir_->filePath("window")));
    QVERIFY(lab.Complete());
    QVERIFY(!lab.ChartPicture().isNull());
}

// Run 4 (the selecting curve's second) opened at its start and at its end: the end is the
// world as the run left it, with the whole run in the charts' history, and reproduces the last
// row of the run's table and its row of runs.csv exactly.
void LabWindowTest::aRunAtItsStartAndAtItsEnd() {
    LabWindow& lab = TwoConditions(dir_->filePath("window"), 3, 3000);
    lab.Start();
    QTRY_VERIFY_WITH_TIMEOUT(lab.Complete(), kPatience);
    const World& w = app_->program->world();
    const tirhan::Observation& o = app_->program->observation();

    QVERIFY(lab.OpenRunStart(4));
    QCOMPARE(w.TicksSinceSeeding, std::uint64_t{0});
    QCOMPARE(o.History().size(), std::size_t{1});

    const auto boxes = app_->dialogs->boxes.size();
    QVERIFY(lab.OpenRunEnd(4));
    QCOMPARE(app_->dialogs->boxes.size(), boxes);
    QVERIFY(app_->program->form1()->Timer1().Paused());
    QVERIFY(app_->program->form1()->isVisible());
    QCOMPARE(w.CurveLeft, tirhan::Word{1});
    QCOMPARE(w.TicksSinceSeeding, std::uint64_t{3000});

    // The charts' history: the whole run, from its first tick to its last.
    QCOMPARE(o.StartTick(), std::uint64_t{0});
    QCOMPARE(o.Tick(), std::uint64_t{3000});
    QVERIFY(o.History().size() > 100);
    QCOMPARE(o.History().front().tick, std::uint64_t{0});
    QCOMPARE(o.History().back().tick, std::uint64_t{3000});

    // The world now, as the run's table and runs.csv say of its end.
    const tirhan::Sample now = tirhan::PopulationSample(w, w.CreatureCount);
    QCOMPARE(now.counts, o.History().back().counts);
    const auto cells = [](const QString& table, int row) {
        const QStringList lines = table.split("\r\n", Qt::SkipEmptyParts);
        const QStringList header = lines[0].split(',');
        const QStringList values = lines[row < 0 ? lines.size() + row : row].split(',');
        QMap<QString, QString> named;
        for (int c = 0; c < header.size(); ++c) {
            named[header[c]] = values.value(c);
        }
        return named;
    };
    const auto files = FolderBytes(dir_->filePath("window"));
    QVERIFY(files.contains("run-4-end.yelt"));
    const auto last = cells(QString::fromUtf8(files.value("run-4.csv")), -1);
    QCOMPARE(last["tick"], QStringLiteral("3000"));
    QCOMPARE(last["creatures"], QString::number(now.creatures));
    QCOMPARE(last["food"], QString::number(now.food));
    QCOMPARE(last["mean_colour"], QString::number(now.meanColour, 'f', 4));
    QCOMPARE(last["sd_colour"], QString::number(now.sdColour, 'f', 4));
    for (int c = 0; c < 48; ++c) {
        QCOMPARE(last[QStringLiteral("c%1").arg(c)], QString::number(now.counts[c]));
    }
    const auto row = cells(QString::fromUtf8(files.value("runs.csv")), 5);
    QCOMPARE(row["index"], QStringLiteral("4"));
    QCOMPARE(row["creatures"], QString::number(now.creatures));
    QCOMPARE(row["final_mean_colour"], QString::number(now.meanColour, 'f', 4));

    // And the start again, after the end.
    QVERIFY(lab.OpenRunStart(4));
    QCOMPARE(w.TicksSinceSeeding, std::uint64_t{0});
}

// A run with no end file in the folder is refused with what is the matter: still running, not
// finished (the lab paused, failed or not yet run) or a folder written without end files.
void LabWindowTest::aRunWithoutItsEndSaysWhy() {
    auto& boxes = app_->dialogs->boxes;
    auto refusedWith = [&](LabWindow& lab, int index, const QString& words) {
        const std::size_t before = boxes.size();
        QVERIFY(!lab.OpenRunEnd(index));
        QCOMPARE(boxes.size(), before + 1);
        QVERIFY2(boxes.back().text.contains(words), qPrintable(boxes.back().text));
    };
    LabWindow& lab = TwoConditions(dir_->filePath("long"), 8, 400000);
    lab.Start();
    refusedWith(lab, 15, QStringLiteral("ещё не закончен"));
    lab.Pause();
    QTRY_VERIFY_WITH_TIMEOUT(!lab.Running(), kPatience);
    lab.Look();
    refusedWith(lab, 15, QStringLiteral("опыт остановлен"));

    // A finished lab whose folder lacks a run's end, as one written before the ends were kept.
    lab.FromWorld();
    QVERIFY(lab.AddCondition(QStringLiteral("сильный"), QStringLiteral("curve-left=1")));
    lab.SetLength(1, 500);
    lab.SetFolder(dir_->filePath("short"));
    lab.Start();
    QTRY_VERIFY_WITH_TIMEOUT(lab.Complete(), kPatience);
    QVERIFY(lab.OpenRunEnd(1));
    QVERIFY(QFile::remove(dir_->filePath("short/run-1-end.yelt")));
    refusedWith(lab, 1, QStringLiteral("не сохраняла"));
}

void LabWindowTest::refusals() {
    LabWindow& lab = TwoConditions(dir_->filePath("window"), 2, 1000);
    auto& boxes = app_->dialogs->boxes;
    QVERIFY(!lab.AddCondition(QStringLiteral("плохой"), QStringLiteral("curve-left=999")));
    QVERIFY(!lab.AddCondition(QStringLiteral("сильный"), QString()));  // the name is taken
    QVERIFY(!lab.OpenFolder(dir_->filePath("nowhere")));
    QVERIFY(!lab.OpenRunStart(4));  // two runs of each condition: 0..3
    QCOMPARE(boxes.size(), std::size_t{4});
    QCOMPARE(lab.Plan().conditions.size(), std::size_t{2});
    // A folder that holds something else is not run into.
    QDir().mkpath(dir_->filePath("window"));
    QFile other(dir_->filePath("window/notes.txt"));
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.write("mine");
    other.close();
    lab.Start();
    QTRY_VERIFY_WITH_TIMEOUT(!lab.Running(), kPatience);
    lab.Look();
    QVERIFY(!lab.Complete());
    QCOMPARE(boxes.size(), std::size_t{5});
    QVERIFY(QFile::exists(dir_->filePath("window/notes.txt")));
}

QTEST_MAIN(LabWindowTest)
#include "ui_lab_window_test.moc"
