#include "ui/PageResources.h"

#include "PageData.h"

#include <cstring>

namespace ostrel
{
namespace
{
// JUCE's Linux web view passes no MIME type to WebKit, which then decodes the page as windows-1252
// whatever its meta charset says. A byte-order mark decides the encoding before anything else does.
juce::WebBrowserComponent::Resource resourceOf (const char* data, int size, const char* mimeType)
{
    static constexpr unsigned char utf8Bom[] { 0xef, 0xbb, 0xbf };
    const auto* bom = reinterpret_cast<const std::byte*> (utf8Bom);
    const auto* bytes = reinterpret_cast<const std::byte*> (data);

    std::vector<std::byte> content;
    content.reserve (sizeof (utf8Bom) + static_cast<size_t> (size));
    if (size < 3 || std::memcmp (data, utf8Bom, sizeof (utf8Bom)) != 0)
        content.insert (content.end(), bom, bom + sizeof (utf8Bom));
    content.insert (content.end(), bytes, bytes + size);
    return { std::move (content), mimeType };
}
} // namespace

std::optional<juce::WebBrowserComponent::Resource> pageResource (const juce::String& request)
{
    const auto& root = juce::WebBrowserComponent::getResourceProviderRoot();
    const auto path = request.startsWith (root) ? request.substring (root.length()) : request;

    if (path.isEmpty() || path == "/" || request == "/" || path.startsWith ("index.html")
        || path.startsWith ("/index.html"))
        return resourceOf (BinaryData::index_html, BinaryData::index_htmlSize, "text/html");

    if (path.endsWith ("tarnwick-update.js"))
        return resourceOf (BinaryData::tarnwickupdate_js, BinaryData::tarnwickupdate_jsSize, "text/javascript");

    return std::nullopt;
}
} // namespace ostrel
