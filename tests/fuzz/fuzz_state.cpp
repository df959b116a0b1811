// The plug-in state restore: the input is the XML text of a state block, wrapped in the host's
// container. One processor restores every input in turn, as a host reopening projects would.
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    ostrel::fuzz::environment();
    static auto& processor = *new OstrelProcessor (Deliverable::midi); // never torn down: see FuzzSupport.h

    juce::MemoryBlock block;
    {
        juce::MemoryOutputStream out (block, false);
        out.writeInt (0x21324356);
        out.writeInt (static_cast<int> (size));
        out.write (data, size);
        out.writeByte (0);
    }
    processor.setStateInformation (block.getData(), static_cast<int> (block.getSize()));

    // What was restored is saved again, as the host's next save would.
    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    return 0;
}
