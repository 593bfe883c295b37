// The history as a comma-separated table that a spreadsheet opens as it is.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "observe/csv_form.h"
#include "observe/observation.h"

namespace tirhan {

// The header row "tick,creatures,food,born,eaten,starved,mean_colour,sd_colour,c0,...,c47", then
// one row per kept sample, oldest first, its tick the world's (Observation::WorldTick, as the
// window shows it); numbers in the C locale (a point before the four decimals of the mean and
// spread); ASCII, so UTF-8 as it is; every row ends in CR LF, as RFC 4180 has it.
std::string HistoryCsv(const Observation& o);

// The header row of that table, with its CR LF.
std::string HistoryCsvHeader();
// One sample as a row of that table, with its CR LF, appended to `out`.
void AppendHistoryCsvRow(std::string& out, const Sample& s);

// Writes HistoryCsv to `fileName` all or nothing: a temporary file beside it is written and
// renamed over it, so a failure leaves an existing file as it was. Returns nothing on success,
// otherwise the reason, in Russian, naming the file. `form` chooses the separators
// (observe/csv_form.h); the standard form is the one above.
std::optional<std::string> WriteHistoryCsv(const Observation& o, const std::string& fileName,
                                           CsvForm form = CsvForm::Standard);

}  // namespace tirhan

namespace tirhan {

// Why a table could not be read back: the 1-based line and the cause, in Russian.
struct CsvFault {
    std::int64_t line = 0;
    std::string cause;
};

// Reads a table as HistoryCsv writes it, strictly: the header row exactly, then rows of 56
// plain numbers (tick, creatures, food, born, eaten, starved, mean and spread with a point,
// the 48 counts), ticks rising, the creatures the sum of the counts. Rows end in CR LF or LF;
// the last may lack its end. The first fault stops the reading. A table in the Russian form
// (observe/csv_form.h: semicolons, decimal commas) is read as the same table in the standard one.
struct CsvRead {
    std::vector<Sample> samples;
    std::optional<CsvFault> fault;
};
CsvRead ReadHistoryCsv(std::string_view text);

}  // namespace tirhan
