// The one-line progress bar of a long run or sweep on standard error: "\r"-updated a few times a
// second with what is done, the rate and the time left. Shown only on a terminal (the caller
// says whether standard error is one).
#pragma once

#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <string>

namespace tirhan {

class ProgressLine {
public:
    // `unit`: what is counted, singular ("tick", "run").
    ProgressLine(std::ostream& err, bool enabled, std::uint64_t total, std::string unit);

    // `done` of the total are done. Cheap enough to call after every tick: most calls count down
    // a counter; the clock is read only every so many calls, about twenty times a second.
    void Update(std::uint64_t done) {
        if (!enabled_ || --countdown_ > 0) {
            return;
        }
        Refresh(done);
    }

    // Wipes the line so that a message or the shell prompt starts on a clean line.
    void Clear();

private:
    using Clock = std::chrono::steady_clock;
    void Refresh(std::uint64_t done);

    std::ostream& err_;
    bool enabled_;
    std::uint64_t total_;
    std::string unit_;
    Clock::time_point start_;
    Clock::time_point lastCheck_;
    Clock::time_point lastShown_;
    std::uint64_t stride_ = 1;  // calls between two looks at the clock
    std::uint64_t countdown_ = 1;
    std::size_t width_ = 0;  // length of the text now shown, 0 when nothing is shown
};

// "1:02:03" or "2:03".
std::string FormatDuration(double seconds);

}  // namespace tirhan
