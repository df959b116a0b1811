// "meters": the live values of the processor, read without locks once per tick.
#include "ui/PageChannel.h"

#include "plugin/PluginProcessor.h"
#include "ui/PayloadValues.h"

namespace ostrel
{
namespace
{
double number (const std::atomic<float>& value)
{
    return static_cast<double> (value.load (std::memory_order_relaxed));
}
} // namespace

juce::var PageChannel::meters() const
{
    auto m = payload::object();
    m->setProperty ("latencyMs", proc.getLatencySamples() * 1000.0 / juce::jmax (sampleRate(), 1.0));
    m->setProperty ("section", proc.sectionIndex.load (std::memory_order_relaxed));
    m->setProperty ("loops", proc.loops.load (std::memory_order_relaxed));
    m->setProperty ("bar", number (proc.bar));
    m->setProperty ("playing", proc.playing.load (std::memory_order_relaxed));
    m->setProperty ("bpm", number (proc.bpm));
    m->setProperty ("measSlot", proc.measSlot.load());
    m->setProperty ("measDb", number (proc.measDb));
    m->setProperty ("measSec", number (proc.measSec));
    m->setProperty ("soloDb", number (proc.soloDb));
    m->setProperty ("guard", proc.guardCount.load());
    m->setProperty ("ceilDb", static_cast<double> (proc.ceilDb.exchange (0.0f)));
    m->setProperty ("eoDb", number (proc.eoDb));
    m->setProperty ("bpb", proc.beatsPerBar.load (std::memory_order_relaxed));
    m->setProperty ("cycOn", proc.cycOn.load (std::memory_order_relaxed));
    m->setProperty ("cycStart", number (proc.cycStart));
    m->setProperty ("cycEnd", number (proc.cycEnd));
    return m.get();
}

void PageChannel::sendMeters() const
{
    emit ("meters", meters());
}
} // namespace ostrel
