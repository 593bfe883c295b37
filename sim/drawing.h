// The tick's drawing step and what it tells the program that draws. The core never draws: it
// walks the world once, changes what drawing changes (the eaten animations, the monster's crawl)
// and names each thing to draw, in drawing order, to a sink the caller supplies.
#pragma once

#include "sim/host.h"
#include "sim/world.h"

namespace tirhan {

// Receives one scene, layer by layer. Every method does nothing by default. A sink sees the world
// only as const: it draws, it changes nothing. Coordinates are scene pixels.
class DrawingSink {
public:
    virtual ~DrawingSink() = default;

    // Opens the scene: the sky, the upper water band and, while Menu.N5 is ticked, the ground.
    virtual void BeginScene(const World&) {}
    // A creature's disc, in index order.
    virtual void Disc(const Creature&) {}
    // The monster picture `frame` (1..13) over the creature just drawn, top-left corner given.
    virtual void EatenFrame(int /*frame*/, int /*left*/, int /*top*/) {}
    // The decorative monster, picture `frame` (0..6); `top` is always 380.
    virtual void Monster(int /*frame*/, int /*left*/, int /*top*/) {}
    // Closes the scene: the danger line (Menu.N5 and N41) or the lower water band (N5 unticked),
    // the statistics and the palette strip. The world's counts already include the removals of
    // this step.
    virtual void EndScene(const World&) {}
};

// The tick's drawing step: advances the eaten animations (removing the finished creatures through
// the host) and, while Menu.N5 and N30 are ticked, the monster's crawl; tells `sink` (may be
// null) what to draw, in drawing order.
void DrawingStep(World& w, WorldHost& host, DrawingSink* sink);

}  // namespace tirhan
