#include "update/UpdateState.h"

#include "update/UserFolders.h"

namespace tarnwick
{
namespace
{
constexpr auto crossProcessLockName = "TarnwickUpdateState";
constexpr int crossProcessWaitMs = 500;

juce::var readDocument (const juce::File& f) { return juce::JSON::parse (f.loadFileAsString()); }

// A JSON object (an array also counts as an object to juce::var).
bool isJsonObject (const juce::var& v) { return v.getDynamicObject() != nullptr; }

juce::var withEntry (juce::var document, const juce::String& id, const juce::var& entry)
{
    if (! isJsonObject (document))
        document = new juce::DynamicObject();
    document.getDynamicObject()->setProperty (juce::Identifier (id), entry);
    return document;
}

void writeThroughTemporary (const juce::File& target, const juce::var& document)
{
    const auto temp = target.getSiblingFile (target.getFileName() + "." + juce::Uuid().toString() + ".tmp");
    const bool written = temp.replaceWithText (juce::JSON::toString (document, false), false, false, "\r\n");
    if (! written || ! temp.moveFileTo (target))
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

juce::var UpdateState::withSkip (const juce::var& previous, const juce::String& version)
{
    auto* o = new juce::DynamicObject();
    if (const auto* old = previous.getDynamicObject())
        for (const auto& property : old->getProperties())
            o->setProperty (property.name, property.value);
    o->setProperty ("skip", version);
    return juce::var (o);
}
} // namespace tarnwick
