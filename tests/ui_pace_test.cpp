// The pace of the world under the offscreen platform: the user's pause and single step, every
// speed of the speed menu, the scenes shown at high speed, the run state in words, and the world
// run in the window at every pace (the observation window open, a creature selected) against
// the same world run without any window, byte for byte.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

#include "persist/planet_file.h"
#include "scene/scene.h"
#include "sim/simulation.h"
#include "tests/main_window_support.h"
#include "ui/main_window.h"
#include "ui/observation_window.h"
#include "ui/paint_box.h"
#include "ui/start_dialog.h"

using namespace tirhan;
using namespace tirhan::ui;
using namespace tirhan::ui::testing;

namespace {

constexpr std::uint64_t kSeed = 20240517;

class QuietHost final : public WorldHost {
public:
    void PlayCue(const std::string&) override {}
    void ShowExtinctionNotice() override {}
    void LoadDaytimePictures(bool) override {}
    std::uint64_t ClockSeed() override { return kSeed; }
};

// A planet in which everything that drawing changes happens often: the bottom and the monster
// shown (the monster about to appear), a curve that eats most colours at once and spares a few
// for ever (so creatures are eaten, animated, and the spared ones grow and divide), plenty of
// food and a short starving time (so creatures shrink and starve), and the day clock close to its
// switch. From the first tick on: one creature ends its eaten animation, one starves.
World BusyPlanet() {
    World w = ProgramStartWorld();
    QuietHost host;
    ColorCounts counts{};
    counts.fill(2);
    SeedWorld(w, host, 6, counts, 60000, 5, 1);
    w.Menu.N5 = true;
    w.Menu.N30 = true;
    w.StarveTime = 40;
    w.CurveLeft = 0;
    w.CurvePeak = 80;
    w.CurveRight = 0;
    w.CurveBreak = 23;
    UpdateSurvivalLines(w);
    w.DayClock = 990;
    w.MonsterClock = 32;
    w.Creatures[0].EatenFrame = 13;
    w.Creatures[0].EatenPhase = 1;
    w.Creatures[1].Size = 1;
    w.Creatures[1].HungerClock = 0;
    return w;
}

// The planet file after `ticks` ticks of the tick alone, no window anywhere: the drawing step
// runs with nothing to draw on, as the headless runner does.
QByteArray RunWithoutWindow(const QString& planet, std::uint64_t ticks, const QString& out) {
    World w = ProgramStartWorld();
    if (const auto error = LoadWorld(w, planet.toStdString())) {
        QTest::qFail(error->Message().c_str(), __FILE__, __LINE__);
        return {};
    }
    w.Rng.Reseed(kSeed);
    QuietHost host;
    for (std::uint64_t t = 0; t < ticks; ++t) {
        RunTick(w, host, nullptr);
    }
    WritePlanet(w, out);
    return ReadAll(out);
}

// The speed item of a pace.
QString SpeedItem(int ticksPerSecond) {
    for (std::size_t k = 0; k < std::size(kSpeeds); ++k) {
        if (kSpeeds[k] == ticksPerSecond) {
            return QStringLiteral("N%1").arg(47 + static_cast<int>(k));
        }
    }
    return {};
}

// Counts what the paint box paints.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        return false;
    }
};

}  // namespace

class PaceTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void everySpeedKeepsTheWorld_data();
    void everySpeedKeepsTheWorld();
    void defaultPaceAndFullPaceGiveTheSameFile();
    void speeds_data();
    void speeds();
    void scenesAtHighSpeedAtMostOneARefresh();
    void pauseHoldsThroughALoadUntilResumed_data();
    void pauseHoldsThroughALoadUntilResumed();
    void pauseKeys_data();
    void pauseKeys();
    void stepRunsOneTickWhilePaused();
    void pauseAtFullPaceShowsTheWorldAsItStands();
    void runStateInWords_data();
    void runStateInWords();
    void dayAndNightReadAPictureOnlyWhenItChanged();
};

namespace {

// Runs the planet in the window at `pace` for exactly `ticks` ticks, the observation window
// open and the last creature selected by a click on its centre; returns the saved planet.
QByteArray RunInWindow(const QString& planet, int pace, std::uint64_t ticks, const QString& out) {
    Harness h;
    h.showForm();
    if (!h.form().LoadPlanet(planet)) {
        return {};
    }
    h.world().Rng.Reseed(kSeed);
    h.trigger("N43");
    // The planet dies out on the way: the run goes on past that, as without a stop condition.
    h.feed().Observer().StopWhenExtinct()->setChecked(false);
    const Creature& last = h.world().Creatures[h.world().CreatureCount - 1];
    QTest::mouseClick(h.form().PaintBox1(), Qt::LeftButton, {}, QPoint(last.X, last.Y));
    if (!h.program->observation().SelectedIndex()) {
        QTest::qFail("no creature selected", __FILE__, __LINE__);
        return {};
    }
    h.trigger(SpeedItem(pace));
    // Pause as soon as the last tick has run: this runs after the window's own tick.
    SimulationTimer& timer = h.form().Timer1();
    QObject::connect(&timer, &SimulationTimer::timeout, &h.form(), [&] {
        if (h.program->observation().Tick() >= ticks) {
            timer.SetPaused(true);
        }
    });
    timer.setInterval(1);
    QElapsedTimer waited;
    waited.start();
    // A loaded machine may give up many ticks at the faster paces: patience.
    while (h.program->observation().Tick() < ticks && waited.elapsed() < 180000) {
        QTest::qWait(5);
    }
    if (h.program->observation().Tick() != ticks) {
        QTest::qFail(qPrintable(QStringLiteral("%1 ticks").arg(h.program->observation().Tick())),
                     __FILE__, __LINE__);
        return {};
    }
    WritePlanet(h.world(), out);
    return ReadAll(out);
}

}  // namespace

void PaceTest::everySpeedKeepsTheWorld_data() {
    QTest::addColumn<int>("pace");
    QTest::addColumn<int>("ticks");  // about a second's worth, and a few at least
    QTest::newRow("1 a second") << 1 << 2;
    QTest::newRow("4 a second") << 4 << 4;
    QTest::newRow("16 a second") << 16 << 16;
    QTest::newRow("64 a second") << 64 << 64;
    QTest::newRow("256 a second") << 256 << 256;
    QTest::newRow("1024 a second") << 1024 << 1024;
    QTest::newRow("Предельная") << 0 << 6000;
}

void PaceTest::everySpeedKeepsTheWorld() {
    QFETCH(int, pace);
    QFETCH(int, ticks);
    QTemporaryDir dir;
    const QString planet = WritePlanet(BusyPlanet(), dir.filePath("busy.yelt"));
    const QByteArray alone = RunWithoutWindow(planet, ticks, dir.filePath("alone.yelt"));
    const QByteArray windowed = RunInWindow(planet, pace, ticks, dir.filePath("window.yelt"));
    QVERIFY(!alone.isEmpty());
    QCOMPARE(windowed, alone);
    // The run was worth comparing: creatures were eaten and born on the way.
    World after = ProgramStartWorld();
    QVERIFY(!LoadWorld(after, dir.filePath("window.yelt").toStdString()));
    QVERIFY(after.DeathCount >= 2);
}

void PaceTest::defaultPaceAndFullPaceGiveTheSameFile() {
    QTemporaryDir dir;
    const QString planet = WritePlanet(BusyPlanet(), dir.filePath("busy.yelt"));
    const std::uint64_t ticks = 300;
    const QByteArray atDefault = RunInWindow(planet, SimulationTimer::kDefaultTicksPerSecond, ticks,
                                             dir.filePath("64.yelt"));
    const QByteArray atFull = RunInWindow(planet, 0, ticks, dir.filePath("max.yelt"));
    QVERIFY(!atDefault.isEmpty());
    QCOMPARE(atFull, atDefault);
    QVERIFY(ReadAll(planet) != atFull);
}

void PaceTest::speeds_data() {
    QTest::addColumn<int>("pace");
    for (const int pace : kSpeeds) {
        QTest::newRow(pace == 0 ? "Предельная" : qPrintable(QString::number(pace))) << pace;
    }
}

// Each speed item sets its pace, carries the only check mark of the speed menu, and the world
// runs at about that many ticks a second.
void PaceTest::speeds() {
    QFETCH(int, pace);
    Harness h;
    SetUsualSettings(h.world());
    Populate(h.world(), Swimmers());
    h.form().StartObservation();
    h.showForm();
    h.trigger(SpeedItem(pace));
    QCOMPARE(h.form().Timer1().ticksPerSecond(), pace);
    for (const int other : kSpeeds) {
        QCOMPARE(h.item(SpeedItem(other))->isChecked(), other == pace);
    }

    h.form().Timer1().setInterval(1);
    QElapsedTimer clock;
    clock.start();
    QTest::qWait(1200);
    const double seconds = clock.elapsed() / 1000.0;
    h.form().Timer1().setInterval(0);
    const auto ticks = static_cast<double>(h.program->observation().Tick());
    if (pace == 0) {
        QVERIFY2(ticks > 1024 * seconds * 1.5, qPrintable(QString::number(ticks)));
    } else {
        QVERIFY2(ticks >= 0.5 * pace * seconds - 1 && ticks <= 1.5 * pace * seconds + 2,
                 qPrintable(QStringLiteral("%1 ticks in %2 s").arg(ticks).arg(seconds)));
    }
}

// Up to 64 ticks a second every tick is shown; faster, the paint box paints at most once a
// screen refresh while many more ticks run.
void PaceTest::scenesAtHighSpeedAtMostOneARefresh() {
    Harness h;
    SetUsualSettings(h.world());
    Populate(h.world(), Swimmers());
    h.form().StartObservation();
    h.showForm();
    PaintCounter counter;
    h.form().PaintBox1()->installEventFilter(&counter);

    h.form().Timer1().setInterval(1);
    QTRY_VERIFY(h.program->observation().Tick() > 0);
    counter.paints = 0;
    const std::uint64_t first = h.program->observation().Tick();
    QTest::qWait(500);
    h.form().Timer1().setInterval(0);
    QCOMPARE(static_cast<std::uint64_t>(counter.paints), h.program->observation().Tick() - first);

    h.trigger(SpeedItem(0));
    counter.paints = 0;
    const std::uint64_t before = h.program->observation().Tick();
    QElapsedTimer clock;
    clock.start();
    h.form().Timer1().setInterval(1);
    QTest::qWait(600);
    h.form().Timer1().setInterval(0);
    const qint64 elapsedNs = clock.nsecsElapsed();
    const std::uint64_t ticks = h.program->observation().Tick() - before;
    const qint64 refreshes = elapsedNs / h.form().Pacer().RefreshNs() + 2;
    QVERIFY2(
        counter.paints <= refreshes,
        qPrintable(QStringLiteral("%1 paints in %2 refreshes").arg(counter.paints).arg(refreshes)));
    QVERIFY(counter.paints >= 2);
    QVERIFY2(ticks > 10 * static_cast<std::uint64_t>(counter.paints),
             qPrintable(QStringLiteral("%1 ticks, %2 paints").arg(ticks).arg(counter.paints)));
}

void PaceTest::pauseHoldsThroughALoadUntilResumed_data() {
    QTest::addColumn<bool>("load");
    QTest::newRow("a planet loaded") << true;
    QTest::newRow("a world seeded in the start dialog") << false;
}

void PaceTest::pauseHoldsThroughALoadUntilResumed() {
    QFETCH(bool, load);
    Harness h;
    const QString planet = WritePlanet(SamplePlanet(false), h.Path("planet.yelt"));
    SetUsualSettings(h.world());
    Populate(h.world(), Swimmers());
    h.form().StartObservation();
    h.showForm();
    h.form().Timer1().setInterval(1);
    QTRY_VERIFY(h.program->observation().Tick() > 0);

    h.trigger("N44");
    QVERIFY(h.item("N44")->isChecked());
    QVERIFY(h.form().Timer1().Paused());
    QCOMPARE(h.form().Timer1().interval(), 1);  // the run state is the timer's, untouched
    const Word dayClock = h.world().DayClock;
    QTest::qWait(150);
    QCOMPARE(h.world().DayClock, dayClock);

    // A load or a seeding stops the timer and starts it again; the pause stays.
    if (load) {
        h.dialogs->answers.push_back(planet);
        h.trigger("N33");
    } else {
        h.program->form2()->Button1Click();
    }
    QCOMPARE(h.form().Timer1().interval(), 1);
    QVERIFY(h.item("N44")->isChecked());
    const Word loadedClock = h.world().DayClock;
    QTest::qWait(150);
    QCOMPARE(h.world().DayClock, loadedClock);
    QCOMPARE(h.program->observation().Tick(), std::uint64_t{0});  // a new history

    h.trigger("N44");
    QVERIFY(!h.item("N44")->isChecked());
    QTRY_VERIFY(h.world().DayClock != loadedClock);
    h.form().Timer1().setInterval(0);
    QVERIFY(h.dialogs->boxes.empty());
}

void PaceTest::pauseKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("inObservationWindow");
    QTest::newRow("Space, simulation window") << int(Qt::Key_Space) << false;
    QTest::newRow("Pause, simulation window") << int(Qt::Key_Pause) << false;
    QTest::newRow("Space, observation window") << int(Qt::Key_Space) << true;
    QTest::newRow("Pause, observation window") << int(Qt::Key_Pause) << true;
}

void PaceTest::pauseKeys() {
    QFETCH(int, key);
    QFETCH(bool, inObservationWindow);
    Harness h;
    SetUsualSettings(h.world());
    Populate(h.world(), Swimmers());
    h.activateForm();
    h.form().Timer1().setInterval(1);
    QWidget* target = &h.form();
    if (inObservationWindow) {
        h.trigger("N43");
        target = &h.feed().Observer();
        QVERIFY(QTest::qWaitForWindowActive(target));
    }
    QTest::keyClick(target, Qt::Key(key));
    QVERIFY(h.form().Timer1().Paused());
    QTest::keyClick(target, Qt::Key(key));
    QVERIFY(!h.form().Timer1().Paused());
    h.form().Timer1().setInterval(0);
}

void PaceTest::stepRunsOneTickWhilePaused() {
    Harness h;
    SetUsualSettings(h.world());
    Populate(h.world(), Swimmers());
    h.form().StartObservation();
    h.showForm();
    QAction* step = h.item("N45");
    QVERIFY(!step->isEnabled());  // the timer stands: no world runs

    h.form().Timer1().setInterval(1);
    QVERIFY(!step->isEnabled());  // running: nothing to step
    h.trigger("N44");
    QVERIFY(step->isEnabled());
    QTest::qWait(50);
    const std::uint64_t tick = h.program->observation().Tick();
    const Word dayClock = h.world().DayClock;
    const std::vector<Creature> before = h.world().Creatures;
    const QImage scene = SceneCopy(h);

    h.trigger("N45");
    QCOMPARE(h.program->observation().Tick(), tick + 1);
    QCOMPARE(h.world().DayClock, Word(dayClock + 1));
    QVERIFY(h.world().Creatures != before);
    QVERIFY(SceneCopy(h) != scene);  // the step is shown
    QTest::qWait(100);
    QCOMPARE(h.program->observation().Tick(), tick + 1);  // and stays one

    h.trigger("N44");
    QVERIFY(!step->isEnabled());
    h.form().Timer1().setInterval(0);
}

namespace {

// Does not tell anyone anything: the world drawn for a reference picture.
class NoHost final : public WorldHost {
public:
    void PlayCue(const std::string&) override {}
    void ShowExtinctionNotice() override {}
    void LoadDaytimePictures(bool) override {}
};

}  // namespace

// At full pace the scene on screen lags the world by up to a refresh; the pause shows the world
// where it stopped.
void PaceTest::pauseAtFullPaceShowsTheWorldAsItStands() {
    Harness h;
    World& w = h.world();
    SetUsualSettings(w);
    Populate(w, Swimmers());
    h.showForm();
    h.trigger(SpeedItem(0));
    h.form().Timer1().setInterval(1);
    QTest::qWait(300);
    h.trigger("N44");
    QVERIFY(h.program->observation().Tick() > 100);

    Scene reference;
    QVERIFY(reference.LoadDaytimePictures(w.SourceDir, w.Menu.N19).empty());
    World copy = w;
    NoHost host;
    reference.InitPage(copy, host);
    QCOMPARE(SceneCopy(h), reference.Image());
    h.form().Timer1().setInterval(0);
}

void PaceTest::runStateInWords_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("words");
    QTest::newRow("before any world") << "start"
                                      << "Мир: остановлено: мир не загружен";
    QTest::newRow("after a failed load") << "failed load"
                                         << "Мир: остановлено: мир не загружен";
    QTest::newRow("running") << "running"
                             << "Мир: идёт";
    QTest::newRow("paused") << "paused"
                            << "Мир: пауза";
    QTest::newRow("the last creature died") << "extinct"
                                            << "Мир: все Чудики вымерли";
}

void PaceTest::runStateInWords() {
    QFETCH(QString, state);
    QFETCH(QString, words);
    Harness h;
    World& w = h.world();
    if (state != "start") {
        SetUsualSettings(w);
        Populate(w, Swimmers());
        h.showForm();
        h.form().Timer1().setInterval(1);
    }
    if (state == "failed load") {
        const QString bad = h.Path("bad.yelt");
        WriteAll(bad, "not a planet\r\n");
        h.dialogs->answers.push_back(bad);
        h.trigger("N33");
        QCOMPARE(h.dialogs->boxes.size(), std::size_t{1});
    } else if (state == "paused") {
        h.trigger("N44");
    } else if (state == "extinct") {
        Populate(w, {MakeCreature(300, 200, 1, 1, 1, 5, 0)});  // starves on the next tick
        QTRY_COMPARE(w.CreatureCount, Word{0});
    }
    h.trigger("N43");
    auto* label = h.feed().Observer().findChild<QLabel*>(QStringLiteral("RunState"));
    QVERIFY(label != nullptr);
    QTRY_COMPARE(label->text(), words);
    h.form().Timer1().setInterval(0);
}

// At full pace day and night switch many times a second: a picture is read from the disk again
// only when its file has changed there.
void PaceTest::dayAndNightReadAPictureOnlyWhenItChanged() {
    ProgramFolder folder;  // its own: the test spoils a picture
    Harness h({}, &folder);
    h.trigger("N19");  // the day pictures, read once
    h.trigger("N20");
    QVERIFY(h.dialogs->boxes.empty());

    // Not a picture any more, but of the same size and time on disk: not read, nothing to report.
    const QString sky = folder.SourceDir() + "DaySky.bmp";
    const QDateTime written = QFileInfo(sky).lastModified();
    QByteArray spoilt = ReadAll(sky);
    spoilt.fill('x');
    WriteAll(sky, spoilt);
    QFile file(sky);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(written, QFileDevice::FileModificationTime));
    file.close();
    h.trigger("N19");
    QTest::qWait(20);
    QVERIFY(h.dialogs->boxes.empty());

    // Changed on disk: read again, and refused as before.
    h.trigger("N20");
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(written.addSecs(10), QFileDevice::FileModificationTime));
    file.close();
    h.trigger("N19");
    QTRY_COMPARE(h.dialogs->boxes.size(), std::size_t{1});
    QVERIFY2(h.dialogs->boxes[0].text.contains(QStringLiteral("не является правильным рисунком")),
             qPrintable(h.dialogs->boxes[0].text));
}

QTEST_MAIN(PaceTest)
#include "ui_pace_test.moc"
