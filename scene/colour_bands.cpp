#include "scene/colour_bands.h"

#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>
#include <QPolygonF>
#include <QValueAxis>

#include "scene/palette.h"

namespace tirhan {

namespace {

// Under the chart's grid (Qt Charts stacks the plot area's background at 0, its shades, grid,
// axes and series above), over the chart's background.
constexpr qreal kBandsZ = 0.5;

// The faint colour of a band of the branch left behind: its hue, paler.
QColor FaintBand(QColor colour) {
    return QColor::fromHsv(colour.hsvHue(), colour.hsvSaturation() / 3,
                           255 - (255 - colour.value()) / 3);
}

}  // namespace

ColourBands::ColourBands(QChart* chart, QLineSeries* topEdge, const ColourEdges& own,
                         const ColourEdges& branch)
    : QGraphicsItem(chart), chart_(chart), topEdge_(topEdge), own_(own), branch_(branch) {
    setZValue(kBandsZ);
    setFlag(ItemClipsToShape);
}

// The branch left behind first, paler: it shows where the run's own bands do not reach.
void ColourBands::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    painter->save();
    painter->setClipRect(boundingRect());
    // Drawn as lines and smoothed (an SVG), bands without an edge show hairlines of the
    // white between them: there each band carries an edge of its own colour.
    const bool vector = painter->paintEngine()->type() == QPaintEngine::SVG;
    painter->setPen(Qt::NoPen);
    Paint(painter, branch_, true, vector);
    Paint(painter, own_, false, vector);
    painter->restore();
}

void ColourBands::Paint(QPainter* painter, const ColourEdges& edges, bool faint, bool vector) {
    const QList<QPointF>& top = edges[kObservedColors - 1];
    if (top.size() < 2) {
        return;
    }
    QList<QPointF> lower;
    for (const QPointF& p : top) {
        lower.append(chart_->mapToPosition(QPointF(p.x(), 0), topEdge_));
    }
    QPolygonF band;
    for (int colour = 0; colour < kObservedColors; ++colour) {
        QList<QPointF> upper;
        for (const QPointF& p : edges[static_cast<std::size_t>(colour)]) {
            upper.append(chart_->mapToPosition(p, topEdge_));
        }
        band.clear();
        band << upper;
        for (auto it = lower.crbegin(); it != lower.crend(); ++it) {
            band << *it;
        }
        const QColor fill(PaletteColor(colour));
        const QColor shown = faint ? FaintBand(fill) : fill;
        painter->setBrush(shown);
        if (vector) {
            painter->setPen(QPen(shown, 0.8));
        }
        painter->drawPolygon(band);
        lower = std::move(upper);
    }
}

QRectF ColourKey::boundingRect() const {
    const QRectF plot = chart_->plotArea();
    return QRectF(plot.right() + kGap, plot.top() - kRoom / 2.0, kRoom - kGap,
                  plot.height() + kRoom);
}

void ColourKey::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    const QRectF plot = chart_->plotArea();
    const qreal row = plot.height() / kObservedColors;
    const qreal left = plot.right() + kGap;
    painter->save();
    painter->setPen(Qt::NoPen);
    for (int c = 0; c < kObservedColors; ++c) {
        painter->setBrush(QColor(PaletteColor(c)));
        painter->drawRect(QRectF(left, plot.bottom() - (c + 1) * row, kStrip, row));
    }
    QFont font = chart_->axes(Qt::Vertical).front()->labelsFont();
    font.setPointSizeF(font.pointSizeF() - 1);
    painter->setFont(font);
    painter->setPen(QColor(60, 60, 60));
    const QFontMetricsF metrics(font);
    for (const int c : {0, 12, 24, 36, 47}) {
        const qreal centre = plot.bottom() - (c + 0.5) * row;
        painter->drawText(QRectF(left + kStrip + 2, centre - metrics.height() / 2,
                                 kRoom - kGap - kStrip - 2, metrics.height()),
                          Qt::AlignLeft | Qt::AlignVCenter, QString::number(c));
    }
    painter->restore();
}

}  // namespace tirhan
