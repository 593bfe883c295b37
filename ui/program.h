// The running program: the one world with its scene, sound cues, observation and kept moments,
// the dialog seam, the four windows and the rooms of the simulation window, created once and in
// order at start-up. Each window and room gets what it needs through its constructor; they never
// reach the program itself (only main.cpp, the tests and the benchmarks do).
//
// Who holds whom (each holds references to what it is given, never to the program):
//   TForm1 (ui/main_window.h)       the simulation window: its widgets, the timer, the tick
//   TAboutBox, TForm3               the about box, the survival-curve dialog
//   LabWindow (ui/lab_window.h)     the lab window "Опыт" and the lab it runs
//   TForm2 (ui/start_dialog.h)      the start dialog: seeds and loads through TForm1
//   TimeTravel (ui/time_travel.h)   going back in time
//   ObservationFeed                 the selection and the observation window it feeds
//   SettingBars                     the setting bars, the feeding box, the palette button
//   MenuCommands (ui/main_menu.h)   what each menu item does
//   Remembered (ui/remembered.h)    the choices kept between runs, and the file dialogs' folders
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "observe/observation.h"
#include "scene/scene.h"
#include "scene/sound.h"
#include "sim/world.h"
#include "ui/platform.h"
#include "ui/run_moments.h"

namespace tirhan::ui {

class LabWindow;
class MenuCommands;
class ObservationFeed;
class Remembered;
class SettingBars;
class TAboutBox;
class TForm1;
class TForm2;
class TForm3;
class TimeTravel;

struct ProgramOptions {
    QString programPath;  // the program file; the asset folder Source/ lies beside it
    QString planetFile;   // the first command-line argument; empty for none
    int ticksPerSecond = SimulationTimer::kDefaultTicksPerSecond;  // 0: as fast as possible
    bool paceGiven = false;  // the pace came from the command line: it wins over the one kept
    // Where the user's choices are kept between runs (Remembered::UserFile() for the desktop
    // program); empty: nothing is kept, and the file dialogs start where their callers say.
    QString settingsFile;
};

class Program {
public:
    // Creates the windows and the rooms, then runs the creation steps of the start dialog (which
    // works out SourceDir and sets up sound) and of the simulation window (which may open the
    // planet file), in this order. Needs a QApplication.
    Program(const ProgramOptions& options, std::unique_ptr<Dialogs> dialogs,
            std::unique_ptr<CuePlayer> player);
    ~Program();

    // Shows the start dialog, unless the simulation window opened a planet file and shows it.
    void Start();

    // The start dialog has closed: the program ends at once, whatever the simulation is doing.
    // The timer stops, then the leave step runs: by default it leaves the event loop with
    // QCoreApplication::exit, which, unlike quit, asks no window whether it may close.
    void End();
    void SetLeave(std::function<void()> leave) { leave_ = std::move(leave); }

    // The parts, for tests and benchmarks.
    World& world() { return world_; }
    Scene& scene() { return scene_; }
    SoundCues& sound() { return sound_; }
    Observation& observation() { return observation_; }
    RunMoments& moments() { return moments_; }
    TForm1* form1() { return form1_.get(); }
    TForm2* form2() { return form2_.get(); }
    TForm3* form3() { return form3_.get(); }
    LabWindow* lab() { return lab_.get(); }
    TAboutBox* aboutBox() { return aboutBox_.get(); }
    TimeTravel* travel() { return travel_.get(); }
    ObservationFeed* feed() { return feed_.get(); }
    SettingBars* bars() { return bars_.get(); }
    MenuCommands* commands() { return commands_.get(); }
    Remembered& remembered() { return *remembered_; }

private:
    // Keeps what the windows show of the user's choices now: the observation window's place
    // while it shows, and the stop conditions; then writes the settings file.
    void KeepChoices();

    // The context of the calls deferred to after the current tick: they go with the program.
    QObject deferred_;
    World world_;
    Scene scene_;
    SoundCues sound_;
    // Before the dialog seam, which keeps its folders there.
    std::unique_ptr<Remembered> remembered_;
    std::unique_ptr<Dialogs> dialogs_;
    ProgramOptions options_;
    // The history and the creature accounts of the world, kept beside it (the simulation window
    // tells it what happens); a new one starts with each seeding and load.
    Observation observation_{kProgramHistorySamples, kProgramEarlySamples};
    // Kept moments of the run, to go back to (the simulation window keeps them as it ticks);
    // forgotten with each seeding and load.
    RunMoments moments_;

    std::unique_ptr<TForm1> form1_;
    std::unique_ptr<TAboutBox> aboutBox_;
    std::unique_ptr<TForm3> form3_;
    std::unique_ptr<LabWindow> lab_;
    std::unique_ptr<TForm2> form2_;
    std::unique_ptr<TimeTravel> travel_;
    std::unique_ptr<ObservationFeed> feed_;
    std::unique_ptr<SettingBars> bars_;
    std::unique_ptr<MenuCommands> commands_;
    std::function<void()> leave_;
};

}  // namespace tirhan::ui
