#include "scene/cue_sounds.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "sim/numbers.h"

namespace tirhan {

namespace {

constexpr int kSampleRate = 22050;
constexpr double kPeak = 16384.0;  // half of full scale: about -6 dBFS
constexpr double kTwoPi = 2.0 * std::numbers::pi;

int Samples(double seconds) {
    return static_cast<int>(RoundToInt(seconds * kSampleRate));
}

// A raised-cosine ramp from 0 to 1 over `length` samples: no corner, so no click.
double Ramp(int i, int length) {
    if (i >= length) {
        return 1.0;
    }
    if (i <= 0) {
        return 0.0;
    }
    return 0.5 - 0.5 * std::cos(std::numbers::pi * i / length);
}

// Fade-in over `attack` samples and fade-out to exactly 0 at the last sample over `release`.
double Edges(int i, int count, int attack, int release) {
    return Ramp(i, attack) * Ramp(count - 1 - i, release);
}

// A struck tone: fundamental with a few weaker harmonics, exponentially decaying.
struct Partial {
    double ratio;
    double level;
};

double Tone(double phase, const Partial* partials, int partialCount) {
    double sum = 0.0;
    for (int k = 0; k < partialCount; ++k) {
        sum += partials[k].level * std::sin(partials[k].ratio * phase);
    }
    return sum;
}

// A meal: a short bright pluck that slides a little down onto its pitch.
std::vector<double> FoodWave() {
    static constexpr Partial kPartials[] = {{1.0, 1.0}, {2.0, 0.35}, {3.0, 0.12}};
    const int count = Samples(0.13);
    std::vector<double> wave(count);
    double phase = 0.0;
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double frequency = 1250.0 + 300.0 * std::exp(-t / 0.012);
        const double decay = std::exp(-t / 0.04);
        wave[i] =
            Edges(i, count, Samples(0.003), Samples(0.025)) * decay * Tone(phase, kPartials, 3);
        phase = std::fmod(phase + kTwoPi * frequency / kSampleRate, kTwoPi);
    }
    return wave;
}

// A division: two chime notes a fifth apart, the higher one struck while the lower still rings.
std::vector<double> DivWave() {
    static constexpr Partial kPartials[] = {{1.0, 1.0}, {2.0, 0.28}, {3.0, 0.08}};
    struct Note {
        double start;
        double frequency;
        double level;
    };
    static constexpr Note kNotes[] = {{0.0, 880.0, 0.8}, {0.1, 1318.5, 1.0}};
    const int count = Samples(0.28);
    std::vector<double> wave(count, 0.0);
    for (const Note& note : kNotes) {
        const int first = Samples(note.start);
        for (int i = first; i < count; ++i) {
            const int j = i - first;
            const double t = static_cast<double>(j) / kSampleRate;
            const double phase = std::fmod(kTwoPi * note.frequency * t, kTwoPi);
            wave[i] += note.level * Ramp(j, Samples(0.005)) * std::exp(-t / 0.07) *
                       Tone(phase, kPartials, 3);
        }
    }
    for (int i = 0; i < count; ++i) {
        wave[i] *= Edges(i, count, 1, Samples(0.03));
    }
    return wave;
}

// A departure: a soft, round tone gliding down, like a bubble sinking away.
std::vector<double> GoWave() {
    static constexpr Partial kPartials[] = {{1.0, 1.0}, {2.0, 0.15}};
    const int count = Samples(0.22);
    std::vector<double> wave(count);
    double phase = 0.0;
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double frequency = 520.0 * std::pow(180.0 / 520.0, t / 0.22);
        const double decay = std::exp(-t / 0.12);
        wave[i] = Edges(i, count, Samples(0.01), Samples(0.04)) * decay * Tone(phase, kPartials, 2);
        phase = std::fmod(phase + kTwoPi * frequency / kSampleRate, kTwoPi);
    }
    return wave;
}

void PutLe(std::vector<std::uint8_t>& bytes, std::uint32_t value, int width) {
    for (int k = 0; k < width; ++k) {
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * k)));
    }
}

void PutTag(std::vector<std::uint8_t>& bytes, const char (&tag)[5]) {
    for (int k = 0; k < 4; ++k) {
        bytes.push_back(static_cast<std::uint8_t>(tag[k]));
    }
}

std::vector<std::uint8_t> WavFile(const std::vector<double>& wave) {
    double loudest = 0.0;
    for (double v : wave) {
        loudest = std::max(loudest, std::fabs(v));
    }
    const double scale = loudest > 0.0 ? kPeak / loudest : 0.0;

    const auto dataBytes = static_cast<std::uint32_t>(wave.size() * 2);
    std::vector<std::uint8_t> bytes;
    bytes.reserve(44 + dataBytes);
    PutTag(bytes, "RIFF");
    PutLe(bytes, 36 + dataBytes, 4);
    PutTag(bytes, "WAVE");
    PutTag(bytes, "fmt ");
    PutLe(bytes, 16, 4);               // size of the format chunk
    PutLe(bytes, 1, 2);                // PCM
    PutLe(bytes, 1, 2);                // mono
    PutLe(bytes, kSampleRate, 4);      // samples per second
    PutLe(bytes, kSampleRate * 2, 4);  // bytes per second
    PutLe(bytes, 2, 2);                // bytes per sample frame
    PutLe(bytes, 16, 2);               // bits per sample
    PutTag(bytes, "data");
    PutLe(bytes, dataBytes, 4);
    for (double v : wave) {
        const auto sample = static_cast<std::int16_t>(
            std::clamp<std::int64_t>(RoundToInt(v * scale), -32767, 32767));
        PutLe(bytes, static_cast<std::uint16_t>(sample), 2);
    }
    return bytes;
}

}  // namespace

const char* CueFileName(CueSound cue) {
    switch (cue) {
        case CueSound::Go:
            return "Go.wav";
        case CueSound::Food:
            return "Food.wav";
        case CueSound::Div:
            return "Div.wav";
    }
    return "";
}

std::vector<std::uint8_t> CueWavFile(CueSound cue) {
    switch (cue) {
        case CueSound::Go:
            return WavFile(GoWave());
        case CueSound::Food:
            return WavFile(FoodWave());
        case CueSound::Div:
            return WavFile(DivWave());
    }
    return {};
}

}  // namespace tirhan
