/*
 * Draws the colour classes as a grid of numbered swatches across the widget's width. The width and
 * the enlarged bold font decide between one row and two, a resize then fixes the height to match,
 * and painting places each swatch by the same column count.
 */
#include "ui/palette_view.h"

#include <QPainter>

#include "scene/palette.h"

namespace tirhan::ui {

namespace {

constexpr int kRowHeight = 44;

// Black numbers on the light colours, white on the dark ones.
QColor NumberColour(QRgb fill) {
    // The weights add up to 1000, so the result stays within 0 to 255: pure green gives 149, pure
    // red 76.
    const int light = (qRed(fill) * 299 + qGreen(fill) * 587 + qBlue(fill) * 114) / 1000;
    return light >= 140 ? QColor(Qt::black) : QColor(Qt::white);
}

}  // namespace

PaletteView::PaletteView(QWidget* parent) : QWidget(parent) {
    QFont bold = font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.25);
    setFont(bold);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

int PaletteView::NumberWidth() const {
    return fontMetrics().horizontalAdvance(QStringLiteral("47")) + 6;
}

int PaletteView::Columns() const {
    return width() >= kPaletteSize * NumberWidth() ? kPaletteSize : kPaletteSize / 2;
}

QSize PaletteView::sizeHint() const {
    return {kPaletteSize * NumberWidth(), kRowHeight};
}

QSize PaletteView::minimumSizeHint() const {
    return {kPaletteSize / 2 * NumberWidth(), kRowHeight};
}

QRect PaletteView::SwatchRect(int colour) const {
    const int columns = Columns();
    const int row = colour / columns;
    const int column = colour % columns;
    // Neighbours share a rounded edge, so no gap is left: 1000 pixels in 24 columns give 0 to 41,
    // then 41 to 83.
    const int left = column * width() / columns;
    const int right = (column + 1) * width() / columns;
    return {left, row * kRowHeight, right - left, kRowHeight};
}

void PaletteView::resizeEvent(QResizeEvent*) {
    const int rows = kPaletteSize / Columns();
    // Columns() depends on the width alone, so the resize caused here changes nothing further.
    if (height() != rows * kRowHeight) {
        setFixedHeight(rows * kRowHeight);
    }
}

void PaletteView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    for (int c = 0; c < kPaletteSize; ++c) {
        const QRect swatch = SwatchRect(c);
        const QRgb fill = PaletteColor(c);
        painter.fillRect(swatch, QColor(fill));
        painter.setPen(NumberColour(fill));
        painter.drawText(swatch, Qt::AlignCenter, QString::number(c));
    }
}

}  // namespace tirhan::ui
