/*
 * Estimates the musical key from decaying note histograms of about 10 and 60 seconds. Each hop,
 * runHop adds what was sung and what the song plays, picks the best key of the short histograms
 * and lets it challenge the current one. A challenger must lead for some time before switchTo
 * adopts it, and lockTest can then fix the key once the long histograms agree. Until a key is
 * known, a provisional scale is tracked. prepare must run first, as it sets the hop time and
 * decays.
 */
#include "dsp/analysis/KeyDetector.h"

#include "dsp/analysis/Scales.h"

#include <algorithm>
#include <cmath>

namespace ostrel
{
namespace
{
void scale (PitchHistogram& h, float factor) noexcept
{
    for (auto& v : h)
        v *= factor;
}

void addScaled (PitchHistogram& h, const std::array<float, 12>& values, float factor) noexcept
{
    for (size_t i = 0; i < 12; ++i)
        h[i] += factor * values[i];
}

// Long histogram: its own decay plus what the short one gained this hop.
void accumulateLong (PitchHistogram& longer, const PitchHistogram& now, const PitchHistogram& before,
                     float decay) noexcept
{
    for (size_t i = 0; i < 12; ++i)
        longer[i] = longer[i] * decay + (now[i] - before[i]);
}
} // namespace

void KeyDetector::prepare (double sampleRate) noexcept
{
    // All times below are in seconds, and a hop is about 0.043 at 48000. Each decay lets its value
    // fall to 1/e over 10, 30 or 60 seconds.
    hop = (float) (2048.0 / sampleRate);
    decay10 = std::exp (-hop / 10.0f);
    decay30 = std::exp (-hop / 30.0f);
    decay60 = std::exp (-hop / 60.0f);
}

void KeyDetector::runHop (SungNotes& sung, const Chroma& voice, const Chroma* song, ChordFollower& chords, float follow,
                          bool relearn, int keyHold) noexcept
{
    scale (all10, decay10);
    scale (bass10, decay10);
    scale (sung10, decay10);
    evidence *= decay30;
    songSeconds *= decay30;
    // Copied after the decay, so the later difference is only what this hop adds. Copied before
    // it, the short decay would be taken out of the long histograms too.
    const auto all10Before = all10, bass10Before = bass10, sung10Before = sung10;

    // Detected notes take precedence, and the raw voice chroma is only a fallback with less
    // weight. Evidence grows by 0.5 or 0.3 per second from the voice and by 1 from the song.
    if (sung.total > 1.0f)
    {
        for (size_t pc = 0; pc < 12; ++pc)
        {
            const float m = sung.weight[pc] / sung.total;
            all10[pc] += m;
            sung10[pc] += m;
        }
        evidence += 0.5f * hop;
    }
    else if (voice.isUsable())
    {
        addScaled (all10, voice.chroma, 0.6f);
        evidence += 0.3f * hop;
    }
    sung.clear();

    if (song != nullptr && song->isUsable())
    {
        addScaled (all10, song->chroma, 1.6f);
        addScaled (bass10, song->bass, 1.5f);
        evidence += hop;
        songSeconds += hop;
        // The follower runs before its tones are added, so the histogram gets this hop's chord.
        chords.runHop (*song, follow, context());
        chords.addChordTones (all10);
    }

    accumulateLong (all60, all10, all10Before, decay60);
    accumulateLong (bass60, bass10, bass10Before, decay60);
    accumulateLong (sung60, sung10, sung10Before, decay60);

    // Comes after the histograms are fed, so that this hop's notes are forgotten as well.
    if (relearn)
        relearnKey();
    if (keyHold == 0)
        locked = false;

    const KeyChoice choice = bestKey (all10, sung10, bass10);
    const float c = choice.confidence;
    clock += hop;

    float candidateShown = 0.0f;
    Outcome outcome = Outcome::lockTest;
    if (known)
    {
        provRoot = -1;
        uncertainMask = 0;
        if (locked)
            outcome = Outcome::locked;
        else if (evidence >= 2.5f && c >= 0.22f)
        {
            if (isKey (choice))
            {
                // A hop won by the current key drops any challenger outright.
                challengerRoot = -1;
                challengeSeconds = 0.0f;
                agreeSeconds += hop;
                heldConf += 0.2f * (c - heldConf);
            }
            else
                outcome = challenge (choice, candidateShown);
        }
        else
        {
            // On an unclear hop the challenge time runs down instead of being cleared, so a short
            // gap costs a challenger only its own length.
            challengeSeconds = std::max (0.0f, challengeSeconds - hop);
            if (isKey (choice))
                agreeSeconds += hop;
        }
    }
    else
    {
        // The provisional key needs less evidence and confidence than a real one (0.6 and 0.15
        // against 2.5 and 0.22), so it appears sooner.
        if (evidence >= 0.6f && c >= 0.15f)
        {
            provRoot = choice.root;
            provMinor = choice.minor;
        }
        if (provRoot >= 0)
            trackProvisionalScale();
        if (!locked && evidence >= 2.5f && c >= 0.22f)
            outcome = challenge (choice, candidateShown);
        else
        {
            challengeSeconds = std::max (0.0f, challengeSeconds - hop);
            outcome = Outcome::noKeyYet;
        }
    }

    if (outcome == Outcome::lockTest)
        lockTest (keyHold);

    // Tested again because challenge may have adopted a key during this hop.
    if (known)
    {
        provRoot = -1;
        keyState = locked ? keyLocked : keyKnown;
        keyConf = heldConf;
        keyCand = locked ? 0.0f : candidateShown;
    }
    else
    {
        keyState = noKey;
        keyConf = c;
        keyCand = candidateShown;
    }
}

// Times how long the same key has led and adopts it when that is long enough. The result tells
// runHop whether a key exists that the lock test can examine.
KeyDetector::Outcome KeyDetector::challenge (const KeyChoice& choice, float& candidateShown) noexcept
{
    if (choice.root == challengerRoot && choice.minor == challengerMinor)
        challengeSeconds += hop;
    else
    {
        challengerRoot = choice.root;
        challengerMinor = choice.minor;
        challengeSeconds = hop;
    }

    if (known)
    {
        // Replacing a known key takes 6 seconds, a confidence of 0.3 and a lead of more than 0.08
        // over the held key's present score; fast mode lowers the time to 4 and the lead to 0.04.
        // A first key has no rival and needs only 1.5 seconds.
        const double margin = choice.best - keyScore (all10, sung10, bass10, keyRoot, keyMinor != 0);
        if (challengeSeconds >= (fast() ? 4.0f : 6.0f) && choice.confidence >= 0.3f && margin > (fast() ? 0.04 : 0.08))
            switchTo (choice);
        else
            candidateShown = choice.confidence;
        return Outcome::lockTest;
    }

    if (challengeSeconds >= 1.5f)
    {
        switchTo (choice);
        return Outcome::lockTest;
    }
    candidateShown = choice.confidence;
    return Outcome::noKeyYet;
}

void KeyDetector::switchTo (const KeyChoice& choice) noexcept
{
    keyRoot = choice.root;
    keyMinor = choice.minor;
    heldConf = choice.confidence;
    known = true;
    challengerRoot = -1;
    // Agreement restarts from zero, so the new key has to earn its lock afresh.
    agreeSeconds = challengeSeconds = 0.0f;
}

void KeyDetector::lockTest (int keyHold) noexcept
{
    if (keyHold != 1)
        return;
    const KeyChoice longTerm = bestKey (all60, sung60, bass60);
    // Voice chroma alone adds 0.3 per second against a 30-second decay, so its evidence levels off
    // near 9: enough for the fast limit of 8 but not for 12.
    if (isKey (longTerm) && longTerm.best - longTerm.second >= (fast() ? 0.06 : 0.12) &&
        evidence >= (fast() ? 8.0f : 12.0f) && agreeSeconds >= (fast() ? 4.0f : 8.0f))
        locked = true;
}

void KeyDetector::relearnKey() noexcept
{
    known = locked = false;
    for (auto* h : {&all10, &bass10, &sung10, &all60, &bass60, &sung60})
        h->fill (0.0f);
    evidence = agreeSeconds = challengeSeconds = songSeconds = 0.0f;
    challengerRoot = -1;
    provRoot = -1;
    history.fill ({});
    provisionalMask = uncertainMask = 0;
}

void KeyDetector::trackProvisionalScale() noexcept
{
    const int mode = provMinor != 0 ? scaleMinor : scaleMajor;
    const int mask = scaleMask (mode, provRoot);
    // The newest entry sits one slot behind the write index. An unchanged scale only renews its
    // time, so the eight slots hold changes rather than hops.
    auto& newest = history[(size_t) ((historyIndex + 7) % 8)];
    if (mask != newest.mask)
    {
        history[(size_t) historyIndex] = {mask, clock};
        historyIndex = (historyIndex + 1) % 8;
    }
    else
        newest.time = clock;

    // The present mask was just stored or renewed, so at least one entry counts. Notes in some but
    // not all scales of the last 8 seconds end up in any ^ common.
    int common = 0xFFF, any = 0;
    for (const auto& entry : history)
        if (entry.mask != 0 && clock - entry.time < 8.0)
        {
            common &= entry.mask;
            any |= entry.mask;
        }

    const int dominant = scaleMask (mode, provRoot + 7);
    const int subdominant = scaleMask (mode, provRoot + 5);
    provisionalMask = mask;
    // The scales a fifth up and down differ from this one by one note each way: for C major, F and
    // F sharp against G major, B and B flat against F major. These are marked uncertain along with
    // the notes that changed recently.
    uncertainMask = (mask ^ dominant) | (mask ^ subdominant) | (any ^ common);
}

} // namespace ostrel
