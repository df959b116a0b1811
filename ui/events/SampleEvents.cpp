// Lane samples: a file chosen in the file chooser, a file dropped on the page, or a cleared lane.
// The loading itself is the processor's; files the page names are stored only in the Samples folder.
#include "ui/PageChannel.h"

#include "plugin/PluginProcessor.h"
#include "ui/PayloadValues.h"
#include "ui/SafeFiles.h"

namespace ostrel
{
namespace
{
const char* const kUnreadable = "That file could not be read. Try a WAV or AIFF.";
const char* const kTooBig = "That file is too big. Use a one-shot under 10 MB.";
const char* const kDefaultDropName = "Dropped sample.wav";
constexpr size_t kMaxDropBytes = 10000000;
constexpr int kMaxDropBase64Chars = static_cast<int> ((kMaxDropBytes + 2) / 3 * 4);

bool isLane (int lane)
{
    return lane >= 0 && lane < OstrelProcessor::numLanes;
}
} // namespace

void PageChannel::sendSamples() const
{
    auto samples = payload::object();
    samples->setProperty ("names", proc.session().sampleNames());
    samples->setProperty ("missing", proc.session().sampleMissing());
    emit ("samples", samples.get());
}

void PageChannel::onSampleLoad (const juce::var& payload)
{
    const auto lane = payload::toInt (payload["lane"]);
    if (! isLane (lane) || ! host.chooseSample)
    {
        sendSamples();
        return;
    }

    host.chooseSample (samplesFolder(),
                       [this, lane] (const juce::File& chosen)
                       {
                           if (chosen.existsAsFile() && ! proc.session().loadLaneSample (lane, chosen))
                               toast (kUnreadable);
                           sendSamples();
                       });
}

void PageChannel::onSampleDrop (const juce::var& payload)
{
    const auto lane = payload::toInt (payload["lane"]);
    const auto text = payload["b64"].toString();
    if (! isLane (lane))
    {
        sendSamples();
        return;
    }
    if (text.length() > kMaxDropBase64Chars)
    {
        toast (kTooBig);
        sendSamples();
        return;
    }

    juce::MemoryOutputStream decoded;
    if (! juce::Base64::convertFromBase64 (decoded, text))
    {
        sendSamples();
        return;
    }

    const auto data = decoded.getMemoryBlock();
    if (data.getSize() > kMaxDropBytes)
    {
        toast (kTooBig);
        sendSamples();
        return;
    }
    const auto folder = samplesFolder();
    const auto wanted = files::fittedChildFor (folder, payload["name"].toString())
                            .value_or (folder.getChildFile (kDefaultDropName));
    // An existing file of that name is never replaced: the copy goes beside it as "name (k)".
    const auto place = data.isEmpty() ? std::nullopt : files::placeWithoutReplacing (wanted, data);
    const auto written = place.has_value() && ! place->holdsData && files::writeReplacing (place->file, data);
    const auto loaded =
        place.has_value() && (place->holdsData || written) && proc.session().loadLaneSample (lane, place->file);

    if (! loaded)
    {
        // A file written only for this drop does not stay when it cannot be played.
        if (written)
            place->file.deleteFile();
        toast (kUnreadable);
    }
    sendSamples();
}

void PageChannel::onSampleClear (const juce::var& payload)
{
    const auto lane = payload::toInt (payload["lane"]);
    if (isLane (lane))
    {
        proc.session().removeLaneSample (lane);
    }
    sendSamples();
}
} // namespace ostrel
