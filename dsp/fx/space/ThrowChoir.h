#pragma once

#include "dsp/core/FloatRing.h"

#include <span>
#include <vector>

namespace ostrel::space
{
// The last half second of the delay's sends and their pitch, which a throw takes its phrase from.
struct ThrowRings
{
    FloatRing left, right, pitch;

    void prepare (double sampleRate)
    {
        for (auto* ring : {&left, &right, &pitch})
            ring->resize ((int) (0.5 * sampleRate) + 8);
    }
    void clear() noexcept
    {
        for (auto* ring : {&left, &right, &pitch})
            ring->clear();
    }
    void push (float sendLeft, float sendRight, float hz) noexcept
    {
        left.push (sendLeft);
        right.push (sendRight);
        pitch.push (hz);
    }
};

// The delay's two lines, which a throw is added into.
struct DelayLines
{
    FloatRing left, right;
};

// A throw's choir in the making: the thrown phrase sung again by two to four voices at fixed
// intervals (in key when a key is known), each a little late and placed across the stereo field. It is
// built a little at a time over the samples after the throw fired (a grain or a stretch of samples at
// a time, within a budget per sample), so that no call carries the whole of it, and is then added to
// the delay lines where the throw would have gone at the moment it fired.
class ThrowChoir
{
public:
    void prepare (double newSampleRate);
    void reset() noexcept;
    void cancel() noexcept { job = {}; }

    // Starts the choir of the last length samples of the rings: mode 1 thirds, 2 octaves, 3 full
    // choir, in key when keyRoot >= 0. With land, it goes into the delay lines once built.
    void start (int length, int mode, int keyRoot, int keyScale) noexcept;
    void land (float weight, bool ping) noexcept;
    // Once per sample of the delay: a sample's worth of work on the choir, and once it is built its
    // throw into the lines. At the sample by which it must be ready it is finished at once.
    void advance (const ThrowRings& rings, DelayLines& lines) noexcept
    {
        if (job.step != Step::idle)
            advanceJob (rings, lines);
    }
    // The whole choir at once into left() and right(), oldest sample first.
    void build (const ThrowRings& rings, int length, int mode, int keyRoot, int keyScale) noexcept;

    int readyWithin() const noexcept { return readyAfter; } // samples within which a choir is always ready
    int capacity() const noexcept { return (int) choirLeft.size(); }
    bool inTheMaking() const noexcept { return job.step != Step::idle; }
    int elapsed() const noexcept { return job.elapsed; } // samples since the throw fired
    std::span<const float> phrase() const noexcept { return mono; }
    std::span<const float> left() const noexcept { return choirLeft; }
    std::span<const float> right() const noexcept { return choirRight; }

private:
    enum class Step
    {
        idle,
        copy,   // the phrase and its pitch out of the throw rings
        voices, // the pitched voices, a grain at a time
        mix,    // the phrase itself in both sides, and the energies
        scale,  // the choir as loud as the phrase
        ready,  // built; a throw still to add to the delay lines
        add     // into the delay lines
    };
    struct Job
    {
        Step step = Step::idle;
        int length = 0, mode = 3, keyRoot = -1, keyScale = 0;
        int elapsed = 0;   // samples since the throw fired
        int position = 0;  // within the phrase, in copy, mix, scale and add
        int voice = 0;     // in voices
        double mark = 0.0; // the voice's next grain mark
        double period = 0.0, phraseEnergy = 0.0, choirEnergy = 0.0;
        double budget = 0.0; // sample operations still to spend
        float weight = 0.0f; // of the throw in the delay lines
        bool ping = false, intoDelay = false;
    };

    void advanceJob (const ThrowRings& rings, DelayLines& lines) noexcept;
    // Spends the budget on the choir, one unit of work after another; true once it is built.
    bool work (const ThrowRings& rings) noexcept;
    void addToDelay (DelayLines& lines) noexcept;

    double sampleRate = 48000.0;
    Job job;
    double workPerSample = 0.0; // sample operations a sample brings to a choir in the making
    int readyAfter = 0;
    std::vector<float> mono, pitches, choirLeft, choirRight;
    std::vector<float> window; // the grain window
};
} // namespace ostrel::space
