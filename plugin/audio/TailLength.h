#pragma once

// The raw parameter values and host tempo the tail depends on.
struct TailInputs
{
    float engMode = 0.0f, freeze = 0.0f, feedback = 30.0f;
    float rvbOn = 0.0f, rvbSize = 45.0f, rvbShimmer = 0.0f, rvbPre = 20.0f;
    float dlyOn = 0.0f, dlyTime = 3.0f, dlyFb = 30.0f, dlyWash = 0.0f;
    float bpm = 120.0f; // the last host tempo
};

// Seconds of sound that may follow silence at the input: at most 60, exactly 30 for a frozen vocoder.
double tailSeconds (const TailInputs&) noexcept;
