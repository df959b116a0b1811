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
    auto* o = new juce::DynamicObject();
    o->setProperty (juce::Identifier (id), feedEntry (fetched, id));
    return juce::JSON::toString (juce::var (o), true);
}

void saveAnswer (const juce::String& id, const juce::String& text, juce::int64 checkedAt)
{
    runOnStateQueue ([id, text, checkedAt] {
        UpdateState::save (id, UpdateState::withAnswer (UpdateState::load (id), text, checkedAt));
    });
}

void runCheck (const std::shared_ptr<Updater::Core>& core, Updater* updater, const FetchFunction& fetch,
               const PluginInfo& info)
{
    const auto text = fetch && core->alive ? fetch (feedUrl()) : juce::String();
    if (! core->alive)
    {
        const juce::ScopedLock sl (core->lock);
        core->checking = false;
        return;
    }

    auto answer = parseUpdates (text, info);
    bool manual;
    {
        const juce::ScopedLock sl (core->lock);
        manual = core->manualPending;
        core->manualPending = false;
    }

    if (answer.ok)
    {
        answer.skipped = UpdateState::load (info.id)["skip"].toString() == answer.latest;
        saveAnswer (info.id, answerText (text, info.id), answer.checkedAt);
    }

    bool late;
    {
        const juce::ScopedLock sl (core->lock);
        if (answer.ok)
            core->last = answer;
        late = core->manualPending;
        core->manualPending = false;
        core->checking = false;
    }

    deliver (updater, core, checkEvent (answer, manual, info));
    if (late && ! manual)
        deliver (updater, core, checkEvent (answer, true, info));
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
        if (! quiet)
            core->manualPending = true;
        if (core->checking)
            return;
        core->checking = true;
    }

    if (! runOnPool ([core, updater, fetch, info] { runCheck (core, updater, fetch, info); }))
    {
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
        answer.checkedAt = int64FromJson (entry["checkedAt"]);
        answer.skipped = answer.ok && entry["skip"].toString() == answer.latest;

        if (answer.ok)
        {
            {
                const juce::ScopedLock sl (core->lock);
                if (! core->checking)
                    core->last = answer;
            }
            deliver (updater, core, withProperty (answer.toVar(), "auto", true));
            if (juce::Time::currentTimeMillis() - answer.checkedAt <= intervalMs)
                return;
        }
        startCheck (core, updater, fetch, info, true);
    });
}
} // namespace tarnwick
