// User presets: files in the per-user "Presets" folder, listed, saved, loaded and deleted for the page.
#include "ui/PageChannel.h"

#include "ui/PayloadValues.h"
#include "ui/PresetFiles.h"
#include "ui/SafeFiles.h"

namespace ostrel
{
namespace
{
// Why a save did not happen, as the page shows it.
juce::String refusal (PresetFiles::Saved::Outcome outcome)
{
    using Outcome = PresetFiles::Saved::Outcome;
    switch (outcome)
    {
        case Outcome::unusableName:
            return "That name cannot be a file name. Use letters or numbers, and do not start it with a dot.";
        case Outcome::nameTooLong:
            return "That name is too long for a file name. Use a shorter one.";
        case Outcome::written:
        case Outcome::failed:
            break;
    }
    return "That preset could not be saved.";
}
} // namespace

void PageChannel::sendPresetList() const
{
    juce::Array<juce::var> list;
    for (const auto& name : PresetFiles (presetsFolder()).names())
        list.add (name);
    emit ("presetList", list);
}

void PageChannel::onPresetList (const juce::var&)
{
    sendPresetList();
}

// Every save is answered with "presetSaved": {ok: true, name: the name as stored} once the file is
// in place, else {ok: false, reason}; the page shows a preset as saved only after the first.
void PageChannel::onPresetSave (const juce::var& payload)
{
    const auto saved = PresetFiles (presetsFolder()).save (payload["name"].toString(), payload["data"]);
    const auto ok = saved.outcome == PresetFiles::Saved::Outcome::written;
    auto reply = payload::object();
    reply->setProperty ("ok", ok);
    if (ok)
        reply->setProperty ("name", saved.name);
    else
        reply->setProperty ("reason", refusal (saved.outcome));
    emit ("presetSaved", reply.get());
    if (ok)
        sendPresetList();
}

void PageChannel::onPresetLoad (const juce::var& payload)
{
    const auto name = payload["name"].toString();
    if (const auto preset = PresetFiles (presetsFolder()).load (name))
    {
        auto reply = payload::object();
        reply->setProperty ("name", preset->name);
        reply->setProperty ("data", preset->data);
        emit ("presetData", reply.get());
    }
    else if (files::legalName (name).has_value())
    {
        // Gone from the folder since the page listed it: say so, and give the page the list as it is.
        toast ("That preset is no longer in your Presets folder.");
        sendPresetList();
    }
}

void PageChannel::onPresetDelete (const juce::var& payload)
{
    PresetFiles (presetsFolder()).remove (payload["name"].toString());
    sendPresetList();
}

void PageChannel::onPresetFolder (const juce::var&)
{
    const auto folder = presetsFolder();
    if (host.showFolder && folder.isDirectory())
        host.showFolder (folder);
}
} // namespace ostrel
