#pragma once

namespace ostrel
{
// One second-order filter section in transposed direct form II (a0 normalised to 1), with the
// audio-EQ cookbook designs. Every design holds its frequency within 10 Hz .. 0.45 x the sample rate.
struct Biquad
{
    float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
    float s1 = 0.0f, s2 = 0.0f;

    float process (float x) noexcept
    {
        const auto y = b0 * x + s1;
        s1 = b1 * x - a1 * y + s2;
        s2 = b2 * x - a2 * y;
        return y;
    }

    void clear() noexcept { s1 = s2 = 0.0f; }

    // Clears the state when it is no longer finite.
    void repair() noexcept;

    void copyCoefficientsFrom (const Biquad& other) noexcept;

    static double limitFrequency (double frequency, double sampleRate) noexcept;

    void setLowPass (double frequency, double sampleRate, double q) noexcept;
    void setHighPass (double frequency, double sampleRate, double q) noexcept;
    void setBandPass (double frequency, double sampleRate, double q) noexcept; // 0 dB at the centre
    void setPeaking (double frequency, double sampleRate, double q, double gainDb) noexcept;
    void setHighShelf (double frequency, double sampleRate, double gainDb) noexcept; // slope 1

private:
    void setNormalised (double nb0, double nb1, double nb2, double na0, double na1, double na2) noexcept;
};
} // namespace ostrel
