// What a lane keeps of an audio file, and the embedded FLAC form.
#include "plugin/state/LaneSampleData.h"
#include "tests/support/StateTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using ostrel::test::peakOf;

// A reader whose header says anything and whose samples come from a function; it remembers the
// largest block and the furthest sample asked for.
struct FakeReader : juce::AudioFormatReader
{
    // The base class gets a null stream, so there is no header to parse. The constructor sets the
    // public format fields itself, which lets a test claim any rate, channel count or length
    // without a real file.
    FakeReader (double rate, int channels, juce::int64 length, std::function<float (int, juce::int64)> value)
        : juce::AudioFormatReader (nullptr, "fake"), source (std::move (value))
    {
        sampleRate = rate;
        numChannels = (unsigned) channels;
        lengthInSamples = length;
        bitsPerSample = 32;
        // JUCE hands sample data around in int buffers. This flag says that the bits in them are
        // already floats, so they are not scaled as integers after the read.
        usesFloatingPointData = true;
    }

    // Follows JUCE's contract for readers: start counts samples in the file, offset counts samples
    // in the destination, and a null channel pointer means that channel is not wanted.
    bool readSamples (int* const* dest, int numDest, int offset, juce::int64 start, int num) override
    {
        largestBlock = std::max (largestBlock, num);
        // Holds one past the last sample asked for, so it equals the number of samples read when
        // reading starts at 0. It stays 0 if nothing was requested.
        furthest = std::max (furthest, start + num);
        for (int c = 0; c < numDest; ++c)
            if (dest[c] != nullptr)
                for (int i = 0; i < num; ++i)
                {
                    const auto v = source (c, start + i);
                    // Copies the bits of the float into the int buffer; an assignment would
                    // convert 0.25 to 0.
                    std::memcpy (dest[c] + offset + i, &v, sizeof (float));
                }
        return true;
    }

    std::function<float (int, juce::int64)> source;
    int largestBlock = 0;
    juce::int64 furthest = 0;
};

TEST (LaneSampleData, KeepsFourSecondsReadBlockByBlock)
{
    FakeReader tenSeconds (48000.0, 2, 480000, [] (int, juce::int64) { return 0.25f; });
    const auto data = ostrel::readLaneSample (tenSeconds);
    ASSERT_TRUE (data.has_value());
    EXPECT_EQ (data->samples.size(), 192000u);
    EXPECT_DOUBLE_EQ (data->sampleRate, 48000.0);
    // The kept length alone would not show an over-long read. This checks that nothing past 4 s x
    // 48000 = 192000 was even requested, although the file holds 480000 samples.
    EXPECT_EQ (tenSeconds.furthest, 192000);
    EXPECT_LE (tenSeconds.largestBlock, 4096);

    // A header claiming an endless file still reads four seconds.
    FakeReader endless (44100.0, 1, std::numeric_limits<juce::int64>::max(), [] (int, juce::int64) { return 0.1f; });
    ASSERT_TRUE (ostrel::readLaneSample (endless).has_value());
    // 4 s x 44100 = 176400. The read length must come from the rate, because sizing anything by
    // the claimed length would fail here.
    EXPECT_EQ (endless.furthest, 176400);
}

TEST (LaneSampleData, RefusesImpossibleHeadersAndTinyFiles)
{
    // Each row spoils one header field and keeps the others plausible, so a refusal points at that
    // field. NaN needs its own row because every ordered comparison with it is false, and a plain
    // "rate <= 0" test lets it through.
    const struct
    {
        const char* what;
        double rate;
        int channels;
        juce::int64 length;
    } cases[] {
        { "zero rate", 0.0, 1, 48000 },
        { "negative rate", -48000.0, 1, 48000 },
        { "NaN rate", std::numeric_limits<double>::quiet_NaN(), 1, 48000 },
        { "absurd rate", 1.0e9, 1, 48000 },
        { "no channels", 48000.0, 0, 48000 },
        { "absurd channel count", 48000.0, 1000, 48000 },
        { "15 samples", 48000.0, 1, 15 },
        { "negative length", 48000.0, 1, -5 },
    };
    for (const auto& c : cases)
    {
        FakeReader reader (c.rate, c.channels, c.length, [] (int, juce::int64) { return 0.5f; });
        EXPECT_FALSE (ostrel::readLaneSample (reader).has_value()) << c.what;
        // The refusal has to come from the header alone, before the first sample is requested.
        EXPECT_EQ (reader.furthest, 0) << c.what;
    }

    // The other side of the limit tested above: 15 samples are refused, 16 are enough.
    FakeReader sixteen (48000.0, 1, 16, [] (int, juce::int64) { return 0.5f; });
    EXPECT_TRUE (ostrel::readLaneSample (sixteen).has_value());
}

TEST (LaneSampleData, AveragesChannelsAndNormalisesThePeak)
{
    // Left 0.5, right -0.1: the mono average 0.2 becomes 0.9.
    FakeReader stereo (48000.0, 2, 1000, [] (int c, juce::int64) { return c == 0 ? 0.5f : -0.1f; });
    // Averaging comes before normalising: (0.5 - 0.1) / 2 = 0.2, then a gain of 4.5 gives 0.9.
    // Scaling by the left channel's peak of 0.5 first would end at 0.36.
    const auto data = ostrel::readLaneSample (stereo);
    ASSERT_TRUE (data.has_value());
    EXPECT_NEAR (data->samples[0], 0.9f, 1.0e-6f);
    EXPECT_NEAR (peakOf (data->samples), 0.9f, 1.0e-6f);

    FakeReader silent (48000.0, 1, 1000, [] (int, juce::int64) { return 0.0f; });
    // A peak of zero must not be divided by; silence stays exact silence and is still accepted as
    // a sample.
    EXPECT_EQ (peakOf (ostrel::readLaneSample (silent)->samples), 0.0f);

    FakeReader nearlySilent (48000.0, 1, 1000, [] (int, juce::int64) { return 1.0e-7f; });
    // A peak this small is left as it is. Bringing it to 0.9 would take a gain of nine million and
    // turn residue into loud noise.
    EXPECT_FLOAT_EQ (ostrel::readLaneSample (nearlySilent)->samples[0], 1.0e-7f);

    // Non-finite samples never reach the engine.
    FakeReader broken (48000.0, 1, 1000, [] (int, juce::int64 i)
                       { return i == 3 ? std::numeric_limits<float>::quiet_NaN() : (i == 4 ? INFINITY : 0.3f); });
    const auto repaired = ostrel::readLaneSample (broken);
    ASSERT_TRUE (repaired.has_value());
    EXPECT_EQ (repaired->samples[3], 0.0f);
    EXPECT_EQ (repaired->samples[4], 0.0f);
    // The other samples still reach 0.9, so the peak is measured with the bad values already
    // zeroed. An infinite peak would have scaled 0.3 down to nothing.
    EXPECT_NEAR (repaired->samples[0], 0.9f, 1.0e-6f);
}

TEST (LaneSampleData, EmbedsAsSixteenBitMonoFlac)
{
    ostrel::LaneSampleData data;
    data.sampleRate = 44100.0;
    for (int i = 0; i < 3000; ++i)
        data.samples.push_back (0.9f * std::sin (0.01f * (float) i));

    const auto text = ostrel::encodeLaneSampleFlac (data);
    // The text form is the byte count in decimal, a dot, then the encoded bytes. The expected
    // count comes from decoding the same text, with a 1 MiB cap that is ample for 3000 samples of
    // 16 bits (6000 bytes raw).
    ASSERT_TRUE (text.startsWith (juce::String (ostrel::decodeBoundedBase64 (text, 1 << 20)->getSize()) + "."));

    // The round trip compares format and length only, not the sample values.
    auto reader = ostrel::readEmbeddedLaneSample (text);
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->numChannels, 1u);
    EXPECT_EQ (reader->bitsPerSample, 16u);
    EXPECT_DOUBLE_EQ (reader->sampleRate, 44100.0);
    EXPECT_EQ (reader->lengthInSamples, 3000);

    // Rates beyond what FLAC can carry give no embed.
    data.sampleRate = 700000.0;
    EXPECT_TRUE (ostrel::encodeLaneSampleFlac (data).isEmpty());
}

// The embed cap is what the plug-in itself writes at most: four seconds of full-scale noise (which
// FLAC stores verbatim) at the highest rate its writer takes.
TEST (LaneSampleData, EmbedCapHoldsTheLargestSampleThePlugInWrites)
{
    ostrel::LaneSampleData data;
    juce::Random random (7);
    // Refills the shared data at the given rate and encodes it. Noise leaves FLAC nothing to
    // predict, and the fixed seed makes every run produce the same sizes.
    const auto noiseAt = [&] (double rate)
    {
        data.sampleRate = rate;
        data.samples.resize ((size_t) (rate * ostrel::laneSampleSeconds));
        for (auto& s : data.samples)
            s = 0.9f * (2.0f * random.nextFloat() - 1.0f);
        return ostrel::laneSampleFlac (data);
    };

    // 65535 x 10: a FLAC frame header can give the rate as a 16-bit count of tens of hertz. Four
    // seconds at this rate are 2621400 samples, or 5242800 bytes at 16 bits before FLAC's own
    // overhead.
    constexpr double highestFlacRate = 655350.0;
    const auto largest = noiseAt (highestFlacRate);
    ASSERT_FALSE (largest.isEmpty());
    EXPECT_TRUE (noiseAt (highestFlacRate + 1.0).isEmpty());
    EXPECT_LE ((juce::int64) largest.getSize(), ostrel::maxEmbeddedSampleBytes);
    EXPECT_GT ((juce::int64) largest.getSize(), ostrel::maxEmbeddedSampleBytes * 9 / 10); // not a loose bound
    // The text has its own cap, as base64 spends four characters on three bytes and the count and
    // dot come on top.
    EXPECT_LE (largest.toBase64Encoding().length(), ostrel::maxEmbeddedSampleChars);
}

TEST (LaneSampleData, Base64CountIsCheckedBeforeDecoding)
{
    // The count before the dot must be plain digits, above zero and within the cap. "+3.+EE3"
    // fails on its sign alone, since the same payload is accepted in the first row. "10.AAAA"
    // needs 80 bits, which is 14 characters. The last count exceeds 64 bits, so it must not wrap
    // round to a small number.
    const struct
    {
        const char* text;
        bool decodes;
    } cases[] {
        { "3.+EE3", true },         // 3 bytes in 4 characters
        { "2000000000.A", false },  // would allocate 2 GB
        { "17000000.AAAA", false }, // above the cap
        { "10.AAAA", false },       // fewer characters than the count needs
        { "0.", false },            { "-5.AAAA", false }, { "+3.+EE3", false },
        { ".AAAA", false },         { "AAAA", false },    { "", false },
        { "99999999999999999999.A", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (ostrel::decodeBoundedBase64 (c.text, ostrel::maxEmbeddedSampleBytes).has_value(), c.decodes)
            << c.text;

    // These 15 bytes are correctly encoded and pass the count check, so the refusal has to come
    // from opening them as FLAC. The result is a null reader.
    juce::MemoryBlock garbage ("not flac at all", 15);
    EXPECT_EQ (ostrel::readEmbeddedLaneSample (garbage.toBase64Encoding()), nullptr);
}
} // namespace
