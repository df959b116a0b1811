#pragma once

namespace ostrel::space
{
// The phrase's pitch: the median of up to 64 values above 60 Hz, taken at an even stride over the n
// values; 0 when there is none.
float phrasePitch (const float* pitch, int n) noexcept;

// Adds to left and right the n-sample phrase moved in pitch by ratio: grains two periods long with
// raised-cosine windows, cut at the phrase's own period and laid down every period / ratio samples,
// delayed by delay samples and weighted by gainLeft and gainRight. Before the phrase is silence.
void addPitchedVoice (const float* phrase, int n, double period, double ratio, int delay, float gainLeft,
                      float gainRight, float* left, float* right) noexcept;

// The grain of such a voice laid at `mark` (the marks run from 0 while below n + period); returns the
// number of samples it touched.
int addPitchedGrain (const float* phrase, int n, double period, double ratio, int delay, float gainLeft,
                     float gainRight, float* left, float* right, double mark) noexcept;
} // namespace ostrel::space
