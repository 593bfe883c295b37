// The palette of the 48 colour classes drawn large, each swatch with its number, so that a class
// can name a colour by it: one row of 48 where the numbers fit, else two rows of 24.
#pragma once

#include <QWidget>

namespace tirhan::ui {

class PaletteView : public QWidget {
    Q_OBJECT
public:
    explicit PaletteView(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // How many swatches a row holds at the present width: 48 or 24.
    int Columns() const;
    // Where the swatch of a colour class lies.
    QRect SwatchRect(int colour) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    // Two rows when one does not give the numbers room.
    void resizeEvent(QResizeEvent* event) override;

private:
    int NumberWidth() const;
};

}  // namespace tirhan::ui
