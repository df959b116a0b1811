// The processor as a host sees it: identity, buses, fixed answers and lifetime.
#include "tests/support/AudioPathAccess.h"
#include "tests/support/JuceTestEnvironment.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using Set = juce::AudioChannelSet;

// Each test builds its own processor and never prepares it, so the answers checked here must hold
// from construction on, as hosts may ask for them before any audio runs. The tests cover what a
// host queries (names, buses, programs, parameters), the layouts it may request, the state of a
// new instance, and creation and removal of processor and editor.
class ProcessorShape : public ::testing::Test
{
protected:
    ostrel::test::JuceTestEnvironment juce;
};

// Both builds must offer the same parameters, so the count is checked inside the loop rather than
// once.
TEST_F (ProcessorShape, TheTwoDeliverablesDifferOnlyInNameAndMidi)
{
    const struct
    {
        Deliverable build;
        const char* name;
        bool midi;
    } cases[] { { Deliverable::midi, "Ostrel MIDI", true }, { Deliverable::audioEffect, "Ostrel", false } };

    for (const auto& c : cases)
    {
        OstrelProcessor p (c.build);
        EXPECT_EQ (p.getName(), c.name);
        EXPECT_EQ (p.acceptsMidi(), c.midi);
        EXPECT_FALSE (p.producesMidi());
        EXPECT_FALSE (p.isMidiEffect());
        EXPECT_TRUE (p.hasEditor());
        EXPECT_EQ (p.getParameters().size(), 208);
        // Compares pointers: the host's bypass control must be the very parameter held in the
        // tree, not a second one that could drift from it.
        EXPECT_EQ (p.getBypassParameter(), p.parameters().tree().getParameter ("bypass"));
    }
}

TEST_F (ProcessorShape, BusesAreNamedStereoAndActive)
{
    OstrelProcessor p (Deliverable::audioEffect);
    // These are assertions that stop the test, because getBus returns null for an index that
    // doesn't exist and the loop below dereferences each bus.
    ASSERT_EQ (p.getBusCount (true), 2);
    ASSERT_EQ (p.getBusCount (false), 1);
    const std::pair<juce::AudioProcessor::Bus*, const char*> buses[] {
        { p.getBus (true, 0), "Input" }, { p.getBus (false, 0), "Output" }, { p.getBus (true, 1), "Sidechain" }
    };
    for (auto [bus, name] : buses)
    {
        EXPECT_EQ (bus->getName(), name);
        EXPECT_EQ (bus->getCurrentLayout(), Set::stereo());
        EXPECT_TRUE (bus->isEnabled());
    }
}

// The main input and output must match and be mono or stereo. The sidechain is free to differ:
// mono, stereo, disabled or absent are all accepted.
TEST_F (ProcessorShape, LayoutRules)
{
    const struct
    {
        Set in, out;
        int sidechainChannels; // -1: no sidechain bus in the request; 0: disabled
        bool accepted;
    } cases[] {
        { Set::stereo(), Set::stereo(), 2, true },     { Set::mono(), Set::mono(), 2, true },
        { Set::stereo(), Set::mono(), 2, false },      { Set::mono(), Set::stereo(), 2, false },
        { Set::stereo(), Set::stereo(), 1, true },     { Set::stereo(), Set::stereo(), 0, true },
        { Set::stereo(), Set::stereo(), 4, false },    { Set::stereo(), Set::stereo(), -1, true },
        { Set::mono(), Set::mono(), -1, true },        { Set::stereo(), Set::mono(), -1, false },
        { Set::disabled(), Set::disabled(), 2, false }, { Set::quadraphonic(), Set::quadraphonic(), 2, false },
        { Set::create5point1(), Set::create5point1(), -1, false },
    };

    OstrelProcessor p (Deliverable::midi);
    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.in);
        layout.outputBuses.add (c.out);
        // A disabled bus is still an entry in the request, whereas -1 leaves the entry out. Both
        // forms occur in the table, and the processor must not read a second input bus that isn't
        // there.
        if (c.sidechainChannels >= 0)
            layout.inputBuses.add (c.sidechainChannels == 0 ? Set::disabled()
                                                             : Set::canonicalChannelSet (c.sidechainChannels));
        EXPECT_EQ (p.isBusesLayoutSupported (layout), c.accepted)
            << c.in.getDescription() << " -> " << c.out.getDescription() << ", sidechain " << c.sidechainChannels;
    }
}

// Goes through setBusesLayout, which applies a layout as well as judging it. A refused request
// must leave the current buses as they were.
TEST_F (ProcessorShape, HostRefusesAndAcceptsLayoutsThroughTheProcessor)
{
    OstrelProcessor p (Deliverable::audioEffect);
    auto layout = p.getBusesLayout();
    layout.outputBuses.getReference (0) = Set::mono();
    EXPECT_FALSE (p.setBusesLayout (layout));
    EXPECT_EQ (p.getMainBusNumOutputChannels(), 2);

    // The local layout still has its mono output from the refused request, so changing the input
    // makes the pair match and the same object is now accepted.
    layout.inputBuses.getReference (0) = Set::mono();
    EXPECT_TRUE (p.setBusesLayout (layout));
    EXPECT_EQ (p.getMainBusNumInputChannels(), 1);
    EXPECT_EQ (p.getMainBusNumOutputChannels(), 1);
}

TEST_F (ProcessorShape, ProgramsAreASingleDefault)
{
    OstrelProcessor p (Deliverable::midi);
    EXPECT_EQ (p.getNumPrograms(), 1);
    EXPECT_EQ (p.getCurrentProgram(), 0);
    // Indices outside the single program get the same name instead of an error.
    for (int index : { -1, 0, 1, 99 })
        EXPECT_EQ (p.getProgramName (index), "Default");

    // The parameter state is compared as text before and after, to show that selecting or renaming
    // a program alters no parameter.
    const auto before = p.parameters().tree().copyState().toXmlString();
    p.setCurrentProgram (3);
    p.changeProgramName (0, "Renamed");
    EXPECT_EQ (p.getCurrentProgram(), 0);
    EXPECT_EQ (p.getProgramName (0), "Default");
    EXPECT_EQ (p.parameters().tree().copyState().toXmlString(), before);
}

// Pins the values that other code meets before the first preparation or host call.
TEST_F (ProcessorShape, FreshInstanceDefaults)
{
    OstrelProcessor p (Deliverable::midi);
    EXPECT_TRUE (p.session().stateChanged.load());
    // Each hexadecimal digit holds its own position, from 0 in the lowest to C in the thirteenth,
    // so the chain starts in its natural order. The requested and the active order agree, and no
    // reordering fade is pending.
    EXPECT_EQ (p.session().requestedChainOrder(), 0xCBA9876543210ull);
    EXPECT_EQ (internals (p).activeChainOrder, 0xCBA9876543210ull);
    EXPECT_EQ (internals (p).chainFadeGain, 1.0f);
    // Zero marks an unprepared processor, since preparation sets at least 1.
    EXPECT_EQ (internals (p).chunkSize, 0);
    EXPECT_EQ (p.published().sectionIndex.load(), -1);
    EXPECT_EQ (p.session().partsVar()["names"], juce::var (juce::StringArray ({ "Verse", "Lift", "Chorus", "Ad-lib" })));
    EXPECT_EQ (p.session().partsVar()["has"], juce::var (juce::Array<juce::var> { false, false, false, false }));
    const auto& params = p.parameters();
    // The accessors must return the tree's own value pointers. A copy would not follow later
    // parameter changes.
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ (params.carrierRaw (c), params.tree().getRawParameterValue ("car" + juce::String (c)));
    EXPECT_EQ (params.voiceRaw (7, 6), params.tree().getRawParameterValue ("v7Fmt"));
    EXPECT_EQ (params.partIndexOf ("arrange"), 60);
    EXPECT_EQ (params.tree().state.getType().toString(), "OSTREL");
}

TEST_F (ProcessorShape, ParameterChangesRaiseTheStateFlag)
{
    OstrelProcessor p (Deliverable::midi);
    // A new instance starts with the flag raised, so it must be cleared first or the check below
    // would prove nothing.
    p.session().stateChanged.store (false);
    // The value is normalised, from 0 to 1. The flag is read right after, so it has to be raised
    // within this call.
    p.parameters().tree().getParameter ("mix")->setValueNotifyingHost (0.25f);
    EXPECT_TRUE (p.session().stateChanged.exchange (false));
}

// Hosts may process, save, restore and release without ever preparing. Each call must complete,
// and so must destruction at the end.
TEST_F (ProcessorShape, UnpreparedProcessorSurvivesEveryHostCall)
{
    for (auto build : { Deliverable::midi, Deliverable::audioEffect })
    {
        auto p = std::make_unique<OstrelProcessor> (build);
        juce::AudioBuffer<float> buffer (4, 64);
        buffer.clear();
        // One sample is non-zero, so silence at the output shows that the processor cleared the
        // buffer and did not just pass silent input through.
        buffer.setSample (0, 3, 0.5f);
        juce::MidiBuffer midi;
        p->processBlock (buffer, midi);
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            EXPECT_EQ (buffer.getMagnitude (ch, 0, buffer.getNumSamples()), 0.0f) << ch;
        EXPECT_EQ (p->getTailLengthSeconds(), 0.5);
        juce::MemoryBlock state;
        p->getStateInformation (state);
        p->setStateInformation (state.getData(), (int) state.getSize());
        // A host may also hand over no data at all, which has to be tolerated.
        p->setStateInformation (nullptr, 0);
        p->releaseResources();
        p.reset();
    }
}

// The second round shows that closing the editor leaves the processor fit to open another.
TEST_F (ProcessorShape, EditorOpensAtTheDefaultSizeAndCanBeReopened)
{
    OstrelProcessor p (Deliverable::midi);
    for (int round = 0; round < 2; ++round)
    {
        // createEditor hands over ownership. The pointer deletes the editor at the end of each
        // round, before the processor goes, as JUCE requires.
        std::unique_ptr<juce::AudioProcessorEditor> editor (p.createEditor());
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (editor->getWidth(), 1180);
        EXPECT_EQ (editor->getHeight(), 800);
        EXPECT_TRUE (editor->isResizable());
    }
}
} // namespace
