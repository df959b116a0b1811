// The plug-in window without a display: its size from the project state, what it stores back, and
// that closing it ends what the page left open.
#include "plugin/PluginProcessor.h"
#include "tests/support/JuceTestEnvironment.h"
#include "tests/support/PageRecorder.h"
#include "tests/support/StateTestSupport.h"
#include "ui/PluginEditor.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// Opens the plug-in's editor on a real processor but never puts it on a desktop, then checks the
// size it takes, the size it stores and the gestures it ends. The processor's session carries uiW
// and uiH from one window to the next, and messages from the page are imitated by dispatching them
// on the page channel. Closing a window means letting its unique_ptr go, which has to happen
// before the processor is destroyed.
class EditorWindow : public ::testing::Test
{
protected:
    // The caller owns the result. The cast gives null for an editor of another type, and the tests
    // use the pointer unchecked.
    std::unique_ptr<OstrelEditor> open() { return std::unique_ptr<OstrelEditor> (dynamic_cast<OstrelEditor*> (proc.createEditor())); }

    // Declared first so that it is built before the processor and destroyed after it.
    ostrel::test::JuceTestEnvironment juce;
    ostrel::test::TempMusicRoot music;
    OstrelProcessor proc { Deliverable::audioEffect };
};

TEST_F (EditorWindow, OpensAtTheStoredSizeWithinItsLimits)
{
    // Widths are held to 860..2400 and heights to 600..1600. With nothing stored the window is
    // 1180 x 800; text counts as a size below the minimum, so "wide" opens at 860, and 99999.5
    // comes down to 1600.
    const struct
    {
        juce::var w, h;
        int width, height;
    } cases[] {
        { {}, {}, 1180, 800 },         { 5000, 100, 2400, 600 }, { 1500, 1000, 1500, 1000 },
        { "wide", "tall", 860, 600 }, { -7, 99999.5, 860, 1600 },
    };
    for (const auto& c : cases)
    {
        // One processor serves all the cases, so sizes left by the previous one must go, or a void
        // case would find them.
        proc.session().removeStateProperty ("uiW");
        proc.session().removeStateProperty ("uiH");
        if (! c.w.isVoid())
            proc.session().setStateProperty ("uiW", c.w);
        if (! c.h.isVoid())
            proc.session().setStateProperty ("uiH", c.h);

        auto editor = open();
        EXPECT_EQ (editor->getWidth(), c.width) << c.w.toString();
        EXPECT_EQ (editor->getHeight(), c.height) << c.h.toString();
        EXPECT_TRUE (editor->isResizable());
        EXPECT_EQ (editor->getConstrainer()->getMinimumWidth(), 860);
        EXPECT_EQ (editor->getConstrainer()->getMaximumHeight(), 1600);
    }
}

TEST_F (EditorWindow, RemembersItsSizeInTheProject)
{
    auto editor = open();
    editor->setSize (1300, 900);
    EXPECT_EQ (static_cast<int> (proc.session().stateProperty ("uiW")), 1300);
    EXPECT_EQ (static_cast<int> (proc.session().stateProperty ("uiH")), 900);

    // The page asks for 100 x 5000; both the window and the stored values must show the limited
    // 860 x 1600, not the request.
    editor->pageChannel().dispatch ("resize", juce::JSON::parse (R"({"w":100,"h":5000})"));
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 860, 1600));
    EXPECT_EQ (static_cast<int> (proc.session().stateProperty ("uiW")), 860);
    EXPECT_EQ (static_cast<int> (proc.session().stateProperty ("uiH")), 1600);
}

TEST_F (EditorWindow, AWindowThatNeverShowsStartsNoPage)
{
    auto editor = open();
    // Visible alone is not showing: the editor has no parent and no desktop window.
    editor->setVisible (true);
    EXPECT_FALSE (editor->hasPage());

    // Without a page the channel still runs and what it sends is dropped.
    editor->pageChannel().dispatch ("ready", {});
    editor->pageChannel().tick();
    EXPECT_TRUE (editor->pageChannel().isPageReady());
}

TEST_F (EditorWindow, ClosingEndsTheGesturesThePageHeld)
{
    ostrel::test::GestureLog log;
    proc.addListener (&log);
    const auto mix = proc.parameters().tree().getParameter ("mix")->getParameterIndex();
    const auto bands = proc.parameters().tree().getParameter ("bands")->getParameterIndex();
    {
        // The inner scope closes the editor before the final counts are read.
        auto editor = open();
        editor->pageChannel().dispatch ("gesture", juce::JSON::parse (R"({"id":"mix","on":true})"));
        editor->pageChannel().dispatch ("gesture", juce::JSON::parse (R"({"id":"bands","on":true})"));
        // The page ends this gesture itself, so closing must not end it again; the count stays at
        // 1.
        editor->pageChannel().dispatch ("gesture", juce::JSON::parse (R"({"id":"bands","on":false})"));
        EXPECT_EQ (log.ends[mix], 0);
    }
    EXPECT_EQ (log.begins[mix], 1);
    EXPECT_EQ (log.ends[mix], 1);
    EXPECT_EQ (log.ends[bands], 1);
    // The log is a local and dies before the processor, so it has to be taken off the listener
    // list.
    proc.removeListener (&log);
}
} // namespace
