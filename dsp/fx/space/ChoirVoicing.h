#pragma once

namespace ostrel::space
{
// The phrase's pitch: the median of up to 64 values above 60 Hz, taken at an even stride over the n
// values; 0 when there is none.
float phrasePitch (const float* pitch, int n) noexcept;

// The window of the grains below for a phrase of the given period: 0.5 (1 + cos (pi k / half)) at
// window[k + half - 1] for k = 1 - half .. half - 1, half being the whole period (at least 1). Returns
// half, or 0 when that takes more than `capacity` values.
int fillGrainWindow (double period, float* window, int capacity) noexcept;

// Adds to left and right the n-sample phrase moved in pitch by ratio: grains two periods long with
// raised-cosine windows, cut at the phrase's own period and laid down every period / ratio samples,
// delayed by delay samples and weighted by gainLeft and gainRight. Before the phrase is silence.
// `window` holds room for `capacity` values of the grain window.
void addPitchedVoice (const float* phrase, int n, double period, double ratio, int delay, float gainLeft,
                      float gainRight, float* left, float* right, float* window, int capacity) noexcept;

// The grain of such a voice laid at `mark` (the marks run from 0 while below n + period), with the
// window fillGrainWindow made for the period; returns the number of samples it touched.
int addPitchedGrain (const float* phrase, int n, double period, double ratio, int delay, float gainLeft,
                     float gainRight, float* left, float* right, double mark, const float* window) noexcept;
} // namespace ostrel::space
