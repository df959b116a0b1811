// One effect chain on a stereo buffer (the leveller first, then the slots in the active order), and the
// fade around a change of that order.
#include "dsp/core/SoftClip.h"
#include "plugin/audio/AudioPath.h"
#include "plugin/audio/ChainPlan.h"

void AudioPath::runChain (float* left, float* right, int n, bool lead, ostrel::SpaceFX& space) noexcept
{
    using Kind = ostrel::ChainStep::Kind;
    const auto plan = ostrel::planChain (activeChainOrder, lead);
    space.runLeveller (left, right, n);

    for (int s = 0; s < plan.count; ++s)
    {
        const auto& step = plan.steps[(size_t) s];
        switch (step.kind)
        {
            case Kind::leadStage:
                if (! vocalFx.idle)
                    vocalFx.stage (step.stage, left, right, n);
                break;
            case Kind::spaceStage:
                space.stage (step.stage, left, right, n);
                break;
            case Kind::softClip:
                if (! vocalFx.idle)
                    for (int i = 0; i < n; ++i)
                    {
                        left[i] = ostrel::softClip (left[i]);
                        right[i] = ostrel::softClip (right[i]);
                    }
                break;
        }
    }

    space.trackTails (n);
}

// The output fades out over 5 ms, the chain switches to the requested order at silence and fades back in.
void AudioPath::fadeOrderChange (int n) noexcept
{
    const auto requested = sessionState.requestedChainOrder();
    if (requested == activeChainOrder && chainFadeGain >= 1.0f)
        return;

    const auto step = (float) (1.0 / (0.005 * sampleRateOrDefault()));
    const bool changing = requested != activeChainOrder;
    auto* left = engineBuffer.getWritePointer (0);
    auto* right = engineBuffer.getWritePointer (1);
    for (int i = 0; i < n; ++i)
    {
        chainFadeGain = changing ? juce::jmax (0.0f, chainFadeGain - step) : juce::jmin (1.0f, chainFadeGain + step);
        left[i] *= chainFadeGain;
        right[i] *= chainFadeGain;
    }

    if (changing && chainFadeGain <= 0.0f)
        activeChainOrder = requested;
}
