// tirhan-draw: the commands of tirhan-sim that draw with Qt ("render", "chart", "compare"), which tirhan-sim
// starts in its place with the same arguments (tools/tirhan_sim.cpp).
#include <cstdio>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "tools/drawing.h"
#include "tools/runner.h"

int main(int argc, char** argv) {
    try {
        const std::vector<std::string> args(argv + 1, argv + argc);
        const int code = tirhan::RunTirhanDraw(args, std::cout, std::cerr);
        std::cout.flush();
        return code;
    } catch (const std::bad_alloc&) {
        std::fputs("tirhan-sim: недостаточно памяти\n", stderr);
        return tirhan::kExitFileError;
    }
}
