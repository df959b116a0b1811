/*
 * Adds stereo width to a block in place, working on mid and side while the stage is on or still
 * fading out. Each sample first reads two older mids from the ring, then pushes the current one,
 * and their band-limited difference joins the scaled side. Ring, pole and filters carry over
 * between blocks, and the filters and pole are repaired once a block ends.
 */
#include "dsp/fx/space/WidenStage.h"

#include "dsp/fx/space/StageMath.h"

namespace ostrel::space
{
void WidenStage::clear() noexcept
{
    ring.clear();
    poleState = 0.0f;
    highPass.clear();
    lowPass.clear();
}

void WidenStage::process (const SpaceChunk& chunk, float* left, float* right, int n) noexcept
{
    const auto& p = *chunk.params;
    if (!p.wdOn && fade <= 0.0f)
        return;
    if (fade <= 0.0f)
        clear();

    const auto width = clampSetting (p.wdWidth, 0.0f, 200.0f) / 100.0f;
    const auto spread = percent (p.wdSpread) * 0.42f;
    const auto lowWidth = std::min (width, 1.0f);
    const auto poleCoef = (float) pole;
    const auto far = (int) (0.0159 * sampleRate), near = (int) (0.0073 * sampleRate);

    runInsertStage (fade, p.wdOn, chunk.fadeStep, left, right, n,
                    [&] (float& l, float& r, int)
                    {
                        const auto mid = 0.5f * l + 0.5f * r, side = 0.5f * l - 0.5f * r;
                        const auto next = ring.writeIndex;
                        auto made = spread * (ring.at (next - far) - ring.at (next - near));
                        ring.push (mid * fade); // faded, so the made side starts smoothly
                        made = lowPass.process (highPass.process (made));
                        poleState += (side - poleState) * poleCoef;
                        // At 150% width the low side keeps gain 1 and the rest gets 1.5; at 0%
                        // every term is zero.
                        const auto wide = poleState * lowWidth + (side - poleState) * width + made * width;
                        l = mid + wide;
                        r = mid - wide;
                    });

    highPass.repair();
    lowPass.repair();
    keepFinite (poleState, 0.0f);
}
} // namespace ostrel::space
