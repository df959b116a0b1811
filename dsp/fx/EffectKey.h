#pragma once

namespace ostrel
{
// The key the effects work in: root 0..11 (-1 none) and scale index 0..5.
struct EffectKey
{
    int root = -1;
    int scale = 0;
};

// Space effects: the detected key while following it (none until one is known), else the chosen key.
constexpr EffectKey spaceEffectKey (bool keyAuto, bool keyKnown, int detectedRoot, int detectedScale, int rootParam,
                                    int scaleParam) noexcept
{
    if (!keyAuto)
        return {rootParam, scaleParam};
    return keyKnown ? EffectKey{detectedRoot, detectedScale} : EffectKey{};
}

// Lead effects: the engine's root whenever it follows the key, confirmed or not, with the scale in use.
constexpr EffectKey leadEffectKey (bool keyAuto, int engineRoot, int engineScaleInUse, int rootParam) noexcept
{
    return {keyAuto ? engineRoot : rootParam, engineScaleInUse};
}
} // namespace ostrel
