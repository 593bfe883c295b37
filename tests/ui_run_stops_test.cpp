// "Остановить, когда..." in the observation window, under the offscreen platform: a world that
// dies out stops at the tick of the last death and says so, under the extinction notice as well as
// after it; a written condition stops the run where tirhan-sim's --until stops the same planet
// with the same seed; without a condition the run goes on as before.
#include <QCheckBox>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

#include "scene/scene.h"
#include "tests/main_window_support.h"
#include "ui/observation_window.h"

using namespace tirhan;
using namespace tirhan::ui;
using namespace tirhan::ui::testing;

namespace {

// Tells nobody anything: the world drawn for a reference picture.
class QuietHost final : public WorldHost {
public:
    void PlayCue(const std::string&) override {}
    void ShowExtinctionNotice() override {}
    void LoadDaytimePictures(bool) override {}
};

// A world of one creature that starves after `hunger` ticks; its observation begins now.
void DyingWorld(Harness& h, Word hunger = 0) {
    SetUsualSettings(h.world());
    Populate(h.world(), {MakeCreature(300, 200, 1, 1, 1, 5, hunger)});
    h.form().StartObservation();
}

// tirhan-sim with these arguments; its standard error, where the summary goes.
QString RunSim(const QStringList& args) {
    QProcess sim;
    sim.start(QStringLiteral(TIRHAN_SIM_EXE), args);
    if (!sim.waitForFinished(120000) || sim.exitCode() != 0) {
        QTest::qFail(qPrintable("tirhan-sim " + args.join(' ') + ": " + sim.readAllStandardError()),
                     __FILE__, __LINE__);
    }
    return QString::fromUtf8(sim.readAllStandardError() + sim.readAllStandardOutput());
}

void WriteConditions(ObservationWindow& window, const QString& text) {
    window.StopConditions()->setText(text);
    emit window.StopConditions()->editingFinished();
}

}  // namespace

class RunStopsTest : public QObject {
    Q_OBJECT
private slots:
    void extinctionStopsAtTheLastDeath_data();
    void extinctionStopsAtTheLastDeath();
    void withoutTheSwitchTheRunGoesOn();
    void writtenConditionStopsWhereTheRunnerStops();
    void refusedTextKeepsTheConditions();
    void eachConditionStopsOnceAndANewWorldArmsItAgain();
};

// With the default condition, the run pauses at the tick in which the last creature died, whether
// the notice is closed at once or left open while the timer's events come, and the window names
// the condition; the notice is shown as always, over a hidden world window.
void RunStopsTest::extinctionStopsAtTheLastDeath_data() {
    QTest::addColumn<int>("noticeOpenMs");
    QTest::newRow("notice closed at once") << -1;  // no event loop under it
    QTest::newRow("notice left open") << 300;
}

void RunStopsTest::extinctionStopsAtTheLastDeath() {
    QFETCH(int, noticeOpenMs);
    Harness h;
    DyingWorld(h, 3000);  // at full pace, most of its ticks are not drawn
    h.showForm();
    h.trigger("N43");
    ObservationWindow& window = h.feed().Observer();
    QVERIFY(window.StopWhenExtinct()->isChecked());
    QCOMPARE(window.StopText(), QString());
    if (noticeOpenMs >= 0) {
        h.dialogs->whileShown = [&] { QTest::qWait(noticeOpenMs); };
    }
    h.trigger("N53");
    h.form().Timer1().setInterval(1);

    QTRY_VERIFY_WITH_TIMEOUT(h.form().Timer1().Paused(), 20000);
    QTest::qWait(100);  // nothing more comes
    // The history ends with the tick of the death: one sample a tick, the one before it alive.
    const Observation& o = h.program->observation();
    const std::vector<Sample>& history = o.History();
    QCOMPARE(history.size(), std::size_t(o.Tick() + 1));
    QVERIFY2(o.Tick() > 200, qPrintable(QString::number(o.Tick())));
    QCOMPARE(history.back().creatures, std::uint32_t{0});
    QCOMPARE(history[history.size() - 2].creatures, std::uint32_t{1});
    QCOMPARE(h.dialogs->boxes.size(), std::size_t{1});
    QCOMPARE(h.dialogs->boxes[0].text, QStringLiteral("Все Чудики вымерли!"));
    QVERIFY(!h.dialogs->boxes[0].parentVisible);
    QVERIFY(h.form().isVisible());
    QCOMPARE(window.StopText(),
             QStringLiteral("Остановлено на такте %1: все Чудики вымерли.").arg(o.Tick()));
    // The world window shows the world where it stopped, though the pace skips pictures.
    Scene reference;
    QVERIFY(reference.LoadDaytimePictures(h.world().SourceDir, h.world().Menu.N19).empty());
    World copy = h.world();
    QuietHost quiet;
    reference.InitPage(copy, quiet);
    QCOMPARE(SceneCopy(h), reference.Image());
    QVERIFY(h.item("N44")->isChecked());
    QCOMPARE(h.form().Timer1().interval(), 1);

    // Going on: the run goes on over the empty world, and the note goes.
    h.trigger("N44");
    const std::uint64_t stoppedAt = o.Tick();
    QTRY_VERIFY(o.Tick() > stoppedAt + 20);
    QVERIFY(!h.form().Timer1().Paused());
    QCOMPARE(window.StopText(), QString());
    QCOMPARE(h.dialogs->boxes.size(), std::size_t{1});
    h.form().Timer1().setInterval(0);
}

// Unticked, the extinction is as it always was: the notice, and ticks under it and after it.
void RunStopsTest::withoutTheSwitchTheRunGoesOn() {
    Harness h;
    DyingWorld(h);
    h.showForm();
    h.trigger("N43");
    ObservationWindow& window = h.feed().Observer();
    window.StopWhenExtinct()->setChecked(false);
    const Word dayBefore = h.world().DayClock;
    Word dayUnder = dayBefore;
    h.dialogs->whileShown = [&] {
        QTest::qWait(300);
        dayUnder = h.world().DayClock;
    };
    h.form().Timer1().setInterval(1);
    QTRY_COMPARE(h.dialogs->boxes.size(), std::size_t{1});
    QVERIFY(dayUnder != dayBefore);  // the timer ticks under the box
    const std::uint64_t after = h.program->observation().Tick();
    QTRY_VERIFY(h.program->observation().Tick() > after + 5);
    QVERIFY(!h.form().Timer1().Paused());
    QCOMPARE(window.StopText(), QString());
    h.form().Timer1().setInterval(0);
}

// dominant:10 stops the GUI's run at the runner's tick, with the same world then.
void RunStopsTest::writtenConditionStopsWhereTheRunnerStops() {
    Harness dir;
    const QString start = dir.Path("start.yelt");
    const QString stopped = dir.Path("stopped.yelt");
    RunSim({"new", "--out", start, "--seed", "7"});
    const QString summary = RunSim({"run", start, "--ticks", "100000", "--until", "dominant:10",
                                    "--seed", "5", "--out", stopped});
    const auto match =
        QRegularExpression(QStringLiteral("Stopped by: dominant:10 at tick (\\d+)")).match(summary);
    QVERIFY2(match.hasMatch(), qPrintable(summary));
    const std::uint64_t runnerTick = match.captured(1).toULongLong();
    QVERIFY(runnerTick > 1000);

    Harness h(start, nullptr, nullptr, 0);
    h.world().Rng.Reseed(5);
    h.trigger("N43");
    ObservationWindow& window = h.feed().Observer();
    WriteConditions(window, QStringLiteral("population<=0, dominant:10"));
    QCOMPARE(window.StopText(), QString());
    QTRY_VERIFY_WITH_TIMEOUT(h.form().Timer1().Paused(), 60000);
    QCOMPARE(h.program->observation().Tick(), runnerTick);
    QCOMPARE(h.program->observation().History().back().tick, runnerTick);
    QCOMPARE(window.StopText(),
             QStringLiteral("Остановлено на такте %1: выполнено условие «dominant:10».")
                 .arg(runnerTick));

    // The world there, as a planet file, is the runner's byte for byte.
    QCOMPARE(ReadAll(WritePlanet(h.world(), dir.Path("gui.yelt"))), ReadAll(stopped));
    h.form().Timer1().setInterval(0);
}

// A text that is not a list of conditions is refused with the reason, and what was set stays.
void RunStopsTest::refusedTextKeepsTheConditions() {
    Harness h;
    h.trigger("N43");
    ObservationWindow& window = h.feed().Observer();
    WriteConditions(window, QStringLiteral("ticks:50"));
    for (const char* bad : {"dominant:0", "boredom", "ticks:5 population>=70000"}) {
        WriteConditions(window, QString::fromLatin1(bad));
        QVERIFY2(window.StopText().startsWith(QStringLiteral("Условие не принято: ")), bad);
        QCOMPARE(h.form().Stops().Written().size(), std::size_t{1});
        QCOMPARE(h.form().Stops().Written()[0].text, std::string("ticks:50"));
    }
    WriteConditions(window, QString());
    QCOMPARE(window.StopText(), QString());
    QVERIFY(h.form().Stops().Written().empty());
}

// ticks:N stops once at N; the run then goes on past it; a new world stops at N again.
void RunStopsTest::eachConditionStopsOnceAndANewWorldArmsItAgain() {
    Harness h;
    SetUsualSettings(h.world());
    Populate(h.world(), Swimmers());
    h.form().StartObservation();
    h.showForm();
    h.trigger("N43");
    ObservationWindow& window = h.feed().Observer();
    WriteConditions(window, QStringLiteral("ticks:30"));
    h.trigger("N53");
    h.form().Timer1().setInterval(1);
    const Observation& o = h.program->observation();
    QTRY_VERIFY(h.form().Timer1().Paused());
    QCOMPARE(o.Tick(), std::uint64_t{30});
    h.trigger("N44");
    QTRY_VERIFY(o.Tick() > 60);
    QVERIFY(!h.form().Timer1().Paused());

    h.trigger("N44");
    Populate(h.world(), Swimmers());
    h.form().StartObservation();
    h.trigger("N44");
    QTRY_VERIFY(h.form().Timer1().Paused());
    QCOMPARE(o.Tick(), std::uint64_t{30});
    h.form().Timer1().setInterval(0);
}

QTEST_MAIN(RunStopsTest)
#include "ui_run_stops_test.moc"
