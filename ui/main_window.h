// The simulation window "Тирхан.": a borderless 639 x 479 window with the main menu and the paint
// box that shows the scene, copied in one block on every tick. It runs the timer, ticks the world
// and is the simulation's host: cues, the extinction notice, pictures and drawing reach the
// program here. A new world (seeded or loaded) begins here too.
//
// Owns: every widget of the window (the menu's items with their captions, shortcuts and check
// marks, the pop-up menu, the paint box, the setting bars with their labels and buttons, the
// feeding box), the simulation timer Timer1 and the pace of the picture.
// Touches: the world, the scene, the sound cues, the dialog seam, the observation (the tick's
// creature hooks) and the kept moments (kept as it ticks). What the items do is the menu's
// (ui/main_menu.h); the bars, going back in time and the selection are rooms of their own
// (ui/setting_bars.h, ui/time_travel.h, ui/observation_feed.h), which hear from the window
// through its signals.
#pragma once

#include <QElapsedTimer>
#include <QMainWindow>
#include <QMap>
#include <QPoint>
#include <QRect>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>

#include "observe/observation.h"
#include "scene/scene.h"
#include "scene/sound.h"
#include "sim/host.h"
#include "sim/world.h"
#include "ui/frame_pacer.h"
#include "ui/platform.h"
#include "ui/run_moments.h"
#include "ui/run_stops.h"

class QAction;
class QActionGroup;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollBar;
class QWidget;

namespace tirhan::ui {

class PaintBox;

// Why the world moves or stands still, as the observation window says it.
enum class RunState {
    NoWorld,  // the timer stands (no world yet, or a load failed)
    Extinct,  // the ticks go on over a world whose last creature has died
    Paused,   // the user's pause
    Running,
};
RunState RunStateOf(const SimulationTimer& timer, const World& w);

// The paces of the speed menu, in its order (ticks a second; 0: as fast as the machine goes).
inline constexpr int kSpeeds[] = {1, 4, 16, 64, 256, 1024, 0};

class TForm1 : public QMainWindow, public WorldHost {
    Q_OBJECT
public:
    TForm1(World& world, Scene& scene, SoundCues& sound, Dialogs& dialogs, Observation& observation,
           RunMoments& moments, int ticksPerSecond);
    ~TForm1() override;

    // The creation step: day clock and feeding flag, sound off, size, night pictures, and the
    // planet file of the command line, if any (then the window shows itself and the timer runs).
    void FormCreate(const QString& planetFile);
    // Whether FormCreate opened the command line's planet.
    bool OpenedPlanetAtStart() const { return openedPlanetAtStart_; }

    void Timer1Timer();  // one tick

    // Shows the window and gives it the keyboard, so that the menu's shortcuts work at once.
    void ShowWindow();

    // Loads a planet (the timer stops first); reports a failure with the file, line and cause.
    // Returns whether the planet was loaded. The caller restarts the timer after a success.
    bool LoadPlanet(const QString& fileName);
    // The check marks that follow the world's flags after a seeding or a load, and those of the
    // pause and the pace.
    void SyncMarks();

    // A new world has been seeded (`planetFile` empty) or loaded from `planetFile`: the
    // observation and the kept moments start anew, then historyStarted tells the rooms. With
    // `kept`, the history and ancestry an experiment file kept: the observation goes on from
    // them (when they fit the world; else it starts anew).
    void StartObservation(const QString& planetFile = {}, const ObservationRecord* kept = nullptr);

    // Puts the ring around the selected creature as the scene shows it, and shows the scene.
    void ShowScene();
    // The scene as the latest ShowScene showed it: the composed picture (shared with every view
    // of the world, composed once), the ring over it (scene pixels), and how many times a scene
    // has been shown, so that a view repaints only when there is something new.
    const QImage& SceneImage() const { return scene_.Image(); }
    std::optional<QRect> SceneRing() const;
    std::uint64_t ScenesShown() const { return scenesShown_; }
    // A left click on the scene at this point (scene pixels), from whichever view of it.
    void ClickScene(QPoint scenePoint) { emit sceneClicked(scenePoint); }
    // The scene of the world as it stands, without a tick: for a pause at a pace that does not
    // show every tick, or a return. The world is not touched (a copy is drawn).
    void ComposeStill();
    // Whether the extinction notice is open (shown from inside a tick).
    bool InNotice() const { return inNotice_; }
    // Reports a failure once the current tick has ended.
    void ReportLater(const QString& text);
    const FramePacer& Pacer() const { return pacer_; }
    // "Остановить, когда...": checked before each tick and after it, between ticks; one that
    // holds pauses the run as "Пауза" does (then runStopped).
    RunStops& Stops() { return stops_; }
    const RunStops& Stops() const { return stops_; }

    SimulationTimer& Timer1() { return *timer1_; }
    const SimulationTimer& Timer1() const { return *timer1_; }
    // The menu item of that name ("N8", ...; "N11" is the pop-up menu's).
    QAction* Item(const QString& name) const { return items_.value(name); }
    QScrollBar* ScrollBar(int number) const;  // ScrollBar1..ScrollBar5
    QLabel* SettingLabel(int number) const;   // the label beside ScrollBar1..ScrollBar5
    QPushButton* Button(int number) const;    // Button1..Button7
    QLineEdit* Edit1() const { return edit1_; }
    QWidget* PaintBox1() const;
    // The settings of SavePictureDialog1, SaveDialog1 and OpenDialog1. They start in SourceDir;
    // the save dialogs start in the user's pictures or documents when SourceDir is not writable.
    FileDialogSettings SavePictureDialog1() const;
    FileDialogSettings SaveDialog1() const;
    FileDialogSettings OpenDialog1() const;

    // WorldHost
    void PlayCue(const std::string& fileName) override;
    void ShowExtinctionNotice() override;
    void LoadDaytimePictures(bool day) override;
    // The creature hooks go to the observation.
    void CreatureBorn(const World& w, Word parent, Word child) override;
    void CreatureDied(const World& w, Word index, DeathCause cause) override;
    void CreatureAte(const World& w, Word index) override;

signals:
    // A left click on the scene, in scene pixels.
    void sceneClicked(QPoint scenePoint);
    // A new history has begun (see StartObservation); `planetFile` empty for a seeded world.
    void historyStarted(const QString& planetFile);
    // A stop condition has paused the run (RunStops::LatestStop says which, and when).
    void runStopped();

protected:
    void keyPressEvent(QKeyEvent* event) override;  // FormKeyDown: Alt+F4 is swallowed
    // The feeding box leaves the menu's shortcuts to the menu (Ctrl+C, Ctrl+A, Shift+Insert and
    // Ctrl+Insert would otherwise be its own copy, select-all and paste).
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateMenu();
    void CreateControls();
    void DrawPage();
    void SyncObservationMarks();
    // Whether the key is the shortcut of one of the window's menu items.
    bool IsMenuShortcut(const QKeyEvent& key) const;
    void ShowSoundAvailability();
    // Pauses the run when an armed stop condition holds now. `underWay`: inside a tick that has
    // not ended (a box opened by the tick runs the timer's events), whose tick is the next one.
    bool StopIfHeld(bool underWay);

    World& world_;
    Scene& scene_;
    SoundCues& sound_;
    Dialogs& dialogs_;
    Observation& observation_;
    RunMoments& moments_;
    SimulationTimer* timer1_ = nullptr;
    QMap<QString, QAction*> items_;
    PaintBox* paintBox1_ = nullptr;
    QScrollBar* bars_[6] = {};
    QLabel* settingLabels_[6] = {};
    QPushButton* buttons_[8] = {};
    QLineEdit* edit1_ = nullptr;
    QMenu* popupMenu1_ = nullptr;
    QActionGroup* speeds_ = nullptr;
    bool openedPlanetAtStart_ = false;
    FramePacer pacer_;
    QElapsedTimer clock_;    // the pacer's clock
    bool inNotice_ = false;  // the extinction notice is open
    std::uint64_t scenesShown_ = 0;
    RunStops stops_;
};

}  // namespace tirhan::ui
