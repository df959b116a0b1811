/*
 * Turns an ASCII-armoured OpenPGP block into bytes in one pass over its lines: find the BEGIN
 * line, skip the headers, join the Base64 lines and decode them together.
 */
#include "update/OpenPgpArmor.h"

namespace tarnwick
{
juce::MemoryBlock dearmor (const juce::String& armoured)
{
    const auto lines = juce::StringArray::fromLines (armoured);
    int i = 0;
    while (i < lines.size() && ! lines[i].trim().startsWith ("-----BEGIN PGP "))
        ++i;
    // Armour headers ("Comment: ...") end with an empty line.
    while (++i < lines.size() && lines[i].trim().isNotEmpty())
        ;

    juce::String body;
    bool ended = false;
    while (++i < lines.size())
    {
        const auto line = lines[i].trim();
        if (line.startsWithChar ('=') || line.startsWith ("-----END PGP "))
        {
            // Set by the checksum or END line; text cut off before either gives an empty result.
            ended = true;
            break;
        }
        body << line;
    }

    juce::MemoryOutputStream packets;
    if (! ended || body.isEmpty() || ! juce::Base64::convertFromBase64 (packets, body))
        return {};
    return packets.getMemoryBlock();
}
} // namespace tarnwick
