#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <new>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "persist/file_system.h"
#include "sim/words.h"
#include "tools/options.h"
#include "tools/runner.h"
#include "tools/stop_signals.h"

namespace {

// The drawing program, found beside this program's file as the asset folder is (a link to
// tirhan-sim leads there too).
constexpr const char* kDrawingProgram = "tirhan-draw";
// The Debian package that carries it (the runner's, tirhan-runner, does not).
constexpr const char* kDesktopPackage = "tirhan";

// Puts the drawing program in this process's place with the same arguments, so that its output
// and its exit status are the command's. Returns only when it cannot be started.
int StartDrawingProgram(const std::vector<std::string>& args, std::ostream& out,
                        std::ostream& err) {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    std::string program = (self.parent_path() / kDrawingProgram).string();
    std::vector<char*> argv;
    argv.push_back(program.data());
    // The language this program took from the line (tools/options.h), for the drawing's texts.
    std::string language =
        "--language=" + std::string(tirhan::LanguageCode(tirhan::ChosenLanguage()));
    argv.push_back(language.data());
    std::vector<std::string> copy = args;
    for (std::string& arg : copy) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    out.flush();
    err.flush();
    std::fflush(nullptr);
    if (!error) {
        ::execv(program.c_str(), argv.data());
    }
    const int cause = error ? error.value() : errno;
    err << "tirhan-sim: '" << args.front() << "' is drawn by \"" << program
        << "\", which cannot be started: " << tirhan::SystemReason(cause) << "\n";
    if (cause == ENOENT) {
        // Installed from the runner's package alone: the drawing program is the desktop's.
        err << "tirhan-sim: the drawing program comes with the desktop program's package: apt "
               "install "
            << kDesktopPackage << "\n";
    }
    return tirhan::kExitFileError;
}

}  // namespace

int main(int argc, char** argv) {
    tirhan::InstallStopSignals();
    try {
        std::vector<std::string> args;
        for (int i = 1; i < argc; ++i) {
            args.emplace_back(argv[i]);
        }
        // -1: the line's language is taken, the command goes on.
        const int refused = tirhan::RunGuarded(std::cerr, [&] {
            tirhan::TakeLanguage(args);
            return -1;
        });
        if (refused != -1) {
            return refused;
        }
        tirhan::RunnerOptions options;
        options.progress = isatty(STDERR_FILENO) == 1;
        options.draw = StartDrawingProgram;
        const int code = tirhan::RunTirhanSim(args, std::cout, std::cerr, options);
        std::cout.flush();
        return code;
    } catch (const std::bad_alloc&) {
        std::fputs(tirhan::Words("Runner", "tirhan-sim: недостаточно памяти\n"), stderr);
        return tirhan::kExitFileError;
    }
}
