// The population of a running world every K ticks, as rows of the observation window's table
// (observe/csv.h), with the events between rows; and the living population and its colours at
// every tick, for the conditions that end a run (observe/stop_condition.h). Unlike the window's
// history it is never thinned: it grows by one row every K ticks.
#pragma once

#include <cstdint>
#include <string>

#include "observe/observation.h"
#include "sim/host.h"
#include "sim/world.h"

namespace tirhan {

// What the rows of a Series add up to: the first row, the births and deaths over all rows, and
// the generations elapsed at the last row (observe/generations.h).
struct SeriesTotals {
    Sample first;
    std::uint64_t born = 0;
    std::uint64_t eaten = 0;
    std::uint64_t starved = 0;
    double generations = 0;
};

class Series {
public:
    // `every`: a row every so many ticks (and at the last); 0 keeps no rows.
    explicit Series(std::uint64_t every);

    // The world's first moment: tick 0, and its row.
    void Start(const World& w);

    // The host's creature hooks (SeriesHost forwards them).
    void OnBorn() { events_.Born(); }
    void OnDied(const World& w, DeathCause cause) { events_.Died(w, cause); }

    // After each tick that ran: the tick count grows by one; on the grid a row is added.
    void OnTickEnd(const World& w);

    // The run is over: the last tick's row, unless it is on the grid already.
    void Finish(const World& w);

    std::uint64_t Tick() const { return tick_; }
    Word Living(const World& w) const { return events_.Living(w); }
    // The moment now, its events those since the last row.
    Sample Now(const World& w) const;

    // The header and the rows so far (since the last TakeCsv).
    const std::string& Csv() const { return csv_; }
    // The rows so far, added up.
    const SeriesTotals& Totals() const { return totals_; }
    std::size_t CsvSize() const { return csv_.size(); }
    // Forgets the text so far, keeping its room for the next rows: for a caller that has
    // written it away.
    void ClearCsv() { csv_.clear(); }
    // Hands over the text so far; the next rows follow it.
    std::string TakeCsv() {
        std::string taken;
        taken.swap(csv_);
        return taken;
    }

private:
    void AddRow(const World& w);

    std::uint64_t every_;
    std::uint64_t tick_ = 0;
    std::uint64_t lastRow_ = 0;
    PopulationEvents events_;  // since the last row
    std::string csv_;
    SeriesTotals totals_;
    Sample previous_;  // the last row
};

// A host that tells a Series what happens to creatures and passes everything on to the host it
// wraps.
class SeriesHost final : public WorldHost {
public:
    SeriesHost(WorldHost& inner, Series& series) : inner_(inner), series_(series) {}

    void PlayCue(const std::string& fileName) override { inner_.PlayCue(fileName); }
    void ShowExtinctionNotice() override { inner_.ShowExtinctionNotice(); }
    void LoadDaytimePictures(bool day) override { inner_.LoadDaytimePictures(day); }
    std::uint64_t ClockSeed() override { return inner_.ClockSeed(); }
    void CreatureBorn(const World& w, Word parent, Word child) override {
        series_.OnBorn();
        inner_.CreatureBorn(w, parent, child);
    }
    void CreatureDied(const World& w, Word index, DeathCause cause) override {
        series_.OnDied(w, cause);
        inner_.CreatureDied(w, index, cause);
    }
    void CreatureAte(const World& w, Word index) override { inner_.CreatureAte(w, index); }

private:
    WorldHost& inner_;
    Series& series_;
};

}  // namespace tirhan
