// Reading a processor state block: the header's magic and length, then the text through the
// state reader (tests/framework/state/StateTextTest.cpp). Nothing but a whole, sound block yields
// a document, and nothing is read outside the block (AddressSanitizer runs this suite too).

#include "framework/state/StateBlock.h"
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
    const char* refusal; // nullptr: accepted
};

TEST (StateBlock, RefusesWhatIsNotAWholeSoundBlock)
{
    const std::string param = "<PARAM id=\"gain\" value=\"800.0\"/>";
    const BlockCase cases[] = {
        { "a whole block", block (kDeclaration + "<State>" + param + "</State>"), nullptr },
        { "no magic", "VC3!" + block ("<State/>").substr (4), "is not a saved state" },
        { "header only", std::string ("VC2!\x05\0\0\0", 8), "is not a saved state" },
        { "zero length", block ("<State/>", 0), "holds no text" },
        { "length beyond the block", block (kDeclaration + "<State>" + param + "</State>", 4000), "is cut short" },
        { "NUL inside the text", block (kDeclaration + std::string ("<State>\0", 9) + "</State>"),
          "not UTF-8, or a NUL" },
        { "text cut inside a character reference", block (kDeclaration + "<State a=\"&#x"), "not closed" },
        { "a lead byte without its continuation at the end", block (kDeclaration + "<State>\xF0"), "not UTF-8" },
        { "a value that is not a number", block (kDeclaration + "<State><PARAM id=\"gain\" value=\"nan\"/></State>"),
          "parameter 'gain' has the value 'nan'" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto reading = read (c.bytes);
        ASSERT_EQ (reading.document.has_value(), c.refusal == nullptr) << reading.refusal;
        if (c.refusal != nullptr)
        {
            EXPECT_NE (reading.refusal.find (c.refusal), std::string::npos) << reading.refusal;
        }
    }
}

// The text is exactly as long as the header says: bytes after it are not read, and a block that
// names only part of its text reads only that part.
TEST (StateBlock, ReadsTheTextTheHeaderNamesAndNoMore)
{
    const std::string text = "<State><PARAM id=\"gain\" value=\"800.0\"/></State>";
    const auto whole = read (block (text) + "trailing bytes <not read>");
    ASSERT_TRUE (whole.document.has_value()) << whole.refusal;
    ASSERT_EQ (whole.document->entries.size(), 1u);
    EXPECT_EQ (whole.document->entries[0].value, 800.0);

    const auto cut = read (block (text, static_cast<std::int64_t> (text.size() - 8)));
    EXPECT_FALSE (cut.document.has_value());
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
