#include "sim/simulation.h"
#include "sim/step_lock.h"
#include "sim/stepper.h"

namespace tirhan {

void GrowFood(World& w) {
    if (w.FoodCountdown > 0) {
        --w.FoodCountdown;
        return;
    }
    w.FoodCountdown = w.FoodPeriod;
    if (w.FoodStock < 60000) {
        // A growth from a hand-made file may be large; the stock stops at its 16-bit limit.
        const unsigned grown = static_cast<unsigned>(w.FoodStock) + w.FoodGrowth;
        w.FoodStock = static_cast<Word>(grown > 0xFFFF ? 0xFFFF : grown);
    }
}

void SwitchToDay(World& w, WorldHost& host) {
    if (w.Menu.N19) {
        return;
    }
    w.Menu.N19 = true;
    host.LoadDaytimePictures(true);
}

void SwitchToNight(World& w, WorldHost& host) {
    if (!w.Menu.N19) {
        return;
    }
    w.Menu.N19 = false;
    host.LoadDaytimePictures(false);
}

namespace {

void CountDayClock(World& w, WorldHost& host) {
    ++w.DayClock;
    if (w.DayClock > 1000) {
        if (w.Menu.N19) {
            SwitchToNight(w, host);
        } else {
            SwitchToDay(w, host);
        }
        w.DayClock = 0;
    }
}

// The passes of one tick under the step lock. Returns whether the last creature died meanwhile,
// which is told once the lock is released.
bool RunSteps(Stepper& stepper, World& w, WorldHost& host, DrawingSink* sink) {
    const StepLock lock(w);
    stepper.Collide(w);
    MoveCreatures(w, host);
    ApplySelection(w, host);
    if (!w.Menu.N21) {
        GrowFood(w);
    }
    if (w.Menu.N22) {
        CountDayClock(w, host);
    }
    if (!w.Menu.N40) {
        DrawingStep(w, host, sink);
    }
    return lock.ExtinctionDeferred();
}

}  // namespace

Stepper& Stepper::OfThisThread() {
    thread_local Stepper stepper;
    return stepper;
}

bool RunTick(World& w, WorldHost& host, DrawingSink* sink) {
    return Stepper::OfThisThread().Tick(w, host, sink);
}

bool Stepper::Tick(World& w, WorldHost& host, DrawingSink* sink) {
    if (IsStepping(w)) {
        return false;
    }
    const bool extinct = RunSteps(*this, w, host, sink);
    ++w.TicksSinceSeeding;
    // The last death of this tick is told once the tick is over; the world is no longer locked,
    // so the ticks that run while the notice is open are ordinary ticks.
    if (extinct) {
        FinishExtinction(w, host);
    }
    return true;
}

}  // namespace tirhan
