#pragma once

namespace ostrel
{
// A whole-semitone shift of note moved so that the shifted note stays in the scale on root: shifts by
// whole octaves and notes outside the scale keep their shift; otherwise the nearest in-scale target is
// taken, a one-semitone move toward the smaller interval first.
float inKeyShift (float note, float shift, int root, int scale) noexcept;
} // namespace ostrel
