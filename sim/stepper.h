// What steps worlds, held apart from what they are: the collision pass's working memory, kept from
// tick to tick so that the pass allocates nothing once it has seen its largest population, and
// the pool its threads come from. A World is state alone, so copying one copies state only.
#pragma once

#include "sim/collision_scratch.h"
#include "sim/drawing.h"
#include "sim/host.h"
#include "sim/work_pool.h"
#include "sim/world.h"

namespace tirhan {

class Stepper {
public:
    explicit Stepper(WorkPool& pool = WorkPool::Shared()) : pool_(pool) {}
    Stepper(const Stepper&) = delete;
    Stepper& operator=(const Stepper&) = delete;

    // The stepper of the calling thread, which RunTick and CollideCreatures use: each thread that
    // steps worlds (a sweep's runs, the window) has working memory of its own.
    static Stepper& OfThisThread();

    // One tick of `w` (RunTick, sim/simulation.h), under the step lock on `w` (sim/step_lock.h).
    bool Tick(World& w, WorldHost& host, DrawingSink* sink = nullptr);
    // The collision pass alone (CollideCreatures).
    void Collide(World& w);

private:
    CollisionScratch scratch_;
    WorkPool& pool_;
};

}  // namespace tirhan
