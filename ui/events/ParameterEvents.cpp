// "set", "gesture" and "undoKeep": the page edits parameters as plain values, framed by host gestures.
#include "ui/PageChannel.h"

#include "plugin/PluginProcessor.h"
#include "ui/PayloadValues.h"

#include <cmath>

namespace ostrel
{
// An unknown id and a value that is infinite or not a number are dropped before the host hears of
// them.
void PageChannel::onSet (const juce::var& payload)
{
    auto* param = parameterFor (payload["id"]);
    const auto plain = static_cast<float> (static_cast<double> (payload["v"]));
    if (param == nullptr || ! std::isfinite (plain))
        return;

    const auto normalised = param->convertTo0to1 (plain);
    // Inside a gesture opened by onGesture() only the value goes out. A lone edit gets its own
    // begin and end, so the host still sees a complete gesture.
    if (gestures.count (param->getParameterID()) > 0)
    {
        param->setValueNotifyingHost (normalised);
        return;
    }
    param->beginChangeGesture();
    param->setValueNotifyingHost (normalised);
    param->endChangeGesture();
}

void PageChannel::onGesture (const juce::var& payload)
{
    auto* param = parameterFor (payload["id"]);
    if (param == nullptr)
        return;

    const auto& id = param->getParameterID();
    if (static_cast<bool> (payload["on"]))
    {
        // insert() reports true only for an id not yet in the set, so a repeated "on" opens one
        // gesture; erase() below likewise ignores an "off" without an "on".
        if (gestures.insert (id).second)
            param->beginChangeGesture();
    }
    else if (gestures.erase (id) > 0)
    {
        param->endChangeGesture();
    }
}

// Closes the gestures the page left open. Clearing the set afterwards means a late "off" for one
// of them finds nothing to end twice.
void PageChannel::endOpenGestures()
{
    for (const auto& id : gestures)
        if (auto* param = proc.parameters().tree().getParameter (id))
            param->endChangeGesture();
    gestures.clear();
}

void PageChannel::onUndoKeep (const juce::var& payload)
{
    // Handed back to the page as "undo" in hello().
    proc.session().undoHistory = payload::toTextCut (payload["s"], 1500000);
}

void PageChannel::sendParams() const
{
    auto params = payload::object();
    for (auto* p : proc.getParameters())
    {
        auto* param = dynamic_cast<juce::RangedAudioParameter*> (p);
        if (param == nullptr)
            continue;
        // A five-way choice stored as 0.5 converts to 2.0 and is sent as 2.
        const auto plain = param->convertFrom0to1 (param->getValue());
        // Choices, integers and switches travel as whole numbers.
        if (dynamic_cast<juce::AudioParameterFloat*> (param) != nullptr)
            params->setProperty (param->getParameterID(), static_cast<double> (plain));
        else
            params->setProperty (param->getParameterID(), juce::roundToInt (plain));
    }
    emit ("params", params.get());
}
} // namespace ostrel
