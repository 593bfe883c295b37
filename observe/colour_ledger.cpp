/*
 * Counts births, deaths by cause and entries into the danger zone per colour class, and turns them
 * into CSV rows at a fixed tick interval. Each event goes into two sets of counts: one that AddRow
 * clears after every row, and one that runs on until the next Start. Entries are found by
 * comparing the world's danger flags with a remembered copy, which the birth and death hooks keep
 * in creature order between ticks. The death hook reads the creature by index, so it must be
 * called while the creature is still in its place.
 */
#include "observe/colour_ledger.h"

#include <algorithm>

namespace tirhan {

namespace {

// Colours beyond the last class are counted in the last one, which keeps the index inside the
// arrays.
std::size_t ClassOf(Word colour) {
    return std::min<std::size_t>(colour, kObservedColors - 1);
}

void Add(ColourLedger::Counts& a,
         std::array<std::uint64_t, kObservedColors> ColourLedger::Counts::*field,
         std::size_t colour) {
    ++(a.*field)[colour];
}

}  // namespace

std::string ColourLedger::Header() {
    std::string header = "tick";
    for (const char* what : {"born", "eaten", "starved", "danger"}) {
        for (int c = 0; c < kObservedColors; ++c) {
            header += ",";
            header += what;
            header += "_c" + std::to_string(c);
        }
    }
    return header + "\r\n";
}

void ColourLedger::Start(const World& w) {
    tick_ = 0;
    lastRow_ = 0;
    since_ = Counts();
    totals_ = Counts();
    // Creatures already in the zone at the start are remembered as such, so they do not count as
    // entering it.
    seen_.assign(
        w.DangerFlags.begin(),
        w.DangerFlags.begin() + std::min<std::size_t>(w.CreatureCount, w.DangerFlags.size()));
    csv_.clear();
    if (every_ != 0) {
        csv_ = Header();
        AddRow();
    }
}

void ColourLedger::OnBorn(const World& w, Word child) {
    const std::size_t colour = ClassOf(w.Creatures[child].Color);
    Add(since_, &Counts::born, colour);
    Add(totals_, &Counts::born, colour);
    // Only a child at the end of the list can be appended. Otherwise the sizes may part, and Look
    // then takes the flags afresh.
    if (seen_.size() == child) {
        seen_.push_back(w.DangerFlags[child]);
    }
}

void ColourLedger::OnDied(const World& w, Word index, DeathCause cause) {
    const std::size_t colour = ClassOf(w.Creatures[index].Color);
    const auto field = cause == DeathCause::Eaten ? &Counts::eaten : &Counts::starved;
    Add(since_, field, colour);
    Add(totals_, field, colour);
    if (index < seen_.size()) {
        // A creature that entered the zone in the tick it dies in.
        if (seen_[index] == 0 && w.DangerFlags[index] != 0) {
            Add(since_, &Counts::passes, colour);
            Add(totals_, &Counts::passes, colour);
        }
        seen_.erase(seen_.begin() + index);
    }
}

void ColourLedger::Look(const World& w) {
    const std::size_t n = std::min<std::size_t>(w.CreatureCount, w.DangerFlags.size());
    const std::size_t living = w.WorldActive != 0 ? n : 0;
    // With no way to match old flags to creatures, no passes are counted for this tick. An
    // inactive world counts as having none living.
    if (seen_.size() != living) {
        seen_.assign(w.DangerFlags.begin(), w.DangerFlags.begin() + living);
        return;
    }
    for (std::size_t i = 0; i < living; ++i) {
        if (seen_[i] == 0 && w.DangerFlags[i] != 0) {
            const std::size_t colour = ClassOf(w.Creatures[i].Color);
            Add(since_, &Counts::passes, colour);
            Add(totals_, &Counts::passes, colour);
        }
        seen_[i] = w.DangerFlags[i];
    }
}

void ColourLedger::OnTickEnd(const World& w) {
    // The flags are compared before the row is written, so that this tick's passes land in its own
    // row.
    Look(w);
    ++tick_;
    if (every_ != 0 && tick_ % every_ == 0) {
        AddRow();
    }
}

void ColourLedger::Finish(const World&) {
    // With a row every 10 ticks, a run of 25 gets its last row here, while a run of 30 already has
    // it.
    if (every_ != 0 && lastRow_ != tick_) {
        AddRow();
    }
}

void ColourLedger::AddRow() {
    csv_ += std::to_string(tick_);
    for (const auto* field : {&since_.born, &since_.eaten, &since_.starved, &since_.passes}) {
        for (const std::uint64_t n : *field) {
            csv_ += "," + std::to_string(n);
        }
    }
    csv_ += "\r\n";
    lastRow_ = tick_;
    since_ = Counts();
}

}  // namespace tirhan
