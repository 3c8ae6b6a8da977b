/*
 * Reads typed text as a parameter value and applies values to parameters. The parameter's texts at
 * both ends of its range supply the known units and words. Typed text is split into number and
 * unit, completed to the parameter's own spelling, and only then passed to its text conversion, so
 * that conversion never sees an abbreviation. The normalised result is in the form
 * applyAsOneGesture takes.
 */
#include "TypedValue.h"

#include <cmath>
#include <vector>

namespace crvd
{
namespace
{
// A text split into its leading number ("-6.0", "+12", ".5") and what follows it, trimmed.
struct NumberAndUnit
{
    juce::String number, unit;
};

// Returns nothing without at least one digit, so a lone sign or point is not a number. "1.2k"
// splits into "1.2" and "k". The scans stop at the string's terminating null, which is neither
// digit nor point.
std::optional<NumberAndUnit> splitNumber (const juce::String& text)
{
    const auto t = text.trim();
    int i = 0;
    if (t[i] == '+' || t[i] == '-')
        ++i;
    const int digitsStart = i;
    while (juce::CharacterFunctions::isDigit (t[i]))
        ++i;
    int digits = i - digitsStart;
    // Digits on either side of the point count, so "5." and ".5" both pass.
    if (t[i] == '.')
        for (++i; juce::CharacterFunctions::isDigit (t[i]); ++i)
            ++digits;
    if (digits == 0)
        return std::nullopt;
    return NumberAndUnit { t.substring (0, i), t.substring (i).trim() };
}

// The words the parameter itself prints: units after its numbers, and whole texts without a
// number ("OFF"). The first unit is the one of its low end.
struct ParameterWords
{
    std::vector<juce::String> units, names;
};

ParameterWords wordsOf (const juce::RangedAudioParameter& parameter)
{
    ParameterWords words;
    // Only the two ends are sampled: a range printed as "20 Hz" to "20 KHz" yields both units, but
    // a unit used only in between stays unknown.
    for (float end : { 0.0f, 1.0f })
    {
        const auto text = parameter.getText (end, 0);
        if (auto split = splitNumber (text))
        {
            // A unit listed twice would count as two matches in matchingUnit and make its
            // abbreviations ambiguous.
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

// An empty string is a successful match, meaning the number stands without a unit; nullopt means
// the typed unit is refused.
std::optional<juce::String> matchingUnit (const std::vector<juce::String>& units, const juce::String& typed)
{
    if (typed.isEmpty())
        return units.empty() ? juce::String() : units.front();
    std::optional<juce::String> startsWith;
    int starts = 0;
    for (const auto& unit : units)
    {
        // A full match wins at once, even if the typed text also begins another unit.
        if (unit.equalsIgnoreCase (typed))
            return unit;
        if (unit.startsWithIgnoreCase (typed))
        {
            startsWith = unit;
            ++starts;
        }
    }
    // With units "ms" and "min", a typed "m" fits both and is refused.
    return starts == 1 ? startsWith : std::nullopt;
}
} // namespace

std::optional<float> parseTypedValue (const juce::RangedAudioParameter& parameter, const juce::String& typed)
{
    const auto words = wordsOf (parameter);
    juce::String canonical;

    if (auto split = splitNumber (typed))
    {
        const auto unit = matchingUnit (words.units, split->unit);
        if (! unit)
            return std::nullopt;
        // For "1.2k" with a known unit "KHz" this builds "1.2 KHz".
        canonical = unit->isEmpty() ? split->number : split->number + " " + *unit;
    }
    else
    {
        for (const auto& name : words.names)
            if (name.equalsIgnoreCase (typed.trim()))
                canonical = name;
        if (canonical.isEmpty())
            return std::nullopt;
    }

    const float value = parameter.getValueForText (canonical);
    // The limit below would let NaN through, since its comparisons with NaN are all false.
    if (! std::isfinite (value))
        return std::nullopt;
    // A number beyond the range lands on the nearer end instead of being refused.
    return juce::jlimit (0.0f, 1.0f, value);
}

void applyAsOneGesture (juce::RangedAudioParameter& parameter, float normalisedValue)
{
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (normalisedValue);
    parameter.endChangeGesture();
}
} // namespace crvd
