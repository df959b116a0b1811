#pragma once

namespace ostrel::lead
{
// The tune stage's values for a chunk, from its settings (not written while the effects are idle).
struct TuneSettings
{
    double shiftRatio = 1.0;
    double formantRatio = 1.0;
    int shifterMode = 0; // 0 dry, 1 two-tap, 2 grain
    float pitchMixGain = 1.0f;
    float tuneAmount = 0.0f;
    float retuneSeconds = 0.0f;
    float retuneCoeff = 1.0f;
};
} // namespace ostrel::lead
