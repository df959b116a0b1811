// Lane samples: loading a chosen file, keeping a copy in the user folder, embedding it in the state
// and restoring it from the embed or the files.
#include "plugin/state/SessionState.h"
#include "plugin/state/FileNames.h"
#include "plugin/state/LaneSampleData.h"
#include "plugin/state/SampleFiles.h"
#include "ui/SafeFiles.h"

namespace
{
juce::Identifier laneKey (const char* prefix, int lane)
{
    return juce::String (prefix) + juce::String (lane);
}

bool isLane (int lane) noexcept
{
    return lane >= 0 && lane < SessionState::numLanes;
}

// The last component of a stored path, without building a File from text that may not be a path.
juce::String storedFileName (const juce::String& path)
{
    return path.fromLastOccurrenceOf ("/", false, false);
}
} // namespace

bool SessionState::loadLaneSample (int lane, const juce::File& file)
{
    return loadLaneFile (lane, file, file.getFullPathName(), file.getFileName());
}

bool SessionState::loadLaneFile (int lane, const juce::File& file, const juce::String& origPath,
                                    const juce::String& name)
{
    if (! isLane (lane) || ! ostrel::isUsableSampleFile (file))
        return false;

    std::optional<ostrel::LaneSampleData> data;
    if (std::unique_ptr<juce::AudioFormatReader> reader { formatManager.createReaderFor (file) })
        data = ostrel::readLaneSample (*reader);
    if (! data.has_value())
        return false;

    // The copy in the Samples folder is what the lane uses (its first four seconds, mono, as FLAC),
    // never the whole file the user or a project named. Loading the same file again finds it.
    const juce::ScopedLock lock (stateLock);
    const auto flac = ostrel::laneSampleFlac (*data);
    const auto samples = userFolder ("Samples");
    auto copy = file;
    const auto copyName = ostrel::files::nameWithin (file.getFileNameWithoutExtension(), ".flac");
    if (! file.isAChildOf (samples) && ! flac.isEmpty() && copyName.has_value())
        if (const auto place = ostrel::files::placeWithoutReplacing (ostrel::files::entryOf (samples, *copyName), flac))
            if (place->holdsData || ostrel::files::writeReplacing (place->file, flac))
                copy = place->file;

    // A sample the FLAC writer cannot take leaves no embed rather than the previous one.
    installLaneData (lane, std::move (*data), flac.isEmpty() ? juce::String() : flac.toBase64Encoding(), name);
    setStateProperty (laneKey ("sample", lane), copy.getFullPathName());
    setStateProperty (laneKey ("sampleOrig", lane), origPath);
    return true;
}

bool SessionState::installLaneSample (int lane, juce::AudioFormatReader& reader, bool store,
                                         const juce::String& name)
{
    if (! isLane (lane))
        return false;

    auto data = ostrel::readLaneSample (reader);
    if (! data.has_value())
        return false;

    const auto embedded = store ? std::optional<juce::String> (ostrel::encodeLaneSampleFlac (*data)) : std::nullopt;
    installLaneData (lane, std::move (*data), embedded, name);
    return true;
}

void SessionState::installLaneData (int lane, ostrel::LaneSampleData data,
                                       const std::optional<juce::String>& embedded, const juce::String& name)
{
    const juce::ScopedLock lock (stateLock);
    if (embedded.has_value())
    {
        if (embedded->isNotEmpty())
            setStateProperty (laneKey ("sampleData", lane), *embedded);
        else
            removeStateProperty (laneKey ("sampleData", lane));
    }
    setStateProperty (laneKey ("sampleName", lane), name);

    sendLaneSample (lane, std::move (data.samples), data.sampleRate);
    missing[(size_t) lane].store (false);
}

void SessionState::clearLaneSample (int lane)
{
    sendLaneSample (lane, {}, 48000.0);
}

juce::var SessionState::sampleNames() const
{
    juce::Array<juce::var> names;
    const juce::ScopedLock lock (stateLock);
    for (int lane = 0; lane < numLanes; ++lane)
    {
        auto name = stateProperty (laneKey ("sampleName", lane)).toString();
        if (name.isEmpty())
            name = storedFileName (stateProperty (laneKey ("sample", lane)).toString());
        names.add (name);
    }
    return names;
}

juce::var SessionState::sampleMissing() const
{
    juce::Array<juce::var> flags;
    for (const auto& flag : missing)
        flags.add (flag.load());
    return flags;
}

void SessionState::restoreLaneSamples()
{
    for (int lane = 0; lane < numLanes; ++lane)
        restoreLaneSample (lane);
}

void SessionState::restoreLaneSample (int lane)
{
    missing[(size_t) lane].store (false);
    const auto path = stateProperty (laneKey ("sample", lane)).toString();
    const auto orig = stateProperty (laneKey ("sampleOrig", lane)).toString();
    const auto storedName = stateProperty (laneKey ("sampleName", lane)).toString();
    const auto dataKey = laneKey ("sampleData", lane);

    if (path.isEmpty() && ! parameters.tree().state.hasProperty (dataKey))
    {
        clearLaneSample (lane);
        return;
    }

    // Embedded data first: the project then opens on a machine without the files. Data that cannot
    // be used is dropped, so that saving does not carry it on.
    if (auto reader = ostrel::readEmbeddedLaneSample (stateProperty (dataKey).toString()))
        if (installLaneSample (lane, *reader, false, storedName.isNotEmpty() ? storedName : storedFileName (path)))
            return;
    removeStateProperty (dataKey);

    // Then the copy, the chosen file, and a file of that name in the user's Samples folder.
    const auto name = storedFileName (path.isNotEmpty() ? path : orig);
    std::optional<juce::File> found;
    for (const auto& candidate : { path, orig })
        if (auto file = ostrel::storedSamplePath (candidate); file && ostrel::isUsableSampleFile (*file))
        {
            found = file;
            break;
        }
    if (! found)
        if (auto file = ostrel::sampleInFolder (userFolder ("Samples"), name); file && ostrel::isUsableSampleFile (*file))
            found = file;

    // What the user chose and the name shown stay as stored, even when a copy stands in.
    const auto keptName = storedName.isNotEmpty() ? storedName : name;
    if (found && loadLaneFile (lane, *found, orig, keptName))
        return;

    clearLaneSample (lane);
    if (storedName.isEmpty() && name.isNotEmpty())
        setStateProperty (laneKey ("sampleName", lane), name);
    missing[(size_t) lane].store (true);
}
