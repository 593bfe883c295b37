/*
 * Maps colour classes to opaque pixels and lays them out as vertical columns, the one-row picture
 * being the narrowest such strip.
 */
#include "scene/palette.h"

#include <algorithm>

namespace tirhan {

QRgb PaletteColor(long long colorClass) {
    const auto index = static_cast<std::size_t>(std::clamp(colorClass, 0LL, 47LL));
    return 0xFF000000u | kPaletteRgb[index];
}

QImage LogoLine() {
    return PaletteStrip(kPaletteSize, 1);
}

QImage PaletteStrip(int width, int height) {
    QImage strip(width, height, QImage::Format_RGB32);
    // Leftover columns take colour 47: at width 150 this is 3, and columns 144 to 149 clamp down.
    const int perColour = width / kPaletteSize;
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(strip.scanLine(y));
        for (int x = 0; x < width; ++x) {
            line[x] = PaletteColor(x / perColour);
        }
    }
    return strip;
}

}  // namespace tirhan
