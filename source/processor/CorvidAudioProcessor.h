#pragma once

#include "source/processor/chains/ChannelState.h"
#include "source/processor/encodings/LaneEncoding.h"
#include "source/processor/stages/lofi/NoiseSource.h"
#include "source/processor/stages/envelope/SweepCache.h"
#include "framework/state/StateText.h"
#include "source/update/UpdateCheckWorker.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <limits>

namespace crvd
{
namespace chain
{
struct ChannelSettings;
} // namespace chain

class CorvidAudioProcessor : public juce::AudioProcessor
{
public:
    CorvidAudioProcessor();
    ~CorvidAudioProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool restoreStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    juce::AudioProcessorValueTreeState parameters;

    // Read-only view of a channel slot's DSP state (modulated cutoff, envelope), for analysis
    // tools and tests. Only meaningful between blocks.
    const ChannelState& getChannelState (int index) const noexcept { return channels[index > 0 ? 1u : 0u]; }

    // The bytes the sweep table holds, the one part of the engine that grows with the sample rate.
    std::size_t sweepTableBytes() const noexcept
    {
        return sweepCache.entries.capacity() * sizeof (SweepCache::Entry)
               + sweepCache.fallLevels.capacity() * sizeof (float);
    }

private:
    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
    juce::ValueTree parameterTreeFrom (const qlk::state::StateDocument& document) const;

    // processBlock's steps: the settings of the block, the smoothers' targets, the chunks.
    chain::ChannelSettings currentSettings() noexcept;
    void glideToTheControls() noexcept;
    float processChunks (juce::AudioBuffer<float>& buffer, int numChannels, const chain::ChannelSettings& settings,
                         bool monoSumOn) noexcept;

    std::array<ChannelState, 2> channels;
    NoiseSource noiseSource;
    SweepCache sweepCache; // empty at rates the table would not fit

    // A level in decibels and its factor, kept until the decibels change (NaN: none yet).
    struct LevelFactor
    {
        float decibels = std::numeric_limits<float>::quiet_NaN();
        float value = 0.0f;
    };
    LevelFactor gainFor, thresholdLevelFor;

    // Chosen when the processor is made, so that the audio thread never asks the CPU.
    const chain::lanes::Encoding laneEncoding = chain::lanes::fastestEncoding();

    // Until the first block after construction or prepareToPlay, the smoothed controls have
    // nothing to glide from: that block starts at their values.
    bool smoothersStartAtTheirTargets = true;

    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> cutoffSmoother;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> resonanceSmoother;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> envelopeAmountSmoother;

    std::atomic<float>* cutoffValue = nullptr;
    std::atomic<float>* resonanceValue = nullptr;
    std::atomic<float>* envelopeAmountValue = nullptr;
    std::atomic<float>* thresholdValue = nullptr;
    std::atomic<float>* outputLevelValue = nullptr;
    std::atomic<float>* bypassValue = nullptr;
    std::atomic<float>* bit12Value = nullptr;
    std::atomic<float>* monoSumValue = nullptr;
    std::atomic<float>* saturationValue = nullptr;
    std::atomic<float>* noiseValue = nullptr;

public:
    // Linear peak of the last block (before the lo-fi stages), for the editor's meter.
    std::atomic<float> outputPeak { 0.0f };

    // Set by the audio thread when an envelope runs on either channel at the end of any 64-sample
    // chunk; the editor's envelope lamp takes it and clears it on each tick, so an envelope that
    // starts and ends between two ticks still lights the lamp once.
    std::atomic<bool> envelopeRan { false };
    static_assert (std::atomic<bool>::is_always_lock_free, "the audio thread publishes without a lock");

private:
    // Last, so that it is the first member destroyed: its thread stops before anything else goes.
    UpdateCheckWorker updateCheckWorker;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CorvidAudioProcessor)
};
} // namespace crvd
