// The setting bars, the feeding box and the palette button at work.
#include "ui/setting_bars.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include "scene/translate.h"
#include "sim/settings.h"
#include "sim/start_input.h"
#include "ui/main_window.h"

namespace tirhan::ui {

namespace {

// The button "Закончить настройку" of each bar.
constexpr int ButtonOfBar(int bar) {
    // Button 2 belongs to the feeding box, so the bars after the first skip it: bar 1 has button
    // 1, bar 2 button 3, bar 5 button 6.
    return bar == 1 ? 1 : bar + 1;
}

}  // namespace

SettingBars::SettingBars(World& world, Dialogs& dialogs, TForm1& window)
    : world_(world), dialogs_(dialogs), window_(window) {
    for (int k = 1; k <= 5; ++k) {
        // The window's bars and buttons must exist by now, since they are looked up here to be
        // connected.
        connect(window_.ScrollBar(k), &QScrollBar::valueChanged, this,
                [this, k] { ShowSettingValue(k); });
    }
    void (SettingBars::*const handlers[])() = {
        &SettingBars::Button1Click, &SettingBars::Button2Click, &SettingBars::Button3Click,
        &SettingBars::Button4Click, &SettingBars::Button5Click, &SettingBars::Button6Click,
        &SettingBars::Button7Click};
    for (int k = 1; k <= 7; ++k) {
        connect(window_.Button(k), &QPushButton::clicked, this, handlers[k - 1]);
    }
}

void SettingBars::OpenSetting(int bar, int maximum, int position) {
    // The maximum goes first because setValue clamps to the range in force: with 100 left over
    // from before, a position of 150 would end at 100.
    window_.ScrollBar(bar)->setMaximum(maximum);
    window_.ScrollBar(bar)->setValue(
        position);  // a position outside the range goes to the nearer end
    const int button = ButtonOfBar(bar);
    window_.ScrollBar(bar)->show();
    window_.ScrollBar(bar)->raise();
    window_.Button(button)->show();
    window_.Button(button)->raise();
    // Called outright, since the bar sends no valueChanged when it already stood at this position
    // and the label would keep its old text.
    ShowSettingValue(bar);
    window_.SettingLabel(bar)->show();
    window_.SettingLabel(bar)->raise();
}

void SettingBars::ShowSettingValue(int bar) {
    QLabel* label = window_.SettingLabel(bar);
    label->setText(QStringLiteral("%1: %2")
                       .arg(Tr("Settings", SettingBarOf(bar).label))
                       .arg(SettingBarValue(bar, window_.ScrollBar(bar)->value())));
    label->adjustSize();
    label->resize(label->width(), 17);
}

// The only step that writes a bar's setting: until the button is pressed, moving the bar changes
// just the label and the world goes on with the old value.
void SettingBars::FinishSetting(int bar, Word& value) {
    window_.ScrollBar(bar)->hide();
    window_.Button(ButtonOfBar(bar))->hide();
    window_.SettingLabel(bar)->hide();
    value = WrapWord(SettingBarValue(bar, window_.ScrollBar(bar)->value()));
}

void SettingBars::OpenBar(int bar) {
    // A negative maximum would also pull the bar's minimum below 0, and OpenSetting does not set
    // the minimum back.
    if (bar == kCreatureAppetiteBar && SettingBarMaximum(kCreatureAppetiteBar, world_) < 0) {
        ShowRefusal(dialogs_, &window_, Tr("Settings", kCreatureAppetiteRefusal.data()));
        return;
    }
    OpenSetting(bar, SettingBarMaximum(bar, world_), SettingBarPosition(bar, ValueOf(bar)));
}

Word& SettingBars::ValueOf(int bar) {
    switch (bar) {
        case kFoodPeriodBar:
            return world_.FoodPeriod;
        case kCreatureAppetiteBar:
            return world_.CreatureAppetite;
        case kMonsterAppetiteBar:
            return world_.MonsterAppetite;
        case kMutationAmplitudeBar:
            return world_.MutationAmplitude;
        // The starvation time has no case of its own; any number not listed above lands here as
        // well.
        default:
            return world_.StarveTime;
    }
}

void SettingBars::Button1Click() {
    // The literal numbers here and below must pair each bar with the same field as ValueOf, or a
    // bar would open on one setting and store into another.
    FinishSetting(1, world_.FoodPeriod);
}

void SettingBars::Button3Click() {
    FinishSetting(2, world_.CreatureAppetite);
}

void SettingBars::Button4Click() {
    FinishSetting(3, world_.MonsterAppetite);
}

void SettingBars::Button5Click() {
    FinishSetting(4, world_.MutationAmplitude);
}

void SettingBars::Button6Click() {
    FinishSetting(5, world_.StarveTime);
}

void SettingBars::OpenFeeding() {
    window_.Button(2)->show();
    window_.Button(2)->raise();
    window_.Edit1()->setText(QString::number(world_.FoodStock));
    window_.Edit1()->show();
    window_.Edit1()->raise();
    window_.Edit1()->setFocus();
    window_.Edit1()->selectAll();  // typing replaces the shown stock
}

void SettingBars::Button2Click() {
    World& w = world_;
    const std::optional<std::int32_t> amount =
        ParseWholeNumber(window_.Edit1()->text().toStdString());
    QString refusal;
    // The amount is measured against the room left, so no sum can overflow: with 59000 in stock,
    // 1000 is taken and 1001 refused.
    if (!amount) {
        refusal = Tr("SettingBars", "Неверный формат числа!");
    } else if (*amount > 60000 - static_cast<int>(w.FoodStock)) {
        refusal = Tr("SettingBars", "Слишком много еды!");
    }
    if (!refusal.isEmpty()) {
        ShowRefusal(dialogs_, &window_, refusal);
    } else {
        // A negative amount takes food away, down to an empty bottom.
        const std::int64_t stock = std::int64_t{w.FoodStock} + *amount;
        // With 500 in stock, -700 gives -200 and stores 0. The check above keeps the result at
        // 60000 or less.
        w.FoodStock = static_cast<Word>(stock < 0 ? 0 : stock);
    }
    window_.Edit1()->hide();
    window_.Button(2)->hide();
}

void SettingBars::OpenPalette() {
    window_.Button(7)->show();
    window_.Button(7)->raise();
    // Stays set until Button7Click, which clears it as it hides the button.
    world_.ShowPalette = 1;
}

void SettingBars::Button7Click() {
    window_.Button(7)->hide();
    world_.ShowPalette = 0;
}

}  // namespace tirhan::ui
