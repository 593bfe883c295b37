// The simulation window TForm1 under the offscreen platform: the run state of the timer, the tick,
// the last death, and the ways the window can and cannot be left.
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>
#include <vector>

#include "persist/planet_file.h"
#include "scene/sound.h"
#include "sim/simulation.h"
#include "tests/main_window_support.h"
#include "tests/ui_support.h"
#include "ui/about_box.h"
#include "ui/curve_dialog.h"
#include "ui/main_window.h"
#include "ui/program.h"
#include "ui/start_dialog.h"

using namespace tirhan;
using namespace tirhan::ui;
using namespace tirhan::ui::testing;

class MainWindowRunTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    // --- Run state -----------------------------------------------------------------------
    void startWithoutPlanet();
    void startWithPlanet();
    void startWithUnreadablePlanet_data();
    void startWithUnreadablePlanet();
    void loadStopsTheTimer();

    // --- The tick ------------------------------------------------------------------------
    void tickMovesAndDraws();
    void dayClockSwitchesDayAndNight();
    void drawingSwitchedOff();

    // --- The last death ------------------------------------------------------------------
    void lastDeath_data();
    void lastDeath();
    void cuesWhosePlayerRunsAnEventLoopNestNoTick();

    // --- Windows and leaving -------------------------------------------------------------
    void windowShape();
    void altF4AndCloseRequestsAreRefused();
    void exitClosesTheStartDialog();
    void programsOwnCloseGoesThrough();
    void windowsShownWithoutBlocking_data();
    void windowsShownWithoutBlocking();
    void helpOpensThePage();
};

// --- Run state -----------------------------------------------------------------------------------
void MainWindowRunTest::startWithoutPlanet() {
    Harness h;
    QCOMPARE(h.form().Timer1().interval(), 0);
    QCOMPARE(SimulationTimer::kDefaultTicksPerSecond, 64);
    QCOMPARE(h.form().Timer1().ticksPerSecond(), SimulationTimer::kDefaultTicksPerSecond);
    QVERIFY(!h.form().OpenedPlanetAtStart());
    QCOMPARE(h.world().DayClock, Word{0});
    QCOMPARE(h.world().CreaturesFeed, Flag{1});
    QVERIFY(!h.form().isVisible());

    h.program->Start();
    QVERIFY(h.program->form2()->isVisible());
    QVERIFY(!h.form().isVisible());
    QVERIFY(h.dialogs->boxes.empty());
}

void MainWindowRunTest::startWithPlanet() {
    ProgramFolder folder;
    const World planet = SamplePlanet(false);  // the day clock runs
    const QString path = WritePlanet(planet, folder.Path("start.yelt"));
    Harness h(path, &folder);

    QVERIFY(h.dialogs->boxes.empty());
    QVERIFY(h.form().OpenedPlanetAtStart());
    QVERIFY(h.form().isVisible());
    QCOMPARE(h.form().Timer1().interval(), 1);
    QCOMPARE(h.world().CreatureCount, planet.CreatureCount);
    QCOMPARE(h.world().FoodStock, planet.FoodStock);
    QCOMPARE(h.item("N22")->isChecked(), true);

    h.program->Start();
    QVERIFY(!h.program->form2()->isVisible());
    QVERIFY(h.form().isVisible());

    // The loaded world moves.
    QTRY_VERIFY_WITH_TIMEOUT(h.world().DayClock != planet.DayClock, 2000);
    QVERIFY(h.dialogs->boxes.empty());
}

void MainWindowRunTest::startWithUnreadablePlanet_data() {
    QTest::addColumn<bool>("exists");
    QTest::newRow("no such file") << false;
    QTest::newRow("not a planet") << true;
}

void MainWindowRunTest::startWithUnreadablePlanet() {
    QFETCH(bool, exists);
    ProgramFolder folder;
    const QString path = folder.Path("bad.yelt");
    if (exists) {
        WriteAll(path, "3\r\nnot a number\r\n");
    }
    Harness h(path, &folder);

    QCOMPARE(h.dialogs->boxes.size(), std::size_t{1});
    QCOMPARE(int(h.dialogs->boxes[0].icon), int(BoxIcon::Critical));
    QVERIFY2(h.dialogs->boxes[0].text.contains(path), qPrintable(h.dialogs->boxes[0].text));
    QVERIFY(!h.form().OpenedPlanetAtStart());
    QCOMPARE(h.form().Timer1().interval(), 0);
    QCOMPARE(h.world().CreatureCount, Word{0});
    QVERIFY(!h.form().isVisible());

    h.program->Start();
    QVERIFY(h.program->form2()->isVisible());
    QVERIFY(!h.form().isVisible());
}

void MainWindowRunTest::loadStopsTheTimer() {
    Harness h;
    const QString path = WritePlanet(SamplePlanet(false), h.Path("planet.yelt"));
    h.form().Timer1().setInterval(1);

    QVERIFY(h.form().LoadPlanet(path));
    QCOMPARE(h.form().Timer1().interval(), 0);
    // Stopped for real: no tick comes while the event loop runs.
    const Word dayClock = h.world().DayClock;
    QTest::qWait(100);
    QCOMPARE(h.world().DayClock, dayClock);
    QVERIFY(h.dialogs->boxes.empty());
}

// --- The tick ------------------------------------------------------------------------------------
void MainWindowRunTest::tickMovesAndDraws() {
    Harness h;
    World& w = h.world();
    SetUsualSettings(w);
    Populate(w, Swimmers());
    h.showForm();

    h.form().Timer1Timer();
    const std::vector<Creature> before = w.Creatures;
    const QImage sceneBefore = SceneCopy(h);
    h.form().Timer1Timer();
    QCOMPARE(w.CreatureCount, Word{3});
    for (std::size_t k = 0; k < before.size(); ++k) {
        QCOMPARE(w.Creatures[k].X, before[k].X + static_cast<int>(RoundToInt(before[k].VX)));
        QCOMPARE(w.Creatures[k].Y, before[k].Y + static_cast<int>(RoundToInt(before[k].VY)));
    }
    const QImage sceneAfter = SceneCopy(h);
    QVERIFY(sceneAfter != sceneBefore);

    // The paint box shows the scene's top 460 rows.
    const QImage shown =
        h.form().PaintBox1()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.copy(0, 0, 639, 460),
             sceneAfter.convertToFormat(QImage::Format_RGB32).copy(0, 0, 639, 460));
}

void MainWindowRunTest::dayClockSwitchesDayAndNight() {
    Harness h;
    World& w = h.world();
    QAction* day = h.item("N19");
    QAction* night = h.item("N20");
    h.showForm();
    h.trigger("N21");  // the food stays as it is: the scenes differ only by the pictures

    h.form().Timer1Timer();
    const QImage nightScene = SceneCopy(h);
    QCOMPARE(w.DayClock, Word{1});

    h.trigger("N40");  // nothing drawn: the ticks are cheap
    for (int k = 2; k <= 1000; ++k) {
        h.form().Timer1Timer();
    }
    QCOMPARE(w.DayClock, Word{1000});
    QVERIFY(night->isChecked());
    QVERIFY(!day->isChecked());

    h.form().Timer1Timer();  // the 1001st tick
    QCOMPARE(w.DayClock, Word{0});
    QVERIFY(w.Menu.N19);
    QVERIFY(day->isChecked());
    QVERIFY(!night->isChecked());

    h.trigger("N40");
    h.form().Timer1Timer();
    const QImage dayScene = SceneCopy(h);
    QVERIFY(dayScene.copy(0, 100, 639, 300) != nightScene.copy(0, 100, 639, 300));

    // And back to night after 1001 more.
    w.DayClock = 1000;
    h.form().Timer1Timer();
    QVERIFY(night->isChecked());
    QVERIFY(!day->isChecked());
    QVERIFY(!w.Menu.N19);
    QVERIFY(h.dialogs->boxes.empty());
}

void MainWindowRunTest::drawingSwitchedOff() {
    Harness h;
    World& w = h.world();
    SetUsualSettings(w);
    Populate(w, Swimmers());
    h.showForm();
    h.form().Timer1Timer();

    h.trigger("N40");
    const QImage before = SceneCopy(h);
    const std::vector<Creature> creatures = w.Creatures;
    h.form().Timer1Timer();
    h.form().Timer1Timer();
    QVERIFY(w.Creatures != creatures);  // the world moves on
    QCOMPARE(SceneCopy(h), before);     // but nothing is drawn

    h.trigger("N40");
    h.form().Timer1Timer();
    QVERIFY(SceneCopy(h) != before);
}

// --- The last death ------------------------------------------------------------------------------
void MainWindowRunTest::lastDeath_data() {
    QTest::addColumn<bool>("fromTimer");
    QTest::addColumn<bool>("eaten");  // the last creature's eaten animation ends; else it starves
    QTest::newRow("starves, tick called directly") << false << false;
    QTest::newRow("starves, tick from the running timer") << true << false;
    QTest::newRow("eaten, tick called directly") << false << true;
    QTest::newRow("eaten, tick from the running timer") << true << true;
}

void MainWindowRunTest::lastDeath() {
    QFETCH(bool, fromTimer);
    QFETCH(bool, eaten);
    // The ticks under the box draw scenes of their own, never over the dying tick's (the last
    // eaten creature leaves in the middle of the dying tick's drawing).
    QTest::failOnWarning(QRegularExpression(QStringLiteral("QPainter")));
    Harness h;
    World& w = h.world();
    SetUsualSettings(w);
    const Creature last = MakeCreature(300, 200, 1, 1, 1, 5, 0);  // starves on its next tick
    Populate(w, {eaten ? BeingEaten(last, 13, 1) : last});
    QVERIFY(w.Menu.N22);
    h.showForm();

    struct During {
        bool seen = false;
        Word count = 0;
        Flag active = 1;
        Word dayClock = 0;
        Word countdown = 0;
        Word deaths = 0;
    } during;
    const Word dayBefore = w.DayClock;
    const Word countdownBefore = w.FoodCountdown;
    h.dialogs->whileShown = [&] {
        QTest::qWait(300);
        during.seen = true;
        during.count = w.CreatureCount;
        during.active = w.WorldActive;
        during.dayClock = w.DayClock;
        during.countdown = w.FoodCountdown;
        during.deaths = w.DeathCount;
    };

    h.form().Timer1().setInterval(1);
    if (fromTimer) {
        QTRY_VERIFY_WITH_TIMEOUT(!h.dialogs->boxes.empty(), 3000);
    } else {
        h.form().Timer1Timer();
    }
    h.dialogs->whileShown = nullptr;

    QCOMPARE(h.dialogs->boxes.size(), std::size_t{1});
    const ShownBox& box = h.dialogs->boxes[0];
    QCOMPARE(box.caption, QString::fromUtf8("Bнимание..."));
    QCOMPARE(box.caption.at(0), QChar(u'B'));  // the Latin letter
    QCOMPARE(box.text, QStringLiteral("Все Чудики вымерли!"));
    QCOMPARE(int(box.icon), int(BoxIcon::Stop));
    QVERIFY(!box.parentVisible);
    QVERIFY(h.form().isVisible());

    QVERIFY(during.seen);
    QCOMPARE(during.count, Word{1});
    QCOMPARE(during.active, Flag{0});
    QCOMPARE(during.deaths, Word{1});
    // The world has ended, but ticks go on under the box.
    QVERIFY2(during.dayClock != dayBefore || during.countdown != countdownBefore,
             qPrintable(QStringLiteral("day clock %1, countdown %2")
                            .arg(during.dayClock)
                            .arg(during.countdown)));
    QVERIFY(during.dayClock != dayBefore);

    QCOMPARE(w.CreatureCount, Word{0});
    QCOMPARE(w.WorldActive, Flag{0});
    QCOMPARE(w.DeathCount, Word{1});
    QCOMPARE(h.form().Timer1().interval(), 1);  // the timer goes on
    h.form().Timer1().setInterval(0);
}

// A player whose opening and playing run an event loop for a moment, as a media player that waits
// for its file might: timer events are delivered inside it. It records whether a tick ran while
// it was spinning.
class SpinningPlayer : public CuePlayer {
public:
    explicit SpinningPlayer(int* spins, int* ticksInside)
        : spins_(spins), ticksInside_(ticksInside) {}
    const World* world = nullptr;

    bool Open(const std::string&, std::string&) override {
        Spin();
        return true;
    }
    void Close() override {}
    bool Play(std::string&) override {
        Spin();
        return true;
    }
    std::int64_t Position() override { return 0; }
    std::int64_t Length() override { return 100; }

private:
    void Spin() {
        if (world == nullptr) {
            return;  // start-up: no world runs yet
        }
        const World before = *world;
        QEventLoop loop;
        QTimer::singleShot(2, &loop, &QEventLoop::quit);
        loop.exec();
        ++*spins_;
        if (before.DayClock != world->DayClock || before.FoodCountdown != world->FoodCountdown ||
            before.Creatures != world->Creatures) {
            ++*ticksInside_;
        }
    }
    int* spins_;
    int* ticksInside_;
};

void MainWindowRunTest::cuesWhosePlayerRunsAnEventLoopNestNoTick() {
    int spins = 0;
    int ticksInside = 0;
    auto player = std::make_unique<SpinningPlayer>(&spins, &ticksInside);
    SpinningPlayer* spinning = player.get();
    Harness h({}, nullptr, std::move(player), 0);  // as fast as it goes
    World& w = h.world();
    ColorCounts counts{};
    counts.fill(2);
    SeedWorld(w, h.form(), 15, counts, 60000, 50, 1);  // plenty of food: meals at the bottom
    w.Menu.N5 = true;
    spinning->world = &w;
    h.showForm();
    h.trigger("N15");  // sound on
    QVERIFY(w.SoundOn == 1);

    // Timer events delivered inside a spinning cue are refused, so count the ticks that ran: each
    // one moves the day clock on.
    int ticks = 0;
    Word dayClock = w.DayClock;
    QObject::connect(&h.form().Timer1(), &SimulationTimer::timeout, &h.form(), [&] {
        if (w.DayClock != dayClock) {
            dayClock = w.DayClock;
            ++ticks;
        }
    });
    h.form().Timer1().setInterval(1);
    QTRY_VERIFY_WITH_TIMEOUT(ticks >= 1000, 120000);
    h.form().Timer1().setInterval(0);

    QVERIFY2(spins > 10, qPrintable(QStringLiteral("%1 cues").arg(spins)));
    QCOMPARE(ticksInside, 0);
    QVERIFY(h.dialogs->boxes.empty());
    QVERIFY(w.SoundOn == 1);  // nothing failed
}

// --- Windows and leaving -------------------------------------------------------------------------
void MainWindowRunTest::windowShape() {
    Harness h;
    TForm1& f = h.form();
    h.showForm();
    QVERIFY(f.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(f.windowTitle(), QStringLiteral("Тирхан."));
    QCOMPARE(f.size(), QSize(639, 479));
    QCOMPARE(f.frameGeometry().size(), QSize(639, 479));
    QWidget* paintBox = f.PaintBox1();
    QVERIFY(paintBox != nullptr);
    QCOMPARE(paintBox->size(), QSize(639, 461));
    QCOMPARE(paintBox->pos(), QPoint(0, 0));
    QCOMPARE(paintBox->mapTo(&f, QPoint(0, 0)), QPoint(0, f.menuBar()->height()));
}

void MainWindowRunTest::altF4AndCloseRequestsAreRefused() {
    Harness h;
    h.activateForm();
    QTest::keyClick(&h.form(), Qt::Key_F4, Qt::AltModifier);
    QVERIFY(h.form().isVisible());
    QCOMPARE(h.endings, 0);

    // Other keys still reach the window: a shortcut works right after.
    h.world().FoodStock = 5;
    QTest::keyClick(&h.form(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(h.world().FoodStock, Word{0});
}

void MainWindowRunTest::exitClosesTheStartDialog() {
    Harness h;
    SetUsualSettings(h.world());
    Populate(h.world(), Swimmers());
    h.showForm();
    h.program->Start();
    h.form().Timer1().setInterval(1);
    QSignalSpy closed(h.program->form2(), &TForm2::closed);

    h.trigger("N7");
    QCOMPARE(closed.count(), 1);
    QVERIFY(!h.program->form2()->isVisible());
    QVERIFY(h.dialogs->boxes.empty());
    // The program ends at once: the world stops and the event loop is left.
    QCOMPARE(h.endings, 1);
    QCOMPARE(h.form().Timer1().interval(), 0);
}

void MainWindowRunTest::programsOwnCloseGoesThrough() {
    // Qt closes every window when the application quits; the simulation window must not hold
    // that up. (The window system's close request is refused: the real-window test holds that.)
    Harness h;
    h.showForm();
    QVERIFY(h.form().close());
    QVERIFY(!h.form().isVisible());
}

void MainWindowRunTest::windowsShownWithoutBlocking_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("window");

    QTest::newRow("Перезапуск: start dialog") << "N3"
                                              << "TForm2";
    QTest::newRow("О программе: about box") << "N12"
                                            << "TAboutBox";
    QTest::newRow("Интенсивность тирхана: curve dialog") << "N39"
                                                         << "TForm3";
}

void MainWindowRunTest::windowsShownWithoutBlocking() {
    QFETCH(QString, item);
    QFETCH(QString, window);

    Harness h;
    SetUsualSettings(h.world());
    Populate(h.world(), Swimmers());
    h.showForm();
    h.form().Timer1().setInterval(1);
    QWidget* target = window == "TForm2"   ? static_cast<QWidget*>(h.program->form2())
                      : window == "TForm3" ? static_cast<QWidget*>(h.program->form3())
                                           : static_cast<QWidget*>(h.program->aboutBox());
    QVERIFY(!target->isVisible());

    h.trigger(item);  // returns at once: nothing modal
    QVERIFY(target->isVisible());
    QVERIFY(!target->isModal());
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QVERIFY(h.form().isVisible());
    QCOMPARE(h.form().Timer1().interval(), 1);  // the old world keeps running behind it

    const Word dayClock = h.world().DayClock;
    QTRY_VERIFY_WITH_TIMEOUT(h.world().DayClock != dayClock, 2000);
    h.form().Timer1().setInterval(0);
}

void MainWindowRunTest::helpOpensThePage() {
    Harness h;
    h.trigger("N14");
    QCOMPARE(h.dialogs->documents, QStringList{h.folder.SourceDir() + "YeltHelp.htm"});
    QVERIFY(h.dialogs->boxes.empty());
}

QTEST_MAIN(MainWindowRunTest)
#include "ui_main_window_run_test.moc"
