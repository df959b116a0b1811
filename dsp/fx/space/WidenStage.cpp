// Stage 3, widen, in mid/side: the side above 150 Hz is scaled by the width (below it never more
// than its own), and a side made from the mid at two short delays, band-limited to 300 Hz .. 9 kHz,
// adds spread. The mid is never touched, so the mono sum of the output is the input's.
#include "dsp/fx/space/SpaceFX.h"
#include "dsp/fx/space/StageMath.h"

namespace ostrel
{
void SpaceFX::clearWiden() noexcept
{
    widenRing.clear();
    widenPoleState = 0.0f;
    widenHighPass.clear();
    widenLowPass.clear();
}

void SpaceFX::widen (float* left, float* right, int n) noexcept
{
    const auto& p = *params;
    auto& fade = stageFade[3];
    if (!p.wdOn && fade <= 0.0f)
        return;
    if (fade <= 0.0f)
        clearWiden();

    const auto width = space::clampSetting (p.wdWidth, 0.0f, 200.0f) / 100.0f;
    const auto spread = space::percent (p.wdSpread) * 0.42f;
    const auto lowWidth = std::min (width, 1.0f);
    const auto pole = (float) widenPole;
    const auto far = (int) (0.0159 * sampleRate), near = (int) (0.0073 * sampleRate);

    space::runInsertStage (fade, p.wdOn, fadeStep, left, right, n,
                           [&] (float& l, float& r, int)
                           {
                               const auto mid = 0.5f * l + 0.5f * r, side = 0.5f * l - 0.5f * r;
                               const auto next = widenRing.writeIndex;
                               auto made = spread * (widenRing.at (next - far) - widenRing.at (next - near));
                               widenRing.push (mid * fade); // faded, so the made side starts smoothly
                               made = widenLowPass.process (widenHighPass.process (made));
                               widenPoleState += (side - widenPoleState) * pole;
                               const auto wide =
                                   widenPoleState * lowWidth + (side - widenPoleState) * width + made * width;
                               l = mid + wide;
                               r = mid - wide;
                           });

    widenHighPass.repair();
    widenLowPass.repair();
    space::keepFinite (widenPoleState, 0.0f);
}
} // namespace ostrel
