#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "tools/runner.h"
#include "tools/stop_signals.h"

int main(int argc, char** argv) {
    tirhan::InstallStopSignals();
    try {
        std::vector<std::string> args;
        for (int i = 1; i < argc; ++i) {
            args.emplace_back(argv[i]);
        }
        tirhan::RunnerOptions options;
        options.progress = isatty(STDERR_FILENO) == 1;
        const int code = tirhan::RunTirhanSim(args, std::cout, std::cerr, options);
        std::cout.flush();
        return code;
    } catch (const std::bad_alloc&) {
        std::fputs("tirhan-sim: недостаточно памяти\n", stderr);
        return tirhan::kExitFileError;
    }
}
