// tirhan-draw: the commands of tirhan-sim that draw with Qt ("render", "chart", "compare"), which
// tirhan-sim starts in its place with the same arguments (tools/tirhan_sim.cpp).
#include <cstdio>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "sim/words.h"
#include "tools/drawing.h"
#include "tools/options.h"
#include "tools/runner.h"

int main(int argc, char** argv) {
    try {
        std::vector<std::string> args(argv + 1, argv + argc);
        // -1: the line's language is taken, the command goes on.
        const int refused = tirhan::RunGuarded(std::cerr, [&] {
            tirhan::TakeLanguage(args);
            return -1;
        });
        if (refused != -1) {
            return refused;
        }
        const int code = tirhan::RunTirhanDraw(args, std::cout, std::cerr);
        std::cout.flush();
        return code;
    } catch (const std::bad_alloc&) {
        std::fputs(tirhan::Words("Runner", "tirhan-sim: недостаточно памяти\n"), stderr);
        return tirhan::kExitFileError;
    }
}
