// The headless runner: seeds a planet as the start dialog does, or loads one and runs it for a
// number of ticks, and writes the result as a planet file.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace tirhan {

struct RunnerOptions {
    // Show a progress line on `err` during long runs ("\r"-updated). Only for a terminal.
    bool progress = false;
};

// Exit codes of the runner.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFileError = 1;  // a planet file could not be loaded or saved
inline constexpr int kExitUsage = 2;      // bad command line, or input the start checks refuse

// `args` are the command-line arguments without the program name. Reports go to `out`, messages
// and errors to `err`. Returns the exit code.
int RunTirhanSim(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                 const RunnerOptions& options = {});

}  // namespace tirhan
