// What happens to each colour class between the rows of a run's table: the births (by the
// newborn's colour), the deaths by cause, and the passes through the danger zone, a pass being a
// creature's entering the zone (its danger flag rising, sim/selection.cpp). Kept from the host's
// creature hooks and from the world's danger flags after each tick; nothing here changes the
// world. The rows fall on the ticks of the run's population table (observe/series.h).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "observe/observation.h"
#include "sim/host.h"
#include "sim/world.h"

namespace tirhan {

class ColourLedger {
public:
    // `every`: a row every so many ticks (and at the last); 0 keeps no rows.
    explicit ColourLedger(std::uint64_t every) : every_(every) {}

    // The world's first moment: the header and the row of tick 0 (all none).
    void Start(const World& w);
    void OnBorn(const World& w, Word child);
    void OnDied(const World& w, Word index, DeathCause cause);
    void OnTickEnd(const World& w);
    void Finish(const World& w);

    // "tick,born_c0..born_c47,eaten_c0..,starved_c0..,danger_c0..", with CR LF.
    static std::string Header();
    // The rows so far (since the last ClearCsv).
    const std::string& Csv() const { return csv_; }
    void ClearCsv() { csv_.clear(); }

    // The totals of the whole run so far, per colour class.
    struct Counts {
        std::array<std::uint64_t, kObservedColors> born{}, eaten{}, starved{}, passes{};
    };
    const Counts& Totals() const { return totals_; }

private:
    void AddRow();
    // The flags as last seen, in the world's creature order: a flag that has risen since is a
    // pass. Taken afresh when the population no longer matches it.
    void Look(const World& w);

    std::uint64_t every_;
    std::uint64_t tick_ = 0;
    std::uint64_t lastRow_ = 0;
    std::vector<Flag> seen_;
    Counts since_;  // since the last row
    Counts totals_;
    std::string csv_;
};

// A host that tells a ColourLedger what happens to creatures and passes everything on.
class ColourLedgerHost final : public WorldHost {
public:
    ColourLedgerHost(WorldHost& inner, ColourLedger& ledger) : inner_(inner), ledger_(ledger) {}

    void PlayCue(const std::string& fileName) override { inner_.PlayCue(fileName); }
    void ShowExtinctionNotice() override { inner_.ShowExtinctionNotice(); }
    void LoadDaytimePictures(bool day) override { inner_.LoadDaytimePictures(day); }
    std::uint64_t ClockSeed() override { return inner_.ClockSeed(); }
    void CreatureBorn(const World& w, Word parent, Word child) override {
        ledger_.OnBorn(w, child);
        inner_.CreatureBorn(w, parent, child);
    }
    void CreatureDied(const World& w, Word index, DeathCause cause) override {
        ledger_.OnDied(w, index, cause);
        inner_.CreatureDied(w, index, cause);
    }
    void CreatureAte(const World& w, Word index) override { inner_.CreatureAte(w, index); }

private:
    WorldHost& inner_;
    ColourLedger& ledger_;
};

}  // namespace tirhan
