/*
 * Keeps one status line up to date while spending little time on it. Update counts calls down and
 * hands over to Refresh, which reads the clock, adjusts how many calls to skip next, and redraws
 * only if enough time has passed. The width of the last text is remembered so that a shorter one,
 * or Clear, can blank it out.
 */
#include "tools/progress.h"

#include <cmath>
#include <cstdio>
#include <ostream>

namespace tirhan {

namespace {

constexpr auto kCheckEvery = std::chrono::milliseconds(50);
constexpr auto kShowEvery = std::chrono::milliseconds(250);

}  // namespace

// The later two times copy start_, which works because the class declares start_ before them. The
// stream is held by reference and must outlive this object.
ProgressLine::ProgressLine(std::ostream& err, bool enabled, std::uint64_t total, std::string unit)
    : err_(err),
      enabled_(enabled),
      total_(total),
      unit_(std::move(unit)),
      start_(Clock::now()),
      lastCheck_(start_),
      lastShown_(start_) {}

std::string FormatDuration(double seconds) {
    // Rounds before splitting, so 59.6 gives "1:00" and not "0:60"; 3723 gives "1:02:03".
    const auto whole = static_cast<long long>(std::llround(std::max(0.0, seconds)));
    char text[32];
    if (whole >= 3600) {
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60,
                      whole % 60);
    } else {
        std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
    }
    return text;
}

void ProgressLine::Refresh(std::uint64_t done) {
    const auto now = Clock::now();
    // Aim at a look at the clock every 50 ms, whatever one call costs.
    const auto sinceCheck = now - lastCheck_;
    // The stride doubles below 25 ms and halves above 100 ms; the gap between keeps it from
    // flipping back and forth.
    if (sinceCheck < kCheckEvery / 2 && stride_ < (std::uint64_t{1} << 40)) {
        stride_ *= 2;
    } else if (sinceCheck > kCheckEvery * 2 && stride_ > 1) {
        stride_ /= 2;
    }
    // Must be set before the early return: the counter is unsigned and at 0 here, so the next
    // decrement would wrap to a huge number.
    countdown_ = stride_;
    lastCheck_ = now;
    if (now - lastShown_ < kShowEvery) {
        return;
    }
    lastShown_ = now;

    const double elapsed = std::chrono::duration<double>(now - start_).count();
    const double rate = elapsed > 0 ? static_cast<double>(done) / elapsed : 0;
    const double percent =
        total_ == 0 ? 100.0 : 100.0 * static_cast<double>(done) / static_cast<double>(total_);
    char rateText[32];
    std::snprintf(rateText, sizeof rateText, rate >= 100 ? "%.0f" : "%.1f", rate);
    std::string text = unit_ + " " + std::to_string(done) + " of " + std::to_string(total_) + " (" +
                       std::to_string(static_cast<int>(percent)) + "%), " + rateText + " " + unit_ +
                       "s/s";
    // At 250 of 1000 after 5 s the rate is 50 and 750 / 50 gives "0:15 left". A `done` above the
    // total would wrap the subtraction, so no time is shown.
    if (rate > 0 && done <= total_) {
        text += ", " + FormatDuration(static_cast<double>(total_ - done) / rate) + " left";
    }
    err_ << '\r' << text;
    // "\r" only moves the cursor, so the tail of a longer text must be overwritten.
    if (text.size() < width_) {
        err_ << std::string(width_ - text.size(), ' ');
    }
    width_ = text.size();
    err_.flush();
}

void ProgressLine::Clear() {
    if (width_ == 0) {
        return;
    }
    err_ << '\r' << std::string(width_, ' ') << '\r';
    err_.flush();
    width_ = 0;
}

}  // namespace tirhan
