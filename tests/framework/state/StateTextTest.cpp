// The state reader: it takes every text JUCE writes for a parameter tree and the XML forms around
// it, keeps only the root's tag and its children's ids and values, and refuses what could make a
// reader expand, recurse or run without bound (a document type with its entities, deep nesting),
// with a reason.

#include "framework/state/StateBlockBytes.h"
#include "framework/state/StateText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using qlk::state::readStateText;
using statetest::kDeclaration;
using statetest::repeated;

// Builds a balanced chain of one element inside another: a depth of 2 gives "<a><a></a></a>", and
// 0 gives an empty string. It has no root of its own, so the tests wrap it in one, which adds a
// level.
std::string nested (std::size_t depth) { return repeated ("<a>", depth) + repeated ("</a>", depth); }

// Each case must leave the document empty and also give the expected reason, so a text refused on
// other grounds than the one it was written for still fails the test.
TEST (StateText, RefusesWhatCouldExpandRecurseOrIsNotWellFormed)
{
    struct Case
    {
        const char* name;
        std::string text;
        // A fragment looked for inside the refusal, not the whole message, so the wording around
        // it may change freely.
        const char* refusal;
    };
    // A sound child element. The root, comment and CDATA cases that lack their end use it, which
    // leaves the missing end as the one fault in them.
    const std::string param = "<PARAM id=\"cutoff\" value=\"800\"/>";
    // Some of these sit right at an edge. The entity b stands for ten times ten characters, and
    // each further level of that kind would multiply the size by ten. &#x110000; is one past the
    // last code point. C0 AF is '/' spelt in two bytes, ED A0 80 is U+D800 and F4 90 80 80 is
    // U+110000. The forty zeros before 41 would still mean 'A' to a reader that put no bound on a
    // reference's length.
    const Case cases[] = {
        // The 90 bytes of a corrupt project that made JUCE's reader expand an entity into itself.
        { "an entity defined as itself",
          "<!DOCTYPE Corvid [<!ENTITY a \"&.a;\">]><Corvid><PARAM id=\"cutoff\" value=\"&a;\"/></Corvid>",
          "declares a document type" },
        { "entities defined by ten of each other",
          kDeclaration + "<!DOCTYPE Corvid [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
              + "<Corvid><PARAM id=\"cutoff\" value=\"&b;\"/></Corvid>",
          "declares a document type" },
        { "a document type after a comment", "<!-- saved --><!DOCTYPE Corvid><Corvid/>", "declares a document type" },
        { "a declaration inside the root", "<Corvid><!ENTITY a \"b\"></Corvid>",
          "a declaration stands inside an element" },
        { "an entity nothing defines", "<Corvid><PARAM id=\"cutoff\" value=\"&a;\"/></Corvid>",
          "an entity it does not define" },
        { "an entity in text", "<Corvid>&nbsp;</Corvid>", "an entity it does not define" },
        { "an ampersand alone", "<Corvid>salt & pepper</Corvid>", "starts no reference" },
        { "30,000 nested elements", "<Corvid>" + nested (30000) + "</Corvid>", "nests elements more than 32 deep" },
        { "a character reference to NUL", "<Corvid a=\"&#0;\"/>", "to no XML character" },
        { "a character reference past Unicode", "<Corvid a=\"&#x110000;\"/>", "to no XML character" },
        { "a character reference to a surrogate", "<Corvid a=\"&#xD800;\"/>", "to no XML character" },
        { "a character reference with a stray digit", "<Corvid a=\"&#x12G;\"/>", "a malformed character reference" },
        { "an endless character reference", "<Corvid a=\"&#x" + repeated ("0", 40) + "41;\"/>", "starts no reference" },
        { "an overlong UTF-8 form", "<Corvid a=\"\xC0\xAF\"/>", "not UTF-8" },
        { "a UTF-8 surrogate", "<Corvid a=\"\xED\xA0\x80\"/>", "not UTF-8" },
        { "a code point past U+10FFFF", "<Corvid a=\"\xF4\x90\x80\x80\"/>", "not UTF-8" },
        { "no text", "", "holds no XML element" },
        { "a declaration alone", kDeclaration, "holds no XML element" },
        { "text before the root", "Corvid<Corvid/>", "holds no XML element" },
        { "a closing tag first", "</Corvid>", "a closing tag comes first" },
        { "a second root", "<Corvid/><Corvid/>", "more after its root element" },
        { "text after the root", "<Corvid/>trailing", "more after its root element" },
        { "a root never closed", "<Corvid>" + param, "ends before its root element is closed" },
        { "a mismatched closing tag", "<Corvid><PARAM></Param></Corvid>", "does not match its element" },
        { "a '<' in a value", "<Corvid><PARAM id=\"cut<off\"/></Corvid>", "holds '<'" },
        { "an unquoted value", "<Corvid><PARAM id=cutoff/></Corvid>", "not quoted" },
        { "an unclosed value", "<Corvid><PARAM id=\"cutoff/></Corvid>", "not closed" },
        { "an attribute without a value", "<Corvid><PARAM id/></Corvid>", "has no value" },
        { "attributes run together", "<Corvid><PARAM id=\"cutoff\"value=\"1\"/></Corvid>", "not separated by space" },
        { "an id given twice", "<Corvid><PARAM id=\"cutoff\" id=\"noise\" value=\"1\"/></Corvid>",
          "the same attribute twice" },
        { "a comment never closed", "<Corvid><!-- " + param + "</Corvid>", "a comment is not closed" },
        { "a CDATA section never closed", "<Corvid><![CDATA[" + param + "</Corvid>", "a CDATA section is not closed" },
        { "a value that is not a number", "<Corvid><PARAM id=\"cutoff\" value=\"nan\"/></Corvid>",
          "parameter 'cutoff' has the value 'nan'" },
        { "a value with no id that is not a number", "<Corvid><X value=\"1e999\"/></Corvid>", "has the value '1e999'" },
    };

    for (const auto& c : cases)
    {
        // Traces the name and not the text: the 30,000 nested elements alone come to 210,000
        // characters.
        SCOPED_TRACE (c.name);
        const auto reading = readStateText (c.text);
        // EXPECT and not ASSERT, so a case that fails does not keep the later ones from running.
        EXPECT_FALSE (reading.document.has_value());
        EXPECT_NE (reading.refusal.find (c.refusal), std::string::npos) << reading.refusal;
    }
}

// The expected side of a comparison with the reader's own entry type.
struct Entry
{
    std::string id;
    std::optional<double> value;
    // The value must match exactly, with no tolerance, and a missing value differs from zero:
    // std::nullopt does not equal 0.0.
    bool operator== (const qlk::state::StateEntry& e) const { return id == e.id && value == e.value; }
};

// Requires the text to be accepted with this root tag and exactly these entries in this order. A
// failed ASSERT here returns from this helper alone; the calling test goes on.
void expectEntries (const std::string& text, const char* rootTag, const std::vector<Entry>& expected)
{
    const auto reading = readStateText (text);
    ASSERT_TRUE (reading.document.has_value()) << reading.refusal;
    EXPECT_EQ (reading.document->rootTag, rootTag);
    // Has to stop the helper on a mismatch, since the loop below indexes the reader's entries by
    // the expected count.
    ASSERT_EQ (reading.document->entries.size(), expected.size());
    // The -1 in the message merely stands in for a missing value when printed; it plays no part in
    // the comparison.
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_TRUE (expected[i] == reading.document->entries[i])
            << i << ": " << reading.document->entries[i].id << " = "
            << reading.document->entries[i].value.value_or (-1.0);
}

TEST (StateText, TakesTheTreeJuceWrites)
{
    expectEntries (kDeclaration + "<Corvid><PARAM id=\"bit12\" value=\"1.0\"/><PARAM id=\"cutoff\" value=\"500.0\"/>"
                       + "<PARAM id=\"resonance\" value=\"0.03200000151991844\"/></Corvid>",
                   "Corvid", { { "bit12", 1.0 }, { "cutoff", 500.0 }, { "resonance", 0.03200000151991844 } });
}

// Markup inside CDATA yields no entry, and neither does a child without an id. A grandchild's
// value is not read as a number, so the "nan" two levels down does no harm, while the same value
// on a child of the root is refused.
TEST (StateText, TakesTheXmlFormsAroundTheTree)
{
    struct Case
    {
        const char* name;
        std::string text;
        std::vector<Entry> entries;
    };
    // References are decoded before the number is read: "&#x35;0&#48;" becomes "500", and so
    // 500.0.
    const Case cases[] = {
        { "a byte order mark, no declaration, single quotes and space around '='",
          "\xEF\xBB\xBF<Corvid>\n\t<PARAM id = 'cutoff'\r\n value= '800' />\n</Corvid>\n",
          { { "cutoff", 800.0 } } },
        { "comments, processing instructions, CDATA and text",
          "<?xml version=\"1.0\"?><!-- a --><?app x?><Corvid>text<!-- b --><![CDATA[<PARAM id=\"no\"/>]]>"
          "<?app y?><PARAM id=\"noise\" value=\"0\">inner text</PARAM></Corvid><!-- c --> ",
          { { "noise", 0.0 } } },
        { "references decoded in ids and values",
          "<Corvid><PARAM id=\"a&amp;b&#x41;&#66;&lt;&gt;&quot;&apos;\" value=\"&#x35;0&#48;\"/></Corvid>",
          { { "a&bAB<>\"'", 500.0 } } },
        { "UTF-8 names and values",
          "<Corvid n\xC3\xA9=\"\xE2\x82\xAC\"><P\xC3\xA9 id=\"caf\xC3\xA9\"/></Corvid>",
          { { "caf\xC3\xA9", std::nullopt } } },
        { "a child without a value, and one without an id",
          "<Corvid><PARAM id=\"bypass\"/><PARAM value=\"3\"/></Corvid>",
          { { "bypass", std::nullopt } } },
        { "only the root's children, whatever their tag",
          "<Corvid><X id=\"cutoff\" value=\"1\"><PARAM id=\"deeper\" value=\"nan\"/></X></Corvid>",
          { { "cutoff", 1.0 } } },
        { "an empty root", "<Corvid/>", {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        expectEntries (c.text, "Corvid", c.entries);
    }
}

// The root counts as a level. With a limit of 32, the root and 31 nested elements are accepted,
// and the root and 32 are refused.
TEST (StateText, NestsUpToItsDepthLimit)
{
    const auto depth = qlk::state::kMaxStateDepth;
    EXPECT_TRUE (readStateText ("<Corvid>" + nested (depth - 1) + "</Corvid>").document.has_value());
    EXPECT_FALSE (readStateText ("<Corvid>" + nested (depth) + "</Corvid>").document.has_value());
}

// A corrupt or hostile project can be large: what the processor does not know is read past and
// kept nowhere, so the document holds only the entries, however much else there is.
TEST (StateText, KeepsNothingOfWhatItDoesNotKnow)
{
    // The names run from a0 to a199999 without a repeat, because a repeated attribute would have
    // the text refused. The space in front of each is the separator the reader insists on.
    std::string attributes;
    for (int i = 0; i < 200000; ++i)
        attributes += " a" + std::to_string (i) + "=\"x&amp;y\"";
    // The cut at 200 falls exactly between two attributes: a0 to a9 take 13 characters each and
    // a10 to a14 take 14, which makes 130 + 70. A cut inside an attribute would leave the tag
    // malformed. A change to the names or the value above therefore needs a new length here.
    const auto text = "<Corvid" + attributes + ">"
                      + statetest::repeated ("<Foreign" + attributes.substr (0, 200) + "/>", 20000)
                      + "<PARAM id=\"cutoff\" value=\"1000\"" + attributes + "/></Corvid>";
    // The 20,000 foreign children have neither id nor value and must leave no entry behind.
    expectEntries (text, "Corvid", { { "cutoff", 1000.0 } });
}

// Case is ignored but the length is not: a name one letter shorter or longer than the tag does not
// match. Closing tags are stricter, as the refusal of "</Param>" after "<PARAM>" shows.
TEST (StateText, ComparesTheRootTagAsJuceDoes)
{
    const auto reading = readStateText ("<corVID/>");
    ASSERT_TRUE (reading.document.has_value());
    EXPECT_TRUE (reading.document->hasRootTag ("Corvid"));
    EXPECT_FALSE (reading.document->hasRootTag ("Corvi"));
    EXPECT_FALSE (reading.document->hasRootTag ("Corvids"));
}
} // namespace
