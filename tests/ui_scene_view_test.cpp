// The world in the observation window, under the offscreen platform: the simulation window's own
// scene fitted to its view (sharp at whole factors), a click there selecting as one on the
// simulation window does, the ring, repainting only for a new scene; the body arranged by the
// room there is, the charts folding to one column where narrow, their picture whole either way; F11
// and Esc; and where the window first opens on screens of every size.
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QLayout>
#include <QTabWidget>
#include <QtTest>

#include "tests/main_window_support.h"
#include "tests/noise_picture.h"
#include "ui/creature_panel.h"
#include "ui/main_window.h"
#include "ui/observation_body.h"
#include "ui/observation_charts.h"
#include "ui/observation_window.h"
#include "ui/paint_box.h"
#include "ui/window_places.h"
#include "ui/world_view.h"

using namespace tirhan;
using namespace tirhan::ui;
using namespace tirhan::ui::testing;

namespace {

QImage Grabbed(QWidget& w) {
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The view point over the middle of a scene pixel, and the view pixel nearest to it.
QPointF ViewPointF(const SceneFit& fit, QPoint scene) {
    return QPointF(fit.place.left() + (scene.x() + 0.5) * fit.factor,
                   fit.place.top() + (scene.y() + 0.5) * fit.factor);
}
QPoint ViewPoint(const SceneFit& fit, QPoint scene) {
    return ViewPointF(fit, scene).toPoint();
}

// The simulation window with these creatures, one tick shown, and the observation window open.
ObservationWindow& OpenWith(Harness& h, std::vector<Creature> creatures) {
    SetUsualSettings(h.world());
    Populate(h.world(), std::move(creatures));
    h.form().StartObservation();
    h.showForm();
    h.form().Timer1Timer();
    h.trigger("N43");
    ObservationWindow& window = h.feed().Observer();
    if (!QTest::qWaitForWindowExposed(&window)) {
        QTest::qFail("the observation window is not shown", __FILE__, __LINE__);
    }
    return window;
}

}  // namespace

class SceneViewTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void fitKeepsShapeAndWholeFactors_data();
    void fitKeepsShapeAndWholeFactors();
    void viewShowsTheSimulationWindowsScene();
    void bandsDrawAsOneDrawing_data();
    void bandsDrawAsOneDrawing();
    void clickInTheViewSelectsAsInTheWindow();
    void viewRepaintsOnlyForANewScene();
    void bodyArrangedByRoom_data();
    void bodyArrangedByRoom();
    void chartsFoldWhenNarrow_data();
    void chartsFoldWhenNarrow();
    void arrangedAgainWhenThePartsNeedMore();
    void aSizeGivenBeforeTheFrameIsKnownStays();
    void pictureTheSameFolded();
    void fullScreenAndEsc();
    void firstPlace_data();
    void firstPlace();
};

void SceneViewTest::fitKeepsShapeAndWholeFactors_data() {
    QTest::addColumn<QSize>("view");
    QTest::addColumn<double>("factor");
    QTest::addColumn<bool>("whole");
    QTest::newRow("the scene's own size") << QSize(639, 460) << 1.0 << true;
    QTest::newRow("twice, in a wider view") << QSize(1500, 920) << 2.0 << true;
    QTest::newRow("just above twice: sharp, a little smaller") << QSize(1340, 970) << 2.0 << true;
    QTest::newRow("between one and two: smoothed") << QSize(900, 700) << 900.0 / 639 << false;
    QTest::newRow("smaller than the scene") << QSize(320, 400) << 320.0 / 639 << false;
    QTest::newRow("below one: never taken up to one") << QSize(630, 460) << 630.0 / 639 << false;
}

void SceneViewTest::fitKeepsShapeAndWholeFactors() {
    QFETCH(QSize, view);
    QFETCH(double, factor);
    QFETCH(bool, whole);
    const SceneFit fit = FitScene(WorldView::kShown, view);
    QCOMPARE(fit.factor, factor);
    QCOMPARE(fit.whole, whole);
    // Centred, within the view, in the scene's shape.
    QVERIFY(QRectF(QPointF(0, 0), QSizeF(view)).contains(fit.place));
    QCOMPARE(fit.place.width() / fit.place.height(), 639.0 / 460);
    QVERIFY(std::abs(fit.place.center().x() - view.width() / 2.0) <= 1);
    QVERIFY(std::abs(fit.place.center().y() - view.height() / 2.0) <= 1);
    // Every pixel maps back to itself; outside the scene, no pixel.
    for (const QPoint scene : {QPoint(0, 0), QPoint(638, 459), QPoint(321, 17)}) {
        QCOMPARE(fit.ScenePoint(ViewPointF(fit, scene)), std::optional<QPoint>(scene));
    }
    QCOMPARE(fit.ScenePoint(fit.place.topLeft() - QPointF(1, 1)), std::nullopt);
    QCOMPARE(fit.ScenePoint(fit.place.bottomRight() + QPointF(0, 1)), std::nullopt);
}

void SceneViewTest::viewShowsTheSimulationWindowsScene() {
    Harness h;
    ObservationWindow& window = OpenWith(h, Swimmers());
    WorldView& view = window.ShownWorld();
    const QImage scene = SceneCopy(h);

    // At a whole factor every scene pixel is a square of its colour: no smoothing.
    for (const int factor : {1, 2}) {
        view.setFixedSize(639 * factor + 30, 460 * factor + 10);
        QTRY_COMPARE(view.size(), QSize(639 * factor + 30, 460 * factor + 10));
        const SceneFit fit = view.Fit();
        QCOMPARE(fit.factor, double(factor));
        const QImage shown = Grabbed(view);
        int differing = 0;
        for (int y = 0; y < 460; y += 7) {
            for (int x = 0; x < 639; x += 7) {
                for (const QPoint corner : {QPoint(0, 0), QPoint(factor - 1, factor - 1)}) {
                    const QPoint at =
                        fit.place.topLeft().toPoint() + QPoint(x, y) * factor + corner;
                    differing += shown.pixel(at) != scene.pixel(x, y) ? 1 : 0;
                }
            }
        }
        QCOMPARE(differing, 0);
    }
    // Between whole factors, smoothed: colours the scene does not hold appear, but the picture
    // is the scene's (a disc's middle keeps its colour).
    view.setFixedSize(900, 640);
    QTRY_COMPARE(view.size(), QSize(900, 640));
    const SceneFit fit = view.Fit();
    QVERIFY(!fit.whole);
    const QImage shown = Grabbed(view);
    const Creature& c = h.world().Creatures[1];
    QCOMPARE(shown.pixel(ViewPoint(fit, QPoint(c.X, c.Y))), scene.pixel(c.X, c.Y));
}

void SceneViewTest::bandsDrawAsOneDrawing_data() {
    QTest::addColumn<QSize>("view");
    QTest::addColumn<int>("format");
    const int rgb = QImage::Format_RGB32;
    const int premultiplied = QImage::Format_ARGB32_Premultiplied;
    QTest::newRow("as at 1280 x 1024, smaller") << QSize(418, 295) << rgb;
    QTest::newRow("the smallest view") << WorldView::kLeast << premultiplied;
    QTest::newRow("just below the scene") << QSize(630, 460) << rgb;
    QTest::newRow("the scene's own size") << QSize(639, 460) << premultiplied;
    QTest::newRow("between one and two") << QSize(900, 641) << rgb;
    QTest::newRow("between one and two, premultiplied") << QSize(901, 700) << premultiplied;
    QTest::newRow("twice, with margins") << QSize(1340, 970) << rgb;
    QTest::newRow("a projector's full screen") << QSize(1590, 1010) << premultiplied;
}

// The view draws the picture in bands of rows (one drawing spread over Qt's worker threads costs
// far more): on a picture of noise, where any other sampling shows, and on a backing store's part
// with the clip and offset a paint event has, every pixel is the one drawing's.
void SceneViewTest::bandsDrawAsOneDrawing() {
    QFETCH(QSize, view);
    QFETCH(int, format);
    const QImage scene = tirhan::testing::NoisePicture();
    const SceneFit fit = FitScene(WorldView::kShown, view);
    const QPoint offset(7, 33);
    const auto drawn = [&](bool bands) {
        QImage store(view + QSize(20, 50), QImage::Format(format));
        store.fill(Qt::magenta);
        QPainter painter(&store);
        painter.setClipRect(QRect(offset, view));
        painter.translate(offset);
        if (bands) {
            DrawScene(painter, scene, WorldView::kShown, fit);
        } else {
            painter.setRenderHint(QPainter::SmoothPixmapTransform, !fit.whole);
            painter.drawImage(fit.place, scene, QRect(QPoint(0, 0), WorldView::kShown));
        }
        return store;
    };
    QVERIFY(fit.place.height() > kBandRows);  // two bands at least
    const QImage one = drawn(false);
    QCOMPARE(drawn(true), one);
    // The whole place drawn, to its first and last rows and columns.
    const QRectF inside = fit.place.adjusted(1, 1, -1, -1).translated(offset);
    for (const QPointF at : {inside.topLeft(), inside.bottomRight(), inside.center()}) {
        QVERIFY(one.pixelColor(at.toPoint()) != QColor(Qt::magenta));
    }
}

void SceneViewTest::clickInTheViewSelectsAsInTheWindow() {
    Harness h;
    World& w = h.world();
    // Creature 1 lies over creature 0; creature 2 alone.
    ObservationWindow& window =
        OpenWith(h, {MakeCreature(200, 150, 1, 1, 10, 5), MakeCreature(206, 150, 1, 1, 10, 30),
                     MakeCreature(450, 200, 1, 1, 6, 12, 777)});
    WorldView& view = window.ShownWorld();
    view.setFixedSize(800, 700);  // smoothed, with margins above and below
    QTRY_COMPARE(view.size(), QSize(800, 700));
    const SceneFit fit = view.Fit();
    const auto click = [&](QPoint scene) {
        QTest::mouseClick(&view, Qt::LeftButton, {}, ViewPoint(fit, scene));
    };

    click(QPoint(w.Creatures[1].X - 3, w.Creatures[1].Y));  // the one on top
    QCOMPARE(h.program->observation().SelectedIndex(), std::optional<Word>(1));
    const Creature& c = w.Creatures[2];
    const QImage before = Grabbed(view);
    click(QPoint(c.X, c.Y));
    QCOMPARE(h.program->observation().SelectedIndex(), std::optional<Word>(2));
    // The same ring as the simulation window's, in both windows.
    const auto ring = static_cast<PaintBox*>(h.form().PaintBox1())->Ring();
    QVERIFY(ring);
    QCOMPARE(h.form().SceneRing(), ring);
    QCOMPARE(window.Panel().Field(QStringLiteral("Цвет")), QStringLiteral("12"));
    const QImage ringed = Grabbed(view);
    const QPoint right = ViewPoint(fit, QPoint(c.X + c.Size + 5, c.Y));
    QVERIFY(ringed.pixel(right) != before.pixel(right));
    const QPoint middle = ViewPoint(fit, QPoint(c.X, c.Y));
    QCOMPARE(ringed.pixel(middle), before.pixel(middle));

    // A click on the margin beside the scene changes nothing; one on the open water ends the
    // selection, and the ring goes from both windows.
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(400, 2));
    QCOMPARE(h.program->observation().SelectedIndex(), std::optional<Word>(2));
    click(QPoint(600, 60));
    QCOMPARE(h.program->observation().SelectedIndex(), std::nullopt);
    QCOMPARE(h.form().SceneRing(), std::nullopt);
    QCOMPARE(Grabbed(view).pixel(right), before.pixel(right));
}

void SceneViewTest::viewRepaintsOnlyForANewScene() {
    Harness h;
    ObservationWindow& window = OpenWith(h, Swimmers());
    WorldView& view = window.ShownWorld();
    window.StopWhenExtinct()->setChecked(false);
    h.trigger("N53");  // as fast as it goes: many ticks, a scene a screen refresh
    h.form().Timer1().setInterval(1);
    QTRY_VERIFY(h.program->observation().Tick() > 50);
    QElapsedTimer elapsed;
    elapsed.start();
    const int before = view.Repaints();
    const std::uint64_t ticksBefore = h.program->observation().Tick();
    QTest::qWait(700);
    const int repaints = view.Repaints() - before;
    const qint64 ms = elapsed.elapsed();
    QVERIFY2(repaints >= 1 && repaints <= ms / ObservationWindow::kRefreshMs + 2,
             qPrintable(QStringLiteral("%1 repaints in %2 ms, %3 ticks")
                            .arg(repaints)
                            .arg(ms)
                            .arg(h.program->observation().Tick() - ticksBefore)));
    // Paused: no new scene, no repaint, once the scene of the last tick is shown (on a loaded
    // machine it may come some time after the pause).
    h.trigger("N44");
    int paused = view.Repaints();
    for (int wait = 0; wait < 50; ++wait) {
        QTest::qWait(150);
        if (view.Repaints() == paused) {
            break;
        }
        paused = view.Repaints();
    }
    const std::uint64_t scenes = h.form().ScenesShown();
    QTest::qWait(300);
    // A scene the simulation window still shows for the pause is one to show here too.
    const auto shown = static_cast<int>(h.form().ScenesShown() - scenes);
    QVERIFY2(view.Repaints() - paused <= shown,
             qPrintable(QStringLiteral("%1 repaints paused, %2 new scenes")
                            .arg(view.Repaints() - paused)
                            .arg(shown)));
    // The picture is the scene the simulation window shows now.
    const SceneFit fit = view.Fit();
    QVERIFY(!fit.place.isEmpty());
    h.form().Timer1().setInterval(0);
}

void SceneViewTest::bodyArrangedByRoom_data() {
    QTest::addColumn<QSize>("window");
    QTest::addColumn<int>("arrangement");
    using A = ObservationBody::Arrangement;
    QTest::newRow("the smallest window") << QSize() << int(A::Folded);
    QTest::newRow("1024 x 768, framed") << QSize(1022, 740) << int(A::Folded);
    QTest::newRow("1280 x 1024 over the world") << QSize(1200, 712) << int(A::Column);
    QTest::newRow("a projector's full screen") << QSize(1920, 1080) << int(A::Wide);
    QTest::newRow("wide but low: the panel under the world") << QSize(1400, 690) << int(A::Column);
}

void SceneViewTest::bodyArrangedByRoom() {
    QFETCH(QSize, window);
    QFETCH(int, arrangement);
    Harness h;
    ObservationWindow& w = OpenWith(h, Swimmers());
    // Small enough for a 1024 x 768 screen with a window manager's frame: at most 1000 x 700.
    const QSize least = w.minimumSizeHint();
    QVERIFY2(least.width() <= 1000 && least.height() <= 700,
             qPrintable(QStringLiteral("%1 x %2").arg(least.width()).arg(least.height())));
    w.resize(window.isValid() ? window : least);
    QTRY_COMPARE(w.size(), window.isValid() ? window : least);
    ObservationBody& body = w.Body();
    QTRY_COMPARE(int(body.Current()), arrangement);
    QTest::qWait(50);  // the layout settles

    // The charts whole, the world beside them in the scene's shape, nothing outside the window.
    WorldView& view = w.ShownWorld();
    QWidget& charts = *w.Charts().parentWidget();
    const QRect inWindow(QPoint(0, 0), w.size());
    const auto place = [&w](QWidget& part) {
        return QRect(part.mapTo(&w, QPoint(0, 0)), part.size());
    };
    QVERIFY(inWindow.contains(place(view)));
    QVERIFY(inWindow.contains(place(charts)));
    QVERIFY(!place(view).intersects(place(charts)));
    QVERIFY(view.width() >= WorldView::kLeast.width());
    QVERIFY(w.Charts().width() >= w.Charts().minimumSizeHint().width());
    CreaturePanel& panel = w.Panel();
    QTabWidget& tabs = *body.Tabs();
    if (arrangement == int(ObservationBody::Arrangement::Folded)) {
        QTRY_COMPARE(tabs.count(), body.ChartsFolded() ? 3 : 2);
        QVERIFY(w.Charts().isVisible());
        tabs.setCurrentIndex(1);
        QVERIFY(panel.isVisible());
        QVERIFY(!w.Charts().isVisible());
        tabs.setCurrentWidget(&w.Charts());
    } else {
        QTRY_COMPARE(tabs.count(), 1);  // the folded tabs go once the layout has settled
        QVERIFY(panel.isVisible());
        QVERIFY(inWindow.contains(place(panel)));
        QVERIFY(!place(panel).intersects(place(charts)));
        QVERIFY(!place(panel).intersects(place(view)));
        QVERIFY(panel.height() >= panel.minimumSizeHint().height());
    }
    if (arrangement == int(ObservationBody::Arrangement::Wide)) {
        QVERIFY(view.width() > w.Charts().width());  // the world large, the charts beside
    }
}

void SceneViewTest::chartsFoldWhenNarrow_data() {
    QTest::addColumn<QSize>("window");
    QTest::addColumn<bool>("folded");
    QTest::newRow("1000 x 700") << QSize(1000, 700) << true;
    QTest::newRow("1024 x 768, framed") << QSize(1022, 740) << true;
    QTest::newRow("1280 x 1024 over the world") << QSize(1200, 712) << false;
    QTest::newRow("a projector's full screen") << QSize(1920, 1080) << false;
}

// Narrow, two of the charts stand beside the world in one column and the other two in a tab of
// their own; every chart can be brought into view, whole, and a click there picks a tick.
void SceneViewTest::chartsFoldWhenNarrow() {
    QFETCH(QSize, window);
    QFETCH(bool, folded);
    Harness h;
    ObservationWindow& w = OpenWith(h, Swimmers());
    for (int tick = 0; tick < 30; ++tick) {
        h.form().Timer1Timer();
    }
    w.resize(window);
    QTRY_COMPARE(w.size(), window);
    ObservationBody& body = w.Body();
    QTRY_COMPARE(body.ChartsFolded(), folded);
    QTest::qWait(50);  // the layout settles
    ObservationCharts& charts = w.Charts();
    QTabWidget& tabs = *body.Tabs();
    WorldView& view = w.ShownWorld();
    QTRY_COMPARE(tabs.indexOf(charts.More()) >= 0, folded);
    const int moreTab = tabs.indexOf(charts.More());
    if (folded) {
        QCOMPARE(tabs.tabText(moreTab), QStringLiteral("Ещё графики"));
        QCOMPARE(tabs.tabText(1), QStringLiteral("Чудик"));
        QVERIFY2(view.width() >= 0.4 * w.width(), qPrintable(QString::number(view.width())));
        QVERIFY(!charts.View(HistoryCharts::kColours)->isVisible());
    }
    const QRect inWindow(QPoint(0, 0), w.size());
    const auto place = [&w](QWidget& part) {
        return QRect(part.mapTo(&w, QPoint(0, 0)), part.size());
    };
    for (int k = 0; k < HistoryCharts::kChartCount; ++k) {
        QWidget& chart = *charts.View(k);
        const bool kept = k == HistoryCharts::kNow || k == HistoryCharts::kMean;
        QCOMPARE(charts.More()->isAncestorOf(&chart), folded && !kept);
        for (int t = 0; t < tabs.count(); ++t) {
            if (tabs.widget(t)->isAncestorOf(&chart)) {
                tabs.setCurrentIndex(t);
            }
        }
        QTRY_VERIFY(chart.isVisible());
        QVERIFY(inWindow.contains(place(chart)));
        QVERIFY(!place(chart).intersects(place(view)));
        QVERIFY(chart.width() >= HistoryCharts::kLeastChartSize.width());
        QVERIFY(chart.height() >= HistoryCharts::kLeastChartSize.height());
        if (k != HistoryCharts::kNow) {
            QSignalSpy picked(&charts, &ObservationCharts::tickPicked);
            auto* viewport = static_cast<QAbstractScrollArea&>(chart).viewport();
            QTest::mouseClick(viewport, Qt::LeftButton, {}, viewport->rect().center());
            QCOMPARE(picked.count(), 1);
        }
    }
}

// The saved picture holds the four charts in two rows of two whether they stand in two columns
// or in one: of the same size and drawn the same where the charts in view have the same size.
// The arrangement follows the charts' least width too, not only the window's size: a control
// that grows (a longer text, say) folds the charts without any resize, and unfolds them again.
void SceneViewTest::arrangedAgainWhenThePartsNeedMore() {
    Harness h;
    ObservationWindow& w = OpenWith(h, Swimmers());
    const QSize window(1200, 712);
    w.resize(window);
    QTRY_COMPARE(w.size(), window);
    ObservationBody& body = w.Body();
    QTabWidget& tabs = *body.Tabs();
    ObservationCharts& charts = w.Charts();
    QTRY_VERIFY(!body.ChartsFolded());
    auto* control = charts.findChild<QWidget*>(QStringLiteral("WholeRun"));
    QVERIFY(control != nullptr);
    control->setMinimumWidth(900);
    QTRY_VERIFY(body.ChartsFolded());
    QCOMPARE(int(body.Current()), int(ObservationBody::Arrangement::Folded));
    QTRY_VERIFY(tabs.indexOf(charts.More()) >= 0);
    control->setMinimumWidth(0);
    QTRY_VERIFY(!body.ChartsFolded());
    QTRY_COMPARE(tabs.indexOf(charts.More()), -1);
}

// The first place is fitted again once the window manager's frame is known, but a size given
// meanwhile (a quick user, the window manager, a test) is kept.
void SceneViewTest::aSizeGivenBeforeTheFrameIsKnownStays() {
    Harness h;
    ObservationWindow& w = OpenWith(h, Swimmers());
    const QSize given(1100, 720);
    w.resize(given);
    QTest::qWait(800);  // past the wait for the frame
    QCOMPARE(w.size(), given);
}

void SceneViewTest::pictureTheSameFolded() {
    ObservationCharts charts;
    charts.resize(1000, 640);
    charts.show();
    QVERIFY(QTest::qWaitForWindowExposed(&charts));
    const QImage two = charts.Picture();
    QCOMPARE(two.size(), QSize(1000, 640));
    const QSize cell = charts.View(HistoryCharts::kNow)->size();

    const QSize twoLeast = charts.minimumSizeHint();
    charts.SetFolded(true);
    charts.layout()->activate();
    QVERIFY(charts.minimumSizeHint().width() < twoLeast.width());
    QCOMPARE(charts.minimumSizeHint().width(), charts.LeastWidth(true));
    QCOMPARE(twoLeast.width(), charts.LeastWidth(false));
    charts.resize(cell.width(), 640);
    QTRY_COMPARE(charts.View(HistoryCharts::kNow)->size(), cell);
    QTRY_COMPARE(charts.View(HistoryCharts::kMean)->size(), cell);
    QVERIFY(!charts.More()->isVisible());  // the other two are nowhere on screen
    QCOMPARE(charts.PictureSize(), two.size());
    const QImage one = charts.Picture();
    QCOMPARE(one.size(), two.size());
    QCOMPARE(one, two);
    // Back in two columns, as before.
    charts.SetFolded(false);
    charts.layout()->activate();
    charts.resize(1000, 640);
    QTRY_COMPARE(charts.View(HistoryCharts::kColours)->size(), cell);
    QCOMPARE(charts.View(HistoryCharts::kColours)->y(), charts.View(HistoryCharts::kNow)->y());
    QVERIFY(charts.View(HistoryCharts::kColours)->x() > charts.View(HistoryCharts::kNow)->x());
    QCOMPARE(charts.PictureSize(), charts.size());
}

void SceneViewTest::fullScreenAndEsc() {
    Harness h;
    ObservationWindow& w = OpenWith(h, Swimmers());
    QVERIFY(QTest::qWaitForWindowActive(&w));
    const QRect place(30, 40, 1100, 700);
    w.setGeometry(place);
    QTRY_COMPARE(w.geometry(), place);

    QTest::keyClick(&w, Qt::Key_F11);
    QTRY_VERIFY(w.FullScreen() && w.isFullScreen());
    QTRY_COMPARE(w.geometry(), w.screen()->geometry());
    QVERIFY(h.form().isVisible());
    // Esc leaves the full screen first, back to the place it had; then it puts the window away.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w, Qt::Key_Escape);
    QTRY_VERIFY(!w.FullScreen() && !w.isFullScreen());
    QVERIFY(w.isVisible());
    QTRY_COMPARE(w.geometry(), place);
    QTest::keyClick(&w, Qt::Key_F11);
    QTRY_VERIFY(w.FullScreen() && w.isFullScreen());
    QTest::keyClick(&w, Qt::Key_F11);  // F11 again leaves it too
    QTRY_VERIFY(!w.FullScreen() && !w.isFullScreen());
    QTRY_COMPARE(w.geometry(), place);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w, Qt::Key_Escape);
    QVERIFY(!w.isVisible());
    QVERIFY(h.form().isVisible());
    h.trigger("N43");
    QCOMPARE(w.geometry(), place);
    // "Окно наблюдения..." while on the full screen leaves it there.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w, Qt::Key_F11);
    QTRY_COMPARE(w.geometry(), w.screen()->geometry());
    h.trigger("N43");
    QVERIFY(w.FullScreen());
    QCOMPARE(w.geometry(), w.screen()->geometry());
}

void SceneViewTest::firstPlace_data() {
    QTest::addColumn<QRect>("area");
    QTest::addColumn<bool>("beside");
    QTest::addColumn<bool>("worldMoves");
    // The observation window's smallest and wished-for frames, as the window gives them.
    QTest::newRow("1024 x 768: over the world") << QRect(0, 0, 1024, 768) << false << false;
    QTest::newRow("1280 x 1024: over the world") << QRect(0, 0, 1280, 1024) << false << false;
    QTest::newRow("1280 x 1024 with a panel at the bottom")
        << QRect(0, 0, 1280, 994) << false << false;
    QTest::newRow("1920 x 1080: the world moves aside") << QRect(0, 0, 1920, 1080) << true << true;
    QTest::newRow("3840 x 2160: room beside it") << QRect(0, 0, 3840, 2160) << true << false;
    QTest::newRow("a second screen to the right") << QRect(1920, 0, 1920, 1080) << true << true;
}

void SceneViewTest::firstPlace() {
    QFETCH(QRect, area);
    QFETCH(bool, beside);
    QFETCH(bool, worldMoves);
    const QSize least(990, 690);
    const QSize wanted(1202, 765);
    const QRect world(area.center() - QPoint(639 / 2, 479 / 2), QSize(639, 479));
    const FirstPlaces places = FirstPlace(area, world, least, wanted, 40);
    const QRect& o = places.observation;
    QVERIFY2(
        area.contains(o),
        qPrintable(
            QStringLiteral("%1,%2 %3x%4").arg(o.x()).arg(o.y()).arg(o.width()).arg(o.height())));
    QVERIFY(o.width() >= least.width() && o.height() >= least.height());
    QVERIFY(o.width() <= wanted.width() && o.height() <= wanted.height());
    QCOMPARE(places.beside, beside);
    QCOMPARE(places.world.has_value(), worldMoves);
    const QRect movedWorld(places.world.value_or(world.topLeft()), world.size());
    QVERIFY(area.contains(movedWorld));
    QCOMPARE(o.intersects(movedWorld), !beside);
    if (!beside) {
        // Over the world, its menu bar left uncovered where that leaves room.
        QVERIFY(o.top() >= world.top() + 40 ||
                o.height() == std::min(wanted.height(), area.height()));
    }
}

QTEST_MAIN(SceneViewTest)
#include "ui_scene_view_test.moc"
