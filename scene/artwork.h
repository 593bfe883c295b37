// The program's own artwork, drawn by code: the six background pictures, the 14 frames of the
// bottom monster and the program icon.
#pragma once

#include <QImage>
#include <array>

namespace tirhan {

inline constexpr int kMonsterFrameCount = 14;
inline constexpr int kMonsterFrameSize = 100;

// Background pictures of the day or the night set.
QImage DrawSky(bool day);     // 640 x 320
QImage DrawWater(bool day);   // 640 x 160: rows 0..48 the upper band, 49..158 the lower band
QImage DrawGround(bool day);  // 640 x 100: the bottom, its top 92 rows fall inside the scene

// Frame 0..13 of the monster, 100 x 100, Format_ARGB32_Premultiplied with every pixel either
// fully opaque or fully transparent (the mask). Frames 0..6: lying flat and closed (0) rising to
// upright and closed (6); 7..9 upright with open valves and a red morsel that shrinks; 10 open
// without the morsel; 11..13 the valves closing until shut.
QImage DrawMonsterFrame(int frame);
std::array<QImage, kMonsterFrameCount> DrawMonsterFrames();

// The program icon, size x size, ARGB32.
QImage DrawProgramIcon(int size);

}  // namespace tirhan
