// Version rules, the product page, the "info" payload and the system facts the updater reads.
#include "update/MakerSite.h"
#include "update/OsRelease.h"
#include "update/UpdateInfo.h"
#include "update/UserFolders.h"
#include "update/VersionRules.h"

#include <gtest/gtest.h>

namespace
{
using namespace tarnwick;

TEST (VersionRules, CompareVersions)
{
    // Results are compared exactly, so compareVersions has to return -1, 0 or 1 and not just any
    // negative or positive number. Number parts are compared first, as numbers (10 is above 9) and
    // with missing ones as 0. On a tie, a version with a suffix ranks below one without. For
    // "beta2" and "beta10" the stems are equal, so 2 against 10 decides.
    const struct
    {
        const char* a;
        const char* b;
        int expected;
    } cases[] {
        { "1.2", "1.2.0", 0 },
        { "v1.10", "1.9", 1 },
        { "  V2.0  ", "2", 0 },
        { "", "0.0", 0 },
        { "1.0-beta", "1.0", -1 },
        { "1.0 beta", "1.0", -1 },          // a space starts a suffix
        { "1.0+build5", "1.0", -1 },
        { "1.0-beta2", "1.0-beta10", -1 },
        { "1.0-alpha", "1.0-beta", -1 },
        { "1.0-rc", "1.0-rc1", -1 },
        { "1.0-rc2", "1.0-rc10", -1 },
        { "1.0-rc10", "1.0-rc2", 1 },
        { "2.0-Beta", "2.0-beta", 1 },      // stems differ by case, the natural comparison finds them equal
        { "2.0-beta", "2.0-Beta", 1 },
        { "1.0-beta", "1.0-beta", 0 },
        { "1..2", "1.0.2", 0 },             // an empty part counts as 0
        { "1.2x", "1.2", 0 },               // a part is read up to its first non-digit
        { "1.99999999999999", "1.2147483647", 0 }, // huge parts are held at the largest int
        { "10.0", "9.99", 1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (compareVersions (c.a, c.b), c.expected) << c.a << " vs " << c.b;

    // Two rows of the table with their sides swapped; the loop runs each row in one direction
    // only.
    EXPECT_EQ (compareVersions ("1.0", "1.0-beta"), 1);
    EXPECT_EQ (compareVersions ("1.9", "v1.10"), -1);
}

TEST (VersionRules, SplitVersion)
{
    juce::Array<int> numbers;
    juce::String suffix;
    // The suffix starts after the first mark that ends the numbers, here the "-", so the blank
    // inside "rc 7" stays while the outer blanks and the "v" go. "04" is read as 4.
    splitVersion (" v3.04.5-rc 7 ", numbers, suffix);
    EXPECT_EQ (numbers, juce::Array<int> ({ 3, 4, 5 }));
    EXPECT_EQ (suffix, "rc 7");

    // The same two variables are passed again, still holding 3, 4, 5 and "rc 7": splitVersion has
    // to clear them even when there is nothing to read.
    splitVersion ("", numbers, suffix);
    EXPECT_TRUE (numbers.isEmpty());
    EXPECT_TRUE (suffix.isEmpty());
}

TEST (MakerSite, PageUrl)
{
    const auto root = siteRoot();
    EXPECT_EQ (root, "https://" + juce::String (OSTREL_MAKER_HOST));
    EXPECT_EQ (pageUrl ("ostrel"), root + "/plugins/ostrel.html");
    EXPECT_EQ (pageUrl ("ostrel-midi2"), root + "/plugins/ostrel-midi2.html");
    // The id becomes part of a path, so an id with capitals, slashes, dots or blanks, or an empty
    // one, leads to the front page.
    for (const auto* id : { "Ostrel", "", "os/../x", "a b" })
        EXPECT_EQ (pageUrl (id), root + "/") << id;
    // The longest id accepted has 40 characters; one more falls back to the front page.
    EXPECT_EQ (pageUrl (juce::String::repeatedString ("a", 40)), root + "/plugins/" + juce::String::repeatedString ("a", 40) + ".html");
    EXPECT_EQ (pageUrl (juce::String::repeatedString ("a", 41)), root + "/");
    EXPECT_EQ (feedUrl().toString (false), root + "/updates.json");
}

TEST (MakerSite, PackageHost)
{
    const juce::String host = OSTREL_MAKER_HOST;
    // The host has to be the maker's or end in a dot followed by it, in either case of letters. A
    // numeric port, a query and a third slash are tolerated. "#" and a backslash end the host, so
    // what follows them does not count.
    const struct
    {
        juce::String address;
        bool onMakerHost;
    } cases[] {
        { "https://" + host + "/pkg/x.deb", true },
        { "https://dl." + host + "/x.deb", true },
        { "https://DL." + host.toUpperCase() + ":443/x.deb?sig=1", true },
        { "https:///" + host + "/x.deb", true },
        { "https://" + host + ".evil.example/x.deb", false },  // only begins with the maker's host
        { "https://evil" + host + "/x.deb", false },
        { "https://" + host + ":pw@evil.example/x.deb", false }, // user info: the real host is evil.example
        { "https://evil.example#." + host + "/x.deb", false },
        { "https://evil.example\\." + host + "/x.deb", false },
        { "https://" + host + ":x/x.deb", false },
        { "no scheme", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (isOnMakerHost (c.address), c.onMakerHost) << c.address;
}

TEST (UpdateInfo, DefaultConvertsToAnEmptyInfoEvent)
{
    const auto v = UpdateInfo().toVar();
    // A plain pointer into the object that v owns; it is valid only while v lives.
    const auto* o = v.getDynamicObject();
    ASSERT_NE (o, nullptr);

    juce::StringArray names;
    for (const auto& p : o->getProperties())
        names.add (p.name.toString());
    // JUCE keeps properties in the order they were set, so this one string fails when a property
    // is added, dropped, renamed or moved.
    EXPECT_EQ (names.joinIntoString (","),
               "type,ok,newer,skipped,canInstall,osTooOld,minMacOS,current,latest,notes,page,bytes,checkedAt");
    EXPECT_EQ (v["type"], juce::var ("info"));
    EXPECT_FALSE (static_cast<bool> (v["ok"]));
    EXPECT_EQ (v["latest"].toString(), "");
    // Sizes go out as doubles even when they are 0; an integer var would fail here.
    EXPECT_TRUE (v["bytes"].isDouble());
    EXPECT_EQ (static_cast<double> (v["checkedAt"]), 0.0);
}

TEST (UpdateInfo, JsonNumbersAsInt64)
{
    EXPECT_EQ (int64FromJson (juce::var ("1234")), 1234);
    EXPECT_EQ (int64FromJson (juce::var (12.9)), 12);
    // Above the 32-bit range, so a detour through int would spoil it.
    EXPECT_EQ (int64FromJson (juce::var (5.0e9)), 5'000'000'000);
    EXPECT_EQ (int64FromJson (juce::var()), 0);
    // Converting a double that does not fit, or a NaN, to an integer is undefined in C++, so both
    // have to be caught before the cast; they give 0.
    EXPECT_EQ (int64FromJson (juce::var (1.0e300)), 0);
    EXPECT_EQ (int64FromJson (juce::var (std::numeric_limits<double>::quiet_NaN())), 0);
}

TEST (SystemFacts, OsReleaseValues)
{
    // Covers the three ways a value is written: in double quotes, in single quotes and bare, plus
    // escaped quotes inside a value.
    const juce::String text = "NAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\nID=debian\n"
                              "PRETTY_NAME='Debian 12'\nQUOTED=\"a \\\"b\\\"\"\n";
    EXPECT_EQ (osReleaseValue (text, "NAME"), "Debian GNU/Linux");
    EXPECT_EQ (osReleaseValue (text, "VERSION_ID"), "12");
    EXPECT_EQ (osReleaseValue (text, "ID"), "debian");
    EXPECT_EQ (osReleaseValue (text, "PRETTY_NAME"), "Debian 12");
    EXPECT_EQ (osReleaseValue (text, "QUOTED"), "a \"b\"");
    // "VERSION" is the beginning of "VERSION_ID", so this fails if keys are matched by prefix: the
    // result would come from the wrong line.
    EXPECT_EQ (osReleaseValue (text, "VERSION"), "");
    // Depends on the machine running the test, so only emptiness can be checked.
    EXPECT_TRUE (currentOSName().isNotEmpty());
}

TEST (SystemFacts, DownloadFolderFromUserDirs)
{
    // Home is passed in, which keeps the results independent of the user running the test; the
    // folder need not exist.
    const juce::File home ("/home/singer");
    const juce::String text = "# comment\nXDG_MUSIC_DIR=\"$HOME/Music\"\nXDG_DOWNLOAD_DIR=\"$HOME/Lade ned\"\n";
    EXPECT_EQ (userDirsValue (text, "XDG_DOWNLOAD_DIR", home), "/home/singer/Lade ned");
    EXPECT_EQ (userDirsValue ("XDG_DOWNLOAD_DIR=\"/data/dl\"", "XDG_DOWNLOAD_DIR", home), "/data/dl");
    // A path that is neither absolute nor below $HOME gives an empty string, the same as a key
    // that is not there.
    EXPECT_EQ (userDirsValue ("XDG_DOWNLOAD_DIR=\"dl\"", "XDG_DOWNLOAD_DIR", home), "");
    EXPECT_EQ (userDirsValue (text, "XDG_VIDEOS_DIR", home), "");
    EXPECT_TRUE (juce::File::isAbsolutePath (userDownloadsFolder().getFullPathName()));
}
} // namespace
