// The native side of the page protocol, driven through the channel's dispatch table without a web
// view: what each page event changes in the processor and what the channel sends back.
#include "tests/support/PageTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <regex>

namespace
{
using ostrel::test::json;
using ostrel::test::keysOf;

// The inherited fixture supplies the processor, the channel and a recorder of what the channel
// sends. This class adds a log of what the host would see, so a test can check both ends of an
// event.
class PageChannelTest : public ostrel::test::PageTest
{
protected:
    void SetUp() override { proc.addListener (&log); }
    // The log is a member of this class and is destroyed before the inherited ones, so it has to
    // leave the processor's listeners first.
    void TearDown() override { proc.removeListener (&log); }

    // getValue gives the normalised 0..1 value; the parameter's range turns it into the units the
    // page uses. The id must exist, as the pointer is used unchecked.
    float plain (const char* id) const
    {
        auto* p = proc.parameters().tree().getParameter (id);
        return p->convertFrom0to1 (p->getValue());
    }

    // The log counts gestures by the parameter's index in the processor, so tests translate the id
    // first.
    int indexOf (const char* id) const { return proc.parameters().tree().getParameter (id)->getParameterIndex(); }

    ostrel::test::GestureLog log;
};

TEST_F (PageChannelTest, StartUpOrder)
{
    channel.tick();
    EXPECT_TRUE (page.events.empty()) << "nothing before \"ready\"";
    EXPECT_FALSE (channel.isPageReady());

    send ("ready");
    EXPECT_TRUE (channel.isPageReady());
    EXPECT_EQ (page.ids(), juce::StringArray ({ "hello", "presetList" }));

    channel.tick();
    // The recorder was not cleared, so the two replies to "ready" stand in front of what the first
    // tick adds.
    EXPECT_EQ (page.ids(), juce::StringArray ({ "hello", "presetList", "params", "samples", "parts", "meters" }));

    page.clear();
    channel.tick();
    EXPECT_EQ (page.ids(), juce::StringArray ({ "meters" })) << "\"params\" and \"parts\" only after a change";

    page.clear();
    proc.parameters().tree().getParameter ("mix")->setValueNotifyingHost (0.25f);
    channel.tick();
    EXPECT_EQ (page.ids(), juce::StringArray ({ "params", "samples", "meters" }));

    page.clear();
    // Raising the revision is enough to have the parts sent; no part has to differ. A parts change
    // does not bring "params" or "samples" along, as a parameter change brings "samples".
    ++proc.session().partsRevision;
    channel.tick();
    EXPECT_EQ (page.ids(), juce::StringArray ({ "parts", "meters" }));

    // A reloaded page says "ready" again and gets "hello", the list and the parameters again.
    page.clear();
    send ("ready");
    channel.tick();
    // "parts" is missing because its revision has not moved since it was last sent. The reloaded
    // page has the parts from "hello".
    EXPECT_EQ (page.ids(), juce::StringArray ({ "hello", "presetList", "params", "samples", "meters" }));
}

TEST_F (PageChannelTest, HelloSaysWhenThePageRunsInTheStandalone)
{
    // JUCE's Standalone wrapper names the wrapper type before it creates the processor.
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
    OstrelProcessor standalone { Deliverable::audioEffect };
    // The setting would otherwise apply to processors created later, and other tests would see a
    // Standalone.
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);

    // A recorder of its own keeps this channel's events apart from those of the fixture's channel.
    ostrel::test::PageRecorder window;
    ostrel::PageChannel standaloneChannel { standalone, window.host() };
    standaloneChannel.dispatch ("ready", json ("{}"));
    EXPECT_TRUE (static_cast<bool> (window.last ("hello")["standalone"]));
}

TEST_F (PageChannelTest, HelloCarriesTheWindowState)
{
    // "hello" is built when "ready" arrives, so the state has to be in place before that. The undo
    // history is passed on as text, unparsed.
    proc.session().undoHistory = "[\"u\"]";
    page.size = { 1400, 900 };
    send ("ready");
    auto hello = page.last ("hello");

    // Compares the order of the keys as well as their names, so a new key has to be added here in
    // its place.
    EXPECT_EQ (keysOf (hello), juce::StringArray ({ "version", "build", "undo", "midi", "skin", "uiMeta", "grid", "fxOrder",
                                                    "sections", "parts", "samples", "samplesMissing", "lookaheadMs",
                                                    "w", "h", "host", "standalone" }));
    EXPECT_TRUE (std::regex_match (hello["version"].toString().toStdString(), std::regex (R"(\d+\.\d+\.\d+)")));
    EXPECT_TRUE (std::regex_match (hello["build"].toString().toStdString(),
                                   std::regex (R"(\d{4}-\d\d-\d\d \d\d:\d\d)")));
    EXPECT_EQ (hello["undo"].toString(), "[\"u\"]");
    EXPECT_FALSE (static_cast<bool> (hello["midi"]));
    EXPECT_EQ (hello["skin"].toString(), "dark");
    EXPECT_EQ (hello["uiMeta"].toString(), "");
    EXPECT_TRUE (hello["sections"].isVoid());
    EXPECT_EQ (static_cast<int> (hello["w"]), 1400);
    EXPECT_EQ (static_cast<int> (hello["h"]), 900);
    EXPECT_EQ (hello["host"].toString(), "") << "JUCE does not know the test program as a host";
    EXPECT_FALSE (static_cast<bool> (hello["standalone"]));
    EXPECT_DOUBLE_EQ (static_cast<double> (hello["lookaheadMs"]), 5.0) << "the engine's voice delay at 48 kHz";
    EXPECT_EQ (hello["grid"]["seq"].size(), 12);
    EXPECT_EQ (hello["grid"]["map"].size(), 16);
    EXPECT_EQ (hello["grid"]["smear"].size(), 24);
    EXPECT_EQ (hello["parts"]["names"][2].toString(), "Chorus");
    EXPECT_EQ (hello["samples"].size(), 4);
    EXPECT_EQ (hello["samplesMissing"].size(), 4);
    // An assertion that stops the test, because the loop relies on the 13 entries. The default
    // chain is simply 0 to 12.
    ASSERT_EQ (hello["fxOrder"].size(), 13);
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ (static_cast<int> (hello["fxOrder"][i]), i);

    // What the tree holds comes back; a stored layout adds its key after the skin.
    proc.session().setStateProperty ("skin", "eq");
    proc.session().setStateProperty ("layout", "classic");
    proc.session().setStateProperty ("uiMeta", "{\"pre\":\"f:Init\"}");
    // Sections are stored as JSON text but reach the page parsed, which is why the check below can
    // walk into the list.
    proc.session().setStateProperty ("sections", "{\"list\":[{\"start\":0,\"end\":16}]}");
    // One hex digit for each of the 13 places, the lowest digit first. The last digit, C, makes
    // place 0 effect 12, and the leading 0 makes place 12 effect 0, so the chain comes back
    // reversed.
    proc.session().setRequestedChainOrderForTests (0x0123456789ABCull);
    send ("ready");
    hello = page.last ("hello");
    EXPECT_EQ (keysOf (hello), juce::StringArray ({ "version", "build", "undo", "midi", "skin", "layout", "uiMeta", "grid",
                                                    "fxOrder", "sections", "parts", "samples", "samplesMissing",
                                                    "lookaheadMs", "w", "h", "host", "standalone" }));
    EXPECT_EQ (hello["skin"].toString(), "eq");
    EXPECT_EQ (hello["layout"].toString(), "classic");
    EXPECT_EQ (hello["uiMeta"].toString(), "{\"pre\":\"f:Init\"}");
    EXPECT_EQ (static_cast<double> (hello["sections"]["list"][0]["end"]), 16.0);
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ (static_cast<int> (hello["fxOrder"][i]), 12 - i);

    // Text that does not parse is sent as no sections at all, the same as when nothing was stored.
    proc.session().setStateProperty ("sections", "{not json");
    send ("ready");
    EXPECT_TRUE (page.last ("hello")["sections"].isVoid());
}

TEST_F (PageChannelTest, HelloTellsTheMidiBuild)
{
    OstrelProcessor midi { Deliverable::midi };
    ostrel::PageChannel midiChannel { midi, page.host() };
    // The payload here is an empty value, not even an object, and "ready" must work without it.
    midiChannel.dispatch ("ready", {});
    EXPECT_TRUE (static_cast<bool> (page.last ("hello")["midi"]));
}

TEST_F (PageChannelTest, ParamsHoldEveryPlainValueInProcessorOrder)
{
    // The host call takes a normalised value, so the plain 9 is converted through the parameter's
    // own range.
    proc.parameters().tree().getParameter ("root")->setValueNotifyingHost (
        proc.parameters().tree().getParameter ("root")->convertTo0to1 (9.0f));
    send ("ready");
    channel.tick();
    const auto params = page.last ("params");

    const auto keys = keysOf (params);
    // Stops here on a mismatch, since the loop pairs the keys with the processor's parameters by
    // position.
    ASSERT_EQ (keys.size(), OstrelProcessor::numParameters);
    const auto& order = proc.getParameters();
    for (int i = 0; i < order.size(); ++i)
    {
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (order[i]);
        SCOPED_TRACE (p->getParameterID().toStdString());
        EXPECT_EQ (keys[i], p->getParameterID());
        EXPECT_NEAR (static_cast<double> (params[keys[i].toRawUTF8()]), p->convertFrom0to1 (p->getValue()), 1e-6);
    }
    // Choices, integers and switches are whole numbers.
    EXPECT_TRUE (params["root"].isInt());
    EXPECT_EQ (static_cast<int> (params["root"]), 9);
    EXPECT_TRUE (params["bands"].isInt());
    EXPECT_TRUE (params["bypass"].isInt());
    EXPECT_TRUE (params["mix"].isDouble());
}

TEST_F (PageChannelTest, SetClampsAndSnapsPlainValues)
{
    const struct
    {
        const char* payload;
        const char* id;
        float expected;
    } cases[] {
        { R"({"id":"bands","v":200})", "bands", 64.0f },   { R"({"id":"bands","v":-5})", "bands", 8.0f },
        { R"({"id":"bands","v":40.4})", "bands", 40.0f },  { R"({"id":"bands"})", "bands", 8.0f },
        { R"({"id":"mix","v":42.04})", "mix", 42.0f },     { R"({"id":"root","v":11})", "root", 11.0f },
        { R"({"id":"bypass","v":1})", "bypass", 1.0f },    { R"({"id":"mix","v":"37"})", "mix", 37.0f },
    };
    // The cases share one processor and run in order. Each one for "bands" expects a different
    // value from the one before (64, 8, 40, 8), so an event that was ignored would show. A missing
    // "v" counts as 0 and is raised to the minimum, and a number in a string is accepted.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.payload);
        send ("set", json (c.payload));
        EXPECT_NEAR (plain (c.id), c.expected, 1e-4);
    }

    // Unknown ids and non-finite values change nothing.
    const auto before = plain ("mix");
    // Counts the notifications too, so setting the same value again would also be noticed.
    const auto changes = log.changes;
    send ("set", json (R"({"id":"nope","v":1})"));
    send ("set", json (R"({"v":1})"));
    // JSON has no way to write NaN, so it is put into the parsed object by hand.
    auto nan = json (R"({"id":"mix"})");
    nan.getDynamicObject()->setProperty ("v", std::numeric_limits<double>::quiet_NaN());
    send ("set", nan);
    // A payload that is a bare string, not an object, has no id to look up and must be ignored as
    // well.
    send ("set", juce::var ("mix"));
    EXPECT_EQ (plain ("mix"), before);
    EXPECT_EQ (log.changes, changes);
}

TEST_F (PageChannelTest, GesturesPairAtTheHost)
{
    const auto mix = indexOf ("mix");

    // A lone "set" frames itself.
    send ("set", json (R"({"id":"mix","v":10})"));
    EXPECT_EQ (log.begins[mix], 1);
    EXPECT_EQ (log.ends[mix], 1);

    // Inside a page gesture "set" only moves the value; "on" twice and "off" once pair up.
    send ("gesture", json (R"({"id":"mix","on":true})"));
    send ("gesture", json (R"({"id":"mix","on":true})"));
    send ("set", json (R"({"id":"mix","v":20})"));
    send ("set", json (R"({"id":"mix","v":30})"));
    // One begin comes from the lone "set" and one from the first "on". The second "on" and the two
    // sets add none.
    EXPECT_EQ (log.begins[mix], 2);
    EXPECT_EQ (log.ends[mix], 1);
    send ("gesture", json (R"({"id":"mix","on":false})"));
    send ("gesture", json (R"({"id":"mix","on":false})"));
    EXPECT_EQ (log.begins[mix], 2);
    EXPECT_EQ (log.ends[mix], 2);
    EXPECT_NEAR (plain ("mix"), 30.0f, 1e-4);

    // A stray "off" and an unknown id do nothing.
    send ("gesture", json (R"({"id":"bands","on":false})"));
    send ("gesture", json (R"({"id":"nope","on":true})"));
    // Uses count because the index operator would add an empty entry for "bands".
    EXPECT_EQ (log.begins.count (indexOf ("bands")), 0u);

    // Gestures still open are ended for the host.
    send ("gesture", json (R"({"id":"bands","on":true})"));
    send ("gesture", json (R"({"id":"mix","on":true})"));
    channel.endOpenGestures();
    EXPECT_EQ (log.ends[indexOf ("bands")], 1);
    EXPECT_EQ (log.ends[mix], 3);
    // The second call finds nothing open, as the first also forgets the gestures it ends. The host
    // must not get an end without a begin.
    channel.endOpenGestures();
    EXPECT_EQ (log.ends[mix], 3);
}

TEST_F (PageChannelTest, UndoHistoryIsCutToItsLimitInCharacters)
{
    send ("undoKeep", json (R"({"s":"[1,2]"})"));
    EXPECT_EQ (proc.session().undoHistory, "[1,2]");

    auto payload = json ("{}");
    // The character takes two bytes in UTF-8, so this is just over 3 million bytes. A cut made in
    // bytes would leave only about half the characters expected below.
    payload.getDynamicObject()->setProperty ("s", juce::String::repeatedString (juce::String::fromUTF8 ("\xc3\xa9"), 1500010));
    send ("undoKeep", payload);
    EXPECT_EQ (proc.session().undoHistory.length(), 1500000);

    // A payload without "s" clears the history and does not leave the old one in place.
    send ("undoKeep", json ("{}"));
    EXPECT_TRUE (proc.session().undoHistory.isEmpty());
}

TEST_F (PageChannelTest, UiStoresOnlyKnownSkinsAndLayouts)
{
    send ("ui", json (R"({"skin":"light"})"));
    send ("ui", json (R"({"layout":"classic"})"));
    EXPECT_EQ (proc.session().stateProperty ("skin").toString(), "light");
    EXPECT_EQ (proc.session().stateProperty ("layout").toString(), "classic");

    // The values stored above must survive an unknown name, a number, markup and an empty payload.
    // None of these may create "uiMeta" either, which is checked after the loop.
    for (const auto* payload : { R"({"skin":"neon"})", R"({"skin":5})", R"({"layout":"fancy"})",
                                 R"({"layout":"<b>"})", R"({})" })
        send ("ui", json (payload));
    EXPECT_EQ (proc.session().stateProperty ("skin").toString(), "light");
    EXPECT_EQ (proc.session().stateProperty ("layout").toString(), "classic");
    EXPECT_TRUE (proc.session().stateProperty ("uiMeta").isVoid());

    auto meta = json ("{}");
    meta.getDynamicObject()->setProperty ("meta", juce::String::repeatedString ("m", 25000));
    send ("ui", meta);
    EXPECT_EQ (proc.session().stateProperty ("uiMeta").toString().length(), 20000);
    // An empty string is stored and replaces the old text, whereas a payload without "meta" leaves
    // it alone.
    send ("ui", json (R"({"meta":""})"));
    EXPECT_EQ (proc.session().stateProperty ("uiMeta").toString(), "");
}

// Width is held to 860..2400 and height to 600..1600. Missing or unreadable numbers count as 0 and
// end at the minimum. The values of 1e300 need limiting before they become integers, as they are
// far outside an int's range.
TEST_F (PageChannelTest, ResizeClampsAndAlwaysAnswers)
{
    const struct
    {
        const char* payload;
        int w, h;
    } cases[] {
        { R"({"w":100,"h":5000})", 860, 1600 },  { R"({"w":1500,"h":1000})", 1500, 1000 },
        { R"({"w":1500,"h":1000})", 1500, 1000 }, { R"({})", 860, 600 },
        { R"({"w":1e300,"h":-1e300})", 2400, 600 }, { R"({"w":"1200","h":"x"})", 1200, 600 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.payload);
        // Leaves just this case's reply to be checked. The repeated 1500 x 1000 has to be answered
        // too, though the size does not change.
        page.clear();
        send ("resize", json (c.payload));
        EXPECT_EQ (page.size, juce::Point<int> (c.w, c.h));
        ASSERT_EQ (page.ids(), juce::StringArray ({ "resized" }));
        EXPECT_EQ (keysOf (page.last ("resized")), juce::StringArray ({ "w", "h" }));
        EXPECT_EQ (static_cast<int> (page.last ("resized")["w"]), c.w);
        EXPECT_EQ (static_cast<int> (page.last ("resized")["h"]), c.h);
    }
}

TEST_F (PageChannelTest, CompareRequestsReachTheProcessor)
{
    send ("measSlot", json (R"({"slot":3})"));
    EXPECT_EQ (proc.requests().measSlotRequest.load(), 3);
    send ("measSlot", json (R"({"slot":-1})"));
    EXPECT_EQ (proc.requests().measSlotRequest.load(), -1);

    send ("eoMatch", json (R"({"on":true,"fresh":true})"));
    EXPECT_TRUE (proc.requests().eoOn.load());
    EXPECT_TRUE (proc.requests().eoFresh.load());
    // Lowers the flag by hand, so the check at the end shows that an event without "fresh" does
    // not raise it again.
    proc.requests().eoFresh.store (false);
    send ("eoMatch", json (R"({"on":false})"));
    EXPECT_FALSE (proc.requests().eoOn.load());
    EXPECT_FALSE (proc.requests().eoFresh.load());
}

TEST_F (PageChannelTest, EveryPageEventIdIsListenedFor)
{
    // The order is compared too, so a new page event has to be entered here at the same position
    // as in the channel's own list.
    const juce::StringArray expected { "ready",      "set",        "gesture",    "grid",         "fxOrder",
                                       "undoKeep",   "measSlot",   "eoMatch",    "analyze",      "analyzeCancel",
                                       "keyRelearn", "songStart",  "songStop",   "sections",     "parts",
                                       "ui",         "resize",     "presetList", "presetSave",   "presetLoad",
                                       "presetDelete", "presetFolder", "sampleLoad", "sampleDrop", "sampleClear" };
    juce::StringArray ids;
    for (const auto& id : ostrel::PageChannel::pageEventIds())
        ids.add (id.toString());
    EXPECT_EQ (ids, expected);

    // Ids the page never sends are ignored.
    send ("tkwUpdate", json (R"({"type":"info"})"));
    send ("", {});
    EXPECT_TRUE (page.events.empty());
}
} // namespace
