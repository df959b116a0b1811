// One effect chain on a stereo buffer: the leveller first, then the slots in the active order.
#include "dsp/SoftClip.h"
#include "plugin/PluginProcessor.h"

void OstrelProcessor::runChain (float* left, float* right, int n, bool lead, ostrel::SpaceFX& space) noexcept
{
    // The lead and harmony chains share `activeChainOrder`; `lead` only decides which steps the
    // plan holds, so the harmony chain never reaches the `vocalFx` or lead delay branches.
    const auto plan = planChain (activeChainOrder, lead);
    space.runLeveller (left, right, n);

    for (int s = 0; s < plan.count; ++s)
    {
        const auto& step = plan.steps[(size_t) s];
        switch (step.kind)
        {
            case ChainStep::Kind::leadStage:
                if (! vocalFx.idle)
                    vocalFx.stage (step.stage, left, right, n);
                // The delay sits right after slot 0, wherever the order puts that slot, and runs
                // even while `vocalFx` is idle, so its line keeps filling.
                if (step.stage == 0)
                    leadLatencyDelay.process (left, right, n);
                break;
            case ChainStep::Kind::spaceStage:
                space.stage (step.stage, left, right, n);
                break;
            case ChainStep::Kind::softClip:
                // An idle `vocalFx` also skips the clip, leaving the lead unshaped here.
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
