#pragma once

#include "dsp/vocoder/OstrelEngine.h"

namespace ostrel
{
// What the editor may ask of the engine (message thread): the quick analysis, the key relearn and the
// song recording, with the resets of their published results that go with each request.
class EngineRequests
{
public:
    explicit EngineRequests (OstrelEngine& e) noexcept : engine (e) {}

    void startAnalysis() noexcept;
    // A run that already finished keeps its result: only a running analysis goes back to idle.
    void cancelAnalysis() noexcept;
    // A finished analysis whose result was read goes back to idle, unless the page started it again.
    void finishAnalysis() noexcept;
    void relearnKey() noexcept;
    void startSongRecording() noexcept;
    void stopSongRecording() noexcept;
    bool songRecording() const noexcept;

private:
    OstrelEngine& engine;
};
} // namespace ostrel
