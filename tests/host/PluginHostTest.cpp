// Loads the built VST3 and LV2 bundles through JUCE's plug-in hosting, as a DAW would, and holds
// what the host sees against the processor the library builds.
#include "plugin/PluginProcessor.h"
#include "tests/support/JuceTestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <ostream>
#include <memory>

namespace
{
// Each test runs once for every row of the bundle table, with the row deciding both the file to
// load and the build of the in-process processor it is compared with. The fixture registers the
// formats, finds the row's bundle and hands out a fresh instance on each request. Expected values
// start as plain values from the reference processor and are mapped to what the row's format shows
// a host, so VST3 and LV2 share the same checks. Parameters are matched by display name wherever
// order cannot be relied on.
struct Bundle
{
    const char* format;
    const char* path;
    Deliverable build;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct. Without it a failing case would be printed as the raw bytes of its pointers.
void PrintTo (const Bundle& bundle, std::ostream* os)
{
    *os << bundle.format << " " << bundle.path;
}

const Bundle kBundles[] {
    { "VST3", OSTREL_VST3_AUDIO, Deliverable::audioEffect },
    { "VST3", OSTREL_VST3_MIDI, Deliverable::midi },
    { "LV2", OSTREL_LV2_AUDIO, Deliverable::audioEffect },
    { "LV2", OSTREL_LV2_MIDI, Deliverable::midi },
};

// Loading, preparing, the test tone and the reference processor share these two values, which
// keeps the latency comparison like for like.
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;

class PluginHost : public ::testing::TestWithParam<Bundle>
{
protected:
    void SetUp() override
    {
        formats.addFormat (new juce::VST3PluginFormat());
        formats.addFormat (new juce::LV2PluginFormat());
    }

    // Makes a new, independent instance on each call, and null when the format is not registered
    // or the scan finds nothing, so callers assert on the result before using it. An error from
    // the creation itself is also recorded here as a test failure, with JUCE's message.
    std::unique_ptr<juce::AudioPluginInstance> load()
    {
        auto* format = findFormat();
        if (format == nullptr)
            return nullptr;

        juce::OwnedArray<juce::PluginDescription> found;
        format->findAllTypesForFile (found, identifierFor (*format));
        if (found.isEmpty())
            return nullptr;

        juce::String error;
        auto instance = formats.createPluginInstance (*found[0], kRate, kBlock, error);
        EXPECT_TRUE (error.isEmpty()) << error;
        return instance;
    }

    // VST3 bundles are named by their absolute path. For LV2 the first URI found is taken, so the
    // bundle is expected to be the only plug-in in its folder.
    juce::String identifierFor (juce::AudioPluginFormat& format) const
    {
        const juce::File bundle (juce::File (GetParam().path).getFullPathName());
        if (isVst3())
            return bundle.getFullPathName();

        // JUCE's LV2 host names a plug-in by its URI, found by searching the folder that holds the bundle.
        for (auto& uri : format.searchPathsForPlugins (juce::FileSearchPath (bundle.getParentDirectory().getFullPathName()),
                                                       false))
            return uri;
        return {};
    }

    juce::AudioPluginFormat* findFormat()
    {
        for (auto* format : formats.getFormats())
            if (format->getName() == GetParam().format)
                return format;
        return nullptr;
    }

    // The comparison goes through juce::String because comparing two char pointers would compare
    // addresses, not text.
    bool isVst3() const { return juce::String (GetParam().format) == "VST3"; }

    // The normalised value a host sees for a plain value: VST3 carries the parameter's own (skewed)
    // mapping, while LV2 carries plain values, which JUCE's host maps linearly onto 0..1.
    float hostNormalised (const juce::RangedAudioParameter& param, float plain) const
    {
        if (isVst3())
            return param.convertTo0to1 (plain);
        // The skew is left out on purpose: on a range of 0 to 100 in whole steps, plain 25 gives
        // 0.25 here however the parameter is skewed. Snapping comes first, as the parameter can
        // only hold legal values.
        const auto& range = param.getNormalisableRange();
        return (range.snapToLegalValue (plain) - range.start) / (range.end - range.start);
    }

    // getDefaultValue() is normalised with the parameter's own mapping, so it goes back to a plain
    // value before the host's mapping is applied. For a skewed parameter on LV2 the two numbers
    // differ.
    float hostDefault (const juce::RangedAudioParameter& param) const
    {
        return hostNormalised (param, param.convertFrom0to1 (param.getDefaultValue()));
    }

    // The pointers belong to the plug-in, so the map must not outlive it. If two parameters shared
    // a name, the later one would replace the earlier.
    static std::map<juce::String, juce::AudioProcessorParameter*> hostedByName (juce::AudioPluginInstance& plugin)
    {
        std::map<juce::String, juce::AudioProcessorParameter*> map;
        for (auto* p : plugin.getParameters())
            map[p->getName (100)] = p;
        return map;
    }

    static void processSilence (juce::AudioPluginInstance& plugin, int blocks)
    {
        // processBlock works in place, so the buffer needs room for the wider of the two sides. It
        // is cleared before each block because the previous output is still in it.
        juce::AudioBuffer<float> buffer (juce::jmax (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels()),
                                         kBlock);
        juce::MidiBuffer midi;
        for (int i = 0; i < blocks; ++i)
        {
            buffer.clear();
            plugin.processBlock (buffer, midi);
        }
    }

    static void prepareStereo (juce::AudioPluginInstance& plugin)
    {
        // The buses are enabled before preparing, so that the plug-in is prepared with the
        // sidechain's channels counted in.
        plugin.enableAllBuses();
        plugin.prepareToPlay (kRate, kBlock);
    }

    // Members are built from top to bottom and destroyed in reverse, so JUCE is running before the
    // formats and the reference processor exist and until both are gone.
    ostrel::test::JuceTestEnvironment juce;
    juce::AudioPluginFormatManager formats;
    OstrelProcessor reference { GetParam().build };
};

TEST_P (PluginHost, IdentityBusesAndParameters)
{
    // The instance is not prepared here, so the buses and values read are those of a freshly
    // loaded plug-in.
    auto plugin = load();
    ASSERT_NE (plugin, nullptr) << GetParam().path;

    EXPECT_EQ (plugin->getName(), reference.getName());
    EXPECT_EQ (plugin->getPluginDescription().manufacturerName, "Tarnwick");
    EXPECT_EQ (plugin->acceptsMidi(), GetParam().build == Deliverable::midi);
    EXPECT_FALSE (plugin->producesMidi());

    ASSERT_EQ (plugin->getBusCount (true), 2);
    ASSERT_EQ (plugin->getBusCount (false), 1);
    EXPECT_EQ (plugin->getBus (true, 0)->getDefaultLayout(), juce::AudioChannelSet::stereo());
    EXPECT_EQ (plugin->getBus (false, 0)->getDefaultLayout(), juce::AudioChannelSet::stereo());
    EXPECT_EQ (plugin->getBus (true, 1)->getDefaultLayout(), juce::AudioChannelSet::stereo());
    if (isVst3())
    {
        EXPECT_EQ (plugin->getBus (true, 0)->getName(), "Input");
        EXPECT_EQ (plugin->getBus (false, 0)->getName(), "Output");
        EXPECT_EQ (plugin->getBus (true, 1)->getName(), "Sidechain");
    }

    // VST3 keeps the processor's order. LV2 has no order: JUCE's host sorts by URI and adds the
    // standard "enabled" port, which it uses as the bypass.
    const auto& hosted = plugin->getParameters();
    const auto& own = reference.getParameters();
    // The counts are written out, so adding or removing a parameter means changing them here: 208
    // for VST3, and one more for LV2's extra port.
    ASSERT_EQ (hosted.size(), isVst3() ? 208 : 209);
    const auto byName = hostedByName (*plugin);
    // The loop follows the processor's own list, so LV2's additional port is never looked up.
    for (int i = 0; i < own.size(); ++i)
    {
        auto* ownParam = dynamic_cast<juce::RangedAudioParameter*> (own[i]);
        SCOPED_TRACE (ownParam->getParameterID().toStdString());
        auto* hostedParam = isVst3() ? hosted[i] : byName.at (ownParam->getName (100));
        EXPECT_EQ (hostedParam->getName (100), ownParam->getName (100));
        EXPECT_NEAR (hostedParam->getDefaultValue(), hostDefault (*ownParam), 1e-5);
        EXPECT_NEAR (hostedParam->getValue(), hostDefault (*ownParam), 1e-5);
        // Choices, switches and whole numbers step in the host's editors and automation lanes.
        EXPECT_EQ (hostedParam->isDiscrete(), ownParam->isDiscrete());
        if (ownParam->isDiscrete())
        {
            EXPECT_EQ (hostedParam->getNumSteps(), ownParam->getNumSteps());
        }
        // LV2 puts a prefix before the ID, so only the ending is compared: "root" has to appear as
        // ":root".
        auto* withId = dynamic_cast<juce::HostedAudioProcessorParameter*> (hostedParam);
        if (! isVst3() && withId != nullptr)
        {
            EXPECT_TRUE (withId->getParameterID().endsWith (":" + ownParam->getParameterID()))
                << withId->getParameterID();
        }
    }

    ASSERT_NE (plugin->getBypassParameter(), nullptr);
    if (isVst3())
    {
        EXPECT_EQ (plugin->getBypassParameter()->getName (100), "Bypass");
    }
}

TEST_P (PluginHost, ProcessesAudioWithFiniteOutput)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    prepareStereo (*plugin);

    juce::AudioBuffer<float> buffer (plugin->getTotalNumInputChannels(), kBlock);
    juce::MidiBuffer midi;
    double phase = 0.0, inEnergy = 0.0, outEnergy = 0.0;
    for (int block = 0; block < 40; ++block)
    {
        buffer.clear();
        // The phase carries on from block to block, so the tone has no clicks at block edges. Only
        // the first two channels get it; the sidechain stays silent.
        for (int i = 0; i < kBlock; ++i, phase += 2.0 * juce::MathConstants<double>::pi * 220.0 / kRate)
            for (int ch = 0; ch < 2; ++ch)
                buffer.setSample (ch, i, (float) (0.3 * std::sin (phase)));
        // The first 20 blocks (10240 samples, about 213 ms) are left out of both sums, so latency
        // and start-up do not count. The input is measured before processBlock overwrites it.
        if (block >= 20)
            inEnergy += buffer.getRMSLevel (0, 0, kBlock);

        plugin->processBlock (buffer, midi);

        for (int ch = 0; ch < plugin->getTotalNumOutputChannels(); ++ch)
            for (int i = 0; i < kBlock; ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (ch, i)));
        if (block >= 20)
            outEnergy += buffer.getRMSLevel (0, 0, kBlock);
    }
    // These are sums of RMS levels, so the limits allow about 12 dB either way. A 0.3 sine has an
    // RMS near 0.212, giving about 4.24 over 20 blocks and limits near 1.06 and 17.
    EXPECT_GT (outEnergy, 0.25 * inEnergy);
    EXPECT_LT (outEnergy, 4.0 * inEnergy);

    reference.prepareToPlay (kRate, kBlock);
    EXPECT_EQ (plugin->getLatencySamples(), reference.getLatencySamples());
    plugin->releaseResources();
}

TEST_P (PluginHost, StateRoundTripsIntoAFreshInstance)
{
    const std::pair<const char*, float> edits[] { { "root", 9.0f },   { "bands", 40.0f },   { "v3Pan", -50.0f },
                                                  { "pitchKeep", 0.0f }, { "outGain", -6.0f }, { "fixedLat", 1.0f },
                                                  { "blend", 81.8f } };
    std::map<juce::String, float> expected;
    for (auto [id, plain] : edits)
    {
        auto* own = reference.parameters().tree().getParameter (id);
        // Keyed by display name and stored as the host's normalised value, so the table can be
        // compared directly with any hosted instance.
        expected[own->getName (100)] = hostNormalised (*own, plain);
    }

    juce::MemoryBlock state;
    {
        auto plugin = load();
        ASSERT_NE (plugin, nullptr);
        prepareStereo (*plugin);
        const auto byName = hostedByName (*plugin);
        for (auto& [name, value] : expected)
            byName.at (name)->setValueNotifyingHost (value);
        // Blocks run between the edits and the save to give the plug-in a chance to take in
        // parameter writes that travel with the audio.
        processSilence (*plugin, 2);
        plugin->getStateInformation (state);
    }
    ASSERT_GT (state.getSize(), 0u);

    // Checks every hosted parameter, not just the edited ones: a parameter missing from the table
    // must be at its default, so a restore that disturbs a neighbour fails too.
    const auto expectRestored = [&] (juce::AudioPluginInstance& plugin)
    {
        for (auto* p : plugin.getParameters())
        {
            const auto name = p->getName (100);
            const auto it = expected.find (name);
            const auto want = it != expected.end() ? it->second : p->getDefaultValue();
            EXPECT_NEAR (p->getValue(), want, 1e-5) << name;
        }
    };

    auto fresh = load();
    ASSERT_NE (fresh, nullptr);
    prepareStereo (*fresh);
    fresh->setStateInformation (state.getData(), (int) state.getSize());
    processSilence (*fresh, 3);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    expectRestored (*fresh);

    // A restore over values the host itself changed a moment ago still wins. JUCE's LV2 host cannot
    // show this: it sends its queued parameter writes after the restore, over the restored values
    // (it never drops them when it applies a state), so the check runs on VST3 only.
    if (isVst3())
    {
        const auto byName = hostedByName (*fresh);
        // Moves each value at least 0.4 from the expected one (0.8 becomes 0.1, 0.3 becomes 0.9),
        // so a restore that did nothing could not pass. No block is processed before the restore,
        // which leaves these writes as recent as they can be.
        for (auto& [name, value] : expected)
            byName.at (name)->setValueNotifyingHost (value > 0.5f ? 0.1f : 0.9f);
        fresh->setStateInformation (state.getData(), (int) state.getSize());
        processSilence (*fresh, 3);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        expectRestored (*fresh);
    }

    // The restored instance saves the same state again.
    juce::MemoryBlock again;
    // The bytes of the two saves are not compared; the second is loaded into a third instance,
    // whose values must match the same table.
    fresh->getStateInformation (again);
    auto copy = load();
    ASSERT_NE (copy, nullptr);
    prepareStereo (*copy);
    copy->setStateInformation (again.getData(), (int) again.getSize());
    processSilence (*copy, 3);
    expectRestored (*copy);
}

// GoogleTest accepts only letters, digits and underscores here and needs each name to be unique,
// so the name joins format and build, as in LV2_Midi, rather than using the path.
std::string bundleName (const ::testing::TestParamInfo<Bundle>& info)
{
    return std::string (info.param.format) + (info.param.build == Deliverable::midi ? "_Midi" : "_Audio");
}

INSTANTIATE_TEST_SUITE_P (Bundles, PluginHost, ::testing::ValuesIn (kBundles), bundleName);
} // namespace
