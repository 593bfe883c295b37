// The survival-curve dialog "Устанрвка выживания Чудиков.": three vertical bars set the curve's
// height at the left end, at the break and at the right end, a horizontal bar sets the break;
// the picture shows the curve as two black lines over the 48 colour bands.
//
// Owns: its bars and picture. Touches: the world's curve and its survival lines.
#pragma once

#include <QImage>
#include <QWidget>

#include "sim/world.h"

class QLabel;
class QPushButton;
class QScrollBar;

namespace tirhan::ui {

class TForm3 : public QWidget {
    Q_OBJECT
public:
    // Shows and sets the world's survival curve.
    explicit TForm3(World& world);

    // "Интенсивность тирхана...": shows the dialog; when it is already shown, only raises it.
    void ShowDialog();

    void FormShow();          // the bars take the stored curve
    void ScrollBar2Change();  // any bar moved: redraw
    void DrawGrab();          // the picture from the bars' positions
    void Button1Click();  // "Закончить настройку": store, derive the lines, hide

    QScrollBar* ScrollBar(int number) const;            // ScrollBar1..ScrollBar4
    const QImage& Picture() const { return picture_; }  // Image2's surface, 288 x 81

protected:
    void keyPressEvent(QKeyEvent* event) override;  // FormKeyDown: Alt+F4 is swallowed
    void closeEvent(QCloseEvent* event) override;   // no way out but the button

private:
    World& world_;
    QImage background_;  // Image1: the 48 colour bands
    QImage picture_;     // Image2
    QLabel* image2_ = nullptr;
    QScrollBar* bars_[5] = {};
    QPushButton* button1_ = nullptr;
};

}  // namespace tirhan::ui
