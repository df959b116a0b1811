// The update feed as the maker's site would send it, read for this product.
#include "tests/fuzz/FuzzSupport.h"
#include "update/StrictText.h"
#include "update/UpdateFeed.h"

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    ostrel::fuzz::environment();
    if (const auto text = tarnwick::textFromUtf8 (data, size))
    {
        const tarnwick::PluginInfo info{"ostrel", "Ostrel", "1.0.0"};
        tarnwick::parseUpdates (*text, info, { "debian", "12" });
        tarnwick::parseUpdates (*text, info, { "", "" });
    }
    return 0;
}
