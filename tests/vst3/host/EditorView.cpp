/*
 * Requests an editor view from an instance's controller and runs a chain of checks on it that ends
 * at the first failure. The caller gets view, size and error text together and should read the
 * error before relying on the size.
 */
#include "EditorView.h"

namespace vst3host
{
OfferedEditorView offeredEditorView (PluginInstance& instance, Steinberg::FIDString platformType,
                                     Steinberg::FIDString otherPlatformType)
{
    using namespace Steinberg;
    OfferedEditorView offered;
    // owned adopts the reference from createView without adding one. The view is stored inside the
    // chain, so it stays set when a later check fails.
    if (IPtr<IPlugView> other = owned (instance.controller().createView ("parameters")))
        offered.error = "a view other than the editor is offered";
    else if (offered.view = owned (instance.controller().createView (Vst::ViewType::kEditor)); offered.view == nullptr)
        offered.error = "the controller made no editor view";
    else if (offered.view->isPlatformTypeSupported (platformType) != kResultTrue)
        offered.error = std::string ("the editor view does not support ") + platformType;
    else if (offered.view->isPlatformTypeSupported (otherPlatformType) == kResultTrue)
        offered.error = std::string ("the editor view claims ") + otherPlatformType;
    else if (offered.view->getSize (&offered.size) != kResultTrue)
        offered.error = "the editor view has no size";
    return offered;
}
} // namespace vst3host
