// Reading a processor state block safely: whole blocks parse, and nothing that would make JUCE
// 7.0.5's XML reader run past its text, or give a parameter a value that is not a number, reaches
// the caller. The over-reads show under AddressSanitizer (make test-asan).

#include "framework/state/StateBlock.h"
#include "framework/state/StateNumber.h"
#include "framework/state/StateBlockBytes.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using statetest::block;
using statetest::kDeclaration;
using statetest::read;

struct BlockCase
{
    const char* name;
    std::string bytes;
    bool accepted;
};

TEST (StateBlock, RefusesWhatIsNotAWholeSoundBlock)
{
    const std::string param = "<PARAM id=\"gain\" value=\"800.0\"/>";
    const BlockCase cases[] = {
        { "a whole block", block (kDeclaration + "<State>" + param + "</State>"), true },
        { "non-ASCII text in well-formed UTF-8", block (kDeclaration + "<State note=\"caf\xC3\xA9 \xE2\x82\xAC\">" + param + "</State>"), true },
        { "a complete character reference", block (kDeclaration + "<State note=\"&#x41;&#66;\">" + param + "</State>"), true },
        { "no magic", "VC3!" + block ("<State/>").substr (4), false },
        { "header only", std::string ("VC2!\x05\0\0\0", 8), false },
        { "zero length", block ("<State/>", 0), false },
        { "length beyond the block", block (kDeclaration + "<State>" + param + "</State>", 4000), false },
        { "NUL inside the text", block (kDeclaration + std::string ("<State>\0", 9) + "</State>"), false },
        // JUCE 7.0.5's reader steps over the terminator after these and reads on past the text.
        { "text ending inside a hexadecimal reference", block (kDeclaration + "<State>&#x"), false },
        { "text ending inside a hexadecimal reference with digits", block (kDeclaration + "<State>&#X1f2E"), false },
        { "a lead byte without its continuation at the end", block (kDeclaration + "<State>\xF0"), false },
        { "lead bytes without continuations", block (kDeclaration + "<State>\xFF\xFF\xFF\xFF" + param + "</State>"), false },
        { "a stray continuation byte", block (kDeclaration + "<State>\x80" + param + "</State>"), false },
        // The framework reads these as numbers; the parameter would hold them.
        { "a value that is not a number", block (kDeclaration + "<State><PARAM id=\"gain\" value=\"nan\"/></State>"), false },
        { "an infinite value", block (kDeclaration + "<State><PARAM id=\"level\" value=\"-inf\"/></State>"), false },
        { "not a number under another tag", block (kDeclaration + "<State><X id=\"gain\" value=\"NaN\"/></State>"), false },
        // The framework's reader wraps this exponent round to 1 and reads 10.
        { "a value beyond the doubles", block (kDeclaration + "<State><PARAM id=\"gain\" value=\"1e4294967297\"/></State>"), false },
        { "a value with text after the number", block (kDeclaration + "<State><PARAM id=\"gain\" value=\"800.0 Hz\"/></State>"), false },
        { "a zero with a long exponent", block (kDeclaration + "<State><PARAM id=\"gain\" value=\"0.e03200000151991844\"/></State>"), true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (read (c.bytes) != nullptr, c.accepted);
    }
}

// A value JUCE's reader would not read safely is handed on as the shortest text of its number.
TEST (StateBlock, ValuesWithLongExponentsAreHandedOnAsTheirNumbers)
{
    struct Case
    {
        const char* text;
        const char* handedOn;
    };
    const Case cases[] = {
        { "0.e03200000151991844", "0" },
        { "2.5e+00000000000000000000003", "2500" },
        { "25000000000000000000000000000000000000000e-37", "2500" },
        { "1e-99999999999999999999", "0" },
        { "-1e-99999999999999999999", "-0" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        const auto xml = read (block (kDeclaration + "<State><PARAM id=\"gain\" value=\"" + c.text + "\"/></State>"));
        ASSERT_NE (xml, nullptr);
        EXPECT_EQ (xml->getChildElement (0)->getStringAttribute ("value"), c.handedOn);
    }
}

// What JUCE writes is handed on as written, so a restored state saves the same bytes.
TEST (StateBlock, KeepsTheTextOfEveryValueJuceWrites)
{
    const auto bytes = block (kDeclaration + "<State><PARAM id=\"gain\" value=\"1234.5\"/>"
                              + "<PARAM id=\"outputLevel\" value=\"7.62939453125e-07\"/></State>");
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
        EXPECT_EQ (qlk::state::endsInsideHexCharacterReference (c.text), c.endsInside) << c.text;
}

// The header alone: a state block's magic and a length, and how much of the named text is held.
TEST (StateBlockHeader, NamesTheTextOnlyWhenTheBlockHoldsAllOfIt)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        bool isStateBlock;
        bool namesTextItHolds;
        std::string text;
    };
    const Case cases[] = {
        { "a whole block", block ("<State/>"), true, true, "<State/>" },
        { "a block with bytes after its text", block ("<State/>", 3), true, true, "<St" },
        { "a text reaching the block's last byte", block ("<State/>", 9), true, true, std::string ("<State/>\0", 9) },
        { "a block cut short", block ("<State/>", 10), true, false, "" },
        { "a length of zero", block ("<State/>", 0), true, false, "" },
        { "the header alone", block ("", 0).substr (0, 8), false, false, "" },
        { "too short for a header", "VC2!", false, false, "" },
        { "another magic", "VC3!" + block ("<State/>").substr (4), false, false, "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto header = qlk::state::readStateBlockHeader (c.bytes.data(), c.bytes.size());
        ASSERT_EQ (header.has_value(), c.isStateBlock);
        if (! header.has_value())
            continue;
        EXPECT_EQ (header->bytesAfterHeader, c.bytes.size() - 8);
        EXPECT_EQ (header->namesTextItHolds(), c.namesTextItHolds);
        EXPECT_EQ (header->text(), c.text);
    }
    EXPECT_FALSE (qlk::state::readStateBlockHeader (nullptr, 100).has_value());
}
} // namespace
