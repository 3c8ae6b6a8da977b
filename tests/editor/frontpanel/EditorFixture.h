#pragma once

#include "support/ProcessorHarness.h"

#include "source/editor/CorvidAudioProcessorEditor.h"
#include "source/editor/PanelGeometry.h"
#include "support/PixelProbe.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace testsupport
{
template <typename Type>
std::vector<Type*> childrenOfType (juce::Component& parent)
{
    std::vector<Type*> found;
    for (auto* child : parent.getChildren())
        if (auto* typed = dynamic_cast<Type*> (child))
            found.push_back (typed);
    return found;
}

// The lamp the editor lays over the artwork at `b`, in canvas pixels; null when there is none.
inline juce::ImageComponent* lampAt (juce::AudioProcessorEditor& editor, crvd::panel::Bounds b)
{
    for (auto* lamp : childrenOfType<juce::ImageComponent> (editor))
        if (lamp->getBounds() == juce::Rectangle<int> (b.x, b.y, b.width, b.height))
            return lamp;
    return nullptr;
}

// What the envelope lamp shows over the middle of its lens, the mean colour within 0.7 of its
// radius: the artwork's dark amber glass, or the lit image's amber glow.
inline testing::AssertionResult showsDarkGlass (juce::Colour c)
{
    if (luma (c) < 80.0f && c.getRed() > c.getBlue() + 15)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "no dark amber glass: " << hex (c);
}

inline testing::AssertionResult glowsAmber (juce::Colour c)
{
    if (luma (c) > 150.0f && c.getRed() > 220 && c.getRed() > c.getGreen() + 30 && c.getGreen() > c.getBlue() + 60)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "no amber glow: " << hex (c);
}

// The editor of a processor prepared at 44.1 kHz, opened as a host opens it, with no window.
struct EditorFixture : ::testing::Test
{
    ProcessorHarness harness;
    std::unique_ptr<juce::AudioProcessorEditor> editor;

    void SetUp() override
    {
        harness.prepare (44100.0);
        editor.reset (harness.processor->createEditorIfNeeded());
        ASSERT_NE (dynamic_cast<crvd::CorvidAudioProcessorEditor*> (editor.get()), nullptr);
    }

    void TearDown() override
    {
        if (editor != nullptr)
            harness.processor->editorBeingDeleted (editor.get());
        editor.reset();
    }

    // Readouts in construction order: cutoff, resonance, envelope, threshold.
    std::vector<juce::String> readouts()
    {
        std::vector<juce::String> texts;
        for (auto* label : childrenOfType<juce::Label> (*editor))
            texts.push_back (label->getText());
        return texts;
    }

    // Lamps in z-order: effect off, effect on, mono sum, 12 bit, the seven meter lamps, then the
    // envelope lamp.
    std::vector<bool> litLamps()
    {
        std::vector<bool> lit;
        for (auto* lamp : childrenOfType<juce::ImageComponent> (*editor))
            lit.push_back (lamp->getImage().isValid());
        return lit;
    }

    juce::Image snapshot() { return editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f); }

    static void tick() { juce::MessageManager::getInstance()->runDispatchLoopUntil (120); }
};
} // namespace testsupport
