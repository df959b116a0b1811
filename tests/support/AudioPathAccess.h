/*
 * Opens one processor's audio path by binding references to its members, so a test reads and
 * writes the live state and not a snapshot. internals() builds the accessor on the spot, and the
 * methods forward to the path's own. Nothing here locks or owns anything: the processor must
 * outlive the accessor and every reference taken from it.
 */
#pragma once

#include "plugin/PluginProcessor.h"

namespace ostrel::test
{
// The audio path's private state and stages, for the tests that check them directly: a friend of
// AudioPath and of OstrelProcessor, whose audio path it opens.
struct AudioPathAccess
{
private:
    // Must stay the first member: members are initialised in declaration order, and all the
    // references below bind through it.
    AudioPath& path;

public:
    explicit AudioPathAccess (OstrelProcessor& processor) : path (processor.audioPath) {}

    ostrel::OstrelEngine& engine = path.engine;
    ostrel::VocalFX& vocalFx = path.vocalFx;
    ostrel::NaturalHarmony& naturalHarmony = path.naturalHarmony;
    ostrel::SpaceFX &spaceLead = path.spaceLead, &spaceHarmony = path.spaceHarmony;
    int& chunkSize = path.chunkSize;
    bool& sidechainIsCopy = path.sidechainIsCopy;
    double& expectedPpq = path.expectedPpq;
    std::uint64_t& activeChainOrder = path.activeChainOrder;
    float& chainFadeGain = path.chainFadeGain;
    SectionOverrideCache& sectionCache = path.sectionCache;
    // Each name in these lists needs its own &. Without it the member would be a copy, and a
    // test's writes would never reach the path.
    juce::AudioBuffer<float> &inputBuffer = path.inputBuffer, &leadBuffer = path.leadBuffer,
                             &engineBuffer = path.engineBuffer, &dryRing = path.dryRing, &dryDelayed = path.dryDelayed;
    juce::AudioBuffer<float>& engineDelayRing = path.engineDelayRing;
    std::vector<float> &pitchTrack = path.pitchTrack, &voiceGains = path.voiceGains, &harmonyL = path.harmonyL,
                       &harmonyR = path.harmonyR, &harmonyGain = path.harmonyGain, &nhOutL = path.nhOutL,
                       &nhOutR = path.nhOutR, &mainDryL = path.mainDryL, &mainDryR = path.mainDryR,
                       &alignedPitch = path.alignedPitch;
    float &modeMix = path.modeMix, &alignMix = path.alignMix, &bypassMix = path.bypassMix,
          &fadeInGain = path.fadeInGain, &bypassStep = path.bypassStep;
    int &muteCountdown = path.muteCountdown, &fadeInLength = path.fadeInLength, &measLastSlot = path.measLastSlot,
        &eoCount = path.eoCount;
    double &limiterGain = path.limiterGain, &limiterRelease = path.limiterRelease, &soloGain = path.soloGain,
           &eoGain = path.eoGain;
    ChainRecords& chainRecords = path.chainRecords;
    juce::LinearSmoothedValue<float> &inGainSmooth = path.inGainSmooth, &outGainSmooth = path.outGainSmooth,
                                     &mixSmooth = path.mixSmooth, &dryWetSmooth = path.dryWetSmooth;

    // Returns a set by value, which a test can change and hand to applySongSections; that one
    // takes it by reference, so the caller sees what the path does to it.
    ostrel::EngineParams engineParamsFromState() const noexcept { return path.engineParamsFromState(); }
    void applySongSections (ostrel::EngineParams& p, double ppq, bool playing) noexcept
    {
        path.applySongSections (p, ppq, playing);
    }
    void runChain (float* left, float* right, int n, bool lead, ostrel::SpaceFX& space) noexcept
    {
        path.runChain (left, right, n, lead, space);
    }
    int currentFxLatency() const noexcept { return path.currentFxLatency(); }
    // Tests stand in for the host's transport here.
    ostrel::PublishedValues& published() noexcept { return path.publishedValues; }
};

// A reference picked from the temporary, as in auto& e = internals (p).engine, stays valid after
// the statement, because it names the path's member and not the accessor's. An accessor can be
// copied but not assigned, as it has reference members.
inline AudioPathAccess internals (OstrelProcessor& processor)
{
    return AudioPathAccess (processor);
}
} // namespace ostrel::test

using ostrel::test::internals;
