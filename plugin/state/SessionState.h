#pragma once

// plugin/state: the session the host keeps in its project. SessionState owns the state tree's lock,
// saves and restores it (with migration from older versions) and keeps what lives in it: the step
// grid, the song map, the song parts, the chain order, the lane samples and the user folder. The
// helpers here (ChainOrder, SongMap, StepGrid, LaneSampleData, StateJson, ...) do one job each.

#include "dsp/vocoder/EngineGrid.h"
#include "dsp/vocoder/EngineParams.h"
#include "plugin/params/Parameters.h"
#include "plugin/state/ChainOrder.h"
#include "plugin/state/LaneSampleData.h"
#include "plugin/state/SongMap.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

// Thread-safe inside: the host's state thread and the message thread go through the state lock; the
// audio thread only reads the part snapshots, the chain order and (never waiting) the song map.
class SessionState : private juce::AudioProcessorValueTreeState::Listener
{
public:
    static constexpr int numParts = 4;
    static constexpr int numLanes = Parameters::numLanes;
    static constexpr int numPartIds = Parameters::numPartIds;
    static constexpr int maxPartNameLength = 24;
    static constexpr int stateVersion = 2;
    static constexpr std::uint64_t identityChainOrder = 0xCBA9876543210ull;

    struct Section
    {
        double start = 0.0;
        double end = 0.0;
        std::vector<std::pair<juce::String, float>> overrides;
        ostrel::SectionOverrides resolved; // the overrides clamped and merged, ready for the audio thread
    };

    // Hands one lane's samples to the engine (message or state thread; the engine takes them lock-free).
    using LaneSampleSender = std::function<void (int lane, std::vector<float> samples, double sampleRate)>;

    SessionState (Parameters&, ostrel::EngineGrid&, LaneSampleSender);
    ~SessionState() override;

    // Host state thread
    void save (juce::MemoryBlock&);
    void restore (const void*, int);

    // Locked access to the state tree's properties
    juce::var stateProperty (const juce::Identifier&) const;
    void setStateProperty (const juce::Identifier&, const juce::var&);
    void removeStateProperty (const juce::Identifier&);

    // Step grid, song map and song parts
    juce::var gridToVar() const;
    void setGridFromVar (const juce::var&);
    void loadGridFromState();
    void setSectionsFromVar (const juce::var&);
    void loadSectionsFromState();
    std::vector<Section> sectionsCopy() const; // taken under the song map's lock
    juce::var partsVar() const;
    void savePartsToState();
    juce::String partName (int part) const;
    void setPartName (int part, const juce::String&); // capped to maxPartNameLength
    void storePart (int part); // the live song-part values become the part's snapshot
    void clearPart (int part);
    void switchSongPart(); // the message thread's timer: a newly selected part applies its snapshot

    bool setChainOrder (const std::array<int, ostrel::chainSlotCount>&);

    // Lane samples and the user folder
    static juce::File userFolder (const juce::String& sub);
    bool loadLaneSample (int lane, const juce::File&);
    bool installLaneSample (int lane, juce::AudioFormatReader&, bool store, const juce::String& name);
    void removeLaneSample (int lane); // the engine's samples and the stored file, embed and name
    juce::var sampleNames() const;
    juce::var sampleMissing() const;
    bool laneMissing (int lane) const noexcept { return missing[(size_t) lane].load(); }
    void setLaneMissingForTests (int lane, bool value) noexcept { missing[(size_t) lane].store (value); }

    // Replaces the user Music folder in tests; empty means the real one.
    inline static juce::File musicRootForTests;

    // Audio thread (and any other): lock-free reads.
    bool hasPart (int part) const noexcept { return partHas[(size_t) part].load(); }
    float partValue (int part, int index) const noexcept
    {
        return partSnapshot[(size_t) part][(size_t) index].load (std::memory_order_relaxed);
    }
    // Sets a snapshot value directly (tests; the editor stores whole parts with storePart).
    void setHasPart (int part, bool value) noexcept { partHas[(size_t) part].store (value); }
    void setPartValue (int part, int index, float value) noexcept
    {
        partSnapshot[(size_t) part][(size_t) index].store (value);
    }
    std::uint64_t requestedChainOrder() const noexcept { return requestedOrder.load(); }
    void setRequestedChainOrderForTests (std::uint64_t word) noexcept { requestedOrder.store (word); }
    // Applies the overrides of the section holding the position (quarter notes) and gives its index, -1
    // for none; nothing while the message thread is replacing the map (the audio thread never waits).
    std::optional<int> tryApplySection (double position, ostrel::EngineParams&) const noexcept;
    int lastPartForTests() const noexcept { return lastPart.load(); } // the "part" choice last applied
    // Holds the song map's lock, as a replacement on the message thread does.
    juce::SpinLock& sectionsLockForTests() noexcept { return sectionsLock; }

    // Raised by every change the page must hear of; the editor's timer takes it.
    std::atomic<bool> stateChanged { true };
    std::atomic<int> partsRevision { 0 }; // counts the changes of the song parts
    juce::String undoHistory;              // the page's undo history (message thread)

private:
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void forEachRangedParameterId (const std::function<void (const juce::String&)>&) const;
    void swapSections (std::vector<Section>); // the old list is freed outside the lock
    int findSection (double position) const noexcept; // call with sectionsLock held
    void restoreChainOrder();
    void restoreParts();
    void restoreLaneSamples();
    void restoreLaneSample (int lane);
    bool loadLaneFile (int lane, const juce::File&, const juce::String& origPath, const juce::String& name);
    // Hands the lane's samples to the engine and names the lane; `embedded` (FLAC in Base64) replaces
    // the stored embed when given, an empty one removes it.
    void installLaneData (int lane, ostrel::LaneSampleData, const std::optional<juce::String>& embedded,
                          const juce::String& name);
    void clearLaneSample (int lane);

    Parameters& parameters;
    ostrel::EngineGrid& grid;
    LaneSampleSender sendLaneSample;
    juce::AudioFormatManager formatManager;

    mutable juce::CriticalSection stateLock;
    juce::StringArray partNames { "Verse", "Lift", "Chorus", "Ad-lib" };
    std::array<std::array<std::atomic<float>, numPartIds>, numParts> partSnapshot {};
    std::array<std::atomic<bool>, numParts> partHas {};
    std::atomic<bool> applyingPart { false };
    std::atomic<int> lastPart { 0 };
    std::atomic<float>* const partChoiceRaw;
    std::array<std::atomic<bool>, numLanes> missing {};
    std::atomic<std::uint64_t> requestedOrder { identityChainOrder };

    mutable juce::SpinLock sectionsLock;
    std::vector<Section> sections;
};
