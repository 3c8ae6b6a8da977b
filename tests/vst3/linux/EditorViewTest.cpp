// The editor as a VST3 host asks for it. Only the view's creation is checked here: attaching it
// needs a display and is the editor's own concern.

#include "vst3/host/EditorView.h"
#include "vst3/host/InstanceFixture.h"
#include "vst3/host/TestModule.h"

#include <gtest/gtest.h>

namespace
{
using namespace Steinberg;

TEST (Vst3EditorView, IsOfferedAsTheEditorViewForEmbeddedX11Windows)
{
    auto instance = vst3host::newInstance();
    ASSERT_NE (instance, nullptr);

    const auto offered = vst3host::offeredEditorView (*instance, kPlatformTypeX11EmbedWindowID, kPlatformTypeHWND);
    ASSERT_EQ (offered.error, "");
    EXPECT_GT (offered.size.getWidth(), 0);
    EXPECT_GT (offered.size.getHeight(), 0);
}
} // namespace
