// Going back in time: the command that puts the world, the observation and the timer's run state
// back to a kept moment of the run, and the branch of the run it leaves behind.
//
// Owns: the abandoned branch (forgotten when a new history begins).
// Touches: the world, the observation, the kept moments, the scene's pictures (the time of day of
// the moment), the window (its timer's run state, its marks and its still scene) and the
// survival-curve dialog (it shows the moment's curve when open). Tells: returned().
#pragma once

#include <QObject>
#include <cstdint>
#include <optional>
#include <vector>

#include "observe/observation.h"
#include "scene/scene.h"
#include "sim/world.h"
#include "ui/run_moments.h"

namespace tirhan::ui {

class TForm1;
class TForm3;

class TimeTravel : public QObject {
    Q_OBJECT
public:
    TimeTravel(World& world, Scene& scene, Observation& observation, RunMoments& moments,
               TForm1& window, TForm3& curveDialog);

    // Puts the world, the observation and the run state back to the kept moment at or before
    // `tick`, exactly, and forgets the later moments; the run goes on from there (a paused world
    // stays paused, at the same pace). The selected creature stays selected when it lived at that
    // moment. Refused (none) inside a tick, while a modal box or the extinction notice is open,
    // and when no moment is kept. Returns the tick returned to.
    std::optional<std::uint64_t> ReturnTo(std::uint64_t tick);
    bool CanReturn() const;

    // The run as it stood before the latest return: its whole history and the moment the return
    // went back to. Its history is empty before any return and after a new world.
    struct Branch {
        std::vector<Sample> history;
        std::uint64_t from = 0;
    };
    const Branch& AbandonedBranch() const { return abandoned_; }

signals:
    // The world has gone back (the scene shows it already).
    void returned();

private:
    World& world_;
    Scene& scene_;
    Observation& observation_;
    RunMoments& moments_;
    TForm1& window_;
    TForm3& curveDialog_;
    Branch abandoned_;
};

}  // namespace tirhan::ui
