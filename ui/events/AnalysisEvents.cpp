// Quick analysis, key relearn and song recording: requests the audio thread takes, and the results
// it leaves for the page.
#include "ui/PageChannel.h"

#include "plugin/PluginProcessor.h"
#include "ui/PayloadValues.h"

namespace ostrel
{
namespace
{
// The learnState value at which sendAnalysisWhenDone sends the results; in any other state it does
// nothing.
constexpr int learnDone = 2;
} // namespace

void PageChannel::onAnalyze (const juce::var&)
{
    // Only posts the request. The result reaches the page later, when sendAnalysisWhenDone finds
    // the run finished.
    proc.engineRequests().startAnalysis();
}

void PageChannel::onAnalyzeCancel (const juce::var&)
{
    proc.engineRequests().cancelAnalysis();
}

void PageChannel::onKeyRelearn (const juce::var&)
{
    proc.engineRequests().relearnKey();
}

void PageChannel::onSongStart (const juce::var&)
{
    proc.engineRequests().startSongRecording();
}

void PageChannel::onSongStop (const juce::var&)
{
    // Recording ends by request, and the figures gathered per bar are then sent to the page in a
    // single "songStats" event.
    proc.engineRequests().stopSongRecording();

    const auto& stats = proc.enginePublished().songStats;
    const auto lastBar = proc.enginePublished().songBar.load();
    // songBar is a zero-based index, so 7 means 8 bars, and a negative value means no bar yet and
    // gives empty lists. The cap at maxSongBars keeps the index in barsOf within the rows.
    const auto bars = lastBar < 0 ? 0 : juce::jmin (lastBar + 1, ostrel::OstrelEngine::maxSongBars);
    // Reads each element with its own atomic load and widens it to double for the var. All five
    // lists get the same length, so one index means the same bar in each of them.
    const auto barsOf = [bars] (const auto& row)
    {
        juce::Array<juce::var> list;
        for (int i = 0; i < bars; ++i)
            list.add (static_cast<double> (row[static_cast<size_t> (i)].load()));
        return list;
    };

    auto reply = payload::object();
    reply->setProperty ("frames", barsOf (stats.frames));
    // The length of one engine block in seconds. The divisor is a double, so the division is not
    // cut to a whole number; a block of 480 samples at 48000 would give 0.01.
    reply->setProperty ("hopSec", ostrel::OstrelEngine::blockLength / juce::jmax (sampleRate(), 1.0));
    reply->setProperty ("vowel", barsOf (stats.vowel));
    reply->setProperty ("cons", barsOf (stats.cons));
    reply->setProperty ("sib", barsOf (stats.sib));
    reply->setProperty ("rms", barsOf (stats.rms));
    reply->setProperty ("beatsPerBar", proc.published().beatsPerBar.load());
    // The var made from the raw pointer shares ownership of the object, so it lives as long as
    // either holder needs it.
    emit ("songStats", reply.get());
}

// A finished quick analysis is sent once; a run the page started again meanwhile is left alone.
void PageChannel::sendAnalysisWhenDone()
{
    const auto& eng = proc.enginePublished();
    // The state is tested before any result is read, since the values belong together only once
    // the run is done. Until then a call costs a single atomic load.
    if (eng.learnState.load() != learnDone)
        return;

    const auto& result = eng.learnResult;
    auto analysis = payload::object();
    analysis->setProperty ("vowel", static_cast<double> (result.vowel.load()));
    analysis->setProperty ("cons", static_cast<double> (result.cons.load()));
    analysis->setProperty ("sib", static_cast<double> (result.sib.load()));
    analysis->setProperty ("hf", static_cast<double> (result.hf.load()));
    analysis->setProperty ("levelDb", static_cast<double> (result.levelDb.load()));
    analysis->setProperty ("keyRoot", result.keyRoot.load());
    analysis->setProperty ("keyMinor", result.keyMinor.load());
    analysis->setProperty ("keyConf", static_cast<double> (result.keyConf.load()));
    analysis->setProperty ("sc", eng.songPresent.load());
    emit ("analysis", analysis.get());

    // Comes last, after the results have been read and sent, because it releases the finished run.
    // Without it the state would still read as done and the next tick would send the same analysis
    // again.
    proc.engineRequests().finishAnalysis();
}
} // namespace ostrel
