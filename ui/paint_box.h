// The simulation window's visible drawing surface.
#pragma once

#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <functional>
#include <optional>

namespace tirhan::ui {

// The visible drawing surface: it shows the top 460 rows of the off-screen scene and, over them,
// the ring around the selected creature (the scene itself, and so a saved picture, has none). A
// right click opens the pop-up menu; a left click goes to `leftClick`.
class PaintBox : public QWidget {
public:
    PaintBox(const QImage& scene, QWidget* parent) : QWidget(parent), scene_(scene) {
        setObjectName(QStringLiteral("PaintBox1"));
        setAttribute(Qt::WA_OpaquePaintEvent);
        setGeometry(0, 0, 639, 461);
    }
    QMenu* popup = nullptr;
    std::function<void(QPoint)> leftClick;

    // The disc to ring (scene pixels), or none.
    void SetRing(std::optional<QRect> disc) { ring_ = disc; }
    std::optional<QRect> Ring() const { return ring_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(QPoint(0, 0), scene_, QRect(0, 0, 639, 460));
        if (ring_) {
            // White inside black, a little outside the disc: seen on the sky and the water alike.
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(Qt::black, 4));
            painter.drawEllipse(QRectF(*ring_).adjusted(-5, -5, 5, 5));
            painter.setPen(QPen(Qt::white, 2));
            painter.drawEllipse(QRectF(*ring_).adjusted(-5, -5, 5, 5));
        }
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && leftClick) {
            leftClick(event->position().toPoint());
            event->accept();
            return;
        }
        QWidget::mousePressEvent(event);
    }
    void contextMenuEvent(QContextMenuEvent* event) override {
        if (popup != nullptr) {
            popup->popup(event->globalPos());
        }
    }

private:
    const QImage& scene_;
    std::optional<QRect> ring_;
};

}  // namespace tirhan::ui
