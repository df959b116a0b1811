// Reading this product's entry of the update feed.
#include "update/MakerSite.h"
#include "update/UpdateFeed.h"

#include <gtest/gtest.h>

namespace
{
using namespace tarnwick;

// The installed version that the feeds are compared with: "2.0.0" in a feed is newer, "1.0.0" is
// equal. Its id is also the key under which feed() files the entry, so both have to change
// together.
const PluginInfo product { "ostrel", "Ostrel", "1.0.0" };
const RunningSystem debian12 { "debian", "12" };
// 64 lower-case hex digits, the length of a SHA-256 in text. The checksum cases below spoil it by
// dropping a digit (63 left) or by ending it in "g".
const juce::String goodSha = juce::String::repeatedString ("ab", 32);

// A feed with this product's entry; fields that are void are left out.
juce::String feed (const juce::var& version, const juce::var& url = {}, const juce::var& sha = {},
                   const juce::var& minOs = {}, const juce::var& bytes = {}, const juce::var& notes = {},
                   const juce::var& minOsId = "debian")
{
    // JUCE objects are reference counted: the juce::var made around each raw pointer further down
    // takes ownership, so nothing is deleted here.
    auto* pkg = new juce::DynamicObject();
    for (const auto& [key, value] : { std::pair { "url", url }, { "sha256", sha }, { "bytes", bytes } })
        if (! value.isVoid())
            pkg->setProperty (key, value);

    // "minOSId" is written even when no minimum is given, because its default is not void. An
    // empty string is not void either, so passing "" writes an empty field instead of leaving it
    // out.
    auto* entry = new juce::DynamicObject();
    for (const auto& [key, value] :
         { std::pair { "version", version }, { "minMacOS", minOs }, { "minOSId", minOsId }, { "notes", notes } })
        if (! value.isVoid())
            entry->setProperty (key, value);
    // Added even when it has no fields, so feed ("2.0.0") also covers an entry whose package is an
    // empty object.
    entry->setProperty ("pkg", juce::var (pkg));

    auto* doc = new juce::DynamicObject();
    // A neighbour that is not even an object: the parser has to find its product by key and let
    // the rest be.
    doc->setProperty ("other", "ignored");
    doc->setProperty ("ostrel", juce::var (entry));
    return juce::JSON::toString (juce::var (doc));
}

// The path must start with a slash, as siteRoot() ends without one.
juce::String makerUrl (const juce::String& path) { return siteRoot() + path; }

TEST (UpdateFeed, UnusableDocumentsGiveNoAnswer)
{
    // In turn: no text, no object at the top, an entry that is a number, an entry without a
    // version, broken JSON, then versions with a suffix, of 33 characters and of none.
    for (const auto& text : { juce::String(), juce::String ("[]"), juce::String ("{\"ostrel\": 3}"),
                              juce::String ("{\"ostrel\": {\"notes\": \"x\"}}"), juce::String ("{not json"),
                              feed ("2.0.0-RC1"), feed (juce::String::repeatedString ("1", 33)), feed ("") })
    {
        // A refused document still gives the installed version and the product page; only what
        // would come from the feed stays empty, and checkedAt stays 0.
        const auto u = parseUpdates (text, product, debian12);
        EXPECT_FALSE (u.ok) << text;
        EXPECT_FALSE (u.newer);
        EXPECT_EQ (u.checkedAt, 0);
        EXPECT_EQ (u.current, "1.0.0");
        EXPECT_EQ (u.page, pageUrl ("ostrel"));
        EXPECT_TRUE (u.latest.isEmpty());
    }
}

TEST (UpdateFeed, ReadsTheEntry)
{
    // Taken before the call because checkedAt comes from the clock during parsing; the test can
    // only ask that it is not earlier.
    const auto before = juce::Time::currentTimeMillis();
    // Blanks around the version and checksum are trimmed, the checksum is lowered, the size is
    // read from text, and 500 characters of notes are cut to 400. The minimum "11" lies below the
    // running "12", so installing stays possible.
    const auto u = parseUpdates (feed (" 2.1.0 ", makerUrl ("/dl/Ostrel-2.1.0.deb"), " " + goodSha.toUpperCase() + " ",
                                       "11", "1234", juce::String::repeatedString ("n", 500)),
                                 product, debian12);
    EXPECT_TRUE (u.ok);
    EXPECT_TRUE (u.newer);
    EXPECT_FALSE (u.skipped);
    EXPECT_FALSE (u.osTooOld);
    EXPECT_TRUE (u.canInstall);
    EXPECT_EQ (u.latest, "2.1.0");
    EXPECT_EQ (u.notes.length(), 400);
    EXPECT_EQ (u.minMacOS, "11");
    EXPECT_EQ (u.sha256, goodSha);
    EXPECT_EQ (u.bytes, 1234);
    EXPECT_GE (u.checkedAt, before);

    // A fractional size loses its fraction: 12.9 becomes 12.
    EXPECT_EQ (parseUpdates (feed ("2", {}, {}, {}, 12.9), product, debian12).bytes, 12);
    EXPECT_EQ (parseUpdates (feed (2), product, debian12).latest, "2"); // any value is read as text
}

TEST (UpdateFeed, MinimumSystem)
{
    // Too old needs all of these at once: a newer version, a minimum that was kept, the same
    // distribution id in the same case, and a known running version below the minimum. A minimum
    // is kept after trimming if it is digits and dots of at most 12 characters: "13.0.1.2.3.4" has
    // 12, "13.0.1.2.3.45" has 13 and is dropped.
    const struct
    {
        juce::String latest, minOs, minOsId;
        RunningSystem running;
        juce::String kept;
        bool tooOld;
    } cases[] {
        { "2.0.0", "13", "debian", debian12, "13", true },
        { "2.0.0", "12", "debian", debian12, "12", false },
        { "2.0.0", "13", "debian", { "debian", "" }, "13", false }, // unknown running version: no check
        { "1.0.0", "99", "debian", debian12, "99", false },         // not newer: never too old
        { "2.0.0", "13.0.1.2.3.4", "debian", debian12, "13.0.1.2.3.4", true },
        { "2.0.0", "13.0.1.2.3.45", "debian", debian12, "", false },
        { "2.0.0", "13 beta", "debian", debian12, "", false },
        { "2.0.0", " 24.04 ", "ubuntu", { "ubuntu", "22.04" }, "24.04", true },
        // A version of another distribution, or of none named, says nothing about this one.
        { "2.0.0", "24.04", "ubuntu", debian12, "24.04", false },
        { "2.0.0", "13", "", debian12, "13", false },
        { "2.0.0", "13", "Debian", debian12, "13", false },
        { "2.0.0", "13", "debian", { "", "12" }, "13", false },
    };
    for (const auto& c : cases)
    {
        // Address and checksum are good in every row, so canInstall can only turn false through
        // the system check.
        const auto u = parseUpdates (feed (c.latest, makerUrl ("/x.deb"), goodSha, c.minOs, {}, {}, c.minOsId), product,
                                     c.running);
        EXPECT_EQ (u.minMacOS, c.kept) << c.minOs;
        EXPECT_EQ (u.osTooOld, c.tooOld) << c.minOs << " for " << c.minOsId << " on " << c.running.id << " "
                                         << c.running.version;
        EXPECT_EQ (u.canInstall, ! c.tooOld) << c.minOs;
    }
}

TEST (UpdateFeed, DeepNestingIsRefusedBeforeParsing)
{
    // Deep enough to overflow the stack of a parser that recurses once per level.
    const auto deep = juce::String::repeatedString ("[", 200000) + juce::String::repeatedString ("]", 200000);
    // The depth limit covers the whole text, including values under other keys. In the last text
    // two objects and eight arrays make 10 levels.
    const juce::String refused[] { R"({"ostrel": {"version": "2.0.0", "x": )" + deep + "}}",
                                   R"({"other": )" + deep + R"(, "ostrel": {"version": "2.0.0"}})",
                                   R"({"ostrel": {"version": "2.0.0", "x": [[[[[[[[1]]]]]]]]}})" };
    for (const auto& text : refused)
    {
        EXPECT_FALSE (parseUpdates (text, product, debian12).ok);
        EXPECT_TRUE (feedEntry (text, "ostrel").isVoid());
    }
    // Two objects and six arrays make 8 levels, which is still accepted.
    EXPECT_TRUE (parseUpdates (R"({"ostrel": {"version": "2.0.0", "x": [[[[[[1]]]]]]}})", product, debian12).ok);
}

TEST (UpdateFeed, CanInstallOnlyFromTheMakerOverHttpsWithAChecksum)
{
    // The host without its scheme, so that the rows can put another scheme, a subdomain or more
    // text around it.
    const auto host = siteRoot().fromFirstOccurrenceOf ("://", false, false);
    const struct
    {
        juce::String url, sha;
        bool canInstall;
    } cases[] {
        { makerUrl ("/x.deb"), goodSha, true },
        { "https://updates." + host + "/x.deb", goodSha.toUpperCase(), true },
        { "http://" + host + "/x.deb", goodSha, false },
        { "HTTPS://" + host + "/x.deb", goodSha, false },
        { "https://" + host + "evil.example/x.deb", goodSha, false },
        { "https://" + host + ":user@evil.example/x.deb", goodSha, false },
        { makerUrl ("/x.deb"), goodSha.substring (1), false },
        { makerUrl ("/x.deb"), goodSha.substring (1) + "g", false },
        { makerUrl ("/x.deb"), "", false },
        { "", goodSha, false },
    };
    // Every row is newer and names no minimum system, which leaves address and checksum to decide.
    for (const auto& c : cases)
        EXPECT_EQ (parseUpdates (feed ("2.0.0", c.url, c.sha), product, debian12).canInstall, c.canInstall)
            << c.url << " " << c.sha;

    // Not newer still reports whether it could be installed.
    EXPECT_TRUE (parseUpdates (feed ("1.0.0", makerUrl ("/x.deb"), goodSha), product, debian12).canInstall);
}

TEST (UpdateFeed, EqualVersionIsNotNewer)
{
    // The minimum "99" is far above the running "12", yet it does not count because 1.0.0 against
    // 1.0.0 offers nothing to install.
    const auto u = parseUpdates (feed ("1.0.0", {}, {}, "99"), product, debian12);
    EXPECT_TRUE (u.ok);
    EXPECT_FALSE (u.newer);
    EXPECT_FALSE (u.osTooOld);
}
} // namespace
