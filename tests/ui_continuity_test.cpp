// A lesson continued another day: the experiment file the window saves brings back the charts'
// history and the family lines in a program started afresh; the creature panel says from which
// tick its knowledge of ancestors begins, and no line of it runs past its edge at any size of the
// observation window; every tick the window names is the world's.
#include <QApplication>
#include <QCategoryAxis>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

#include "observe/observation.h"
#include "persist/planet_file.h"
#include "scene/history_charts.h"
#include "tests/main_window_support.h"
#include "tests/seeded_world.h"
#include "ui/creature_panel.h"
#include "ui/observation_charts.h"
#include "ui/observation_feed.h"
#include "ui/observation_window.h"

#ifndef TIRHAN_FIXTURES
#error "TIRHAN_FIXTURES names the folder of the test files"
#endif

using namespace tirhan;
using namespace tirhan::ui;
using namespace tirhan::ui::testing;

namespace {

// A seeded world in the window, observed from tick `since` of its run for `ticks` ticks, a
// creature selected.
void RunObserved(Harness& h, std::uint64_t since, int ticks) {
    World& w = h.world();
    w = tirhan::testing::SeededWorld({.total = 40, .food = 400, .underwater = true});
    w.SourceDir = h.folder.SourceDir().toStdString();
    w.TicksSinceSeeding = since;
    h.form().SyncMarks();
    h.form().StartObservation();
    for (int t = 0; t < ticks; ++t) {
        h.form().Timer1Timer();
    }
    h.program->observation().Select(w, 3);
}

QString Fixture(const char* name) {
    return QStringLiteral(TIRHAN_FIXTURES "/experiment/") + QString::fromUtf8(name);
}

// Every shown line of the panel lies within it: a line that does not wrap is no wider than its
// label, a line that wraps gets the height it needs and no word of it is wider than the label.
void ExpectNothingClipped(const CreaturePanel& panel, const QString& when) {
    QVERIFY2(panel.isVisible(), qPrintable(when));
    for (const QLabel* label : panel.findChildren<QLabel*>()) {
        if (!label->isVisible() || label->text().isEmpty()) {
            continue;
        }
        const QString what = when + ": «" + label->text() + "»";
        const QRect box(label->mapTo(&panel, QPoint(0, 0)), label->size());
        QVERIFY2(panel.rect().contains(box), qPrintable(what + " lies outside the panel"));
        const QFontMetrics metrics(label->font());
        const int room = label->contentsRect().width();
        if (!label->wordWrap()) {
            QVERIFY2(metrics.horizontalAdvance(label->text()) <= room,
                     qPrintable(what + " is wider than its label"));
            continue;
        }
        QVERIFY2(label->heightForWidth(label->width()) <= label->height(),
                 qPrintable(what + " is cut at its foot"));
        for (const QString& word : label->text().split(' ', Qt::SkipEmptyParts)) {
            QVERIFY2(metrics.horizontalAdvance(word) <= room,
                     qPrintable(what + ": the word «" + word + "» is wider than its label"));
        }
    }
}

}  // namespace

class ContinuityTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void experimentBringsBackHistoryAndLines();
    void filesWithoutTheObservationBeginAfresh_data();
    void filesWithoutTheObservationBeginAfresh();
    void panelLinesStayWithinItsEdge();
    void oneClockAfterALoad();
};

// Saved from one program, loaded into another: the same history (the charts' samples), the
// same accounts and selection, the panel's knowledge from the original start.
void ContinuityTest::experimentBringsBackHistoryAndLines() {
    QTemporaryDir kept;
    const QString path = kept.path() + "/lesson.yelt";
    ObservationRecord saved;
    std::vector<Sample> history;
    {
        Harness h;
        RunObserved(h, 700, 400);
        saved = h.program->observation().Record();
        history = h.program->observation().History();
        QVERIFY(history.size() > 100);
        QVERIFY(saved.selected != 0);
        h.dialogs->answers.push_back(path);
        h.trigger("N57");
        QVERIFY(h.dialogs->boxes.empty());
        // The planet part is the planet file, byte for byte.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const std::string planet = PlanetFileText(h.world());
        QCOMPARE(file.read(static_cast<qint64>(planet.size())).toStdString(), planet);
    }
    Harness h;
    h.dialogs->answers.push_back(path);
    h.trigger("N33");
    QVERIFY(h.dialogs->boxes.empty());
    const Observation& o = h.program->observation();
    QVERIFY(o.Record() == saved);
    QVERIFY(o.History() == history);
    QCOMPARE(o.StartTick(), std::uint64_t{700});
    QVERIFY2(h.feed().HistoryNote().startsWith(QStringLiteral("История продолжена")),
             qPrintable(h.feed().HistoryNote()));
    h.trigger("N43");
    ObservationWindow& window = h.feed().Observer();
    window.Refresh();
    QCOMPARE(window.Panel().KnownSince(), QStringLiteral("родословная известна с такта 700"));
    QVERIFY(window.Panel().Field(QStringLiteral("Поколение")) != QString());
}

void ContinuityTest::filesWithoutTheObservationBeginAfresh_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("knownSince");
    // An experiment file written before the observation was kept: known from the load's tick.
    QTest::newRow("experiment") << Fixture("rows-form.yelt")
                                << QStringLiteral("родословная известна с такта 1234");
    // A planet starts its ticks again from 0.
    QTest::newRow("planet") << Fixture("planet.yelt")
                            << QStringLiteral("родословная известна с такта 0");
}

void ContinuityTest::filesWithoutTheObservationBeginAfresh() {
    QFETCH(QString, file);
    QFETCH(QString, knownSince);
    Harness h;
    RunObserved(h, 0, 50);
    h.dialogs->answers.push_back(file);
    h.trigger("N33");
    QVERIFY(h.dialogs->boxes.empty());
    const Observation& o = h.program->observation();
    QCOMPARE(o.Tick(), std::uint64_t{0});
    QCOMPARE(o.History().size(), std::size_t{1});
    QVERIFY(h.feed().HistoryNote().startsWith(QStringLiteral("История начата заново")));
    h.trigger("N43");
    h.feed().Observer().Refresh();
    QCOMPARE(h.feed().Observer().Panel().KnownSince(), knownSince);
}

// A creature of the first generation (the longest lines) with the window at its smallest, at
// 1000 × 700 (or its smallest, when that is larger) and large.
void ContinuityTest::panelLinesStayWithinItsEdge() {
    Harness h;
    RunObserved(h, 123456789, 30);
    h.showForm();
    h.trigger("N43");
    ObservationWindow& window = h.feed().Observer();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QSize smallest = window.minimumSize();
    Observation& o = h.program->observation();
    World& w = h.world();
    for (const QSize size : {smallest, QSize(1000, 700), QSize(1280, 1000)}) {  // at least smallest
        window.resize(size);
        QApplication::processEvents();
        o.Select(w, 0);
        window.Refresh();
        QApplication::processEvents();
        const QString when = QStringLiteral("%1x%2").arg(window.width()).arg(window.height());
        CreaturePanel& panel = window.Panel();
        QVERIFY(panel.Field(QStringLiteral("Поколение")).startsWith(QStringLiteral("первое")));
        if (!panel.isVisible()) {
            continue;  // folded away at this size
        }
        ExpectNothingClipped(panel, when + ", first generation");
        const QRect inWindow(panel.mapTo(&window, QPoint(0, 0)), panel.size());
        QVERIFY2(window.rect().contains(inWindow),
                 qPrintable(when + ": the panel leaves the window"));
    }
}

// Loaded from a file whose history began at the world's tick 700, the window shows one clock, the
// world's: the tick, the time axes, the pick, the panel's knowledge and a creature's end; it goes
// on with the world's ticks.
void ContinuityTest::oneClockAfterALoad() {
    QTemporaryDir kept;
    const QString path = kept.path() + "/lesson.yelt";
    {
        Harness h;
        RunObserved(h, 700, 400);
        h.dialogs->answers.push_back(path);
        h.trigger("N57");
        QVERIFY(h.dialogs->boxes.empty());
    }
    Harness h;
    h.dialogs->answers.push_back(path);
    h.trigger("N33");
    QVERIFY(h.dialogs->boxes.empty());
    const Observation& o = h.program->observation();
    QCOMPARE(o.Tick(), std::uint64_t{400});  // the history's own ticks, from its start
    QCOMPARE(h.world().TicksSinceSeeding, std::uint64_t{1100});
    h.trigger("N43");
    ObservationWindow& window = h.feed().Observer();
    window.Refresh();
    QCOMPARE(window.TickText(), QStringLiteral("Такт: 1100"));
    QCOMPARE(window.Panel().KnownSince(), QStringLiteral("родословная известна с такта 700"));
    const HistoryCharts& charts = window.Charts().Content();
    for (const int k : {HistoryCharts::kColours, HistoryCharts::kTotals, HistoryCharts::kMean}) {
        QCOMPARE(charts.TimeAxis(k)->min(), 700.0);
        QCOMPARE(charts.TimeAxis(k)->max(), 1100.0);
    }
    window.PickTick(200);
    QVERIFY2(window.PickText().startsWith(QStringLiteral("Выбран такт 900")),
             qPrintable(window.PickText()));
    for (int t = 0; t < 10; ++t) {
        h.form().Timer1Timer();
    }
    window.Refresh();
    QCOMPARE(window.TickText(), QStringLiteral("Такт: %1").arg(h.world().TicksSinceSeeding));
    QCOMPARE(window.TickText(), QStringLiteral("Такт: 1110"));

    // A creature that died at the history's tick 30 died at the world's 730.
    CreatureInfo dead;
    dead.id = 5;
    dead.alive = false;
    dead.cause = DeathCause::Eaten;
    dead.deathTick = 30;
    window.Panel().Show(dead, std::nullopt, h.world(), o.Tick(), o.StartTick());
    QCOMPARE(window.Panel().Ending(), QStringLiteral("Съеден Чудищем на такте 730."));
}

QTEST_MAIN(ContinuityTest)
#include "ui_continuity_test.moc"
