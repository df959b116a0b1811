#pragma once

// Helpers for tests of the plug-in state: a temporary user Music folder, test audio files and the
// host's state block.
#include "tests/support/AudioPathAccess.h"
#include "tests/support/JuceTestEnvironment.h"

#include <gtest/gtest.h>

#include <functional>

namespace ostrel::test
{
// Points the processor's user folder at a fresh temporary folder for the fixture's lifetime.
struct TempMusicRoot
{
    // A unique name: tests run in parallel processes, which would otherwise pick the same folder.
    juce::File root = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getChildFile ("ostrel-music-" + juce::Uuid().toString());

    TempMusicRoot()
    {
        root.createDirectory();
        SessionState::musicRootForTests = root;
    }

    ~TempMusicRoot()
    {
        SessionState::musicRootForTests = juce::File();
        root.deleteRecursively();
    }

    juce::File samples() const { return root.getChildFile ("Tarnwick/Ostrel/Samples"); }
    juce::File outside (const juce::String& relativePath) const { return root.getChildFile ("elsewhere/" + relativePath); }

    TempMusicRoot (const TempMusicRoot&) = delete;
    TempMusicRoot& operator= (const TempMusicRoot&) = delete;
};

// A 32-bit float WAV file whose sample (channel, frame) is value (channel, frame).
inline juce::File writeWav (const juce::File& file, double rate, int channels, int frames,
                            const std::function<float (int, int)>& value)
{
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::AudioBuffer<float> buffer (channels, frames);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < frames; ++i)
            buffer.setSample (c, i, value (c, i));

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (new juce::FileOutputStream (file), rate, (unsigned) channels, 32, {}, 0));
    if (writer != nullptr)
        writer->writeFromAudioSampleBuffer (buffer, 0, frames);
    return file;
}

// A short mono sine at 48 kHz with the given peak.
inline juce::File writeTone (const juce::File& file, float peak = 0.5f, int frames = 4800, double rate = 48000.0)
{
    return writeWav (file, rate, 1, frames,
                     [peak] (int, int i) { return peak * std::sin (0.05f * static_cast<float> (i)); });
}

// Fixture base: JUCE running and the user folder in a temporary place.
class StateTest : public ::testing::Test
{
protected:
    JuceTestEnvironment juce;
    TempMusicRoot music;
};

inline float peakOf (const std::vector<float>& samples)
{
    float peak = 0.0f;
    for (auto s : samples)
        peak = std::max (peak, std::abs (s));
    return peak;
}

inline juce::MemoryBlock saveState (OstrelProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

inline void restoreState (OstrelProcessor& p, const juce::MemoryBlock& block)
{
    p.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
}

// The XML text a state block carries.
inline juce::String stateText (const juce::MemoryBlock& block)
{
    return juce::String::fromUTF8 (static_cast<const char*> (block.getData()) + 8, static_cast<int> (block.getSize()) - 9);
}

// A state block around any text, in the host's layout.
inline juce::MemoryBlock containerFor (const juce::String& text)
{
    juce::MemoryBlock block;
    {
        juce::MemoryOutputStream out (block, false);
        out.writeInt (0x21324356);
        out.writeInt (static_cast<int> (text.getNumBytesAsUTF8()));
        out.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
        out.writeByte (0);
    }
    return block;
}

// The saved state as a tree, edited and turned back into a state block.
inline juce::MemoryBlock editedState (OstrelProcessor& p, const std::function<void (juce::XmlElement&)>& edit)
{
    auto xml = juce::parseXML (stateText (saveState (p)));
    edit (*xml);
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (*xml, block);
    return block;
}

inline float plainValue (OstrelProcessor& p, const juce::String& id)
{
    return p.parameters().tree().getRawParameterValue (id)->load();
}

inline void setPlain (OstrelProcessor& p, const juce::String& id, float value)
{
    auto* parameter = p.parameters().tree().getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}
} // namespace ostrel::test
