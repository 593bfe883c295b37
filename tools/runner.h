// The headless runner: seeds a planet as the start dialog does, or loads one and runs it for a
// number of ticks, and writes the result as a planet file.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace tirhan {

// A command of the runner: `args` from the command's name on; reports to `out`, messages and
// errors to `err`; returns the exit code.
using RunnerCommand =
    std::function<int(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)>;

struct RunnerOptions {
    // Show a progress line on `err` during long runs ("\r"-updated). Only for a terminal.
    bool progress = false;
    // Carries out the commands that draw (IsDrawingCommand), which need Qt: tirhan-sim hands them
    // to the drawing program beside it (tools/tirhan_draw.cpp), a test to RunTirhanDraw
    // (tools/drawing.h) in-process. Without it they fail with exit 1.
    RunnerCommand draw;
};

// Exit codes of the runner.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFileError = 1;  // a planet file could not be loaded or saved
inline constexpr int kExitUsage = 2;      // bad command line, or input the start checks refuse

// `args` are the command-line arguments without the program name. Reports go to `out`, messages
// and errors to `err`. Returns the exit code.
// "render", "chart" and "compare": the commands that the drawing program carries out.
bool IsDrawingCommand(std::string_view command);

// Runs `command` and turns what it throws into its message on `err` and its exit code: a usage
// error (2, with the hint to --help), refused input or outputs (InputRefused's code), memory
// running out and a system error (1).
int RunGuarded(std::ostream& err, const std::function<int()>& command);

int RunTirhanSim(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                 const RunnerOptions& options = {});

}  // namespace tirhan
