/*
 * Picks the drawing command by its first word and runs it inside RunGuarded, where an unknown word
 * throws UsageError.
 */
#include "tools/drawing.h"

#include <ostream>

#include "tools/chart.h"
#include "tools/compare.h"
#include "tools/options.h"
#include "tools/render.h"
#include "tools/runner.h"
#include "tools/usage.h"

namespace tirhan {

int RunTirhanDraw(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // Tested before the dispatch, because front() of an empty vector is undefined.
    if (args.empty()) {
        err << Usage();
        return kExitUsage;
    }
    return RunGuarded(err, [&] {
        if (args.front() == "render") {
            return RunRender(args, out, err);
        }
        if (args.front() == "chart") {
            return RunChart(args, out, err);
        }
        if (args.front() == "compare") {
            return RunCompare(args, out, err);
        }
        throw UsageError("unknown command '" + args.front() + "'");
    });
}

}  // namespace tirhan
