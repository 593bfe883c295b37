// When a tick composes and shows the scene. A scene costs far more than a tick, and the screen
// shows no more pictures than it refreshes; the world is the same either way, because a tick that
// shows nothing still runs the drawing step (the eaten animations, the monster's crawl).
#pragma once

#include <QtGlobal>

namespace tirhan::ui {

class FramePacer {
public:
    // Up to this pace every tick is shown, as the window always has; faster, at most one scene a
    // screen refresh.
    static constexpr int kEveryTickUpTo = 64;

    explicit FramePacer(qint64 refreshNs) : refreshNs_(refreshNs) {}

    // Whether a tick that runs now (`nowNs` on any steady clock) at `ticksPerSecond` (0: as fast
    // as the machine goes) composes the scene.
    bool Due(int ticksPerSecond, qint64 nowNs) const {
        if (ticksPerSecond > 0 && ticksPerSecond <= kEveryTickUpTo) {
            return true;
        }
        return !composedOnce_ || nowNs - lastNs_ >= refreshNs_;
    }
    // The tick composed its scene at `nowNs`.
    void Composed(qint64 nowNs) {
        composedOnce_ = true;
        lastNs_ = nowNs;
        behind_ = false;
    }
    // The tick ran without showing its scene: the picture on screen is older than the world.
    void Skipped() { behind_ = true; }
    bool Behind() const { return behind_; }

    qint64 RefreshNs() const { return refreshNs_; }

private:
    qint64 refreshNs_;
    bool composedOnce_ = false;
    qint64 lastNs_ = 0;
    bool behind_ = false;
};

}  // namespace tirhan::ui
