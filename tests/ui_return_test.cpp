// Going back in time from the observation window under the offscreen platform: a click on a time
// chart picks a tick and marks it, "Вернуться к этому моменту" puts the world back to the kept
// moment at or before it, the charts cut back and draw the branch left behind faintly, and the run
// goes on from there as it went the first time; the selection, the pause, an open box and the
// extinction notice, and a new world.
#include <QAction>
#include <QApplication>
#include <QChart>
#include <QDialog>
#include <QGraphicsView>
#include <QLabel>
#include <QLineSeries>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>
#include <map>

#include "observe/observation.h"
#include "sim/simulation.h"
#include "tests/main_window_support.h"
#include "ui/main_window.h"
#include "ui/observation_charts.h"
#include "ui/observation_window.h"
#include "ui/start_dialog.h"

using namespace tirhan;
using namespace tirhan::ui;
using namespace tirhan::ui::testing;

namespace {

// Twelve swimmers of many colours over a rich bottom: they eat, grow and divide.
void PutLivelyWorld(Harness& h) {
    World& w = h.world();
    SetUsualSettings(w);
    w.FoodStock = 2000;
    w.Menu.N5 = true;
    std::vector<Creature> creatures;
    for (int i = 0; i < 12; ++i) {
        creatures.push_back(
            MakeCreature(40 + 48 * i, 100 + 25 * (i % 6), 1, -2, 8 + i % 5, 4 * i, 900 + 50 * i));
    }
    Populate(h.world(), creatures);
    w.Rng.Reseed(77);
    h.form().StartObservation();
}

void Ticks(Harness& h, int n) {
    for (int t = 0; t < n; ++t) {
        h.form().Timer1Timer();
    }
}

// A left click on the colours chart where its time axis shows `tick`.
// The colours chart first brought into view (a narrow window has it in a tab of its own).
void ClickAtTick(ObservationCharts& charts, std::uint64_t tick) {
    auto* view = qobject_cast<QGraphicsView*>(charts.View(HistoryCharts::kColours));
    for (QWidget* page = view; page->parentWidget() != nullptr; page = page->parentWidget()) {
        if (auto* tabs = qobject_cast<QTabWidget*>(page->parentWidget()->parentWidget());
            tabs != nullptr && tabs->indexOf(page) >= 0) {
            tabs->setCurrentWidget(page);
        }
    }
    QTest::qWait(50);  // laid out at its size in view
    QChart* chart = charts.Content().Chart(HistoryCharts::kColours);
    QLineSeries* marker = charts.Content().MarkerLine(HistoryCharts::kColours);
    const QPointF inChart = chart->mapToPosition(QPointF(double(tick), 50), marker);
    const QPoint at = view->mapFromScene(chart->mapToScene(inChart));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
}

QByteArray PlanetBytes(const World& w, const QString& path) {
    return ReadAll(WritePlanet(w, path));
}

// Every difference of two worlds, the generator's state with them; empty when they agree.
QString Differences(const World& a, const World& b) {
    QString out = WorldDifferences(a, b);
    if (a.Rng.State() != b.Rng.State()) {
        out += QStringLiteral(" generator");
    }
    return out;
}

QString PickLine(ObservationWindow& window) {
    return window.findChild<QLabel*>(QStringLiteral("PickedTick"))->text();
}

}  // namespace

class ReturnTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void clickPicksATickAndTheCommandReturnsThere();
    void returnWhilePausedStaysPaused();
    void selectionFollowsTheCreatureBack();
    void refusedUnderABoxAndTheExtinctionNotice();
    void aNewWorldForgetsTheBranchAndThePick();
    void theRunStateComesBackWithTheMoment();
};

void ReturnTest::clickPicksATickAndTheCommandReturnsThere() {
    Harness h;
    PutLivelyWorld(h);
    std::map<std::uint64_t, World> first;
    for (int t = 0; t < 1500; ++t) {
        first.emplace(h.program->observation().Tick(), h.world());
        h.form().Timer1Timer();
    }
    const World end = h.world();
    const QByteArray endBytes = PlanetBytes(end, h.Path("end.yelt"));
    h.trigger("N43");
    ObservationWindow& window = h.feed().Observer();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    ObservationCharts& charts = window.Charts();
    QVERIFY(!window.ReturnAction()->isEnabled());  // nothing picked yet
    QCOMPARE(window.ReturnAction()->text(), QStringLiteral("Вернуться к этому моменту"));

    ClickAtTick(charts, 700);
    QVERIFY(window.Picked().has_value());
    const std::uint64_t picked = *window.Picked();
    QVERIFY2(picked >= 690 && picked <= 710, qPrintable(QString::number(picked)));
    QVERIFY(window.ReturnAction()->isEnabled());
    // The marker stands at the picked tick across the chart.
    QLineSeries* marker = charts.Content().MarkerLine(HistoryCharts::kTotals);
    QCOMPARE(marker->count(), 2);
    QCOMPARE(marker->at(0).x(), double(picked));
    const std::uint64_t moment = *h.program->moments().MomentAtOrBefore(picked);
    QCOMPARE(moment, std::uint64_t{512});
    QCOMPARE(PickLine(window),
             QStringLiteral("Выбран такт %1; ближайший сохранённый момент до него: такт 512.")
                 .arg(picked));

    window.ReturnAction()->trigger();
    QCOMPARE(h.program->observation().Tick(), moment);
    QCOMPARE(Differences(h.world(), first.at(moment)), QString());
    QCOMPARE(PickLine(window),
             QStringLiteral("Мир возвращён к такту 512 (с такта 1500); прежний ход событий показан "
                            "бледно."));
    QVERIFY(!window.Picked().has_value());
    QCOMPARE(marker->count(), 0);
    // The charts cut back to the moment; the branch left behind goes on faintly to its end.
    QLineSeries* creatures = charts.Content().Line(HistoryCharts::kCreatures);
    QCOMPARE(creatures->at(creatures->count() - 1).x(), 512.0);
    QLineSeries* branch = charts.Content().BranchLine(HistoryCharts::kCreatures);
    QVERIFY(branch->count() > 2);
    QVERIFY(branch->at(0).x() <= 512.0);
    QCOMPARE(branch->at(branch->count() - 1).x(), 1500.0);
    QCOMPARE(charts.Content().BranchColourTop(47).last().x(), 1500.0);

    // Run on without changes: the same world as the first time.
    while (h.program->observation().Tick() < 1500) {
        const std::uint64_t tick = h.program->observation().Tick();
        if (tick % 100 == 0) {
            QVERIFY2(Differences(h.world(), first.at(tick)).isEmpty(),
                     qPrintable(QString::number(tick)));
        }
        h.form().Timer1Timer();
    }
    QCOMPARE(Differences(h.world(), end), QString());
    QCOMPARE(PlanetBytes(h.world(), h.Path("again.yelt")), endBytes);
}

void ReturnTest::returnWhilePausedStaysPaused() {
    Harness h;
    PutLivelyWorld(h);
    h.showForm();
    h.form().Timer1().setInterval(1);
    h.trigger("N44");  // "Пауза"
    Ticks(h, 600);
    h.trigger("N43");
    ObservationWindow& window = h.feed().Observer();
    window.PickTick(300);
    window.ReturnAction()->trigger();
    QCOMPARE(h.program->observation().Tick(), std::uint64_t{256});
    QVERIFY(h.form().Timer1().Paused());
    QCOMPARE(h.form().Timer1().interval(), 1);
    QCOMPARE(window.RunStateText(), QStringLiteral("Мир: пауза"));
    QCOMPARE(window.TickText(), QStringLiteral("Такт: 256"));
    // A step goes on from there.
    h.trigger("N45");
    QCOMPARE(h.program->observation().Tick(), std::uint64_t{257});
    h.form().Timer1().setInterval(0);
}

// A creature that lived at the moment returned to stays selected, alive again if it died later;
// one that did not live then is no longer selected.
void ReturnTest::selectionFollowsTheCreatureBack() {
    Harness h;
    World& w = h.world();
    SetUsualSettings(w);
    w.StarveTime = 60;
    w.CreaturesFeed = 0;
    // Creature 1 is about to starve: its size 1 and its hunger clock nearly run out.
    Populate(w, {MakeCreature(100, 150, 1, -2, 9, 3, 500), MakeCreature(300, 150, -2, 1, 1, 20, 40),
                 MakeCreature(500, 150, 1, 1, 9, 40, 500)});
    h.form().StartObservation();
    h.feed().SelectAt(QPoint(300, 150));
    const std::uint64_t id = h.program->observation().Selected()->id;
    Ticks(h, 300);
    QVERIFY(!h.program->observation().Selected()->alive);
    QVERIFY(h.travel().ReturnTo(10).has_value());
    QCOMPARE(h.program->observation().Tick(), std::uint64_t{0});
    QCOMPARE(h.program->observation().Selected()->id, id);
    QVERIFY(h.program->observation().Selected()->alive);
    QCOMPARE(h.program->observation().SelectedIndex(), std::optional<Word>(1));
}

void ReturnTest::refusedUnderABoxAndTheExtinctionNotice() {
    Harness h;
    World& w = h.world();
    SetUsualSettings(w);
    w.StarveTime = 30;
    w.CreaturesFeed = 0;
    Populate(w, {MakeCreature(300, 150, -2, 1, 1, 20, 20)});
    // A running world under the user's pause: the test gives the ticks.
    h.form().Timer1().setInterval(1);
    h.form().Timer1().SetPaused(true);
    h.form().StartObservation();

    // While a modal box is open nothing goes back.
    bool refusedUnderBox = false;
    QDialog box(&h.form());
    QTimer::singleShot(0, &box, [&] {
        refusedUnderBox = !h.travel().CanReturn() && !h.travel().ReturnTo(0).has_value();
        box.reject();
    });
    box.exec();
    QVERIFY(refusedUnderBox);

    // Nor while the extinction notice is open; afterwards the world comes back to life.
    bool refusedUnderNotice = false;
    h.dialogs->whileShown = [&] {
        refusedUnderNotice = !h.travel().CanReturn() && !h.travel().ReturnTo(0).has_value();
    };
    for (int t = 0; t < 400 && w.WorldActive != 0; ++t) {
        h.form().Timer1Timer();
    }
    QCOMPARE(w.WorldActive, Flag{0});
    QCOMPARE(h.dialogs->boxes.size(), std::size_t{1});
    QVERIFY(refusedUnderNotice);
    Ticks(h, 300);  // the ended world ticks on
    QCOMPARE(h.travel().ReturnTo(0), std::optional<std::uint64_t>(0));
    QCOMPARE(w.WorldActive, Flag{1});
    QCOMPARE(w.CreatureCount, Word{1});
    QCOMPARE(h.form().Timer1().interval(), 1);  // the timer runs the living world again
    h.form().Timer1().setInterval(0);
}

void ReturnTest::aNewWorldForgetsTheBranchAndThePick() {
    Harness h;
    PutLivelyWorld(h);
    Ticks(h, 600);
    h.trigger("N43");
    ObservationWindow& window = h.feed().Observer();
    QVERIFY(h.travel().ReturnTo(300).has_value());
    QVERIFY(!h.travel().AbandonedBranch().history.empty());
    window.PickTick(100);
    h.program->form2()->Button1Click();  // a new world from the start dialog
    QVERIFY(h.travel().AbandonedBranch().history.empty());
    QVERIFY(!window.Picked().has_value());
    QCOMPARE(h.program->moments().Ticks(), std::vector<std::uint64_t>{0});
    window.Refresh();
    QCOMPARE(window.Charts().Content().BranchLine(HistoryCharts::kCreatures)->count(), 0);
    QCOMPARE(PickLine(window), QStringLiteral("Щелчок по графику выбирает такт на оси времени."));
    h.form().Timer1().setInterval(0);
}

// The timer's run state is kept beside each moment: a world whose timer started after its first
// moment was kept runs again when the run goes back there, also after a failed load has stopped
// the timer.
void ReturnTest::theRunStateComesBackWithTheMoment() {
    Harness h;
    PutLivelyWorld(h);  // the first moment, kept while the timer stood
    h.form().Timer1().setInterval(1);
    h.form().Timer1().SetPaused(true);  // the test gives the ticks
    Ticks(h, 300);
    QVERIFY(!h.form().LoadPlanet(h.Path("missing.yelt")));
    QCOMPARE(h.form().Timer1().interval(), 0);
    QCOMPARE(h.travel().ReturnTo(0), std::optional<std::uint64_t>(0));
    QCOMPARE(h.form().Timer1().interval(), 1);
    QVERIFY(h.form().Timer1().Paused());
    h.form().Timer1().setInterval(0);
}

QTEST_MAIN(ReturnTest)
#include "ui_return_test.moc"
