// The survival-curve dialog and the about box, under the offscreen platform.
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QWindow>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "persist/planet_file.h"
#include "scene/palette.h"
#include "sim/simulation.h"
#include "tests/ui_support.h"
#include "ui/about_box.h"
#include "ui/curve_dialog.h"

using tirhan::PaletteColor;
using tirhan::Word;
using tirhan::World;
using tirhan::ui::TAboutBox;
using tirhan::ui::TForm3;
using tirhan::ui::testing::TestProgram;

namespace {

// Fully opaque black. QImage::pixel returns alpha as well, so a comparison with this value holds
// only for a black pixel whose alpha is 255.
constexpr QRgb kBlack = 0xFF000000;

// A curve in the units of the scroll bars. The heights left, peak and right are picture rows, 0 at
// the top and 80 at the bottom; breakColour runs from 0 to 46. The fields are plain ints, so
// expected values can be compared with bar values and with world words alike.
struct Curve {
    int left;
    int peak;
    int right;
    int breakColour;
};

// Column where the two lines meet: the first column after the band of the break colour, each band
// being 6 wide. Break 0 gives 6, 23 gives 144 and 46 gives 282. For breaks 0 to 46 the result lies
// strictly between columns 0 and 287, so neither line has zero width, and the divisions in the two
// helpers below depend on that.
int BreakX(const Curve& c) {
    return 6 * (c.breakColour + 1);
}

double DistanceToSegment(double px, double py, double x0, double y0, double x1, double y1) {
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    double t = ((px - x0) * dx + (py - y0) * dy) / (dx * dx + dy * dy);
    // Without the clamp a point beyond an end would be measured to the endless line, and pixels
    // past a corner of the curve would count as close to it.
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(px - (x0 + t * dx), py - (y0 + t * dy));
}

// Whether a black pixel lies within one pixel, across the line's major direction, of every point
// of the segment: the line is unbroken.
QString CheckUnbroken(const QImage& picture, int x0, int y0, int x1, int y1) {
    // Walks along the longer extent, so that each step moves the line by at most one pixel
    // sideways. A line from (0, 0) to (6, 80) is walked by rows; walked by columns, it would be
    // tested at 7 places only and gaps between them would pass.
    const bool flat = std::abs(x1 - x0) >= std::abs(y1 - y0);
    const int from = flat ? std::min(x0, x1) : std::min(y0, y1);
    const int to = flat ? std::max(x0, x1) : std::max(y0, y1);
    for (int major = from; major <= to; ++major) {
        // Works for ends given in either order, because numerator and denominator change sign
        // together: the right line is passed from column 287 back to the break.
        const double minor = flat ? y0 + double(y1 - y0) * (major - x0) / (x1 - x0)
                                  : x0 + double(x1 - x0) * (major - y0) / (y1 - y0);
        bool found = false;
        // The range is one wider than needed on both sides and the test inside narrows it. For the
        // default left line at x = 36, minor is 4 + 23 * 36 / 144 = 9.75: rows 8 to 11 are
        // visited, 8 and 11 are more than 1 away, and 9 or 10 must be black. A whole-numbered
        // minor admits three rows.
        for (int m = int(std::floor(minor)) - 1; m <= int(std::ceil(minor)) + 1 && !found; ++m) {
            if (std::abs(m - minor) > 1.0) {
                continue;
            }
            const int x = flat ? major : m;
            const int y = flat ? m : major;
            // A line along row 0 or row 80 makes m step outside the picture, so validity is tested
            // before the pixel is read.
            found = picture.valid(x, y) && picture.pixel(x, y) == kBlack;
        }
        if (!found) {
            return QStringLiteral("line (%1,%2)-(%3,%4) broken at %5 %6")
                .arg(x0)
                .arg(y0)
                .arg(x1)
                .arg(y1)
                .arg(flat ? "x" : "y")
                .arg(major);
        }
    }
    return {};
}

// Checks the whole picture against the curve: 288 x 81; black at the three corner points of the
// broken line; each line unbroken; every pixel farther than 1.5 from both lines shows its colour
// band untouched; and no pixel is anything but black or its band (no smoothing). Returns the
// first fault, or an empty string.
QString CheckPicture(const QImage& picture, const Curve& c) {
    // Has to come first: the later steps read fixed coordinates up to (287, 80), which a smaller
    // picture does not have.
    if (picture.size() != QSize(288, 81)) {
        return QStringLiteral("picture size %1 x %2").arg(picture.width()).arg(picture.height());
    }
    const int xb = BreakX(c);
    // Column 287 is the last one of the picture, so the right line ends at the right edge itself
    // and not at a multiple of 6.
    const QPoint corners[] = {{0, c.left}, {xb, c.peak}, {287, c.right}};
    for (const QPoint& p : corners) {
        if (picture.pixel(p) != kBlack) {
            return QStringLiteral("(%1,%2) not black").arg(p.x()).arg(p.y());
        }
    }
    // The second line is tested only if the first one passed, so the message describes the first
    // fault found.
    QString fault = CheckUnbroken(picture, 0, c.left, xb, c.peak);
    if (fault.isEmpty()) {
        fault = CheckUnbroken(picture, 287, c.right, xb, c.peak);
    }
    if (!fault.isEmpty()) {
        return fault;
    }
    for (int y = 0; y < 81; ++y) {
        for (int x = 0; x < 288; ++x) {
            const QRgb pixel = picture.pixel(x, y);
            // Columns 0 to 287 divided by 6 give colours 0 to 47, one band for each colour.
            const QRgb band = PaletteColor(x / 6);
            // The nearer of the two lines decides. Close to the break a pixel may be far from one
            // line and still belong to the other.
            const double d = std::min(DistanceToSegment(x, y, 0, c.left, xb, c.peak),
                                      DistanceToSegment(x, y, 287, c.right, xb, c.peak));
            // Up to a distance of 1.5 both black and the band colour are accepted, which leaves
            // the drawing routine free in its choice of pixels along a slope. Beyond that a black
            // pixel is a fault too, for instance one left over from an earlier curve.
            if (d > 1.5 && pixel != band) {
                return QStringLiteral("(%1,%2) off the lines is %3, band %4")
                    .arg(x)
                    .arg(y)
                    .arg(pixel, 8, 16)
                    .arg(band, 8, 16);
            }
            if (pixel != band && pixel != kBlack) {
                return QStringLiteral("(%1,%2) is %3, neither black nor band")
                    .arg(x)
                    .arg(y)
                    .arg(pixel, 8, 16);
            }
        }
    }
    return {};
}

// Writes the four curve points only. The slopes and bases derived from them stay as they were
// until UpdateSurvivalLines runs, so a test that needs both in step has to call that as well.
void SetCurve(World& w, const Curve& c) {
    w.CurveLeft = Word(c.left);
    w.CurvePeak = Word(c.peak);
    w.CurveRight = Word(c.right);
    w.CurveBreak = Word(c.breakColour);
}

// Bars 1 to 4 stand for left, peak, right and break, in this order here and in Bars.
// QScrollBar::setValue limits a value to the bar's range and sends no signal when the value stays
// the same.
void SetBars(TForm3& dialog, const Curve& c) {
    dialog.ScrollBar(1)->setValue(c.left);
    dialog.ScrollBar(2)->setValue(c.peak);
    dialog.ScrollBar(3)->setValue(c.right);
    dialog.ScrollBar(4)->setValue(c.breakColour);
}

Curve Bars(const TForm3& dialog) {
    return {dialog.ScrollBar(1)->value(), dialog.ScrollBar(2)->value(),
            dialog.ScrollBar(3)->value(), dialog.ScrollBar(4)->value()};
}

// The curve as the world holds it, widened from Word to int, so that it can be compared with Bars
// or with a literal Curve.
Curve Stored(const World& w) {
    return {w.CurveLeft, w.CurvePeak, w.CurveRight, w.CurveBreak};
}

bool operator==(const Curve& a, const Curve& b) {
    return a.left == b.left && a.peak == b.peak && a.right == b.right &&
           a.breakColour == b.breakColour;
}

// One survival value per colour, in colour order, as SurvivalValue computes them from the world's
// current state. Comparing whole lists makes a deviation at a single colour visible.
QList<int> SurvivalValues(const World& w) {
    QList<int> values;
    for (int c = 0; c < tirhan::kColorCount; ++c) {
        values.push_back(int(tirhan::SurvivalValue(w, Word(c))));
    }
    return values;
}

// Rebuilds the style option from the bar's public properties, since QScrollBar::initStyleOption is
// protected. The style places the thumb by range, position and page step, so a property left out
// here would give rectangles that differ from those the bar itself uses.
QStyleOptionSlider BarOption(const QScrollBar* bar) {
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.upsideDown = bar->invertedAppearance();
    option.subControls = QStyle::SC_All;
    return option;
}

// Rectangle of one part of the bar, such as thumb, trough or arrow, in the bar's own coordinates,
// ready for QTest mouse calls on that bar. It depends on the current value, so it must be asked
// for again after the thumb has moved.
QRect BarPart(const QScrollBar* bar, QStyle::SubControl part) {
    const QStyleOptionSlider option = BarOption(bar);
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar);
}

// The curve init() puts back before each test. It draws corners at (0, 4), (144, 27) and (287, 4),
// and several tests below use these numbers directly.
const Curve kDefaults{4, 27, 4, 23};

}  // namespace

// One TestProgram, with its world and its two windows, serves all the tests, so whatever a test
// leaves behind reaches the next one unless init() resets it. Qt Test runs the private slots as
// tests and calls a slot ending in _data first, to supply the rows for the slot of the same name.
class CurveDialogTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void windowFrame();
    void controls_data();
    void controls();
    void bars_data();
    void bars();
    void verticalBarHasZeroAtTheTop();
    void heightThumbStandsAtItsRow_data();
    void heightThumbStandsAtItsRow();
    void draggedThumbFollowsThePointerRowByRow();
    void clicksMoveABarByOne_data();
    void clicksMoveABarByOne();

    void pictureShowsTheCurve_data();
    void pictureShowsTheCurve();
    void defaultCurveCrossesTheBandsWhereExpected();
    void bottomEdgeCurveRunsAlongRow80();
    void image2ShowsThePicture();
    void movingABarLeavesNoTrace();

    void showTakesTheStoredCurve();
    void outOfRangeValuesShowAtTheNearerEnd();
    void finishStoresTheBarsAndDerivesTheLines_data();
    void finishStoresTheBarsAndDerivesTheLines();
    void finishWithUnchangedBarsDerivesTheLinesAgain();
    void movingBarsAloneChangesNothingInTheWorld();
    void showWhileShownKeepsTheBars();

    void altF4IsSwallowed();
    void otherKeysAreNotSwallowed();
    void windowSystemCloseIsRefused();
    void programCloseGoesThrough();
    void centredOnTheScreen();

    void aboutBoxFrame();
    void aboutBoxLabels_data();
    void aboutBoxLabels();
    void aboutBoxPictureAndCredits();
    void aboutBoxOkHides_data();
    void aboutBoxOkHides();

private:
    // The three accessors dereference without a check. They rely on initTestCase having verified
    // both windows; when it fails, Qt Test does not run the tests.
    TForm3& Dialog() { return *app_->program->form3(); }
    TAboutBox& About() { return *app_->program->aboutBox(); }
    World& world() { return app_->program->world(); }
    // The picture a dialog that never showed anything else draws for `c`.
    QImage FreshPicture(const Curve& c) {
        TForm3 fresh(app_->program->world());
        SetBars(fresh, c);
        return fresh.Picture();
    }

    std::unique_ptr<TestProgram> app_;
};

void CurveDialogTest::initTestCase() {
    app_ = std::make_unique<TestProgram>();
    QVERIFY(app_->program->form3() != nullptr);
    QVERIFY(app_->program->aboutBox() != nullptr);
}

// Ends the program while the QApplication made by QTEST_MAIN still exists, which widgets need for
// their destruction.
void CurveDialogTest::cleanupTestCase() {
    app_.reset();
}

// Runs before each test and before each data row. Hiding the dialog matters for more than
// tidiness: ShowDialog takes over the stored curve only when the dialog was hidden, so a dialog
// left open would keep the bars of the previous test. The lines are derived after the points are
// set, because they are computed from them.
void CurveDialogTest::init() {
    Dialog().hide();
    About().hide();
    SetCurve(world(), kDefaults);
    tirhan::UpdateSurvivalLines(world());
}

void CurveDialogTest::windowFrame() {
    TForm3& d = Dialog();
    QCOMPARE(d.objectName(), QStringLiteral("TForm3"));
    QCOMPARE(d.windowTitle(), QStringLiteral("Устанрвка выживания Чудиков."));
    QVERIFY(d.isWindow());
    // Equal minimum and maximum sizes are what makes the window impossible to resize.
    QCOMPARE(d.minimumSize(), QSize(338, 132));
    QCOMPARE(d.maximumSize(), QSize(338, 132));
    d.ShowDialog();
    QCOMPARE(d.size(), QSize(338, 132));
    const Qt::WindowFlags flags = d.windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));
    // With CustomizeWindowHint Qt adds no default title bar buttons, so the title hint has to be
    // set on its own and the close, minimize, maximize and menu hints must be absent.
    QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    QVERIFY(!flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowSystemMenuHint));
    QVERIFY(!d.isModal());
    const QList<QSize> sizes = d.windowIcon().availableSizes();
    for (const int s : {32, 64, 256}) {
        QVERIFY2(sizes.contains(QSize(s, s)), qPrintable(QString::number(s)));
    }
    auto* button = d.findChild<QPushButton*>(QStringLiteral("Button1"));
    QVERIFY(button != nullptr);
    QCOMPARE(button->text(), QStringLiteral("Закончить настройку"));
}

// Geometries are relative to the dialog. Image1 and Image2 share one rectangle, but only Image2 is
// visible. Image2 covers rows 0 to 80 and ScrollBar4 begins at row 80, so the two overlap by one
// row; the tests of row 80 further down check which of them is on top.
void CurveDialogTest::controls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<bool>("shown");
    QTest::newRow("Image1") << "Image1" << QRect(16, 0, 288, 81) << false;
    QTest::newRow("Image2") << "Image2" << QRect(16, 0, 288, 81) << true;
    QTest::newRow("ScrollBar1") << "ScrollBar1" << QRect(3, 0, 13, 81) << true;
    QTest::newRow("ScrollBar2") << "ScrollBar2" << QRect(307, 0, 13, 81) << true;
    QTest::newRow("ScrollBar3") << "ScrollBar3" << QRect(323, 0, 13, 81) << true;
    QTest::newRow("ScrollBar4") << "ScrollBar4" << QRect(16, 80, 289, 16) << true;
    QTest::newRow("Button1") << "Button1" << QRect(56, 104, 203, 25) << true;
}

void CurveDialogTest::controls() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(bool, shown);
    // isVisible is true only when the window around the control is shown as well, so the dialog
    // has to be shown before the controls are asked.
    Dialog().ShowDialog();
    auto* control = Dialog().findChild<QWidget*>(name);
    QVERIFY(control != nullptr);
    QCOMPARE(control->parentWidget(), &Dialog());
    QCOMPARE(control->geometry(), geometry);
    QCOMPARE(control->isVisible(), shown);
}

// A height bar ends at 80, the last of the picture's 81 rows. The break bar ends at 46, so the
// break column is at most 282 and the right line keeps some width.
void CurveDialogTest::bars_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<Qt::Orientation>("orientation");
    QTest::addColumn<int>("maximum");
    QTest::newRow("ScrollBar1") << 1 << Qt::Vertical << 80;
    QTest::newRow("ScrollBar2") << 2 << Qt::Vertical << 80;
    QTest::newRow("ScrollBar3") << 3 << Qt::Vertical << 80;
    QTest::newRow("ScrollBar4") << 4 << Qt::Horizontal << 46;
}

void CurveDialogTest::bars() {
    QFETCH(int, number);
    QFETCH(Qt::Orientation, orientation);
    QFETCH(int, maximum);
    QScrollBar* bar = Dialog().ScrollBar(number);
    QVERIFY(bar != nullptr);
    // Ties the number used by ScrollBar() to the object name, so that bar 3 is really the child
    // called ScrollBar3.
    QCOMPARE(bar, Dialog().findChild<QScrollBar*>(QStringLiteral("ScrollBar%1").arg(number)));
    QCOMPARE(bar->orientation(), orientation);
    QCOMPARE(bar->minimum(), 0);
    QCOMPARE(bar->maximum(), maximum);
    QCOMPARE(bar->singleStep(), 1);
    // A page step of 1 makes a click in the trough move the bar by one, just as an arrow does.
    // NoFocus keeps the bars from taking the keyboard focus.
    QCOMPARE(bar->pageStep(), 1);
    QCOMPARE(bar->focusPolicy(), Qt::NoFocus);
}

void CurveDialogTest::verticalBarHasZeroAtTheTop() {
    Dialog().ShowDialog();
    QScrollBar* bar = Dialog().ScrollBar(1);
    bar->setValue(0);
    const QRect atZero = BarPart(bar, QStyle::SC_ScrollBarSlider);
    bar->setValue(80);
    const QRect atEighty = BarPart(bar, QStyle::SC_ScrollBarSlider);
    QVERIFY2(atZero.top() < atEighty.top(), "the thumb of 0 stands above the thumb of 80");
}

void CurveDialogTest::heightThumbStandsAtItsRow_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("value");
    // Three bars with eight values each: both ends, their neighbours and points between, where an
    // error in the scale of the thumb's travel would show as a growing offset.
    for (int number = 1; number <= 3; ++number) {
        for (const int value : {0, 1, 4, 27, 40, 63, 79, 80}) {
            QTest::addRow("ScrollBar%d at %d", number, value) << number << value;
        }
    }
}

void CurveDialogTest::heightThumbStandsAtItsRow() {
    QFETCH(int, number);
    QFETCH(int, value);
    Dialog().ShowDialog();
    QScrollBar* bar = Dialog().ScrollBar(number);
    // The thumb as the bar draws it: the rows near the value's row that change when the thumb
    // is moved to the far end.
    bar->setValue(value < 40 ? 80 : 0);
    const QImage away = bar->grab().toImage();
    bar->setValue(value);
    const QImage here = bar->grab().toImage();
    QCOMPARE(here.size(), QSize(13, 81));
    int first = -1;
    int last = -1;
    for (int y = std::max(0, value - 20); y <= std::min(80, value + 20); ++y) {
        for (int x = 0; x < here.width(); ++x) {
            // One differing pixel is enough to count the row, so the scan goes on to the next row
            // at once.
            if (here.pixel(x, y) != away.pixel(x, y)) {
                first = first < 0 ? y : first;
                last = y;
                break;
            }
        }
    }
    QVERIFY2(first >= 0, "no thumb near the value's row");
    const QString rows = QStringLiteral("thumb rows %1..%2").arg(first).arg(last);
    // The thumb may be at most 7 rows high and its middle at most 2 rows from the value. The slack
    // is needed at the ends: at value 0 a thumb in rows 0 to 4 has its middle at row 2, since it
    // cannot reach above the bar.
    QVERIFY2(last - first + 1 <= 7, qPrintable(rows));
    QVERIFY2(std::abs((first + last) / 2.0 - value) <= 2, qPrintable(rows));
}

// Each pointer row has to count as one value. Offsets are measured from the place of the press,
// not from the last move: 27 + 30 gives 57, and 27 - 40 would be -13, which the bar limits to 0.
// The closing comparison shows that the picture followed the drag.
void CurveDialogTest::draggedThumbFollowsThePointerRowByRow() {
    Dialog().ShowDialog();
    QScrollBar* bar = Dialog().ScrollBar(2);
    bar->setValue(27);
    const QPoint grip = BarPart(bar, QStyle::SC_ScrollBarSlider).center();
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, grip);
    QTest::mouseMove(bar, grip + QPoint(0, 30));
    QCOMPARE(bar->value(), 57);
    QTest::mouseMove(bar, grip + QPoint(0, -40));  // beyond the top: 0
    QCOMPARE(bar->value(), 0);
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, grip + QPoint(0, -40));
    QCOMPARE(Dialog().Picture(), FreshPicture(Bars(Dialog())));
}

// Each row names the part to click, the value before the click and the value after it. The trough
// starts leave plenty of room on the clicked side, for example 70 for the trough above the thumb,
// so that the middle of that part is clear of the thumb.
void CurveDialogTest::clicksMoveABarByOne_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("part");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("expected");
    QTest::newRow("left bar, trough below the thumb")
        << 1 << int(QStyle::SC_ScrollBarAddPage) << 10 << 11;
    QTest::newRow("left bar, trough above the thumb")
        << 1 << int(QStyle::SC_ScrollBarSubPage) << 70 << 69;
    QTest::newRow("right bar, trough below the thumb")
        << 3 << int(QStyle::SC_ScrollBarAddPage) << 40 << 41;
    QTest::newRow("break bar, right arrow") << 4 << int(QStyle::SC_ScrollBarAddLine) << 5 << 6;
    QTest::newRow("break bar, trough right of the thumb")
        << 4 << int(QStyle::SC_ScrollBarAddPage) << 5 << 6;
    QTest::newRow("break bar, left arrow") << 4 << int(QStyle::SC_ScrollBarSubLine) << 5 << 4;
}

void CurveDialogTest::clicksMoveABarByOne() {
    QFETCH(int, number);
    QFETCH(int, part);
    QFETCH(int, start);
    QFETCH(int, expected);
    Dialog().ShowDialog();
    QScrollBar* bar = Dialog().ScrollBar(number);
    bar->setValue(start);
    const QRect area = BarPart(bar, QStyle::SubControl(part));
    // A style may leave out a part, and the centre of an empty rectangle would send the click
    // somewhere else. The test then stops here instead of reporting a wrong value.
    QVERIFY(!area.isEmpty());
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, area.center());
    QCOMPARE(bar->value(), expected);
    // The picture follows the bar.
    QCOMPARE(Dialog().Picture(), FreshPicture(Bars(Dialog())));
}

// The rows cover both ends of the break range, lines along both edges, and slopes in either
// direction. The steep rows cross 80 rows within 6 columns on the left (0 to 6) or 5 on the right
// (282 to 287), which makes CheckUnbroken walk by rows.
void CurveDialogTest::pictureShowsTheCurve_data() {
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("peak");
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("breakColour");
    QTest::newRow("defaults") << 4 << 27 << 4 << 23;
    QTest::newRow("break 0, at x 6") << 4 << 27 << 4 << 0;
    QTest::newRow("break 46, at x 282") << 4 << 27 << 4 << 46;
    QTest::newRow("all 80, along the bottom") << 80 << 80 << 80 << 23;
    QTest::newRow("all 0, along the top") << 0 << 0 << 0 << 10;
    QTest::newRow("steep left line") << 0 << 80 << 0 << 0;
    QTest::newRow("steep right line") << 0 << 80 << 0 << 46;
    QTest::newRow("valley") << 80 << 0 << 80 << 30;
    QTest::newRow("rising") << 80 << 40 << 0 << 15;
}

// The curve goes in through the world and not through the bars, so loading on show and drawing are
// tested together.
void CurveDialogTest::pictureShowsTheCurve() {
    QFETCH(int, left);
    QFETCH(int, peak);
    QFETCH(int, right);
    QFETCH(int, breakColour);
    const Curve curve{left, peak, right, breakColour};
    SetCurve(world(), curve);
    Dialog().ShowDialog();
    const QString fault = CheckPicture(Dialog().Picture(), curve);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

// Uses written-out numbers in place of CheckPicture and BreakX, so an error in those helpers
// cannot hide a fault here.
void CurveDialogTest::defaultCurveCrossesTheBandsWhereExpected() {
    Dialog().ShowDialog();
    const QImage& p = Dialog().Picture();
    // Corner points of the broken line.
    QCOMPARE(p.pixel(0, 4), kBlack);
    QCOMPARE(p.pixel(144, 27), kBlack);
    QCOMPARE(p.pixel(287, 4), kBlack);
    // Points along the lines: y = 4 + 23 x / 144 on the left, y = 4 + 23 (287 - x) / 143 on the
    // right, one row of slack either way.
    const auto blackNear = [&p](int x, double y) {
        for (int r = int(std::round(y)) - 1; r <= int(std::round(y)) + 1; ++r) {
            if (p.pixel(x, r) == kBlack) {
                return true;
            }
        }
        return false;
    };
    for (const int x : {36, 72, 100, 143}) {
        QVERIFY2(blackNear(x, 4 + 23.0 * x / 144), qPrintable(QString::number(x)));
    }
    for (const int x : {145, 200, 250, 286}) {
        QVERIFY2(blackNear(x, 4 + 23.0 * (287 - x) / 143), qPrintable(QString::number(x)));
    }
    // The bands above and below the curve, at the middle of each band.
    for (int c = 0; c < 48; ++c) {
        // The chosen rows are clear of the curve's rows 4 to 27 by at least 3 rows, so the band
        // colour must be there exactly.
        for (const int y : {0, 1, 40, 60, 80}) {
            QCOMPARE(p.pixel(6 * c + 3, y), PaletteColor(c));
        }
    }
}

// A line along the last row must be neither cut off nor thicker than one pixel: row 80 is black in
// all columns and row 79 still shows the bands.
void CurveDialogTest::bottomEdgeCurveRunsAlongRow80() {
    SetCurve(world(), {80, 80, 80, 23});
    Dialog().ShowDialog();
    const QImage& p = Dialog().Picture();
    for (int x = 0; x < 288; ++x) {
        QCOMPARE(p.pixel(x, 80), kBlack);
        QCOMPARE(p.pixel(x, 79), PaletteColor(x / 6));
    }
    // On the screen too: the picture's row 80 lies over the break bar's top.
    const QImage row80 = Dialog().grab(QRect(16, 80, 288, 1)).toImage();
    for (int x = 0; x < 288; ++x) {
        // Setting the alpha bits on the grabbed pixel leaves only its colour to be compared,
        // whatever alpha the grab delivers.
        QCOMPARE(row80.pixel(x, 0) | kBlack, kBlack);
    }
}

void CurveDialogTest::image2ShowsThePicture() {
    SetCurve(world(), {10, 70, 30, 12});
    Dialog().ShowDialog();
    auto* image2 = Dialog().findChild<QLabel*>(QStringLiteral("Image2"));
    QVERIFY(image2 != nullptr);
    const QPixmap shown = image2->pixmap();
    QCOMPARE(shown.size(), QSize(288, 81));
    // QImage equality takes the format into account, and a pixmap may come back in a format other
    // than the picture's. Converting both sides reduces the comparison to the colours.
    QCOMPARE(shown.toImage().convertToFormat(QImage::Format_RGB32),
             Dialog().Picture().convertToFormat(QImage::Format_RGB32));
    // And on the screen, 1:1 at the control's place, the bottom row as well: the break bar under
    // it does not cover it.
    const QImage screen = Dialog().grab(QRect(16, 0, 288, 81)).toImage();
    QCOMPARE(screen.convertToFormat(QImage::Format_RGB32),
             Dialog().Picture().convertToFormat(QImage::Format_RGB32));
}

void CurveDialogTest::movingABarLeavesNoTrace() {
    Dialog().ShowDialog();
    QScrollBar* right = Dialog().ScrollBar(3);
    // Large jumps in both directions move the right line across much of the picture. An incomplete
    // redraw would leave pieces of earlier lines, which a fresh dialog does not have.
    for (const int v : {0, 80, 20, 60, 40, 79, 1, 33}) {
        right->setValue(v);
    }
    // The same by the user's steps, through triggerAction.
    for (int i = 0; i < 30; ++i) {
        right->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    }
    for (int i = 0; i < 45; ++i) {
        right->triggerAction(QAbstractSlider::SliderPageStepSub);
    }
    // The jumps end at 33; 30 single steps add up to 63, and 45 page steps of 1 lead down to 18.
    // Neither end of the bar is touched, so any lost or doubled step changes the sum.
    QCOMPARE(right->value(), 18);
    const Curve last = Bars(Dialog());
    QCOMPARE(Dialog().Picture(), FreshPicture(last));
    // Equality with a fresh dialog would still hold if both drew the same wrong picture; this
    // compares the result with the curve itself.
    const QString fault = CheckPicture(Dialog().Picture(), last);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

void CurveDialogTest::showTakesTheStoredCurve() {
    // Four different values, so bars that were mixed up would be noticed.
    const Curve stored{13, 57, 79, 41};
    SetCurve(world(), stored);
    Dialog().ShowDialog();
    QVERIFY(Bars(Dialog()) == stored);
    QCOMPARE(Dialog().Picture(), FreshPicture(stored));
    // A dialog whose bars already stand at the stored values (a new one, all 0) draws the curve
    // too, though no bar changes.
    SetCurve(world(), {0, 0, 0, 0});
    TForm3 fresh(app_->program->world());
    fresh.FormShow();
    // The extra parentheses keep the preprocessor from splitting the braced list at its commas
    // into several macro arguments.
    QVERIFY((Bars(fresh) == Curve{0, 0, 0, 0}));
    const QString fault = CheckPicture(fresh.Picture(), {0, 0, 0, 0});
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    auto* image2 = fresh.findChild<QLabel*>(QStringLiteral("Image2"));
    QVERIFY(image2 != nullptr);
    QCOMPARE(image2->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
             fresh.Picture().convertToFormat(QImage::Format_RGB32));
}

void CurveDialogTest::outOfRangeValuesShowAtTheNearerEnd() {
    // Written to a planet file and loaded back, as a hand-edited file brings them.
    World source = world();
    SetCurve(source, {81, 500, 65535, 65535});
    const QString file = app_->folder.Path(QStringLiteral("wide.yelt"));
    const auto saveError = tirhan::SaveWorld(source, file.toStdString());
    QVERIFY(!saveError.has_value());
    const auto loadError = tirhan::LoadWorld(world(), file.toStdString());
    // The error is looked at only if there is one; on success the optional is empty and must not
    // be dereferenced for the message.
    QVERIFY2(!loadError.has_value(), loadError ? loadError->Message().c_str() : "");
    // Loading keeps the values as they are. Limiting them to 80 and 46 happens when the dialog
    // shows them, and the world takes over the limited values only after the click on the button
    // below.
    QCOMPARE(int(world().CurvePeak), 500);
    QCOMPARE(int(world().CurveBreak), 65535);

    Dialog().ShowDialog();
    const Curve shown{80, 80, 80, 46};
    QVERIFY(Bars(Dialog()) == shown);
    const QString fault = CheckPicture(Dialog().Picture(), shown);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));

    QTest::mouseClick(Dialog().findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
    QVERIFY(Stored(world()) == shown);
    QCOMPARE(SurvivalValues(world()), QList<int>(48, 80));
}

void CurveDialogTest::finishStoresTheBarsAndDerivesTheLines_data() {
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("peak");
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("breakColour");
    QTest::addColumn<QList<int>>("survival");  // empty: checked against the derived lines only
    // The list fits 4 + 23 c / 24 up to colour 24 and 4 + 23 (48 - c) / 24 from there on, to the
    // nearest whole number. Colour 12 gives 15.5 and counts as 16, colour 13 gives 16.46 and is 16
    // too. The peak belongs to colour 24, the one after break 23.
    QTest::newRow("defaults") << 4 << 27 << 4 << 23
                              << QList<int>{4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                                            16, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26,
                                            27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16,
                                            16, 15, 14, 13, 12, 11, 10, 9,  8,  7,  6,  5};
    QTest::newRow("all 80: nobody eaten") << 80 << 80 << 80 << 23 << QList<int>(48, 80);
    QTest::newRow("all 0: everybody eaten") << 0 << 0 << 0 << 10 << QList<int>(48, 0);
    QTest::newRow("all 1") << 1 << 1 << 1 << 46 << QList<int>(48, 1);
    QTest::newRow("break 0") << 4 << 27 << 4 << 0 << QList<int>();
    QTest::newRow("break 46") << 80 << 0 << 80 << 46 << QList<int>();
    QTest::newRow("steep") << 0 << 80 << 17 << 2 << QList<int>();
}

void CurveDialogTest::finishStoresTheBarsAndDerivesTheLines() {
    QFETCH(int, left);
    QFETCH(int, peak);
    QFETCH(int, right);
    QFETCH(int, breakColour);
    QFETCH(QList<int>, survival);
    const Curve curve{left, peak, right, breakColour};
    // A different curve is stored and derived before.
    SetCurve(world(), {40, 3, 66, 12});
    tirhan::UpdateSurvivalLines(world());

    Dialog().ShowDialog();
    SetBars(Dialog(), curve);
    QTest::mouseClick(Dialog().findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);

    QVERIFY(!Dialog().isVisible());
    QVERIFY(Stored(world()) == curve);
    // The copy already holds the points the button stored. Deriving its lines again must therefore
    // change nothing, if the button derived them from those same points.
    World expected = world();
    tirhan::UpdateSurvivalLines(expected);
    QVERIFY(world().SlopeLeft == expected.SlopeLeft);
    QVERIFY(world().BaseLeft == expected.BaseLeft);
    QVERIFY(world().SlopeRight == expected.SlopeRight);
    QVERIFY(world().BaseRight == expected.BaseRight);
    // An empty list marks a row without written-out values; for it the comparison of slopes and
    // bases above has to do.
    if (!survival.isEmpty()) {
        QCOMPARE(SurvivalValues(world()), survival);
    }
    // Colour 0 sits at the left end of the left line.
    QCOMPARE(int(tirhan::SurvivalValue(world(), 0)), left);
}

// Clears the derived lines behind the dialog's back while bars and stored points agree. The button
// may not skip its work because nothing was moved: colour 24 must return to 27, and colour 47 to 4
// + 23 / 24 = 4.96, that is 5.
void CurveDialogTest::finishWithUnchangedBarsDerivesTheLinesAgain() {
    Dialog().ShowDialog();
    world().SlopeLeft = world().BaseLeft = world().SlopeRight = world().BaseRight = 0;
    Dialog().Button1Click();
    QVERIFY(Stored(world()) == kDefaults);
    QCOMPARE(int(tirhan::SurvivalValue(world(), 24)), 27);
    QCOMPARE(int(tirhan::SurvivalValue(world(), 47)), 5);
    QVERIFY(!Dialog().isVisible());
}

// The bars are only a draft until the button is pressed. Points, derived lines and survival values
// are all compared, since the simulation's values depend on the lines and not just on the four
// points.
void CurveDialogTest::movingBarsAloneChangesNothingInTheWorld() {
    Dialog().ShowDialog();
    const World before = world();
    const QList<int> survivalBefore = SurvivalValues(world());
    SetBars(Dialog(), {80, 0, 80, 5});
    Dialog().ScrollBar(2)->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QVERIFY(Stored(world()) == kDefaults);
    QVERIFY(world().SlopeLeft == before.SlopeLeft);
    QVERIFY(world().BaseLeft == before.BaseLeft);
    QVERIFY(world().SlopeRight == before.SlopeRight);
    QVERIFY(world().BaseRight == before.BaseRight);
    QCOMPARE(SurvivalValues(world()), survivalBefore);
    QVERIFY(Dialog().isVisible());
}

// Pins down both behaviours of ShowDialog: a visible dialog keeps the user's unsaved bars even if
// the stored curve has changed meanwhile, a hidden one loads the stored curve.
void CurveDialogTest::showWhileShownKeepsTheBars() {
    Dialog().ShowDialog();
    const Curve moved{10, 20, 30, 40};
    SetBars(Dialog(), moved);
    // Meanwhile a seeding stores another curve; the menu command only raises the dialog.
    SetCurve(world(), {1, 2, 3, 4});
    Dialog().ShowDialog();
    QVERIFY(Dialog().isVisible());
    QVERIFY(Bars(Dialog()) == moved);
    QCOMPARE(Dialog().Picture(), FreshPicture(moved));
    // The button stores the bars over the seeded curve.
    Dialog().Button1Click();
    QVERIFY(Stored(world()) == moved);
    // Shown again after it was hidden, it takes the stored curve again.
    SetCurve(world(), {1, 2, 3, 4});
    Dialog().ShowDialog();
    QVERIFY((Bars(Dialog()) == Curve{1, 2, 3, 4}));
}

void CurveDialogTest::altF4IsSwallowed() {
    Dialog().ShowDialog();
    QTest::keyClick(&Dialog(), Qt::Key_F4, Qt::AltModifier);
    QVERIFY(Dialog().isVisible());
    // The key click above shows only that the window stays open. An event sent by hand can be
    // asked afterwards whether the dialog accepted it, which is what stops it from going further.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F4, Qt::AltModifier);
    QCoreApplication::sendEvent(&Dialog(), &press);
    QVERIFY(press.isAccepted());
    QVERIFY(Dialog().isVisible());
    QVERIFY(Stored(world()) == kDefaults);
}

// F4 without Alt and Alt with another key: each row meets one half of the condition, so a filter
// that looked at just the key or just the modifier would be caught.
void CurveDialogTest::otherKeysAreNotSwallowed() {
    Dialog().ShowDialog();
    for (const auto& [key, modifiers] :
         {std::pair{Qt::Key_F4, Qt::KeyboardModifiers(Qt::NoModifier)},
          std::pair{Qt::Key_F5, Qt::KeyboardModifiers(Qt::AltModifier)}}) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(&Dialog(), &press);
        QVERIFY2(!press.isAccepted(),
                 qPrintable(QKeySequence(QKeyCombination(modifiers, key)).toString()));
    }
}

void CurveDialogTest::windowSystemCloseIsRefused() {
    Dialog().ShowDialog();
    // The native window exists once the dialog has been shown; before that the handle may be null.
    QWindow* window = Dialog().windowHandle();
    QVERIFY(window != nullptr);
    // The window system's close request reaches the window, which turns it into a spontaneous
    // close event of the widget.
    QCloseEvent request;
    QCoreApplication::sendEvent(window, &request);
    QVERIFY(!request.isAccepted());
    QVERIFY(Dialog().isVisible());
    QVERIFY(Stored(world()) == kDefaults);
}

// The counterpart of the refusal above. QWidget::close sends a close event that is not
// spontaneous, and the dialog must let that one pass, so the program itself can still close the
// window.
void CurveDialogTest::programCloseGoesThrough() {
    Dialog().ShowDialog();
    QVERIFY(Dialog().close());
    QVERIFY(!Dialog().isVisible());
}

void CurveDialogTest::centredOnTheScreen() {
    Dialog().ShowDialog();
    const QPoint centre = Dialog().screen()->availableGeometry().center();
    // frameGeometry includes the window frame, whose size depends on the platform. Up to 20 pixels
    // of deviation are therefore accepted in either direction.
    const QPoint offset = Dialog().frameGeometry().center() - centre;
    QVERIFY2(std::abs(offset.x()) <= 20 && std::abs(offset.y()) <= 20,
             qPrintable(QStringLiteral("%1, %2").arg(offset.x()).arg(offset.y())));
}

void CurveDialogTest::aboutBoxFrame() {
    TAboutBox& box = About();
    QCOMPARE(box.objectName(), QStringLiteral("TAboutBox"));
    QCOMPARE(box.windowTitle(), QStringLiteral("О программе..."));
    QCOMPARE(box.minimumSize(), QSize(370, 251));
    QCOMPARE(box.maximumSize(), QSize(370, 251));
    QVERIFY(!box.isModal());
    const Qt::WindowFlags flags = box.windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(!flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowContextHelpButtonHint));
    QVERIFY(!box.windowIcon().isNull());
    box.show();
    QCOMPARE(box.size(), QSize(370, 251));

    auto* panel = box.findChild<QFrame*>(QStringLiteral("Panel1"));
    QVERIFY(panel != nullptr);
    QCOMPARE(panel->frameShape(), QFrame::Panel);
    QVERIFY(panel->frameShadow() != QFrame::Plain);
    // The panel ends at row 217, and the button has to fit between there and the window's height
    // of 251. Its centre is compared with 185, half of the width of 370, with one pixel allowed
    // for rounding.
    QCOMPARE(panel->geometry().top() + panel->height(), 217);

    auto* ok = box.findChild<QPushButton*>(QStringLiteral("OKButton"));
    QVERIFY(ok != nullptr);
    QCOMPARE(ok->text(), QStringLiteral("OK"));
    QVERIFY(ok->isDefault());
    QVERIFY(ok->geometry().top() >= 217);
    QVERIFY(ok->geometry().bottom() < 251);
    QVERIFY(std::abs(ok->geometry().center().x() - 185) <= 1);
}

void CurveDialogTest::aboutBoxLabels_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<int>("pixelSize");
    QTest::newRow("name") << "Тирхан." << QPoint(88, 8) << QColor(Qt::red) << 21;
    QTest::newRow("version") << "Версия 1.0" << QPoint(88, 40) << QColor(Qt::blue) << 16;
}

void CurveDialogTest::aboutBoxLabels() {
    QFETCH(QString, text);
    QFETCH(QPoint, position);
    QFETCH(QColor, colour);
    QFETCH(int, pixelSize);
    auto* panel = About().findChild<QFrame*>(QStringLiteral("Panel1"));
    QVERIFY(panel != nullptr);
    QLabel* found = nullptr;
    // The labels are found by their text, so this test does not depend on their object names.
    for (QLabel* label : panel->findChildren<QLabel*>()) {
        if (label->text() == text) {
            found = label;
        }
    }
    QVERIFY(found != nullptr);
    QCOMPARE(found->pos(), position);
    QCOMPARE(found->palette().color(QPalette::WindowText), colour);
    // pixelSize returns -1 for a font whose size was set in points, so this also requires a size
    // given in pixels, which does not vary with the screen's resolution.
    QCOMPARE(found->font().pixelSize(), pixelSize);
    QVERIFY(found->font().bold());
    // The text fits its label.
    QVERIFY(QFontMetrics(found->font()).horizontalAdvance(text) <= found->width());
}

// Sorts the panel's labels by content: the one with a pixmap is the picture, the two known texts
// belong to the test above, and all the others are credits. A new label in the panel therefore
// counts as a credit and has to obey the position rules below.
void CurveDialogTest::aboutBoxPictureAndCredits() {
    auto* panel = About().findChild<QFrame*>(QStringLiteral("Panel1"));
    QVERIFY(panel != nullptr);
    QLabel* picture = nullptr;
    QStringList credits;
    for (QLabel* label : panel->findChildren<QLabel*>()) {
        if (!label->pixmap().isNull()) {
            picture = label;
        } else if (label->text() != "Тирхан." && label->text() != "Версия 1.0") {
            // The picture starts at row 8 and is 57 high, so credits begin at row 65 or lower and
            // must end inside the panel.
            QVERIFY(label->geometry().top() >= 57 + 8);
            QVERIFY(label->geometry().bottom() < panel->height());
            credits << label->text();
        }
    }
    QVERIFY(picture != nullptr);
    QCOMPARE(picture->geometry(), QRect(8, 8, 65, 57));
    QVERIFY(picture->hasScaledContents());
    // Water: blue outweighs red on the average.
    const QImage water = picture->pixmap().toImage();
    qint64 red = 0;
    qint64 blue = 0;
    for (int y = 0; y < water.height(); ++y) {
        for (int x = 0; x < water.width(); ++x) {
            red += qRed(water.pixel(x, y));
            blue += qBlue(water.pixel(x, y));
        }
    }
    // Both sums run over the same pixels, so comparing them is the same as comparing the averages.
    QVERIFY(blue > red);
    QVERIFY(!credits.isEmpty());
    QVERIFY(credits.contains(QStringLiteral("Свободная программа")));
}

void CurveDialogTest::aboutBoxOkHides_data() {
    QTest::addColumn<bool>("byEnter");
    QTest::newRow("click") << false;
    QTest::newRow("Enter") << true;
}

void CurveDialogTest::aboutBoxOkHides() {
    QFETCH(bool, byEnter);
    TAboutBox& box = About();
    box.show();
    QVERIFY(box.isVisible());
    if (byEnter) {
        // The key goes to the box and not to the button, so this path works only as long as OK is
        // the default button.
        QTest::keyClick(&box, Qt::Key_Return);
    } else {
        QTest::mouseClick(box.findChild<QPushButton*>(QStringLiteral("OKButton")), Qt::LeftButton);
    }
    QVERIFY(!box.isVisible());
    // The box can be shown again afterwards.
    box.show();
    QVERIFY(box.isVisible());
    // Calls the handler directly on a box shown for the second time, so hiding is tested apart
    // from mouse and keyboard and proves repeatable.
    box.OKButtonClick();
    QVERIFY(!box.isVisible());
}

// Creates the QApplication and runs the test slots. The class with Q_OBJECT is defined in a source
// file and not in a header, so the generated moc file has to be included after it.
QTEST_MAIN(CurveDialogTest)
#include "ui_curve_dialog_test.moc"
