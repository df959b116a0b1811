#pragma once

// Whether a sidechain only carries a copy of the voice, judged over one chunk of n samples.
// A silent sidechain keeps the previous judgement; a silent voice with a sounding sidechain clears it.
bool judgeSidechainCopy (const float* voice, const float* song, int n, bool previous) noexcept;
