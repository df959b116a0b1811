/*
 * Sings a thrown phrase again as a small choir and adds it to the delay lines, with the work
 * spread over many samples. One job record carries the state: start resets it, each later sample
 * brings more budget, and the steps lead from copying the phrase through voices, mix and level to
 * the delay lines, leaving out what a very short or silent phrase does not need. The rings and
 * lines have to move on one sample per advance, because cells are found from the write index less
 * the elapsed count. build runs the same steps in one call and never touches the lines.
 */
#include "dsp/fx/space/ThrowChoir.h"

#include "dsp/core/DspMath.h"
#include "dsp/fx/lead/KeyCorrection.h"
#include "dsp/fx/space/ChoirVoicing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>

namespace ostrel::space
{
void ThrowChoir::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    const auto samples = [newSampleRate] (double seconds) { return (int) (seconds * newSampleRate); };
    for (auto* buffer : {&mono, &pitches, &choirLeft, &choirRight})
        buffer->assign ((size_t) samples (0.5) + 8, 0.0f);
    window.assign ((size_t) (2.0 * newSampleRate / 60.0) + 2, 0.0f); // phrase pitches are above 60 Hz
    // A throw's choir is ready 20 ms after it fired, at the most work a whole choir can take: about
    // twenty operations per sample of the longest phrase.
    readyAfter = samples (0.02);
    // At 48 kHz this gives 20 x 21600 / 960 = 450 operations per sample.
    workPerSample = 20.0 * (double) std::min (samples (0.45), (int) mono.size()) / readyAfter;
    reset();
}

void ThrowChoir::reset() noexcept
{
    for (auto* buffer : {&mono, &pitches, &choirLeft, &choirRight})
        std::fill (buffer->begin(), buffer->end(), 0.0f);
    job = {};
}

// Has to follow start, which replaces the whole job and would wipe these values. Without it a
// finished choir only stays in the side buffers.
void ThrowChoir::land (float weight, bool ping) noexcept
{
    job.weight = weight;
    job.ping = ping;
    job.intoDelay = true;
}

namespace
{
struct ChoirVoice
{
    float semitones, gain, pan, ms;
};

// Modes other than 1 and 2 get the full choir. The tables are static, so the span outlives the
// call.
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

void ThrowChoir::build (const ThrowRings& rings, int length, int mode, int keyRoot, int keyScale) noexcept
{
    start (length, mode, keyRoot, keyScale);
    // Subtracting from infinity leaves infinity, so a single call of work runs through to the end.
    job.budget = std::numeric_limits<double>::infinity();
    work (rings);
    // Keeps advance from picking the finished choir up as a job; the buffers hold the result.
    job.step = Step::idle;
}

void ThrowChoir::start (int length, int mode, int keyRoot, int keyScale) noexcept
{
    job = {};
    job.length = std::min (length, (int) mono.size());
    job.mode = mode;
    job.keyRoot = keyRoot;
    job.keyScale = keyScale;
    // An empty or negative length leaves nothing to do, and the job stays idle.
    job.step = job.length < 1 ? Step::idle : Step::copy;
}

bool ThrowChoir::work (const ThrowRings& rings) noexcept
{
    constexpr int stretch = 256; // samples of the phrase per unit of plain work
    const auto n = job.length;
    const auto voices = choirVoices (job.mode);

    // A unit may overdraw the budget, and the debt is paid by later samples. At 450 per sample a
    // 256-sample copy costs 768 and leaves -318; the next sample brings it to 132, enough to start
    // another unit.
    while (job.budget > 0.0 && job.step != Step::idle && job.step != Step::ready && job.step != Step::add)
    {
        const auto from = job.position, to = std::min (n, from + stretch);
        switch (job.step)
        {
        case Step::copy:
        {
            // The phrase, oldest sample first, as it was when the throw fired.
            const auto newest = (std::int64_t) rings.left.writeIndex - 1 - job.elapsed;
            // Taking elapsed off the write index pins the phrase while the rings move on, so
            // stretches copied in different calls still join up. With n = 1000, k = 0 reads the
            // cell 999 before newest.
            for (int k = from; k < to; ++k)
            {
                const auto cell = newest - (n - 1 - k);
                mono[(size_t) k] = 0.5f * rings.left.at (cell) + 0.5f * rings.right.at (cell);
                const auto hz = rings.pitch.at (cell);
                pitches[(size_t) k] = hz > 60.0f && hz < 2000.0f ? hz : 0.0f;
                // The grains and the mix add onto these buffers, so they start from zero. Under 16
                // samples the phrase itself is the result and the other steps are skipped.
                choirLeft[(size_t) k] = choirRight[(size_t) k] = n < 16 ? mono[(size_t) k] : 0.0f;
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
            const auto pitch = phrasePitch (pitches.data(), n);
            // A phrase without a usable pitch is treated as 150 Hz, a period of 320 samples at 48
            // kHz.
            job.period = sampleRate / (pitch > 0.0f ? (double) pitch : 150.0);
            job.step = fillGrainWindow (job.period, window.data(), (int) window.size()) > 0 ? Step::voices : Step::mix;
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
            // Equal-power pan, the squares adding up to 1: pan -0.8 gives about 0.95 left and 0.32
            // right.
            const auto toLeft = std::sqrt ((1.0f - voice.pan) / 2.0f), toRight = std::sqrt ((1.0f + voice.pan) / 2.0f);
            job.budget -= addPitchedGrain (mono.data(), n, job.period, ratio, (int) (voice.ms * 0.001 * sampleRate),
                                           voice.gain * toLeft, voice.gain * toRight, choirLeft.data(),
                                           choirRight.data(), job.mark, window.data());
            // Grains keep the phrase's period but are spaced by the new one: an octave up halves a
            // 320-sample spacing to 160, an octave down doubles it to 640.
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
                const auto x = mono[(size_t) k];
                auto& l = choirLeft[(size_t) k];
                auto& r = choirRight[(size_t) k];
                l += 0.62f * x;
                r += 0.62f * x;
                job.phraseEnergy += (double) x * x;
                job.choirEnergy += 0.5 * ((double) l * l + (double) r * r);
            }
            job.budget -= 2.0 * (to - from);
            job.position = to == n ? 0 : to;
            // A near-silent choir skips the scaling, which would divide by almost nothing.
            if (to == n)
                job.step = job.choirEnergy > 1.0e-12 ? Step::scale : Step::ready;
            break;
        case Step::scale:
        {
            // The whole choir as loud, per side, as the phrase.
            const auto match = (float) std::sqrt (job.phraseEnergy / job.choirEnergy);
            // Energies go by the square, so a choir with four times the phrase's energy is scaled
            // by 0.5.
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

void ThrowChoir::advanceJob (const ThrowRings& rings, DelayLines& lines) noexcept
{
    ++job.elapsed;
    // One sample short of the deadline the budget becomes unlimited, so whatever is left, adding
    // to the lines included, finishes in this call. Until then unspent budget or debt carries
    // over.
    job.budget = job.elapsed + 1 >= readyAfter ? std::numeric_limits<double>::infinity() : job.budget + workPerSample;
    if (job.step != Step::add && !work (rings))
        return;
    if (job.step == Step::ready)
    {
        // Position starts again at 0 for the add step, which goes on in this same call if budget
        // is left.
        job.step = job.intoDelay ? Step::add : Step::idle;
        job.position = 0;
    }
    if (job.step == Step::add)
        addToDelay (lines);
}

void ThrowChoir::addToDelay (DelayLines& lines) noexcept
{
    constexpr int stretch = 256;
    const auto length = job.length;
    const auto rampLength = std::max (1, (int) (0.04 * sampleRate));
    // Oldest first: those sound soonest. Sample k of the choir goes where the throw would have put it
    // when it fired, job.elapsed samples ago.
    while (job.budget > 0.0 && job.position < length)
    {
        const auto to = std::min (length, job.position + stretch);
        for (int k = job.position; k < to; ++k)
        {
            const auto j = length - 1 - k;
            const auto fromOldest = k + 1;
            // The oldest 40 ms fade in, so the throw does not start with a jump: at 48 kHz the
            // first sample gets 1/1920 of the weight and the 1920th all of it.
            const auto w = job.weight * (fromOldest <= rampLength ? (float) fromOldest / (float) rampLength : 1.0f);
            const auto sourceLeft = choirLeft[(size_t) k], sourceRight = choirRight[(size_t) k];
            // Elapsed grows as the write index does, so a choir sample keeps its cell however late
            // it is added. With length 1000 and elapsed 100, k = 0 lands 1100 cells behind the
            // write index.
            const auto cell = (std::int64_t) lines.left.writeIndex - 1 - j - job.elapsed;
            // A ping throw enters the left line only, as the mean of both sides.
            if (job.ping)
                lines.left.at (cell) += w * (0.5f * sourceLeft + 0.5f * sourceRight);
            else
            {
                lines.left.at (cell) += w * sourceLeft;
                lines.right.at (cell) += w * sourceRight;
            }
        }
        job.budget -= 2.0 * (to - job.position);
        job.position = to;
    }
    if (job.position >= length)
        job.step = Step::idle;
}
} // namespace ostrel::space
