#include "update/UpdateState.h"

#include "update/StrictText.h"
#include "update/UserFolders.h"

namespace tarnwick
{
namespace
{
constexpr auto crossProcessLockName = "TarnwickUpdateState";
constexpr int crossProcessWaitMs = 500;

// Far more than a cached answer takes (a feed entry of at most 1 MiB characters, escaped).
constexpr juce::int64 maxStateBytes = 16 * 1024 * 1024;
// The document, a product's entry and what other products may keep in theirs.
constexpr int maxStateNesting = 8;

// The document, or void when the file is missing, too large, not strict UTF-8, nested too deep or no JSON.
juce::var readDocument (const juce::File& f)
{
    const auto text = readTextFile (f, maxStateBytes);
    return text.has_value() ? parseJsonWithin (*text, maxStateNesting) : juce::var();
}

// A JSON object (an array also counts as an object to juce::var).
bool isJsonObject (const juce::var& v) { return v.getDynamicObject() != nullptr; }

juce::var withEntry (juce::var document, const juce::String& id, const juce::var& entry)
{
    if (! isJsonObject (document))
        document = new juce::DynamicObject();
    document.getDynamicObject()->setProperty (juce::Identifier (id), entry);
    return document;
}

// Renamed over the old file in one step (moveFileTo would delete it first): a reader in another process
// finds either the old or the new file, never none.
// A new object with every property of the previous entry (when it is an object).
juce::var copyOf (const juce::var& previous)
{
    auto* o = new juce::DynamicObject();
    if (const auto* old = previous.getDynamicObject())
        for (const auto& property : old->getProperties())
            o->setProperty (property.name, property.value);
    return juce::var (o);
}

void writeThroughTemporary (const juce::File& target, const juce::var& document)
{
    const auto temp = target.getSiblingFile (target.getFileName() + "." + juce::Uuid().toString() + ".tmp");
    const bool written = temp.replaceWithText (juce::JSON::toString (document, false), false, false, "\r\n");
    if (! written || ! temp.replaceFileIn (target))
        temp.deleteFile();
}
} // namespace

juce::CriticalSection& stateLock()
{
    static juce::CriticalSection lock;
    return lock;
}

juce::File UpdateState::file()
{
    if (stateFileForTests != juce::File())
        return stateFileForTests;
    return userConfigFolder().getChildFile ("Tarnwick/Updates/state.json");
}

juce::var UpdateState::load (const juce::String& id)
{
    const juce::ScopedLock sl (stateLock());
    if (id.isEmpty())
        return {};
    return readDocument (file()).getProperty (juce::Identifier (id), {});
}

void UpdateState::save (const juce::String& id, const juce::var& entry)
{
    if (id.isEmpty())
        return;

    const juce::ScopedLock sl (stateLock());
    const auto target = file();
    auto document = withEntry (readDocument (target), id, entry);
    target.getParentDirectory().createDirectory();

    juce::InterProcessLock crossProcess (crossProcessLockName);
    const bool entered = crossProcess.enter (crossProcessWaitMs);
    if (entered)
        if (auto current = readDocument (target); isJsonObject (current))
            document = withEntry (current, id, entry);

    writeThroughTemporary (target, document);

    if (entered)
        crossProcess.exit();
}

juce::var UpdateState::withAnswer (const juce::var& previous, const juce::String& answerText, juce::int64 checkedAt)
{
    auto* o = new juce::DynamicObject();
    o->setProperty ("answer", answerText);
    o->setProperty ("checkedAt", checkedAt);
    o->setProperty ("skip", previous["skip"].toString());
    return juce::var (o);
}

juce::var UpdateState::withNotUnderstood (const juce::var& previous, juce::int64 fetchedAt)
{
    auto entry = copyOf (previous);
    entry.getDynamicObject()->setProperty ("notUnderstoodAt", fetchedAt);
    return entry;
}

juce::var UpdateState::withSkip (const juce::var& previous, const juce::String& version)
{
    auto entry = copyOf (previous);
    entry.getDynamicObject()->setProperty ("skip", version);
    return entry;
}
} // namespace tarnwick
