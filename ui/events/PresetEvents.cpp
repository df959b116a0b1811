// User presets: files in the per-user "Presets" folder, listed, saved, loaded and deleted for the page.
#include "ui/PageChannel.h"

#include "ui/PayloadValues.h"
#include "ui/PresetFiles.h"

namespace ostrel
{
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

void PageChannel::onPresetSave (const juce::var& payload)
{
    switch (PresetFiles (presetsFolder()).save (payload["name"].toString(), payload["data"]))
    {
        case PresetFiles::Saved::ignored:
            return;
        case PresetFiles::Saved::failed:
            toast ("That preset could not be saved.");
            return;
        case PresetFiles::Saved::written:
            sendPresetList();
            return;
    }
}

void PageChannel::onPresetLoad (const juce::var& payload)
{
    if (const auto preset = PresetFiles (presetsFolder()).load (payload["name"].toString()))
    {
        auto reply = payload::object();
        reply->setProperty ("name", preset->name);
        reply->setProperty ("data", preset->data);
        emit ("presetData", reply.get());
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
