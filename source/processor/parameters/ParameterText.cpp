/*
 * Converts parameter values to display text and back, and reads what a user types. Each
 * parameter's pair of functions sits in a rule table looked up by identifier. Typed text is not
 * parsed by those functions directly: it is first rewritten in the form the parameter prints, with
 * the accepted units and words learned by printing both ends of its range. The strict
 * text-to-value function then reads the rewritten text.
 */
#include "ParameterText.h"

#include "ParameterIds.h"

#include <cmath>
#include <vector>

namespace crvd::text
{
juce::String cutoffToText (float hz)
{
    if (hz >= 1000.0f)
        return juce::String (hz / 1000.0f, 1) + " KHz";
    return juce::String (hz, 1) + " Hz";
}

// Expects the exact form cutoffToText prints: " KHz" is four characters, " Hz" three, and the case
// matters. A bare "440" would lose all its digits and read as 0.
float cutoffFromText (const juce::String& text)
{
    // The unit is stripped by length, not by looking at it.
    if (text.contains ("KHz"))
        return text.dropLastCharacters (4).getFloatValue() * 1000.0f;
    return text.dropLastCharacters (3).getFloatValue();
}

juce::String resonanceToText (float value) { return juce::String (value * kPanelScale, 1); }

float resonanceFromText (const juce::String& text) { return text.getFloatValue() / kPanelScale; }

juce::String envelopeAmountToText (float value)
{
    // This text has no number, so wordsOf files it as a name, not a unit.
    if (value < 0.005f)
        return "OFF";
    return juce::String (value * kPanelScale, 0);
}

float envelopeAmountFromText (const juce::String& text)
{
    if (text.equalsIgnoreCase ("OFF"))
        return 0.0f;
    return text.getFloatValue() / kPanelScale;
}

juce::String decibelsToText (float dB) { return juce::String (dB, 1) + " dB"; }

float decibelsFromText (const juce::String& text) { return text.dropLastCharacters (3).getFloatValue(); }

// The rules are static, so the returned pointer stays valid. Null means the parameter has no text
// rules, which readTypedValue passes on as no value.
const TextRules* textRulesFor (std::string_view parameterID)
{
    static constexpr TextRules cutoff { cutoffToText, cutoffFromText },
        resonance { resonanceToText, resonanceFromText, kPanelScale },
        envelopeAmount { envelopeAmountToText, envelopeAmountFromText, kPanelScale },
        decibels { decibelsToText, decibelsFromText };
    if (parameterID == ids::cutoff)
        return &cutoff;
    if (parameterID == ids::resonance)
        return &resonance;
    if (parameterID == ids::envelopeAmount)
        return &envelopeAmount;
    if (parameterID == ids::threshold || parameterID == ids::outputLevel)
        return &decibels;
    return nullptr;
}

namespace
{
// A text split into its leading number ("-6.0", "+12", ".5", "1e3") and what follows it, trimmed.
struct NumberAndUnit
{
    juce::String number, unit;
};

std::optional<NumberAndUnit> splitNumber (const juce::String& text)
{
    const auto t = text.trim();
    int i = 0;
    // Indexing at the end yields the terminating null, which matches none of these tests, so the
    // scan needs no length checks.
    if (t[i] == '+' || t[i] == '-')
        ++i;
    const int digitsStart = i;
    while (juce::CharacterFunctions::isDigit (t[i]))
        ++i;
    int digits = i - digitsStart;
    if (t[i] == '.')
        for (++i; juce::CharacterFunctions::isDigit (t[i]); ++i)
            ++digits;
    // Digits on either side of the point count, so ".5" and "5." pass while "-" and "OFF" do not.
    if (digits == 0)
        return std::nullopt;

    // An exponent only with digits after it: "2e" is a number and a unit that no parameter has.
    if (t[i] == 'e' || t[i] == 'E')
    {
        // Looks ahead with its own index; i moves only once a digit is found, so "2e+" leaves "e+"
        // as the unit.
        int e = i + 1;
        if (t[e] == '+' || t[e] == '-')
            ++e;
        if (juce::CharacterFunctions::isDigit (t[e]))
        {
            i = e;
            while (juce::CharacterFunctions::isDigit (t[i]))
                ++i;
        }
    }
    return NumberAndUnit { t.substring (0, i), t.substring (i).trim() };
}

// The words the parameter itself prints: units after its numbers, and whole texts without a
// number ("OFF"). The first unit is the one of its low end.
struct ParameterWords
{
    std::vector<juce::String> units, names;
};

ParameterWords wordsOf (const TextRules& rules, float start, float end)
{
    ParameterWords words;
    for (float v : { start, end })
    {
        const auto text = rules.toText (v);
        if (auto split = splitNumber (text))
        {
            // A unit stored twice would count as two prefix matches in matchingUnit, and "d" for
            // "dB" would be refused as ambiguous.
            if (! words.units.empty() && words.units.front() == split->unit)
                continue;
            words.units.push_back (split->unit);
        }
        else
        {
            words.names.push_back (text.trim());
        }
    }
    return words;
}

std::optional<juce::String> matchingUnit (const std::vector<juce::String>& units, const juce::String& typed)
{
    // No unit typed means the low end's unit. An empty string is still a match here; only nullopt
    // is a refusal.
    if (typed.isEmpty())
        return units.empty() ? juce::String() : units.front();
    std::optional<juce::String> startsWith;
    int starts = 0;
    for (const auto& unit : units)
    {
        if (unit.equalsIgnoreCase (typed))
            return unit;
        if (unit.startsWithIgnoreCase (typed))
        {
            startsWith = unit;
            ++starts;
        }
    }
    // A prefix counts only if it fits a single unit.
    return starts == 1 ? startsWith : std::nullopt;
}

// The parameter's own text for what was typed ("1.2k" is "1.2 KHz"), which its text-to-value rule reads.
std::optional<juce::String> inOwnWords (const ParameterWords& words, const juce::String& typed)
{
    if (auto split = splitNumber (typed))
    {
        const auto unit = matchingUnit (words.units, split->unit);
        if (! unit)
            return std::nullopt;
        // The single space matters: the text-to-value functions strip it with the unit, so "-6"
        // becomes "-6 dB" and loses three characters again.
        return unit->isEmpty() ? split->number : split->number + " " + *unit;
    }
    for (const auto& name : words.names)
        if (name.equalsIgnoreCase (typed.trim()))
            return name;
    return std::nullopt;
}
} // namespace

// The result is in the parameter's own units and is not limited to its range here. With units Hz
// and KHz, "2.5k" splits into "2.5" and "k", becomes "2.5 KHz" and reads as 2500.
std::optional<float> readTypedValue (const juce::RangedAudioParameter& parameter, const juce::String& typed)
{
    const auto* rules = textRulesFor (parameter.getParameterID().toStdString());
    if (rules == nullptr)
        return std::nullopt;
    const auto& range = parameter.getNormalisableRange();
    const auto canonical = inOwnWords (wordsOf (*rules, range.start, range.end), typed);
    if (! canonical)
        return std::nullopt;
    const float value = rules->fromText (*canonical);
    if (std::isnan (value))
        return std::nullopt;
    return value;
}
} // namespace crvd::text
