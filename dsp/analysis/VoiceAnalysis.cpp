/*
 * Passes results between the analysis parts in the order they depend on each other: pitch features
 * feed the classifier, and both feed the quick analysis and song recorder. At each hop the sung
 * notes and fresh chroma go on to the quick analysis and key detector.
 */
#include "dsp/analysis/VoiceAnalysis.h"

namespace ostrel
{

void VoiceAnalysis::prepare (double sampleRate)
{
    pitch.prepare (sampleRate);
    classes.prepare (sampleRate);
    spectral.prepare (sampleRate);
    key.prepare (sampleRate);
    quick.prepare (sampleRate);
}

void VoiceAnalysis::reset() noexcept
{
    pitch.reset();
    classes.reset();
    spectral.reset();
}

void VoiceAnalysis::runBlock (bool learnRequested, int learnState, std::span<const float, 4> sens,
                              const SongRecording& song) noexcept
{
    quick.beginBlock (learnRequested, learnState);
    pitch.runBlock();
    const auto& features = pitch.features();
    classes.runBlock (features, sens);
    // The classifier has to run before this exit to keep its onset timing going; its raw values
    // are not renewed in silence.
    if (features.silent)
        return;
    quick.addBlock (classes.raw(), features);
    recordSongBlock (song.stats, song.lastBar, song.on, song.position, song.beatsPerBar, classes.raw(), features);
}

void VoiceAnalysis::runHop (bool songGiven, bool relearn, int keyHold, float follow) noexcept
{
    spectral.runHop (songGiven);
    const Chroma* song = spectral.songPresent ? &spectral.songChroma : nullptr;
    quick.addHop (pitch.sungNotes, spectral.voiceChroma, song);
    key.runHop (pitch.sungNotes, spectral.voiceChroma, song, chords, follow, relearn, keyHold);
}

} // namespace ostrel
