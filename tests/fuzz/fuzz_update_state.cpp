// The per-user update state file as another process (or anyone) may have left it: read, and the
// cached answer in it read as a feed, as the updater's start-up check does.
#include "tests/fuzz/FuzzSupport.h"
#include "update/UpdateFeed.h"
#include "update/UpdateState.h"

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    auto& env = ostrel::fuzz::environment();
    static const auto stateFile = env.root.getChildFile ("state.json");
    tarnwick::UpdateState::stateFileForTests = stateFile;

    stateFile.replaceWithData (data, size);
    const auto entry = tarnwick::UpdateState::load ("ostrel");
    tarnwick::parseUpdates (entry["answer"].toString(), {"ostrel", "Ostrel", "1.0.0"}, { "debian", "12" });
    return 0;
}
