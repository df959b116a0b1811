/*
 * Chooses the notes of the harmony voices once per control tick and tunes their oscillators. tick
 * settles the key and sung pitch, updates the held note and its timing, then gathers chord tones,
 * all before the voices are visited in order. For each voice that is on, chooseNote goes from
 * interval to chord tone, arrangement, range and leap control, and decides on muting. Its result
 * joins the taken notes, so earlier voices influence later ones. The held note, previous notes and
 * last targets persist between ticks to keep the harmony steady.
 */
#include "dsp/harmony/HarmonyVoices.h"

#include "dsp/analysis/ChordTypes.h"
#include "dsp/analysis/Scales.h"
#include "dsp/core/DspMath.h"
#include "dsp/core/PitchClass.h"
#include "dsp/harmony/HarmonyNotes.h"
#include "dsp/vocoder/EngineChoices.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace ostrel
{
namespace
{
constexpr int kLowestNote = 40, kHighestNote = 84;

constexpr int sign (int x) noexcept
{
    return (x > 0) - (x < 0);
}

// Intervals above the sung note a voice should not hold on to: unison, seconds, tritone, sevenths.
constexpr bool isWeakInterval (int interval) noexcept
{
    return interval == 0 || interval == 1 || interval == 2 || interval == 6 || interval == 10 || interval == 11;
}

// The tones a voice may be pulled onto, and where they come from (harmSrc).
int chordTonesFor (const HarmonyInputs& in, const EngineParams& params, ChordTones& tones) noexcept
{
    // The result names the source: 0 for none, 1 for a followed chord, 2 for held MIDI notes. A
    // chord below 0.4 confidence gives way to the held notes.
    if (params.hMode != harmonyMode::chords)
        return 0;

    if (in.chordFollowed && in.chordConf >= 0.4f)
    {
        const auto& chord = kChords[(size_t) std::clamp (in.chordType, 0, (int) kChords.size() - 1)];
        for (int i = 0; i < chord.count; ++i)
            tones.add (in.chordRoot + chord.intervals[(size_t) i]);
        return 1;
    }

    for (const int note : in.heldMidiNotes)
        if (note >= 0)
            tones.add (note);
    return tones.count > 0 ? 2 : 0;
}

// "Soul / R&B": a triad gains its seventh, and every chord its ninth.
void extendForSoul (ChordTones& tones, const HarmonyKey& key) noexcept
{
    if (tones.count < 3 || tones.count > 6)
        return;

    const int t0 = tones.pc[0];
    if (tones.count == 3)
    {
        const bool minorThird = pitchClass (tones.pc[1] - t0) == 3;
        // The major seventh needs support from the key. For tones 0, 4, 7 the seventh is 11 in G
        // major but 10 in F major; a minor third gets 10 in either.
        const bool majorSeventh = key.present && !minorThird && scaleHasPc (key.scale, key.root, t0 + 11);
        tones.add (t0 + (majorSeventh ? 11 : 10));
    }
    if (tones.count <= 7)
        tones.add (t0 + 2);
}

// "Tight Pop": wide intervals fold an octave toward the sung note, within the interval's own size.
int foldTight (int c, int held, int plain) noexcept
{
    // From 16 semitones above the held note, c folds to 4 above. Exact octaves are left alone.
    for (int budget = std::abs (plain - held); std::abs (c - held) >= 10 && pitchClass (c - held) != 0 && budget > 0;
         budget -= 12)
        c += c > held ? -12 : 12;
    return c;
}

int keepInRange (int c) noexcept
{
    // Moving by octaves keeps the pitch class, and the range is wider than an octave, so the
    // second loop cannot push a note past the top.
    while (c > kHighestNote)
        c -= 12;
    while (c < kLowestNote)
        c += 12;
    return c;
}
} // namespace

bool HarmonyKey::allows (int note) const noexcept
{
    return !present || scaleHasPc (scale, root, note);
}

// Holds what the voices share during one tick. taken and voicesOnBefore change from voice to
// voice, so the order of the voices matters. params is a reference, valid only as long as the
// caller's object.
struct HarmonyVoices::Tick
{
    Tick (const EngineParams& p, const HarmonyKey& k) noexcept
        : params (p)
        , key (k)
    {
    }

    const EngineParams& params;
    HarmonyKey key;
    ChordTones tones;
    int harmSrc = 0;
    int arrange = 0;
    float sung = 0.0f; // fractional sung note
    bool fresh = false;
    int uncertainMask = 0;
    float chordConf = 0.0f;
    int voicesOnBefore = 0; // k of the voice being chosen
    TakenNotes taken;
    double sampleRate = 48000.0;
    float glide = 0.0f;
};

HarmonyKey HarmonyVoices::keyFor (const HarmonyInputs& in, const EngineParams& params) noexcept
{
    if (params.keyAuto && !in.keyKnown)
    {
        // The provisional key is used only in automatic mode while no key is known; its last flag
        // later lets chooseNote step off doubtful notes.
        if (in.provRoot >= 0)
            return {pitchClass (in.provRoot), in.provMinor ? scaleMinor : scaleMajor, true, true};
        return {in.rootUse, in.scaleUse, false, false};
    }
    return {in.rootUse, in.scaleUse, true, false};
}

void HarmonyVoices::reset() noexcept
{
    heldNote = lastHeldNote = -1;
    noteTime = noteChangeRate = 0.0f;
    busy = false;
    // A target of -1 turns leap control off until the voice has chosen a note again.
    lastTarget.fill (-1);
    lastSungHz = 0.0f;
    for (auto& v : voices)
        v.note = -1;
}

void HarmonyVoices::followHeldNote (float sung, const HarmonyKey& key, bool fresh) noexcept
{
    const auto nearest = [&] (float note)
    { return key.present ? (int) snapToScale (note, key.root, key.scale) : (int) std::lround (note); };

    if (fresh || heldNote < 0)
    {
        heldNote = nearest (sung);
        return;
    }

    // The key may have changed under a held note, so it is snapped before being compared with the
    // new candidate.
    if (!key.allows (heldNote))
        heldNote = (int) snapToScale ((float) heldNote, key.root, key.scale);
    const int candidate = nearest (sung);
    // The 0.3 margin stops flicker between neighbours: from a held 60, the pitch must pass 60.65
    // before 61 takes over.
    if (candidate != heldNote && std::abs (sung - (float) heldNote) > std::abs (sung - (float) candidate) + 0.3f)
        heldNote = candidate;
}

void HarmonyVoices::followTiming (bool fresh, double sampleRate) noexcept
{
    if (fresh)
    {
        noteTime = 0.0f;
        noteChangeRate *= 0.5f;
    }
    // Relies on followHeldNote having run earlier in the same tick.
    if (heldNote != lastHeldNote)
    {
        lastHeldNote = heldNote;
        noteChangeRate += 1.0f;
        noteTime = 0.0f;
    }
    noteTime += (float) (tickLength / sampleRate);
    // Each change adds 1 and the sum decays with a time constant of one second, so it roughly
    // follows the note changes per second.
    noteChangeRate *= (float) std::exp (-tickLength / sampleRate);
    // Separate thresholds for entering and leaving keep busy from toggling around a single value.
    busy = busy ? noteChangeRate > 3.0f : noteChangeRate > 4.5f;
}

void HarmonyVoices::tick (const HarmonyInputs& in, const EngineParams& params, double sampleRate,
                          HarmonyOutputs& out) noexcept
{
    Tick t (params, keyFor (in, params));
    t.fresh = in.freshPitch;
    t.sampleRate = sampleRate;
    t.arrange = std::clamp (params.arrange, arrangement::asSet, arrangement::minimal);
    t.uncertainMask = in.uncertainMask;
    t.chordConf = in.chordConf;

    // A moment without pitch (a breath, a consonant) keeps the last sung pitch rather than reading as 40 Hz.
    const auto heard = std::isfinite (in.heldPitchHz) && in.heldPitchHz > 0.0f ? in.heldPitchHz : lastSungHz;
    lastSungHz = heard;
    t.sung = (float) noteOf (std::max (heard, 40.0f));

    followHeldNote (t.sung, t.key, t.fresh);
    followTiming (t.fresh, sampleRate);

    t.harmSrc = chordTonesFor (in, params, t.tones);
    out.harmSrc = t.harmSrc;
    if (t.arrange == arrangement::soulRnB && t.harmSrc != 0)
        extendForSoul (t.tones, t.key);

    // These smoothers advance once per tick rather than once per sample, hence the division by
    // tickLength. The extra 2 ms keep the glide time above zero.
    const auto ampK = (float) onePole (0.08 / tickLength, sampleRate);
    t.glide = (float) onePole ((params.hGlide / 1000.0 + 0.002) / tickLength, sampleRate);

    for (int v = 0; v < numVoices; ++v)
    {
        const auto i = (size_t) v;
        auto& voice = voices[i];
        const auto& settings = params.voices[i];
        if (!settings.on)
        {
            voice.saw1.increment = voice.saw2.increment = 0.0;
            // Forgetting the note means a voice switched on again has no previous note to hold on
            // to.
            voice.note = -1;
            out.note[i] = -1;
            out.active[i] = false;
            continue;
        }

        bool ok = true;
        const int c = chooseNote (v, t, ok);
        ++t.voicesOnBefore;

        voice.note = c;
        // A muted voice is still recorded here and still tuned below, so it keeps its place and
        // pitch while its amplitude fades.
        t.taken.add (c);
        out.note[i] = ok ? c : -1;
        // Measured from the fractional pitch, so it also corrects the singer's tuning: 60.3 to 64
        // is a shift of 3.7.
        out.shift[i] = (float) c - t.sung;
        out.active[i] = ok;
        voice.amp += ((ok ? 1.0f : 0.0f) - voice.amp) * ampK;

        tuneOscillators (v, settings, t);
    }
}

int HarmonyVoices::chooseNote (int v, const Tick& t, bool& ok) noexcept
{
    const auto i = (size_t) v;
    const int held = heldNote;
    const int k = t.voicesOnBefore;

    int choice = t.params.voices[i].interval;
    if (t.arrange == arrangement::electronic)
        choice = kQuartal[(size_t) std::clamp (choice, 0, kIntervalChoices - 1)];
    const int n = harmonyNote (held, choice, t.key.root, t.key.scale, t.key.present, ok);
    const int prev = t.fresh ? -1 : voices[i].note;

    // Chord tones.
    int c = n;
    if (t.harmSrc != 0)
    {
        // Unisons and octaves of the held note are not pulled onto chord tones.
        if (n != held && pitchClass (n - held) != 0 && t.tones.count > 0)
        {
            // A song chord followed with little confidence keeps an eye on the key.
            const bool weighKey = t.harmSrc == 1 && t.key.present && t.chordConf < 0.75f;
            const int keyRoot = weighKey ? t.key.root : -1;
            const int previousVoice = t.arrange == arrangement::gospel ? -1 : prev;
            const ChordToneSearch search{t.tones, t.taken, held, n, previousVoice, keyRoot, t.key.scale};
            c = chordHarmonyNote (search, prev);
        }
        // Chord tones settle what the key could not, so a choice that needs a key counts as usable
        // here.
        ok = true;
    }

    // Arrangement.
    switch (t.arrange)
    {
    case arrangement::tightPop:
        c = foldTight (c, held, n);
        break;
    case arrangement::gospel:
        // Every second active voice drops an octave, unless that would land it exactly on the held
        // note.
        if (k % 2 == 1 && n > held && c >= 55 && c - 12 != held)
            c -= 12;
        break;
    case arrangement::cinematic:
        if (n != held)
        {
            // The limits 72 and 52 keep the moved note within 40 to 84, so keepInRange does not
            // undo the spread.
            if (k % 3 == 1 && c <= 72)
                c += 12;
            else if (k % 3 == 2 && c >= 52)
                c -= 12;
            // The previous note must still belong to the current chord, or to the key when there
            // is no chord.
            const bool prevValid = t.harmSrc != 0 ? t.tones.contains (prev) : t.key.allows (prev);
            if (prev >= 0 && prev != c && prevValid && !isWeakInterval (pitchClass (prev - held)) &&
                std::abs (prev - c) <= 9)
                c = prev;
        }
        break;
    default:
        break;
    }

    c = keepInRange (c);

    // Leap control: an octave jump that lands nearer the last target, on the same side of the sung note.
    const int s = sign (n - held);
    const int last = lastTarget[i];
    if (!t.fresh && last >= 0 && std::abs (c - last) >= 10)
    {
        const auto better = [&] (int x) { return std::abs (x - last) < std::abs (c - last) && sign (x - held) == s; };
        // With the last target at 62 and the held note at 55, a c of 72 drops to 60, closer and
        // still above the held note.
        if (c >= 52 && c <= 96 && better (c - 12))
            c -= 12;
        else if (c >= 28 && c <= 72 && better (c + 12))
            c += 12;
    }

    // Muting while the singer is busy.
    if (busy && (t.arrange >= arrangement::minimal || k >= 2))
        ok = false;
    if (t.arrange == arrangement::minimal && noteTime < 0.3f)
        ok = false;
    if (t.params.hBalGate && busy && noteTime < 0.12f)
        ok = false;
    // Stored before the provisional step below, so that detour does not steer the next tick's leap
    // control.
    lastTarget[i] = c;

    // Provisional key: step off pitch classes the key detector is still unsure of.
    const auto uncertain = [&] (int x) { return ((t.uncertainMask >> pitchClass (x)) & 1) != 0; };
    if (t.key.provisional && t.harmSrc != 2 && uncertain (c))
    {
        bool moved = false;
        // Tries the nearest steps first, downward before upward.
        for (const int d : {-1, 1, -2, 2})
        {
            const int x = c + d;
            // A replacement stays on its side of the held note and at least 3 semitones away. A
            // voice in unison with it can move by 2 at most, so it is muted instead.
            if (!uncertain (x) && t.key.allows (x) && (x <= held) == (c <= held) && std::abs (x - held) >= 3 &&
                t.taken.occurrences (x) == 0)
            {
                c = x;
                moved = true;
                break;
            }
        }
        if (!moved)
            ok = false;
    }
    return c;
}

void HarmonyVoices::tuneOscillators (int v, const VoiceParams& settings, const Tick& t) noexcept
{
    auto& voice = voices[(size_t) v];
    const auto target = (float) voice.note;
    // Fresh pitch jumps straight to the note; otherwise the pitch glides from where it was.
    voice.pitch = t.fresh ? target : voice.pitch + (target - voice.pitch) * t.glide;

    // Each voice drifts at its own rate, 0.13 Hz for the first and 0.20 Hz for the second, so they
    // do not waver together.
    voice.lfoPhase += (float) (2.0 * std::numbers::pi * (0.13 + 0.07 * v) * tickLength / t.sampleRate);
    if (voice.lfoPhase > 2.0f * std::numbers::pi_v<float>)
        voice.lfoPhase -= 2.0f * std::numbers::pi_v<float>;

    // In cents: a drift of 100 swings by 12 either way, and a detune of 10 puts the saws 5 below
    // and 5 above.
    const double offsetCents = std::sin (voice.lfoPhase) * settings.drift * 0.12;
    const double halfDetune = settings.detune / 2.0;
    voice.saw1.increment = noteIncrement (voice.pitch + (offsetCents - halfDetune) / 100.0, t.sampleRate);
    voice.saw2.increment = noteIncrement (voice.pitch + (offsetCents + halfDetune) / 100.0, t.sampleRate);
}

} // namespace ostrel
