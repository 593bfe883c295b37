// The simulation window's small controls over the scene: the five setting bars with their
// buttons "Закончить настройку", the feeding box with "Покормить!" and the palette button
// "Закончить просмотр".
#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include "sim/settings.h"
#include "sim/start_input.h"
#include "ui/main_window.h"
#include "ui/paint_box.h"
#include "ui/program.h"

namespace tirhan::ui {

namespace {

// The button "Закончить настройку" of each bar.
constexpr int ButtonOfBar(int bar) {
    // The bars' buttons are 1 and 3 to 6, because 2 feeds: bar 3, for one, is closed by button 4.
    return bar == 1 ? 1 : bar + 1;
}

}  // namespace

// Builds the paint box first and the controls after it on the same parent, so that they lie above
// the scene. Everything but the paint box starts hidden and is shown by the menu handlers below.
// popupMenu1_ has to be set before this runs, as its value is taken here.
void TForm1::CreateControls() {
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(client);
    paintBox1_ = new PaintBox(program_.scene.Image(), client);
    paintBox1_->popup = popupMenu1_;
    paintBox1_->leftClick = [this](QPoint at) { SelectAt(at); };

    auto bar = [client](int number) {
        auto* b = new QScrollBar(Qt::Horizontal, client);
        b->setObjectName(QStringLiteral("ScrollBar%1").arg(number));
        b->setGeometry(0, 0, 121, 16);
        b->setFocusPolicy(Qt::NoFocus);
        b->setSingleStep(1);
        b->setPageStep(1);
        // A first range only: OpenSetting replaces the maximum at each opening, while the minimum
        // stays 0.
        b->setRange(0, 100);
        b->hide();
        return b;
    };
    auto button = [this, client](int number, const char* caption, int left,
                                 void (TForm1::*handler)()) {
        auto* b = new QPushButton(QString::fromUtf8(caption), client);
        b->setObjectName(QStringLiteral("Button%1").arg(number));
        // Bar, button and label stand in one row: a bar is 121 wide from 0, its button runs from
        // 120 to 249, and the label starts at 249.
        b->setGeometry(left, 0, 129, 17);
        b->hide();
        connect(b, &QPushButton::clicked, this, handler);
        return b;
    };
    for (int k = 1; k <= 5; ++k) {
        bars_[k] = bar(k);
        auto* label = new QLabel(client);
        label->setObjectName(QStringLiteral("SettingLabel%1").arg(k));
        label->setAutoFillBackground(true);
        label->setContentsMargins(2, 0, 2, 0);
        label->move(249, 0);
        label->hide();
        settingLabels_[k] = label;
        connect(bars_[k], &QScrollBar::valueChanged, this, [this, k] { ShowSettingValue(k); });
    }
    buttons_[1] = button(1, "Закончить настройку", 120, &TForm1::Button1Click);
    buttons_[2] = button(2, "Покормить!", 120, &TForm1::Button2Click);
    buttons_[3] = button(3, "Закончить настройку", 120, &TForm1::Button3Click);
    buttons_[4] = button(4, "Закончить настройку", 120, &TForm1::Button4Click);
    buttons_[5] = button(5, "Закончить настройку", 120, &TForm1::Button5Click);
    buttons_[6] = button(6, "Закончить настройку", 120, &TForm1::Button6Click);
    buttons_[7] = button(7, "Закончить просмотр", 144, &TForm1::Button7Click);

    // One font for the captions of the small buttons, the largest in which each fits whole.
    QList<QPair<QString, QSize>> captions;
    for (int k = 1; k <= 7; ++k) {
        captions.append({buttons_[k]->text(), buttons_[k]->size()});
    }
    const QFont buttonFont = FontFittingCaptions(font(), captions);
    for (int k = 1; k <= 7; ++k) {
        buttons_[k]->setFont(buttonFont);
    }
    for (int k = 1; k <= 5; ++k) {
        settingLabels_[k]->setFont(buttonFont);  // small, clear of the statistics at x 389
    }

    edit1_ = new QLineEdit(QStringLiteral("0"), client);
    edit1_->setObjectName(QStringLiteral("Edit1"));
    edit1_->setGeometry(0, 0, 121, 17);
    edit1_->hide();
    edit1_->installEventFilter(this);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    // Qt first asks the focused widget, by ShortcutOverride, whether it wants a key for itself. A
    // line edit accepts its editing keys, which would keep a menu shortcut on the same keys from
    // running. The type is tested before the cast, which holds only for key events.
    if (watched == edit1_ && event->type() == QEvent::ShortcutOverride &&
        IsMenuShortcut(*static_cast<QKeyEvent*>(event))) {
        event->ignore();  // not the box's: the shortcut runs its command
        // True keeps the event from the box, which could otherwise accept it after all.
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

QScrollBar* TForm1::ScrollBar(int number) const {
    // Null for a number outside 1 to 5; the methods below index the array directly and need a
    // valid one.
    return number >= 1 && number <= 5 ? bars_[number] : nullptr;
}

QLabel* TForm1::SettingLabel(int number) const {
    return number >= 1 && number <= 5 ? settingLabels_[number] : nullptr;
}

QPushButton* TForm1::Button(int number) const {
    return number >= 1 && number <= 7 ? buttons_[number] : nullptr;
}

QWidget* TForm1::PaintBox1() const {
    return paintBox1_;
}

void TForm1::OpenSetting(int bar, int maximum, int position) {
    // Range before value: setValue clamps to the current maximum, so under an old maximum of 20 a
    // position of 35 would be cut to 20.
    bars_[bar]->setMaximum(maximum);
    bars_[bar]->setValue(position);  // a position outside the range goes to the nearer end
    const int button = ButtonOfBar(bar);
    bars_[bar]->show();
    bars_[bar]->raise();
    buttons_[button]->show();
    buttons_[button]->raise();
    // setValue is silent when the position does not change, so the label is brought up to date
    // here in any case.
    ShowSettingValue(bar);
    settingLabels_[bar]->show();
    settingLabels_[bar]->raise();
}

void TForm1::ShowSettingValue(int bar) {
    QLabel* label = settingLabels_[bar];
    label->setText(QStringLiteral("%1: %2")
                       .arg(QString::fromUtf8(SettingBarOf(bar).label))
                       .arg(SettingBarValue(bar, bars_[bar]->value())));
    // The width follows the new text, since no layout sizes the label; the height then goes back
    // to 17, that of the buttons.
    label->adjustSize();
    label->resize(label->width(), 17);
}

void TForm1::FinishSetting(int bar, Word& value) {
    bars_[bar]->hide();
    buttons_[ButtonOfBar(bar)]->hide();
    settingLabels_[bar]->hide();
    // The hidden bar still holds its position. It is turned into the same value the label showed,
    // and only now does the world receive it.
    value = WrapWord(SettingBarValue(bar, bars_[bar]->value()));
}

void TForm1::OpenSettingBar(int bar, Word value) {
    OpenSetting(bar, SettingBarMaximum(bar, program_.world), SettingBarPosition(bar, value));
}

void TForm1::N9Click() {
    OpenSettingBar(kFoodPeriodBar, program_.world.FoodPeriod);
}

void TForm1::N27Click() {
    const World& w = program_.world;
    // With a negative maximum the bar would have no position from 0 up, and Qt would lower its
    // minimum too, which nothing here raises again.
    if (SettingBarMaximum(kCreatureAppetiteBar, w) < 0) {
        ShowRefusal(*program_.dialogs, this,
                    QString::fromUtf8(kCreatureAppetiteRefusal.data(),
                                      static_cast<qsizetype>(kCreatureAppetiteRefusal.size())));
        return;
    }
    OpenSettingBar(kCreatureAppetiteBar, w.CreatureAppetite);
}

void TForm1::N25Click() {
    OpenSettingBar(kMonsterAppetiteBar, program_.world.MonsterAppetite);
}

void TForm1::N35Click() {
    OpenSettingBar(kMutationAmplitudeBar, program_.world.MutationAmplitude);
}

void TForm1::N37Click() {
    OpenSettingBar(kStarveTimeBar, program_.world.StarveTime);
}

void TForm1::Button1Click() {
    // Bar number and field must be the pair that the opening handler used, here N9Click's; the
    // same goes for the four handlers below.
    FinishSetting(1, program_.world.FoodPeriod);
}

void TForm1::Button3Click() {
    FinishSetting(2, program_.world.CreatureAppetite);
}

void TForm1::Button4Click() {
    FinishSetting(3, program_.world.MonsterAppetite);
}

void TForm1::Button5Click() {
    FinishSetting(4, program_.world.MutationAmplitude);
}

void TForm1::Button6Click() {
    FinishSetting(5, program_.world.StarveTime);
}

void TForm1::N10Click() {
    buttons_[2]->show();
    buttons_[2]->raise();
    edit1_->setText(QString::number(program_.world.FoodStock));
    edit1_->show();
    edit1_->raise();
    edit1_->setFocus();
    edit1_->selectAll();  // typing replaces the shown stock
}

void TForm1::Button2Click() {
    World& w = program_.world;
    const std::optional<std::int32_t> amount = ParseWholeNumber(edit1_->text().toStdString());
    QString refusal;
    // 60000 is the most that feeding may bring the stock to: at 59990, 10 is accepted and 11 is
    // not. Subtracting from the limit instead of adding to the amount avoids overflow.
    if (!amount) {
        refusal = QStringLiteral("Неверный формат числа!");
    } else if (*amount > 60000 - static_cast<int>(w.FoodStock)) {
        refusal = QStringLiteral("Слишком много еды!");
    }
    if (!refusal.isEmpty()) {
        ShowRefusal(*program_.dialogs, this, refusal);
    } else {
        // A negative amount takes food away, down to an empty bottom.
        const std::int64_t stock = std::int64_t{w.FoodStock} + *amount;
        w.FoodStock = static_cast<Word>(stock < 0 ? 0 : stock);
    }
    // Reached after a refusal as well, so another try starts from a newly opened box.
    edit1_->hide();
    buttons_[2]->hide();
}

void TForm1::N38Click() {
    buttons_[7]->show();
    buttons_[7]->raise();
    // Button and switch change together, here and in Button7Click; the switch set without the
    // button would leave the user no button to clear it.
    program_.world.ShowPalette = 1;
}

void TForm1::Button7Click() {
    buttons_[7]->hide();
    program_.world.ShowPalette = 0;
}

}  // namespace tirhan::ui
