// The editor as a VST3 host asks for it. Only the view's creation is checked here: attaching it
// needs a display and is the editor's own concern.

#include "vst3/host/TestModule.h"

#include <pluginterfaces/gui/iplugview.h>

#include <gtest/gtest.h>

namespace
{
using namespace Steinberg;

TEST (Vst3EditorView, IsOfferedAsTheEditorViewForEmbeddedX11Windows)
{
    std::string error;
    auto instance = vst3host::createInstance (error);
    ASSERT_NE (instance, nullptr) << error;

    EXPECT_EQ (instance->controller().createView ("parameters"), nullptr);

    IPtr<IPlugView> view = owned (instance->controller().createView (Vst::ViewType::kEditor));
    ASSERT_NE (view, nullptr);
    EXPECT_EQ (view->isPlatformTypeSupported (kPlatformTypeX11EmbedWindowID), kResultTrue);
    EXPECT_NE (view->isPlatformTypeSupported (kPlatformTypeHWND), kResultTrue);

    ViewRect size {};
    ASSERT_EQ (view->getSize (&size), kResultTrue);
    EXPECT_GT (size.getWidth(), 0);
    EXPECT_GT (size.getHeight(), 0);
}
} // namespace
