/*
 * Builds a table of the processor's parameters and uses it to print the list, to check the values
 * given with --set and to set them. describeParameters reads the table, checkSettings turns each
 * text into a number in the parameter's own units, and applySettings scales those numbers to 0 to
 * 1. The table and the checked settings hold plain pointers to the processor's parameters, so the
 * processor must outlive both. Checking changes no parameter, so a refused command line leaves the
 * processor as it was.
 */
#include "ParameterCatalogue.h"

#include "source/processor/parameters/ParameterIds.h"
#include "source/processor/parameters/ParameterText.h"
#include "tools/common/NumberText.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace crvd::render
{
namespace
{
// The parameters carry no unit label of their own (hosts show the units through the value
// texts), so the command line keeps its own short table.
std::string unitFor (std::string_view id, bool isSwitch)
{
    // Tested before the ids, so a switch is labelled as one whatever its id.
    if (isSwitch)
        return "switch";
    if (id == ids::cutoff)
        return "Hz";
    if (id == ids::threshold || id == ids::outputLevel)
        return "dB";
    return {};
}

std::string knownIds (const std::vector<ParameterInfo>& parameters)
{
    // Empty text marks the first id, which gets no comma before it.
    std::string text;
    for (const auto& p : parameters)
        text += (text.empty() ? "" : ", ") + p.id;
    return text;
}

std::string padded (std::string text, std::size_t width)
{
    // The larger of the two sizes is taken because resize would cut a text longer than the width.
    text.resize (std::max (width, text.size()), ' ');
    return text;
}
} // namespace

std::vector<ParameterInfo> describeParameters (juce::AudioProcessor& processor)
{
    std::vector<ParameterInfo> result;
    for (auto* hosted : processor.getParameters())
    {
        // Parameters without a range of their own units cannot be described here and are left out,
        // so --set reports their ids as unknown.
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (hosted);
        if (parameter == nullptr)
            continue;

        const auto& range = parameter->getNormalisableRange();
        ParameterInfo info;
        info.parameter = parameter;
        info.id = parameter->getParameterID().toStdString();
        info.name = parameter->getName (64).toStdString();
        info.isSwitch = parameter->isBoolean();
        info.start = range.start;
        info.end = range.end;
        // getDefaultValue gives a position from 0 to 1, while start, end and every --set value are
        // in the parameter's units, so it is converted.
        info.defaultValue = parameter->convertFrom0to1 (parameter->getDefaultValue());
        info.unit = unitFor (info.id, info.isSwitch);
        if (! info.isSwitch)
        {
            // getText takes the scaled position too: 0 and 1 are the two ends of the range.
            info.panelStart = parameter->getText (0.0f, 0).toStdString();
            info.panelEnd = parameter->getText (1.0f, 0).toStdString();
        }
        result.push_back (std::move (info));
    }
    return result;
}

std::string formatNumber (float value)
{
    char text[32];
    // %g rounds to six significant digits, which hides the float's error: 0.2f widens to
    // 0.200000003 and prints as 0.2. From a million upwards it turns to exponents, as in 1e+06.
    std::snprintf (text, sizeof (text), "%g", static_cast<double> (value));
    return text;
}

namespace
{
std::string rangeWithoutUnit (const ParameterInfo& info)
{
    return info.isSwitch ? "0 or 1" : formatNumber (info.start) + " to " + formatNumber (info.end);
}
} // namespace

std::string describeRange (const ParameterInfo& info)
{
    auto text = rangeWithoutUnit (info);
    if (! info.isSwitch && ! info.unit.empty())
        text += " " + info.unit;
    return text;
}

std::string describeAccepted (const ParameterInfo& info)
{
    auto text = info.id + " takes " + describeRange (info);
    if (! info.isSwitch)
        text += ", or " + info.panelStart + " to " + info.panelEnd + " as the panel shows it";
    return text;
}

std::string formatParameterList (const std::vector<ParameterInfo>& parameters)
{
    struct Row
    {
        std::string id, name, range, defaultValue, unit;
    };
    // The headings are a row like the others, so they count towards the column widths.
    std::vector<Row> rows { { "ID", "NAME", "RANGE", "DEFAULT", "UNIT" } };
    for (const auto& p : parameters)
        rows.push_back (
            { p.id, p.name, rangeWithoutUnit (p), formatNumber (p.defaultValue), p.unit.empty() ? "-" : p.unit });

    // Four widths for five columns: the unit comes last and needs no padding.
    std::size_t widths[4] = {};
    for (const auto& r : rows)
    {
        widths[0] = std::max (widths[0], r.id.size());
        widths[1] = std::max (widths[1], r.name.size());
        widths[2] = std::max (widths[2], r.range.size());
        widths[3] = std::max (widths[3], r.defaultValue.size());
    }

    std::string text;
    for (const auto& r : rows)
        text += padded (r.id, widths[0] + 2) + padded (r.name, widths[1] + 2) + padded (r.range, widths[2] + 2)
                + padded (r.defaultValue, widths[3] + 2) + r.unit + "\n";
    return text;
}

namespace
{
std::string_view trimmed (std::string_view text)
{
    const auto first = text.find_first_not_of (" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    // A character that is not blank exists by now, so the second search succeeds. For " 5 " both
    // searches give 1, and the length is 1 - 1 + 1 = 1.
    return text.substr (first, text.find_last_not_of (" \t\r\n") - first + 1);
}

// The value one --set gives the parameter, in its own units, or why it gives none.
struct ReadSetting
{
    std::optional<float> value;
    std::string failure;
};

ReadSetting readSetting (const ParameterInfo& info, const std::string& text)
{
    // With "1.2k" for a range of 20 to 20000, no plain number is expected here and the panel's
    // reading decides; with "440" the number is in range and is kept without asking the panel.
    const auto number = tools::parseNumber (trimmed (text));
    // Kept apart from text that is no number, so that a huge value is refused as out of range.
    const bool beyondEveryNumber = ! number && tools::isBeyondEveryDouble (trimmed (text));
    // Compared as the float the parameter will hold, so "0.2" is within 0.01 to 0.2.
    const auto within = [&info] (float v)
    {
        // Both ends belong to the range. NaN fails both comparisons and so is never within.
        return v >= info.start && v <= info.end;
    };
    std::optional<float> value;
    if (number)
        value = static_cast<float> (*number);

    if (info.isSwitch)
    {
        // Compared exactly: 1 and 1.0 pass, 0.5 is out of range and "on" is not a number.
        if (value && (*value == 0.0f || *value == 1.0f))
            return { value, {} };
        return { std::nullopt, number || beyondEveryNumber ? "out of range" : "'" + text + "' is not a number" };
    }

    // A number outside the parameter's own range is read as the panel's readout reads it.
    if (! value || ! within (*value))
        value = text::readTypedValue (*info.parameter, juce::String::fromUTF8 (text.c_str()));
    // Checked again because the panel's reading may lie outside the range as well, or there may be
    // none.
    if (value && within (*value))
        return { value, {} };
    return { std::nullopt, value || number || beyondEveryNumber ? "out of range" : "'" + text + "' is not a value" };
}
} // namespace

SettingCheck checkSettings (const std::vector<ParameterInfo>& parameters, const std::vector<ParameterSetting>& settings)
{
    SettingCheck check;
    for (const auto& setting : settings)
    {
        const auto given = "--set " + setting.id + "=" + setting.value;
        // Ids must match exactly, including upper and lower case.
        const auto found = std::find_if (parameters.begin(), parameters.end(),
                                         [&] (const ParameterInfo& p) { return p.id == setting.id; });
        if (found == parameters.end())
        {
            check.error = given + ": unknown parameter '" + setting.id + "' (parameters: " + knownIds (parameters)
                          + ")";
            // Settings accepted before the bad one are still in the result, so a caller must look
            // at error before using them.
            return check;
        }

        const auto& info = *found;
        const auto read = readSetting (info, setting.value);
        if (! read.value)
        {
            check.error = given + ": " + read.failure + "; " + describeAccepted (info);
            return check;
        }
        // An id given twice is kept twice in the order given, so the later value is the one that
        // stays once they are applied.
        check.settings.push_back ({ info.parameter, *read.value });
    }
    return check;
}

void applySettings (const std::vector<CheckedSetting>& settings)
{
    // setValueNotifyingHost expects a position from 0 to 1, hence the conversion from the
    // parameter's units.
    for (const auto& s : settings)
        s.parameter->setValueNotifyingHost (s.parameter->convertTo0to1 (s.value));
}
} // namespace crvd::render
