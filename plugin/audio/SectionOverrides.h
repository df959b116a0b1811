#pragma once

#include "dsp/vocoder/EngineParams.h"

#include <juce_core/juce_core.h>

// The overrides the audio thread applied at its last successful look at the song map.
struct SectionOverrideCache
{
    int index = -1; // -1: no section
    int bands = 24;
    float release = 60.0f, sib = 35.0f, width = 40.0f, hold = 0.0f, smear = 0.0f, res = 55.0f, formant = 0.0f,
          morph = 0.0f;

    void capture (int sectionIndex, const ostrel::EngineParams&) noexcept;
    void applyTo (ostrel::EngineParams&) const noexcept;
};
