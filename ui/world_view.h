// The world as the observation window shows it: the simulation window's own scene (the picture
// it composed, shared, never composed again here) with the ring around the selected creature,
// scaled to the view with its shape kept, pixel for pixel at a whole factor and smoothed between
// whole factors. A left click selects as a click on the simulation window does.
//
// Owns: nothing but its paint costs. Touches: the simulation window (its scene, ring and click).
#pragma once

#include <QImage>
#include <QPoint>
#include <QRectF>
#include <QSize>
#include <QWidget>
#include <cstdint>
#include <optional>

class QPainter;

namespace tirhan::ui {

class TForm1;

// How a scene of `scene` pixels fits a view of `view` pixels: the factor and the scene's place.
struct SceneFit {
    double factor = 1;
    QRectF place;
    // Whether the factor is whole (then every scene pixel is a square of pixels, not smoothed).
    bool whole = true;

    // The scene pixel under a view point, if the point lies on the scene.
    std::optional<QPoint> ScenePoint(QPointF viewPoint) const;
};
// A factor just above a whole one (by up to this share) is taken down to it: a sharp picture a
// little smaller rather than a smoothed one that fills the view.
inline constexpr double kWholeFactorSlack = 0.06;
SceneFit FitScene(QSize scene, QSize view);

// Draws the top `shown` rows and columns of `scene` into `fit.place`, smoothed unless the factor
// is whole, in bands of at most kBandRows rows: Qt spreads a smoothed picture of more rows over
// worker threads, which at a view's size costs several times the processor time of drawing it on
// one. Every row comes out as one drawImage of the whole picture draws it.
inline constexpr int kBandRows = 64;
void DrawScene(QPainter& painter, const QImage& scene, QSize shown, const SceneFit& fit);

class WorldView : public QWidget {
public:
    // The part of the scene that the simulation window shows (its top 460 rows).
    static constexpr QSize kShown{639, 460};
    static constexpr QSize kLeast{160, 115};

    WorldView(TForm1& form, QWidget* parent);

    // Repaints (with the window's next paint) when the simulation window has shown a scene since
    // the view last painted. Returns whether it will.
    bool ShowIfNew();
    // Repaints with the window's next paint.
    void ShowNow();

    SceneFit Fit() const { return FitScene(kShown, size()); }
    // What the latest repaint cost, in nanoseconds, and how many repaints there have been.
    qint64 PaintNs() const { return paintNs_; }
    int Repaints() const { return repaints_; }

    QSize sizeHint() const override { return kShown; }
    QSize minimumSizeHint() const override { return kLeast; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    TForm1& form_;
    std::uint64_t paintedScene_ = 0;  // the simulation window's count of scenes at the last paint
    qint64 paintNs_ = 0;
    int repaints_ = 0;
};

}  // namespace tirhan::ui
