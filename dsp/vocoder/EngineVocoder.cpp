// The engine's per-sample vocoder: carriers, the control tick, the bands and the output stage.
#include "dsp/vocoder/OstrelEngine.h"

#include "dsp/core/VectorKernels.h"
#include "dsp/vocoder/EngineChoices.h"
#include "dsp/vocoder/EraColour.h"

namespace ostrel
{
namespace
{
// Level of the sibilance pass-through: louder for the eras with an open top, and mostly while sibilant.
float sibilanceGain (const EngineParams& p, float sibilantGate) noexcept
{
    const float eraGain = p.era == era::talkbox || p.era == era::whisper ? 1.6f : 1.0f;
    return p.sib / 100.0f * 0.8f * eraGain * (0.25f + 0.75f * sibilantGate);
}
} // namespace

// Stage 3.5: lane weights, carriers, harmony notes and band gains, band synthesis and the output stage.
void OstrelEngine::synthesise (float voice, const EngineParams& params, float& outL, float& outR)
{
    analysis.classes.followLanes();
    if (!synthesisNeeded)
    {
        followBandsOnly (voice, params);
        outL = outR = 0.0f;
        return;
    }
    if (synthesisPaused)
        resumeSynthesis();

    const auto carrier = carrierSample (params);

    if (controlCounter == 0)
        controlTick (params);
    controlCounter = (controlCounter + 1) % controlTickLength;

    outputStage.followCarrier (carrier.left, carrier.right, callConstants.k50ms);
    const BandCarrier bandCarrier { carrier.left, carrier.right, carrier.stereo, outputStage.floorL(),
                                    outputStage.floorR() };
    const auto sum =
        kernels->synthesiseBands (bands, bandsInUse, voice, bandCarrier, {callConstants.k12ms, callConstants.k200ms});
    outputStage.matchLevel (voice, sum.left, sum.right, params.freeze);

    const float makeup = outputStage.makeupGain;
    float left = 0.0f, right = 0.0f;
    if (laneUse.freezeFromMidi)
    {
        left = sum.left * makeup * carrier.midiGate;
        right = sum.right * makeup * carrier.midiGate;
    }
    else
    {
        const float sibilance = carrierFilters.sibilance[1].process (carrierFilters.sibilance[0].process (voice))
                              * sibilanceGain (params, analysis.classes.laneGate[classSibilant]);
        const float added = carrier.direct + sibilance;
        left = sum.left * carrier.gateSum * makeup + added;
        right = sum.right * carrier.gateSum * makeup + added;
    }

    colourByEra (outputStage, params, carrier.noise, noise, sampleRate, left, right);

    if (params.bwidth < 99.5f)
    {
        left = carrierFilters.bandwidthL.process (left);
        right = carrierFilters.bandwidthR.process (right);
    }

    outL = left;
    outR = right;
}

// While nothing hears the synthesis: what the rest of the plug-in reads of this stage goes on (the
// MIDI key levels choose the slots of new keys, the control tick makes the harmony notes and band
// levels), and the bands' voice side keeps their envelopes current.
void OstrelEngine::followBandsOnly (float voice, const EngineParams& params)
{
    synthesisPaused = true;
    if (laneUse.midiKeysNeeded)
    {
        float gate = 0.0f;
        midiKeysSample (gate);
    }
    if (controlCounter == 0)
        controlTick (params);
    controlCounter = (controlCounter + 1) % controlTickLength;
    kernels->followBands (bands, bandsInUse, voice);
}

// The synthesis starts again from silence: nothing of what it played before the pause comes back
// (drums, lane samples, the filters' and the "Space" era's memory); the carrier levels and the make-up
// gain carry on from where they were.
void OstrelEngine::resumeSynthesis() noexcept
{
    synthesisPaused = false;
    drums.reset();
    laneSamples.setAllIdle();
    bands.clearSynthesis (bandsInUse);
    carrierFilters.clearStates();
    for (auto* filter : {&hiHatFilters[0], &hiHatFilters[1], &shakerFilter})
        filter->clear();
    outputStage.clearEraState();
}

} // namespace ostrel
