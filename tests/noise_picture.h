// A picture of the scene's size with no two neighbours alike, where any change in how a picture
// is sampled shows. Qt Gui alone: the benchmarks use it too.
#pragma once

#include <QImage>
#include <cstdint>

namespace tirhan::testing {

inline QImage NoisePicture() {
    QImage picture(639, 461, QImage::Format_RGB32);
    std::uint32_t state = 12345;
    for (int y = 0; y < picture.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            state = state * 1664525u + 1013904223u;
            row[x] = 0xff000000u | (state >> 8);
        }
    }
    return picture;
}

}  // namespace tirhan::testing
