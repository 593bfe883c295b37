/*
 * Turns the four curve settings into two straight lines over the colours, which `SurvivalValue`
 * then evaluates, so the lines must be updated after each change of a setting.
 */
#include "sim/simulation.h"

namespace tirhan {

void UpdateSurvivalLines(World& w) {
    const int peak = w.CurvePeak;
    const int breakColor = w.CurveBreak;
    w.SlopeLeft = static_cast<Extended>(peak - w.CurveLeft) / static_cast<Extended>(breakColor + 1);
    if (breakColor == 47) {
        // Every colour lies on the left line then; the right line is never read.
        w.SlopeRight = 0;
    } else {
        w.SlopeRight =
            static_cast<Extended>(peak - w.CurveRight) / static_cast<Extended>(breakColor - 47);
    }
    w.BaseLeft = w.CurveLeft;
    // With left 4, peak 27, right 4 and break 23, the slope is -23/24 and the base 46 + 4 = 50, so
    // colour 24 gives 27, the peak.
    w.BaseRight = w.SlopeRight * static_cast<Extended>(-48) + static_cast<Extended>(w.CurveRight);
}

std::int64_t SurvivalValue(const World& w, Word color) {
    const bool right = color > w.CurveBreak;
    const Extended slope = right ? w.SlopeRight : w.SlopeLeft;
    const Extended base = right ? w.BaseRight : w.BaseLeft;
    const Extended product = static_cast<Extended>(color) * slope;
    return RoundToInt(product + base);
}

}  // namespace tirhan
