#pragma once

#include "ui/PageChannel.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <map>
#include <ostream>
#include <vector>

namespace juce
{
// Readable failure messages for lists of names.
inline void PrintTo (const StringArray& list, std::ostream* os)
{
    *os << "[" << list.joinIntoString (", ").toStdString() << "]";
}
} // namespace juce

namespace ostrel::test
{
// Stands in for the plug-in window around a page channel: keeps what the channel emits, a window
// size, the folders it was asked to show and the file chooser it opened.
struct PageRecorder
{
    struct Event
    {
        juce::String id;
        juce::var payload;
    };

    std::vector<Event> events;
    juce::Point<int> size { 1180, 800 };
    std::vector<juce::File> shownFolders;
    juce::File chooserFolder;
    std::function<void (const juce::File&)> chooserOpen; // set while a chooser is open
    int choosersOpened = 0;

    PageChannel::Host host()
    {
        return { [this] (const juce::Identifier& id, const juce::var& payload) { events.push_back ({ id.toString(), payload }); },
                 [this] { return size; },
                 [this] (int w, int h) { size = { w, h }; },
                 [this] (const juce::File& folder) { shownFolders.push_back (folder); },
                 [this] (const juce::File& folder, std::function<void (const juce::File&)> chosen)
                 {
                     ++choosersOpened;
                     chooserFolder = folder;
                     chooserOpen = std::move (chosen); // a new chooser replaces the open one
                 } };
    }

    // The user closes the open chooser, choosing file (none: cancelled).
    void closeChooser (const juce::File& file = {})
    {
        auto chosen = std::move (chooserOpen);
        chooserOpen = nullptr;
        if (chosen)
            chosen (file);
    }

    juce::StringArray ids() const
    {
        juce::StringArray list;
        for (const auto& e : events)
            list.add (e.id);
        return list;
    }

    // The payload of the last event with this id (void when there is none).
    juce::var last (const juce::String& id) const
    {
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->id == id)
                return it->payload;
        return {};
    }

    void clear() { events.clear(); }
};

// The property names of an object payload, in their order.
inline juce::StringArray keysOf (const juce::var& object)
{
    juce::StringArray keys;
    if (auto* o = object.getDynamicObject())
        for (const auto& p : o->getProperties())
            keys.add (p.name.toString());
    return keys;
}

// Counts the change gestures a host sees, per parameter index.
struct GestureLog : juce::AudioProcessorListener
{
    std::map<int, int> begins, ends;
    int changes = 0;

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { ++changes; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { ++begins[index]; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { ++ends[index]; }
};
} // namespace ostrel::test
