// The throw's choir: the thrown phrase sung again by two to four voices at fixed intervals (in key
// when a key is known), each a little late and placed across the stereo field.
#include "dsp/fx/space/ChoirVoicing.h"

#include "dsp/fx/lead/KeyCorrection.h"
#include "dsp/fx/space/SpaceFX.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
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

int fillGrainWindow (double period, float* window, int capacity) noexcept
{
    const auto half = std::max (1, (int) period);
    if (2 * half - 1 > capacity)
        return 0;
    for (int k = 1 - half; k < half; ++k)
        window[k + half - 1] = (float) (0.5 + 0.5 * std::cos (std::numbers::pi * k / half));
    return half;
}

void addPitchedVoice (const float* phrase, int n, double period, double ratio, int delay, float gainLeft,
                      float gainRight, float* left, float* right, float* window, int capacity) noexcept
{
    if (n < 1 || !(period >= 1.0) || !(ratio > 0.0) || fillGrainWindow (period, window, capacity) == 0)
        return;
    for (double mark = 0.0; mark < (double) (n + std::max (1, (int) period)); mark += period / ratio)
        addPitchedGrain (phrase, n, period, ratio, delay, gainLeft, gainRight, left, right, mark, window);
}

int addPitchedGrain (const float* phrase, int n, double period, double ratio, int delay, float gainLeft,
                     float gainRight, float* left, float* right, double mark, const float* window) noexcept
{
    // Hann grains of two periods, laid every period / ratio samples, overlap to ratio on average.
    const auto half = std::max (1, (int) period);
    const auto norm = (float) (0.5 / ratio);
    const auto centre = (int) std::lround (std::round (mark / period) * period);
    const auto place = (int) std::lround (mark) + delay;
    // The part of the grain that both reads and lands inside the phrase.
    const auto first = std::max ({1 - half, -centre, -place});
    const auto last = std::min ({half - 1, n - 1 - centre, n - 1 - place});
    const auto toLeft = gainLeft * norm, toRight = gainRight * norm;
    const auto* source = phrase + centre;
    const auto* weight = window + half - 1;
    auto* intoLeft = left + place;
    auto* intoRight = right + place;
    for (int k = first; k <= last; ++k)
    {
        const auto x = weight[k] * source[k];
        intoLeft[k] += toLeft * x;
        intoRight[k] += toRight * x;
    }
    return std::max (1, last - first + 1);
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
    startChoir (length, mode, keyRoot, keyScale);
    choirThrow.budget = std::numeric_limits<double>::infinity();
    workOnChoir();
    choirThrow.step = ChoirThrow::Step::idle;
}

void SpaceFX::startChoir (int length, int mode, int keyRoot, int keyScale) noexcept
{
    auto& job = choirThrow;
    job = {};
    job.length = std::min (length, (int) choirMono.size());
    job.mode = mode;
    job.keyRoot = keyRoot;
    job.keyScale = keyScale;
    job.step = job.length < 1 ? ChoirThrow::Step::idle : ChoirThrow::Step::copy;
}

bool SpaceFX::workOnChoir() noexcept
{
    using Step = ChoirThrow::Step;
    constexpr int stretch = 256; // samples of the phrase per unit of plain work
    auto& job = choirThrow;
    const auto n = job.length;
    const auto voices = choirVoices (job.mode);

    while (job.budget > 0.0 && job.step != Step::idle && job.step != Step::ready && job.step != Step::add)
    {
        const auto from = job.position, to = std::min (n, from + stretch);
        switch (job.step)
        {
        case Step::copy:
        {
            // The phrase, oldest sample first, as it was when the throw fired.
            const auto newest = (std::int64_t) throwLeft.writeIndex - 1 - job.elapsed;
            for (int k = from; k < to; ++k)
            {
                const auto cell = newest - (n - 1 - k);
                choirMono[(size_t) k] = 0.5f * throwLeft.at (cell) + 0.5f * throwRight.at (cell);
                const auto hz = throwPitch.at (cell);
                choirPitch[(size_t) k] = hz > 60.0f && hz < 2000.0f ? hz : 0.0f;
                choirLeft[(size_t) k] = choirRight[(size_t) k] = n < 16 ? choirMono[(size_t) k] : 0.0f;
            }
            job.budget -= 3.0 * (to - from);
            job.position = to;
            if (to < n)
                break;
            job.position = 0;
            if (n < 16)
            {
                job.step = Step::ready;
                break;
            }
            const auto pitch = space::phrasePitch (choirPitch.data(), n);
            job.period = sampleRate / (pitch > 0.0f ? (double) pitch : 150.0);
            job.step = space::fillGrainWindow (job.period, choirWindow.data(), (int) choirWindow.size()) > 0
                           ? Step::voices
                           : Step::mix;
            break;
        }
        case Step::voices:
        {
            const auto& voice = voices[(size_t) job.voice];
            const auto pitch = sampleRate / job.period;
            auto semitones = voice.semitones;
            if (job.keyRoot >= 0 && pitch > 0.0)
                semitones = inKeyShift ((float) noteOf (pitch), semitones, job.keyRoot, job.keyScale);
            const auto ratio = std::exp2 (semitones / 12.0);
            const auto toLeft = std::sqrt ((1.0f - voice.pan) / 2.0f), toRight = std::sqrt ((1.0f + voice.pan) / 2.0f);
            job.budget -= space::addPitchedGrain (
                choirMono.data(), n, job.period, ratio, (int) (voice.ms * 0.001 * sampleRate), voice.gain * toLeft,
                voice.gain * toRight, choirLeft.data(), choirRight.data(), job.mark, choirWindow.data());
            job.mark += job.period / ratio;
            if (job.mark < (double) (n + std::max (1, (int) job.period)))
                break;
            job.mark = 0.0;
            if (++job.voice == (int) voices.size())
                job.step = Step::mix;
            break;
        }
        case Step::mix:
            // The phrase itself in both, and the energies that set the choir's level.
            for (int k = from; k < to; ++k)
            {
                const auto x = choirMono[(size_t) k];
                auto& l = choirLeft[(size_t) k];
                auto& r = choirRight[(size_t) k];
                l += 0.62f * x;
                r += 0.62f * x;
                job.phraseEnergy += (double) x * x;
                job.choirEnergy += 0.5 * ((double) l * l + (double) r * r);
            }
            job.budget -= 2.0 * (to - from);
            job.position = to == n ? 0 : to;
            if (to == n)
                job.step = job.choirEnergy > 1.0e-12 ? Step::scale : Step::ready;
            break;
        case Step::scale:
        {
            // The whole choir as loud, per side, as the phrase.
            const auto match = (float) std::sqrt (job.phraseEnergy / job.choirEnergy);
            for (int k = from; k < to; ++k)
            {
                choirLeft[(size_t) k] *= match;
                choirRight[(size_t) k] *= match;
            }
            job.budget -= (to - from);
            job.position = to == n ? 0 : to;
            if (to == n)
                job.step = Step::ready;
            break;
        }
        case Step::idle:
        case Step::ready:
        case Step::add:
            break;
        }
    }
    return job.step == Step::ready;
}
} // namespace ostrel
