#pragma once

#include "dsp/analysis/ChordFollower.h"
#include "dsp/analysis/KeyScoring.h"
#include "dsp/analysis/SungNotes.h"

#include <array>

namespace ostrel
{

// Key detection once per analysis hop: pitch-class evidence from sung notes, voice and song
// spectra, song bass and followed chords in short (10 s) and long (60 s) histograms, and a state
// machine: provisional key, known key, challenger taking over after sustained evidence, lock.
class KeyDetector
{
public:
    enum State : int
    {
        noKey = 0,
        keyKnown = 1,
        keyLocked = 2
    };

    KeyDetector() noexcept { prepare (48000.0); }
    void prepare (double sampleRate) noexcept;

    // One hop. sung is taken and cleared. song is null while no song is present. relearn is the
    // editor's request taken for this hop; keyHold 0 keeps following, 1 locks when sure. The chord
    // follower runs inside the hop on a usable song, with the given follow amount in %.
    void runHop (SungNotes& sung, const Chroma& voice, const Chroma* song, ChordFollower& chords, float follow,
                 bool relearn, int keyHold) noexcept;

    KeyContext context() const noexcept { return {known, keyRoot, keyMinor != 0}; }

    // Published after every hop.
    int keyRoot = 5;
    int keyMinor = 1;
    int keyState = noKey;
    float keyConf = 0.0f;
    float keyCand = 0.0f;
    int provRoot = -1;
    int provMinor = 1;

    // Read by the harmony notes while no key is known yet.
    int provisionalMask = 0;
    int uncertainMask = 0;

private:
    struct MaskEntry
    {
        int mask = 0;
        double time = -100.0;
    };

    enum class Outcome
    {
        noKeyYet,
        lockTest,
        locked
    };

    void relearnKey() noexcept;
    Outcome challenge (const KeyChoice& choice, float& candidateShown) noexcept;
    void switchTo (const KeyChoice& choice) noexcept;
    void lockTest (int keyHold) noexcept;
    void trackProvisionalScale() noexcept;
    bool isKey (const KeyChoice& c) const noexcept { return c.root == keyRoot && c.minor == keyMinor; }
    bool fast() const noexcept { return songSeconds >= 4.0f; }

    float hop = 2048.0f / 48000.0f;
    float decay10 = 1.0f, decay30 = 1.0f, decay60 = 1.0f;
    PitchHistogram all10{}, bass10{}, sung10{}, all60{}, bass60{}, sung60{};
    float evidence = 0.0f, songSeconds = 0.0f;
    float heldConf = 0.0f;
    bool known = false, locked = false;
    float agreeSeconds = 0.0f, challengeSeconds = 0.0f;
    int challengerRoot = -1, challengerMinor = 1;
    double clock = 0.0; // seconds of hops; double so that long sessions keep its resolution
    std::array<MaskEntry, 8> history{};
    int historyIndex = 0;
};

} // namespace ostrel
