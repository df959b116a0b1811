#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace tarnwick
{
// What one fetch of the update feed brought back.
struct FeedReply
{
    enum class Kind
    {
        noAnswer,  // no connection, a bad status, a time-out or an empty body
        elsewhere, // the site sent the request to another address, which was not followed
        body       // a body arrived
    };

    FeedReply() = default;

    // A body that is already text ("" counts as no answer). Not explicit: a fetcher may return the text.
    FeedReply (const juce::String& bodyText)
        : kind (bodyText.isEmpty() ? Kind::noAnswer : Kind::body), text (bodyText)
    {
    }

    static FeedReply elsewhereReply() { return withKind (Kind::elsewhere); }

    // A body whose bytes are not strict UTF-8, or too many of them: it has no text.
    static FeedReply unreadableBody() { return withKind (Kind::body); }

    Kind kind = Kind::noAnswer;
    std::optional<juce::String> text; // the body's text, when it has one

private:
    static FeedReply withKind (Kind k)
    {
        FeedReply r;
        r.kind = k;
        return r;
    }
};
} // namespace tarnwick
