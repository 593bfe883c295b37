// The statistics of a lab: the runs of several conditions, each condition replicated on the same
// seeds, summarised per condition and sampled tick (summary.csv) and compared with the first
// condition, the reference (contrasts.csv); with the distributions they rest on (Student's t by
// the regularised incomplete beta function) and strict readers for both tables.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "observe/csv.h"

namespace tirhan {

// The distributions and tests, in double precision (about 1e-12 relative at worst).

// The regularised incomplete beta function I_x(a, b), a > 0, b > 0, x in [0, 1].
double RegularisedIncompleteBeta(double a, double b, double x);
// P(T <= t) for Student's t with `df` > 0 degrees of freedom (df need not be whole).
double StudentTCdf(double t, double df);
// The t with StudentTCdf(t, df) = p, p in (0, 1).
double StudentTQuantile(double p, double df);

// Mean, sample standard deviation (n - 1) and the 95 % confidence interval of the mean
// (mean ± t(0.975, n - 1) · sd / √n): the sd and the interval need at least two values.
struct Spread {
    std::size_t n = 0;
    std::optional<double> mean;
    std::optional<double> sd;
    std::optional<double> ciLow;
    std::optional<double> ciHigh;
};
Spread SpreadOf(const std::vector<double>& values);

// Welch's t test of mean(a) - mean(b): the standard error √(s²a/na + s²b/nb), t, the
// Welch–Satterthwaite degrees of freedom and the two-sided p. The difference needs one value on
// each side, the rest two and a standard error above 0.
struct Welch {
    std::optional<double> difference;
    std::optional<double> standardError;
    std::optional<double> t;
    std::optional<double> df;
    std::optional<double> p;
};
Welch WelchTest(const std::vector<double>& a, const std::vector<double>& b);

// The exact two-sided sign test of paired differences: `plus` pairs up, `minus` down (ties are
// left out); p = min(1, 2 · P(X <= min(plus, minus))) for X binomial(plus + minus, 1/2), none
// when no pair differs.
std::optional<double> SignTestP(std::uint64_t plus, std::uint64_t minus);

// One sampled row of a run: its tick, its population, its mean colour (given exactly when the
// population is not 0) and the generations elapsed since its start (observe/generations.h).
struct LabPoint {
    std::uint64_t tick;
    std::uint32_t creatures;
    std::optional<double> meanColour;
    double generations;
};

// One run of a lab: the index of its condition, its replicate and seed, and its sampled rows in
// order of their ticks.
struct LabRun {
    std::size_t condition;
    std::uint64_t replicate;
    std::uint64_t seed;
    std::vector<LabPoint> points;
};

// What a run shows at tick t: its last row at or before t, when the run reached t (its last row
// is at t or later) or died out before it (extinction is final: it counts, dead, at every later
// tick); nothing otherwise, also before its first row.

// summary.csv, CR LF rows, numbers in the C locale, an empty cell where a value is undefined.
// One row per condition (in their order) and tick (ascending: every tick a run of that condition
// has a row at):
//   condition         the condition's name (in double quotes, doubled inside, when it holds a
//                     comma, a double quote or a line end)
//   tick              the tick
//   runs              the runs of the condition that show something at the tick
//   alive             of those, the runs with creatures
//   mean_colour       the mean across the runs with a mean colour of their mean colour (4 decimals)
//   sd_colour         its sample standard deviation across those runs (4 decimals; 2 runs at least)
//   ci_low, ci_high   the 95 % confidence interval of mean_colour (Student's t, 4 decimals;
//                     2 runs at least)
//   mean_generations  the mean of the counted runs' generations (2 decimals)
//   mean_creatures    the mean of the counted runs' populations, 0 for the dead (2 decimals)
// Runs of a condition beyond `conditions` are left out of both tables.
std::string SummaryCsv(const std::vector<std::string>& conditions, const std::vector<LabRun>& runs);

// contrasts.csv, written as summary.csv. For each condition after the first (in order), one row
// per tick of `ticks` (ascending, each once) and then one at the end of the runs (each run's
// last row):
//   condition             the condition's name
//   reference             the first condition's name
//   at                    the tick, or "end"
//   n, n_reference        the runs of each with a mean colour at that moment
//   mean_colour,          the mean of those runs' mean colours (4 decimals)
//   mean_colour_reference
//   difference            mean_colour - mean_colour_reference (4 decimals)
//   se                    its standard error √(s²/n + s²ref/nref) (4 decimals)
//   t, df, p              Welch's t (4 decimals), its Welch–Satterthwaite degrees of freedom
//                         (2 decimals) and the two-sided p (6 decimals)
//   pairs                 runs of the condition matched with a reference run by seed (the k-th
//                         run of a seed with the reference's k-th run of that seed), both with
//                         a mean colour then
//   plus, minus, ties     pairs where the condition's mean colour is above, below, equal
//   sign_p                the exact two-sided sign test's p over plus and minus (6 decimals)
std::string ContrastsCsv(const std::vector<std::string>& conditions,
                         const std::vector<LabRun>& runs, const std::vector<std::uint64_t>& ticks);

// The header rows of both tables, without their CR LF.
std::string_view SummaryCsvHeader();
std::string_view ContrastsCsvHeader();

// The tables read back strictly: the header exactly, every row with its number of cells, each
// number in the form written (an empty cell only where the table allows one), the runs, alive and
// pairs counts consistent. Rows end in CR LF or LF; the last may lack its end. The first fault
// stops the reading. A summary has rows; the contrasts of a lab of one condition have none.
struct SummaryRow {
    std::string condition;
    std::uint64_t tick = 0;
    std::uint64_t runs = 0;
    std::uint64_t alive = 0;
    std::optional<double> meanColour;
    std::optional<double> sdColour;
    std::optional<double> ciLow;
    std::optional<double> ciHigh;
    double meanGenerations = 0;
    double meanCreatures = 0;
};
struct SummaryRead {
    std::vector<SummaryRow> rows;
    std::optional<CsvFault> fault;
};
SummaryRead ReadSummaryCsv(std::string_view text);

struct ContrastRow {
    std::string condition;
    std::string reference;
    std::optional<std::uint64_t> tick;  // none: "end"
    std::uint64_t n = 0;
    std::uint64_t nReference = 0;
    std::optional<double> meanColour;
    std::optional<double> meanColourReference;
    std::optional<double> difference;
    std::optional<double> standardError;
    std::optional<double> t;
    std::optional<double> df;
    std::optional<double> p;
    std::uint64_t pairs = 0;
    std::uint64_t plus = 0;
    std::uint64_t minus = 0;
    std::uint64_t ties = 0;
    std::optional<double> signP;
};
struct ContrastsRead {
    std::vector<ContrastRow> rows;
    std::optional<CsvFault> fault;
};
ContrastsRead ReadContrastsCsv(std::string_view text);

// A comma-separated table's rows split into cells (RFC 4180: a cell in double quotes may hold
// commas, doubled quotes and line ends), rows ending in CR LF or LF; an empty last line is no
// row. `lines[i]` is the 1-based line row i starts on. A fault: an unclosed quote or text after
// a closing one. A table in the Russian form (observe/csv_form.h) is split as the same table in
// the standard form.
struct CsvCells {
    std::vector<std::vector<std::string>> rows;
    std::vector<std::int64_t> lines;
    std::optional<CsvFault> fault;
};
CsvCells SplitCsv(std::string_view text);

}  // namespace tirhan
