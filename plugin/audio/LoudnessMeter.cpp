// The harmony loudness of a compare slot: the mean square of the rendered harmonies over the chunks
// loud enough to count, since the slot was asked for.
#include "plugin/audio/AudioPath.h"

#include <cmath>

void AudioPath::measureHarmonyLoudness (int n) noexcept
{
    const auto slot = pathRequests.measSlotRequest.load();
    if (slot != measLastSlot)
    {
        measLastSlot = slot;
        measEnergy = measSamples = 0.0;
        publishedValues.measDb.store (-100.0f);
        publishedValues.measSec.store (0.0f);
        publishedValues.measSlot.store (slot);
    }
    if (n <= 0 || slot < 0)
        return;

    double sum = 0.0;
    for (size_t i = 0; i < (size_t) n; ++i)
        sum += (double) nhOutL[i] * nhOutL[i] + (double) nhOutR[i] * nhOutR[i];
    const auto meanSquare = sum / (2.0 * n);
    if (meanSquare < 1.0e-7)
        return;

    measEnergy += meanSquare * n;
    measSamples += n;
    publishedValues.measDb.store ((float) (10.0 * std::log10 (measEnergy / measSamples + 1.0e-12)));
    publishedValues.measSec.store ((float) (measSamples / sampleRateOrDefault()));
    publishedValues.measSlot.store (slot);
}
