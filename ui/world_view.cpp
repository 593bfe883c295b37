#include "ui/world_view.h"

#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "ui/main_window.h"

namespace tirhan::ui {

namespace {

// Around the scene where the view's shape differs from it.
const QColor kMargin(32, 32, 32);

}  // namespace

std::optional<QPoint> SceneFit::ScenePoint(QPointF viewPoint) const {
    if (!place.contains(viewPoint)) {
        return std::nullopt;
    }
    const double x = std::floor((viewPoint.x() - place.left()) / factor);
    const double y = std::floor((viewPoint.y() - place.top()) / factor);
    return QPoint(static_cast<int>(x), static_cast<int>(y));
}

SceneFit FitScene(QSize scene, QSize view) {
    SceneFit fit;
    if (scene.isEmpty() || view.isEmpty()) {
        fit.factor = 1;
        fit.place = QRectF();
        return fit;
    }
    double factor = std::min(static_cast<double>(view.width()) / scene.width(),
                             static_cast<double>(view.height()) / scene.height());
    const double whole = std::floor(factor);
    if (whole >= 1 && factor <= whole * (1 + kWholeFactorSlack)) {
        factor = whole;
    }
    fit.factor = factor;
    fit.whole = factor == std::floor(factor);
    // A whole factor keeps the scene on whole pixels; any other is smoothed anyway.
    const double width = scene.width() * factor;
    const double height = scene.height() * factor;
    double left = (view.width() - width) / 2;
    double top = (view.height() - height) / 2;
    if (fit.whole) {
        left = std::floor(left);
        top = std::floor(top);
    }
    fit.place = QRectF(left, top, width, height);
    return fit;
}

void DrawScene(QPainter& painter, const QImage& scene, QSize shown, const SceneFit& fit) {
    const QRect source(QPoint(0, 0), shown);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !fit.whole);
    // Each band is a clip of the same drawing, so that every row is sampled exactly as in one.
    const QRect inside = fit.place.toAlignedRect();
    for (int top = inside.top(); top <= inside.bottom(); top += kBandRows) {
        painter.save();
        painter.setClipRect(QRect(inside.left(), top, inside.width(), kBandRows),
                            Qt::IntersectClip);
        painter.drawImage(fit.place, scene, source);
        painter.restore();
    }
}

WorldView::WorldView(TForm1& form, QWidget* parent) : QWidget(parent), form_(form) {
    setObjectName(QStringLiteral("WorldView"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setCursor(Qt::CrossCursor);
}

bool WorldView::ShowIfNew() {
    if (paintedScene_ == form_.ScenesShown()) {
        return false;
    }
    ShowNow();
    return true;
}

// Painted with what else the window repaints next (its words change with each tick), in one
// copy to the screen.
void WorldView::ShowNow() {
    paintedScene_ = form_.ScenesShown();
    update();
}

void WorldView::paintEvent(QPaintEvent*) {
    QElapsedTimer clock;
    clock.start();
    paintedScene_ = form_.ScenesShown();
    QPainter painter(this);
    const SceneFit fit = Fit();
    // The margins only: the scene covers the rest.
    const QRect inside = fit.place.toAlignedRect();
    const QRegion margins = QRegion(rect()).subtracted(QRegion(inside));
    for (const QRect& part : margins) {
        painter.fillRect(part, kMargin);
    }
    DrawScene(painter, form_.SceneImage(), kShown, fit);
    if (const auto ring = form_.SceneRing()) {
        // As the simulation window rings it, scaled, its pens never thinner than there.
        const double f = fit.factor;
        const QRectF disc(fit.place.left() + ring->left() * f, fit.place.top() + ring->top() * f,
                          ring->width() * f, ring->height() * f);
        const QRectF around = disc.adjusted(-5 * f, -5 * f, 5 * f, 5 * f);
        const double pen = std::max(1.0, f);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setClipRect(fit.place);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::black, 4 * pen));
        painter.drawEllipse(around);
        painter.setPen(QPen(Qt::white, 2 * pen));
        painter.drawEllipse(around);
    }
    ++repaints_;
    paintNs_ = clock.nsecsElapsed();
}

void WorldView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    if (const auto at = Fit().ScenePoint(event->position())) {
        // Through the simulation window, as a click there goes.
        form_.ClickScene(*at);
    }
    event->accept();
}

}  // namespace tirhan::ui
