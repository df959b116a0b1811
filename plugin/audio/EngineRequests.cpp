/*
 * Turns the editor's calls into atomic flags for the engine and resets of its published results,
 * without waiting for the engine. Old results are cleared before a start flag is raised.
 */
#include "plugin/audio/EngineRequests.h"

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

void EngineRequests::startAnalysis() noexcept
{
    engine.published.learnProgress.store (0.0f);
    engine.requests.learnRequest.store (true);
}

void EngineRequests::cancelAnalysis() noexcept
{
    // The request is withdrawn first, then the state is changed only if it still reads running. A
    // failed exchange leaves it as it was.
    engine.requests.learnRequest.store (false);
    auto expected = static_cast<int> (running);
    engine.published.learnState.compare_exchange_strong (expected, idle);
}

void EngineRequests::finishAnalysis() noexcept
{
    auto expected = static_cast<int> (done);
    engine.published.learnState.compare_exchange_strong (expected, idle);
}

void EngineRequests::relearnKey() noexcept
{
    engine.requests.keyRelearn.store (true);
}

void EngineRequests::startSongRecording() noexcept
{
    auto& stats = engine.published.songStats;
    // Zeroing comes before songRec is set, so the clearing cannot wipe values of the new
    // recording.
    for (auto* row : { &stats.frames, &stats.vowel, &stats.cons, &stats.sib, &stats.rms })
        for (auto& value : *row)
            value.store (0.0f);
    engine.published.songBar.store (-1);
    engine.requests.songRec.store (true);
}

void EngineRequests::stopSongRecording() noexcept
{
    engine.requests.songRec.store (false);
}

bool EngineRequests::songRecording() const noexcept
{
    return engine.requests.songRec.load();
}
} // namespace ostrel
