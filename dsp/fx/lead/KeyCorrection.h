#pragma once

namespace ostrel
{
// Distance in semitones from note to the nearest note of the scale on root; of two equally near notes
// the lower wins.
float correctionTo (float note, int root, int scale) noexcept;

// The whole-semitone shift, moved by one or two semitones where needed so that the shifted note stays
// in the scale. Octave shifts, and notes sung outside the scale, keep their shift.
float inKeyShift (float note, float shift, int root, int scale) noexcept;
} // namespace ostrel
