// The menu "Наблюдение" and the observation window under the offscreen platform: its items and
// keys beside those of the other menus, the window itself, its charts, the creature chosen by a
// click on the scene with its ring and its panel, and saving the history and the charts.
#include <limits>

#include <QAction>
#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGraphicsView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenuBar>
#include <QSet>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QValueAxis>
#include <QWheelEvent>
#include <QtTest>

#include "observe/generations.h"
#include "observe/observation.h"
#include "scene/palette.h"
#include "sim/simulation.h"
#include "tests/main_window_support.h"
#include "ui/creature_panel.h"
#include "ui/key_menu.h"
#include "ui/main_window.h"
#include "ui/observation_charts.h"
#include "ui/observation_window.h"
#include "ui/paint_box.h"
#include "ui/palette_view.h"
#include "ui/start_dialog.h"

using namespace tirhan;
using namespace tirhan::ui;
using namespace tirhan::ui::testing;

namespace {

// Every action of the simulation window that has keys, by name, and the keys of each.
QMap<QString, QList<QKeySequence>> AllShortcuts(Harness& h) {
    QMap<QString, QList<QKeySequence>> keys;
    for (QAction* action : h.form().findChildren<QAction*>()) {
        if (!action->shortcuts().isEmpty() && !action->objectName().isEmpty()) {
            keys.insert(action->objectName(), action->shortcuts());
        }
    }
    return keys;
}

// Whether the pixel lies on the selection ring: near black or near white (the ring is smoothed).
bool RingPixel(QRgb pixel) {
    const int least = std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)});
    const int most = std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)});
    return most <= 60 || least >= 195;
}

QImage Shown(Harness& h) {
    return h.form().PaintBox1()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

void ClickScene(Harness& h, QPoint at) {
    QTest::mouseClick(h.form().PaintBox1(), Qt::LeftButton, {}, at);
}

}  // namespace

class ObservationWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    // --- The menu ------------------------------------------------------------------------
    void menuItems_data();
    void menuItems();
    void newKeysCollideWithNone();
    void feedingBoxKeepsItsSpaces();
    void speedKeysSetThePaceInBothWindows();
    void pauseButtonSaysWhatItDoes();
    void menuShowsSpaceBesidePause();
    void largePaletteNumbersEveryColour();

    // --- The window ----------------------------------------------------------------------
    void windowShowsWithoutBlockingAndKeepsItsPlace();
    void chartsShowThePopulationAndTheCurve();
    void coloursOverTime();
    void chartsZoomDragAndShowTheWholeRunAgain();
    void chartsChooseTheTimeAxisAndTheSparedChance();
    void redrawsOnlyWhenTicksHappen();
    void aNewWorldStartsANewHistory_data();
    void aNewWorldStartsANewHistory();

    // --- One creature --------------------------------------------------------------------
    void clickSelectsTheCreatureOnTop();
    void selectionFollowsThroughRemovals();
    void selectionEndsWithDeath_data();
    void selectionEndsWithDeath();
    void panelShowsTheLineOfAncestors();

    // --- Saving --------------------------------------------------------------------------
    void saveHistoryAsCsv();
    void saveCharts_data();
    void saveCharts();
    void savesAskOverTheWindowTheyCameFrom();
};

// --- The menu ------------------------------------------------------------------------------------
void ObservationWindowTest::menuItems_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");  // "-": a separator
    QTest::addColumn<QString>("keys");     // every shortcut, "; "-separated, PortableText
    QTest::addColumn<int>("mark");         // -1 no check mark, 0 off, 1 on

    struct Row {
        const char* name;
        const char* caption;
        const char* keys;
        int mark;
    };
    const Row rows[] = {
        {"N42", "Наблюдение", "", -1},
        {"N43", "Окно наблюдения...", "Ctrl+O", -1},
        {"N44", "Пауза", "Pause; Space", 0},
        {"N45", "Один шаг", "Ctrl+T", -1},
        {"N46", "Скорость", "", -1},
        {"N47", "1 такт в секунду", "Ctrl+1", 0},
        {"N48", "4 такта в секунду", "Ctrl+2", 0},
        {"N49", "16 тактов в секунду", "Ctrl+3", 0},
        {"N50", "64 такта в секунду", "Ctrl+4", 1},  // the default pace
        {"N51", "256 тактов в секунду", "Ctrl+5", 0},
        {"N52", "1024 такта в секунду", "Ctrl+6", 0},
        {"N53", "Предельная", "Ctrl+7", 0},
        {"N54", "-", "", -1},
        {"N55", "Сохранить данные наблюдения (CSV)...", "", -1},
        {"N56", "Сохранить график...", "", -1},
        {"N57", "Сохранить эксперимент...", "", -1},
        {"N58", "Опыт...", "Ctrl+K", -1},
    };
    for (const Row& r : rows) {
        QTest::newRow(r.name) << QString::fromLatin1(r.name) << QString::fromUtf8(r.caption)
                              << QString::fromLatin1(r.keys) << r.mark;
    }
}

void ObservationWindowTest::menuItems() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, keys);
    QFETCH(int, mark);

    Harness h;
    QAction* action = h.item(name);
    QVERIFY2(action != nullptr, qPrintable(name));
    if (caption == "-") {
        QVERIFY(action->isSeparator());
    } else {
        QCOMPARE(action->text(), caption);
    }
    QStringList shortcuts;
    for (const QKeySequence& key : action->shortcuts()) {
        shortcuts << key.toString(QKeySequence::PortableText);
    }
    QCOMPARE(shortcuts.join(QStringLiteral("; ")), keys);
    QCOMPARE(action->isCheckable(), mark >= 0);
    QCOMPARE(action->isChecked(), mark == 1);

    // In order, in the menu bar between "Действия" and "Справка".
    QCOMPARE(ActionNames(h.form().menuBar()->actions()), (QStringList{"N1", "N42", "N2"}));
    QCOMPARE(ActionNames(h.item("N42")->menu()->actions()),
             (QStringList{"N43", "N58", "N44", "N45", "N46", "N54", "N55", "N56", "N57"}));
    QCOMPARE(ActionNames(h.item("N46")->menu()->actions()),
             (QStringList{"N47", "N48", "N49", "N50", "N51", "N52", "N53"}));
}

// No key of the window belongs to two commands (Ctrl+S is one command in two menus).
void ObservationWindowTest::newKeysCollideWithNone() {
    Harness h;
    QMap<QKeySequence, QString> owner;
    const auto all = AllShortcuts(h);
    for (auto it = all.begin(); it != all.end(); ++it) {
        for (const QKeySequence& key : it.value()) {
            const bool sharedSave =
                key == QKeySequence("Ctrl+S") && (it.key() == "N11" || owner.value(key) == "N11");
            QVERIFY2(!owner.contains(key) || sharedSave,
                     qPrintable(key.toString() + ": " + owner.value(key) + " and " + it.key()));
            owner.insert(key, it.key());
        }
    }
    for (const char* name : {"N43", "N44", "N45"}) {
        QVERIFY2(all.contains(QString::fromLatin1(name)), name);
    }
}

// Space pauses from anywhere in the window, but in the feeding box it is a space.
void ObservationWindowTest::feedingBoxKeepsItsSpaces() {
    Harness h;
    SetUsualSettings(h.world());
    Populate(h.world(), Swimmers());
    h.activateForm();
    h.form().Timer1().setInterval(1);
    h.trigger("N10");
    QVERIFY(h.form().Edit1()->hasFocus());
    QTest::keyClicks(h.form().Edit1(), QStringLiteral("1 2"));
    QCOMPARE(h.form().Edit1()->text(), QStringLiteral("1 2"));
    QVERIFY(!h.form().Timer1().Paused());
    // The other key of the pause still pauses there.
    QTest::keyClick(h.form().Edit1(), Qt::Key_Pause);
    QVERIFY(h.form().Timer1().Paused());
    h.form().Timer1().setInterval(0);
}

// Ctrl+1 to Ctrl+7 set the paces of the menu "Скорость" in its order, from either window.
void ObservationWindowTest::speedKeysSetThePaceInBothWindows() {
    Harness h;
    h.activateForm();
    h.trigger("N43");
    ObservationWindow& window = h.feed().Observer();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    for (int k = 1; k <= 7; ++k) {
        for (QWidget* target : {static_cast<QWidget*>(&window), static_cast<QWidget*>(&h.form())}) {
            // Another pace first, so that each key is seen to change it.
            h.form().Timer1().SetTicksPerSecond(k == 4 ? 1 : 64);
            target->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(target));
            QTest::keyClick(target, Qt::Key(Qt::Key_0 + k), Qt::ControlModifier);
            QCOMPARE(h.form().Timer1().ticksPerSecond(), kSpeeds[k - 1]);
            QVERIFY(h.item(QStringLiteral("N%1").arg(46 + k))->isChecked());
        }
    }
}

// The tool bar's pause button reads "Продолжить" while paused; the menu item stays "Пауза".
void ObservationWindowTest::pauseButtonSaysWhatItDoes() {
    Harness h;
    SetUsualSettings(h.world());
    Populate(h.world(), Swimmers());
    h.showForm();
    h.form().Timer1().setInterval(1);
    h.trigger("N43");
    ObservationWindow& window = h.feed().Observer();
    auto* button = qobject_cast<QToolButton*>(window.ToolBar()->widgetForAction(h.item("N44")));
    QVERIFY(button != nullptr);
    QCOMPARE(button->text(), QStringLiteral("Пауза"));
    h.trigger("N44");
    QCOMPARE(button->text(), QStringLiteral("Продолжить"));
    QCOMPARE(h.item("N44")->text(), QStringLiteral("Пауза"));
    h.trigger("N44");
    QCOMPARE(button->text(), QStringLiteral("Пауза"));
    h.form().Timer1().setInterval(0);
}

// The switch shows the palette large: each class's swatch in its colour with its number written
// on it, in one row where the numbers fit and in two rows of 24 where they do not.
void ObservationWindowTest::largePaletteNumbersEveryColour() {
    Harness h;
    h.trigger("N43");
    ObservationWindow& window = h.feed().Observer();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    PaletteView* palette = window.LargePalette();
    QVERIFY(!palette->isVisible());
    window.LargePaletteSwitch()->trigger();
    QVERIFY(palette->isVisible());
    for (const int width : {palette->sizeHint().width(), palette->minimumSizeHint().width()}) {
        palette->resize(width, palette->height());
        QCOMPARE(palette->Columns(), width == palette->sizeHint().width() ? 48 : 24);
        const QImage shot = palette->grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (int c = 0; c < kPaletteSize; ++c) {
            const QRect swatch = palette->SwatchRect(c);
            QVERIFY2(shot.rect().contains(swatch), qPrintable(QString::number(c)));
            QCOMPARE(shot.pixel(swatch.topLeft() + QPoint(1, 1)) & 0xFFFFFF,
                     PaletteColor(c) & 0xFFFFFF);
            int written = 0;  // pixels of the number
            for (int y = swatch.top(); y <= swatch.bottom(); ++y) {
                for (int x = swatch.left(); x <= swatch.right(); ++x) {
                    written += (shot.pixel(x, y) & 0xFFFFFF) != (PaletteColor(c) & 0xFFFFFF);
                }
            }
            QVERIFY2(written > 10, qPrintable(QStringLiteral("colour %1: %2").arg(c).arg(written)));
        }
    }
    window.LargePaletteSwitch()->trigger();
    QVERIFY(!palette->isVisible());
}

// The menu shows Space beside "Пауза" (Pause stays its first key) and the other keys as ever,
// with room for them.
void ObservationWindowTest::menuShowsSpaceBesidePause() {
    Harness h;
    auto* menu = dynamic_cast<KeyMenu*>(h.item("N42")->menu());
    QVERIFY(menu != nullptr);
    const QString space = QKeySequence(Qt::Key_Space).toString(QKeySequence::NativeText);
    QCOMPARE(menu->ItemOption(h.item("N44")).text, QStringLiteral("Пауза\t") + space);
    QCOMPARE(h.item("N44")->shortcut(), QKeySequence(Qt::Key_Pause));
    QCOMPARE(menu->ItemOption(h.item("N43")).text, QStringLiteral("Окно наблюдения...\tCtrl+O"));
    menu->popup(QPoint(0, 0));
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    const QFontMetrics metrics(menu->font());
    QVERIFY(menu->actionGeometry(h.item("N44")).width() >
            metrics.horizontalAdvance(QStringLiteral("Пауза ") + space) + 20);
    menu->close();
}

// --- The window ----------------------------------------------------------------------------------
void ObservationWindowTest::windowShowsWithoutBlockingAndKeepsItsPlace() {
    Harness h;
    SetUsualSettings(h.world());
    Populate(h.world(), Swimmers());
    h.showForm();
    h.form().Timer1().setInterval(1);

    h.trigger("N43");
    ObservationWindow& window = h.feed().Observer();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.windowTitle(), QStringLiteral("Наблюдение"));
    QVERIFY(!window.isModal());
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QVERIFY(h.form().isVisible());
    const Word dayClock = h.world().DayClock;
    QTRY_VERIFY(h.world().DayClock != dayClock);  // the world runs on

    // The tool bar carries the menu's own pause and step, the speed and the two saves.
    const QList<QAction*> tools = window.ToolBar()->actions();
    for (const char* name : {"N44", "N45", "N55", "N56"}) {
        QVERIFY2(tools.contains(h.item(QString::fromLatin1(name))), name);
    }

    // At its first size (on a screen that has room for it) the whole tool bar shows, nothing
    // behind its extension arrow.
    window.resize(1200, 740);
    auto* more = window.ToolBar()->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
    QVERIFY(more != nullptr);
    QTRY_COMPARE(window.ToolBar()->width(), 1200 - 12);
    QVERIFY2(!more->isVisible(), qPrintable(QString::number(window.ToolBar()->sizeHint().width())));

    const QRect place(40, 60, 1150, 700);
    window.setGeometry(place);
    window.close();
    QVERIFY(!window.isVisible());
    h.trigger("N43");
    QVERIFY(window.isVisible());
    QCOMPARE(window.geometry(), place);

    // Esc puts it away too (the only way without a window manager), and the world runs on.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_Escape);
    QVERIFY(!window.isVisible());
    QVERIFY(h.form().isVisible());
    const Word afterEsc = h.world().DayClock;
    QTRY_VERIFY(h.world().DayClock != afterEsc);
    h.trigger("N43");
    QCOMPARE(window.geometry(), place);

    // The pause button shows what it does: pause while the world runs, go on while paused.
    const QIcon running = h.item("N44")->icon();
    h.trigger("N44");
    QVERIFY(h.item("N44")->icon().cacheKey() != running.cacheKey());
    h.trigger("N44");
    QCOMPARE(h.item("N44")->icon().pixmap(16).toImage(), running.pixmap(16).toImage());
    h.form().Timer1().setInterval(0);
}

void ObservationWindowTest::chartsShowThePopulationAndTheCurve() {
    Harness h;
    World& w = h.world();
    SetUsualSettings(w);
    // Two creatures of colour 3, one of 40; the curve of the usual settings.
    Populate(w, {MakeCreature(100, 100, 1, 1, 5, 3), MakeCreature(200, 100, 1, 1, 5, 3),
                 MakeCreature(300, 100, 1, 1, 5, 40)});
    h.form().StartObservation();
    h.trigger("N43");
    ObservationCharts& window = h.feed().Observer().Charts();
    const HistoryCharts& charts = window.Content();
    for (int c = 0; c < kObservedColors; ++c) {
        const double count = c == 3 ? 2 : (c == 40 ? 1 : 0);
        QCOMPARE(charts.Bar(c)->at(0), count);
        QCOMPARE(charts.Bar(c)->color(), QColor(PaletteColor(c)));
        QCOMPARE(charts.SparedLine()->at(c).y(), 100 * SparedChance(SurvivalValue(w, Word(c))));
    }
    // Colour 3 has survival value 7 under the usual curve.
    QCOMPARE(SurvivalValue(w, 3), std::int64_t{7});
    QCOMPARE(window.BarTip(3),
             QStringLiteral("Цвет 3: 2 Чудика, 66,7 % населения; шанс уцелеть у дна 86 %"));
    QCOMPARE(window.BarTip(40),
             QStringLiteral("Цвет 40: 1 Чудик, 33,3 % населения; шанс уцелеть у дна 92 %"));

    // The same words under the mouse, over each bar.
    ObservationWindow& observer = h.feed().Observer();
    QVERIFY(QTest::qWaitForWindowExposed(&observer));
    QChart* now = charts.Chart(HistoryCharts::kNow);
    QChartView* view = nullptr;
    for (QChartView* v : observer.findChildren<QChartView*>()) {
        view = v->chart() == now ? v : view;
    }
    QVERIFY(view != nullptr);
    const auto restAt = [&](int colour, double value) {
        const double centre = -0.5 + (colour + 0.5) / kObservedColors;
        const QPointF inChart = now->mapToPosition(QPointF(centre, value), charts.Bars());
        const QPoint at = view->mapFromScene(now->mapToScene(inChart));
        QHelpEvent help(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
        QApplication::sendEvent(view->viewport(), &help);
    };
    for (const int colour : {3, 40}) {
        restAt(colour, 0.5);
        QTRY_COMPARE(QToolTip::text(), window.BarTip(colour));
    }
    // Above a bar, or where an empty class stands, nothing is said.
    for (const auto& [colour, value] : {std::pair{40, 1.5}, std::pair{20, 0.1}}) {
        restAt(colour, value);
        QTRY_VERIFY(!QToolTip::isVisible());
        restAt(3, 0.5);
        QTRY_VERIFY(QToolTip::isVisible());
    }

    // A new curve shows at the next redraw.
    w.CurveLeft = w.CurvePeak = w.CurveRight = 80;
    UpdateSurvivalLines(w);
    h.feed().Observer().Refresh();
    QCOMPARE(charts.SparedLine()->at(0).y(), 100.0);
}

void ObservationWindowTest::coloursOverTime() {
    Harness h;
    World& w = h.world();
    SetUsualSettings(w);
    Populate(w, {MakeCreature(100, 100, 1, 1, 5, 0), MakeCreature(200, 100, 1, 1, 5, 10),
                 MakeCreature(300, 100, 1, 1, 5, 10), MakeCreature(400, 100, 1, 1, 5, 47)});
    h.form().StartObservation();
    for (int t = 0; t < 5; ++t) {
        h.form().Timer1Timer();
    }
    h.trigger("N43");
    const HistoryCharts& charts = h.feed().Observer().Charts().Content();
    const QList<QPointF>& belowTen = charts.ColourTop(9);
    const QList<QPointF>& ten = charts.ColourTop(10);
    const QList<QPointF>& all = charts.ColourTop(47);
    QCOMPARE(all.size(), 6);  // ticks 0..5
    for (int k = 0; k < all.size(); ++k) {
        QCOMPARE(all.at(k).x(), double(k));
        QCOMPARE(all.at(k).y(), 100.0);
        QCOMPARE(belowTen.at(k).y(), 25.0);
        QCOMPARE(ten.at(k).y(), 75.0);
    }

    auto* absolute = h.feed().Observer().findChild<QAction*>(QStringLiteral("AbsoluteCounts"));
    QVERIFY(absolute != nullptr);
    absolute->trigger();
    QCOMPARE(all.at(5).y(), 4.0);
    QCOMPARE(ten.at(5).y(), 3.0);
    absolute->trigger();
    QCOMPARE(ten.at(5).y(), 75.0);

    // The totals: the population line.
    QCOMPARE(charts.Line(HistoryCharts::kCreatures)->at(5).y(), 4.0);
    QCOMPARE(charts.Line(HistoryCharts::kMeanLine)->at(5).y(), (0 + 10 + 10 + 47) / 4.0);
}

// A chart brought into view, whichever tab the window has put it in, and laid out there.
void BringIntoView(QWidget* view) {
    for (QWidget* page = view; page->parentWidget() != nullptr; page = page->parentWidget()) {
        if (auto* tabs = qobject_cast<QTabWidget*>(page->parentWidget()->parentWidget());
            tabs != nullptr && tabs->indexOf(page) >= 0) {
            tabs->setCurrentWidget(page);
        }
    }
    QTest::qWait(50);
}

// Where a time chart's view shows this place of its time axis, at mid height.
QPoint ViewPointAt(ObservationCharts& charts, int chart, double place) {
    QChart* c = charts.Content().Chart(chart);
    const QPointF inChart = c->mapToPosition(QPointF(place, 0), charts.Content().MarkerLine(chart));
    auto* view = qobject_cast<QGraphicsView*>(charts.View(chart));
    QPoint at = view->mapFromScene(c->mapToScene(inChart));
    at.setY(view->viewport()->height() / 2);
    return at;
}

void Wheel(QWidget* viewport, QPoint at, int notches) {
    QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &wheel);
}

// The wheel zooms the three time charts together about the mouse, a drag moves them, a click
// without motion still picks its tick under the zoom, and "весь ход" shows the whole run again,
// following its end.
void ObservationWindowTest::chartsZoomDragAndShowTheWholeRunAgain() {
    Harness h;
    SetUsualSettings(h.world());
    Populate(h.world(), Swimmers());
    h.form().StartObservation();
    h.trigger("N43");
    ObservationWindow& window = h.feed().Observer();
    window.StopWhenExtinct()->setChecked(false);
    for (int t = 0; t < 2000; ++t) {
        h.form().Timer1Timer();
    }
    window.Refresh();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    ObservationCharts& charts = window.Charts();
    const HistoryCharts& content = charts.Content();
    QToolButton* whole = charts.WholeRunButton();
    QCOMPARE(whole->text(), QStringLiteral("весь ход"));
    QVERIFY(!whole->isEnabled());
    const int k = HistoryCharts::kTotals;
    auto* view = qobject_cast<QGraphicsView*>(charts.View(k));
    window.resize(1600, 900);  // the four charts side by side
    BringIntoView(view);

    const QPoint mouse = ViewPointAt(charts, k, 500);
    Wheel(view->viewport(), mouse, 3);  // three notches in, about tick 500
    QVERIFY(content.View().has_value());
    QVERIFY(whole->isEnabled());
    const double shown = content.View()->last - content.View()->first;
    QVERIFY2(std::abs(shown - 2000 / std::pow(1.25, 3)) < 2, qPrintable(QString::number(shown)));
    for (const int chart : {HistoryCharts::kColours, HistoryCharts::kMean}) {
        QCOMPARE(content.TimeAxis(chart)->min(), content.TimeAxis(k)->min());
        QCOMPARE(content.TimeAxis(chart)->max(), content.TimeAxis(k)->max());
    }
    // Tick 500 is still under the mouse.
    const auto under = content.TimeAt(k, content.Chart(k)->mapFromScene(view->mapToScene(mouse)));
    QVERIFY(under && std::abs(*under - 500) < 2);

    // A click without motion picks the tick under it, and its marker stands there.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, ViewPointAt(charts, k, 700));
    QVERIFY(window.Picked().has_value());
    QVERIFY2(std::abs(double(*window.Picked()) - 700) <= 2,
             qPrintable(QString::number(*window.Picked())));
    QCOMPARE(content.MarkerLine(k)->at(0).x(), double(*window.Picked()));
    const std::uint64_t picked = *window.Picked();

    // A drag to the right shows earlier ticks and picks nothing.
    const HistoryCharts::TickSpan before = *content.View();
    const QPoint from = ViewPointAt(charts, k, 700);
    const QPoint to = from + QPoint(60, 0);
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, to, view->viewport()->mapToGlobal(to), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &move);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, to);
    QVERIFY(content.View()->first < before.first);
    QVERIFY(std::abs((content.View()->last - content.View()->first) - shown) < 1);
    QCOMPARE(*window.Picked(), picked);

    // The view stays as the run grows; "весь ход" shows all and follows the end again.
    const HistoryCharts::TickSpan dragged = *content.View();
    for (int t = 0; t < 300; ++t) {
        h.form().Timer1Timer();
    }
    window.Refresh();
    QCOMPARE(content.View()->first, dragged.first);
    QCOMPARE(content.View()->last, dragged.last);
    QTest::mouseClick(whole, Qt::LeftButton);
    QVERIFY(!content.View().has_value());
    QVERIFY(!whole->isEnabled());
    QCOMPARE(content.TimeAxis(k)->max(), double(h.program->observation().Tick()));
    for (int t = 0; t < 100; ++t) {
        h.form().Timer1Timer();
    }
    window.Refresh();
    QCOMPARE(content.TimeAxis(k)->max(), double(h.program->observation().Tick()));
}

// The time axis counts ticks or estimated generations, the population chart draws the spared
// chance per pass or through a generation; the bar's tip tells both.
void ObservationWindowTest::chartsChooseTheTimeAxisAndTheSparedChance() {
    Harness h;
    SetUsualSettings(h.world());
    h.world().FoodStock = 2000;
    // Twelve swimmers of many colours over a rich bottom: they eat, grow and divide.
    std::vector<Creature> lively;
    for (int i = 0; i < 12; ++i) {
        lively.push_back(
            MakeCreature(40 + 48 * i, 100 + 25 * (i % 6), 1, -2, 8 + i % 5, 4 * i, 900 + 50 * i));
    }
    Populate(h.world(), lively);
    h.world().Rng.Reseed(77);
    h.form().StartObservation();
    h.trigger("N43");
    ObservationWindow& window = h.feed().Observer();
    window.StopWhenExtinct()->setChecked(false);
    for (int t = 0; t < 15000; ++t) {  // a generation lasts about 6000 ticks here
        h.form().Timer1Timer();
    }
    window.Refresh();
    ObservationCharts& charts = window.Charts();
    const HistoryCharts& content = charts.Content();
    QComboBox* scale = charts.TimeScaleChoice();
    QCOMPARE(scale->itemText(1), QStringLiteral("время в поколениях (оценка)"));
    scale->setCurrentIndex(1);
    QCOMPARE(content.Scale(), TimeScale::kGenerations);
    QCOMPARE(content.TimeAxis(HistoryCharts::kTotals)->titleText(),
             QStringLiteral("поколения (оценка)"));
    QCOMPARE(content.RateAxis()->titleText(), QStringLiteral("за поколение"));
    const std::vector<double> generations =
        EstimatedGenerations(h.program->observation().History());
    const QLineSeries* creatures = content.Line(HistoryCharts::kCreatures);
    QCOMPARE(creatures->at(creatures->count() - 1).x(), generations.back());
    scale->setCurrentIndex(0);
    QCOMPARE(creatures->at(creatures->count() - 1).x(), double(h.program->observation().Tick()));

    QComboBox* spared = charts.SparedChoice();
    spared->setCurrentIndex(1);
    QCOMPARE(content.SparedShown(), HistoryCharts::SparedPer::kGeneration);
    const int colour = 3;
    const HistoryCharts::BarFacts facts = content.Facts(colour);
    QVERIFY(facts.generationPercent.has_value());  // generations have passed
    QVERIFY(*facts.generationPercent < *facts.sparedPercent);
    QCOMPARE(content.SparedLine()->at(colour).y(), *facts.generationPercent);
    QVERIFY(charts.BarTip(colour).contains(QStringLiteral(", за поколение ")));
    QVERIFY(content.Chart(HistoryCharts::kNow)
                ->axes(Qt::Vertical)
                .back()
                ->titleText()
                .startsWith(QStringLiteral("шанс за поколение")));
    spared->setCurrentIndex(0);
    QCOMPARE(content.SparedLine()->at(colour).y(), *facts.sparedPercent);
}

// The charts are redrawn about 30 times a second at most, and only when a tick has happened.
void ObservationWindowTest::redrawsOnlyWhenTicksHappen() {
    Harness h;
    SetUsualSettings(h.world());
    Populate(h.world(), Swimmers());
    h.form().StartObservation();
    h.showForm();
    h.trigger("N43");
    ObservationWindow& window = h.feed().Observer();
    window.StopWhenExtinct()->setChecked(false);  // the swimmers may starve out: run on
    h.trigger("N53");                             // as fast as it goes
    h.form().Timer1().setInterval(1);
    QElapsedTimer elapsed;
    elapsed.start();
    const int before = window.ChartUpdates();
    // Both charts (the population now, the time charts) follow the running world; how soon
    // depends on what their redraws cost on a busy machine, so wait for them.
    QTRY_VERIFY_WITH_TIMEOUT(window.ChartUpdates() - before >= 2, 10000);
    QTest::qWait(600);
    // Each at most every kRefreshMs, however fast the ticks come.
    const int redraws = window.ChartUpdates() - before;
    const qint64 ms = elapsed.elapsed();
    QVERIFY2(redraws <= 2 * (ms / ObservationWindow::kRefreshMs + 2),
             qPrintable(QStringLiteral("%1 redraws in %2 ms").arg(redraws).arg(ms)));
    h.trigger("N44");
    QTRY_VERIFY(window.ChartsCurrent());  // the last ticks drawn
    QCOMPARE(window.TickText(), QStringLiteral("Такт: %1").arg(h.program->observation().Tick()));
    const int paused = window.ChartUpdates();
    QTest::qWait(300);
    QCOMPARE(window.ChartUpdates(), paused);  // paused: nothing new to draw
    h.form().Timer1().setInterval(0);
}

void ObservationWindowTest::aNewWorldStartsANewHistory_data() {
    QTest::addColumn<bool>("load");
    QTest::newRow("seeded in the start dialog") << false;
    QTest::newRow("loaded from a file") << true;
}

void ObservationWindowTest::aNewWorldStartsANewHistory() {
    QFETCH(bool, load);
    Harness h;
    SetUsualSettings(h.world());
    Populate(h.world(), Swimmers());
    h.form().StartObservation();
    h.form().Timer1Timer();
    h.form().Timer1Timer();
    h.trigger("N43");
    ObservationWindow& window = h.feed().Observer();
    QCOMPARE(window.TickText(), QStringLiteral("Такт: 2"));

    if (load) {
        const QString planet = WritePlanet(SamplePlanet(false), h.Path("другая.yelt"));
        h.dialogs->answers.push_back(planet);
        h.trigger("N33");
    } else {
        h.program->form2()->Button1Click();
    }
    QCOMPARE(h.program->observation().Tick(), std::uint64_t{0});
    QCOMPARE(h.program->observation().History().size(), std::size_t{1});
    QCOMPARE(window.TickText(), QStringLiteral("Такт: 0"));
    const QString note = window.HistoryText();
    QVERIFY2(note.startsWith(QStringLiteral("История начата заново в ")), qPrintable(note));
    QVERIFY2(note.contains(load ? QStringLiteral(": загружена планета «другая.yelt».")
                                : QStringLiteral(": новый мир.")),
             qPrintable(note));
    QVERIFY2(note.endsWith(QStringLiteral("В истории 1 точка, шаг 1 такт.")), qPrintable(note));
    h.form().Timer1().setInterval(0);
}

// --- One creature --------------------------------------------------------------------------------
void ObservationWindowTest::clickSelectsTheCreatureOnTop() {
    Harness h;
    World& w = h.world();
    SetUsualSettings(w);
    // Creature 1 lies over creature 0; creature 2 alone.
    Populate(w, {MakeCreature(200, 150, 1, 1, 10, 5), MakeCreature(206, 150, 1, 1, 10, 30),
                 MakeCreature(450, 200, 1, 1, 6, 12, 777)});
    h.form().StartObservation();
    h.showForm();
    h.form().Timer1Timer();
    h.trigger("N43");
    const QImage scene = SceneCopy(h);
    const QImage before = Shown(h);

    ClickScene(h, QPoint(w.Creatures[1].X - 3, w.Creatures[1].Y));
    QCOMPARE(h.program->observation().SelectedIndex(), std::optional<Word>(1));

    ClickScene(h, QPoint(w.Creatures[2].X, w.Creatures[2].Y));
    const Creature& c = w.Creatures[2];
    QCOMPARE(h.program->observation().SelectedIndex(), std::optional<Word>(2));
    // The ring: around the disc on screen, never in the scene that is saved.
    const QImage ringed = Shown(h);
    QCOMPARE(SceneCopy(h), scene);
    QVERIFY(ringed != before);
    const int ringRadius = c.Size + 5;
    QVERIFY(RingPixel(ringed.pixel(c.X + ringRadius, c.Y)));
    QVERIFY(RingPixel(ringed.pixel(c.X, c.Y - ringRadius)));
    QCOMPARE(ringed.pixel(c.X, c.Y), before.pixel(c.X, c.Y));  // the disc itself as it was

    // The panel shows its fields.
    CreaturePanel& panel = h.feed().Observer().Panel();
    QCOMPARE(panel.Field(QStringLiteral("Цвет")), QStringLiteral("12"));
    QCOMPARE(panel.Field(QStringLiteral("Размер")), QStringLiteral("6 (наибольший 15)"));
    QCOMPARE(panel.Field(QStringLiteral("Часы голода")),
             QStringLiteral("%1 тактов (похудеет через %2, дальше каждые 2001 без еды)")
                 .arg(c.HungerClock)
                 .arg(c.HungerClock + 1));
    QCOMPARE(panel.Field(QStringLiteral("Скорость")),
             QStringLiteral("1,00 вправо, 1,00 вниз (пикселей за такт)"));
    QCOMPARE(panel.Field(QStringLiteral("В зоне опасности")), QStringLiteral("нет"));
    QCOMPARE(panel.Field(QStringLiteral("Его ест Чудище")), QStringLiteral("нет"));
    QCOMPARE(panel.Field(QStringLiteral("Возраст")),
             QStringLiteral("1 такт (жил с начала истории)"));
    QCOMPARE(panel.Field(QStringLiteral("Поколение")),
             QStringLiteral("первое (был в мире с начала истории)"));
    QCOMPARE(panel.Ending(), QStringLiteral("Жив."));

    // The ring follows the creature at the next tick.
    h.form().Timer1Timer();
    const QImage moved = Shown(h);
    QVERIFY(RingPixel(moved.pixel(c.X + ringRadius, c.Y)));

    // Carried to either end of the position range, it has no ring (and no corner is formed
    // past the range of an int); back on the scene, the ring again.
    for (const std::int32_t x :
         {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()}) {
        w.Creatures[2].X = x;
        h.form().Timer1Timer();
        QCOMPARE(h.program->observation().SelectedIndex(), std::optional<Word>(2));
        QVERIFY(!static_cast<PaintBox*>(h.form().PaintBox1())->Ring());
    }
    w.Creatures[2].X = 450;
    h.form().Timer1Timer();
    QVERIFY(static_cast<PaintBox*>(h.form().PaintBox1())->Ring());

    // A click on the open water ends the selection, and the ring goes.
    ClickScene(h, QPoint(600, 60));
    QCOMPARE(h.program->observation().SelectedIndex(), std::nullopt);
    QCOMPARE(Shown(h).copy(0, 0, 639, 460), SceneCopy(h).copy(0, 0, 639, 460));
}

void ObservationWindowTest::selectionFollowsThroughRemovals() {
    Harness h;
    World& w = h.world();
    SetUsualSettings(w);
    // Creature 0 starves on the next tick; creature 2 is the one followed.
    Populate(w, {MakeCreature(100, 150, 1, 1, 1, 5, 0), MakeCreature(300, 150, 1, 1, 6, 8),
                 MakeCreature(500, 150, 1, 1, 6, 20)});
    h.form().StartObservation();
    h.showForm();
    h.form().Timer1Timer();
    QCOMPARE(w.CreatureCount, Word{2});
    Populate(w, {MakeCreature(100, 150, 1, 1, 1, 5, 0), MakeCreature(300, 150, 1, 1, 6, 8),
                 MakeCreature(500, 150, 1, 1, 6, 20)});
    h.form().StartObservation();
    ClickScene(h, QPoint(500, 150));
    QCOMPARE(h.program->observation().SelectedIndex(), std::optional<Word>(2));

    h.form().Timer1Timer();
    QCOMPARE(w.CreatureCount, Word{2});
    QCOMPARE(h.program->observation().SelectedIndex(), std::optional<Word>(1));
    QCOMPARE(w.Creatures[1].Color, Word{20});
    const QImage shown = Shown(h);
    QVERIFY(RingPixel(shown.pixel(w.Creatures[1].X + w.Creatures[1].Size + 5, w.Creatures[1].Y)));
}

void ObservationWindowTest::selectionEndsWithDeath_data() {
    QTest::addColumn<bool>("eaten");
    QTest::addColumn<QString>("ending");
    QTest::newRow("starved") << false << QStringLiteral("Умер от голода на такте 1.");
    QTest::newRow("eaten") << true << QStringLiteral("Съеден Чудищем на такте 1.");
}

void ObservationWindowTest::selectionEndsWithDeath() {
    QFETCH(bool, eaten);
    QFETCH(QString, ending);
    Harness h;
    World& w = h.world();
    SetUsualSettings(w);
    const Creature dying = eaten ? BeingEaten(MakeCreature(300, 200, 1, 1, 6, 9), 13, 1)
                                 : MakeCreature(300, 200, 1, 1, 1, 9, 0);
    Populate(w, {MakeCreature(100, 150, 1, 1, 6, 4), dying});
    h.form().StartObservation();
    h.showForm();
    h.trigger("N43");
    ClickScene(h, QPoint(300, 200));
    QCOMPARE(h.program->observation().SelectedIndex(), std::optional<Word>(1));

    h.form().Timer1Timer();
    QCOMPARE(w.CreatureCount, Word{1});
    QCOMPARE(h.program->observation().SelectedIndex(), std::nullopt);
    QVERIFY(!static_cast<PaintBox*>(h.form().PaintBox1())->Ring());
    h.feed().Observer().Refresh();
    QCOMPARE(h.feed().Observer().Panel().Ending(), ending);
}

// A creature divides; its child divides: the grandchild is of the second generation and its strip
// holds the colours of both, oldest first, as they were just before each division.
void ObservationWindowTest::panelShowsTheLineOfAncestors() {
    Harness h;
    World& w = h.world();
    SetUsualSettings(w);
    w.MutationAmplitude = 5;
    Creature first = MakeCreature(300, 200, 1, 1, 15, 20);
    Populate(w, {first});
    w.DangerFlags = {1};  // back up from the bottom at full size: it divides at once
    h.form().StartObservation();
    h.showForm();

    const Word grandparentColour = w.Creatures[0].Color;
    h.form().Timer1Timer();
    QCOMPARE(w.CreatureCount, Word{2});
    const Word parentColour = w.Creatures[1].Color;
    w.Creatures[1].Size = 15;
    w.DangerFlags[1] = 1;
    h.form().Timer1Timer();
    QCOMPARE(w.CreatureCount, Word{3});

    const Creature& grandchild = w.Creatures[2];
    h.trigger("N43");
    ClickScene(h, QPoint(grandchild.X, grandchild.Y));  // on top of its parent
    QCOMPARE(h.program->observation().SelectedIndex(), std::optional<Word>(2));
    const CreaturePanel& panel = h.feed().Observer().Panel();
    QCOMPARE(panel.Field(QStringLiteral("Поколение")), QStringLiteral("2"));
    QCOMPARE(panel.Field(QStringLiteral("Возраст")), QStringLiteral("0 тактов"));
    QCOMPARE(panel.Ancestors().Colours(), (std::vector<Word>{grandparentColour, parentColour}));
    QCOMPARE(panel.Field(QStringLiteral("Детей")), QStringLiteral("0"));
}

// --- Saving --------------------------------------------------------------------------------------
void ObservationWindowTest::saveHistoryAsCsv() {
    Harness h;
    SetUsualSettings(h.world());
    Populate(h.world(), Swimmers());
    h.form().StartObservation();
    for (int t = 0; t < 7; ++t) {
        h.form().Timer1Timer();
    }
    const QString path = h.Path("история.csv");
    h.dialogs->answers.push_back(path);
    h.trigger("N55");
    QCOMPARE(h.dialogs->fileDialogs.size(), std::size_t{1});
    QCOMPARE(h.dialogs->fileDialogs[0].title, QStringLiteral("Сохранение данных наблюдения..."));
    QCOMPARE(h.dialogs->fileDialogs[0].defaultSuffix, QStringLiteral("csv"));
    QVERIFY(h.dialogs->boxes.empty());
    const QList<QByteArray> rows = ReadAll(path).split('\n');
    QString header = "tick,creatures,food,born,eaten,starved,mean_colour,sd_colour";
    for (int c = 0; c < 48; ++c) {
        header += QStringLiteral(",c%1").arg(c);
    }
    QCOMPARE(QString::fromUtf8(rows[0]).trimmed(), header);
    QCOMPARE(rows.size(), 1 + 8 + 1);  // the header, ticks 0..7, and the end of the last row
    QVERIFY(rows[8].startsWith("7,3,"));

    // A place that cannot be written: the error box, nothing else.
    h.dialogs->answers.push_back(h.Path("no/such/folder/x.csv"));
    h.trigger("N55");
    QCOMPARE(h.dialogs->boxes.size(), std::size_t{1});
    QCOMPARE(int(h.dialogs->boxes[0].icon), int(BoxIcon::Critical));

    h.dialogs->answers.push_back(QString());  // cancelled
    h.trigger("N55");
    QCOMPARE(h.dialogs->boxes.size(), std::size_t{1});
}

void ObservationWindowTest::saveCharts_data() {
    QTest::addColumn<bool>("windowOpen");
    QTest::newRow("window open") << true;
    QTest::newRow("window never opened") << false;
}

void ObservationWindowTest::saveCharts() {
    QFETCH(bool, windowOpen);
    Harness h;
    SetUsualSettings(h.world());
    Populate(h.world(), Swimmers());
    h.form().StartObservation();
    h.form().Timer1Timer();
    if (windowOpen) {
        h.trigger("N43");
    }
    const QString path = h.Path("график.png");
    h.dialogs->answers.push_back(path);
    h.trigger("N56");
    QCOMPARE(h.dialogs->fileDialogs[0].title, QStringLiteral("Сохранение графика..."));
    QCOMPARE(h.dialogs->fileDialogs[0].filter,
             QStringLiteral("Рисунок PNG (*.png);;Рисунок SVG (*.svg);;Все файлы (*)"));
    QVERIFY(h.dialogs->boxes.empty());
    QImage picture;
    QVERIFY(picture.load(path, "PNG"));
    QCOMPARE(picture.size(), h.feed().Observer().Charts().PictureSize());
    QVERIFY(picture.width() >= 760 && picture.height() >= 500);
    // The bars of the population are in the picture, in their palette colours.
    const QImage charts =
        h.feed().Observer().Charts().Picture().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(picture.convertToFormat(QImage::Format_RGB32), charts);
    int colouredPixels = 0;
    for (int y = 0; y < charts.height() / 2; ++y) {
        for (int x = 0; x < charts.width() / 2; ++x) {
            colouredPixels += charts.pixel(x, y) == QColor(PaletteColor(3)).rgb() ? 1 : 0;
        }
    }
    QVERIFY2(colouredPixels > 50, qPrintable(QString::number(colouredPixels)));
    if (!windowOpen) {
        QVERIFY(!h.feed().Observer().isVisible());  // saving did not open it
    }

    // The same charts as an SVG: of the charts' size, with their titles as text and the bars
    // and bands in the palette's colours.
    const QString svgPath = h.Path("график.SVG");
    h.dialogs->answers.push_back(svgPath);
    h.trigger("N56");
    QVERIFY(h.dialogs->boxes.empty());
    const QString svg = QString::fromUtf8(ReadAll(svgPath));
    QVERIFY2(svg.contains(QStringLiteral("<svg")), qPrintable(svg.left(200)));
    QVERIFY(svg.contains(QStringLiteral("width=\"%1").arg(charts.width())));
    for (const char* title : {"Население сейчас и шанс уцелеть", "Цвета во времени",
                              "Чудики, корм и гибель", "Средний цвет и разброс"}) {
        QVERIFY2(svg.contains(QString::fromUtf8(title)), title);
    }
    QVERIFY(svg.contains(QColor(PaletteColor(3)).name(), Qt::CaseInsensitive));
    QVERIFY(svg.contains(QColor(PaletteColor(40)).name(), Qt::CaseInsensitive));

    // A place that cannot be written: the error box names the file.
    const QString nowhere = h.Path("нет/такой/папки/график.svg");
    h.dialogs->answers.push_back(nowhere);
    h.trigger("N56");
    QCOMPARE(h.dialogs->boxes.size(), std::size_t{1});
    QCOMPARE(h.dialogs->boxes[0].text, QStringLiteral("Файл \"%1\": нет такой папки").arg(nowhere));
}

// A save from the observation window's tool bar asks over that window (which gets the keyboard
// back, not the simulation window in front of it); from the menu, over the simulation window.
void ObservationWindowTest::savesAskOverTheWindowTheyCameFrom() {
    Harness h;
    SetUsualSettings(h.world());
    Populate(h.world(), Swimmers());
    h.form().StartObservation();
    h.activateForm();
    for (const char* save : {"N55", "N56"}) {
        h.trigger(QString::fromLatin1(save));
    }
    h.trigger("N43");
    ObservationWindow& window = h.feed().Observer();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    for (const char* save : {"N55", "N56"}) {
        h.trigger(QString::fromLatin1(save));
    }
    QCOMPARE(h.dialogs->saveParents,
             (std::vector<QWidget*>{&h.form(), &h.form(), &window, &window}));
}

QTEST_MAIN(ObservationWindowTest)
#include "ui_observation_window_test.moc"
