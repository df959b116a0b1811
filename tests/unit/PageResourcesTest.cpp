// The web view's resource provider: which requests get the page, the update module or nothing.
#include "ui/PageResources.h"

#include "PageData.h"

#include <gtest/gtest.h>

namespace
{
// Requests are put to ostrel::pageResource as bare names, paths and full addresses under the
// provider's root, and the answer is compared byte for byte with the embedded data behind a
// byte-order mark. contentOf turns the served bytes into a string for that comparison. The last
// test checks the embedded table's own lookup by name.
std::string contentOf (const juce::WebBrowserComponent::Resource& resource)
{
    return { reinterpret_cast<const char*> (resource.data.data()), resource.data.size() };
}

// Served text starts with a UTF-8 byte-order mark, which fixes its encoding in the Linux web view.
const std::string bom ("\xef\xbb\xbf");

TEST (PageResources, ServeThePageTheModuleOrNothing)
{
    const auto page = bom + std::string (BinaryData::index_html, static_cast<size_t> (BinaryData::index_htmlSize));
    const auto module = bom + std::string (BinaryData::tarnwickupdate_js, static_cast<size_t> (BinaryData::tarnwickupdate_jsSize));
    const auto root = juce::WebBrowserComponent::getResourceProviderRoot();

    const struct
    {
        juce::String request;
        // A reference, so the rows share the two long strings above, which must outlive the table.
        const std::string& content;
        const char* mimeType;
    } served[] {
        { {}, page, "text/html" },
        { "/", page, "text/html" },
        { "index.html", page, "text/html" },
        { "/index.html", page, "text/html" },
        { "/index.html?skin=light", page, "text/html" },
        { root, page, "text/html" },
        { root + "index.html", page, "text/html" },
        { "/tarnwick-update.js", module, "text/javascript" },
        { "/js/tarnwick-update.js", module, "text/javascript" },
        { root + "tarnwick-update.js", module, "text/javascript" },
    };
    for (const auto& c : served)
    {
        SCOPED_TRACE (c.request.toStdString());
        const auto resource = ostrel::pageResource (c.request);
        ASSERT_TRUE (resource.has_value());
        EXPECT_EQ (resource->mimeType, c.mimeType);
        EXPECT_EQ (contentOf (*resource), c.content);
    }

    // Near misses: a shortened name, a longer one that starts with the module's name, and a double
    // slash, which does not count as the root.
    for (const auto* request : { "/favicon.ico", "/index.htm", "/js/app.js", "/tarnwick-update.js.map", "//" })
        EXPECT_FALSE (ostrel::pageResource (request).has_value()) << request;
}

TEST (PageResources, TheTableFindsResourcesByName)
{
    // Starting from -1 shows that a failed lookup really writes 0 and does not just leave the size
    // alone.
    int size = -1;
    EXPECT_EQ (BinaryData::getNamedResource ("index_html", size), BinaryData::index_html);
    EXPECT_EQ (size, BinaryData::index_htmlSize);
    EXPECT_EQ (BinaryData::getNamedResource ("missing", size), nullptr);
    EXPECT_EQ (size, 0);
    EXPECT_STREQ (BinaryData::getNamedResourceOriginalFilename ("tarnwickupdate_js"), "tarnwick-update.js");
}
} // namespace
