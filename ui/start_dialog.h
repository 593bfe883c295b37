// The start dialog "Ввод...": how many creatures of each colour, the food, the maximum size and
// strict halving; it seeds a world, loads a planet, opens the help page or the about box. It is
// the program's main window: closing it ends the program.
//
// Owns: its fields, swatches and buttons.
// Touches: the world (its asset folder and a new world), the sound cues (set up and closed
// here), the dialog seam, the simulation window (a new world starts and shows there) and the
// about box.
#pragma once

#include <QString>
#include <QWidget>
#include <array>

#include "scene/sound.h"
#include "sim/world.h"
#include "ui/platform.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tirhan::ui {

class TAboutBox;
class TForm1;

class TForm2 : public QWidget {
    Q_OBJECT
public:
    TForm2(World& world, SoundCues& sound, Dialogs& dialogs, const QString& programPath,
           TForm1& window, TAboutBox& aboutBox);

    // The creation step: the asset folder and sound set-up, then the colour swatches.
    void FormCreate();

    void Button1Click();  // "Оk": the checks, then seeding
    void Button2Click();  // "Отмена"
    void Button3Click();  // "Помощь"
    void Button4Click();  // "О программе"
    void Button5Click();  // "Загрузка из файла..."

    // Edit1..Edit50 by number: 1..16 colours 0..15, 17 food, 18 maximum size, 19..34 colours
    // 16..31, 35..50 colours 32..47.
    QLineEdit* Edit(int number) const;
    QCheckBox* CheckBox1() const { return checkBox1_; }
    // The swatch columns Image1..Image3 (16 x 256 each).
    const QImage& Swatches(int column) const;

signals:
    // Emitted when the dialog closes: the program ends.
    void closed();

protected:
    // Edit19KeyPress, and the fields' whole text selected when they take the keyboard.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;  // FormClose

private:
    World& world_;
    SoundCues& sound_;
    Dialogs& dialogs_;
    QString programPath_;
    TForm1& window_;
    TAboutBox& aboutBox_;
    std::array<QLineEdit*, 51> edits_{};  // index = the edit's number; 0 unused
    std::array<QImage, 3> swatches_;
    std::array<QLabel*, 3> swatchLabels_{};
    QCheckBox* checkBox1_ = nullptr;
    bool placed_ = false;  // centred at the first showing
};

}  // namespace tirhan::ui
