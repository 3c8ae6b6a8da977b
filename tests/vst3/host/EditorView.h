#pragma once

#include "PluginInstance.h"

#include <pluginterfaces/gui/iplugview.h>

#include <string>

namespace vst3host
{
// The controller's editor view as a host first asks for it: the only view it offers ("parameters"
// is not), on this system's window type and not on the other's, with a size. On failure `view` is
// whatever was made and `error` says which check failed.
struct OfferedEditorView
{
    Steinberg::IPtr<Steinberg::IPlugView> view;
    Steinberg::ViewRect size {};
    std::string error;
};

OfferedEditorView offeredEditorView (PluginInstance& instance, Steinberg::FIDString platformType,
                                     Steinberg::FIDString otherPlatformType);
} // namespace vst3host
