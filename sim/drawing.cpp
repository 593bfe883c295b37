#include "sim/drawing.h"

#include "sim/simulation.h"
#include "sim/walk.h"

namespace tirhan {

namespace {

constexpr Word kLastEatenFrame = 13;  // a frame from a hand-made file beyond it names no picture
constexpr int kMonsterTop = 380;

// The eaten picture rises by 10 pixels a frame from 7 to 10 and sinks back to 13. Positions
// wrap as the world's do, so a creature a hand-made file puts at the edge of the 32-bit range
// is drawn (off the scene) without overflow.
int EatenFrameTop(const Creature& c) {
    const int frame = c.EatenFrame;
    return frame <= 10 ? WrapAdd32(c.Y, -50 - 10 * (frame - 7))
                       : WrapAdd32(c.Y, -80 + 10 * (frame - 10));
}

// Whether the next advance of the being-eaten animation ends it and removes the creature: the
// frame steps on every second pass (AdvanceEatenAnimation) and 14 is the end.
bool AnimationEndsNow(const Creature& c) {
    const Word next = c.EatenPhase >= 1 ? WrapWord(c.EatenFrame + 1) : c.EatenFrame;
    return next >= 14;
}

void CreaturePass(World& w, WorldHost& host, DrawingSink* sink) {
    WalkCreatures(w, [&](Word i) {
        const Creature& c = w.Creatures[i];
        if (sink != nullptr) {
            sink->Disc(c);
            if (c.EatenFrame != 0 && c.EatenFrame <= kLastEatenFrame) {
                sink->EatenFrame(c.EatenFrame, WrapAdd32(c.X, -50), EatenFrameTop(c));
            }
        }
        if (c.EatenFrame == 0) {
            return false;
        }
        if (AnimationEndsNow(c)) {
            host.CreatureDied(w, i, DeathCause::Eaten);
        }
        return AdvanceEatenAnimation(w, host, i);
    });
}

void CrawlMonster(World& w, DrawingSink* sink) {
    const MonsterStep step = AdvanceMonster(w);
    if (sink != nullptr && step.visible) {
        sink->Monster(step.frame, step.x, kMonsterTop);
    }
}

}  // namespace

void DrawingStep(World& w, WorldHost& host, DrawingSink* sink) {
    const bool underwater = w.Menu.N5;
    if (sink != nullptr) {
        sink->BeginScene(w);
    }
    CreaturePass(w, host, sink);
    if (underwater && w.Menu.N30) {
        CrawlMonster(w, sink);
    }
    if (sink != nullptr) {
        sink->EndScene(w);
    }
}

}  // namespace tirhan
