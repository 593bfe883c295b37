// The simulation window TForm1 under the offscreen platform: its menu: the items, their order,
// shortcuts and check marks, the sound item, day and night, and the toggles with the flags they
// flip.
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>
#include <vector>

#include "persist/planet_file.h"
#include "scene/sound.h"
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

class MainWindowMenuTest : public QObject {
    Q_OBJECT

private slots:
    // Closing the last visible window would otherwise ask the application shared by these tests to
    // quit.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    // --- The menu ------------------------------------------------------------------------
    void menuItems_data();
    void menuItems();
    void menuOrder_data();
    void menuOrder();
    void popupMenuOfTheScene();
    void shortcutsRunCommandsFromTheWindow();
    void soundItemFollowsTheSoundFiles_data();
    void soundItemFollowsTheSoundFiles();
    void noSoundDeviceGreysTheSoundItemQuietly();
    void playerFailureIsReportedLaterAndGoesWithTheProgram();
    void dayAndNightCommands();

    // --- Toggles -------------------------------------------------------------------------
    void toggles_data();
    void toggles();
};

// --- The menu ------------------------------------------------------------------------------------
void MainWindowMenuTest::menuItems_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");   // "-": a separator
    QTest::addColumn<QString>("shortcut");  // QKeySequence::PortableText
    QTest::addColumn<bool>("checkable");
    QTest::addColumn<bool>("checked");

    // One row of the table below. The mark folds two test columns into one number: -1 gives not
    // checkable and not checked, 0 checkable but clear, 1 checkable and set.
    struct Row {
        const char* name;
        const char* caption;
        const char* shortcut;
        int mark;  // -1 no check mark, 0 off, 1 on
    };
    // The marks are those of a fresh program: N20 is set and N19 clear, so it starts at night, and
    // N22 is set as well.
    const Row rows[] = {
        {"N1", "Действия", "", -1},
        {"N4", "Кормежка", "", -1},
        {"N8", "Очистить дно то корма", "Ctrl+C", -1},
        {"N9", "Скорость роста корма...", "Ctrl+G", -1},
        {"N10", "Покормить Чудиков...", "Ctrl+F", -1},
        {"N21", "Корм не растёт", "Ctrl+I", 0},
        {"N18", "Время суток", "", -1},
        {"N19", "День", "Ctrl+D", 0},
        {"N20", "Ночь", "Ctrl+N", 1},
        {"N22", "Менять сутки автоматически", "Ctrl+A", 1},
        {"N24", "Чудища", "", -1},
        {"N25", "Аппетит Чудищ...", "Ctrl+F2", -1},
        {"N23", "Чудища не хочтят есть", "Ctrl+F3", 0},
        {"N26", "Чудики", "", -1},
        {"N27", "Аппетит Чудиков...", "Shift+F2", -1},
        {"N28", "Чудики не хотят есть", "Shift+F3", 0},
        {"N34", "Строго половинное деление", "Ctrl+E", 0},
        {"N35", "Настройка амплитуды мутации...", "Ctrl+Y", -1},
        {"N36", "Сообщить чудикам скорость", "Ctrl+L", -1},
        {"N37", "Настройка времени голодания...", "Ctrl+B", -1},
        {"N39", "Интенсивность тирхана...", "Ctrl+M", -1},
        {"N29", "Другие", "", -1},
        {"N3", "Перезапуск", "Ctrl+R", -1},
        {"N5", "Показывать подводный мир", "Ctrl+W", 0},
        {"N15", "Озвучка", "Ctrl+P", 0},
        {"N30", "Показывать Чудищ", "Ctrl+U", 1},
        {"N38", "Посмотреть гамму чудиков", "Ctrl+Z", -1},
        {"N40", "Ничего не рисовать", "Alt+Shift+Backspace", 0},
        {"N41", "Показывать зону опасности", "Ctrl+Alt+D", 0},
        {"N17", "-", "", -1},
        {"N16", "Сохранить картинку в файл...", "Ctrl+S", -1},
        {"N31", "-", "", -1},
        {"N32", "Сохранить состояние планеты...", "Shift+Ins", -1},
        {"N33", "Загрузить состояние планеты...", "Ctrl+Ins", -1},
        {"N6", "-", "", -1},
        {"N7", "Выход", "Ctrl+Q", -1},
        {"N2", "Справка", "", -1},
        {"N14", "Вызов справки.", "Ctrl+H", -1},
        {"N13", "-", "", -1},
        {"N12", "О программе...", "F1", -1},
        {"N11", "Сохранить картинку в файл...", "Ctrl+S", -1},
    };
    // The captions are Cyrillic and need the UTF-8 conversion; names and shortcuts are plain
    // ASCII. N22 with mark 1 becomes true and true, N1 with mark -1 becomes false and false.
    for (const Row& r : rows) {
        QTest::newRow(r.name) << QString::fromLatin1(r.name) << QString::fromUtf8(r.caption)
                              << QString::fromLatin1(r.shortcut) << (r.mark >= 0) << (r.mark == 1);
    }
}

void MainWindowMenuTest::menuItems() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, shortcut);
    QFETCH(bool, checkable);
    QFETCH(bool, checked);

    Harness h;
    QAction* action = h.item(name);
    // Stops the row here if the item is not found, since the lines below use the pointer.
    QVERIFY2(action != nullptr, qPrintable(name));
    QCOMPARE(action->objectName(), name);
    if (caption == "-") {
        QVERIFY(action->isSeparator());
    } else {
        QVERIFY(!action->isSeparator());
        QCOMPARE(action->text(), caption);
    }
    // The portable form spells the keys the same way on every platform and in every language, so
    // the table can hold plain text.
    QCOMPARE(action->shortcut().toString(QKeySequence::PortableText), shortcut);
    QCOMPARE(action->isCheckable(), checkable);
    QCOMPARE(action->isChecked(), checked);
    if (checkable) {
        // For items with a mark, the world's side must agree with the action from the start,
        // before any command has run.
        QCOMPARE(WorldMark(h.world(), name), checked);
    }
}

void MainWindowMenuTest::menuOrder_data() {
    QTest::addColumn<QString>("menu");  // "" = the menu bar
    QTest::addColumn<QStringList>("items");

    // The lists are compared as a whole, so a missing, extra or misplaced item fails the row.
    // Separators count too and appear under their own names.
    QTest::newRow("menu bar") << QString() << QStringList{"N1", "N42", "N2"};
    QTest::newRow("N1 Действия") << "N1"
                                 << QStringList{"N4", "N18", "N24", "N26", "N29", "N6", "N7"};
    QTest::newRow("N4 Кормежка") << "N4" << QStringList{"N8", "N9", "N10", "N21"};
    QTest::newRow("N18 Время суток") << "N18" << QStringList{"N19", "N20", "N22"};
    QTest::newRow("N24 Чудища") << "N24" << QStringList{"N25", "N23"};
    QTest::newRow("N26 Чудики") << "N26"
                                << QStringList{"N27", "N28", "N34", "N35", "N36", "N37", "N39"};
    QTest::newRow("N29 Другие") << "N29" << QStringList{"N3",  "N5",  "N15", "N30", "N38", "N40",
                                                        "N41", "N17", "N16", "N31", "N32", "N33"};
    QTest::newRow("N2 Справка") << "N2" << QStringList{"N14", "N13", "N12", "N59"};
    QTest::newRow("N59 Язык") << "N59" << QStringList{"N60", "N61"};
}

void MainWindowMenuTest::menuOrder() {
    QFETCH(QString, menu);
    QFETCH(QStringList, items);

    Harness h;
    QList<QAction*> actions;
    if (menu.isEmpty()) {
        actions = h.form().menuBar()->actions();
    } else {
        QAction* submenu = h.item(menu);
        // The order inside the condition matters: the action is tested before its submenu is asked
        // for. An item that exists but opens no submenu fails here as well.
        QVERIFY2(submenu != nullptr && submenu->menu() != nullptr, qPrintable(menu));
        actions = submenu->menu()->actions();
    }
    QCOMPARE(ActionNames(actions), items);
}

void MainWindowMenuTest::popupMenuOfTheScene() {
    Harness h;
    h.showForm();
    QWidget* paintBox = h.form().PaintBox1();
    QVERIFY(paintBox != nullptr);

    // A right click on the scene opens a menu with the single item N11.
    const QPoint at(50, 50);
    // The event carries the point twice, relative to the scene and on the screen, so the menu can
    // be placed where the click was.
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, paintBox->mapToGlobal(at));
    QApplication::sendEvent(paintBox, &click);
    // The menu must be open while control is already back here. A handler that ran the menu in its
    // own loop would not return from the call above until the menu was closed.
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(popup != nullptr);
    QCOMPARE(ActionNames(popup->actions()), QStringList{"N11"});
    // An open popup takes the keyboard and mouse input, so it is closed before the test goes on.
    popup->hide();

    // N11 saves the scene like N16.
    const QString path = h.Path("popup.bmp");
    h.dialogs->answers.push_back(path);
    h.trigger("N11");
    QCOMPARE(h.dialogs->fileDialogs.size(), std::size_t{1});
    QCOMPARE(h.dialogs->fileDialogs[0].title, QStringLiteral("Сохранение картинки..."));
    QVERIFY(QFile::exists(path));
    QVERIFY(h.dialogs->boxes.empty());
}

void MainWindowMenuTest::shortcutsRunCommandsFromTheWindow() {
    Harness h;
    // Qt runs window shortcuts just for the active window, so without this the key presses below
    // would have no effect.
    h.activateForm();
    // A stock other than zero, so that the clearing done by the shortcut can be seen.
    h.world().FoodStock = 777;
    QTest::keyClick(&h.form(), Qt::Key_C, Qt::ControlModifier);  // N8
    QCOMPARE(h.world().FoodStock, Word{0});

    // Ctrl+S belongs to both N16 and the pop-up's N11; from the window it runs exactly once.
    h.dialogs->answers.push_back(QString());  // cancelled
    // If both items were live for this key in the window, Qt would call the shortcut ambiguous and
    // run neither. One recorded dialog shows that exactly one command answered.
    QTest::keyClick(&h.form(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(h.dialogs->fileDialogs.size(), std::size_t{1});
    QCOMPARE(h.dialogs->fileDialogs[0].title, QStringLiteral("Сохранение картинки..."));

    // A toggle through its shortcut moves the mark and the world's switch together.
    QTest::keyClick(&h.form(), Qt::Key_W, Qt::ControlModifier);  // N5
    QVERIFY(h.item("N5")->isChecked());
    QVERIFY(h.world().Menu.N5);
}

void MainWindowMenuTest::soundItemFollowsTheSoundFiles_data() {
    QTest::addColumn<QString>("missing");  // a sound file deleted before start; "" none
    QTest::newRow("all sound files") << QString();
    // One missing file out of the three is enough to switch the item off, so each is removed in a
    // row of its own.
    QTest::newRow("no Div.wav") << "Div.wav";
    QTest::newRow("no Go.wav") << "Go.wav";
    QTest::newRow("no Food.wav") << "Food.wav";
}

void MainWindowMenuTest::soundItemFollowsTheSoundFiles() {
    QFETCH(QString, missing);
    // Declared before the harness that borrows it, so it is also destroyed after it.
    ProgramFolder folder;
    if (!missing.isEmpty()) {
        // The file has to be gone before the harness is built, because its presence decides how
        // the item starts. The name is appended directly, so the folder string must end with a
        // separator.
        QVERIFY(QFile::remove(folder.SourceDir() + missing));
    }
    Harness h({}, &folder);
    QAction* n15 = h.item("N15");
    QVERIFY(n15 != nullptr);
    const bool available = missing.isEmpty();
    QCOMPARE(n15->isEnabled(), available);
    QVERIFY(!n15->isChecked());
    QCOMPARE(h.world().SoundOn, Flag{0});  // sound always starts off

    // With a sound file missing the item is greyed out and triggering it must change nothing:
    // mark, flag and switch stay off and no box appears. With all files there, the three go on
    // together.
    h.trigger("N15");
    QCOMPARE(n15->isChecked(), available);
    QCOMPARE(h.world().SoundOn, Flag{available ? Flag{1} : Flag{0}});
    QCOMPARE(h.world().Menu.N15, available);
    QVERIFY(h.dialogs->boxes.empty());
}

// A player that finds no output device, as on a machine without a sound card or server.
class NoDevicePlayer : public CuePlayer {
public:
    bool Preload(const std::vector<std::string>&, std::chrono::milliseconds,
                 std::string& error) override {
        // This text is not shown in a box; the test below expects it as the tool tip of the greyed
        // item.
        error = "Нет устройства вывода звука";
        return false;
    }
    bool Open(const std::string&, std::string& error) override {
        error = "Нет устройства вывода звука";
        return false;
    }
    void Close() override {}
    bool Play(std::string& error) override {
        error = "Звуковой файл не открыт";
        return false;
    }
    std::int64_t Position() override { return 0; }
    std::int64_t Length() override { return 0; }
};

void MainWindowMenuTest::noSoundDeviceGreysTheSoundItemQuietly() {
    // The player is handed over to the harness, which owns it from here on. The null pointer means
    // that no prepared program folder is passed in.
    Harness h({}, nullptr, std::make_unique<NoDevicePlayer>());
    h.program->Start();  // the start dialog shows: nothing stands between it and the user
    QCoreApplication::processEvents();  // a box sent for later would be shown now
    QVERIFY(h.dialogs->boxes.empty());
    QVERIFY(h.program->form2()->isVisible());
    QAction* n15 = h.item("N15");
    QVERIFY(!n15->isEnabled());
    QCOMPARE(n15->toolTip(), QStringLiteral("Нет устройства вывода звука"));
    // The item opens no submenu of its own and sits directly in a menu. That menu is the one whose
    // tool tip setting matters.
    QVERIFY(n15->menu() == nullptr && qobject_cast<QMenu*>(n15->parent()) != nullptr);
    // Qt menus do not show the tool tips of their items by default. Without this property the user
    // would never see why the sound item is grey.
    QVERIFY(qobject_cast<QMenu*>(n15->parent())->toolTipsVisible());

    // Ticks with cues all around still show nothing.
    SetUsualSettings(h.world());
    Populate(h.world(), Swimmers());
    h.world().SoundOn = 1;  // as if it had been switched on
    // The ticks are called directly, without waiting for the timer, so the test is quick and their
    // number is fixed.
    for (int k = 0; k < 50; ++k) {
        h.form().Timer1Timer();
    }
    // A report queued by one of the ticks would be delivered here, so the check for boxes has to
    // come after it.
    QCoreApplication::processEvents();
    QVERIFY(h.dialogs->boxes.empty());
    h.program->form2()->hide();
}

// A player that starts up and then fails at its first cue.
class FailingPlayer : public SilentPlayer {
public:
    bool Play(std::string& error) override {
        error = "Устройство вывода звука пропало";
        return false;
    }
};

// A player's failure during the run is shown once the current tick is over, over the simulation
// window; a program that goes away before then takes the report with it (nothing touches its
// freed windows).
void MainWindowMenuTest::playerFailureIsReportedLaterAndGoesWithTheProgram() {
    {
        // The block ends the life of this harness before the second half begins, so the two cases
        // share nothing.
        Harness h({}, nullptr, std::make_unique<FailingPlayer>());
        h.world().SoundOn = 1;
        h.form().PlayCue(h.world().SourceDir + "Go.wav");
        // The failure has already happened, but the call must return without a box. The report
        // waits in the event queue until the next line delivers it.
        QVERIFY(h.dialogs->boxes.empty());
        QCoreApplication::processEvents();
        QCOMPARE(h.dialogs->boxes.size(), std::size_t{1});
        QCOMPARE(h.dialogs->boxes[0].text, QStringLiteral("Устройство вывода звука пропало"));
        // A failed player also switches the sound off, so later cues do not bring up the same
        // report again.
        QCOMPARE(h.world().SoundOn, Flag{0});
    }
    // Held by pointer so that the test can destroy it at a chosen moment. The empty string is
    // written out because make_unique cannot forward a bare pair of braces.
    auto h = std::make_unique<Harness>(QString(), nullptr, std::make_unique<FailingPlayer>());
    h->world().SoundOn = 1;
    h->form().PlayCue(h->world().SourceDir + "Go.wav");
    QVERIFY(h->dialogs->boxes.empty());
    // Destroys the program while its report is still queued. The event loop then runs once more,
    // and a report that had outlived its window would be delivered there and touch freed memory.
    h.reset();
    QCoreApplication::processEvents();
}

void MainWindowMenuTest::dayAndNightCommands() {
    Harness h;
    QAction* day = h.item("N19");
    QAction* night = h.item("N20");
    QVERIFY(day != nullptr && night != nullptr);

    // Choosing the time of day that is already ticked keeps it ticked.
    h.trigger("N20");
    QVERIFY(night->isChecked());
    QVERIFY(!day->isChecked());

    h.trigger("N19");
    QVERIFY(day->isChecked());
    QVERIFY(!night->isChecked());
    // The world's side of the choice is read from Menu.N19: true by day, false by night.
    QVERIFY(h.world().Menu.N19);
    h.trigger("N19");
    QVERIFY(day->isChecked());
    QVERIFY(!night->isChecked());
    QVERIFY(h.world().Menu.N19);

    h.trigger("N20");
    QVERIFY(night->isChecked());
    QVERIFY(!day->isChecked());
    QVERIFY(!h.world().Menu.N19);
    QVERIFY(h.dialogs->boxes.empty());
}

// --- Toggles -------------------------------------------------------------------------------------
void MainWindowMenuTest::toggles_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("flag");

    // The column is declared as int, so the flag constants are converted here. Rows with kNoFlag
    // are items whose state is a mark and a menu switch without a numeric flag.
    QTest::newRow("N5 underwater world") << "N5" << int(kNoFlag);
    QTest::newRow("N21 food does not grow") << "N21" << int(kNoFlag);
    QTest::newRow("N22 automatic day") << "N22" << int(kNoFlag);
    QTest::newRow("N30 show monsters") << "N30" << int(kNoFlag);
    QTest::newRow("N40 draw nothing") << "N40" << int(kNoFlag);
    QTest::newRow("N41 danger zone") << "N41" << int(kNoFlag);
    QTest::newRow("N23 MonstersFeed") << "N23" << int(kMonstersFeed);
    QTest::newRow("N28 CreaturesFeed") << "N28" << int(kCreaturesFeed);
    QTest::newRow("N34 StrictHalving") << "N34" << int(kStrictHalving);
    QTest::newRow("N15 SoundOn") << "N15" << int(kSoundOn);
}

void MainWindowMenuTest::toggles() {
    QFETCH(QString, name);
    QFETCH(int, flag);

    Harness h;
    // A world as seeding leaves it: both feeding flags 1, their marks clear.
    World& w = h.world();
    SetUsualSettings(w);
    Populate(w, Swimmers());
    // The world was filled directly, so the marks must follow it before their starting state is
    // recorded.
    h.form().SyncMarks();

    QAction* action = h.item(name);
    QVERIFY(action != nullptr);
    // A greyed item would ignore the trigger. For N15 this also requires that the default harness
    // comes with its sound files and a player that starts.
    QVERIFY(action->isEnabled());
    const bool markBefore = action->isChecked();
    const int flagBefore = FlagOf(w, flag);
    // A copy, not a reference, since the original is about to change. It serves as the measure for
    // the other marks and for the final comparison.
    const MenuMarks menuBefore = w.Menu;
    QVERIFY(MarkAgreesWithFlag(markBefore, flag, flagBefore));

    h.trigger(name);
    QCOMPARE(action->isChecked(), !markBefore);
    QCOMPARE(WorldMark(w, name), !markBefore);
    if (flag != kNoFlag) {
        // The flags take the values 0 and 1, so 1 minus the old value is the other one. For N23
        // the mark goes from clear to set while its flag goes from 1 to 0, so the direction is
        // left to MarkAgreesWithFlag.
        QCOMPARE(FlagOf(w, flag), 1 - flagBefore);
        QVERIFY(MarkAgreesWithFlag(action->isChecked(), flag, FlagOf(w, flag)));
    }
    // No other mark moved, on either side.
    const QString marks[] = {"N5",  "N15", "N19", "N20", "N21", "N22",
                             "N23", "N28", "N30", "N34", "N40", "N41"};
    for (const QString& other : marks) {
        if (other != name) {
            QCOMPARE(MenuMark(w.Menu, other), MenuMark(menuBefore, other));
            QCOMPARE(h.item(other)->isChecked(), MenuMark(menuBefore, other));
        }
    }

    // The second trigger must undo the first completely: the mark, the flag and the whole set of
    // switches return to what was recorded at the start.
    h.trigger(name);
    QCOMPARE(action->isChecked(), markBefore);
    QCOMPARE(WorldMark(w, name), markBefore);
    QCOMPARE(FlagOf(w, flag), flagBefore);
    QVERIFY(w.Menu == menuBefore);
    QVERIFY(h.dialogs->boxes.empty());
}

// Creates the application and runs the slots. The generated include after it is required because
// the Q_OBJECT class is defined in this source file.
QTEST_MAIN(MainWindowMenuTest)
#include "ui_main_window_menu_test.moc"
