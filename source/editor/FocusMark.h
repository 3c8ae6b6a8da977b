#pragma once

#include "PanelKnob.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace crvd
{
// Corner marks in the switch lamps' red around the control that has keyboard focus, once the
// keyboard has moved the focus there (Tab or Shift-Tab). A click that focuses a control shows no
// mark and takes it away; focus handed on by the window or a screen reader keeps showing it or
// not, as the last move did. Laid out in the editor's design coordinates, so it scales with the
// panel.
class FocusMark : public juce::Component
{
public:
    FocusMark();
    ~FocusMark() override;

    // Marks `control` with the corners `margin` design pixels outside its bounds. The control must
    // outlive the mark.
    template <typename Control>
    void follow (FocusReporting<Control>& control, int margin)
    {
        control.addMouseListener (this, false);
        control.onFocusGained = [this, &control] (FocusChangeType cause)
        {
            focusArrived (control, cause);
        };
        control.onFocusLost = [this, &control]
        {
            if (marked == &control)
                show (nullptr);
        };
        followed.push_back ({ &control, margin,
                              [this, &control]
                              {
                                  control.removeMouseListener (this);
                                  control.onFocusGained = nullptr;
                                  control.onFocusLost = nullptr;
                              } });
    }

    // The control the mark is around, or null while it shows none.
    const juce::Component* getMarkedControl() const noexcept { return marked; }

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;

private:
    struct Followed
    {
        juce::Component* control;
        int margin;
        std::function<void()> detach;
    };

    void focusArrived (juce::Component& control, FocusChangeType cause);
    void show (juce::Component* control);

    std::vector<Followed> followed;
    juce::Component* marked = nullptr;
    bool movedByKeyboard = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FocusMark)
};
} // namespace crvd
