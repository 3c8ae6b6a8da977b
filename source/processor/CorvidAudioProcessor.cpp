#include "CorvidAudioProcessor.h"

#include "framework/state/StateBlock.h"
#include "source/editor/CorvidAudioProcessorEditor.h"

#include "source/processor/parameters/PanelScaledParameter.h"
#include "source/processor/parameters/ParameterIds.h"
#include "source/processor/parameters/ParameterText.h"
#include "source/processor/math/PortableMath.h"
#include "SampleCount.h"
#include "SupportedSampleRates.h"
#include "source/processor/parameters/SwitchParameter.h"
#include "source/processor/chains/ChannelChain.h"
#include "source/processor/chains/lanes/LaneChain.h"

#include <algorithm>
#include <cmath>

namespace crvd
{
namespace
{
// Ramp length of the smoothed controls, about 960 samples at 48 kHz.
constexpr double kSmoothingSeconds = 0.02;
// Applied once per block, not per second, so how fast the meter falls depends on the block length:
// after a peak of 1.0, silent blocks give 0.95, then 0.9025.
constexpr float kPeakDecay = 0.95f;

// getNextValue() `length` times; a smoother that is not ramping returns its target every time.
template <typename Smoother>
void takeNextValues (Smoother& smoother, float* out, int length) noexcept
{
    if (! smoother.isSmoothing())
    {
        std::fill (out, out + length, smoother.getTargetValue());
        return;
    }
    // A copy in locals for the loop: the member's fields would be stored and reloaded around
    // every write to `out`, which the compiler cannot tell apart from them.
    Smoother local = smoother;
    for (int k = 0; k < length; ++k)
        out[k] = local.getNextValue();
    // Writes the ramp's position back; without this the next chunk would repeat the same stretch
    // of the ramp.
    smoother = local;
}

// Switches are read as floats, with 0.5 as the dividing line. Relaxed order is enough because each
// value stands alone and no other data is published through it.
bool isOn (const std::atomic<float>* value) noexcept { return value->load (std::memory_order_relaxed) > 0.5f; }

// Whether the follower of a channel in use is in an envelope.
bool anEnvelopeRuns (const std::array<ChannelState, 2>& channels, int numChannels) noexcept
{
    return (numChannels > 0 && channels[0].follower.stage != EnvelopeFollower::Idle)
           || (numChannels > 1 && channels[1].follower.stage != EnvelopeFollower::Idle);
}

// Hosts that draw their own controls show its value as the panel does (see PanelScaledParameter).
std::unique_ptr<juce::AudioParameterFloat> makeFloat (const char* id, const char* name,
                                                      juce::NormalisableRange<float> range, float defaultValue)
{
    const auto& rules = *text::textRulesFor (id);
    auto attributes = juce::AudioParameterFloatAttributes()
                          .withStringFromValueFunction ([&rules] (float v, int) { return rules.toText (v); })
                          .withValueFromStringFunction ([&rules] (const juce::String& t)
                                                        { return rules.fromText (t); });
    return std::make_unique<PanelScaledParameter> (rules.panelScale, juce::ParameterID { id, 1 }, name, range,
                                                   defaultValue, attributes);
}

std::unique_ptr<SwitchParameter> makeSwitch (const char* id, const char* name, bool defaultValue)
{
    return std::make_unique<SwitchParameter> (juce::ParameterID { id, 1 }, name, defaultValue);
}
} // namespace

// The smoothers start at the defaults given in createParameterLayout(), the resonance already
// mapped. The first block overwrites these values with the current controls.
CorvidAudioProcessor::CorvidAudioProcessor()
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                          .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameters (*this, nullptr, "Corvid", createParameterLayout()),
      cutoffSmoother (500.0f),
      resonanceSmoother (mapResonance (0.032f)),
      envelopeAmountSmoother (1.0f)
{
    // Looked up by id once, so that the audio thread does no searching. The atomics belong to
    // `parameters` and live as long as it does. Each id needs an entry in createParameterLayout():
    // an unknown one yields a null pointer, and processBlock() dereferences these without a test.
    cutoffValue = parameters.getRawParameterValue (ids::cutoff);
    resonanceValue = parameters.getRawParameterValue (ids::resonance);
    envelopeAmountValue = parameters.getRawParameterValue (ids::envelopeAmount);
    thresholdValue = parameters.getRawParameterValue (ids::threshold);
    outputLevelValue = parameters.getRawParameterValue (ids::outputLevel);
    bypassValue = parameters.getRawParameterValue (ids::bypass);
    bit12Value = parameters.getRawParameterValue (ids::bit12);
    monoSumValue = parameters.getRawParameterValue (ids::monoSum);
    saturationValue = parameters.getRawParameterValue (ids::saturation);
    noiseValue = parameters.getRawParameterValue (ids::noise);
}

CorvidAudioProcessor::~CorvidAudioProcessor() = default;

juce::AudioProcessorValueTreeState::ParameterLayout CorvidAudioProcessor::createParameterLayout()
{
    using Range = juce::NormalisableRange<float>;
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (makeFloat (ids::cutoff, "Cutoff", Range (20.0f, 20000.0f, 0.1f, 0.3f), 500.0f),
                makeFloat (ids::resonance, "Resonance", Range (0.01f, 0.2f, 0.001f, 1.0f), 0.032f),
                makeFloat (ids::envelopeAmount, "Attack", Range (0.0f, 1.0f, 0.01f, 1.0f), 1.0f),
                makeFloat (ids::threshold, "Threshold", Range (-80.0f, -10.0f, 0.1f, 1.0f), -35.0f),
                makeFloat (ids::outputLevel, "Output Level", Range (-48.0f, 12.0f, 0.1f, 1.0f), 0.0f),
                makeSwitch (ids::bypass, "Bypass", false), makeSwitch (ids::bit12, "12bit", true),
                makeSwitch (ids::monoSum, "Mono Sum", false), makeSwitch (ids::saturation, "Saturation", true),
                makeSwitch (ids::noise, "Noise", true));
    return layout;
}

const juce::String CorvidAudioProcessor::getName() const { return "Corvid"; }

void CorvidAudioProcessor::prepareToPlay (double sampleRate, int)
{
    for (auto& channel : channels)
    {
        channel.sampleRate = static_cast<float> (sampleRate);
        channel.follower.prepare (sampleRate);
        channel.shelf.prepare (channel.sampleRate);
        channel.section1.reset();
        channel.section2.reset();
        channel.cachedCutoff = -1.0f;
        channel.cachedResonance = -1.0f;
    }
    noiseSource.readCounter = 0;
    // The cache grows with the rate: above the rates the engine is made for (a host may announce
    // any), the sweeps are computed as they go, with the same results and no table (an empty cache
    // does not fit the followers' timing, so the chain leaves it alone).
    if (sampleRate <= kHighestSampleRate)
        sweepCache.prepare (channels[0].follower);
    else
        sweepCache = {};

    // As reset (sampleRate, seconds) counts the steps, but defined at any rate a host announces.
    const int smoothingSteps = samplesIn (kSmoothingSeconds, sampleRate);
    cutoffSmoother.reset (smoothingSteps);
    resonanceSmoother.reset (smoothingSteps);
    envelopeAmountSmoother.reset (smoothingSteps);
    smoothersStartAtTheirTargets = true;

    outputPeak.store (0.0f, std::memory_order_relaxed);
    envelopeRan.store (false, std::memory_order_relaxed);
}

void CorvidAudioProcessor::releaseResources()
{
    // Clears the signal memories only; coefficients, timings and smoothers stay.
    for (auto& channel : channels)
    {
        channel.section1.reset();
        channel.section2.reset();
        channel.shelf.reset();
        channel.follower.reset();
    }
    noiseSource.readCounter = 0;
}

void CorvidAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    const int numSamples = buffer.getNumSamples();
    for (int i = getTotalNumInputChannels(); i < getTotalNumOutputChannels(); ++i)
        buffer.clear (i, 0, numSamples);

    // Bypass changes no state, so processing resumes exactly where it stopped.
    if (isOn (bypassValue))
        return;

    // The layouts are mono and stereo (isBusesLayoutSupported); channels past the second, which
    // only a caller ignoring the layout could hand over, are silenced.
    const int numChannels = std::min (buffer.getNumChannels(), 2);
    for (int i = numChannels; i < buffer.getNumChannels(); ++i)
        buffer.clear (i, 0, numSamples);

    const bool monoSumOn = isOn (monoSumValue);
    if (monoSumOn && numChannels == 2)
    {
        auto* left = buffer.getWritePointer (0);
        auto* right = buffer.getWritePointer (1);
        for (int k = 0; k < numSamples; ++k)
            left[k] = right[k] = 0.5f * (left[k] + right[k]);
    }

    const chain::ChannelSettings settings = currentSettings();
    glideToTheControls();
    const float peak = processChunks (buffer, numChannels, settings, monoSumOn);

    const float held = outputPeak.load (std::memory_order_relaxed);
    outputPeak.store (peak > held ? peak : held * kPeakDecay, std::memory_order_relaxed);
}

chain::ChannelSettings CorvidAudioProcessor::currentSettings() noexcept
{
    // Both powers only when their control moved: with short blocks they would cost as much as
    // the samples. The output level's range stops short of -100 dB, where decibels would read as
    // silence.
    const float thresholdDb = thresholdValue->load (std::memory_order_relaxed);
    const float outputLevelDb = outputLevelValue->load (std::memory_order_relaxed);
    if (! (outputLevelDb == gainFor.decibels))
        gainFor = { outputLevelDb, portable::pow10 (outputLevelDb * 0.05f) };
    if (! (thresholdDb == thresholdLevelFor.decibels))
        thresholdLevelFor = { thresholdDb, portable::pow10 (thresholdDb / 20.0f) };
    return { thresholdLevelFor.value, gainFor.value, isOn (saturationValue), isOn (bit12Value), isOn (noiseValue) };
}

void CorvidAudioProcessor::glideToTheControls() noexcept
{
    const float cutoff = cutoffValue->load (std::memory_order_relaxed);
    const float resonance = mapResonance (resonanceValue->load (std::memory_order_relaxed));
    const float envelopeAmount = envelopeAmountValue->load (std::memory_order_relaxed);
    if (smoothersStartAtTheirTargets)
    {
        cutoffSmoother.setCurrentAndTargetValue (cutoff);
        resonanceSmoother.setCurrentAndTargetValue (resonance);
        envelopeAmountSmoother.setCurrentAndTargetValue (envelopeAmount);
        smoothersStartAtTheirTargets = false;
    }
    else
    {
        cutoffSmoother.setTargetValue (cutoff);
        resonanceSmoother.setTargetValue (resonance);
        envelopeAmountSmoother.setTargetValue (envelopeAmount);
    }
}

float CorvidAudioProcessor::processChunks (juce::AudioBuffer<float>& buffer, int numChannels,
                                           const chain::ChannelSettings& settings, bool monoSumOn) noexcept
{
    // The per-sample values every channel shares (smoothed controls, noise) are computed a chunk
    // at a time, so that each channel then runs through the chunk with its state in registers.
    float peak = 0.0f;
    bool envelopeRanInBlock = false;
    chain::SharedSamples shared;
    shared.sweep = &sweepCache;
    const int numSamples = buffer.getNumSamples();
    for (int start = 0; start < numSamples; start += chain::SharedSamples::kLength)
    {
        const int length = std::min (chain::SharedSamples::kLength, numSamples - start);
        shared.cutoffAndResonanceSteady = ! cutoffSmoother.isSmoothing() && ! resonanceSmoother.isSmoothing();
        takeNextValues (cutoffSmoother, shared.cutoff, length);
        takeNextValues (resonanceSmoother, shared.resonance, length);
        takeNextValues (envelopeAmountSmoother, shared.depth, length);
        noiseSource.drawNoise (settings.noiseOn, monoSumOn, numChannels, shared.noise, length);

#if CRVD_HAS_LANE_CHAIN
        if (numChannels == 1)
            peak = std::max (peak, chain::lanes::processChunkInLanes (channels[0], buffer.getWritePointer (0) + start,
                                                                      length, shared, settings, laneEncoding));
        else if (numChannels == 2)
            peak = std::max (peak, chain::lanes::processChunkInLanes (
                                       channels[0], channels[1], buffer.getWritePointer (0) + start,
                                       buffer.getWritePointer (1) + start, length, shared, settings, laneEncoding));
#else
        if (numChannels == 1)
            peak = std::max (
                peak, chain::processChunk (channels[0], buffer.getWritePointer (0) + start, length, shared, settings));
        else if (numChannels == 2)
            peak = std::max (peak, chain::processChunk (channels[0], channels[1], buffer.getWritePointer (0) + start,
                                                        buffer.getWritePointer (1) + start, length, shared, settings));
#endif
        envelopeRanInBlock = envelopeRanInBlock || anEnvelopeRuns (channels, numChannels);
    }

    if (envelopeRanInBlock)
        envelopeRan.store (true, std::memory_order_relaxed);
    return peak;
}

double CorvidAudioProcessor::getTailLengthSeconds() const { return 0.0; }
bool CorvidAudioProcessor::acceptsMidi() const { return false; }
bool CorvidAudioProcessor::producesMidi() const { return false; }

juce::AudioProcessorEditor* CorvidAudioProcessor::createEditor() { return new CorvidAudioProcessorEditor (*this); }

bool CorvidAudioProcessor::hasEditor() const { return true; }
// One program is reported even though there are no presets, as some hosts cope badly with zero.
int CorvidAudioProcessor::getNumPrograms() { return 1; }
int CorvidAudioProcessor::getCurrentProgram() { return 0; }
void CorvidAudioProcessor::setCurrentProgram (int) {}
const juce::String CorvidAudioProcessor::getProgramName (int index) { return index == 0 ? "Default" : juce::String(); }
void CorvidAudioProcessor::changeProgramName (int, const juce::String&) {}

void CorvidAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const auto state = parameters.copyState();
    if (const auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void CorvidAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    restoreStateInformation (data, sizeInBytes);
}

bool CorvidAudioProcessor::restoreStateInformation (const void* data, int sizeInBytes)
{
    // Anything that is not a whole, well-formed block of ours is refused; the current values stay.
    const auto reading = qlk::state::readStateBlock (data,
                                                     sizeInBytes > 0 ? static_cast<std::size_t> (sizeInBytes) : 0);
    if (! reading.document.has_value()
        || ! reading.document->hasRootTag (parameters.state.getType().toString().toStdString()))
        return false;
    parameters.replaceState (parameterTreeFrom (*reading.document));
    return true;
}

juce::ValueTree CorvidAudioProcessor::parameterTreeFrom (const qlk::state::StateDocument& document) const
{
    // One entry per parameter, each with a value: the last one the state gives (a parameter named
    // without a value takes its default, as the tree would read it), in the state's order, then
    // the current value of each parameter the state leaves out, which it keeps. Whatever else the
    // state holds is not kept, so it is neither saved again nor searched on every save.
    static const juce::Identifier kEntryType ("PARAM"), kId ("id"), kValue ("value");
    juce::ValueTree tree (parameters.state.getType());
    const auto setValue = [&tree] (const juce::String& id, double value)
    {
        auto child = tree.getChildWithProperty (kId, id);
        if (! child.isValid())
        {
            child = juce::ValueTree (kEntryType);
            child.setProperty (kId, id, nullptr);
            tree.appendChild (child, nullptr);
        }
        child.setProperty (kValue, value, nullptr);
    };

    for (const auto& entry : document.entries)
    {
        const juce::String id (juce::CharPointer_UTF8 (entry.id.c_str()));
        if (const auto* parameter = parameters.getParameter (id))
            setValue (id, entry.value.value_or (parameter->convertFrom0to1 (parameter->getDefaultValue())));
    }
    for (auto* parameter : getParameters())
    {
        const auto& id = dynamic_cast<juce::RangedAudioParameter&> (*parameter).paramID;
        if (! tree.getChildWithProperty (kId, id).isValid())
            setValue (id, parameters.getRawParameterValue (id)->load());
    }
    return tree;
}

// Accepts mono to mono and stereo to stereo only, which matches the two channel records. A
// disabled output is neither, so it is refused.
bool CorvidAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto out = layouts.getMainOutputChannelSet();
    if (out != juce::AudioChannelSet::mono() && out != juce::AudioChannelSet::stereo())
        return false;
    return layouts.getMainInputChannelSet() == out;
}
} // namespace crvd

// The entry point JUCE's plug-in wrappers call; the caller takes ownership of the processor.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter() { return new crvd::CorvidAudioProcessor(); }
