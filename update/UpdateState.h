#pragma once

#include <juce_core/juce_core.h>

namespace tarnwick
{
// Held for the whole of every load and save of the state file in this process.
juce::CriticalSection& stateLock();

// The per-user state file shared by every process: for each product id, the last usable online answer,
// when it was fetched and the version the user chose to skip. Called only from the update threads.
struct UpdateState
{
    // The user configuration folder + "Tarnwick/Updates/state.json", or stateFileForTests when set.
    static juce::File file();

    // The product's entry, void when the file, the object or the entry is missing or unreadable (too
    // large, not strict UTF-8, nested too deep or not JSON).
    static juce::var load (const juce::String& id);

    // Replaces the product's entry and writes the file through a temporary file renamed over it in one
    // step; entries of other products (also those another process wrote meanwhile) are kept.
    static void save (const juce::String& id, const juce::var& entry);

    // The entry after a usable online answer: {"answer", "checkedAt", "skip" of the previous entry or ""}.
    static juce::var withAnswer (const juce::var& previous, const juce::String& answerText, juce::int64 checkedAt);

    // A copy of the previous entry with "notUnderstoodAt": a feed that arrived at that time (ms since
    // 1970) could not be understood, so it is not fetched again before the check interval has passed.
    static juce::var withNotUnderstood (const juce::var& previous, juce::int64 fetchedAt);

    // A copy of the previous entry with "skip" set to the version.
    static juce::var withSkip (const juce::var& previous, const juce::String& version);

    // Replaces the file's location; set only before any updater runs.
    static inline juce::File stateFileForTests;
};
} // namespace tarnwick
