#pragma once

namespace ostrel
{

// One harmony voice as the engine reads it.
struct VoiceParams
{
    bool on = false;
    int interval = 5; // index 0..13 of "-2 oct" .. "+2 oct"; 5 is unison
    float level = 80.0f; // 0..100
    float detune = 8.0f; // cents
    float pan = 0.0f; // -100..100
    float drift = 20.0f; // 0..100
};

// The engine's parameters, filled once per chunk by the audio path and read by the engine.
// The member initialisers are the record's defaults; the engine clamps on reading (EngineParamLimits.h).
struct EngineParams
{
    static constexpr int numLanes = 4;
    static constexpr int numVoices = 8;

    int bandMode = 0; // "Key-locked", "Classic even", "Hybrid"
    int root = 5;
    int scale = 0;
    int bands = 24;
    bool keyAuto = true;
    int keyHold = 1;
    float range = 6.0f; // octaves
    float res = 55.0f; // %
    float formant = 0.0f; // semitones
    float sib = 35.0f; // %
    float release = 60.0f; // ms
    float width = 40.0f; // %
    int carrier[numLanes] { 2, 4, 6, 0 };
    float level[numLanes] { 80.0f, 70.0f, 60.0f, 50.0f }; // %
    float sens[numLanes] { 60.0f, 60.0f, 60.0f, 60.0f }; // %
    float follow = 70.0f;
    float blend = 100.0f;
    float bright = 50.0f;
    float detune = 12.0f; // cents
    int voicing = 0;
    bool seqOn = false;
    int seqRate = 1;
    int seqSteps = 16;
    float swing = 0.0f;
    float seqDepth = 80.0f;
    float glide = 25.0f;
    float morph = 0.0f;
    float guard = 70.0f;
    float smear = 0.0f;
    float consEcho = 50.0f;
    float hold = 0.0f;
    float feedback = 30.0f;
    int echoTime = 3;
    bool freeze = false;
    bool padMode = false;
    int era = 1;
    float drift = 20.0f;
    float noise = 5.0f;
    float bwidth = 100.0f;
    float drive = 20.0f;
    VoiceParams voices[numVoices] {};
    float hGlide = 30.0f; // ms
    int hMode = 1; // "Key", "Chords"
    int arrange = 0;
    bool hBalGate = false;
};

static_assert (sizeof (EngineParams) == 400, "EngineParams is a fixed 400-byte record");

// The host's transport as the engine sees it for one call.
struct Transport
{
    double bpm = 120.0;
    double ppq = 0.0; // position in quarter notes
    int beatsPerBar = 4;
    bool playing = false;
};

} // namespace ostrel
