// Shared fixtures of the simulation window's tests: a harness over the test program, worlds to
// put into it, planets to write and read, and the comparisons the tests make.
#pragma once

#include <QAction>
#include <QFile>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>
#include <vector>

#include "persist/planet_file.h"
#include "sim/simulation.h"
#include "tests/test_support.h"
#include "tests/ui_support.h"
#include "ui/main_menu.h"
#include "ui/main_window.h"
#include "ui/observation_feed.h"
#include "ui/program.h"
#include "ui/time_travel.h"

namespace tirhan::ui::testing {

using tirhan::testing::MakeCreature;

// One asset folder for the programs of the whole suite: drawing and writing its pictures is
// most of the cost of starting a program. Nothing writes into it.
inline const ProgramFolder& SharedFolder() {
    static const ProgramFolder folder;
    return folder;
}

// A program as the desktop starts it (the scripted seam, the silent player, a complete asset
// folder), over the suite's shared folder unless a test brings its own, with short ways to its
// simulation window and world. Files a test writes go to a folder of its own.
struct Harness : TestProgram {
    explicit Harness(const QString& planetFile = {}, const ProgramFolder* existing = nullptr,
                     std::unique_ptr<CuePlayer> player = nullptr,
                     int ticksPerSecond = SimulationTimer::kDefaultTicksPerSecond,
                     const QString& settingsFile = {})
        : TestProgram(planetFile, existing != nullptr ? existing : &SharedFolder(),
                      std::move(player), ticksPerSecond, settingsFile) {}

    QTemporaryDir out;

    QString Path(const QString& name) const { return out.path() + "/" + name; }
    TForm1& form() { return *program->form1(); }
    ObservationFeed& feed() { return *program->feed(); }
    TimeTravel& travel() { return *program->travel(); }
    MenuCommands& commands() { return *program->commands(); }
    World& world() { return program->world(); }
    QAction* item(const QString& name) { return form().Item(name); }

    // Runs a menu command the way a click does.
    void trigger(const QString& name) {
        QAction* action = item(name);
        if (action == nullptr) {
            QTest::qFail(qPrintable("no menu item " + name), __FILE__, __LINE__);
            return;
        }
        action->trigger();
    }

    void showForm() {
        form().show();
        QVERIFY(QTest::qWaitForWindowExposed(&form()));
    }
    void activateForm() {
        showForm();
        form().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form()));
    }
};

// The creature in the middle of its being-eaten animation.
inline Creature BeingEaten(Creature c, Word frame, Word phase) {
    c.EatenFrame = frame;
    c.EatenPhase = phase;
    return c;
}

// Puts these creatures into the world as its whole population, every pair touching.
inline void Populate(World& w, const std::vector<Creature>& creatures) {
    w.Creatures = creatures;
    w.DangerFlags.assign(creatures.size(), 0);
    w.Contacts.Resize(creatures.size());
    w.Contacts.Fill(1);
    w.CreatureCount = WrapWord(static_cast<std::int64_t>(creatures.size()));
    w.WorldActive = creatures.empty() ? 0 : 1;
}

// The settings a seeded world starts with.
inline void SetUsualSettings(World& w) {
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
    UpdateSurvivalLines(w);
}

// A small planet in the middle of the water, away from every wall and from the bottom.
inline std::vector<Creature> Swimmers() {
    return {MakeCreature(100, 150, 1, -2, 5, 3, 500), MakeCreature(300, 200, -2, 1, 7, 20, 500),
            MakeCreature(500, 120, 1, 1, 4, 40, 500)};
}

// A planet whose six stored check marks are all the opposite of the program's start marks
// (`opposite`) or all the same, and whose every number differs from the program's start state.
inline World SamplePlanet(bool opposite) {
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
    w.CreaturesFeed = opposite ? 0 : 1;
    w.MonstersFeed = opposite ? 0 : 1;
    w.StrictHalving = opposite ? 1 : 0;
    w.Menu.N21 = opposite;
    w.Menu.N5 = opposite;
    w.Menu.N22 = !opposite;
    w.Menu.N28 = opposite;
    w.Menu.N23 = opposite;
    w.Menu.N34 = opposite;
    Populate(w, {MakeCreature(100, 150, 1, -2, 5, 3, 900),
                 BeingEaten(MakeCreature(-3, 470, -2, 1, 12, 47, 0), 9, 1),
                 MakeCreature(400, 200, 0.5L, -0.75L, 1, 20, 65535)});
    w.DangerFlags = {0, 1, 0};
    UpdateSurvivalLines(w);
    return w;
}

inline QString WritePlanet(const World& w, const QString& path) {
    const auto error = SaveWorld(w, path.toStdString());
    if (error) {
        QTest::qFail(error->Message().c_str(), __FILE__, __LINE__);
    }
    return path;
}

inline QByteArray ReadAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
}

inline void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), static_cast<qint64>(bytes.size()));
}

// Everything a planet file carries, compared field by field; empty when all agree.
inline QString PlanetDifferences(const World& a, const World& b) {
    QStringList out;
    auto check = [&out](const char* name, auto x, auto y) {
        if (x != y) {
            out << QStringLiteral("%1: %2 != %3")
                       .arg(QLatin1String(name))
                       .arg(static_cast<long long>(x))
                       .arg(static_cast<long long>(y));
        }
    };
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
    if (a.Creatures != b.Creatures) {
        out << QStringLiteral("Creatures differ");
    }
    if (a.DangerFlags != b.DangerFlags) {
        out << QStringLiteral("DangerFlags differ");
    }
    return out.join(QStringLiteral("; "));
}

// The whole world as the windows and the passes see it (a failed load must leave all of it).
inline QString WorldDifferences(const World& a, const World& b) {
    QStringList out;
    const QString planet = PlanetDifferences(a, b);
    if (!planet.isEmpty()) {
        out << planet;
    }
    if (a.FoodCountdown != b.FoodCountdown) {
        out << QStringLiteral("FoodCountdown");
    }
    if (!(a.Menu == b.Menu)) {
        out << QStringLiteral("Menu");
    }
    if (!(a.Contacts == b.Contacts)) {
        out << QStringLiteral("Contacts");
    }
    if (a.SlopeLeft != b.SlopeLeft || a.BaseLeft != b.BaseLeft || a.SlopeRight != b.SlopeRight ||
        a.BaseRight != b.BaseRight) {
        out << QStringLiteral("survival lines");
    }
    if (a.ShowPalette != b.ShowPalette || a.SoundOn != b.SoundOn) {
        out << QStringLiteral("ShowPalette/SoundOn");
    }
    return out.join(QStringLiteral("; "));
}

inline QImage SceneCopy(Harness& h) {
    return h.program->scene().Image().copy();
}

inline quint32 LittleEndian32(const QByteArray& bytes, int at) {
    quint32 v = 0;
    for (int k = 3; k >= 0; --k) {
        v = (v << 8) | static_cast<quint8>(bytes[at + k]);
    }
    return v;
}

inline quint16 LittleEndian16(const QByteArray& bytes, int at) {
    return static_cast<quint16>(static_cast<quint8>(bytes[at]) |
                                (static_cast<quint8>(bytes[at + 1]) << 8));
}

// The stored value each setting control edits.
enum SettingField { kFoodPeriod, kCreatureAppetite, kMonsterAppetite, kMutation, kStarveTime };

inline Word& FieldOf(World& w, int field) {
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
inline bool MenuMark(const MenuMarks& m, const QString& name) {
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
    QTest::qFail(qPrintable("no world mark for " + name), __FILE__, __LINE__);
    return false;
}

inline bool WorldMark(const World& w, const QString& name) {
    return MenuMark(w.Menu, name);
}

// The world flag a toggle flips, and how its check mark shows it.
enum ToggleFlag { kNoFlag, kMonstersFeed, kCreaturesFeed, kStrictHalving, kSoundOn };

inline int FlagOf(const World& w, int flag) {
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
            return -1;
    }
}

// Whether the check mark stands where the flag says it must.
inline bool MarkAgreesWithFlag(bool checked, int flag, int value) {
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

inline QStringList ActionNames(const QList<QAction*>& actions) {
    QStringList names;
    for (const QAction* a : actions) {
        names << a->objectName();
    }
    return names;
}

inline const QString kRefusalCaption = QStringLiteral("Внимание, ошибка...");

}  // namespace tirhan::ui::testing
