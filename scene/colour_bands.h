// The colours chart's own drawing: each colour's band between its upper edge and the one below
// (painted as polygons under the chart's grid: 48 area series would cost tens of milliseconds a
// redraw), and the key of the palette right of the plot area.
#pragma once

#include <QChart>
#include <QGraphicsItem>
#include <QLineSeries>
#include <QList>
#include <QPointF>
#include <array>

#include "observe/observation.h"

namespace tirhan {

// The upper edge of each colour's band at each drawn moment.
using ColourEdges = std::array<QList<QPointF>, kObservedColors>;

// Each colour's band of the colours chart, between its own upper edge and the one below, in the
// palette's colours, clipped to the plot area; the branch left behind paler, under the run's own.
// The edges are those of the chart's own and branch lines, mapped by the top edge's axes.
class ColourBands : public QGraphicsItem {
public:
    ColourBands(QChart* chart, QLineSeries* topEdge, const ColourEdges& own,
                const ColourEdges& branch);

    // The plot area has moved or changed its size.
    void Moved() { prepareGeometryChange(); }

    QRectF boundingRect() const override { return chart_->plotArea(); }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override;

private:
    void Paint(QPainter* painter, const ColourEdges& edges, bool faint, bool vector);

    QChart* chart_;
    QLineSeries* topEdge_;
    const ColourEdges& own_;
    const ColourEdges& branch_;
};

// The key of the colours chart: the palette as a strip right of the plot area, colour 0 at the
// bottom as its band, every twelfth colour numbered.
class ColourKey : public QGraphicsItem {
public:
    static constexpr qreal kGap = 6, kStrip = 9;
    // The room right of the plot area the key needs.
    static constexpr int kRoom = 36;

    explicit ColourKey(QChart* chart) : QGraphicsItem(chart), chart_(chart) {}

    void Moved() { prepareGeometryChange(); }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override;

private:
    QChart* chart_;
};

}  // namespace tirhan
