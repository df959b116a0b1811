#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>
#include <optional>

namespace ostrel
{
// The longest text the page's memory ("uiMeta") is kept at, in characters.
inline constexpr int maxUiMetaChars = 20000;

// The most UTF-8 bytes the plug-in writes into the root property `name` of its state, or nothing
// for a name a state does not hold. Each bound is what the writer of that property can produce.
std::optional<size_t> maxStoredBytes (const juce::String& name);

// A copy of a stored state's root that keeps only what a state holds: the root properties the
// plug-in writes, each within its bound (first of a name wins), and one PARAM child per known
// parameter id (the first child with that id) with its "id" and a finite "value". Everything else is dropped, so a
// restore keeps memory in proportion to a real state whatever the project carried.
std::unique_ptr<juce::XmlElement> keptState (const juce::XmlElement& storedRoot,
                                             const std::function<bool (const juce::String&)>& isParameterId);
} // namespace ostrel
