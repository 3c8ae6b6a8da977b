// Reading a processor state block safely: whole blocks of ours parse, and nothing that would make
// JUCE 7.0.5's XML reader run past its text, or give a parameter a value that is not a number,
// reaches the parameters. The over-reads show under AddressSanitizer (make test-asan).

#include "source/processor/StateBlock.h"
#include "source/processor/StateNumber.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace
{
using crvd::readStateBlock;

// A block around the given text: magic, the text's length (or the one given), the text, a zero.
std::string block (const std::string& text, std::int64_t declaredLength = -1)
{
    const auto length = static_cast<std::uint32_t> (declaredLength < 0 ? static_cast<std::int64_t> (text.size()) : declaredLength);
    std::string bytes = "VC2!";
    for (int i = 0; i < 4; ++i)
        bytes.push_back (static_cast<char> (length >> (8 * i)));
    return bytes + text + '\0';
}

std::unique_ptr<juce::XmlElement> read (const std::string& bytes)
{
    return readStateBlock (bytes.data(), static_cast<int> (bytes.size()));
}

const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> ";

TEST (StateBlock, ReadsWhatTheProcessorWrites)
{
    testsupport::ProcessorHarness h;
    h.set ("cutoff", 1234.5f);
    juce::MemoryBlock saved;
    h.processor->getStateInformation (saved);

    const auto xml = readStateBlock (saved.getData(), static_cast<int> (saved.getSize()));
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("Corvid"));
    EXPECT_EQ (xml->getNumChildElements(), 10);
}

struct BlockCase
{
    const char* name;
    std::string bytes;
    bool accepted;
};

TEST (StateBlock, RefusesWhatIsNotAWholeSoundBlockOfOurs)
{
    const std::string param = "<PARAM id=\"cutoff\" value=\"800.0\"/>";
    const BlockCase cases[] = {
        { "a whole block", block (kDeclaration + "<Corvid>" + param + "</Corvid>"), true },
        { "non-ASCII text in well-formed UTF-8", block (kDeclaration + "<Corvid note=\"caf\xC3\xA9 \xE2\x82\xAC\">" + param + "</Corvid>"), true },
        { "a complete character reference", block (kDeclaration + "<Corvid note=\"&#x41;&#66;\">" + param + "</Corvid>"), true },
        { "no magic", "VC3!" + block ("<Corvid/>").substr (4), false },
        { "header only", std::string ("VC2!\x05\0\0\0", 8), false },
        { "zero length", block ("<Corvid/>", 0), false },
        { "length beyond the block", block (kDeclaration + "<Corvid>" + param + "</Corvid>", 4000), false },
        { "NUL inside the text", block (kDeclaration + std::string ("<Corvid>\0", 9) + "</Corvid>"), false },
        // JUCE 7.0.5's reader steps over the terminator after these and reads on past the text.
        { "text ending inside a hexadecimal reference", block (kDeclaration + "<Corvid>&#x"), false },
        { "text ending inside a hexadecimal reference with digits", block (kDeclaration + "<Corvid>&#X1f2E"), false },
        { "a lead byte without its continuation at the end", block (kDeclaration + "<Corvid>\xF0"), false },
        { "lead bytes without continuations", block (kDeclaration + "<Corvid>\xFF\xFF\xFF\xFF" + param + "</Corvid>"), false },
        { "a stray continuation byte", block (kDeclaration + "<Corvid>\x80" + param + "</Corvid>"), false },
        // The framework reads these as numbers; the parameter would hold them.
        { "a value that is not a number", block (kDeclaration + "<Corvid><PARAM id=\"cutoff\" value=\"nan\"/></Corvid>"), false },
        { "an infinite value", block (kDeclaration + "<Corvid><PARAM id=\"threshold\" value=\"-inf\"/></Corvid>"), false },
        { "not a number under another tag", block (kDeclaration + "<Corvid><X id=\"cutoff\" value=\"NaN\"/></Corvid>"), false },
        // The framework's reader wraps this exponent round to 1 and reads 10.
        { "a value beyond the doubles", block (kDeclaration + "<Corvid><PARAM id=\"cutoff\" value=\"1e4294967297\"/></Corvid>"), false },
        { "a value with text after the number", block (kDeclaration + "<Corvid><PARAM id=\"cutoff\" value=\"800.0 Hz\"/></Corvid>"), false },
        { "a zero with a long exponent", block (kDeclaration + "<Corvid><PARAM id=\"cutoff\" value=\"0.e03200000151991844\"/></Corvid>"), true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (read (c.bytes) != nullptr, c.accepted);
    }
}

// A value the framework's reader would not read safely reaches the parameter as its number.
TEST (StateBlock, ValuesWithLongExponentsReachTheParametersAsTheirNumbers)
{
    struct Case
    {
        const char* text;
        float cutoff; // before the parameter's clamping and snapping
    };
    const Case cases[] = {
        { "0.e03200000151991844", 0.0f },
        { "2.5e+00000000000000000000003", 2500.0f },
        { "25000000000000000000000000000000000000000e-37", 2500.0f },
        { "1e-99999999999999999999", 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        const auto bytes = block (kDeclaration + "<Corvid><PARAM id=\"cutoff\" value=\"" + c.text + "\"/></Corvid>");
        const auto xml = read (bytes);
        ASSERT_NE (xml, nullptr);
        EXPECT_TRUE (crvd::isSafeForTheFrameworksReader (xml->getChildElement (0)->getStringAttribute ("value").toStdString()));

        testsupport::ProcessorHarness restored, set;
        restored.set ("cutoff", 1234.0f);
        restored.processor->setStateInformation (bytes.data(), static_cast<int> (bytes.size()));
        set.set ("cutoff", c.cutoff);
        EXPECT_EQ (restored.get ("cutoff"), set.get ("cutoff"));
    }
}

// What the framework writes is handed on as written, so a restored state saves the same bytes.
TEST (StateBlock, KeepsTheTextOfEveryValueTheFrameworkWrites)
{
    const auto bytes = block (kDeclaration + "<Corvid><PARAM id=\"cutoff\" value=\"1234.5\"/>"
                              + "<PARAM id=\"outputLevel\" value=\"7.62939453125e-07\"/></Corvid>");
    const auto xml = read (bytes);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getChildElement (0)->getStringAttribute ("value"), "1234.5");
    EXPECT_EQ (xml->getChildElement (1)->getStringAttribute ("value"), "7.62939453125e-07");
}

TEST (StateBlock, FindsAHexadecimalReferenceOnlyWhereTheReaderWouldRunOn)
{
    struct Case
    {
        std::string text;
        bool endsInside;
    };
    const Case cases[] = {
        { "&#x", true },          { "a&#X", true },           { "&#x12345678", true }, // eight digits: the ninth read is the end
        { "&#x123456789", false }, // the reader stops at the ninth digit, inside the text
        { "&#x41;", false },      { "&#12", false },          { "x", false },          { "", false },
        { "#x41", false },        { "&x41", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (crvd::endsInsideHexCharacterReference (c.text), c.endsInside) << c.text;
}

} // namespace
