// The commands that draw with Qt ("render", "chart", "compare"), apart from the runner so that tirhan-sim
// links no Qt library: the drawing program tirhan-draw carries them out (tirhan-sim starts it for
// them), and the tests call them in-process.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace tirhan {

// As RunTirhanSim (tools/runner.h) for the drawing commands: the same arguments, messages and
// exit codes; any other command is a usage error.
int RunTirhanDraw(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace tirhan
