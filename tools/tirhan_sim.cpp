#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "tools/runner.h"

int main(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        args.emplace_back(argv[i]);
    }
    tirhan::RunnerOptions options;
    options.progress = isatty(STDERR_FILENO) == 1;
    const int code = tirhan::RunTirhanSim(args, std::cout, std::cerr, options);
    std::cout.flush();
    return code;
}
