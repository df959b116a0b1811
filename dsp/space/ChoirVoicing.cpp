// The throw's choir: the thrown phrase sung again by two to four voices at fixed intervals (in key
// when a key is known), each a little late and placed across the stereo field.
#include "dsp/space/ChoirVoicing.h"

#include "dsp/lead/KeyCorrection.h"
#include "dsp/SpaceFX.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <span>

namespace ostrel
{
namespace space
{
float phrasePitch (const float* pitch, int n) noexcept
{
    std::array<float, 64> found{};
    size_t count = 0;
    const auto stride = std::max (1, n / 64);
    for (int i = 0; i < n && count < found.size(); i += stride)
        if (pitch[i] > 60.0f)
            found[count++] = pitch[i];
    if (count == 0)
        return 0.0f;

    const auto middle = found.begin() + (std::ptrdiff_t) (count / 2);
    std::nth_element (found.begin(), middle, found.begin() + (std::ptrdiff_t) count);
    return *middle;
}

void addPitchedVoice (const float* phrase, int n, double period, double ratio, int delay, float gainLeft,
                      float gainRight, float* left, float* right) noexcept
{
    if (n < 1 || !(period >= 1.0) || !(ratio > 0.0))
        return;

    // Hann grains of two periods, laid every period / ratio samples, overlap to ratio on average.
    const auto half = std::max (1, (int) period);
    const auto spacing = period / ratio;
    const auto norm = 0.5 / ratio;
    const auto stepCos = std::cos (std::numbers::pi / half), stepSin = std::sin (std::numbers::pi / half);
    for (double mark = 0.0; mark < (double) (n + half); mark += spacing)
    {
        const auto centre = (int) std::lround (std::round (mark / period) * period);
        const auto place = (int) std::lround (mark) + delay;
        // The part of the grain that both reads and lands inside the phrase.
        const auto first = std::max ({1 - half, -centre, -place});
        const auto last = std::min ({half - 1, n - 1 - centre, n - 1 - place});
        // The window 0.5 + 0.5 cos (pi k / half), its cosine turned on one step per sample.
        auto c = std::cos (std::numbers::pi * first / half), s = std::sin (std::numbers::pi * first / half);
        for (int k = first; k <= last; ++k)
        {
            const auto x = (float) (norm * (1.0 + c)) * phrase[centre + k];
            left[place + k] += gainLeft * x;
            right[place + k] += gainRight * x;
            const auto next = c * stepCos - s * stepSin;
            s = s * stepCos + c * stepSin;
            c = next;
        }
    }
}
} // namespace space

namespace
{
struct ChoirVoice
{
    float semitones, gain, pan, ms;
};

std::span<const ChoirVoice> choirVoices (int mode) noexcept
{
    static constexpr std::array<ChoirVoice, 2> thirds{{{4, 0.62f, -0.8f, 9}, {7, 0.55f, 0.8f, 16}}};
    static constexpr std::array<ChoirVoice, 2> octs{{{-12, 0.55f, -0.7f, 7}, {12, 0.42f, 0.7f, 14}}};
    static constexpr std::array<ChoirVoice, 4> full{
        {{-12, 0.45f, -0.9f, 7}, {4, 0.5f, -0.45f, 11}, {7, 0.46f, 0.45f, 17}, {12, 0.34f, 0.9f, 23}}};
    if (mode == 1)
        return thirds;
    if (mode == 2)
        return octs;
    return full;
}
} // namespace

void SpaceFX::buildChoir (int length, int mode, int keyRoot, int keyScale) noexcept
{
    const auto n = std::min (length, (int) choirMono.size());
    if (n < 1)
        return;

    // The phrase, oldest sample first.
    const auto newest = (std::int64_t) throwLeft.writeIndex - 1;
    for (int k = 0; k < n; ++k)
    {
        const auto cell = newest - (n - 1 - k);
        choirMono[(size_t) k] = 0.5f * throwLeft.at (cell) + 0.5f * throwRight.at (cell);
    }
    if (n < 16)
    {
        std::copy_n (choirMono.begin(), n, choirLeft.begin());
        std::copy_n (choirMono.begin(), n, choirRight.begin());
        return;
    }

    for (int k = 0; k < n; ++k)
    {
        const auto hz = throwPitch.at (newest - (n - 1 - k));
        choirPitch[(size_t) k] = hz > 60.0f && hz < 2000.0f ? hz : 0.0f;
    }
    std::fill_n (choirLeft.begin(), n, 0.0f);
    std::fill_n (choirRight.begin(), n, 0.0f);

    const auto pitch = space::phrasePitch (choirPitch.data(), n);
    const auto period = sampleRate / (pitch > 0.0f ? (double) pitch : 150.0);
    for (const auto& voice : choirVoices (mode))
    {
        auto semitones = voice.semitones;
        if (keyRoot >= 0 && pitch > 0.0f)
            semitones = inKeyShift ((float) noteOf (pitch), semitones, keyRoot, keyScale);
        const auto toLeft = std::sqrt ((1.0f - voice.pan) / 2.0f), toRight = std::sqrt ((1.0f + voice.pan) / 2.0f);
        space::addPitchedVoice (choirMono.data(), n, period, std::exp2 (semitones / 12.0), (int) (voice.ms * 0.001 * sampleRate),
                                voice.gain * toLeft, voice.gain * toRight, choirLeft.data(), choirRight.data());
    }

    // The phrase itself in both, then the whole choir as loud, per side, as the phrase.
    double phraseEnergy = 0.0, choirEnergy = 0.0;
    for (int k = 0; k < n; ++k)
    {
        const auto x = choirMono[(size_t) k];
        auto& l = choirLeft[(size_t) k];
        auto& r = choirRight[(size_t) k];
        l += 0.62f * x;
        r += 0.62f * x;
        phraseEnergy += (double) x * x;
        choirEnergy += 0.5 * ((double) l * l + (double) r * r);
    }
    if (choirEnergy > 1.0e-12)
    {
        const auto match = (float) std::sqrt (phraseEnergy / choirEnergy);
        for (int k = 0; k < n; ++k)
        {
            choirLeft[(size_t) k] *= match;
            choirRight[(size_t) k] *= match;
        }
    }
}
} // namespace ostrel
