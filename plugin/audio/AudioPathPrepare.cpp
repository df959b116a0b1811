// Preparation of the audio path, the latency it reports and the tail.
#include "plugin/audio/AudioPath.h"
#include "plugin/audio/GainLaw.h"
#include "plugin/audio/TailLength.h"

#include <cmath>

namespace
{
constexpr double kDefaultRate = 48000.0;

// NaN fails the first comparison and infinity the second test, so both give the default rate, as
// do zero and negative rates.
double usableRate (double rate) noexcept
{
    return rate > 0.0 && std::isfinite (rate) ? rate : kDefaultRate;
}

void resizeCleared (juce::AudioBuffer<float>& buffer, int samples)
{
    // The old content is not kept, and the clear makes the whole buffer silent even when its size
    // is unchanged.
    buffer.setSize (2, samples, false, true, false);
    buffer.clear();
}
} // namespace

double AudioPath::sampleRateOrDefault() const noexcept
{
    return usableRate (publishedValues.preparedRate.load());
}

int AudioPath::engineLatency() const noexcept
{
    return ostrel::OstrelEngine::latencyFor (sampleRateOrDefault());
}

int AudioPath::currentFxLatency() const noexcept
{
    const auto rate = sampleRateOrDefault();
    const bool fixed = pathParams.fixedLat.isOn();
    const bool realVoices = pathParams.engMode.get() < 0.5f;

    const auto leadDelayed =
        ostrel::VocalFX::delaysByShifterLatency (fixed, pathParams.pitchOn.isOn(), pathParams.pitchKeep.isOn());
    const auto lead = leadDelayed ? ostrel::VocalFX::shifterLatencyFor (rate) : 0;
    // The harmony delay counts in the real-voices mode; with fixed latency it counts in both
    // modes, so changing mode leaves this part of the sum alone.
    const auto harmony = realVoices || fixed ? ostrel::NaturalHarmony::latencyFor (rate) : 0;
    return lead + harmony;
}

void AudioPath::updateReportedLatency()
{
    const auto latency = engineLatency() + currentFxLatency();
    // The exchange stores the new figure and returns the old one, so the host is told only about a
    // change.
    if (publishedValues.reportedLatency.exchange (latency) != latency)
        owner.setLatencySamples (latency);
}

void AudioPath::prepare (double newSampleRate, int samplesPerBlock)
{
    const auto rate = usableRate (newSampleRate);
    // Stored first, because engineLatency and currentFxLatency read the rate back through
    // sampleRateOrDefault.
    publishedValues.preparedRate.store (rate);

    engine.prepare (rate);
    vocalFx.prepare (rate);

    // Every chunk buffer holds a whole chunk, also when the host announces blocks of 0 samples.
    chunkSize = juce::jlimit (1, maxChunk, samplesPerBlock);
    // The limit above turns 0 into 1 and 16384 into 8192.
    const auto chunk = (size_t) chunkSize;
    for (auto* buffer : { &inputBuffer, &leadBuffer, &engineBuffer })
        resizeCleared (*buffer, chunkSize);
    for (auto* work : { &pitchTrack, &harmonyGain, &nhOutL, &nhOutR, &mainDryL, &mainDryR, &alignedPitch })
        work->assign (chunk, 0.0f);
    voiceGains.assign (ostrel::OstrelEngine::numVoices * chunk, 0.0f);

    naturalHarmony.prepare (rate);
    spaceLead.prepare (rate, chunkSize);
    spaceHarmony.prepare (rate, chunkSize);
    harmonyL.assign (chunk, 0.0f);
    harmonyR.assign (chunk, 0.0f);

    const bool vocoder = pathParams.engMode.get() > 0.5f;
    // Starts the mode crossfade at its end point, so playback does not open with a fade.
    modeMix = vocoder ? 1.0f : 0.0f;
    alignMix = ! vocoder || pathParams.fixedLat.isOn() ? 1.0f : 0.0f;

    updateReportedLatency();

    const auto voiceDelay = engineLatency();
    // A latency of 0 still leaves a ring of one sample.
    resizeCleared (engineDelayRing, juce::jmax (1, voiceDelay));
    engineRingPos = 0;
    // Adds up every delay that can be reported, whichever are active now, so later parameter
    // changes need no larger ring on the audio thread. The extra sample below makes room for the
    // current one at the full delay.
    const auto longestDryDelay =
        voiceDelay + ostrel::NaturalHarmony::latencyFor (rate) + ostrel::VocalFX::shifterLatencyFor (rate);
    resizeCleared (dryRing, longestDryDelay + 1);
    dryRingPos = 0;
    resizeCleared (dryDelayed, chunkSize);

    seedOutputState (rate);
    seedSmoothers (rate);
}

void AudioPath::seedOutputState (double rate)
{
    bypassTarget = pathParams.bypass.isOn() ? 1.0f : 0.0f;
    // Mix and target start equal, so a bypass already on takes effect without a ramp.
    bypassMix = bypassTarget;
    // A full bypass fade takes 10 ms: at 48000 Hz the step is 1/480.
    bypassStep = (float) (1.0 / juce::jmax (1.0, 0.01 * rate));

    muteCountdown = 0;
    // 20 ms, which is 960 samples at 48000 Hz.
    fadeInLength = juce::jmax (1, (int) (0.02 * rate));
    fadeInGain = 1.0f;
    limiterGain = 1.0;
    // One-pole coefficient with a time constant of 60 ms: at 48000 Hz, about 0.00035 of the
    // remaining distance per sample.
    limiterRelease = 1.0 - std::exp (-1.0 / (0.06 * rate));

    measLastSlot = -1;
    measEnergy = measSamples = 0.0;
    soloRef = soloLevel = 0.0;
    soloGain = 1.0;
    soloCount = 0;
    eoOutLevel = eoDryLevel = 0.0;
    eoGain = 1.0;
    eoCount = 0;
}

void AudioPath::seedSmoothers (double rate)
{
    // Ramps last 30 ms, or 1440 steps at 48000 Hz.
    const auto steps = (int) std::floor (0.03 * rate);
    const std::pair<juce::LinearSmoothedValue<float>*, float> smoothers[] {
        { &dryWetSmooth, pathParams.dryWet.get() / 100.0f },
        { &inGainSmooth, gainFromDb (pathParams.inGain.get()) },
        { &outGainSmooth, gainFromDb (pathParams.outGain.get()) },
        { &mixSmooth, pathParams.mix.get() / 100.0f },
    };
    for (auto [smoother, target] : smoothers)
    {
        // The ramp length is set first, then current value and target together, so the first chunk
        // starts at the parameter's value and not with a ramp from 0.
        smoother->reset (steps);
        smoother->setCurrentAndTargetValue (target);
    }
}

double AudioPath::tailLengthSeconds() const
{
    const auto& p = pathParams;
    // The braces fill their fields by position, so the order here must match the record
    // tailSeconds takes.
    return tailSeconds ({ p.engMode.get(), p.freeze.get(), p.feedback.get(), p.rvbOn.get(), p.rvbSize.get(),
                          p.rvbShimmer.get(), p.rvbPre.get(), p.dlyOn.get(), p.dlyTime.get(), p.dlyFb.get(),
                          p.dlyWash.get(), publishedValues.bpm.load (std::memory_order_relaxed) });
}
