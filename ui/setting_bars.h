// The simulation window's small controls over the scene at work: the five setting bars, each
// with its label (the setting and the value the bar stands for) and its button "Закончить
// настройку", which stores the value; the feeding box with "Покормить!"; the palette button
// "Закончить просмотр".
//
// Owns: what the controls do (the widgets are the window's).
// Touches: the world's five settings, its food stock and its palette switch, the dialog seam (a
// refused input), and the window's bars, labels, buttons and feeding box.
#pragma once

#include <QObject>

#include "sim/world.h"
#include "ui/platform.h"

namespace tirhan::ui {

class TForm1;

class SettingBars : public QObject {
    Q_OBJECT
public:
    SettingBars(World& world, Dialogs& dialogs, TForm1& window);

    // Opens bar 1..5 (sim/settings.h) at the position of the world's value, with the bar's range
    // for this world; the creature appetite's bar is refused when the maximum size leaves it no
    // range.
    void OpenBar(int bar);
    // The feeding box, showing the food stock, and its button.
    void OpenFeeding();
    // The palette strip and its button.
    void OpenPalette();

    // The bars' buttons "Закончить настройку" (1 and 3..6), the feeding button "Покормить!" (2)
    // and the palette button "Закончить просмотр" (7).
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Button7Click();

private:
    void OpenSetting(int bar, int maximum, int position);
    // The label beside a bar's button: the setting's name and the value the bar now stands for.
    void ShowSettingValue(int bar);
    // A bar's button: hides the bar, its button and its label, and stores the bar's value.
    void FinishSetting(int bar, Word& value);
    // The world's value that bar 1..5 edits.
    Word& ValueOf(int bar);

    World& world_;
    Dialogs& dialogs_;
    TForm1& window_;
};

}  // namespace tirhan::ui
