/*
 * Runs the whole engine call: it derives control values from the parameters, then takes each voice
 * and song sample through delay, analysis, synthesis and soft clipping, and ends with repairs and
 * meters. Analysis works in blocks and hops inside the sample loop and hands its results out
 * through the published atomics. The key is also read back from there, at the start of a call, so
 * a newly detected key takes effect in the next one. Requests come in as atomic flags that are
 * cleared as they are read. prepare() has to run before process() produces sound.
 */
#include "dsp/vocoder/OstrelEngine.h"

#include "dsp/core/PitchClass.h"
#include "dsp/core/SoftClip.h"
#include "dsp/vocoder/EngineParamLimits.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace ostrel
{
namespace
{
// Used when the host gives a rate that is zero, negative or not finite.
constexpr double kDefaultRate = 48000.0;

// Coefficient of a follower that covers about 63% of a step in the given time: 50 ms at 48 kHz is
// 2400 samples and gives about 0.00042 per sample.
float onePole (double seconds, double sampleRate) noexcept
{
    return (float) (1.0 - std::exp (-1.0 / (seconds * sampleRate)));
}

// A sample the engine can work with: non-finite input is heard as silence.
float finiteOrZero (float x) noexcept
{
    return std::isfinite (x) ? x : 0.0f;
}

// Rises at once and falls at most 1.5 dB per call, so the fall per second depends on the block
// length. From -6 dB, a peak of 0.1 (-20 dB) shows -7.5. Silence is taken as 1e-6, which ends the
// fall at -120 dB.
float meterFall (float previousDb, float peak) noexcept
{
    return std::max (20.0f * std::log10 (std::max (peak, 1e-6f)), previousDb - 1.5f);
}
} // namespace

OstrelEngine::OstrelEngine()
{
    for (size_t b = 0; b < (size_t) numSpectrumBands; ++b)
    {
        published.specIn[b].store (-100.0f);
        published.specOut[b].store (-100.0f);
    }
    // Lane 0 starts with the whole probability, so the published values sum to 1 before the first
    // analysis block.
    for (size_t lane = 0; lane < (size_t) numLanes; ++lane)
        published.classProb[lane].store (lane == 0 ? 1.0f : 0.0f);
    for (auto& note : published.voiceNote)
        note.store (-1);

    clearMidiKeys();
}

void OstrelEngine::prepare (double newSampleRate)
{
    // NaN fails the comparison as well and ends up at the default rate.
    sampleRate = newSampleRate > 0.0 && std::isfinite (newSampleRate) ? newSampleRate : kDefaultRate;

    voiceDelay.prepare (sampleRate);
    analysis.prepare (sampleRate);

    bands.prepareRings (BandGains::envelopeRingLength (sampleRate));

    outputStage.prepare (sampleRate);
    prepareCarriers();
    prepareControl();
    prepared = true;
    // Comes last, so that the running state is cleared after the rings and stages have been set up
    // for the new rate.
    reset();
}

void OstrelEngine::reset()
{
    // Goes over all bands, not just those in use, so a later rise in the band count does not bring
    // back old state.
    for (int b = 0; b < maxBands; ++b)
        bands.clearRunningState (b);

    voiceShift.fill (0.0f);
    voiceActive.fill (false);
    // NaN stands for "no shift" in the per-voice output, the same value process() writes before
    // the engine is prepared.
    shiftsOut.fill (std::numeric_limits<float>::quiet_NaN());
    resetControl();
    outputStage.reset();

    analysis.reset();
    published.clarity.store (-1.0f);
    voiceDelay.clear();

    drums.reset();
    clearMidiKeys();
    laneSamples.setAllIdle();
}

// A note of -1 marks a free slot. The constructor needs this too, so that no slot starts out
// looking like a held key.
void OstrelEngine::clearMidiKeys() noexcept
{
    for (auto& key : midiKeys)
    {
        key.note = -1;
        key.level = 0.0f;
        key.held = false;
    }
}

// Belongs on the message thread: it allocates the new sample and frees old ones.
void OstrelEngine::setLaneSample (int lane, std::vector<float> samples, double laneRate)
{
    laneSamples.setLaneSample (lane, std::move (samples), laneRate);
}

void OstrelEngine::process (const float* voiceL, const float* voiceR, const float* songL, const float* songR,
                            float* outL, float* outR, int n, const EngineParams& params, const Transport& transport,
                            float* pitchOut, float* voiceShiftOut)
{
    if (n <= 0 || outL == nullptr || outR == nullptr)
        return;

    // The optional outputs are filled as well, so the caller never reads stale memory.
    // voiceShiftOut must hold n * numVoices values, one group of numVoices per sample.
    if (! prepared)
    {
        std::fill (outL, outL + n, 0.0f);
        std::fill (outR, outR + n, 0.0f);
        if (pitchOut != nullptr)
            std::fill (pitchOut, pitchOut + n, 0.0f);
        if (voiceShiftOut != nullptr)
            std::fill (voiceShiftOut, voiceShiftOut + (size_t) n * numVoices, std::numeric_limits<float>::quiet_NaN());
        return;
    }

    controlUpdate (params, transport);
    beginCall (transport);

    // A song with only a left channel is read as mono. The right channel alone does not count as a
    // song.
    const bool hasSong = songL != nullptr;
    if (hasSong && songR == nullptr)
        songR = songL;

    for (int s = 0; s < n; ++s)
    {
        const auto i = (size_t) s;
        // Each channel is checked before the mix, so a NaN on the left silences only the left:
        // with 0.2 on the right the voice is 0.1. Without a right channel the left is used at full
        // level, not halved.
        const auto voiceLeft = voiceL != nullptr ? finiteOrZero (voiceL[i]) : 0.0f;
        const auto voice = voiceR != nullptr ? 0.5f * (voiceLeft + finiteOrZero (voiceR[i])) : voiceLeft;
        const auto song = hasSong ? 0.5f * (finiteOrZero (songL[i]) + finiteOrZero (songR[i])) : 0.0f;

        // Analysis gets the undelayed voice and synthesis the delayed one, so the analysis has
        // already heard a sound when the synthesis comes to shape it.
        const auto delayedVoice = frontEnd (voice);
        // The undelayed voice feeds the pitch tracker's feature filters and decimation; every 256th
        // sample completes an analysis block.
        if (analysis.pitch.pushSample (voice))
            analysisBlock (params);

        // Stage 3.3: voice and song rings and the song power follower.
        if (analysis.spectral.pushSample (voice, song))
            analysisHop (params, hasSong);

        float left = 0.0f, right = 0.0f;
        synthesise (delayedVoice, params, left, right);
        // All inputs at this index have been read by now, so an output may share its buffer with
        // an input.
        outL[i] = softClip (left);
        outR[i] = softClip (right);

        sampleTail (s, delayedVoice, outL[i], outR[i], pitchOut, voiceShiftOut);
    }

    endOfCall (transport);
}

// Stage 1: the key in use and the control values derived from the record.
void OstrelEngine::controlUpdate (const EngineParams& params, const Transport& transport)
{
    // A non-zero published keyMinor selects scale 0, zero selects scale 1. The root and scale of
    // the record count only while keyAuto is off.
    if (params.keyAuto)
    {
        rootUse = pitchClass (published.keyRoot.load());
        scaleUse = published.keyMinor.load() != 0 ? 0 : 1;
    }
    else
    {
        rootUse = pitchClass (params.root);
        scaleUse = used::scale (params);
    }
    published.keyScale.store (scaleUse);
    beatsPerBarUse = used::beatsPerBar (transport);

    updateBandPlan (params);
    updateCarrierSetup (params);
    updateControlGains (params);
    if (laneUse.midiKeysNeeded)
        publishMidiHeld(); // the slots change only between calls
}

// Stage 2: lane-sample swaps, then the constants of this call.
void OstrelEngine::beginCall (const Transport& transport)
{
    // Done once, ahead of the sample loop, so a lane's sample cannot change in the middle of a
    // call.
    laneSamples.swapPending();

    callConstants.k12ms = onePole (0.012, sampleRate);
    callConstants.k200ms = onePole (0.2, sampleRate);
    callConstants.k5ms = onePole (0.005, sampleRate);
    callConstants.k50ms = onePole (0.05, sampleRate);
    callConstants.k350ms = onePole (0.35, sampleRate);
    callConstants.tempo = used::tempo (transport);
    // At 120 bpm and 48 kHz this is 1/24000, so one beat takes 24000 samples.
    callConstants.beatsPerSample = callConstants.tempo / 60.0 / sampleRate;

    // A host that plays but reports a position that is not finite is treated like a stopped one,
    // and the engine's own beat clock supplies the position.
    hostPlaying = transport.playing && std::isfinite (transport.ppq);
    position = hostPlaying ? transport.ppq : beatClock;
    peakIn = peakOut = 0.0f;
}

// Stage 3.1: the voice enters the delay that separates analysis from synthesis.
float OstrelEngine::frontEnd (float voice)
{
    return voiceDelay.push (voice);
}

// Stage 3.2, every 256 samples: pitch block, sound classes, quick analysis and song recording.
void OstrelEngine::analysisBlock (const EngineParams& params)
{
    // Read before the block runs, because the code below compares it with the new state to detect
    // a change.
    const int stateBefore = published.learnState.load();
    // Exchanging the flag with false reads and clears it in one step: a request is served once,
    // and one that arrives just afterwards waits for the next block. A position of -1 tells the
    // analysis that there is no host position.
    analysis.runBlock (requests.learnRequest.exchange (false), stateBefore, params.sens,
                       { published.songStats, published.songBar, requests.songRec.load(),
                         hostPlaying ? position : -1.0, beatsPerBarUse });
    triggerLanes (params);
    published.heldPitchHz.store (analysis.pitch.heldPitchHz);
    published.pitchConf.store (analysis.pitch.pitchConf);
    for (size_t lane = 0; lane < (size_t) numLanes; ++lane)
        published.classProb[lane].store (analysis.classes.smoothed[lane]);

    const auto& quick = analysis.quick;
    // The second condition also publishes the progress of the block in which the state changes,
    // when it may no longer be running.
    if (quick.state == QuickAnalysis::running || quick.state != stateBefore)
        published.learnProgress.store (quick.progress);
    if (quick.state == stateBefore)
        return;
    if (quick.state == QuickAnalysis::done)
    {
        const auto& r = quick.result;
        published.learnResult.vowel.store (r.vowel);
        published.learnResult.cons.store (r.cons);
        published.learnResult.sib.store (r.sib);
        published.learnResult.levelDb.store (r.levelDb);
        published.learnResult.hf.store (r.hf);
        published.learnResult.keyRoot.store (r.keyRoot);
        published.learnResult.keyMinor.store (r.keyMinor);
        published.learnResult.keyConf.store (r.keyConf);
    }
    // Stored after the results, so a reader that sees the done state also finds the values
    // belonging to it.
    published.learnState.store (quick.state);
}

// Stage 3.4, every 2048 samples: spectra, chroma, clarity, key and chord, then their publication.
void OstrelEngine::analysisHop (const EngineParams& params, bool hasSong)
{
    analysis.runHop (hasSong, requests.keyRelearn.exchange (false), params.keyHold, params.follow);

    const auto& spectral = analysis.spectral;
    published.songPresent.store (spectral.songPresent);
    for (size_t b = 0; b < (size_t) numSpectrumBands; ++b)
    {
        published.specIn[b].store (spectral.specIn[b]);
        published.specOut[b].store (spectral.specOut[b]);
    }
    published.clarity.store (spectral.clarity);

    const auto& key = analysis.key;
    published.provRoot.store (key.provRoot);
    published.provMinor.store (key.provMinor);
    published.keyRoot.store (key.keyRoot);
    published.keyMinor.store (key.keyMinor);
    published.keyConf.store (key.keyConf);
    published.keyState.store (key.keyState);
    published.keyCand.store (key.keyCand);

    const auto& chords = analysis.chords;
    // Without a song the root is published as -1, whatever the chord detector still holds; type
    // and confidence are stored regardless.
    published.chordRoot.store (spectral.songPresent ? chords.root : -1);
    published.chordType.store (chords.type);
    published.chordConf.store (chords.confidence);
}

// Stage 3.6: per-sample outputs, peaks, the output ring and the beat position.
void OstrelEngine::sampleTail (int s, float delayedVoice, float outL, float outR, float* pitchOut, float* voiceShiftOut)
{
    // The pitch is a block value, so this output moves in steps, not smoothly.
    if (pitchOut != nullptr)
        pitchOut[(size_t) s] = analysis.pitch.blockPitch;

    if (voiceShiftOut != nullptr)
        std::copy (shiftsOut.begin(), shiftsOut.end(), voiceShiftOut + (size_t) s * (size_t) numVoices);

    // Measured on the delayed voice, so the input and output meters cover the same stretch of
    // sound.
    peakIn = std::max (peakIn, std::abs (delayedVoice));
    peakOut = std::max (peakOut, std::max (std::abs (outL), std::abs (outR)));
    // Takes the clipped output, so the output spectrum shows what the host receives.
    analysis.spectral.pushOutput (0.5f * (outL + outR));
    position += callConstants.beatsPerSample;
}

// Stage 4: the beat clock, repairs of non-finite state and the meters.
void OstrelEngine::endOfCall (const Transport& transport)
{
    // While the host plays, the clock keeps its old value; after a stop it goes on from there, not
    // from the host's last position.
    if (! transport.playing)
        beatClock = position;

    // Checked once per call, not per sample: a bad value can last to the end of the block but is
    // caught before the next one.
    for (int b = 0; b < bandsInUse; ++b)
        bands.repairNonFinite (b);
    if (! synthesisPaused) // a paused output stage holds what the last check left
        outputStage.repairNonFinite();

    published.inDb.store (meterFall (published.inDb.load(), peakIn));
    published.outDb.store (meterFall (published.outDb.load(), peakOut));
}

} // namespace ostrel
