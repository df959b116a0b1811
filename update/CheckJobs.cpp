/*
 * Finds out whether an update exists, from the saved answer and from the site. queueCachedCheck()
 * delivers the saved answer on the state queue and turns to startCheck() when it is too old;
 * startCheck() claims core->checking and hands runCheck() to the pool, which fetches, parses,
 * saves and delivers. The flags checking and manualPending change under the core lock, so that one
 * fetch can serve both a quiet and a requested check. Each way out after the claim must clear
 * checking, or no later check would start.
 */
#include "update/CheckJobs.h"

#include "update/MakerSite.h"
#include "update/SharedPool.h"
#include "update/UpdateEvents.h"
#include "update/UpdateFeed.h"
#include "update/UpdateState.h"

namespace tarnwick
{
namespace
{
// The product's part of the fetched document as one-line JSON, the way the state file keeps it.
juce::String answerText (const juce::String& fetched, const juce::String& id)
{
    // The var below takes over the new object by reference count. Keying the entry by id lets
    // queueCachedCheck() read the text back with the parser used for the fetched document.
    auto* o = new juce::DynamicObject();
    o->setProperty (juce::Identifier (id), feedEntry (fetched, id));
    return juce::JSON::toString (juce::var (o), true);
}

void saveAnswer (const juce::String& id, const juce::String& text, juce::int64 checkedAt)
{
    // The job runs later, so it captures copies. It loads the entry itself, so the answer goes on
    // top of what is stored by then.
    runOnStateQueue ([id, text, checkedAt] {
        UpdateState::save (id, UpdateState::withAnswer (UpdateState::load (id), text, checkedAt));
    });
}

// A feed that could not be understood is remembered, so it is not fetched (and refused) again at every
// window opening; the last usable answer stays.
void rememberNotUnderstood (const juce::String& id, juce::int64 fetchedAt)
{
    runOnStateQueue ([id, fetchedAt] {
        UpdateState::save (id, UpdateState::withNotUnderstood (UpdateState::load (id), fetchedAt));
    });
}

// Whether a check made at that time (ms since 1970) is older than the interval. One in the future counts
// as old: a wrong clock or an edited file must not stop checks for good.
bool isStale (juce::int64 checkedAt, juce::int64 intervalMs)
{
    const auto age = juce::Time::currentTimeMillis() - checkedAt;
    // An age equal to the interval is still fresh. With an interval of 86400000 ms, a check made
    // 86400001 ms ago is stale, and so is one dated 1 ms ahead.
    return age < 0 || age > intervalMs;
}

// The error a requested check gets when the fetch brought no usable answer.
juce::var failedCheckEvent (FeedReply::Kind kind, const PluginInfo& info)
{
    // A reply that went elsewhere and a body that made no sense get their own messages; the
    // remaining kinds share the "didn't answer" text of checkEvent().
    const auto keepsWorking = " " + info.name + " keeps working as it is.";
    if (kind == FeedReply::Kind::elsewhere)
        return errorEvent ("feed", "The Tarnwick site sent the update check to another address, so it was not followed."
                                       + keepsWorking);
    if (kind == FeedReply::Kind::body)
        return errorEvent ("feed", "The update list on " + makerHost() + " couldn't be understood." + keepsWorking);
    return checkEvent ({}, true, info);
}

void runCheck (const std::shared_ptr<Updater::Core>& core, Updater* updater, const FetchFunction& fetch,
               const PluginInfo& info)
{
    // A dead core skips the fetch. It is tested again afterwards because the updater may have gone
    // while the fetch ran.
    const auto reply = fetch && core->alive ? fetch (feedUrl()) : FeedReply();
    if (! core->alive)
    {
        const juce::ScopedLock sl (core->lock);
        core->checking = false;
        return;
    }

    const auto text = reply.text.value_or (juce::String());
    auto answer = parseUpdates (text, info);
    bool manual;
    {
        // Takes the request and clears it in one step, so a request made from here on sets the
        // flag anew and is found as late below.
        const juce::ScopedLock sl (core->lock);
        manual = core->manualPending;
        core->manualPending = false;
    }

    if (answer.ok)
    {
        // Only the exact version is skipped: a stored "1.4.0" does not hide a latest of "1.4.1".
        answer.skipped = UpdateState::load (info.id)["skip"].toString() == answer.latest;
        saveAnswer (info.id, answerText (text, info.id), answer.checkedAt);
    }
    else if (reply.kind == FeedReply::Kind::body)
        rememberNotUnderstood (info.id, juce::Time::currentTimeMillis());

    bool late;
    {
        const juce::ScopedLock sl (core->lock);
        if (answer.ok)
            core->last = answer;
        // Must share one lock with the clearing of checking. A request before this block found
        // checking set and left its flag for this run; one after it starts its own check. With two
        // separate locks, a request between them could go unanswered.
        late = core->manualPending;
        core->manualPending = false;
        core->checking = false;
    }

    // A quiet check that failed gets a void event from checkEvent(), not an error.
    const auto eventFor = [&] (bool m) {
        return answer.ok || ! m ? checkEvent (answer, m, info) : failedCheckEvent (reply.kind, info);
    };
    deliver (updater, core, eventFor (manual));
    // A manual first event already answers the late request too. After a quiet one, the user still
    // needs the manual form, with its error or with "skipped" false.
    if (late && ! manual)
        deliver (updater, core, eventFor (true));
}
} // namespace

juce::var checkEvent (const UpdateInfo& answer, bool manual, const PluginInfo& info)
{
    if (answer.ok)
    {
        auto event = answer.toVar();
        if (manual)
            event = withProperty (event, "skipped", false);
        return withProperty (event, "auto", ! manual);
    }
    if (manual)
        return errorEvent ("check", "The Tarnwick site didn't answer. " + info.name + " keeps working as it is.");
    return {};
}

void startCheck (const std::shared_ptr<Updater::Core>& core, Updater* updater, const FetchFunction& fetch,
                 const PluginInfo& info, bool quiet)
{
    {
        const juce::ScopedLock sl (core->lock);
        if (! core->alive || core->installing)
            return;
        // Set before the test of checking, so a check already running finds the request and
        // answers it.
        if (! quiet)
            core->manualPending = true;
        if (core->checking)
            return;
        core->checking = true;
    }

    if (! runOnPool ([core, updater, fetch, info] { runCheck (core, updater, fetch, info); }))
    {
        // The job was not taken, so runCheck() will not clear the claim; it is undone here.
        const juce::ScopedLock sl (core->lock);
        core->checking = false;
    }
}

void queueCachedCheck (const std::shared_ptr<Updater::Core>& core, Updater* updater, const FetchFunction& fetch,
                       const PluginInfo& info, juce::int64 intervalMs)
{
    runOnStateQueue ([core, updater, fetch, info, intervalMs] {
        if (! core->alive)
            return;

        const auto entry = UpdateState::load (info.id);
        auto answer = parseUpdates (entry["answer"].toString(), info);
        // Freshness counts from the time of the fetch, which is stored beside the text and
        // replaces whatever the parser set.
        answer.checkedAt = int64FromJson (entry["checkedAt"]);
        answer.skipped = answer.ok && entry["skip"].toString() == answer.latest;

        bool fresh = false;
        if (answer.ok)
        {
            {
                const juce::ScopedLock sl (core->lock);
                // While an online check runs, last is left for that check to set.
                if (! core->checking)
                    core->last = answer;
            }
            deliver (updater, core, withProperty (answer.toVar(), "auto", true));
            fresh = ! isStale (answer.checkedAt, intervalMs);
        }
        // One recent time is enough: with a one-day interval, an answer three days old and a feed
        // not understood an hour ago start no fetch.
        if (entry.hasProperty ("notUnderstoodAt"))
            fresh = fresh || ! isStale (int64FromJson (entry["notUnderstoodAt"]), intervalMs);

        if (! fresh)
            startCheck (core, updater, fetch, info, true);
    });
}
} // namespace tarnwick
