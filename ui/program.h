// The running program: the one world, the scene, the sound cues, the dialog seam, and the four
// windows, created once and in order at start-up.
#pragma once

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

class TForm1;
class TForm2;
class TForm3;
class TAboutBox;

struct ProgramOptions {
    QString programPath;  // the program file; the asset folder Source/ lies beside it
    QString planetFile;   // the first command-line argument; empty for none
    int ticksPerSecond = SimulationTimer::kDefaultTicksPerSecond;  // 0: as fast as possible
};

class Program {
public:
    // Creates the start dialog (whose creation works out SourceDir and sets up sound), the
    // simulation window (which may open the planet file), the about box and the survival-curve
    // dialog, in this order. Needs a QApplication.
    Program(const ProgramOptions& options, std::unique_ptr<Dialogs> dialogs,
            std::unique_ptr<CuePlayer> player);
    ~Program();

    // Shows the start dialog, unless the simulation window opened a planet file and shows it.
    void Start();

    // The start dialog has closed: the program ends at once, whatever the simulation is doing.
    // The timer stops, then `leave` runs (by default it leaves the event loop with
    // QCoreApplication::exit, which, unlike quit, asks no window whether it may close).
    void End();
    std::function<void()> leave;

    World world;
    Scene scene;
    SoundCues sound;
    std::unique_ptr<Dialogs> dialogs;
    ProgramOptions options;
    // The history and the creature accounts of the world, kept beside it (the simulation window
    // tells it what happens); a new one starts with each seeding and load.
    Observation observation;
    // Kept moments of the run, to go back to (the simulation window keeps them as it ticks);
    // forgotten with each seeding and load.
    RunMoments moments;

    // The four windows, owned here.
    std::unique_ptr<TForm2> Form2;
    std::unique_ptr<TForm1> Form1;
    std::unique_ptr<TAboutBox> AboutBox;
    std::unique_ptr<TForm3> Form3;
};

}  // namespace tirhan::ui
