// Quick analysis, key relearn and song recording: requests the audio thread takes, and the results
// it leaves for the page.
#include "ui/PageChannel.h"

#include "plugin/PluginProcessor.h"
#include "ui/PayloadValues.h"

namespace ostrel
{
namespace
{
enum LearnState
{
    idle = 0,
    running = 1,
    done = 2
};
} // namespace

void PageChannel::onAnalyze (const juce::var&)
{
    proc.engine.published.learnProgress.store (0.0f);
    proc.engine.requests.learnRequest.store (true);
}

// A run that already finished keeps its result: only a running analysis goes back to idle.
void PageChannel::onAnalyzeCancel (const juce::var&)
{
    proc.engine.requests.learnRequest.store (false);
    auto expected = static_cast<int> (running);
    proc.engine.published.learnState.compare_exchange_strong (expected, idle);
}

void PageChannel::onKeyRelearn (const juce::var&)
{
    proc.engine.requests.keyRelearn.store (true);
}

void PageChannel::onSongStart (const juce::var&)
{
    auto& stats = proc.engine.published.songStats;
    for (auto* row : { &stats.frames, &stats.vowel, &stats.cons, &stats.sib, &stats.rms })
        for (auto& value : *row)
            value.store (0.0f);
    proc.engine.published.songBar.store (-1);
    proc.engine.requests.songRec.store (true);
}

void PageChannel::onSongStop (const juce::var&)
{
    proc.engine.requests.songRec.store (false);

    const auto& stats = proc.engine.published.songStats;
    const auto lastBar = proc.engine.published.songBar.load();
    const auto bars = lastBar < 0 ? 0 : juce::jmin (lastBar + 1, ostrel::OstrelEngine::maxSongBars);
    const auto barsOf = [bars] (const auto& row)
    {
        juce::Array<juce::var> list;
        for (int i = 0; i < bars; ++i)
            list.add (static_cast<double> (row[static_cast<size_t> (i)].load()));
        return list;
    };

    auto reply = payload::object();
    reply->setProperty ("frames", barsOf (stats.frames));
    reply->setProperty ("hopSec", ostrel::OstrelEngine::blockLength / juce::jmax (sampleRate(), 1.0));
    reply->setProperty ("vowel", barsOf (stats.vowel));
    reply->setProperty ("cons", barsOf (stats.cons));
    reply->setProperty ("sib", barsOf (stats.sib));
    reply->setProperty ("rms", barsOf (stats.rms));
    reply->setProperty ("beatsPerBar", proc.beatsPerBar.load());
    emit ("songStats", reply.get());
}

// A finished quick analysis is sent once; a run the page started again meanwhile is left alone.
void PageChannel::sendAnalysisWhenDone()
{
    auto& eng = proc.engine.published;
    if (eng.learnState.load() != done)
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

    auto expected = static_cast<int> (done);
    eng.learnState.compare_exchange_strong (expected, idle);
}
} // namespace ostrel
