#include <algorithm>

#include "sim/simulation.h"
#include "sim/walk.h"

namespace tirhan {

namespace {

void ShareRadius(World& w, Creature& parent, Creature& child) {
    if (w.StrictHalving != 0) {
        const Word h = parent.Size / 2;
        const Word half = WrapWord(RoundToInt(static_cast<Extended>(h) * 1.4L));
        parent.Size = half;
        child.Size = half;
    } else {
        child.Size = WrapWord(w.Rng.Below(WrapWord(w.MaxSize - 1)) + 1);
        parent.Size = WrapWord(parent.Size - child.Size);
    }
}

// One mutated colour from the parent's old colour c with amplitude a. An amplitude above 23
// leaves no inside range; the result is then kept within the palette.
Word MutatedColor(Random& rng, std::int64_t c, std::int64_t a) {
    const auto wide = static_cast<std::uint32_t>(2 * a + 2);
    std::int64_t color;
    if (c >= a && c <= 47 - a) {
        color = c + a - rng.Below(static_cast<std::uint32_t>(2 * a + 1));
    } else if (c < a) {
        color = rng.Below(wide);
    } else {
        color = 47 - static_cast<std::int64_t>(rng.Below(wide));
    }
    return static_cast<Word>(std::clamp<std::int64_t>(color, 0, 47));
}

}  // namespace

void DivideCreature(World& w, WorldHost& host, Word parentIndex) {
    if (w.CreatureCount == 0xFFFF) {
        return;  // the population cannot be counted past 65535
    }
    CloseWalkGap(w);  // the newborn goes at the end of the population, which the host then reads
    host.PlayCue(w.SourceDir + "Div.wav");
    w.CreatureCount = WrapWord(w.CreatureCount + 1);
    const std::size_t n = w.CreatureCount;
    w.Contacts.Resize(n);
    w.DangerFlags.resize(n);
    w.Creatures.resize(n);

    Creature& parent = w.Creatures[parentIndex];
    Creature& child = w.Creatures[n - 1];
    child = parent;
    child.VX = FreshVelocityComponent(w.Rng);
    child.VY = FreshVelocityComponent(w.Rng);
    parent.VX = parent.VX - child.VX;
    parent.VY = parent.VY - child.VY;
    ShareRadius(w, parent, child);

    const std::int64_t oldColor = parent.Color;
    const std::int64_t amplitude = w.MutationAmplitude;
    parent.Color = MutatedColor(w.Rng, oldColor, amplitude);
    child.Color = MutatedColor(w.Rng, oldColor, amplitude);

    w.Contacts.TouchEverybody(n - 1);
    w.DangerFlags[n - 1] = 0;
}

}  // namespace tirhan
