/*
 * Reads values out of saved LV2 state files and converts the state string between its text form
 * and raw bytes. The file readers load the whole file and search it by pattern instead of parsing
 * Turtle, so they depend on how it is laid out. The rest work on strings alone: stateBlock's
 * result can be encoded for a plug-in, and a decoded block can be searched for its parameters.
 */
#include "StateString.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <regex>

namespace lv2test
{
namespace
{
constexpr char kAlphabet[] = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+";

std::string fileText (const std::string& path)
{
    std::ifstream in (path);
    return std::string ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());
}
} // namespace

std::string stateStringIn (const std::string& stateFile)
{
    const auto text = fileText (stateFile);
    const auto key = text.find (":StateString>");
    const auto open = text.find ('"', key);
    const auto close = text.find ('"', open + 1);
    return key == std::string::npos || close == std::string::npos ? std::string()
                                                                  : text.substr (open + 1, close - open - 1);
}

std::map<std::string, float> portValuesIn (const std::string& stateFile)
{
    static const std::regex port (R"re(lv2:symbol "(\w+)"\s*;\s*pset:value (-?[0-9.]+(?:[eE][-+]?[0-9]+)?))re");
    const auto text = fileText (stateFile);
    std::map<std::string, float> values;
    // The iterators point into text, so it must outlive the loop. A symbol met twice keeps its
    // last value.
    for (auto it = std::sregex_iterator (text.begin(), text.end(), port); it != std::sregex_iterator(); ++it)
        values[(*it)[1]] = std::stof ((*it)[2]);
    return values;
}

// Takes the bits lowest first and reads those past the end as zero. The single byte 0x01 gives
// "1.A.": bits 0 to 5 make 1, which is 'A', and bits 6 and 7 make 0, which is '.'.
std::string encodedAsTheWrapperStoresIt (const std::string& bytes)
{
    std::string out = std::to_string (bytes.size()) + ".";
    for (std::size_t bit = 0; bit < bytes.size() * 8; bit += 6)
    {
        int value = 0;
        for (int k = 0; k < 6 && bit + static_cast<std::size_t> (k) < bytes.size() * 8; ++k)
        {
            const auto at = bit + static_cast<std::size_t> (k);
            value |= ((static_cast<unsigned char> (bytes[at / 8]) >> (at % 8)) & 1) << k;
        }
        out += kAlphabet[value];
    }
    return out;
}

std::optional<std::string> decodedFromTheWrapperString (const std::string& text)
{
    const auto dot = text.find ('.');
    std::size_t size = 0;
    if (dot == std::string::npos || std::from_chars (text.data(), text.data() + dot, size).ptr != text.data() + dot)
        return std::nullopt;
    const auto digits = text.substr (dot + 1);
    // Refuses such a count before allocating for it: "2147483647.AAAA" offers 24 bits where
    // 17179869176 are needed.
    if (digits.size() * 6 < size * 8)
        return std::nullopt;

    std::string bytes (size, '\0');
    for (std::size_t i = 0; i < digits.size(); ++i)
    {
        // The length leaves out the array's closing NUL, which would otherwise pass as a 65th
        // digit.
        const auto* at = std::char_traits<char>::find (kAlphabet, sizeof (kAlphabet) - 1, digits[i]);
        if (at == nullptr)
            return std::nullopt;
        const auto value = static_cast<int> (at - kAlphabet);
        for (int k = 0; k < 6; ++k)
            if (const auto bit = i * 6 + static_cast<std::size_t> (k); bit < size * 8 && ((value >> k) & 1) != 0)
                bytes[bit / 8] = static_cast<char> (bytes[bit / 8] | (1 << (bit % 8)));
    }
    return bytes;
}

// The length goes lowest byte first and does not count the closing NUL: 300 characters give 2C 01
// 00 00.
std::string stateBlock (const std::string& text)
{
    std::string block = "VC2!";
    for (int i = 0; i < 4; ++i)
        block += static_cast<char> (text.size() >> (8 * i));
    return block + text + '\0';
}

std::map<std::string, float> parameterValuesIn (const std::string& block)
{
    static const std::regex entry (R"re(<PARAM id="(\w+)" value="([^"]+)"/>)re");
    std::map<std::string, float> values;
    for (auto it = std::sregex_iterator (block.begin(), block.end(), entry); it != std::sregex_iterator(); ++it)
        values[(*it)[1]] = std::stof ((*it)[2]);
    return values;
}
} // namespace lv2test
