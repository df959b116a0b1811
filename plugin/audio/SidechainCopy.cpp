/*
 * Compares the two signals by normalised correlation, so level does not matter: a copy at half the
 * volume still gives 1, while an inverted copy gives -1 and is not taken for one.
 */
#include "plugin/audio/SidechainCopy.h"

#include <cmath>

bool judgeSidechainCopy (const float* voice, const float* song, int n, bool previous) noexcept
{
    double voiceEnergy = 0.0, songEnergy = 0.0, cross = 0.0;
    for (int i = 0; i < n; ++i)
    {
        const double v = voice[i], s = song[i];
        voiceEnergy += v * v;
        songEnergy += s * s;
        cross += v * s;
    }

    // The limit grows with n, so it stands for a mean square of 1e-9 at any chunk length.
    const auto threshold = 1e-9 * n;
    if (voiceEnergy > threshold && songEnergy > threshold)
        return cross / std::sqrt (voiceEnergy * songEnergy) > 0.995;
    if (songEnergy > threshold)
        return false;
    return previous;
}
