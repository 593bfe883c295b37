// A host that tells an Observation what happens to single creatures and passes everything else on
// to the host it wraps (the window's, the runner's, a test's).
#pragma once

#include <cstdint>
#include <string>

#include "observe/observation.h"
#include "sim/host.h"
#include "sim/simulation.h"

namespace tirhan {

class ObservingHost final : public WorldHost {
public:
    ObservingHost(WorldHost& inner, Observation& observation)
        : inner_(inner), observation_(observation) {}

    void PlayCue(const std::string& fileName) override { inner_.PlayCue(fileName); }
    void ShowExtinctionNotice() override { inner_.ShowExtinctionNotice(); }
    void LoadDaytimePictures(bool day) override { inner_.LoadDaytimePictures(day); }
    std::uint64_t ClockSeed() override { return inner_.ClockSeed(); }

    void CreatureBorn(const World& w, Word parent, Word child) override {
        observation_.OnBorn(w, parent, child);
        inner_.CreatureBorn(w, parent, child);
    }
    void CreatureDied(const World& w, Word index, DeathCause cause) override {
        observation_.OnDied(w, index, cause);
        inner_.CreatureDied(w, index, cause);
    }
    void CreatureAte(const World& w, Word index) override {
        observation_.OnAte(w, index);
        inner_.CreatureAte(w, index);
    }

    Observation& observation() { return observation_; }

private:
    WorldHost& inner_;
    Observation& observation_;
};

// One tick told to the observation: RunTick, then OnTickEnd when the tick ran (a tick asked for
// inside a tick is refused and adds nothing).
inline bool RunObservedTick(World& w, ObservingHost& host, DrawingSink* sink = nullptr) {
    if (!RunTick(w, host, sink)) {
        return false;
    }
    host.observation().OnTickEnd(w);
    return true;
}

}  // namespace tirhan
