/*
 * Runs the snapshot program as a child process for each case, loads the PNG it leaves and judges
 * the colour of the lamp's lens. The lamp's position is not written down here: an editor created
 * in the test process is given the picture's size and asked for it, so the picture and the editor
 * must agree on the layout.
 */
#include "editor/frontpanel/EditorFixture.h"
#include "support/CaseTable.h"
#include "support/ChildProcess.h"

#include <chrono>
#include <string>

// The guide's picture of the lit envelope lamp comes from corvid-snapshot --envelope-lamp on:
// the built program, at the smallest and the largest width, read back from the PNG it writes.
namespace
{
struct PictureCase
{
    const char* name;
    int width;
    bool lit;
};

// GoogleTest finds this overload by the argument's type and prints the name in place of the
// struct's raw bytes.
void PrintTo (const PictureCase& c, std::ostream* os) { *os << c.name; }

const PictureCase kPictureCases[] = {
    { "SmallestLit", 460, true },
    { "SmallestDark", 460, false },
    { "LargestLit", 920, true },
    { "LargestDark", 920, false },
};

using SnapshotEnvelopeLamp = testsupport::ForEachCase<testing::Test, PictureCase>;

TEST_P (SnapshotEnvelopeLamp, ShowsTheLampAsAsked)
{
    const auto& c = GetParam();
    // Both temporary files are declared before the child process, so they are deleted after it is
    // destroyed.
    const juce::TemporaryFile picture (".png");
    const juce::TemporaryFile log (".log");
    testsupport::ChildProcess::Options options;
    options.arguments = { CORVID_SNAPSHOT_EXECUTABLE, "--width",
                          std::to_string (c.width),   "--envelope-lamp",
                          c.lit ? "on" : "off",       picture.getFile().getFullPathName().toStdString() };
    options.logFile = log.getFile().getFullPathName().toStdString();
    testsupport::ChildProcess snapshot (options);
    ASSERT_TRUE (snapshot.started());
    const auto status = snapshot.waitForExit (std::chrono::seconds (60));
    // The status is empty after a timeout, so this must pass before it is dereferenced below.
    ASSERT_TRUE (status.has_value()) << "still running after a minute";
    ASSERT_TRUE (testsupport::exitedCleanly (*status)) << testsupport::describeWaitStatus (*status) << "\n"
                                                       << snapshot.logText();
    const auto image = juce::ImageFileFormat::loadFrom (picture.getFile());
    ASSERT_TRUE (image.isValid());

    // Where the editor puts the lamp at that width.
    testsupport::ProcessorHarness harness;
    // The caller owns the new editor. It is declared after the harness, so it goes before the
    // processor it refers to.
    std::unique_ptr<juce::AudioProcessorEditor> editor (harness.processor->createEditorIfNeeded());
    editor->setSize (image.getWidth(), image.getHeight());
    ASSERT_EQ (editor->getWidth(), c.width);
    const auto* lamp = testsupport::lampAt (*editor, crvd::panel::kEnvelopeLamp);
    ASSERT_NE (lamp, nullptr);
    const auto onScreen = lamp->getBounds().toFloat().transformedBy (lamp->getTransform());
    // JUCE expects the processor to be told before its editor is destroyed, which happens at the
    // end of the test. The bounds needed below are already copied.
    harness.processor->editorBeingDeleted (editor.get());

    const auto lens = testsupport::meanOverDisc (image, onScreen, 0.7f);
    if (c.lit)
        EXPECT_TRUE (testsupport::glowsAmber (lens));
    else
        EXPECT_TRUE (testsupport::showsDarkGlass (lens));
}

INSTANTIATE_TEST_SUITE_P (Widths, SnapshotEnvelopeLamp, testing::ValuesIn (kPictureCases), testsupport::CaseName());
} // namespace
