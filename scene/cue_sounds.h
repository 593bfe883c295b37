// The three cue sounds, synthesised: short, distinct and soft, as 16-bit PCM mono WAV files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tirhan {

enum class CueSound {
    Go,    // a creature leaves the population
    Food,  // a creature takes a meal at the bottom
    Div,   // a creature divides
};

// The file name the cue is played under ("Go.wav", "Food.wav", "Div.wav").
const char* CueFileName(CueSound cue);

// The complete bytes of the WAV file of the cue.
std::vector<std::uint8_t> CueWavFile(CueSound cue);

}  // namespace tirhan
