/*
 * Loads a plug-in's X11 UI from its shared library, instantiates it inside a window of the host
 * and then passes idle turns, port values and sizes to it. Opening runs in a fixed order: pick the
 * UI, load its binary, find the matching descriptor, fill in the features, instantiate, and ask
 * for the optional interfaces. The UI answers through C callbacks that carry the object's address,
 * and these record its size requests, touches and port writes for the caller to read. The plug-in
 * instance has to outlive the UI, which holds its handle.
 */
#include "EmbeddedUi.h"

#include <lv2/instance-access/instance-access.h>
#include <lv2/urid/urid.h>

#include <dlfcn.h>

namespace lv2ui
{
EmbeddedUi::Created EmbeddedUi::open (lv2host::Lv2Host& host, const LilvPlugin& plugin, lv2host::Lv2Instance& instance,
                                      unsigned long parentWindow)
{
    Created created;
    LilvUIs* uis = lilv_plugin_get_uis (&plugin);
    const auto x11 = host.uri (LV2_UI__X11UI);
    const LilvUI* chosen = nullptr;
    // With several X11 UIs the last one listed is taken, as the loop does not stop at a match.
    LILV_FOREACH (uis, i, uis)
    if (lilv_ui_is_a (lilv_uis_get (uis, i), x11.get()))
        chosen = lilv_uis_get (uis, i);
    if (chosen == nullptr)
    {
        lilv_uis_free (uis);
        created.error = "the plug-in has no X11 UI";
        return created;
    }
    // The chosen UI belongs to the collection, so its URI and both paths are copied out before the
    // collection is freed.
    const std::string uiUri = lv2host::nodeText (lilv_ui_get_uri (chosen));
    char* binary = lilv_file_uri_parse (lilv_node_as_uri (lilv_ui_get_binary_uri (chosen)), nullptr);
    char* bundle = lilv_file_uri_parse (lilv_node_as_uri (lilv_ui_get_bundle_uri (chosen)), nullptr);
    lilv_uis_free (uis);

    // From here each early return destroys this object, and its destructor closes whatever had
    // been opened by then.
    std::unique_ptr<EmbeddedUi> self (new EmbeddedUi());
    self->library = dlopen (binary, RTLD_NOW | RTLD_LOCAL);
    const std::string binaryPath = binary;
    lilv_free (binary);
    if (self->library == nullptr)
    {
        lilv_free (bundle);
        created.error = "cannot load " + binaryPath + ": " + dlerror();
        return created;
    }

    const auto entry = reinterpret_cast<LV2UI_DescriptorFunction> (dlsym (self->library, "lv2ui_descriptor"));
    // A UI library lists its descriptors by index and ends the list with null, so the loop stops
    // at the end or at the first one with the chosen URI.
    for (uint32_t i = 0; entry != nullptr && self->descriptor == nullptr; ++i)
    {
        const LV2UI_Descriptor* candidate = entry (i);
        if (candidate == nullptr)
            break;
        if (uiUri == candidate->URI)
            self->descriptor = candidate;
    }
    if (self->descriptor == nullptr)
    {
        lilv_free (bundle);
        created.error = binaryPath + " has no UI <" + uiUri + ">";
        return created;
    }

    // These callbacks are set before instantiation, so a size the UI asks for while it is being
    // created is already recorded. The object is on the heap, so its address stays valid when
    // ownership moves to the caller.
    self->hostResize.handle = self.get();
    self->hostResize.ui_resize = [] (LV2UI_Feature_Handle h, int width, int height)
    {
        auto& ui = *static_cast<EmbeddedUi*> (h);
        ui.requestWidth = width;
        ui.requestHeight = height;
        return 0;
    };
    self->hostTouch.handle = self.get();
    self->hostTouch.touch = [] (LV2UI_Feature_Handle h, uint32_t portIndex, bool grabbed)
    {
        static_cast<EmbeddedUi*> (h)->touched.push_back ({ portIndex, grabbed });
    };
    self->mapFeature = { LV2_URID__map, host.urids().mapFeatureData() };
    // The window id itself travels in the data pointer; it is not the address of a variable.
    self->parentFeature = { LV2_UI__parent, reinterpret_cast<void*> (parentWindow) };
    self->instanceFeature = { LV2_INSTANCE_ACCESS_URI, instance.handle() };
    self->idleFeature = { LV2_UI__idleInterface, nullptr };
    self->resizeFeature = { LV2_UI__resize, &self->hostResize };
    self->touchFeature = { LV2_UI__touch, &self->hostTouch };
    self->features[0] = &self->mapFeature;
    self->features[1] = &self->parentFeature;
    self->features[2] = &self->instanceFeature;
    self->features[3] = &self->idleFeature;
    self->features[4] = &self->resizeFeature;
    self->features[5] = &self->touchFeature;
    self->features[6] = nullptr;

    // The UI reaches the processor through instance access; what it writes is the host's ports'.
    const auto write =
        [] (LV2UI_Controller controller, uint32_t portIndex, uint32_t size, uint32_t protocol, const void* buffer)
    {
        // Protocol 0 means a plain float for a control port; writes in another protocol or size
        // are not recorded.
        if (protocol == 0 && size == sizeof (float))
            static_cast<EmbeddedUi*> (controller)
                ->written.push_back ({ portIndex, *static_cast<const float*> (buffer) });
    };
    LV2UI_Widget widget = nullptr;
    self->handle = self->descriptor->instantiate (self->descriptor, lilv_node_as_uri (lilv_plugin_get_uri (&plugin)),
                                                  bundle, write, self.get(), &widget, self->features);
    lilv_free (bundle);
    if (self->handle == nullptr)
    {
        created.error = "the UI refused to open";
        return created;
    }
    self->widget = reinterpret_cast<unsigned long> (widget);

    if (self->descriptor->extension_data != nullptr)
    {
        self->idleInterface = static_cast<const LV2UI_Idle_Interface*> (
            self->descriptor->extension_data (LV2_UI__idleInterface));
        self->uiResize = static_cast<const LV2UI_Resize*> (self->descriptor->extension_data (LV2_UI__resize));
    }
    created.ui = std::move (self);
    return created;
}

EmbeddedUi::~EmbeddedUi()
{
    // The UI's cleanup code lives in the library, so it has to run before the library is closed.
    if (handle != nullptr)
        descriptor->cleanup (handle);
    if (library != nullptr)
        dlclose (library);
}

// A UI without an idle interface cannot ask to be closed, so it counts as still open.
bool EmbeddedUi::idle() { return idleInterface == nullptr || idleInterface->idle (handle) == 0; }

void EmbeddedUi::portEvent (uint32_t portIndex, float value)
{
    if (descriptor->port_event != nullptr)
        descriptor->port_event (handle, portIndex, sizeof (float), 0, &value);
}

bool EmbeddedUi::resizeTo (int width, int height)
{
    if (uiResize == nullptr || uiResize->ui_resize == nullptr)
        return false;
    return uiResize->ui_resize (handle, width, height) == 0;
}
} // namespace lv2ui
