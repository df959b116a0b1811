/*
 * Pushes a voice and an optional song through one VoiceAnalysis and one VoiceDelay, sample by
 * sample. Two clocks come out of the pushes themselves: a true from the pitch stage runs a block
 * step, a true from the spectral stage runs a hop. The public fields are the controls, and they
 * are read afresh at those steps, so onBlock can change them in mid-run. Song position, counters
 * and analysis state carry over from one run to the next.
 */
#pragma once

#include "dsp/VoiceDelay.h"
#include "dsp/analysis/VoiceAnalysis.h"

#include <array>
#include <atomic>
#include <functional>
#include <span>
#include <vector>

namespace ostrel::test
{
// Drives the analysis stages in the engine's per-sample order and keeps the values the engine
// publishes, as the page would read them.
class AnalysisHarness
{
public:
    explicit AnalysisHarness (double rate) : sampleRate (rate)
    {
        analysis.prepare (rate);
        delay.prepare (rate);
    }

    // Feeds voice (and song when not empty); the output ring receives outputGain x delayed voice.
    // onBlock runs after every block step.
    void run (std::span<const float> voice, std::span<const float> song = {}, const std::function<void()>& onBlock = {})
    {
        for (size_t s = 0; s < voice.size(); ++s)
        {
            const float v = voice[s];
            // A song shorter than the voice holds its last sample: with 3 song samples, voice
            // sample 5 is paired with song[2].
            const float g = song.empty() ? 0.0f : song[std::min (s, song.size() - 1)];
            const float delayed = delay.push (v);
            if (analysis.pitch.pushSample (v))
            {
                // A stopped transport is passed on as position -1, whatever ppq still holds.
                const double position = playing ? ppq : -1.0;
                // The exchange uses up the request, so one request reaches one block; raised in
                // onBlock, it waits for the next.
                analysis.runBlock (learnRequest.exchange (false), learnState.load(), sens,
                                   { songStats, songBar, songRec.load(), position, beatsPerBar });
                // Stored before onBlock runs, so the callback sees this block's state.
                learnState.store (analysis.quick.state);
                ++blocks;
                if (onBlock)
                    onBlock();
            }
            if (analysis.spectral.pushSample (v, g))
            {
                analysis.runHop (! song.empty(), keyRelearn.exchange (false), keyHold, follow);
                ++hops;
            }
            analysis.classes.followLanes();
            // Comes after the hop, so a hop on this sample has seen output only up to the sample
            // before.
            analysis.spectral.pushOutput (outputGain * delayed);
            // At 120 bpm and 48 kHz each sample adds 1/24000 beat, after the analysis has used the
            // old position.
            if (playing)
                ppq += bpm / 60.0 / sampleRate;
        }
    }

    float heldPitchHz() const { return analysis.pitch.heldPitchHz; }
    float pitchConf() const { return analysis.pitch.pitchConf; }
    float blockPitch() const { return analysis.pitch.blockPitch; }
    float classProb (int lane) const { return analysis.classes.smoothed[(size_t) lane]; }
    const KeyDetector& key() const { return analysis.key; }
    const ChordFollower& chord() const { return analysis.chords; }
    int chordRoot() const { return analysis.spectral.songPresent ? analysis.chords.root : -1; }
    const SpectralAnalysis& spectral() const { return analysis.spectral; }

    double sampleRate;
    VoiceAnalysis analysis;
    VoiceDelay delay;
    std::array<float, 4> sens { 60.0f, 60.0f, 60.0f, 60.0f };
    float follow = 70.0f;
    int keyHold = 1;
    float outputGain = 1.0f;

    bool playing = false;
    double ppq = 0.0, bpm = 120.0;
    int beatsPerBar = 4;

    std::atomic<bool> learnRequest { false }, keyRelearn { false }, songRec { false };
    std::atomic<int> learnState { 0 };
    SongStats songStats;
    std::atomic<int> songBar { -1 };
    int blocks = 0, hops = 0;
};
} // namespace ostrel::test
