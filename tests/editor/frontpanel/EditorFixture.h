#pragma once

#include "support/ProcessorHarness.h"

#include "source/editor/CorvidAudioProcessorEditor.h"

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
