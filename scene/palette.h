// The 48-colour palette of the creatures and the pictures made from it.
#pragma once

#include <QImage>
#include <QRgb>
#include <array>

namespace tirhan {

inline constexpr int kPaletteSize = 48;

// The palette colours in class order: a sweep of saturated hues from red (0) through yellow (9),
// green (18), cyan (27) and blue (36) to a pinkish magenta (47).
inline constexpr std::array<QRgb, kPaletteSize> kPaletteRgb = {
    0xF00F0F, 0xF0380F, 0xEF4F0F, 0xEF670F, 0xF07F0F, 0xF0970F, 0xEFA80F, 0xEFC00F,
    0xF0D80F, 0xEFEF0F, 0xD0EF0F, 0xC0F00F, 0x90F00F, 0x7FEF0F, 0x60EF0F, 0x50F00F,
    0x30EF0F, 0x1FEF0F, 0x0FF00F, 0x0FF020, 0x0FEF30, 0x0FEF4F, 0x0FF060, 0x0FF090,
    0x0FEFA0, 0x0FF0C0, 0x0FF0DF, 0x0FEFEF, 0x0FD7EF, 0x0FC7F0, 0x0FAFF0, 0x0F90EF,
    0x0F7FF0, 0x0F67F0, 0x0F4FEF, 0x0F20EF, 0x0F0FF0, 0x200FF0, 0x3008EF, 0x4F08EF,
    0x600FF0, 0x7F08EF, 0x8F08EF, 0xAF0FF0, 0xC00FF0, 0xD008EF, 0xEF08D0, 0xF00FC0,
};

// The colour of a class; a class outside 0..47 (only a hand-made file brings one) takes the
// nearest entry. Opaque.
QRgb PaletteColor(long long colorClass);

// A creature of class c is filled with colour c and outlined with colour 47 - c.
inline QRgb DiscFill(long long colorClass) {
    return PaletteColor(colorClass);
}
inline QRgb DiscOutline(long long colorClass) {
    return PaletteColor(47 - colorClass);
}

// The palette as a 48 x 1 picture, colour i in column i.
QImage LogoLine();
// The palette repeated in columns: pixel (x, y) is colour x div (width / 48). 144 x 16 for the
// scene's palette view, 288 x 81 for the survival-curve graph.
QImage PaletteStrip(int width, int height);

}  // namespace tirhan
