#pragma once

#include <map>
#include <optional>
#include <string>

namespace lv2test
{
// The plug-in's state string as an LV2 state file holds it (lilv writes it as one quoted literal
// under <plug-in URI>:StateString); empty when the file holds none.
std::string stateStringIn (const std::string& stateFile);

// The port values an LV2 state file holds (lilv writes each as [ lv2:symbol "..." ; pset:value ... ]),
// by port symbol.
std::map<std::string, float> portValuesIn (const std::string& stateFile);

// JUCE's own "base64" of a block ("<byte count>.<six bits a character>"), as the wrapper stores
// it, and back; nothing when the text is not one.
std::string encodedAsTheWrapperStoresIt (const std::string& bytes);
std::optional<std::string> decodedFromTheWrapperString (const std::string& text);

// A processor state block ("VC2!", the text's length, the text) around `text`.
std::string stateBlock (const std::string& text);

// The parameter values a state block holds, by ID, in the parameters' own units (the processor's
// <PARAM id="..." value="..."/> entries).
std::map<std::string, float> parameterValuesIn (const std::string& block);
} // namespace lv2test
