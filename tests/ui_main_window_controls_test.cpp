// The simulation window TForm1 under the offscreen platform: the setting controls over the scene,
// feeding, clearing the bottom, new velocities and the palette view.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>
#include <vector>

#include "persist/planet_file.h"
#include "sim/simulation.h"
#include "tests/main_window_support.h"
#include "tests/ui_support.h"
#include "ui/about_box.h"
#include "ui/curve_dialog.h"
#include "ui/main_window.h"
#include "ui/program.h"
#include "ui/start_dialog.h"

using namespace tirhan;
using namespace tirhan::ui;
using namespace tirhan::ui::testing;

// Drives the menu commands and overlay controls of the main form and checks both the widgets and
// the `World` fields behind them. Each test builds its own `Harness`, so no world or window
// carries over from one to the next. A slot ending in `_data` fills a table, and Qt Test runs the
// slot of the same name once per row, with `QFETCH` reading the columns by name. The usual path is
// to set up the world, show the form, trigger an item by its name, operate the control and then
// compare the stored field. Tests that look at visibility show the form first, because a child of
// a hidden window never counts as visible.
class MainWindowControlsTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once before the first test. The forms hide and go away many times during
    // the run, and with Qt's default setting the closing of the last window would ask the
    // application to quit.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    // --- Setting controls ----------------------------------------------------------------
    void controlsLayout_data();
    void controlsLayout();
    void smallButtonsShowTheirWholeCaptions();
    void settingControls_data();
    void settingControls();
    void creatureAppetiteRefusedBelowSizeThree_data();
    void creatureAppetiteRefusedBelowSizeThree();

    // --- Feeding, clearing, velocities, palette ------------------------------------------
    void feeding_data();
    void feeding();
    void menuShortcutsWhileTheFeedingBoxHasTheKeyboard_data();
    void menuShortcutsWhileTheFeedingBoxHasTheKeyboard();
    void clearTheBottom();
    void newVelocities();
    void newVelocitiesWithoutCreatures_data();
    void newVelocitiesWithoutCreatures();
    void paletteView();
};

// --- Setting controls ----------------------------------------------------------------------------
void MainWindowControlsTest::controlsLayout_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");

    // The five bars share one rectangle, so two of them open together would cover each other. They
    // span x 0 to 120, and the buttons start at x 120.
    for (int k = 1; k <= 5; ++k) {
        QTest::addRow("ScrollBar%d", k)
            << QStringLiteral("ScrollBar%1").arg(k) << QRect(0, 0, 121, 16) << QString();
    }
    // Numbers 2 and 7 are left out because their captions differ, and 7 also stands further right;
    // they have rows of their own below.
    for (int k : {1, 3, 4, 5, 6}) {
        QTest::addRow("Button%d", k) << QStringLiteral("Button%1").arg(k) << QRect(120, 0, 129, 17)
                                     << QStringLiteral("Закончить настройку");
    }
    QTest::newRow("Button2") << "Button2" << QRect(120, 0, 129, 17) << "Покормить!";
    QTest::newRow("Button7") << "Button7" << QRect(144, 0, 129, 17) << "Закончить просмотр";
    QTest::newRow("Edit1") << "Edit1" << QRect(0, 0, 121, 17) << "0";
}

// One body serves three kinds of widget: the start of the name selects the accessor and the digits
// after it give the number. `ScrollBar3` is cut after 9 characters and `Button3` after 6, so both
// yield 3. A name with neither start is taken to be the edit box.
void MainWindowControlsTest::controlsLayout() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);

    Harness h;
    h.showForm();
    TForm1& f = h.form();
    QWidget* widget = nullptr;
    if (name.startsWith("ScrollBar")) {
        QScrollBar* bar = f.ScrollBar(name.mid(9).toInt());
        QVERIFY(bar != nullptr);
        QCOMPARE(bar->orientation(), Qt::Horizontal);
        QCOMPARE(bar->minimum(), 0);
        // Single and page steps are both 1, so a click in the trough moves the bar by one
        // position, just as an arrow does, and no value is skipped.
        QCOMPARE(bar->singleStep(), 1);
        QCOMPARE(bar->pageStep(), 1);
        // A single bit is tested instead of the whole policy: the bar may accept focus in other
        // ways, but the Tab key must not land on it.
        QVERIFY(!(bar->focusPolicy() & Qt::TabFocus));
        widget = bar;
    } else if (name.startsWith("Button")) {
        QPushButton* button = f.Button(name.mid(6).toInt());
        QVERIFY(button != nullptr);
        QCOMPARE(button->text(), caption);
        widget = button;
    } else {
        QVERIFY(f.Edit1() != nullptr);
        QCOMPARE(f.Edit1()->text(), caption);
        widget = f.Edit1();
    }
    QCOMPARE(widget->objectName(), name);
    // Placed over the scene at the top-left corner of the area below the menu bar.
    QCOMPARE(widget->geometry(), geometry);
    // Geometry is relative to the parent, so the rectangles in the table mean a place over the
    // scene only while the control and the paint box have the same parent.
    QCOMPARE(widget->parentWidget(), f.PaintBox1()->parentWidget());
    // This says something only because the form is already shown: the control itself must be
    // hidden until its command opens it.
    QVERIFY(!widget->isVisible());
}

// Measures each caption in the button's own font, so a longer caption or a larger font fails here
// before it is cut off on screen. The width check leaves 6 pixels spare: a button 129 wide may
// hold at most 123 pixels of text.
void MainWindowControlsTest::smallButtonsShowTheirWholeCaptions() {
    Harness h;
    h.showForm();
    const QFont shared = h.form().Button(1)->font();
    for (int k = 1; k <= 7; ++k) {
        QPushButton* button = h.form().Button(k);
        QCOMPARE(button->size(), QSize(129, 17));
        QCOMPARE(button->font(), shared);  // one font: the captions look alike
        const QFontMetrics metrics(button->font());
        QVERIFY2(metrics.horizontalAdvance(button->text()) <= button->width() - 6,
                 qPrintable(button->text()));
        QVERIFY2(metrics.height() <= button->height(), qPrintable(button->text()));
    }
}

// Each row gives the stored value, the bar position it must open at and the value written back, so
// both directions of each mapping are pinned. Values outside a bar's range are clamped on opening,
// and pressing the button then stores the clamped value even if the bar was not touched.
void MainWindowControlsTest::settingControls_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("bar");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("value");  // the stored value before opening
    QTest::addColumn<int>("maxSize");
    QTest::addColumn<int>("maximum");   // the bar's maximum once open
    QTest::addColumn<int>("position");  // the bar's position once open
    QTest::addColumn<int>("moveTo");    // where the user leaves the bar; -1 where it opened
    QTest::addColumn<int>("stored");    // the value the button stores

    // The food period runs against the bar: position is 100 minus the value. A stored 50 opens at
    // 50, the right end stores 0 and the left end stores 100.
    QTest::newRow("food period 50, unmoved")
        << "N9" << 1 << 1 << int(kFoodPeriod) << 50 << 15 << 100 << 50 << -1 << 50;
    QTest::newRow("food period 50, full right")
        << "N9" << 1 << 1 << int(kFoodPeriod) << 50 << 15 << 100 << 50 << 100 << 0;
    QTest::newRow("food period 0, full left")
        << "N9" << 1 << 1 << int(kFoodPeriod) << 0 << 15 << 100 << 100 << 0 << 100;
    // Here the position is the value minus 1 and the maximum is the size limit minus 3. Size 15
    // gives positions 0 to 12, hence values 1 to 13; size 3 leaves the single position 0. A stored
    // 20 would need position 19, is held at 12 and comes back as 13.
    QTest::newRow("creature appetite, size 15, left end")
        << "N27" << 2 << 3 << int(kCreatureAppetite) << 1 << 15 << 12 << 0 << -1 << 1;
    QTest::newRow("creature appetite, size 15, right end")
        << "N27" << 2 << 3 << int(kCreatureAppetite) << 1 << 15 << 12 << 0 << 12 << 13;
    QTest::newRow("creature appetite, size 4")
        << "N27" << 2 << 3 << int(kCreatureAppetite) << 2 << 4 << 1 << 1 << 0 << 1;
    QTest::newRow("creature appetite, size 4, right end")
        << "N27" << 2 << 3 << int(kCreatureAppetite) << 1 << 4 << 1 << 0 << 1 << 2;
    QTest::newRow("creature appetite, size 3")
        << "N27" << 2 << 3 << int(kCreatureAppetite) << 1 << 3 << 0 << 0 << -1 << 1;
    QTest::newRow("creature appetite above the range")
        << "N27" << 2 << 3 << int(kCreatureAppetite) << 20 << 15 << 12 << 12 << -1 << 13;
    // Reversed like the food period, but from 29: 15 opens at 14, the right end stores 0 and the
    // left end stores 29.
    QTest::newRow("monster appetite 15")
        << "N25" << 3 << 4 << int(kMonsterAppetite) << 15 << 15 << 29 << 14 << -1 << 15;
    QTest::newRow("monster appetite, full right")
        << "N25" << 3 << 4 << int(kMonsterAppetite) << 15 << 15 << 29 << 14 << 29 << 0;
    QTest::newRow("monster appetite, full left")
        << "N25" << 3 << 4 << int(kMonsterAppetite) << 15 << 15 << 29 << 14 << 0 << 29;
    // Position is the value minus 1 again, with the fixed maximum 9, so the values are 1 to 10.
    QTest::newRow("mutation 1, full right")
        << "N35" << 4 << 5 << int(kMutation) << 1 << 15 << 9 << 0 << 9 << 10;
    QTest::newRow("mutation 5") << "N35" << 4 << 5 << int(kMutation) << 5 << 15 << 9 << 4 << -1
                                << 5;
    // The bar works in tens with an offset of 2: position is value / 10 - 2 and the stored value
    // is (position + 2) * 10. Thus 2000 opens at 198, and 2005 opens there too and loses its 5
    // when stored. Both 10 and 0 would fall below the bar, open at 0 and become 20; the right end
    // gives 4002 * 10 = 40020.
    QTest::newRow("starve time 2000")
        << "N37" << 5 << 6 << int(kStarveTime) << 2000 << 15 << 4000 << 198 << -1 << 2000;
    QTest::newRow("starve time 2005")
        << "N37" << 5 << 6 << int(kStarveTime) << 2005 << 15 << 4000 << 198 << -1 << 2000;
    QTest::newRow("starve time 10")
        << "N37" << 5 << 6 << int(kStarveTime) << 10 << 15 << 4000 << 0 << -1 << 20;
    QTest::newRow("starve time 0")
        << "N37" << 5 << 6 << int(kStarveTime) << 0 << 15 << 4000 << 0 << -1 << 20;
    QTest::newRow("starve time, full right")
        << "N37" << 5 << 6 << int(kStarveTime) << 2000 << 15 << 4000 << 198 << 4000 << 40020;
}

// Opens a control, moves it, reopens it, moves it again and only then presses its button. The
// world's field is compared before the press as well as after, so a bar that wrote its value while
// being dragged would fail.
void MainWindowControlsTest::settingControls() {
    QFETCH(QString, command);
    QFETCH(int, bar);
    QFETCH(int, button);
    QFETCH(int, field);
    QFETCH(int, value);
    QFETCH(int, maxSize);
    QFETCH(int, maximum);
    QFETCH(int, position);
    QFETCH(int, moveTo);
    QFETCH(int, stored);

    Harness h;
    World& w = h.world();
    SetUsualSettings(w);
    Populate(w, Swimmers());
    // The size limit and the tested field are set after the usual settings so that the row's
    // values are the ones in force when the command reads them.
    w.MaxSize = static_cast<Word>(maxSize);
    FieldOf(w, field) = static_cast<Word>(value);
    h.showForm();

    QScrollBar* scrollBar = h.form().ScrollBar(bar);
    QPushButton* pushButton = h.form().Button(button);
    QVERIFY(scrollBar != nullptr && pushButton != nullptr);
    QVERIFY(!scrollBar->isVisible());
    QVERIFY(!pushButton->isVisible());

    h.trigger(command);
    QCOMPARE(scrollBar->maximum(), maximum);
    QCOMPARE(scrollBar->value(), position);
    QVERIFY(scrollBar->isVisible());
    QVERIFY(pushButton->isVisible());

    // Moving the bar changes nothing by itself; opening again puts the bar back.
    const int elsewhere = position == 0 ? maximum : 0;
    // The bar is sent to an end it did not open at: 0 normally, or the maximum when it opened at
    // 0. At size 3 both are 0, so that row has no real move here.
    scrollBar->setValue(elsewhere);
    QCOMPARE(int(FieldOf(w, field)), value);
    h.trigger(command);
    QCOMPARE(scrollBar->value(), position);
    QVERIFY(scrollBar->isVisible());
    QVERIFY(pushButton->isVisible());

    if (moveTo >= 0) {
        scrollBar->setValue(moveTo);
        QCOMPARE(scrollBar->value(), moveTo);
    }
    QCOMPARE(int(FieldOf(w, field)), value);
    // Beside the button the setting's name and the value the button is about to store.
    const QMap<QString, QString> names = {{"N9", "Период роста корма"},
                                          {"N27", "Аппетит Чудиков"},
                                          {"N25", "Аппетит Чудищ"},
                                          {"N35", "Амплитуда мутации"},
                                          {"N37", "Время голодания"}};
    QLabel* label = h.form().SettingLabel(bar);
    QVERIFY(label->isVisible());
    QCOMPARE(label->text(), QStringLiteral("%1: %2").arg(names.value(command)).arg(stored));
    // `QRect::right()` is the last column inside the rectangle, so one more is the first free
    // column. For a button at 120 with width 129 that is 249, which leaves the label 140 pixels
    // before the statistics at 389.
    QCOMPARE(label->x(), pushButton->geometry().right() + 1);
    QVERIFY(label->width() >= label->sizeHint().width());
    QVERIFY(label->geometry().right() < 389);  // the statistics begin there
    QTest::mouseClick(pushButton, Qt::LeftButton);
    QCOMPARE(int(FieldOf(w, field)), stored);
    QVERIFY(!scrollBar->isVisible());
    QVERIFY(!pushButton->isVisible());
    QVERIFY(!label->isVisible());
    QVERIFY(h.dialogs->boxes.empty());
}

void MainWindowControlsTest::creatureAppetiteRefusedBelowSizeThree_data() {
    QTest::addColumn<int>("maxSize");
    QTest::newRow("size 2") << 2;
    QTest::newRow("size 1") << 1;
    QTest::newRow("size 0") << 0;
}

// The bar's maximum is the size limit minus 3, which would be negative for sizes 0 to 2. The
// command must therefore answer with a message and leave both the bar and the stored appetite as
// they were.
void MainWindowControlsTest::creatureAppetiteRefusedBelowSizeThree() {
    QFETCH(int, maxSize);
    Harness h;
    World planet = SamplePlanet(false);
    planet.MaxSize = static_cast<Word>(maxSize);
    planet.CreatureAppetite = 1;
    const QString path = WritePlanet(planet, h.Path("small.yelt"));
    // The answer is queued before the load command because the file dialog takes it while the
    // command runs. The small size thus reaches the world through a planet file.
    h.dialogs->answers.push_back(path);
    h.trigger("N33");
    QCOMPARE(int(h.world().MaxSize), maxSize);
    h.showForm();

    QScrollBar* scrollBar = h.form().ScrollBar(2);
    const int maximumBefore = scrollBar->maximum();
    const int positionBefore = scrollBar->value();
    h.trigger("N27");

    // Counts the boxes since the harness was made, so it also shows that loading the planet raised
    // none.
    QCOMPARE(h.dialogs->boxes.size(), std::size_t{1});
    const ShownBox& box = h.dialogs->boxes[0];
    QCOMPARE(box.caption, kRefusalCaption);
    QCOMPARE(int(box.icon), int(BoxIcon::Information));
    QVERIFY(!box.text.isEmpty());
    // `parentVisible` records the moment the box was up; the next line checks that the form came
    // back afterwards.
    QVERIFY(!box.parentVisible);
    QVERIFY(h.form().isVisible());

    QVERIFY(!scrollBar->isVisible());
    QVERIFY(!h.form().Button(3)->isVisible());
    QCOMPARE(scrollBar->maximum(), maximumBefore);
    QCOMPARE(scrollBar->value(), positionBefore);
    QCOMPARE(h.world().CreatureAppetite, Word{1});
    QCOMPARE(int(h.world().MaxSize), maxSize);
}

// --- Feeding, clearing, velocities, palette ------------------------------------------------------
void MainWindowControlsTest::feeding_data() {
    QTest::addColumn<int>("stock");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QString>("refusal");  // "" accepted

    const QString tooMuch = QStringLiteral("Слишком много еды!");
    const QString badNumber = QStringLiteral("Неверный формат числа!");
    QTest::newRow("up to 60000") << 59000 << "1000" << 60000 << QString();
    QTest::newRow("one too many") << 59000 << "1001" << 59000 << tooMuch;
    QTest::newRow("far too many") << 0 << "2147483647" << 0 << tooMuch;
    QTest::newRow("a letter") << 59000 << "1a" << 59000 << badNumber;
    QTest::newRow("empty") << 59000 << "" << 59000 << badNumber;
    QTest::newRow("spaces only") << 100 << "   " << 100 << badNumber;
    QTest::newRow("trailing space") << 100 << "5 " << 100 << badNumber;
    QTest::newRow("beyond 32 bits") << 100 << "2147483648" << 100 << badNumber;
    QTest::newRow("leading spaces and plus") << 100 << "  +5" << 105 << QString();
    QTest::newRow("hexadecimal") << 59000 << "$3E8" << 60000 << QString();
    QTest::newRow("zero") << 100 << "0" << 100 << QString();
    QTest::newRow("negative") << 500 << "-200" << 300 << QString();
    QTest::newRow("negative, whole stock") << 500 << "-500" << 0 << QString();
    QTest::newRow("negative beyond the stock") << 500 << "-501" << 0 << QString();
    QTest::newRow("most negative") << 500 << "-2147483648" << 0 << QString();
}

void MainWindowControlsTest::feeding() {
    QFETCH(int, stock);
    QFETCH(QString, text);
    QFETCH(int, expected);
    QFETCH(QString, refusal);

    Harness h;
    SetUsualSettings(h.world());
    h.world().FoodStock = static_cast<Word>(stock);
    // The form has to be the active window, not merely shown, or the focus check on the edit box
    // below could not hold.
    h.activateForm();
    QLineEdit* edit = h.form().Edit1();
    QPushButton* feed = h.form().Button(2);

    h.trigger("N10");
    QVERIFY(edit->isVisible());
    QVERIFY(feed->isVisible());
    // The box opens with the present stock in it although the number entered is an amount to add.
    // Pressing the button without typing would therefore ask for the same amount again.
    QCOMPARE(edit->text(), QString::number(stock));
    QVERIFY(edit->hasFocus());
    QVERIFY(h.dialogs->boxes.empty());

    edit->setText(text);
    QTest::mouseClick(feed, Qt::LeftButton);
    QCOMPARE(int(h.world().FoodStock), expected);
    if (refusal.isEmpty()) {
        QVERIFY(h.dialogs->boxes.empty());
    } else {
        QCOMPARE(h.dialogs->boxes.size(), std::size_t{1});
        const ShownBox& box = h.dialogs->boxes[0];
        QCOMPARE(box.text, refusal);
        QCOMPARE(box.caption, kRefusalCaption);
        QCOMPARE(int(box.icon), int(BoxIcon::Information));
        QVERIFY(!box.parentVisible);  // the window hides while the box shows
    }
    // Accepted or refused, feeding ends the same way: the form is visible and both controls are
    // gone, so another try starts from the menu.
    QVERIFY(h.form().isVisible());
    QVERIFY(!edit->isVisible());
    QVERIFY(!feed->isVisible());
}

// These four key pairs are also editing keys of a line edit on common platforms (copy, select all,
// paste, copy). Each row names the menu command that must win while the edit box has the focus.
void MainWindowControlsTest::menuShortcutsWhileTheFeedingBoxHasTheKeyboard_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("command");  // what the shortcut must have done

    QTest::newRow("Ctrl+C clears the bottom") << int(Qt::Key_C) << int(Qt::ControlModifier) << "N8";
    QTest::newRow("Ctrl+A switches the automatic day")
        << int(Qt::Key_A) << int(Qt::ControlModifier) << "N22";
    QTest::newRow("Shift+Insert saves the planet")
        << int(Qt::Key_Insert) << int(Qt::ShiftModifier) << "N32";
    QTest::newRow("Ctrl+Insert loads a planet")
        << int(Qt::Key_Insert) << int(Qt::ControlModifier) << "N33";
}

void MainWindowControlsTest::menuShortcutsWhileTheFeedingBoxHasTheKeyboard() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, command);

    Harness h;
    SetUsualSettings(h.world());
    h.world().FoodStock = 250;
    h.activateForm();
    // The clipboard differs from the box's 250, so a Shift+Insert taken as a paste would show in
    // the text.
    QApplication::clipboard()->setText(QStringLiteral("999"));
    h.trigger("N10");
    QLineEdit* edit = h.form().Edit1();
    QVERIFY(edit->hasFocus());
    const bool automaticDay = h.world().Menu.N22;
    h.dialogs->answers.push_back(QString());  // a file dialog, if one opens, is cancelled
    // Any selection present is dropped first, so text found selected after the key can only come
    // from the key itself.
    edit->deselect();

    QTest::keyClick(edit, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    QCOMPARE(edit->text(), QStringLiteral("250"));  // nothing pasted into the box
    QVERIFY(!edit->hasSelectedText());              // nor all of it selected
    if (command == "N8") {
        // Ctrl+C empties the stock in the world while the open box still shows 250: its text is
        // not refreshed by the clearing.
        QCOMPARE(h.world().FoodStock, Word{0});
    } else {
        QCOMPARE(h.world().FoodStock, Word{250});
    }
    QCOMPARE(h.world().Menu.N22, command == "N22" ? !automaticDay : automaticDay);
    QCOMPARE(h.item("N22")->isChecked(), h.world().Menu.N22);
    const bool fileDialog = command == "N32" || command == "N33";
    // Saving and loading must each open exactly one file dialog, and the other two commands none.
    // The empty answer queued above cancels it, so the stock stays at 250.
    QCOMPARE(h.dialogs->fileDialogs.size(), std::size_t{fileDialog ? 1u : 0u});
    h.form().Timer1().setInterval(0);
}

void MainWindowControlsTest::clearTheBottom() {
    Harness h;
    SetUsualSettings(h.world());
    h.world().FoodStock = 12345;
    h.trigger("N8");
    QCOMPARE(h.world().FoodStock, Word{0});
    // A second clearing of an already empty bottom must leave it at 0.
    h.trigger("N8");
    QCOMPARE(h.world().FoodStock, Word{0});
}

void MainWindowControlsTest::newVelocities() {
    Harness h;
    World& w = h.world();
    SetUsualSettings(w);
    std::vector<Creature> creatures;
    for (int k = 0; k < 200; ++k) {
        // The starting velocities 0.5 and 3.25 are neither of the two values the command hands
        // out, so a creature that was passed over is caught.
        creatures.push_back(MakeCreature(20 + 3 * k, 100 + k, 0.5L, 3.25L, 5, Word(k % 48), 500));
    }
    creatures[7].EatenFrame = 9;  // a creature being eaten gets a new velocity too
    Populate(w, creatures);
    QCOMPARE(h.form().Timer1().interval(), 0);

    h.trigger("N36");
    bool seen[2][2] = {};  // [axis][0: +1, 1: -2]
    for (std::size_t k = 0; k < w.Creatures.size(); ++k) {
        for (int axis = 0; axis < 2; ++axis) {
            const Extended v = axis == 0 ? w.Creatures[k].VX : w.Creatures[k].VY;
            // Exact comparison of floating-point values is fine here, since 1 and -2 are
            // represented exactly.
            QVERIFY2(
                v == 1 || v == -2,
                qPrintable(
                    QStringLiteral("creature %1 axis %2: %3").arg(k).arg(axis).arg(double(v))));
            seen[axis][v == 1 ? 0 : 1] = true;
        }
    }
    // Both values must turn up on both axes among the 200 creatures, so a command that gave
    // everyone the same velocity would fail.
    QVERIFY(seen[0][0] && seen[0][1] && seen[1][0] && seen[1][1]);
    // Nothing else of a creature changes.
    for (std::size_t k = 0; k < w.Creatures.size(); ++k) {
        // The copy gets its old velocities back, so comparing whole creatures covers the remaining
        // fields without listing them.
        Creature c = w.Creatures[k];
        c.VX = creatures[k].VX;
        c.VY = creatures[k].VY;
        QVERIFY(c == creatures[k]);
    }
    // The interval was 0 before the command, so giving new velocities also sets the stopped timer
    // going.
    QCOMPARE(h.form().Timer1().interval(), 1);
}

void MainWindowControlsTest::newVelocitiesWithoutCreatures_data() {
    QTest::addColumn<int>("interval");
    QTest::newRow("timer stopped") << 0;
    QTest::newRow("timer running") << 1;
}

// With a count of 0 the command must do nothing: it must go by `CreatureCount` and not by the
// length of `Creatures`, which still holds one record. The timer keeps its interval, whether 0 or
// 1, and the stale record keeps its velocity of 0.5.
void MainWindowControlsTest::newVelocitiesWithoutCreatures() {
    QFETCH(int, interval);
    Harness h;
    World& w = h.world();
    SetUsualSettings(w);
    // After the last death the count is 0 and one stale record is left behind.
    Populate(w, {MakeCreature(300, 200, 0.5L, 0.5L, 1, 3, 500)});
    w.CreatureCount = 0;
    w.WorldActive = 0;
    h.form().Timer1().setInterval(interval);

    h.trigger("N36");
    QCOMPARE(h.form().Timer1().interval(), interval);
    QCOMPARE(double(w.Creatures[0].VX), 0.5);
    QCOMPARE(double(w.Creatures[0].VY), 0.5);
    h.form().Timer1().setInterval(0);
}

// The menu command only switches the view on; leaving it is the task of Button7, which is visible
// exactly while the flag is 1.
void MainWindowControlsTest::paletteView() {
    Harness h;
    h.showForm();
    QPushButton* done = h.form().Button(7);
    QCOMPARE(h.world().ShowPalette, Flag{0});
    QVERIFY(!done->isVisible());

    h.trigger("N38");
    QCOMPARE(h.world().ShowPalette, Flag{1});
    QVERIFY(done->isVisible());

    QTest::mouseClick(done, Qt::LeftButton);
    QCOMPARE(h.world().ShowPalette, Flag{0});
    QVERIFY(!done->isVisible());
}

// Supplies `main` with a `QApplication`, which the widgets need before any test runs. The `.moc`
// include after it is required because a class with `Q_OBJECT` is defined in this source file and
// not in a header.
QTEST_MAIN(MainWindowControlsTest)
#include "ui_main_window_controls_test.moc"
