#include "dsp/fx/space/SpaceFX.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ostrel
{
namespace
{
constexpr std::array<double, 8> kReverbLineSeconds{0.04752, 0.05936, 0.06576, 0.06992,
                                                   0.08496, 0.09488, 0.10736, 0.11728};
constexpr std::array<double, 4> kDiffuserSeconds{0.0047, 0.0036, 0.0127, 0.0093};
constexpr double butterworthQ = 0.7071;
} // namespace

void SpaceFX::prepare (double newSampleRate)
{
    prepare (newSampleRate, defaultBlockSize);
}

void SpaceFX::prepare (double newSampleRate, int maxBlockSize)
{
    sampleRate = newSampleRate;
    fadeStep = (float) (1.0 / (0.02 * newSampleRate));
    const auto samples = [newSampleRate] (double seconds) { return (int) (seconds * newSampleRate); };
    const auto capped = [newSampleRate] (double hz) { return std::min (0.45 * newSampleRate, hz); };

    doubleRing.resize (samples (0.08) + 8);
    chorusRing.resize (samples (0.04) + 8);
    for (auto& ring : flangerRings)
        ring.resize (samples (0.012) + 8);

    widenRing.resize (samples (0.03) + 8);
    widenPole = 1.0 - std::exp (-2.0 * std::numbers::pi * 150.0 / newSampleRate);
    widenHighPass.setHighPass (capped (300.0), newSampleRate, butterworthQ);
    widenLowPass.setLowPass (capped (9000.0), newSampleRate, butterworthQ);

    delayLeft.resize (samples (4.5) + 8);
    delayRight.resize (samples (4.5) + 8);
    for (auto& section : delayHighPass)
        section.setHighPass (capped (180.0), newSampleRate, butterworthQ);
    for (auto* ring : {&throwLeft, &throwRight, &throwPitch})
        ring->resize (samples (0.5) + 8);
    for (auto* buffer : {&choirMono, &choirPitch, &choirLeft, &choirRight, &washBuffer})
        buffer->assign ((size_t) samples (0.5) + 8, 0.0f);
    choirWindow.assign ((size_t) (2.0 * newSampleRate / 60.0) + 2, 0.0f); // phrase pitches are above 60 Hz
    delayShifter.prepare (newSampleRate);
    // A throw's choir is ready 20 ms after it fired, at the most work a whole choir can take: about
    // twenty operations per sample of the longest phrase.
    choirReadyWithin = samples (0.02);
    choirWorkPerSample = 20.0 * (double) std::min (samples (0.45), (int) choirMono.size()) / choirReadyWithin;

    for (size_t k = 0; k < reverbLines.size(); ++k)
        reverbLines[k].resize (samples (kReverbLineSeconds[k]) + 64);
    for (size_t k = 0; k < diffusers.size(); ++k)
        diffusers[k].resize (samples (kDiffuserSeconds[k]) + 8);
    preDelay.resize (samples (0.15) + 8);
    reverbHighPass.setHighPass (capped (200.0), newSampleRate, butterworthQ);
    reverbLowPass.setLowPass (capped (11000.0), newSampleRate, butterworthQ);
    reverbShifter.prepare (newSampleRate);

    level.prepare (newSampleRate);
    const auto block = (size_t) std::max (1, maxBlockSize);
    levelGains.assign (block, 1.0f);
    scratch.assign (block, 0.0f);
    reset();
}

void SpaceFX::reset() noexcept
{
    stageFade.fill (0.0f);
    randomState = 0x9e3779b9u;

    clearTone();
    toneCache = {};
    clearDouble();
    clearChorus();
    clearWiden();
    clearDelay();
    clearReverb();

    level.reset();
    std::fill (levelGains.begin(), levelGains.end(), 1.0f);
    std::fill (scratch.begin(), scratch.end(), 0.0f);
}

void SpaceFX::beginChunk (const FxParams& p, double hostBpm, double hostBeat, int barBeats, bool hostPlaying) noexcept
{
    params = &p;
    bpm = std::isfinite (hostBpm) ? hostBpm : 120.0;
    beatPos = std::isfinite (hostBeat) ? hostBeat : 0.0;
    beatsPerBar = barBeats;
    playing = hostPlaying;
    delayRun = p.dlyOn || !delaySilent;
    reverbRun = p.rvbOn || !reverbSilent;
    washCount = 0;
    washReady = false;
    idle = isIdleNow();
}

bool SpaceFX::isIdleNow() const noexcept
{
    if (params == nullptr)
        return true;

    const auto& p = *params;
    const auto fading = std::any_of (stageFade.begin(), stageFade.end(), [] (float fade) { return fade > 0.0f; });
    return !(p.level.on || level.ramp() > 0.0f || p.toneOn || p.dblOn || p.choOn || p.wdOn || fading || delayRun ||
             reverbRun);
}

void SpaceFX::runLeveller (float* left, float* right, int n) noexcept
{
    if (idle || params == nullptr || n < 1)
        return;

    // Gains are kept for as many samples as the buffer holds; the sends count the rest as 1.
    const auto kept = std::min (n, (int) levelGains.size());
    level.process (left, right, kept, params->level, levelGains.data());
    if (n > kept)
        level.process (left + kept, right + kept, n - kept, params->level, nullptr);
}

void SpaceFX::stage (int type, float* left, float* right, int n) noexcept
{
    if (idle || params == nullptr || type < 0 || type >= numStages || n < 1)
        return;

    switch (type)
    {
    case 0:
        tone (left, right, n);
        break;
    case 1:
        doubler (left, right, n);
        break;
    case 2:
        chorus (left, right, n);
        break;
    case 3:
        widen (left, right, n);
        break;
    case 4:
        delay (left, right, n);
        break;
    default:
        reverb (left, right, n);
        break;
    }
}

void SpaceFX::trackTails (int n) noexcept
{
    if (params == nullptr || n < 1)
        return;

    if (delayRun)
    {
        if (params->dlyOn || delayFade > 0.0f || delayPeak >= 1.0e-6f)
            delaySilentCount = 0;
        else
            delaySilentCount += n;

        const auto silentNow = delaySilentCount > (std::int64_t) delayTime + n;
        if (silentNow && !delaySilent)
        {
            delayTime = 0.0;
            delayEnv = phraseEnv = phrasePeak = 0.0f;
            voicedCount = silentCount = 0;
            phraseArmed = false;
        }
        delaySilent = silentNow;
    }

    if (reverbRun)
    {
        if (params->rvbOn || reverbFade > 0.0f || reverbPeak >= 1.0e-6f)
            reverbSilentCount = 0;
        else
            reverbSilentCount += n;
        reverbSilent = reverbSilentCount > (std::int64_t) (0.4 * sampleRate);
    }

    delayPeak = reverbPeak = 0.0f;
}
} // namespace ostrel
