#pragma once

#include "dsp/core/WhiteNoise.h"
#include "dsp/vocoder/EngineOutputStage.h"
#include "dsp/vocoder/EngineParams.h"

namespace ostrel
{

// The era's colour of the vocoder output: saturation and hiss ("Analog Bank", "Retro 78", "Robot"),
// telephone band and crushing ("Lo-fi Radio") or a short modulated stereo delay ("Space"); the other
// eras pass the signal unchanged. carrierNoise is the carrier's noise value of the sample period;
// noise gives the further values an era needs.
void colourByEra (EngineOutputStage& stage, const EngineParams& p, float carrierNoise, WhiteNoise& noise,
                  double sampleRate, float& left, float& right) noexcept;

} // namespace ostrel
