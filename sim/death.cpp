#include "sim/simulation.h"
#include "sim/step_lock.h"
#include "sim/walk.h"

namespace tirhan {

namespace {

void EndWorld(World& w, WorldHost& host) {
    w.WorldActive = 0;
    if (StepLock* tick = StepLock::Of(w)) {
        // Inside a tick the notice waits until the tick is over: the notice is modal and the
        // timer goes on under it, and those ticks must be ticks of their own, not ticks inside
        // this one. Until then the count stays 1; the passes stop, as the world has ended.
        tick->DeferExtinction();
        return;
    }
    FinishExtinction(w, host);
}

void RemoveCreature(World& w, WorldHost& host, Word i) {
    if (!TakeIntoWalkGap(w, i)) {
        CloseWalkGap(w);
        w.Creatures.erase(w.Creatures.begin() + i);
        w.DangerFlags.erase(w.DangerFlags.begin() + i);
    }
    w.Contacts.Remove(i);
    w.CreatureCount = WrapWord(w.CreatureCount - 1);
    host.PlayCue(w.SourceDir + "Go.wav");
}

}  // namespace

void FinishExtinction(World& w, WorldHost& host) {
    host.ShowExtinctionNotice();
    w.CreatureCount = 0;  // the arrays keep their one stale entry
}

void KillCreature(World& w, WorldHost& host, Word index, Flag eaten) {
    if (eaten != 0) {
        w.Creatures[index].EatenFrame = 7;
        return;
    }
    if (w.DeathCount < 60000) {
        ++w.DeathCount;
    }
    if (w.CreatureCount == 1) {
        EndWorld(w, host);
    } else {
        RemoveCreature(w, host, index);
    }
}

bool AdvanceEatenAnimation(World& w, WorldHost& host, Word index) {
    Creature& c = w.Creatures[index];
    if (c.EatenPhase >= 1) {
        c.EatenFrame = WrapWord(c.EatenFrame + 1);
        c.EatenPhase = 0;
    } else {
        ++c.EatenPhase;
    }
    if (c.EatenFrame >= 14) {
        KillCreature(w, host, index, 0);
        return true;
    }
    return false;
}

}  // namespace tirhan
