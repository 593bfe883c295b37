// The simulation window TForm1 under the offscreen platform: its menu, the toggles and their
// flags, the setting controls, feeding, new velocities, the palette view, saving and loading
// through the scripted dialog seam, the run state of the timer, the tick, the last death, and
// the ways the window can and cannot be left.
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
#include "sim/simulation.h"
#include "tests/ui_support.h"
#include "ui/about_box.h"
#include "ui/curve_dialog.h"
#include "ui/main_window.h"
#include "ui/program.h"
#include "ui/start_dialog.h"

using namespace tirhan;
using namespace tirhan::ui;
using namespace tirhan::ui::testing;

namespace {

// One asset folder for the programs of the whole suite: drawing and writing its pictures is
// most of the cost of starting a program. Nothing writes into it.
const ProgramFolder& SharedFolder() {
    // A function-local static is built on the first call, which comes from the first Harness given
    // no folder of its own. By then QTEST_MAIN has made the application object. The folder lives
    // until the process ends, so the reference handed out outlasts each test's program.
    static const ProgramFolder folder;
    return folder;
}

// A program as the desktop starts it (the scripted seam, the silent player, a complete asset
// folder), over the suite's shared folder unless a test brings its own, with short ways to its
// simulation window and world. Files a test writes go to a folder of its own.
struct Harness : TestProgram {
    // An empty planetFile means a start without a planet. A test that passes its own folder
    // declares it before the Harness, so the folder is destroyed after the program that uses it.
    explicit Harness(const QString& planetFile = {}, const ProgramFolder* existing = nullptr)
        : TestProgram(planetFile, existing != nullptr ? existing : &SharedFolder()) {}

    // Removed with all its contents when the harness goes. As a member of the derived struct it is
    // made only after TestProgram has started the program, so a planet to be opened at start
    // cannot be written here. Those tests write it into a ProgramFolder instead.
    QTemporaryDir out;

    // Only joins the name to the folder and creates nothing, so a test can also use it to name a
    // file that must not exist.
    QString Path(const QString& name) const { return out.path() + "/" + name; }
    TForm1& form() { return *program->Form1; }
    World& world() { return program->world; }
    QAction* item(const QString& name) { return form().Item(name); }

    // Runs a menu command the way a click does.
    void trigger(const QString& name) {
        QAction* action = item(name);
        if (action == nullptr) {
            // qFail records the failure but does not leave the function, so the return below keeps
            // the null action from being used. The reported position is this helper and not the
            // calling test, which is why the message carries the item's name.
            QTest::qFail(qPrintable("no menu item " + name), __FILE__, __LINE__);
            return;
        }
        // For a checkable action Qt flips the check mark first and then emits triggered, so the
        // command's handler already sees the new mark. The call is synchronous: when it returns,
        // the command has run.
        action->trigger();
    }

    void showForm() {
        form().show();
        // QVERIFY in a helper returns from the helper only. A window that never appears is
        // recorded as a failure, but the calling test still runs its next lines.
        QVERIFY(QTest::qWaitForWindowExposed(&form()));
    }
    void activateForm() {
        showForm();
        // Qt matches shortcuts against the active window, and hasFocus() is true only inside it.
        // Tests that send keys or check focus therefore need this and not just showForm().
        form().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form()));
    }
};

// The defaults give a creature that is neither starving nor being eaten. A hunger of 0 is what
// lastDeath uses to make one starve on its next tick, and a nonzero eatenFrame marks one that is
// being eaten.
Creature MakeCreature(int x, int y, Extended vx, Extended vy, Word color, Word size,
                      Word hunger = 500, Word eatenFrame = 0, Word eatenPhase = 0) {
    Creature c;
    c.X = x;
    c.Y = y;
    c.VX = vx;
    c.VY = vy;
    c.Color = color;
    c.Size = size;
    c.HungerClock = hunger;
    c.EatenFrame = eatenFrame;
    c.EatenPhase = eatenPhase;
    return c;
}

// Puts these creatures into the world as its whole population, every pair touching.
void Populate(World& w, const std::vector<Creature>& creatures) {
    w.Creatures = creatures;
    // The danger flags and the contact table run parallel to Creatures and must always be sized
    // with it. Three creatures need three flags and a table resized to 3; leftovers from an
    // earlier population would otherwise describe creatures that are gone.
    w.DangerFlags.assign(creatures.size(), 0);
    w.Contacts.Resize(creatures.size());
    w.Contacts.Fill(1);
    w.CreatureCount = WrapWord(static_cast<std::int64_t>(creatures.size()));
    // An empty list gives an inactive world, so the count and the active flag never contradict
    // each other after this call. Tests that want a different pairing, such as a stale record with
    // count 0, overwrite both fields afterwards.
    w.WorldActive = creatures.empty() ? 0 : 1;
}

// The settings a seeded world starts with.
void SetUsualSettings(World& w) {
    // Only settings and the monster's clock are written here. The menu marks, the day clock, the
    // death count and the population keep what they had, so this may be called before or after
    // Populate.
    w.MaxSize = 15;
    w.FoodStock = 100;
    w.FoodPeriod = 50;
    w.FoodGrowth = 1;
    w.CreaturesFeed = 1;
    w.MonstersFeed = 1;
    w.CreatureAppetite = 1;
    w.StarveTime = 2000;
    w.MutationAmplitude = 1;
    w.MonsterAppetite = 15;
    w.MonsterAppetiteNow = 15;
    w.MonsterClock = 100;
    w.CurveLeft = 4;
    w.CurvePeak = 27;
    w.CurveRight = 4;
    w.CurveBreak = 23;
    // Comes after the four curve values because the survival lines depend on them. SamplePlanet
    // changes the curve later and has to make this call again.
    UpdateSurvivalLines(w);
}

// A small planet in the middle of the water, away from every wall and from the bottom.
std::vector<Creature> Swimmers() {
    // Whole-number velocities make the expected moves easy to check: one step takes the first
    // creature from (100, 150) to (101, 148) and the second from (300, 200) to (298, 201). Being
    // far from the walls, none has its step altered by a bounce.
    return {MakeCreature(100, 150, 1, -2, 3, 5), MakeCreature(300, 200, -2, 1, 20, 7),
            MakeCreature(500, 120, 1, 1, 40, 4)};
}

// A planet whose six stored check marks are all the opposite of the program's start marks
// (`opposite`) or all the same, and whose every number differs from the program's start state.
World SamplePlanet(bool opposite) {
    // Begins as a complete start world, so fields that are not overridden below still hold valid
    // values. The usual settings come next and are then replaced one by one with values that stand
    // out.
    World w = ProgramStartWorld();
    SetUsualSettings(w);
    w.MaxSize = 12;
    w.FoodStock = 4321;
    w.FoodPeriod = 33;
    w.FoodGrowth = 2;
    w.CreatureAppetite = 3;
    w.StarveTime = 1230;
    w.MutationAmplitude = 4;
    w.MonsterAppetite = 11;
    w.MonsterAppetiteNow = 11;
    w.CurveLeft = 5;
    w.CurvePeak = 30;
    w.CurveRight = 6;
    w.CurveBreak = 20;
    w.DeathCount = 17;
    w.DayClock = 345;
    w.MonsterClock = 60;
    w.MonsterX = 250;
    // The three flags must agree with the marks set below. The feeding marks mean "does not eat",
    // so a flag of 0 goes with N28 and N23 checked, while StrictHalving 1 goes with N34 checked.
    // MarkAgreesWithFlag holds the same pairing.
    w.CreaturesFeed = opposite ? 0 : 1;
    w.MonstersFeed = opposite ? 0 : 1;
    w.StrictHalving = opposite ? 1 : 0;
    w.Menu.N21 = opposite;
    w.Menu.N5 = opposite;
    // Inverted against its neighbours because N22 is the one stored mark that is checked when the
    // program starts. Opposite to the start therefore means false here and true for the other
    // five.
    w.Menu.N22 = !opposite;
    w.Menu.N28 = opposite;
    w.Menu.N23 = opposite;
    w.Menu.N34 = opposite;
    // The records cover edges of the format: a negative X, a creature in the middle of being
    // eaten, and hunger values of 0 and 65535, the ends of an unsigned 16-bit number. The
    // velocities 0.5 and -0.75 are exact in binary, so a saved and reloaded value can be compared
    // with plain equality.
    Populate(
        w, {MakeCreature(100, 150, 1, -2, 3, 5, 900), MakeCreature(-3, 470, -2, 1, 47, 12, 0, 9, 1),
            MakeCreature(400, 200, 0.5L, -0.75L, 20, 1, 65535)});
    // Must follow Populate, which clears the flags. Marking only the middle creature shows whether
    // each flag comes back at its own position.
    w.DangerFlags = {0, 1, 0};
    UpdateSurvivalLines(w);
    return w;
}

QString WritePlanet(const World& w, const QString& path) {
    // An empty result means success; otherwise it holds an error with a message. A failed save is
    // recorded as a test failure, yet the path is still returned, so the caller's later load fails
    // as well.
    const auto error = SaveWorld(w, path.toStdString());
    if (error) {
        QTest::qFail(error->Message().c_str(), __FILE__, __LINE__);
    }
    return path;
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // A file that cannot be opened gives an empty array and no failure of its own. The caller
        // has to notice: savePicture compares the size before it looks at single bytes.
        return {};
    }
    return file.readAll();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // Truncate matters when a shorter text replaces a longer file. loadPlanetFails writes the
    // first 30 lines over a complete planet, and without it the old tail would remain and repair
    // the damage.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), static_cast<qint64>(bytes.size()));
}

// Everything a planet file carries, compared field by field; empty when all agree.
QString PlanetDifferences(const World& a, const World& b) {
    QStringList out;
    // A generic lambda, because the fields have different types. Differing values are printed as
    // long long, so small integers and booleans appear as numbers, for example "CreatureCount: 3
    // != 2". It collects and does not stop, so one run names each field that differs.
    auto check = [&out](const char* name, auto x, auto y) {
        if (x != y) {
            out << QStringLiteral("%1: %2 != %3")
                       .arg(QLatin1String(name))
                       .arg(static_cast<long long>(x))
                       .arg(static_cast<long long>(y));
        }
    };
// The field name is turned into text for the message and also used as code after a. and b., so a
// nested name such as Menu.N21 works as it stands. A field added to the planet file needs its own
// line here, or its loss goes unnoticed.
#define TIRHAN_CHECK(field) check(#field, a.field, b.field)
    TIRHAN_CHECK(CreatureCount);
    TIRHAN_CHECK(DeathCount);
    TIRHAN_CHECK(FoodStock);
    TIRHAN_CHECK(CreaturesFeed);
    TIRHAN_CHECK(MonstersFeed);
    TIRHAN_CHECK(MonsterAppetiteNow);
    TIRHAN_CHECK(MonsterAppetite);
    TIRHAN_CHECK(StarveTime);
    TIRHAN_CHECK(FoodGrowth);
    TIRHAN_CHECK(CreatureAppetite);
    TIRHAN_CHECK(DayClock);
    TIRHAN_CHECK(MaxSize);
    TIRHAN_CHECK(MonsterX);
    TIRHAN_CHECK(WorldActive);
    TIRHAN_CHECK(FoodPeriod);
    TIRHAN_CHECK(MonsterClock);
    TIRHAN_CHECK(MutationAmplitude);
    TIRHAN_CHECK(StrictHalving);
    // Only the six marks that a planet file stores are compared. The others belong to the running
    // program, and a load may leave them different from those of the saved world.
    TIRHAN_CHECK(Menu.N21);
    TIRHAN_CHECK(Menu.N5);
    TIRHAN_CHECK(Menu.N22);
    TIRHAN_CHECK(Menu.N23);
    TIRHAN_CHECK(Menu.N28);
    TIRHAN_CHECK(Menu.N34);
    TIRHAN_CHECK(CurveLeft);
    TIRHAN_CHECK(CurvePeak);
    TIRHAN_CHECK(CurveRight);
    TIRHAN_CHECK(CurveBreak);
#undef TIRHAN_CHECK
    // The vectors are compared whole, lengths included, and reported without details, since a
    // creature has no short printed form here.
    if (a.Creatures != b.Creatures) {
        out << QStringLiteral("Creatures differ");
    }
    if (a.DangerFlags != b.DangerFlags) {
        out << QStringLiteral("DangerFlags differ");
    }
    return out.join(QStringLiteral("; "));
}

// The whole world as the windows and the passes see it (a failed load must leave all of it).
QString WorldDifferences(const World& a, const World& b) {
    // Extends the planet comparison with the state that a file does not carry. Timer1Interval is
    // left out on purpose: a cancelled load moves it from 0 to 1 and a failed load from 1 to 0
    // while the rest of the world must stay as it was.
    QStringList out;
    const QString planet = PlanetDifferences(a, b);
    if (!planet.isEmpty()) {
        out << planet;
    }
    if (a.FoodCountdown != b.FoodCountdown) {
        out << QStringLiteral("FoodCountdown");
    }
    // Compares the complete set of marks, including those outside the planet file such as N15 and
    // N40. A changed stored mark is therefore named twice, once by its field and once as "Menu".
    if (!(a.Menu == b.Menu)) {
        out << QStringLiteral("Menu");
    }
    if (!(a.Contacts == b.Contacts)) {
        out << QStringLiteral("Contacts");
    }
    // The lines are derived from the curve, but a load that fails halfway could have recomputed
    // them already, so they are checked apart from the curve values. Exact comparison is right
    // because an untouched number keeps the same bits.
    if (a.SlopeLeft != b.SlopeLeft || a.BaseLeft != b.BaseLeft || a.SlopeRight != b.SlopeRight ||
        a.BaseRight != b.BaseRight) {
        out << QStringLiteral("survival lines");
    }
    if (a.ShowPalette != b.ShowPalette || a.SoundOn != b.SoundOn) {
        out << QStringLiteral("ShowPalette/SoundOn");
    }
    return out.join(QStringLiteral("; "));
}

QImage SceneCopy(Harness& h) {
    // The deep copy detaches the picture from the scene, so a later tick that draws into the scene
    // cannot change an image a test holds for comparison.
    return h.program->scene.Image().copy();
}

quint32 LittleEndian32(const QByteArray& bytes, int at) {
    quint32 v = 0;
    // Goes from the highest byte down, shifting what it has by eight bits each time. The width 639
    // is stored as 7F 02 00 00 and builds up as 0, 0, 2, then 2 * 256 + 127 = 639. The cast to
    // quint8 stops a byte of 80 or more from being sign-extended and spoiling the upper bits.
    for (int k = 3; k >= 0; --k) {
        v = (v << 8) | static_cast<quint8>(bytes[at + k]);
    }
    return v;
}

quint16 LittleEndian16(const QByteArray& bytes, int at) {
    // The low byte comes first: 24 is stored as 18 00. There is no range check, so the caller must
    // know that at + 1 lies inside the array.
    return static_cast<quint16>(static_cast<quint8>(bytes[at]) |
                                (static_cast<quint8>(bytes[at + 1]) << 8));
}

// The stored value each setting control edits.
enum SettingField { kFoodPeriod, kCreatureAppetite, kMonsterAppetite, kMutation, kStarveTime };

Word& FieldOf(World& w, int field) {
    // Returns a reference, so the settings test both plants the starting value and reads the
    // stored one through it. The default branch serves kStarveTime and keeps every path returning
    // a valid reference.
    switch (field) {
        case kFoodPeriod:
            return w.FoodPeriod;
        case kCreatureAppetite:
            return w.CreatureAppetite;
        case kMonsterAppetite:
            return w.MonsterAppetite;
        case kMutation:
            return w.MutationAmplitude;
        default:
            return w.StarveTime;
    }
}

// The check mark of the world's menu state that an item stands for.
bool MenuMark(const MenuMarks& m, const QString& name) {
    // Knows the twelve checkable items by name. N20 is read through a call while the others are
    // plain members.
    if (name == "N5")
        return m.N5;
    if (name == "N15")
        return m.N15;
    if (name == "N19")
        return m.N19;
    if (name == "N20")
        return m.N20();
    if (name == "N21")
        return m.N21;
    if (name == "N22")
        return m.N22;
    if (name == "N23")
        return m.N23;
    if (name == "N28")
        return m.N28;
    if (name == "N30")
        return m.N30;
    if (name == "N34")
        return m.N34;
    if (name == "N40")
        return m.N40;
    if (name == "N41")
        return m.N41;
    // An unknown name marks the test as failed but does not stop it; the false below only gives
    // the caller something to go on with. menuItems therefore asks for a mark only when the item
    // is checkable.
    QTest::qFail(qPrintable("no world mark for " + name), __FILE__, __LINE__);
    return false;
}

bool WorldMark(const World& w, const QString& name) {
    return MenuMark(w.Menu, name);
}

// The world flag a toggle flips, and how its check mark shows it.
enum ToggleFlag { kNoFlag, kMonstersFeed, kCreaturesFeed, kStrictHalving, kSoundOn };

int FlagOf(const World& w, int flag) {
    switch (flag) {
        case kMonstersFeed:
            return w.MonstersFeed;
        case kCreaturesFeed:
            return w.CreaturesFeed;
        case kStrictHalving:
            return w.StrictHalving;
        case kSoundOn:
            return w.SoundOn;
        default:
            // A value no real flag takes. For kNoFlag the readings before and after a command are
            // both -1, so comparing them passes without a special case.
            return -1;
    }
}

// Whether the check mark stands where the flag says it must.
bool MarkAgreesWithFlag(bool checked, int flag, int value) {
    // The two feeding items say that a group does not want to eat, so their mark is the reverse of
    // the flag: checked goes with 0. The halving and sound items state the flag directly: checked
    // goes with 1. Items without a flag have nothing to contradict.
    switch (flag) {
        case kMonstersFeed:
        case kCreaturesFeed:
            return checked == (value == 0);
        case kStrictHalving:
        case kSoundOn:
            return checked == (value == 1);
        default:
            return true;
    }
}

// Keeps the order of the list and includes separators, which carry object names too. A comparison
// with an expected list thus catches a moved, missing or extra entry.
QStringList ActionNames(const QList<QAction*>& actions) {
    QStringList names;
    for (const QAction* a : actions) {
        names << a->objectName();
    }
    return names;
}

// The caption expected on the information boxes that refuse a feeding or an appetite setting. The
// last-death box has a caption of its own.
const QString kRefusalCaption = QStringLiteral("Внимание, ошибка...");

}  // namespace

// Each test makes its own Harness, so no world, window or scripted answer passes from one to the
// next; only the read-only asset folder is shared. A slot ending in _data fills the table for the
// slot of the same name, which then runs once for each row.
class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Tests hide and close windows while event loops run. With Qt's default, closing the last
    // visible window would ask the application to quit in the middle of the suite and cut short
    // the waits that later tests depend on.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    // --- The menu ----------------------------------------------------------------------------
    void menuItems_data();
    void menuItems();
    void menuOrder_data();
    void menuOrder();
    void popupMenuOfTheScene();
    void shortcutsRunCommandsFromTheWindow();
    void soundItemFollowsTheSoundFiles_data();
    void soundItemFollowsTheSoundFiles();
    void dayAndNightCommands();

    // --- Toggles ------------------------------------------------------------------------------
    void toggles_data();
    void toggles();

    // --- Setting controls ---------------------------------------------------------------------
    void controlsLayout_data();
    void controlsLayout();
    void settingControls_data();
    void settingControls();
    void creatureAppetiteRefusedBelowSizeThree_data();
    void creatureAppetiteRefusedBelowSizeThree();

    // --- Feeding, clearing, velocities, palette ------------------------------------------------
    void feeding_data();
    void feeding();
    void clearTheBottom();
    void newVelocities();
    void newVelocitiesWithoutCreatures_data();
    void newVelocitiesWithoutCreatures();
    void paletteView();

    // --- Files ----------------------------------------------------------------------------------
    void savePlanet();
    void loadPlanet_data();
    void loadPlanet();
    void loadPlanetCancelled();
    void loadPlanetFails_data();
    void loadPlanetFails();
    void savePicture_data();
    void savePicture();

    // --- Run state ----------------------------------------------------------------------------
    void startWithoutPlanet();
    void startWithPlanet();
    void startWithUnreadablePlanet_data();
    void startWithUnreadablePlanet();
    void loadStopsTheTimer();

    // --- The tick -------------------------------------------------------------------------------
    void tickMovesAndDraws();
    void dayClockSwitchesDayAndNight();
    void drawingSwitchedOff();

    // --- The last death -------------------------------------------------------------------------
    void lastDeath_data();
    void lastDeath();

    // --- Windows and leaving ------------------------------------------------------------------
    void windowShape();
    void altF4AndCloseRequestsAreRefused();
    void exitClosesTheStartDialog();
    void windowsShownWithoutBlocking_data();
    void windowsShownWithoutBlocking();
    void helpOpensThePage();
};

// --- The menu ----------------------------------------------------------------------------------

void MainWindowTest::menuItems_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");   // "-": a separator
    QTest::addColumn<QString>("shortcut");  // QKeySequence::PortableText
    QTest::addColumn<bool>("checkable");
    QTest::addColumn<bool>("checked");

    struct Row {
        const char* name;
        const char* caption;
        const char* shortcut;
        // One number fills two columns of the table: -1 becomes not checkable and not checked, 0
        // checkable but clear, and 1 checkable and checked.
        int mark;  // -1 no check mark, 0 off, 1 on
    };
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
    for (const Row& r : rows) {
        // The captions are Cyrillic and must be read as UTF-8, while names and shortcuts are plain
        // ASCII. The item name doubles as the row's tag, so a failure names the item directly.
        QTest::newRow(r.name) << QString::fromLatin1(r.name) << QString::fromUtf8(r.caption)
                              << QString::fromLatin1(r.shortcut) << (r.mark >= 0) << (r.mark == 1);
    }
}

void MainWindowTest::menuItems() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, shortcut);
    QFETCH(bool, checkable);
    QFETCH(bool, checked);

    Harness h;
    QAction* action = h.item(name);
    QVERIFY2(action != nullptr, qPrintable(name));
    QCOMPARE(action->objectName(), name);
    // A separator is told apart by the caption "-" in the table. Its text is not compared, but its
    // shortcut and check state below still are.
    if (caption == "-") {
        QVERIFY(action->isSeparator());
    } else {
        QVERIFY(!action->isSeparator());
        QCOMPARE(action->text(), caption);
    }
    // PortableText spells key names the same way on each platform and in each language, so the
    // table can hold fixed strings.
    QCOMPARE(action->shortcut().toString(QKeySequence::PortableText), shortcut);
    QCOMPARE(action->isCheckable(), checkable);
    QCOMPARE(action->isChecked(), checked);
    // The window's item and the world's mark are two copies of one state, and they have to agree
    // from the very start of the program.
    if (checkable) {
        QCOMPARE(WorldMark(h.world(), name), checked);
    }
}

void MainWindowTest::menuOrder_data() {
    QTest::addColumn<QString>("menu");  // "" = the menu bar
    QTest::addColumn<QStringList>("items");

    // An empty menu name stands for the menu bar itself. N11 is in none of these lists because it
    // lives only in the scene's pop-up menu.
    QTest::newRow("menu bar") << QString() << QStringList{"N1", "N2"};
    QTest::newRow("N1 Действия") << "N1"
                                 << QStringList{"N4", "N18", "N24", "N26", "N29", "N6", "N7"};
    QTest::newRow("N4 Кормежка") << "N4" << QStringList{"N8", "N9", "N10", "N21"};
    QTest::newRow("N18 Время суток") << "N18" << QStringList{"N19", "N20", "N22"};
    QTest::newRow("N24 Чудища") << "N24" << QStringList{"N25", "N23"};
    QTest::newRow("N26 Чудики") << "N26"
                                << QStringList{"N27", "N28", "N34", "N35", "N36", "N37", "N39"};
    QTest::newRow("N29 Другие") << "N29" << QStringList{"N3",  "N5",  "N15", "N30", "N38", "N40",
                                                        "N41", "N17", "N16", "N31", "N32", "N33"};
    QTest::newRow("N2 Справка") << "N2" << QStringList{"N14", "N13", "N12"};
}

void MainWindowTest::menuOrder() {
    QFETCH(QString, menu);
    QFETCH(QStringList, items);

    Harness h;
    QList<QAction*> actions;
    if (menu.isEmpty()) {
        actions = h.form().menuBar()->actions();
    } else {
        QAction* submenu = h.item(menu);
        // QVERIFY2 leaves the test here if the item is missing or opens no submenu, so the next
        // line never follows a null pointer.
        QVERIFY2(submenu != nullptr && submenu->menu() != nullptr, qPrintable(menu));
        actions = submenu->menu()->actions();
    }
    QCOMPARE(ActionNames(actions), items);
}

void MainWindowTest::popupMenuOfTheScene() {
    Harness h;
    h.showForm();
    QWidget* paintBox = h.form().PaintBox1();
    QVERIFY(paintBox != nullptr);

    // A right click on the scene opens a menu with the single item N11.
    const QPoint at(50, 50);
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, paintBox->mapToGlobal(at));
    // sendEvent delivers the click synchronously. The popup can be looked up right after it only
    // because the handler opens the menu without waiting for a choice; a menu run with its own
    // blocking loop would keep this call from returning.
    QApplication::sendEvent(paintBox, &click);
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(popup != nullptr);
    QCOMPARE(ActionNames(popup->actions()), QStringList{"N11"});
    // A visible popup takes the input of the whole application, so it is put away before the test
    // goes on.
    popup->hide();

    // N11 saves the scene like N16.
    const QString path = h.Path("popup.bmp");
    // The scripted dialogs take their answer while the command runs, so it has to be queued before
    // the trigger.
    h.dialogs->answers.push_back(path);
    h.trigger("N11");
    QCOMPARE(h.dialogs->fileDialogs.size(), std::size_t{1});
    QCOMPARE(h.dialogs->fileDialogs[0].title, QStringLiteral("Сохранение картинки..."));
    QVERIFY(QFile::exists(path));
    QVERIFY(h.dialogs->boxes.empty());
}

void MainWindowTest::shortcutsRunCommandsFromTheWindow() {
    Harness h;
    h.activateForm();
    // A stock that is not zero, so that clearing it can be seen.
    h.world().FoodStock = 777;
    QTest::keyClick(&h.form(), Qt::Key_C, Qt::ControlModifier);  // N8
    QCOMPARE(h.world().FoodStock, Word{0});

    // Ctrl+S belongs to both N16 and the pop-up's N11; from the window it runs exactly once.
    h.dialogs->answers.push_back(QString());  // cancelled
    QTest::keyClick(&h.form(), Qt::Key_S, Qt::ControlModifier);
    // When two enabled shortcuts claim the same keys, Qt reports them as ambiguous and runs
    // neither command. A count of exactly 1 rules out both that case and a double run.
    QCOMPARE(h.dialogs->fileDialogs.size(), std::size_t{1});
    QCOMPARE(h.dialogs->fileDialogs[0].title, QStringLiteral("Сохранение картинки..."));

    // A toggle through its shortcut moves the mark and the world's switch together.
    QTest::keyClick(&h.form(), Qt::Key_W, Qt::ControlModifier);  // N5
    QVERIFY(h.item("N5")->isChecked());
    QVERIFY(h.world().Menu.N5);
}

void MainWindowTest::soundItemFollowsTheSoundFiles_data() {
    QTest::addColumn<QString>("missing");  // a sound file deleted before start; "" none
    QTest::newRow("all sound files") << QString();
    QTest::newRow("no Div.wav") << "Div.wav";
    QTest::newRow("no Go.wav") << "Go.wav";
    QTest::newRow("no Food.wav") << "Food.wav";
}

void MainWindowTest::soundItemFollowsTheSoundFiles() {
    QFETCH(QString, missing);
    // Needs a folder of its own because a file is deleted from it. It is deleted before the
    // Harness is made, since the item's availability is settled when the program starts.
    ProgramFolder folder;
    if (!missing.isEmpty()) {
        QVERIFY(QFile::remove(folder.SourceDir() + missing));
    }
    Harness h({}, &folder);
    QAction* n15 = h.item("N15");
    QVERIFY(n15 != nullptr);
    const bool available = missing.isEmpty();
    QCOMPARE(n15->isEnabled(), available);
    QVERIFY(!n15->isChecked());
    QCOMPARE(h.world().SoundOn, Flag{0});  // sound always starts off

    // With a file missing the item is disabled, and triggering it is expected to change nothing:
    // mark, flag and world mark all stay off. With all files there, the three switch on together.
    h.trigger("N15");
    QCOMPARE(n15->isChecked(), available);
    QCOMPARE(h.world().SoundOn, Flag{available ? Flag{1} : Flag{0}});
    QCOMPARE(h.world().Menu.N15, available);
    QVERIFY(h.dialogs->boxes.empty());
}

void MainWindowTest::dayAndNightCommands() {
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

// --- Toggles -----------------------------------------------------------------------------------

void MainWindowTest::toggles_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("flag");

    // N19 and N20 have no rows: choosing one changes the other, which breaks the rule below that
    // no other mark moves. dayAndNightCommands covers them.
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

void MainWindowTest::toggles() {
    QFETCH(QString, name);
    QFETCH(int, flag);

    Harness h;
    // A world as seeding leaves it: both feeding flags 1, their marks clear.
    World& w = h.world();
    SetUsualSettings(w);
    Populate(w, Swimmers());
    // The world was edited directly, past the window, so the items have to be brought into line
    // with it before the marks are compared.
    h.form().SyncMarks();

    QAction* action = h.item(name);
    QVERIFY(action != nullptr);
    QVERIFY(action->isEnabled());
    const bool markBefore = action->isChecked();
    const int flagBefore = FlagOf(w, flag);
    // A copy and not a reference, because the command changes w.Menu in place.
    const MenuMarks menuBefore = w.Menu;
    QVERIFY(MarkAgreesWithFlag(markBefore, flag, flagBefore));

    h.trigger(name);
    QCOMPARE(action->isChecked(), !markBefore);
    QCOMPARE(WorldMark(w, name), !markBefore);
    if (flag != kNoFlag) {
        // The flags hold 0 or 1, so 1 - flagBefore is the flipped value. Items with no flag skip
        // this block, where -1 would give a meaningless 2.
        QCOMPARE(FlagOf(w, flag), 1 - flagBefore);
        QVERIFY(MarkAgreesWithFlag(action->isChecked(), flag, FlagOf(w, flag)));
    }
    // No other mark moved, on either side.
    const QString marks[] = {"N5",  "N15", "N19", "N20", "N21", "N22",
                             "N23", "N28", "N30", "N34", "N40", "N41"};
    // Each of the other eleven marks is checked in the world and in the menu, so a command wired
    // to a neighbour's mark, or one that moves only one of the two copies, is caught.
    for (const QString& other : marks) {
        if (other != name) {
            QCOMPARE(MenuMark(w.Menu, other), MenuMark(menuBefore, other));
            QCOMPARE(h.item(other)->isChecked(), MenuMark(menuBefore, other));
        }
    }

    // A second run must undo the first completely. This time the whole Menu is compared, so no
    // trace may stay behind in any mark.
    h.trigger(name);
    QCOMPARE(action->isChecked(), markBefore);
    QCOMPARE(WorldMark(w, name), markBefore);
    QCOMPARE(FlagOf(w, flag), flagBefore);
    QVERIFY(w.Menu == menuBefore);
    QVERIFY(h.dialogs->boxes.empty());
}

// --- Setting controls --------------------------------------------------------------------------

void MainWindowTest::controlsLayout_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");

    for (int k = 1; k <= 5; ++k) {
        QTest::addRow("ScrollBar%d", k)
            << QStringLiteral("ScrollBar%1").arg(k) << QRect(0, 0, 121, 16) << QString();
    }
    // Buttons 2 and 7 are left out because their captions differ, and button 7 also sits further
    // to the right.
    for (int k : {1, 3, 4, 5, 6}) {
        QTest::addRow("Button%d", k) << QStringLiteral("Button%1").arg(k) << QRect(120, 0, 129, 17)
                                     << QStringLiteral("Закончить настройку");
    }
    QTest::newRow("Button2") << "Button2" << QRect(120, 0, 129, 17) << "Покормить!";
    QTest::newRow("Button7") << "Button7" << QRect(144, 0, 129, 17) << "Закончить просмотр";
    QTest::newRow("Edit1") << "Edit1" << QRect(0, 0, 121, 17) << "0";
}

void MainWindowTest::controlsLayout() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);

    Harness h;
    h.showForm();
    TForm1& f = h.form();
    QWidget* widget = nullptr;
    if (name.startsWith("ScrollBar")) {
        // The number follows the word: "ScrollBar" has nine letters, so mid(9) turns "ScrollBar3"
        // into 3. For the buttons the prefix has six letters.
        QScrollBar* bar = f.ScrollBar(name.mid(9).toInt());
        QVERIFY(bar != nullptr);
        QCOMPARE(bar->orientation(), Qt::Horizontal);
        QCOMPARE(bar->minimum(), 0);
        QCOMPARE(bar->singleStep(), 1);
        QCOMPARE(bar->pageStep(), 1);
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
    // Geometry is relative to the parent, so the expected rectangle only means "over the scene"
    // when the control is a sibling of the paint box.
    QCOMPARE(widget->parentWidget(), f.PaintBox1()->parentWidget());
    // This tells something only because the window itself is shown: inside a hidden window every
    // child would count as invisible.
    QVERIFY(!widget->isVisible());
}

void MainWindowTest::settingControls_data() {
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

    // The food bar runs backwards: position = 100 - period, and the button stores 100 - position.
    // Full right, 100, stores 0 and full left, 0, stores 100. The period 50 falls in the middle
    // and cannot show the reversal, so the end rows do.
    QTest::newRow("food period 50, unmoved")
        << "N9" << 1 << 1 << int(kFoodPeriod) << 50 << 15 << 100 << 50 << -1 << 50;
    QTest::newRow("food period 50, full right")
        << "N9" << 1 << 1 << int(kFoodPeriod) << 50 << 15 << 100 << 50 << 100 << 0;
    QTest::newRow("food period 0, full left")
        << "N9" << 1 << 1 << int(kFoodPeriod) << 0 << 15 << 100 << 100 << 0 << 100;
    // The appetite starts at 1 while the bar starts at 0, so position = value - 1 and stored =
    // position + 1. The maximum depends on the world's MaxSize: 15 gives 12, 4 gives 1 and 3 gives
    // 0, which leaves 1 as the only choice.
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
    // The value 20 asks for position 19, but the bar ends at 12, so it opens there. Pressing the
    // button without moving the bar then stores 13 and pulls the value into the range.
    QTest::newRow("creature appetite above the range")
        << "N27" << 2 << 3 << int(kCreatureAppetite) << 20 << 15 << 12 << 12 << -1 << 13;
    // Reversed like the food bar, with 29 as the sum: an appetite of 15 opens at 14, the right end
    // 29 stores 0 and the left end 0 stores 29.
    QTest::newRow("monster appetite 15")
        << "N25" << 3 << 4 << int(kMonsterAppetite) << 15 << 15 << 29 << 14 << -1 << 15;
    QTest::newRow("monster appetite, full right")
        << "N25" << 3 << 4 << int(kMonsterAppetite) << 15 << 15 << 29 << 14 << 29 << 0;
    QTest::newRow("monster appetite, full left")
        << "N25" << 3 << 4 << int(kMonsterAppetite) << 15 << 15 << 29 << 14 << 0 << 29;
    // Runs forwards with an offset of 1: 1 opens at 0, 5 opens at 4, and the right end 9 stores
    // 10.
    QTest::newRow("mutation 1, full right")
        << "N35" << 4 << 5 << int(kMutation) << 1 << 15 << 9 << 0 << 9 << 10;
    QTest::newRow("mutation 5") << "N35" << 4 << 5 << int(kMutation) << 5 << 15 << 9 << 4 << -1
                                << 5;
    // Each position stands for ten units above a floor of 20: 2000 / 10 - 2 = 198, and back 198 *
    // 10 + 20 = 2000. The division drops the remainder, so 2005 also opens at 198 and is stored as
    // 2000.
    QTest::newRow("starve time 2000")
        << "N37" << 5 << 6 << int(kStarveTime) << 2000 << 15 << 4000 << 198 << -1 << 2000;
    QTest::newRow("starve time 2005")
        << "N37" << 5 << 6 << int(kStarveTime) << 2005 << 15 << 4000 << 198 << -1 << 2000;
    // 10 / 10 - 2 is -1, below the bar's range, so the bar opens at 0 and the button stores the
    // floor of 20. The stored 0 in the next row ends the same way.
    QTest::newRow("starve time 10")
        << "N37" << 5 << 6 << int(kStarveTime) << 10 << 15 << 4000 << 0 << -1 << 20;
    QTest::newRow("starve time 0")
        << "N37" << 5 << 6 << int(kStarveTime) << 0 << 15 << 4000 << 0 << -1 << 20;
    // 4000 * 10 + 20 = 40020. This is beyond 32767, so the value survives only if no signed 16-bit
    // step lies on its way to the world.
    QTest::newRow("starve time, full right")
        << "N37" << 5 << 6 << int(kStarveTime) << 2000 << 15 << 4000 << 198 << 4000 << 40020;
}

void MainWindowTest::settingControls() {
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
    // Set after the usual settings, which would put MaxSize and the tested field back to their own
    // values.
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
    scrollBar->setValue(elsewhere);
    QCOMPARE(int(FieldOf(w, field)), value);
    // The bar's position is a draft until the button is pressed. Giving the command again must
    // read the world once more and drop the draft, not keep it.
    h.trigger(command);
    QCOMPARE(scrollBar->value(), position);
    QVERIFY(scrollBar->isVisible());
    QVERIFY(pushButton->isVisible());

    if (moveTo >= 0) {
        scrollBar->setValue(moveTo);
        // A scroll bar clamps what it is given, so this confirms that the table's target really
        // lies within its range.
        QCOMPARE(scrollBar->value(), moveTo);
    }
    QCOMPARE(int(FieldOf(w, field)), value);
    // The button is what commits the setting. Even an untouched bar can change the value here, as
    // in the rows that round 2005 to 2000 or lift 0 to 20.
    QTest::mouseClick(pushButton, Qt::LeftButton);
    QCOMPARE(int(FieldOf(w, field)), stored);
    QVERIFY(!scrollBar->isVisible());
    QVERIFY(!pushButton->isVisible());
    QVERIFY(h.dialogs->boxes.empty());
}

void MainWindowTest::creatureAppetiteRefusedBelowSizeThree_data() {
    QTest::addColumn<int>("maxSize");
    QTest::newRow("size 2") << 2;
    QTest::newRow("size 1") << 1;
    QTest::newRow("size 0") << 0;
}

void MainWindowTest::creatureAppetiteRefusedBelowSizeThree() {
    QFETCH(int, maxSize);
    Harness h;
    World planet = SamplePlanet(false);
    // Below 3 the bar's maximum, MaxSize - 3, would be negative, so there is no appetite to choose
    // and the command must refuse. The planet comes in through a file, which also shows that
    // loading accepts such sizes unchanged.
    planet.MaxSize = static_cast<Word>(maxSize);
    planet.CreatureAppetite = 1;
    const QString path = WritePlanet(planet, h.Path("small.yelt"));
    h.dialogs->answers.push_back(path);
    h.trigger("N33");
    QCOMPARE(int(h.world().MaxSize), maxSize);
    h.showForm();

    QScrollBar* scrollBar = h.form().ScrollBar(2);
    // The hidden bar's range and position are kept for comparison, because the refusal has to come
    // before the bar is set up.
    const int maximumBefore = scrollBar->maximum();
    const int positionBefore = scrollBar->value();
    h.trigger("N27");

    QCOMPARE(h.dialogs->boxes.size(), std::size_t{1});
    const ShownBox& box = h.dialogs->boxes[0];
    QCOMPARE(box.caption, kRefusalCaption);
    QCOMPARE(int(box.icon), int(BoxIcon::Information));
    QVERIFY(!box.text.isEmpty());
    // The window is hidden while the box is up and has to be back afterwards, which the next line
    // checks.
    QVERIFY(!box.parentVisible);
    QVERIFY(h.form().isVisible());

    QVERIFY(!scrollBar->isVisible());
    QVERIFY(!h.form().Button(3)->isVisible());
    QCOMPARE(scrollBar->maximum(), maximumBefore);
    QCOMPARE(scrollBar->value(), positionBefore);
    QCOMPARE(h.world().CreatureAppetite, Word{1});
    QCOMPARE(int(h.world().MaxSize), maxSize);
}

// --- Feeding, clearing, velocities, palette ----------------------------------------------------

void MainWindowTest::feeding_data() {
    QTest::addColumn<int>("stock");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QString>("refusal");  // "" accepted

    const QString tooMuch = QStringLiteral("Слишком много еды!");
    const QString badNumber = QStringLiteral("Неверный формат числа!");
    // The typed number is added to the stock, and the sum may reach 60000 but not pass it: 59000 +
    // 1000 is accepted and 59000 + 1001 is refused with the stock untouched.
    QTest::newRow("up to 60000") << 59000 << "1000" << 60000 << QString();
    QTest::newRow("one too many") << 59000 << "1001" << 59000 << tooMuch;
    // 2147483647 still fits a signed 32-bit integer, so it counts as a number and is refused for
    // its amount. One more, in a later row, no longer fits and is refused for its format.
    QTest::newRow("far too many") << 0 << "2147483647" << 0 << tooMuch;
    QTest::newRow("a letter") << 59000 << "1a" << 59000 << badNumber;
    QTest::newRow("empty") << 59000 << "" << 59000 << badNumber;
    QTest::newRow("spaces only") << 100 << "   " << 100 << badNumber;
    QTest::newRow("trailing space") << 100 << "5 " << 100 << badNumber;
    QTest::newRow("beyond 32 bits") << 100 << "2147483648" << 100 << badNumber;
    // Blanks and a plus sign may come before the digits, but a blank after them makes the number
    // invalid, as the trailing-space row shows.
    QTest::newRow("leading spaces and plus") << 100 << "  +5" << 105 << QString();
    // A dollar sign introduces hexadecimal: 3E8 is 768 + 224 + 8 = 1000, which brings 59000
    // exactly to the limit.
    QTest::newRow("hexadecimal") << 59000 << "$3E8" << 60000 << QString();
    QTest::newRow("zero") << 100 << "0" << 100 << QString();
    QTest::newRow("negative") << 500 << "-200" << 300 << QString();
    QTest::newRow("negative, whole stock") << 500 << "-500" << 0 << QString();
    // 500 - 501 would be -1, which an unsigned stock cannot hold and would wrap to a huge amount.
    // The result stops at 0 instead, and no refusal is shown.
    QTest::newRow("negative beyond the stock") << 500 << "-501" << 0 << QString();
    QTest::newRow("most negative") << 500 << "-2147483648" << 0 << QString();
}

void MainWindowTest::feeding() {
    QFETCH(int, stock);
    QFETCH(QString, text);
    QFETCH(int, expected);
    QFETCH(QString, refusal);

    Harness h;
    SetUsualSettings(h.world());
    h.world().FoodStock = static_cast<Word>(stock);
    h.activateForm();
    QLineEdit* edit = h.form().Edit1();
    QPushButton* feed = h.form().Button(2);

    h.trigger("N10");
    QVERIFY(edit->isVisible());
    QVERIFY(feed->isVisible());
    // The box opens with the current stock as its text, although what is entered is an addition.
    // Pressing the button unedited would therefore double the stock or run into the limit.
    QCOMPARE(edit->text(), QString::number(stock));
    QVERIFY(edit->hasFocus());
    QVERIFY(h.dialogs->boxes.empty());

    edit->setText(text);
    QTest::mouseClick(feed, Qt::LeftButton);
    QCOMPARE(int(h.world().FoodStock), expected);
    if (refusal.isEmpty()) {
        QVERIFY(h.dialogs->boxes.empty());
    } else {
        // A refusal still closes the edit and its button, just as an accepted amount does; the
        // checks after this block hold in both cases. The user has to give the command again.
        QCOMPARE(h.dialogs->boxes.size(), std::size_t{1});
        const ShownBox& box = h.dialogs->boxes[0];
        QCOMPARE(box.text, refusal);
        QCOMPARE(box.caption, kRefusalCaption);
        QCOMPARE(int(box.icon), int(BoxIcon::Information));
        QVERIFY(!box.parentVisible);  // the window hides while the box shows
    }
    QVERIFY(h.form().isVisible());
    QVERIFY(!edit->isVisible());
    QVERIFY(!feed->isVisible());
}

void MainWindowTest::clearTheBottom() {
    Harness h;
    SetUsualSettings(h.world());
    h.world().FoodStock = 12345;
    h.trigger("N8");
    QCOMPARE(h.world().FoodStock, Word{0});
    // Clearing an already empty bottom must stay at 0.
    h.trigger("N8");
    QCOMPARE(h.world().FoodStock, Word{0});
}

void MainWindowTest::newVelocities() {
    Harness h;
    World& w = h.world();
    SetUsualSettings(w);
    std::vector<Creature> creatures;
    for (int k = 0; k < 200; ++k) {
        // The old velocities 0.5 and 3.25 are not among the values the command hands out, so a
        // creature or an axis it skipped fails the check below.
        creatures.push_back(MakeCreature(20 + 3 * k, 100 + k, 0.5L, 3.25L, Word(k % 48), 5));
    }
    creatures[7].EatenFrame = 9;  // a creature being eaten gets a new velocity too
    Populate(w, creatures);
    QCOMPARE(h.form().Timer1().interval(), 0);

    // The timer stands at 0 and no event loop runs in this test, so no tick can move the creatures
    // between the command and the checks.
    h.trigger("N36");
    bool seen[2][2] = {};  // [axis][0: +1, 1: -2]
    for (std::size_t k = 0; k < w.Creatures.size(); ++k) {
        for (int axis = 0; axis < 2; ++axis) {
            const Extended v = axis == 0 ? w.Creatures[k].VX : w.Creatures[k].VY;
            QVERIFY2(
                v == 1 || v == -2,
                qPrintable(
                    QStringLiteral("creature %1 axis %2: %3").arg(k).arg(axis).arg(double(v))));
            seen[axis][v == 1 ? 0 : 1] = true;
        }
    }
    // Both values must turn up on both axes. With 200 creatures an even draw would practically
    // never miss one, so a gap here points to a fixed value or an axis that is not drawn.
    QVERIFY(seen[0][0] && seen[0][1] && seen[1][0] && seen[1][1]);
    // Nothing else of a creature changes.
    for (std::size_t k = 0; k < w.Creatures.size(); ++k) {
        // Works on a copy: the old velocities are put back and the whole record is compared with
        // the original. A changed position, color, size or eating state then shows up without
        // listing the fields.
        Creature c = w.Creatures[k];
        c.VX = creatures[k].VX;
        c.VY = creatures[k].VY;
        QVERIFY(c == creatures[k]);
    }
    QCOMPARE(h.form().Timer1().interval(), 1);
    // The world keeps its own copy of the interval, which has to follow the timer.
    QCOMPARE(w.Timer1Interval, 1);
}

void MainWindowTest::newVelocitiesWithoutCreatures_data() {
    QTest::addColumn<int>("interval");
    QTest::newRow("timer stopped") << 0;
    QTest::newRow("timer running") << 1;
}

void MainWindowTest::newVelocitiesWithoutCreatures() {
    QFETCH(int, interval);
    Harness h;
    World& w = h.world();
    SetUsualSettings(w);
    // After the last death the count is 0 and one stale record is left behind.
    Populate(w, {MakeCreature(300, 200, 0.5L, 0.5L, 3, 1)});
    // Populate has set the count to 1 and the world to active; both are undone here while the
    // record stays in the vector. The count and not the vector's size says how many creatures
    // live.
    w.CreatureCount = 0;
    w.WorldActive = 0;
    h.form().Timer1().setInterval(interval);

    h.trigger("N36");
    // The command starts a stopped timer only when there is a creature to set moving. Both rows
    // must keep the interval they began with, and the stale record must keep its velocity.
    QCOMPARE(h.form().Timer1().interval(), interval);
    QCOMPARE(double(w.Creatures[0].VX), 0.5);
    QCOMPARE(double(w.Creatures[0].VY), 0.5);
    h.form().Timer1().setInterval(0);
}

void MainWindowTest::paletteView() {
    Harness h;
    h.showForm();
    QPushButton* done = h.form().Button(7);
    QCOMPARE(h.world().ShowPalette, Flag{0});
    QVERIFY(!done->isVisible());

    // The view is a flag in the world together with a button over the scene. The command sets
    // both, and only the button takes them back.
    h.trigger("N38");
    QCOMPARE(h.world().ShowPalette, Flag{1});
    QVERIFY(done->isVisible());

    QTest::mouseClick(done, Qt::LeftButton);
    QCOMPARE(h.world().ShowPalette, Flag{0});
    QVERIFY(!done->isVisible());
}

// --- Files -------------------------------------------------------------------------------------

void MainWindowTest::savePlanet() {
    Harness h;
    World& w = h.world();
    w = SamplePlanet(true);
    // Assigning the sample world replaced every field, including the folder the program was
    // started with. The file dialog is expected to open there, so it is put back.
    w.SourceDir = h.folder.SourceDir().toStdString();
    h.form().SyncMarks();
    const QString path = h.Path("saved.yelt");
    h.dialogs->answers.push_back(path);

    h.trigger("N32");
    QCOMPARE(h.dialogs->fileDialogs.size(), std::size_t{1});
    const FileDialogSettings& settings = h.dialogs->fileDialogs[0];
    QCOMPARE(settings.folder, h.folder.SourceDir());
    QCOMPARE(settings.defaultSuffix, QStringLiteral("yelt"));
    QCOMPARE(settings.filter, PlanetFilter());
    // Qt separates the entries of a file filter with two semicolons. The planet files come first,
    // which makes them the preselected entry.
    const QStringList entries = settings.filter.split(";;");
    QCOMPARE(entries.size(), 2);
    QVERIFY2(entries[0].startsWith(QStringLiteral("Файлы \"Тирхана\"")) &&
                 entries[0].endsWith(QStringLiteral("(*.yelt)")),
             qPrintable(entries[0]));
    QVERIFY2(entries[1].startsWith(QStringLiteral("Все файлы")), qPrintable(entries[1]));
    QVERIFY(settings.title.isEmpty());
    QVERIFY(h.dialogs->boxes.empty());
    // Unlike the load command, which leaves the timer at 1 even when cancelled, saving must not
    // start a stopped timer.
    QCOMPARE(h.form().Timer1().interval(), 0);  // saving leaves the timer alone

    // The file is read into a fresh start world. The sample differs from the start state in its
    // marks and numbers, so a field missing from the file would keep its start value here and be
    // reported.
    World back = ProgramStartWorld();
    const auto error = LoadWorld(back, path.toStdString());
    QVERIFY2(!error, error ? error->Message().c_str() : "");
    const QString differences = PlanetDifferences(back, w);
    QVERIFY2(differences.isEmpty(), qPrintable(differences));

    // Cancelled: nothing is written.
    const QString other = h.Path("never.yelt");
    // An empty answer is how the scripted dialog plays a user who cancels.
    h.dialogs->answers.push_back(QString());
    h.trigger("N32");
    QCOMPARE(h.dialogs->fileDialogs.size(), std::size_t{2});
    QVERIFY(!QFile::exists(other));
    QVERIFY(h.dialogs->boxes.empty());
}

void MainWindowTest::loadPlanet_data() {
    QTest::addColumn<bool>("opposite");
    QTest::newRow("marks opposite to the start") << true;
    QTest::newRow("marks as at the start") << false;
}

void MainWindowTest::loadPlanet() {
    QFETCH(bool, opposite);
    Harness h;
    const World planet = SamplePlanet(opposite);
    const QString path = WritePlanet(planet, h.Path("planet.yelt"));

    // Every stored mark stands the other way before the load.
    const QString stored[] = {"N21", "N5", "N22", "N28", "N23", "N34"};
    for (const QString& name : stored) {
        // With the opposite planet the marks already differ and nothing is triggered; with the
        // other one all six are flipped. Going through the commands also moves the flags behind
        // the marks, so the world stays consistent before the load.
        if (h.item(name)->isChecked() == WorldMark(planet, name)) {
            h.trigger(name);
        }
        QVERIFY(h.item(name)->isChecked() != WorldMark(planet, name));
    }
    const Word countdown = 9;
    // The countdown is not stored in a planet file. An unusual value shows that loading leaves the
    // running one alone and does not reset it.
    h.world().FoodCountdown = countdown;
    QCOMPARE(h.form().Timer1().interval(), 0);

    h.dialogs->answers.push_back(path);
    h.trigger("N33");
    QCOMPARE(h.dialogs->fileDialogs.size(), std::size_t{1});
    const FileDialogSettings& settings = h.dialogs->fileDialogs[0];
    QCOMPARE(settings.folder, h.folder.SourceDir());
    QCOMPARE(settings.defaultSuffix, QStringLiteral("yelt"));
    QCOMPARE(settings.filter, PlanetFilter());
    QVERIFY(settings.title.isEmpty());
    QVERIFY(h.dialogs->boxes.empty());

    // Checked before any event loop runs: the command has started the timer, and one tick would
    // already move the clock and the creatures.
    const QString differences = PlanetDifferences(h.world(), planet);
    QVERIFY2(differences.isEmpty(), qPrintable(differences));
    QCOMPARE(h.world().FoodCountdown, countdown);
    for (const QString& name : stored) {
        QCOMPARE(h.item(name)->isChecked(), WorldMark(planet, name));
        QCOMPARE(WorldMark(h.world(), name), WorldMark(planet, name));
    }
    // The marks and the flags are separate entries in the file, so their agreement is checked
    // again after the load. The feeding marks mean the reverse of their flags.
    QCOMPARE(h.item("N28")->isChecked(), h.world().CreaturesFeed == 0);
    QCOMPARE(h.item("N23")->isChecked(), h.world().MonstersFeed == 0);
    QCOMPARE(h.item("N34")->isChecked(), h.world().StrictHalving == 1);
    // The menu command starts the timer after the load, whereas LoadPlanet on its own leaves it at
    // 0, as loadStopsTheTimer shows.
    QCOMPARE(h.form().Timer1().interval(), 1);
    QCOMPARE(h.world().Timer1Interval, 1);
    h.form().Timer1().setInterval(0);
}

void MainWindowTest::loadPlanetCancelled() {
    Harness h;
    World& w = h.world();
    SetUsualSettings(w);
    Populate(w, Swimmers());
    const World before = w;
    QCOMPARE(h.form().Timer1().interval(), 0);

    h.dialogs->answers.push_back(QString());
    h.trigger("N33");
    QCOMPARE(h.dialogs->fileDialogs.size(), std::size_t{1});
    QVERIFY(h.dialogs->boxes.empty());
    // Cancelling still sets the timer to 1, although it stood at 0 before. The command ends with a
    // running timer whether a file was chosen or not; only a failed load leaves it stopped.
    QCOMPARE(h.form().Timer1().interval(), 1);
    const QString differences = WorldDifferences(w, before);
    QVERIFY2(differences.isEmpty(), qPrintable(differences));
    h.form().Timer1().setInterval(0);
}

void MainWindowTest::loadPlanetFails_data() {
    QTest::addColumn<QString>("damage");
    QTest::addColumn<int>("line");  // the line the report must name; -1 any line; 0 none

    QTest::newRow("letters in a header line") << "letters" << 5;
    QTest::newRow("a value of a creature not a number") << "creature" << 30;
    QTest::newRow("ends inside a creature") << "truncated" << -1;
    QTest::newRow("no such file") << "missing" << 0;
}

void MainWindowTest::loadPlanetFails() {
    QFETCH(QString, damage);
    QFETCH(int, line);

    Harness h;
    const QString path = h.Path("broken.yelt");
    if (damage != "missing") {
        WritePlanet(SamplePlanet(true), path);
        QList<QByteArray> lines = ReadAll(path).split('\n');
        if (damage == "letters") {
            // Splitting at the line feed leaves the carriage return at the end of each piece. It
            // is kept here so that only the content is wrong and not the line ending.
            lines[4] = "abc\r";
        } else if (damage == "creature") {
            lines[29] = "1x5\r";
        } else {
            lines = lines.mid(0, 30);
        }
        WriteAll(path, lines.join('\n'));
    }

    World& w = h.world();
    SetUsualSettings(w);
    Populate(w, Swimmers());
    h.form().SyncMarks();
    // The timer runs before the attempt, so that the stop caused by the failure can be seen.
    h.form().Timer1().setInterval(1);
    // Taken after the marks are synchronised and before the command, so it is the exact state the
    // failed load has to leave behind.
    const World before = w;

    h.dialogs->answers.push_back(path);
    h.trigger("N33");
    QCOMPARE(h.dialogs->boxes.size(), std::size_t{1});
    const ShownBox& box = h.dialogs->boxes[0];
    QCOMPARE(int(box.icon), int(BoxIcon::Critical));
    QVERIFY2(box.text.contains(path), qPrintable(box.text));
    // Pulls the number that follows the word for "line" out of the message, so the test does not
    // depend on the rest of the wording.
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("строка (\\d+)")).match(box.text);
    if (line > 0) {
        QVERIFY2(match.hasMatch(), qPrintable(box.text));
        QCOMPARE(match.captured(1).toInt(), line);
    } else if (line < 0) {
        QVERIFY2(match.hasMatch() && match.captured(1).toInt() > 0, qPrintable(box.text));
    }

    QCOMPARE(h.form().Timer1().interval(), 0);
    QCOMPARE(w.Timer1Interval, 0);
    const QString differences = WorldDifferences(w, before);
    QVERIFY2(differences.isEmpty(), qPrintable(differences));
    const QString marks[] = {"N21", "N5", "N22", "N28", "N23", "N34"};
    for (const QString& name : marks) {
        QCOMPARE(h.item(name)->isChecked(), WorldMark(before, name));
    }
}

void MainWindowTest::savePicture_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("fileName");  // "" cancelled

    QTest::newRow("bmp name") << "N16"
                              << "scene.bmp";
    // The format does not follow the name: a file called scene.png must hold the same bitmap bytes
    // as scene.bmp.
    QTest::newRow("png name is still a bitmap") << "N16"
                                                << "scene.png";
    // The file must appear under exactly the name the dialog returned. If the program added a
    // suffix, reading the path back would give nothing and the size check would fail.
    QTest::newRow("no extension") << "N16"
                                  << "scene";
    QTest::newRow("from the pop-up menu") << "N11"
                                          << "popup.bmp";
    QTest::newRow("cancelled") << "N16" << QString();
}

void MainWindowTest::savePicture() {
    QFETCH(QString, item);
    QFETCH(QString, fileName);

    Harness h;
    World& w = h.world();
    SetUsualSettings(w);
    Populate(w, Swimmers());
    h.showForm();
    h.form().Timer1Timer();  // a composed scene
    // Two images of different formats never compare equal, so the scene and the reloaded file are
    // both brought to RGB32.
    const QImage scene = SceneCopy(h).convertToFormat(QImage::Format_RGB32);

    const QString path = fileName.isEmpty() ? QString() : h.Path(fileName);
    h.dialogs->answers.push_back(path);
    h.trigger(item);

    QCOMPARE(h.dialogs->fileDialogs.size(), std::size_t{1});
    const FileDialogSettings& settings = h.dialogs->fileDialogs[0];
    QCOMPARE(settings.title, QStringLiteral("Сохранение картинки..."));
    QCOMPARE(settings.defaultSuffix, QStringLiteral("bmp"));
    QCOMPARE(settings.folder, h.folder.SourceDir());
    QCOMPARE(settings.filter, PictureFilter());
    QVERIFY2(settings.filter.split(";;").value(0).contains(QStringLiteral("*.bmp")),
             qPrintable(settings.filter));
    QVERIFY(h.dialogs->boxes.empty());
    if (fileName.isEmpty()) {
        // The harness folder starts empty and nothing else writes to it in this test, so an empty
        // folder proves that cancelling wrote no file.
        QVERIFY(QDir(h.out.path()).isEmpty());
        return;
    }

    // A 24-bit uncompressed Windows bitmap of 639 x 461.
    const QByteArray bytes = ReadAll(path);
    // Bitmap rows are padded to a multiple of four bytes: 639 * 3 = 1917 rounds up to 1920, three
    // bytes of padding. With the 54 bytes of headers, 14 for the file and 40 for the picture, the
    // size is 54 + 1920 * 461 = 885174.
    const int rowBytes = (639 * 3 + 3) / 4 * 4;
    QCOMPARE(bytes.size(), 54 + rowBytes * 461);
    QCOMPARE(bytes.left(2), QByteArray("BM"));
    // The file states its own length here, and the next field, 54, says where the pixels begin.
    // Both must fit the size just checked.
    QCOMPARE(LittleEndian32(bytes, 2), quint32(bytes.size()));
    QCOMPARE(LittleEndian32(bytes, 10), 54u);
    QCOMPARE(LittleEndian32(bytes, 14), 40u);
    QCOMPARE(LittleEndian32(bytes, 18), 639u);
    // A positive height means that the rows are stored from the bottom up.
    QCOMPARE(LittleEndian32(bytes, 22), 461u);
    QCOMPARE(LittleEndian16(bytes, 26), quint16(1));
    QCOMPARE(LittleEndian16(bytes, 28), quint16(24));
    QCOMPARE(LittleEndian32(bytes, 30), 0u);

    // It is the scene.
    QImage saved;
    // Decoding the file and comparing pixels catches what the header cannot show, such as rows in
    // the wrong order or swapped color channels.
    QVERIFY(saved.loadFromData(bytes, "BMP"));
    QCOMPARE(saved.convertToFormat(QImage::Format_RGB32), scene);
}

// --- Run state ---------------------------------------------------------------------------------

void MainWindowTest::startWithoutPlanet() {
    Harness h;
    // A stopped timer is an interval of 0, in the timer and in the world's copy alike.
    QCOMPARE(h.form().Timer1().interval(), 0);
    QCOMPARE(h.world().Timer1Interval, 0);
    QCOMPARE(SimulationTimer::kDefaultTicksPerSecond, 64);
    QCOMPARE(h.form().Timer1().ticksPerSecond(), SimulationTimer::kDefaultTicksPerSecond);
    QVERIFY(!h.form().OpenedPlanetAtStart());
    QCOMPARE(h.world().DayClock, Word{0});
    QCOMPARE(h.world().CreaturesFeed, Flag{1});
    QVERIFY(!h.form().isVisible());

    // Making the program shows no window by itself when there is no planet. Start() brings up the
    // start dialog, and the simulation window stays hidden.
    h.program->Start();
    QVERIFY(h.program->Form2->isVisible());
    QVERIFY(!h.form().isVisible());
    QVERIFY(h.dialogs->boxes.empty());
}

void MainWindowTest::startWithPlanet() {
    ProgramFolder folder;
    const World planet = SamplePlanet(false);  // the day clock runs
    // Written before the Harness exists, because the program opens the planet while it is being
    // made.
    const QString path = WritePlanet(planet, folder.Path("start.yelt"));
    Harness h(path, &folder);

    QVERIFY(h.dialogs->boxes.empty());
    QVERIFY(h.form().OpenedPlanetAtStart());
    QVERIFY(h.form().isVisible());
    QCOMPARE(h.form().Timer1().interval(), 1);
    QCOMPARE(h.world().CreatureCount, planet.CreatureCount);
    QCOMPARE(h.world().FoodStock, planet.FoodStock);
    QCOMPARE(h.item("N22")->isChecked(), true);

    // The window is visible already, so Start() must not put the start dialog in front of it.
    h.program->Start();
    QVERIFY(!h.program->Form2->isVisible());
    QVERIFY(h.form().isVisible());

    // The loaded world moves.
    QTRY_VERIFY_WITH_TIMEOUT(h.world().DayClock != planet.DayClock, 2000);
    QVERIFY(h.dialogs->boxes.empty());
}

void MainWindowTest::startWithUnreadablePlanet_data() {
    QTest::addColumn<bool>("exists");
    QTest::newRow("no such file") << false;
    QTest::newRow("not a planet") << true;
}

void MainWindowTest::startWithUnreadablePlanet() {
    QFETCH(bool, exists);
    ProgramFolder folder;
    const QString path = folder.Path("bad.yelt");
    if (exists) {
        // The first line is a plausible number and only the second is not, so the reader gets
        // under way before it fails. The empty population checked below shows that nothing of the
        // file was kept.
        WriteAll(path, "3\r\nnot a number\r\n");
    }
    Harness h(path, &folder);

    // The failure is reported while the program is being made, so the box is already recorded
    // here.
    QCOMPARE(h.dialogs->boxes.size(), std::size_t{1});
    QCOMPARE(int(h.dialogs->boxes[0].icon), int(BoxIcon::Critical));
    QVERIFY2(h.dialogs->boxes[0].text.contains(path), qPrintable(h.dialogs->boxes[0].text));
    QVERIFY(!h.form().OpenedPlanetAtStart());
    QCOMPARE(h.form().Timer1().interval(), 0);
    QCOMPARE(h.world().CreatureCount, Word{0});
    QVERIFY(!h.form().isVisible());

    // After a failed start file the program behaves as if none had been given: the start dialog
    // appears and the window stays hidden.
    h.program->Start();
    QVERIFY(h.program->Form2->isVisible());
    QVERIFY(!h.form().isVisible());
}

void MainWindowTest::loadStopsTheTimer() {
    Harness h;
    const QString path = WritePlanet(SamplePlanet(false), h.Path("planet.yelt"));
    // Starts from a running timer, otherwise the 0 below would prove nothing.
    h.form().Timer1().setInterval(1);

    QVERIFY(h.form().LoadPlanet(path));
    QCOMPARE(h.form().Timer1().interval(), 0);
    QCOMPARE(h.world().Timer1Interval, 0);
    // Stopped for real: no tick comes while the event loop runs.
    const Word dayClock = h.world().DayClock;
    // At 64 ticks a second 100 milliseconds would bring about six ticks. In this planet the day
    // clock runs, so even a single one would show.
    QTest::qWait(100);
    QCOMPARE(h.world().DayClock, dayClock);
    QVERIFY(h.dialogs->boxes.empty());
}

// --- The tick ----------------------------------------------------------------------------------

void MainWindowTest::tickMovesAndDraws() {
    Harness h;
    World& w = h.world();
    SetUsualSettings(w);
    Populate(w, Swimmers());
    h.showForm();

    // One tick before the snapshot, so that both scenes compared below were drawn by a tick and
    // differ only by the movement.
    h.form().Timer1Timer();
    const std::vector<Creature> before = w.Creatures;
    const QImage sceneBefore = SceneCopy(h);
    h.form().Timer1Timer();
    QCOMPARE(w.CreatureCount, Word{3});
    for (std::size_t k = 0; k < before.size(); ++k) {
        // The step uses the velocity held before the tick, rounded to a whole pixel. The second
        // swimmer, at velocity (-2, 1), must move two to the left and one down.
        QCOMPARE(w.Creatures[k].X, before[k].X + static_cast<int>(RoundToInt(before[k].VX)));
        QCOMPARE(w.Creatures[k].Y, before[k].Y + static_cast<int>(RoundToInt(before[k].VY)));
    }
    const QImage sceneAfter = SceneCopy(h);
    QVERIFY(sceneAfter != sceneBefore);

    // The paint box shows the scene's top 460 rows.
    const QImage shown =
        h.form().PaintBox1()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The paint box is 461 rows high, but the bottom row is left out of the comparison on both
    // sides.
    QCOMPARE(shown.copy(0, 0, 639, 460),
             sceneAfter.convertToFormat(QImage::Format_RGB32).copy(0, 0, 639, 460));
}

void MainWindowTest::dayClockSwitchesDayAndNight() {
    Harness h;
    World& w = h.world();
    QAction* day = h.item("N19");
    QAction* night = h.item("N20");
    h.showForm();
    h.trigger("N21");  // the food stays as it is: the scenes differ only by the pictures

    h.form().Timer1Timer();
    const QImage nightScene = SceneCopy(h);
    QCOMPARE(w.DayClock, Word{1});

    h.trigger("N40");  // nothing drawn: the ticks are cheap
    // The clock already stands at 1, so these 999 ticks bring it to 1000, the last value before
    // the switch.
    for (int k = 2; k <= 1000; ++k) {
        h.form().Timer1Timer();
    }
    QCOMPARE(w.DayClock, Word{1000});
    QVERIFY(night->isChecked());
    QVERIFY(!day->isChecked());

    // The clock goes from 1000 to 0 and not to 1001, and the same tick changes the time of day in
    // the world and in the menu.
    h.form().Timer1Timer();  // the 1001st tick
    QCOMPARE(w.DayClock, Word{0});
    QVERIFY(w.Menu.N19);
    QVERIFY(day->isChecked());
    QVERIFY(!night->isChecked());

    h.trigger("N40");
    // The switch happened while drawing was off, so the scene still shows night until this tick
    // draws it again.
    h.form().Timer1Timer();
    const QImage dayScene = SceneCopy(h);
    QVERIFY(dayScene.copy(0, 100, 639, 300) != nightScene.copy(0, 100, 639, 300));

    // And back to night after 1001 more.
    w.DayClock = 1000;
    // Setting the clock to 1000 stands in for a thousand ticks; this one crosses the limit and
    // turns day back into night.
    h.form().Timer1Timer();
    QVERIFY(night->isChecked());
    QVERIFY(!day->isChecked());
    QVERIFY(!w.Menu.N19);
    QVERIFY(h.dialogs->boxes.empty());
}

void MainWindowTest::drawingSwitchedOff() {
    Harness h;
    World& w = h.world();
    SetUsualSettings(w);
    Populate(w, Swimmers());
    h.showForm();
    h.form().Timer1Timer();

    // Taken with one drawn scene in place, which then has to survive the following ticks pixel for
    // pixel.
    h.trigger("N40");
    const QImage before = SceneCopy(h);
    const std::vector<Creature> creatures = w.Creatures;
    h.form().Timer1Timer();
    h.form().Timer1Timer();
    QVERIFY(w.Creatures != creatures);  // the world moves on
    QCOMPARE(SceneCopy(h), before);     // but nothing is drawn

    h.trigger("N40");
    // Switching drawing on again does not redraw by itself in this test; the next tick does, and
    // shows the creatures where the hidden ticks have taken them.
    h.form().Timer1Timer();
    QVERIFY(SceneCopy(h) != before);
}

// --- The last death ----------------------------------------------------------------------------

void MainWindowTest::lastDeath_data() {
    QTest::addColumn<bool>("fromTimer");
    QTest::newRow("tick called directly") << false;
    QTest::newRow("tick from the running timer") << true;
}

void MainWindowTest::lastDeath() {
    QFETCH(bool, fromTimer);
    Harness h;
    World& w = h.world();
    SetUsualSettings(w);
    Populate(w, {MakeCreature(300, 200, 1, 1, 5, 1, 0)});  // starves on its next tick
    // A precondition: the day clock moves only while this mark is set, and the test uses that
    // clock to see the ticks under the box.
    QVERIFY(w.Menu.N22);
    h.showForm();

    // The starting values are the opposite of what is expected for count, active and deaths, so a
    // callback that never ran cannot pass for a good result.
    struct During {
        bool seen = false;
        Word count = 0;
        Flag active = 1;
        Word dayClock = 0;
        Word countdown = 0;
        Word deaths = 0;
    } during;
    const Word dayBefore = w.DayClock;
    const Word countdownBefore = w.FoodCountdown;
    // Runs while the box counts as open, with the dying tick still on the stack. The wait spins
    // the event loop and lets timer ticks in. Values are only recorded here, because a failed
    // check would leave just the lambda and not the test.
    h.dialogs->whileShown = [&] {
        QTest::qWait(300);
        during.seen = true;
        during.count = w.CreatureCount;
        during.active = w.WorldActive;
        during.dayClock = w.DayClock;
        during.countdown = w.FoodCountdown;
        during.deaths = w.DeathCount;
    };

    // Needed in both rows: even when the dying tick is called directly, the ticks under the box
    // must come from the running timer.
    h.form().Timer1().setInterval(1);
    if (fromTimer) {
        // The tick runs inside this wait. The condition is looked at again only after the tick has
        // returned, so the box is closed and the callback is finished by then.
        QTRY_VERIFY_WITH_TIMEOUT(!h.dialogs->boxes.empty(), 3000);
    } else {
        h.form().Timer1Timer();
    }
    // The callback refers to locals that are destroyed before the harness, so it is detached as
    // soon as it has done its work.
    h.dialogs->whileShown = nullptr;

    // Ticks went on under the box for 300 milliseconds, and none of them may report the same death
    // again.
    QCOMPARE(h.dialogs->boxes.size(), std::size_t{1});
    const ShownBox& box = h.dialogs->boxes[0];
    QCOMPARE(box.caption, QString::fromUtf8("Bнимание..."));
    QCOMPARE(box.caption.at(0), QChar(u'B'));  // the Latin letter
    QCOMPARE(box.text, QStringLiteral("Все Чудики вымерли!"));
    QCOMPARE(int(box.icon), int(BoxIcon::Stop));
    QVERIFY(!box.parentVisible);
    QVERIFY(h.form().isVisible());

    QVERIFY(during.seen);
    // While the box is open the death is counted and the world inactive, but the creature count
    // still says 1. It drops to 0 only after the box closes, as checked further down.
    QCOMPARE(during.count, Word{1});
    QCOMPARE(during.active, Flag{0});
    QCOMPARE(during.deaths, Word{1});
    // The world has ended, but ticks go on under the box.
    QVERIFY2(during.dayClock != dayBefore || during.countdown != countdownBefore,
             qPrintable(QStringLiteral("day clock %1, countdown %2")
                            .arg(during.dayClock)
                            .arg(during.countdown)));
    QVERIFY(during.dayClock != dayBefore);

    QCOMPARE(w.CreatureCount, Word{0});
    QCOMPARE(w.WorldActive, Flag{0});
    QCOMPARE(w.DeathCount, Word{1});
    QCOMPARE(h.form().Timer1().interval(), 1);  // the timer goes on
    h.form().Timer1().setInterval(0);
}

// --- Windows and leaving -----------------------------------------------------------------------

void MainWindowTest::windowShape() {
    Harness h;
    TForm1& f = h.form();
    h.showForm();
    QVERIFY(f.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(f.windowTitle(), QStringLiteral("Тирхан."));
    QCOMPARE(f.size(), QSize(639, 479));
    // Without a frame the outer size equals the inner one; a title bar or border would make it
    // larger.
    QCOMPARE(f.frameGeometry().size(), QSize(639, 479));
    QWidget* paintBox = f.PaintBox1();
    QVERIFY(paintBox != nullptr);
    QCOMPARE(paintBox->size(), QSize(639, 461));
    // The position is relative to the paint box's own parent, the area below the menu bar. Mapped
    // to the window it therefore starts at the menu bar's height, and its 461 rows leave 18 of the
    // window's 479.
    QCOMPARE(paintBox->pos(), QPoint(0, 0));
    QCOMPARE(paintBox->mapTo(&f, QPoint(0, 0)), QPoint(0, f.menuBar()->height()));
}

void MainWindowTest::altF4AndCloseRequestsAreRefused() {
    Harness h;
    h.activateForm();
    QTest::keyClick(&h.form(), Qt::Key_F4, Qt::AltModifier);
    QVERIFY(h.form().isVisible());
    // close() returns false when the window refuses the close event, so this checks the refusal
    // itself apart from the key.
    QVERIFY(!h.form().close());
    QVERIFY(h.form().isVisible());

    // Other keys still reach the window: a shortcut works right after.
    h.world().FoodStock = 5;
    QTest::keyClick(&h.form(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(h.world().FoodStock, Word{0});
}

void MainWindowTest::exitClosesTheStartDialog() {
    Harness h;
    SetUsualSettings(h.world());
    Populate(h.world(), Swimmers());
    h.showForm();
    h.program->Start();
    h.form().Timer1().setInterval(1);
    // Attached after Start(), so only what happens from the exit command onwards is counted.
    QSignalSpy closed(h.program->Form2.get(), &TForm2::closed);

    h.trigger("N7");
    // Exactly one signal: the dialog must really be closed and not only hidden, and not closed
    // twice.
    QCOMPARE(closed.count(), 1);
    QVERIFY(!h.program->Form2->isVisible());
    QVERIFY(h.dialogs->boxes.empty());
    h.form().Timer1().setInterval(0);
}

void MainWindowTest::windowsShownWithoutBlocking_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("window");

    QTest::newRow("Перезапуск: start dialog") << "N3"
                                              << "TForm2";
    QTest::newRow("О программе: about box") << "N12"
                                            << "TAboutBox";
    QTest::newRow("Интенсивность тирхана: curve dialog") << "N39"
                                                         << "TForm3";
}

void MainWindowTest::windowsShownWithoutBlocking() {
    QFETCH(QString, item);
    QFETCH(QString, window);

    Harness h;
    SetUsualSettings(h.world());
    Populate(h.world(), Swimmers());
    h.showForm();
    h.form().Timer1().setInterval(1);
    // Picks the window by the name in the table; any name other than the two forms means the about
    // box. The casts give the three branches one common type.
    QWidget* target = window == "TForm2"   ? static_cast<QWidget*>(h.program->Form2.get())
                      : window == "TForm3" ? static_cast<QWidget*>(h.program->Form3.get())
                                           : static_cast<QWidget*>(h.program->AboutBox.get());
    QVERIFY(!target->isVisible());

    h.trigger(item);  // returns at once: nothing modal
    QVERIFY(target->isVisible());
    QVERIFY(!target->isModal());
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QVERIFY(h.form().isVisible());
    QCOMPARE(h.form().Timer1().interval(), 1);  // the old world keeps running behind it

    const Word dayClock = h.world().DayClock;
    // The day clock can move only if the event loop still delivers timer ticks, which shows that
    // the open window does not hold up the simulation.
    QTRY_VERIFY_WITH_TIMEOUT(h.world().DayClock != dayClock, 2000);
    h.form().Timer1().setInterval(0);
}

void MainWindowTest::helpOpensThePage() {
    Harness h;
    h.trigger("N14");
    // Compares the whole list, so the page must be opened exactly once. The file name is appended
    // directly because SourceDir() ends with a separator.
    QCOMPARE(h.dialogs->documents, QStringList{h.folder.SourceDir() + "YeltHelp.htm"});
    QVERIFY(h.dialogs->boxes.empty());
}

QTEST_MAIN(MainWindowTest)
#include "ui_main_window_test.moc"
