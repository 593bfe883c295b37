// The simulation window's small controls over the scene: the five setting bars with their
// buttons "Закончить настройку", the feeding box with "Покормить!" and the palette button
// "Закончить просмотр".
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include "sim/start_input.h"
#include "ui/main_window.h"
#include "ui/paint_box.h"
#include "ui/program.h"

namespace tirhan::ui {

void TForm1::CreateControls() {
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(client);
    paintBox1_ = new PaintBox(program_.scene.Image(), client);
    paintBox1_->popup = popupMenu1_;

    auto bar = [client](int number) {
        auto* b = new QScrollBar(Qt::Horizontal, client);
        b->setObjectName(QStringLiteral("ScrollBar%1").arg(number));
        b->setGeometry(0, 0, 121, 16);
        b->setFocusPolicy(Qt::NoFocus);
        b->setSingleStep(1);
        b->setPageStep(1);
        b->setRange(0, 100);
        b->hide();
        return b;
    };
    auto button = [this, client](int number, const char* caption, int left,
                                 void (TForm1::*handler)()) {
        auto* b = new QPushButton(QString::fromUtf8(caption), client);
        b->setObjectName(QStringLiteral("Button%1").arg(number));
        b->setGeometry(left, 0, 129, 17);
        b->hide();
        connect(b, &QPushButton::clicked, this, handler);
        return b;
    };
    for (int k = 1; k <= 5; ++k) {
        bars_[k] = bar(k);
    }
    buttons_[1] = button(1, "Закончить настройку", 120, &TForm1::Button1Click);
    buttons_[2] = button(2, "Покормить!", 120, &TForm1::Button2Click);
    buttons_[3] = button(3, "Закончить настройку", 120, &TForm1::Button3Click);
    buttons_[4] = button(4, "Закончить настройку", 120, &TForm1::Button4Click);
    buttons_[5] = button(5, "Закончить настройку", 120, &TForm1::Button5Click);
    buttons_[6] = button(6, "Закончить настройку", 120, &TForm1::Button6Click);
    buttons_[7] = button(7, "Закончить просмотр", 144, &TForm1::Button7Click);

    edit1_ = new QLineEdit(QStringLiteral("0"), client);
    edit1_->setObjectName(QStringLiteral("Edit1"));
    edit1_->setGeometry(0, 0, 121, 17);
    edit1_->hide();
}

QScrollBar* TForm1::ScrollBar(int number) const {
    return number >= 1 && number <= 5 ? bars_[number] : nullptr;
}

QPushButton* TForm1::Button(int number) const {
    return number >= 1 && number <= 7 ? buttons_[number] : nullptr;
}

QWidget* TForm1::PaintBox1() const {
    return paintBox1_;
}

void TForm1::OpenSetting(int bar, int maximum, int position) {
    bars_[bar]->setMaximum(maximum);
    bars_[bar]->setValue(position);  // a position outside the range goes to the nearer end
    const int button = bar == 1 ? 1 : bar + 1;
    bars_[bar]->show();
    bars_[bar]->raise();
    buttons_[button]->show();
    buttons_[button]->raise();
}

void TForm1::N9Click() {
    OpenSetting(1, 100, 100 - program_.world.FoodPeriod);
}

void TForm1::N27Click() {
    const World& w = program_.world;
    if (w.MaxSize < 3) {
        ShowRefusal(*program_.dialogs, this,
                    QStringLiteral("Максимальный размер Чудиков меньше 3: "
                                   "аппетит Чудиков настроить нельзя!"));
        return;
    }
    OpenSetting(2, w.MaxSize - 3, w.CreatureAppetite - 1);
}

void TForm1::N25Click() {
    OpenSetting(3, 29, 29 - program_.world.MonsterAppetite);
}

void TForm1::N35Click() {
    OpenSetting(4, 9, program_.world.MutationAmplitude - 1);
}

void TForm1::N37Click() {
    OpenSetting(5, 4000, program_.world.StarveTime / 10 - 2);
}

void TForm1::Button1Click() {
    bars_[1]->hide();
    buttons_[1]->hide();
    program_.world.FoodPeriod = WrapWord(100 - bars_[1]->value());
}

void TForm1::Button3Click() {
    bars_[2]->hide();
    buttons_[3]->hide();
    program_.world.CreatureAppetite = WrapWord(bars_[2]->value() + 1);
}

void TForm1::Button4Click() {
    bars_[3]->hide();
    buttons_[4]->hide();
    program_.world.MonsterAppetite = WrapWord(29 - bars_[3]->value());
}

void TForm1::Button5Click() {
    bars_[4]->hide();
    buttons_[5]->hide();
    program_.world.MutationAmplitude = WrapWord(bars_[4]->value() + 1);
}

void TForm1::Button6Click() {
    bars_[5]->hide();
    buttons_[6]->hide();
    program_.world.StarveTime = WrapWord(bars_[5]->value() * 10 + 20);
}

void TForm1::N10Click() {
    buttons_[2]->show();
    buttons_[2]->raise();
    edit1_->setText(QString::number(program_.world.FoodStock));
    edit1_->show();
    edit1_->raise();
    edit1_->setFocus();
}

void TForm1::Button2Click() {
    World& w = program_.world;
    const std::optional<std::int32_t> amount = ParseWholeNumber(edit1_->text().toStdString());
    QString refusal;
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
    edit1_->hide();
    buttons_[2]->hide();
}

void TForm1::N38Click() {
    buttons_[7]->show();
    buttons_[7]->raise();
    program_.world.ShowPalette = 1;
}

void TForm1::Button7Click() {
    buttons_[7]->hide();
    program_.world.ShowPalette = 0;
}

}  // namespace tirhan::ui
