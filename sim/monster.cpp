/*
 * Counts a clock down and moves the monster through its last 31 steps, 30 to 0.
 */
#include "sim/simulation.h"

namespace tirhan {

MonsterStep AdvanceMonster(World& w) {
    MonsterStep step;
    --w.MonsterClock;
    if (w.MonsterClock <= 30) {
        w.MonsterX = WrapWord(w.MonsterX + 4);
        step.visible = true;
        // Clock 30 gives frame 6, 29 to 25 give 5, 4 to 0 give 0.
        step.frame = w.MonsterClock / 5;
        step.x = w.MonsterX;
    }
    // Comes after the step is filled, so the last picture keeps the old place.
    if (w.MonsterClock == 0) {
        w.MonsterX = static_cast<Word>(w.Rng.Below(590));
        w.MonsterClock = 100;
    }
    return step;
}

}  // namespace tirhan
