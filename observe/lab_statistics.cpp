/*
 * Computes Student's t distribution from the incomplete beta function, builds means, 95%
 * intervals, Welch's test and the sign test on it, and writes the results as the summary and
 * contrasts tables. TwoSidedP is the link between the two layers: the quantile inverts it and
 * WelchTest reads its p from it. Both tables pick the runs of a condition with RunsOf and a run's
 * row at a tick with At, which searches by halves and so needs each run's points in ascending tick
 * order. A missing statistic is passed along as an empty optional and ends as an empty cell.
 */
#include "observe/lab_statistics.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <set>

namespace tirhan {

namespace {

// The continued fraction of I_x(a, b) (modified Lentz), which converges fast for
// x < (a + 1) / (a + b + 2).
double BetaFraction(double a, double b, double x) {
    constexpr double kTiny = 1e-300;
    constexpr double kEpsilon = 1e-15;
    const double sum = a + b;
    double c = 1;
    double d = 1 - sum * x / (a + 1);
    // A denominator that has all but vanished is replaced by a tiny number, so the reciprocal
    // stays finite and the next step can correct it.
    d = 1 / (std::fabs(d) < kTiny ? kTiny : d);
    double h = d;
    for (int m = 1; m <= 10000; ++m) {
        const double step = 2.0 * m;
        const double terms[2] = {m * (b - m) * x / ((a - 1 + step) * (a + step)),
                                 -(a + m) * (sum + m) * x / ((a + step) * (a + 1 + step))};
        double change = 1;
        for (const double term : terms) {  // the even step, then the odd one
            d = 1 + term * d;
            d = 1 / (std::fabs(d) < kTiny ? kTiny : d);
            c = 1 + term / c;
            c = std::fabs(c) < kTiny ? kTiny : c;
            change = d * c;
            h *= change;
        }
        // `change` is the factor of the odd step, the last one multiplied in; once it is 1 to
        // within 1e-15, further terms no longer matter. After 10000 rounds the value reached so
        // far is returned.
        if (std::fabs(change - 1) < kEpsilon) {
            return h;
        }
    }
    return h;
}

// I_x(a, b), `y` being 1 - x, given apart so that x near 1 loses nothing.
double IncompleteBeta(double a, double b, double x, double y) {
    // The two ends have exact answers and must be taken first, since the logarithms below are
    // infinite at 0.
    if (x <= 0) {
        return 0;
    }
    if (y <= 0) {
        return 1;
    }
    const double front = std::exp(std::lgamma(a + b) - std::lgamma(a) - std::lgamma(b) +
                                  a * std::log(x) + b * std::log(y));
    // Above the limit the mirror image 1 - I_y(b, a) is used, where the fraction converges fast
    // again. For a = 5 and b = 0.5 the limit is 6 / 7.5 = 0.8; x = 0.95 goes to the mirror with y
    // = 0.05, well under its limit of 0.2.
    if (x < (a + 1) / (a + b + 2)) {
        return front * BetaFraction(a, b, x) / a;
    }
    return 1 - front * BetaFraction(b, a, y) / b;
}

// P(|T| >= |t|).
double TwoSidedP(double t, double df) {
    // For t = 2 and df = 10 the arguments are 10 / 14 and 4 / 14. The second is computed directly
    // because 1 - x would round to 0 for a small t. The sign of t is lost in the square.
    const double square = t * t;
    return IncompleteBeta(df / 2, 0.5, df / (df + square), square / (df + square));
}

}  // namespace

double RegularisedIncompleteBeta(double a, double b, double x) {
    return IncompleteBeta(a, b, x, 1 - x);
}

double StudentTCdf(double t, double df) {
    // Each side holds half of the two-sided probability, so t = 0 gives 1 / 2.
    const double tail = TwoSidedP(t, df) / 2;
    return t > 0 ? 1 - tail : tail;
}

double StudentTQuantile(double p, double df) {
    if (p == 0.5) {
        return 0;
    }
    if (p < 0.5) {
        // The distribution is symmetric about 0. Since 1 - p is then above 0.5, the call goes only
        // one level deep.
        return -StudentTQuantile(1 - p, df);
    }
    // The two-sided tail falls as t rises: bracket it, then halve the bracket to the last bit.
    const double tail = 2 * (1 - p);
    // For p = 0.975 and df = 1 the tail is 0.05: `high` doubles from 1 to 16, `low` is left at 8,
    // and halving closes in on about 12.706.
    double low = 0;
    double high = 1;
    while (TwoSidedP(high, df) > tail && high < 1e300) {
        low = high;
        high *= 2;
    }
    for (int k = 0; k < 2000 && low < high; ++k) {
        const double middle = low + (high - low) / 2;
        // No double lies between the two bounds any more, so more halving would change nothing.
        if (middle <= low || middle >= high) {
            break;
        }
        (TwoSidedP(middle, df) > tail ? low : high) = middle;
    }
    return low + (high - low) / 2;
}

// Fills in only what the values allow: nothing but n for none, the mean for one, the deviation and
// the 95% interval from two on. For {1, 3} the mean is 2, the deviation 1.4142 and the half width
// 12.706 * 1.4142 / 1.4142, so the interval runs from -10.706 to 14.706.
Spread SpreadOf(const std::vector<double>& values) {
    Spread s;
    s.n = values.size();
    if (values.empty()) {
        return s;
    }
    double sum = 0;
    for (const double v : values) {
        sum += v;
    }
    const double mean = sum / static_cast<double>(s.n);
    s.mean = mean;
    if (s.n < 2) {
        return s;
    }
    double squares = 0;
    for (const double v : values) {
        squares += (v - mean) * (v - mean);
    }
    const double sd = std::sqrt(squares / static_cast<double>(s.n - 1));
    const double half =
        StudentTQuantile(0.975, static_cast<double>(s.n - 1)) * sd / std::sqrt(double(s.n));
    s.sd = sd;
    s.ciLow = mean - half;
    s.ciHigh = mean + half;
    return s;
}

// Returns as soon as a figure can't be had, leaving the later ones empty: a difference needs one
// value on each side, a standard error two.
Welch WelchTest(const std::vector<double>& a, const std::vector<double>& b) {
    Welch w;
    const Spread sa = SpreadOf(a);
    const Spread sb = SpreadOf(b);
    if (!sa.mean || !sb.mean) {
        return w;
    }
    w.difference = *sa.mean - *sb.mean;
    if (!sa.sd || !sb.sd) {
        return w;
    }
    const double va = *sa.sd * *sa.sd / static_cast<double>(sa.n);
    const double vb = *sb.sd * *sb.sd / static_cast<double>(sb.n);
    const double se = std::sqrt(va + vb);
    w.standardError = se;
    // Two samples without any spread give an error of 0, and t would be a division by it. The
    // condition is written so that NaN also leaves here.
    if (!(se > 0)) {
        return w;
    }
    const double t = *w.difference / se;
    // The degrees of freedom depend on both variances. With va equal to vb and five values on each
    // side they are 4 / (1/4 + 1/4) = 8; unequal variances lower them.
    const double df =
        (va + vb) * (va + vb) /
        (va * va / static_cast<double>(sa.n - 1) + vb * vb / static_cast<double>(sb.n - 1));
    w.t = t;
    w.df = df;
    w.p = std::min(1.0, TwoSidedP(t, df));
    return w;
}

// Ties are not passed in, and no signs at all give no p. With 8 plus and 2 minus, k is 2 and the
// sum 1 + 10 + 45 = 56, so p is 2 * 56 / 1024, about 0.109.
std::optional<double> SignTestP(std::uint64_t plus, std::uint64_t minus) {
    const std::uint64_t n = plus + minus;
    if (n == 0) {
        return std::nullopt;
    }
    const std::uint64_t k = std::min(plus, minus);
    double below = 0;  // P(X <= k)
    if (n <= 1000) {
        // C(n, i) for n up to 1000 stays below 1e300; the sum is scaled by 2^-n at the end.
        double term = 1;
        double sum = 1;
        for (std::uint64_t i = 1; i <= k; ++i) {
            term = term * static_cast<double>(n - i + 1) / static_cast<double>(i);
            sum += term;
        }
        below = std::ldexp(sum, -static_cast<int>(n));
    } else {
        // The same binomial tail written as an incomplete beta function, since the coefficients of
        // a larger n could overflow a double.
        below =
            RegularisedIncompleteBeta(static_cast<double>(n - k), static_cast<double>(k + 1), 0.5);
    }
    // An even split counts its middle term in both tails, so twice the tail exceeds 1 and has to
    // be capped.
    return std::min(1.0, 2 * below);
}

}  // namespace tirhan

namespace tirhan {

namespace {

void AppendFixed(std::string& out, double v, int decimals) {
    // The longest finite double has 309 digits before the point, so with a sign, a point and the
    // at most 6 decimals asked for here it fits.
    char digits[400];
    const auto end =
        std::to_chars(digits, digits + sizeof digits, v, std::chars_format::fixed, decimals).ptr;
    std::string_view text(digits, static_cast<std::size_t>(end - digits));
    // A value that rounds to zero reads as 0, never as -0.
    if (text.starts_with('-') && text.find_first_not_of("-0.") == std::string_view::npos) {
        text.remove_prefix(1);
    }
    out += text;
}

// The comma comes first, so this can't write the first cell of a row. An absent value leaves an
// empty cell, which keeps it apart from 0.
void AppendCell(std::string& out, const std::optional<double>& v, int decimals) {
    out += ',';
    if (v) {
        AppendFixed(out, *v, decimals);
    }
}

void AppendCount(std::string& out, std::uint64_t v) {
    out += ',';
    out += std::to_string(v);
}

// Writes no comma of its own, unlike the two functions above. A name with a comma, quote or line
// end is quoted and its quotes doubled: a"b becomes "a""b".
void AppendName(std::string& out, const std::string& name) {
    if (name.find_first_of(",\"\r\n") == std::string::npos) {
        out += name;
        return;
    }
    out += '"';
    for (const char c : name) {
        out += c;
        if (c == '"') {
            out += '"';
        }
    }
    out += '"';
}

// The row a run shows at `tick` (see the header), or none.
const LabPoint* At(const LabRun& run, std::uint64_t tick) {
    const auto after =
        std::upper_bound(run.points.begin(), run.points.end(), tick,
                         [](std::uint64_t t, const LabPoint& p) { return t < p.tick; });
    // Covers a run without points as well, so back() below has an element to return.
    if (after == run.points.begin()) {
        return nullptr;
    }
    const LabPoint& last = run.points.back();
    // With rows at 0, 100 and 200, tick 150 shows the row of 100. Tick 300 shows the row of 200
    // only if nobody was alive in it: an extinct run stays extinct, while the state of a living
    // one after its last row is unknown.
    if (last.tick >= tick || last.creatures == 0) {
        return &*(after - 1);
    }
    return nullptr;
}

// The pointers lead into `runs`, so that vector must outlive them unchanged. Its order is kept,
// which the pairing by seed relies on.
std::vector<const LabRun*> RunsOf(const std::vector<LabRun>& runs, std::size_t condition) {
    std::vector<const LabRun*> of;
    for (const LabRun& run : runs) {
        if (run.condition == condition) {
            of.push_back(&run);
        }
    }
    return of;
}

// The t quantile of the intervals, one per number of runs.
class IntervalWidths {
public:
    // Needs n of at least 2, as n - 1 is the degrees of freedom. The search for a quantile is
    // costly, so each n is worked out once and then looked up.
    double Of(std::size_t n) {
        auto [at, added] = known_.try_emplace(n, 0.0);
        if (added) {
            at->second = StudentTQuantile(0.975, static_cast<double>(n - 1));
        }
        return at->second;
    }

private:
    std::map<std::size_t, double> known_;
};

}  // namespace

std::string_view SummaryCsvHeader() {
    return "condition,tick,runs,alive,mean_colour,sd_colour,ci_low,ci_high,mean_generations,"
           "mean_creatures";
}

std::string_view ContrastsCsvHeader() {
    return "condition,reference,at,n,n_reference,mean_colour,mean_colour_reference,difference,se,"
           "t,df,p,pairs,plus,minus,ties,sign_p";
}

std::string SummaryCsv(const std::vector<std::string>& conditions,
                       const std::vector<LabRun>& runs) {
    std::string out(SummaryCsvHeader());
    out += "\r\n";
    IntervalWidths widths;
    for (std::size_t c = 0; c < conditions.size(); ++c) {
        const std::vector<const LabRun*> of = RunsOf(runs, c);
        // The ticks of all the condition's runs together, in order and without repeats. Each tick
        // belongs to at least one run, which shows a row there, so `counted` is not 0 in the
        // divisions below.
        std::set<std::uint64_t> ticks;
        for (const LabRun* run : of) {
            for (const LabPoint& p : run->points) {
                ticks.insert(p.tick);
            }
        }
        for (const std::uint64_t tick : ticks) {
            std::uint64_t counted = 0;
            std::uint64_t alive = 0;
            double generations = 0;
            double creatures = 0;
            std::vector<double> colours;
            for (const LabRun* run : of) {
                const LabPoint* p = At(*run, tick);
                if (p == nullptr) {
                    continue;
                }
                // An extinct run still counts here with 0 creatures and lowers mean_creatures, but
                // it is not in `alive`, and without a colour it stays out of the colour figures.
                ++counted;
                alive += p->creatures > 0 ? 1 : 0;
                generations += p->generations;
                creatures += p->creatures;
                if (p->meanColour) {
                    colours.push_back(*p->meanColour);
                }
            }
            Spread s;
            if (!colours.empty()) {
                double sum = 0;
                for (const double v : colours) {
                    sum += v;
                }
                s.mean = sum / static_cast<double>(colours.size());
            }
            // The same formulas as in SpreadOf, except that the quantile comes from `widths`, so
            // rows with equally many colours share one search.
            if (colours.size() >= 2) {
                double squares = 0;
                for (const double v : colours) {
                    squares += (v - *s.mean) * (v - *s.mean);
                }
                s.sd = std::sqrt(squares / static_cast<double>(colours.size() - 1));
                const double half = widths.Of(colours.size()) * *s.sd /
                                    std::sqrt(static_cast<double>(colours.size()));
                s.ciLow = *s.mean - half;
                s.ciHigh = *s.mean + half;
            }
            AppendName(out, conditions[c]);
            AppendCount(out, tick);
            AppendCount(out, counted);
            AppendCount(out, alive);
            AppendCell(out, s.mean, 4);
            AppendCell(out, s.sd, 4);
            AppendCell(out, s.ciLow, 4);
            AppendCell(out, s.ciHigh, 4);
            AppendCell(out, generations / static_cast<double>(counted), 2);
            AppendCell(out, creatures / static_cast<double>(counted), 2);
            out += "\r\n";
        }
    }
    return out;
}

std::string ContrastsCsv(const std::vector<std::string>& conditions,
                         const std::vector<LabRun>& runs, const std::vector<std::uint64_t>& ticks) {
    std::string out(ContrastsCsvHeader());
    out += "\r\n";
    if (conditions.empty()) {
        return out;
    }
    std::vector<std::optional<std::uint64_t>> moments;
    // The set sorts the ticks and drops repeated ones, so each moment yields one row per
    // condition.
    for (const std::uint64_t tick : std::set<std::uint64_t>(ticks.begin(), ticks.end())) {
        moments.emplace_back(tick);
    }
    moments.emplace_back();  // the end
    const std::vector<const LabRun*> reference = RunsOf(runs, 0);
    auto colourOf = [](const LabRun* run, const std::optional<std::uint64_t>& moment) {
        // The empty moment stands for each run's own last row, whichever tick that is, so runs of
        // different lengths can be compared at their ends.
        const LabPoint* p = moment                ? At(*run, *moment)
                            : run->points.empty() ? nullptr
                                                  : &run->points.back();
        return p != nullptr ? p->meanColour : std::nullopt;
    };
    for (std::size_t c = 1; c < conditions.size(); ++c) {
        const std::vector<const LabRun*> of = RunsOf(runs, c);
        // The k-th run of a seed in the condition with the k-th run of that seed in the reference.
        std::vector<std::pair<const LabRun*, const LabRun*>> pairs;
        std::map<std::uint64_t, std::size_t> seen;
        for (const LabRun* run : of) {
            std::size_t k = seen[run->seed]++;
            for (const LabRun* match : reference) {
                // `k` is only lowered on a match of the seed. The second run with seed 7 starts
                // with k = 1, passes over the first reference run with that seed and takes the
                // second; if there is none, it stays unpaired.
                if (match->seed == run->seed && k-- == 0) {
                    pairs.emplace_back(run, match);
                    break;
                }
            }
        }
        for (const auto& moment : moments) {
            std::vector<double> a;
            std::vector<double> b;
            // Welch's test takes all runs that have a colour at this moment, paired or not, so n
            // and n_reference may differ from each other and from `pairs`.
            for (const LabRun* run : of) {
                if (const auto v = colourOf(run, moment)) {
                    a.push_back(*v);
                }
            }
            for (const LabRun* run : reference) {
                if (const auto v = colourOf(run, moment)) {
                    b.push_back(*v);
                }
            }
            std::uint64_t plus = 0;
            std::uint64_t minus = 0;
            std::uint64_t ties = 0;
            for (const auto& [run, match] : pairs) {
                const auto x = colourOf(run, moment);
                const auto y = colourOf(match, moment);
                // A pair counts only if both runs have a colour, so `pairs` can shrink from one
                // moment to the next as runs die out or end.
                if (x && y) {
                    (*x > *y ? plus : *x < *y ? minus : ties) += 1;
                }
            }
            const Welch w = WelchTest(a, b);
            AppendName(out, conditions[c]);
            out += ',';
            AppendName(out, conditions[0]);
            out += ',';
            out += moment ? std::to_string(*moment) : "end";
            AppendCount(out, a.size());
            AppendCount(out, b.size());
            AppendCell(out, SpreadOf(a).mean, 4);
            AppendCell(out, SpreadOf(b).mean, 4);
            AppendCell(out, w.difference, 4);
            AppendCell(out, w.standardError, 4);
            AppendCell(out, w.t, 4);
            AppendCell(out, w.df, 2);
            AppendCell(out, w.p, 6);
            AppendCount(out, plus + minus + ties);
            AppendCount(out, plus);
            AppendCount(out, minus);
            AppendCount(out, ties);
            // Ties are listed in the row but left out of the test; if there are only ties, the
            // cell stays empty.
            AppendCell(out, SignTestP(plus, minus), 6);
            out += "\r\n";
        }
    }
    return out;
}

}  // namespace tirhan
