/*
 * Defaults for the host calls a program may leave alone: a seed from the system clock, and
 * creature notices that do nothing.
 */
#include "sim/host.h"

#include <chrono>

namespace tirhan {

std::uint64_t WorldHost::ClockSeed() {
    return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

void WorldHost::CreatureBorn(const World&, Word, Word) {}
void WorldHost::CreatureDied(const World&, Word, DeathCause) {}
void WorldHost::CreatureAte(const World&, Word) {}

}  // namespace tirhan
