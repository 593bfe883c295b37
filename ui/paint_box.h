// The simulation window's visible drawing surface.
#pragma once

#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QWidget>

namespace tirhan::ui {

// The visible drawing surface: it shows the top 460 rows of the off-screen scene and has no
// drawing of its own. A right click opens the pop-up menu.
class PaintBox : public QWidget {
public:
    PaintBox(const QImage& scene, QWidget* parent) : QWidget(parent), scene_(scene) {
        setObjectName(QStringLiteral("PaintBox1"));
        setAttribute(Qt::WA_OpaquePaintEvent);
        setGeometry(0, 0, 639, 461);
    }
    QMenu* popup = nullptr;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(QPoint(0, 0), scene_, QRect(0, 0, 639, 460));
    }
    void contextMenuEvent(QContextMenuEvent* event) override {
        if (popup != nullptr) {
            popup->popup(event->globalPos());
        }
    }

private:
    const QImage& scene_;
};

}  // namespace tirhan::ui
