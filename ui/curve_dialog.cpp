#include "ui/curve_dialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <algorithm>

#include "scene/artwork.h"
#include "scene/palette.h"
#include "scene/translate.h"
#include "sim/settings.h"
#include "sim/simulation.h"
#include "ui/platform.h"

namespace tirhan::ui {

namespace {

constexpr int kClientWidth = 338;
constexpr int kClientHeight = 132;
constexpr int kPictureWidth = 288;
constexpr int kPictureHeight = 81;
constexpr int kBandWidth = 6;
constexpr int kHeightMaximum = kCurveHeightMaximum;
constexpr int kBreakMaximum = kCurveBreakMaximum;

// The look of the three height bars: no arrow buttons and a thumb of five pixels whose middle
// row is the picture's row of the bar's value (y = value), so that it lines up with the end point
// of the curve it sets. The thumb runs in a groove that reaches half a thumb beyond both ends
// of the bar; at 0 and 80 half of it lies beyond the bar's edge. With arrows at both ends and the
// style's smallest thumb, the thumb would cover half the bar and stand far from its row.
class HeightBarStyle : public QProxyStyle {
public:
    static constexpr int kThumb = 5;
    static constexpr int kOverhang = kThumb / 2;

    HeightBarStyle() : QProxyStyle(QApplication::style()->name()) {}

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override {
        const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
        if (control != CC_ScrollBar || bar == nullptr || bar->orientation != Qt::Vertical) {
            return QProxyStyle::subControlRect(control, option, part, widget);
        }
        const QRect r = bar->rect;
        const QRect groove = r.adjusted(0, -kOverhang, 0, kOverhang);
        const int top =
            groove.y() + sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition,
                                                 groove.height() - kThumb, bar->upsideDown);
        const int bottom = top + kThumb;  // the first row below the thumb
        switch (part) {
            case SC_ScrollBarSubLine:
            case SC_ScrollBarAddLine:
                return {};
            case SC_ScrollBarGroove:
                return groove;
            case SC_ScrollBarSlider:
                return {r.x(), top, r.width(), kThumb};
            case SC_ScrollBarSubPage:
                return {r.x(), r.y(), r.width(), std::max(0, top - r.y())};
            case SC_ScrollBarAddPage:
                return {r.x(), bottom, r.width(), std::max(0, r.bottom() + 1 - bottom)};
            default:
                return QProxyStyle::subControlRect(control, option, part, widget);
        }
    }
};

QScrollBar* MakeBar(QWidget* parent, const char* name, Qt::Orientation orientation, int maximum,
                    const QRect& geometry) {
    auto* bar = new QScrollBar(orientation, parent);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setRange(0, maximum);
    bar->setSingleStep(1);
    bar->setPageStep(1);
    bar->setFocusPolicy(Qt::NoFocus);
    bar->setGeometry(geometry);
    return bar;
}

}  // namespace

TForm3::TForm3(World& world) : QWidget(nullptr), world_(world) {
    setObjectName(QStringLiteral("TForm3"));
    setWindowTitle(Tr("CurveDialog", "Устанрвка выживания Чудиков."));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowStaysOnTopHint);
    setWindowIcon(ProgramIcon());
    setFixedSize(kClientWidth, kClientHeight);

    background_ = PaletteStrip(kPictureWidth, kPictureHeight);
    picture_ = background_;

    auto* image1 = new QLabel(this);
    image1->setObjectName(QStringLiteral("Image1"));
    image1->setGeometry(16, 0, kPictureWidth, kPictureHeight);
    image1->setPixmap(QPixmap::fromImage(background_));
    image1->hide();

    image2_ = new QLabel(this);
    image2_->setObjectName(QStringLiteral("Image2"));
    image2_->setGeometry(16, 0, kPictureWidth, kPictureHeight);
    image2_->setScaledContents(true);

    bars_[1] = MakeBar(this, "ScrollBar1", Qt::Vertical, kHeightMaximum, QRect(3, 0, 13, 81));
    bars_[2] = MakeBar(this, "ScrollBar2", Qt::Vertical, kHeightMaximum, QRect(307, 0, 13, 81));
    bars_[3] = MakeBar(this, "ScrollBar3", Qt::Vertical, kHeightMaximum, QRect(323, 0, 13, 81));
    bars_[4] = MakeBar(this, "ScrollBar4", Qt::Horizontal, kBreakMaximum, QRect(16, 80, 289, 16));
    // A child made after the bars, so that it outlives them.
    auto* heightBarStyle = new HeightBarStyle();
    heightBarStyle->setParent(this);
    for (int i = 1; i <= 3; ++i) {
        bars_[i]->setStyle(heightBarStyle);
    }
    // The break bar's top row lies under the picture's bottom row (y = 80, the bottom edge of the
    // curve): the picture is drawn over the bar, which loses one pixel of its border.
    image2_->raise();
    for (int i = 1; i <= 4; ++i) {
        connect(bars_[i], &QScrollBar::valueChanged, this, [this] { ScrollBar2Change(); });
    }

    button1_ = new QPushButton(Tr("CurveDialog", "Закончить настройку"), this);
    button1_->setObjectName(QStringLiteral("Button1"));
    button1_->setGeometry(56, 104, 203, 25);
    connect(button1_, &QPushButton::clicked, this, [this] { Button1Click(); });

    // Centred on the screen; the window keeps its place once the user has moved it.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(kClientWidth / 2, kClientHeight / 2));
    }

    DrawGrab();
}

void TForm3::ShowDialog() {
    if (isVisible()) {
        raise();
        activateWindow();
        return;
    }
    FormShow();
    show();
    activateWindow();
}

void TForm3::FormShow() {
    // QScrollBar puts a value outside its range at the nearer end, as a file may bring one.
    bars_[1]->setValue(world_.CurveLeft);
    bars_[2]->setValue(world_.CurvePeak);
    bars_[3]->setValue(world_.CurveRight);
    bars_[4]->setValue(world_.CurveBreak);
    // A bar that already stood at its value sends no change: draw in any case.
    DrawGrab();
}

void TForm3::ScrollBar2Change() {
    DrawGrab();
}

void TForm3::DrawGrab() {
    picture_ = background_.copy();
    {
        QPainter painter(&picture_);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(Qt::black, 1));
        const int breakX = kBandWidth * (bars_[4]->value() + 1);
        const int peak = bars_[2]->value();
        painter.drawLine(0, bars_[1]->value(), breakX, peak);
        painter.drawLine(picture_.width() - 1, bars_[3]->value(), breakX, peak);
    }
    image2_->setPixmap(QPixmap::fromImage(picture_));
}

void TForm3::Button1Click() {
    World& w = world_;
    w.CurveLeft = static_cast<Word>(bars_[1]->value());
    w.CurvePeak = static_cast<Word>(bars_[2]->value());
    w.CurveRight = static_cast<Word>(bars_[3]->value());
    w.CurveBreak = static_cast<Word>(bars_[4]->value());
    UpdateSurvivalLines(w);
    hide();
}

QScrollBar* TForm3::ScrollBar(int number) const {
    if (number < 1 || number > 4) {
        return nullptr;
    }
    return bars_[number];
}

void TForm3::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F4 && (event->modifiers() & Qt::AltModifier)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TForm3::closeEvent(QCloseEvent* event) {
    // The window system's close (a title-bar menu, Alt+F4 handled by the desktop) is refused:
    // the dialog is left through "Закончить настройку". A close from the program itself, as
    // when the application ends, goes through.
    if (event->spontaneous()) {
        event->ignore();
        return;
    }
    event->accept();
}

}  // namespace tirhan::ui
