/*
 * Reduces an audio reader to a short mono sample, writes that as FLAC bytes or Base64 text, and
 * opens such text as a reader again. A restored embed therefore passes through readLaneSample like
 * a file does, under the same limits. Sizes taken from a header or a text prefix are checked
 * before they set an allocation.
 */
#include "plugin/state/LaneSampleData.h"

#include <algorithm>
#include <cmath>

namespace ostrel
{
namespace
{
constexpr int readBlockFrames = 4096;
// libFLAC's own default compression level.
constexpr int flacQualityIndex = 5;

// These bounds cap what readLaneSample allocates: at most 768000 * 4 = 3072000 samples, and a
// block of 64 channels.
bool hasUsableHeader (const juce::AudioFormatReader& reader) noexcept
{
    const auto rate = reader.sampleRate;
    const auto channels = static_cast<int> (reader.numChannels);
    return std::isfinite (rate) && rate > 0.0 && rate <= maxLaneSampleRate && channels >= 1
           && channels <= maxLaneSampleChannels;
}

void normalise (std::vector<float>& samples) noexcept
{
    float peak = 0.0f;
    for (auto& s : samples)
    {
        // Replaced before the peak is taken: an infinite peak would make the gain 0 and turn the
        // infinite sample itself into NaN.
        if (! std::isfinite (s))
            s = 0.0f;
        peak = std::max (peak, std::abs (s));
    }

    // Near-silence stays unscaled, which avoids a division by zero and a huge boost of noise. A
    // peak of 0.5 gives a gain of 1.8.
    if (peak > 1.0e-6f)
    {
        const auto gain = 0.9f / peak;
        for (auto& s : samples)
            s *= gain;
    }
}
} // namespace

std::optional<LaneSampleData> readLaneSample (juce::AudioFormatReader& reader)
{
    if (! hasUsableHeader (reader))
        return std::nullopt;

    const auto limit = static_cast<juce::int64> (reader.sampleRate * laneSampleSeconds);
    const auto length = std::min (reader.lengthInSamples, limit);
    // Also turns away a zero or negative length before it is cast to an unsigned size.
    if (length < minLaneSampleLength)
        return std::nullopt;

    const auto channels = static_cast<int> (reader.numChannels);
    LaneSampleData data { std::vector<float> (static_cast<size_t> (length)), reader.sampleRate };
    juce::AudioBuffer<float> block (channels, readBlockFrames);

    for (juce::int64 start = 0; start < length; start += readBlockFrames)
    {
        // The last block may be shorter: 10000 samples are read as 4096, 4096 and 1808.
        const auto frames = static_cast<int> (std::min<juce::int64> (readBlockFrames, length - start));
        block.clear();
        if (! reader.read (block.getArrayOfWritePointers(), channels, start, frames))
            return std::nullopt;

        for (int i = 0; i < frames; ++i)
        {
            float sum = 0.0f;
            for (int c = 0; c < channels; ++c)
                sum += block.getSample (c, i);
            data.samples[static_cast<size_t> (start + i)] = sum / static_cast<float> (channels);
        }
    }

    normalise (data.samples);
    return data;
}

juce::MemoryBlock laneSampleFlac (const LaneSampleData& data)
{
    juce::MemoryBlock flacBytes;
    {
        // This scope must end before flacBytes is returned: destroying the writer finishes the
        // FLAC stream, and destroying its output stream trims the block to the bytes written.
        auto stream = std::make_unique<juce::MemoryOutputStream> (flacBytes, false);
        juce::FlacAudioFormat flac;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            flac.createWriterFor (stream.get(), data.sampleRate, 1, 16, {}, flacQualityIndex));
        // On refusal the stream still belongs to the unique_ptr, which frees it, so the release
        // has to come after this test.
        if (writer == nullptr)
            return {};
        stream.release(); // the writer owns it now

        const float* channel = data.samples.data();
        if (! writer->writeFromFloatArrays (&channel, 1, static_cast<int> (data.samples.size())))
            return {};
    }
    return flacBytes;
}

juce::String encodeLaneSampleFlac (const LaneSampleData& data)
{
    const auto flacBytes = laneSampleFlac (data);
    // Encoding an empty block would give "0.", which callers testing for an empty string would
    // take for data.
    return flacBytes.isEmpty() ? juce::String() : flacBytes.toBase64Encoding();
}

std::optional<juce::MemoryBlock> decodeBoundedBase64 (const juce::String& text, juce::int64 maxBytes)
{
    const auto dot = text.indexOfChar ('.');
    const auto count = text.substring (0, dot);
    // At most 12 digits are accepted, so the multiplication by 8 below cannot overflow, even
    // though it runs before the maxBytes test.
    if (dot <= 0 || dot > 12 || ! count.containsOnly ("0123456789"))
        return std::nullopt;

    const auto bytes = count.getLargeIntValue();
    // Six bits per character, rounded up: 3 bytes need (24 + 5) / 6 = 4 characters.
    const auto charsNeeded = (bytes * 8 + 5) / 6;
    if (bytes <= 0 || bytes > maxBytes || text.length() - dot - 1 < charsNeeded)
        return std::nullopt;

    juce::MemoryBlock block;
    if (! block.fromBase64Encoding (text))
        return std::nullopt;
    return block;
}

std::unique_ptr<juce::AudioFormatReader> readEmbeddedLaneSample (const juce::String& base64)
{
    auto block = decodeBoundedBase64 (base64, maxEmbeddedSampleBytes);
    if (! block.has_value())
        return nullptr;

    juce::FlacAudioFormat flac;
    // The stream takes over the decoded bytes, so the reader does not depend on the local block.
    // Passing true deletes the stream if the data does not open as FLAC, and the result is then
    // null.
    return std::unique_ptr<juce::AudioFormatReader> (
        flac.createReaderFor (new juce::MemoryInputStream (std::move (*block)), true));
}
} // namespace ostrel
