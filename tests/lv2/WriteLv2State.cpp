// Writes an LV2 state folder (manifest.ttl, state.ttl) holding the plug-in's own state after the
// given parameter edits, as an LV2 host would have saved it, and prints the latency that state
// must report at 48 kHz.
//   ostrel_write_lv2_state <folder> <plugin URI> [id=plainValue ...]
#include "plugin/PluginProcessor.h"

#include <iostream>

int main (int argc, char** argv)
{
    if (argc < 3)
    {
        std::cerr << "usage: " << argv[0] << " <folder> <plugin URI> [id=value ...]\n";
        return 2;
    }

    // Declared before the processor, so JUCE is initialised first and shut down last.
    juce::ScopedJuceInitialiser_GUI juceInit;
    OstrelProcessor processor (Deliverable::audioEffect);
    for (int i = 3; i < argc; ++i)
    {
        // Splits at the first "=": "mix=0.5" gives the ID "mix" and the plain value 0.5. With no
        // "=", the whole argument is the ID and the value reads as 0.
        const juce::String edit (argv[i]);
        auto* param = processor.parameters().tree().getParameter (edit.upToFirstOccurrenceOf ("=", false, false));
        if (param == nullptr)
        {
            std::cerr << "unknown parameter in " << argv[i] << "\n";
            return 2;
        }
        // Parameters hold 0 to 1, so the plain value goes through the parameter's own range first.
        param->setValueNotifyingHost (param->convertTo0to1 (edit.fromFirstOccurrenceOf ("=", false, false).getFloatValue()));
    }

    // Taken before prepareToPlay, so the saved state holds the edits and nothing that preparing
    // might add.
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    processor.prepareToPlay (48000.0, 256);

    const juce::String uri (argv[2]);
    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    folder.createDirectory();
    const auto header = "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
                        "@prefix pset: <http://lv2plug.in/ns/ext/presets#> .\n"
                        "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
                        "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n";
    // The && stops at the first failure: state.ttl is not tried when manifest.ttl could not be
    // written.
    const bool written =
        folder.getChildFile ("manifest.ttl")
            .replaceWithText (juce::String (header) + "<state.ttl> a pset:Preset ; lv2:appliesTo <" + uri
                              + "> ; rdfs:seeAlso <state.ttl> .\n")
        && folder.getChildFile ("state.ttl")
               .replaceWithText (juce::String (header) + "<> a pset:Preset ; lv2:appliesTo <" + uri
                                 + "> ;\n  state:state [ <" + uri + ":StateString> \"" + state.toBase64Encoding()
                                 + "\" ] .\n");
    // 1 means a failed write, 2 a bad argument.
    if (! written)
        return 1;

    // The sole output on stdout, since messages go to stderr; a caller can read it as a plain
    // number.
    std::cout << processor.getLatencySamples() << "\n";
    return 0;
}
