/*
 * Checks what the renderer writes to its error stream as it works. Inputs on either side of the
 * length limit are rendered with that stream as a log or, with { {}, true }, as a terminal. The
 * text is then compared with the form each should get, or with nothing at all.
 */
#include "RenderFixtures.h"

namespace rendertest
{
namespace
{
class Progress : public RenderTest
{
protected:
    // Just over and just under the length from which progress is shown (30 s), at a low rate
    // so that the files stay small.
    juce::File longInput() { return writeFixture ("long.wav", 1, 8000 * 31, 8000.0); }
    // 232000 frames at 8000 Hz last 29 s; the long input's 248000 last 31 s.
    juce::File shortInput() { return writeFixture ("short.wav", 1, 8000 * 29, 8000.0); }
};

TEST_F (Progress, ALogGetsOneLinePerTenth)
{
    const auto run = runRender ({ path (longInput()), path (file ("out.wav")) });
    ASSERT_EQ (run.exitCode, 0) << run.err;
    EXPECT_EQ (run.err, "corvid-render: 0%\ncorvid-render: 10%\ncorvid-render: 20%\ncorvid-render: 30%\n"
                        "corvid-render: 40%\ncorvid-render: 50%\ncorvid-render: 60%\ncorvid-render: 70%\n"
                        "corvid-render: 80%\ncorvid-render: 90%\ncorvid-render: 100%\n");
}

TEST_F (Progress, ATerminalGetsABarRedrawnInPlace)
{
    const auto run = runRender ({ path (longInput()), path (file ("out.wav")) }, { {}, true });
    ASSERT_EQ (run.exitCode, 0) << run.err;
    // Searching backwards from position 0 can match only at the very start.
    EXPECT_EQ (run.err.rfind ("\rcorvid-render [", 0), 0u) << run.err;
    EXPECT_NE (run.err.find ("\rcorvid-render [########################################] 100%\n"), std::string::npos)
        << run.err;
    // Redraws return with '\r', so the one newline follows 100%.
    EXPECT_EQ (std::count (run.err.begin(), run.err.end(), '\n'), 1);
}

TEST_F (Progress, QuietOrShortRendersPrintNothing)
{
    auto run = runRender ({ "--quiet", path (longInput()), path (file ("a.wav")) }, { {}, true });
    ASSERT_EQ (run.exitCode, 0) << run.err;
    EXPECT_EQ (run.err, "");

    run = runRender ({ "-q", path (longInput()), path (file ("b.wav")) });
    ASSERT_EQ (run.exitCode, 0) << run.err;
    EXPECT_EQ (run.err, "");

    // A terminal and no quiet option, so the length alone keeps this silent.
    run = runRender ({ path (shortInput()), path (file ("c.wav")) }, { {}, true });
    ASSERT_EQ (run.exitCode, 0) << run.err;
    EXPECT_EQ (run.err, "");
}
} // namespace
} // namespace rendertest
