#pragma once

#include <atomic>

namespace ostrel
{
// What the audio path shows the editor, besides the engine's own published values: written on the audio
// thread (the rate and the latency when the host prepares, and by the processor's timer), read on the
// message thread without locks. No ordering is needed between them.
struct PublishedValues
{
    // Transport
    std::atomic<int> sectionIndex { -1 }, beatsPerBar { 4 }, loops { 0 };
    std::atomic<float> bar { 0.0f }, bpm { 120.0f };
    std::atomic<bool> playing { false }, cycOn { false };
    std::atomic<float> cycStart { 0.0f }, cycEnd { 0.0f };

    std::atomic<double> preparedRate { 0.0 }; // 0 until prepareToPlay
    std::atomic<int> reportedLatency { 0 }; // the latency last reported to the host

    // Output guard: the lowest ceiling since the editor last took it (dB; the editor exchanges it for 0),
    // and the guarded chunks.
    mutable std::atomic<float> ceilDb { 0.0f };
    std::atomic<int> guardCount { 0 };

    // Measurements: the compare slot's loudness, the wet-solo match and the eyes-off match.
    std::atomic<float> measDb { -100.0f }, measSec { 0.0f };
    std::atomic<int> measSlot { -1 };
    std::atomic<float> soloDb { 0.0f }, eoDb { 0.0f };
};

// What the editor asks of the audio path: written on the message thread, read on the audio thread.
struct PathRequests
{
    std::atomic<int> measSlotRequest { -1 }; // the compare slot to measure, -1 none
    std::atomic<bool> eoOn { false };        // eyes-off matching on
    std::atomic<bool> eoFresh { false };     // start the eyes-off measurement afresh
    // Open windows, which show the engine's published values: while one is open the engine's band
    // synthesis runs in "Real voices" too, because the window's output meter reads it.
    std::atomic<int> openEditors { 0 };
};
} // namespace ostrel
