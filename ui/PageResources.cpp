#include "ui/PageResources.h"

#include "PageData.h"

namespace ostrel
{
namespace
{
juce::WebBrowserComponent::Resource resourceOf (const char* data, int size, const char* mimeType)
{
    const auto* bytes = reinterpret_cast<const std::byte*> (data);
    return { std::vector<std::byte> (bytes, bytes + size), mimeType };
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
