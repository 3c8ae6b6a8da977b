/*
 * Feeds parseHardened small documents and checks that input outside its rules comes back as a
 * discarded value instead of an exception. The rules under test are a byte count, a nesting depth,
 * one use of a key per object, no NUL byte or byte order mark, and a single strict JSON value. The
 * second half covers hasOnlyAllowedKeys, which takes a parsed value and a list of names and
 * refuses non-objects. A local wrapper supplies default limits of 16384 bytes and depth 8.
 */
#include "framework/json/HardenedJson.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using qlk::json::hasOnlyAllowedKeys;
using qlk::json::parseHardened;
using namespace std::string_literals;

constexpr std::size_t kLimit = 16384;
constexpr int kDepth = 8;

nlohmann::json parse (const std::string& text, std::size_t maxBytes = kLimit, int maxDepth = kDepth)
{
    return parseHardened (text, maxBytes, maxDepth);
}

// `count` containers nested inside each other (objects hold their child under "k"), with
// `innermost` as the content of the deepest one.
std::string nested (int count, bool objects, const std::string& innermost)
{
    std::string text;
    // For count 3 and innermost "n":1 the objects come out as {"k":{"k":{"n":1}}}. The last brace
    // is opened without a key, so innermost may be empty.
    for (int i = 0; i < count; ++i)
        text += objects ? (i + 1 < count ? "{\"k\":" : "{") : "[";
    text += innermost;
    for (int i = 0; i < count; ++i)
        text += objects ? "}" : "]";
    return text;
}

struct DepthCase
{
    const char* name;
    std::string text;
    bool accepted;
};

// What counts for an event is the number of containers around it. The ninth opening bracket has
// eight around it and passes at depth 8; a key or number inside that ninth container has nine and
// fails. So an empty ninth container is accepted and a filled one is not.
TEST (ParseHardened, NestingIsLimitedByTheDepthOfEachEvent)
{
    const DepthCase cases[] = {
        { "eight objects, key and number innermost", nested (8, true, "\"n\":1"), true },
        { "nine objects, key innermost", nested (9, true, "\"n\":1"), false },
        { "nine objects, the ninth empty", nested (9, true, ""), true },
        { "ten objects, all but one empty", nested (10, true, ""), false },
        { "eight arrays, number innermost", nested (8, false, "1"), true },
        { "nine arrays, number innermost", nested (9, false, "1"), false },
        { "nine arrays, the ninth empty", nested (9, false, ""), true },
        { "ten arrays", nested (10, false, ""), false },
        { "arrays and objects mixed, eight deep", "[{\"a\":[{\"b\":[{\"c\":[{\"d\":1}]}]}]}]", true },
        { "arrays and objects mixed, nine deep", "[{\"a\":[{\"b\":[{\"c\":[{\"d\":[1]}]}]}]}]", false },
    };

    for (const auto& c : cases)
    {
        const auto result = parse (c.text);
        EXPECT_EQ (! result.is_discarded(), c.accepted) << c.name << ": " << c.text;
    }
}

TEST (ParseHardened, KeepsTheValueOfAnAcceptedDeepDocument)
{
    const auto result = parse (nested (8, true, "\"n\":7"));
    ASSERT_TRUE (result.is_object());
    const nlohmann::json* node = &result;
    for (int i = 0; i < 7; ++i)
        node = &node->at ("k");
    EXPECT_EQ (node->at ("n"), 7);
}

TEST (ParseHardened, AHugeNestingIsRejectedWithoutHarm)
{
    const std::string text (200000, '[');
    nlohmann::json result;
    // The byte limit is raised to the text's own length, since 200000 bytes exceed the default
    // 16384 and would be refused for their size.
    EXPECT_NO_THROW (result = parseHardened (text, text.size(), kDepth));
    EXPECT_TRUE (result.is_discarded());
}

TEST (ParseHardened, TheByteLimitIsInclusive)
{
    const std::string document = "{\"a\":1}";
    const std::string exactly = document + std::string (kLimit - document.size(), ' ');
    ASSERT_EQ (exactly.size(), kLimit);

    EXPECT_TRUE (parse (exactly).is_object());
    EXPECT_TRUE (parse (exactly + " ").is_discarded());
    EXPECT_TRUE (parse (document, document.size()).is_object());
    EXPECT_TRUE (parse (document, document.size() - 1).is_discarded());
}

TEST (ParseHardened, EmptyInputIsRejected)
{
    EXPECT_TRUE (parse ("").is_discarded());
    EXPECT_TRUE (parse ("   ").is_discarded());
}

TEST (ParseHardened, AByteOrderMarkIsRejectedAlthoughTheLibraryWouldSkipIt)
{
    const std::string withMark = "\xEF\xBB\xBF{\"a\":1}";
    // Shows that the mark is what makes the difference: the library alone takes this very text as
    // valid JSON.
    ASSERT_TRUE (nlohmann::json::accept (withMark));
    EXPECT_TRUE (parse (withMark).is_discarded());
    EXPECT_TRUE (parse ("\xEF\xBB\xBF").is_discarded());
}

TEST (ParseHardened, ANulByteAnywhereIsRejected)
{
    // The s suffix gives each string its full length; built from a plain literal, a string would
    // end at its first NUL and the byte would never reach the parser.
    const std::string cases[] = {
        "\0{\"a\":1}"s, "{\"a\":\"x\0y\"}"s, "{\"a\":1}\0"s, "{\"a\":1}   \0   "s, "{\"a\":\0 1}"s, "\0"s,
    };
    for (const auto& text : cases)
        EXPECT_TRUE (parse (text).is_discarded()) << "NUL at " << text.find ('\0');

    // An escaped NUL is a character of the string, not a NUL byte of the input.
    const auto escaped = parse (R"({"a":"x\u0000y"})");
    ASSERT_TRUE (escaped.is_object());
    EXPECT_EQ (escaped.at ("a").get<std::string>(), "x\0y"s);
}

// Keys are compared within their own object only, and an object's keys stay remembered while a
// child is read: {"a":{"a":1},"a":2} fails on the second outer a, whereas the inner a is fine.
// Case matters, so A and a are two keys.
TEST (ParseHardened, AKeyMayAppearOnlyOncePerObject)
{
    const struct
    {
        const char* text;
        bool accepted;
    } cases[] = {
        { R"({"a":1,"a":1})", false },       { R"({"a":1,"b":2,"a":3})", false },
        { R"({"x":{"a":1,"a":2}})", false }, { R"([{"a":1,"a":1}])", false },
        { R"({"a":{"a":1},"a":2})", false }, { R"({"a":1,"b":{"a":2}})", true },
        { R"([{"a":1},{"a":2}])", true },    { R"({"x":{"a":1},"y":{"a":1}})", true },
        { R"({"x":{"k":1},"k":1})", true },  { R"({"x":{"y":{"k":1},"k":2},"k":3})", true },
        { R"({"A":1,"a":2})", true },
    };
    for (const auto& c : cases)
        EXPECT_EQ (! parse (c.text).is_discarded(), c.accepted) << c.text;
}

TEST (ParseHardened, OnlyOneStrictValueIsAccepted)
{
    const struct
    {
        std::string text;
        bool accepted;
    } cases[] = {
        { "{\"a\":1} // note", false },   { "/* note */ {\"a\":1}", false },
        { "{\"a\":/* note */1}", false }, { "{\"a\":1}\n# note", false },
        { "{\"a\":1} {\"b\":2}", false }, { "{\"a\":1}x", false },
        { "{\"a\":1},", false },          { "1 2", false },
        { "{\"a\":1} \n\t\r ", true },    { " \n{\"a\":1}", true },
    };
    for (const auto& c : cases)
        EXPECT_EQ (! parse (c.text).is_discarded(), c.accepted) << c.text;
}

TEST (ParseHardened, TopLevelScalarsAreReturnedAsTheyAre)
{
    EXPECT_EQ (parse ("42"), 42);
    EXPECT_EQ (parse ("-1.5"), -1.5);
    EXPECT_EQ (parse ("\"corvid\""), "corvid");
    EXPECT_EQ (parse ("true"), true);
    // A JSON null is a valid result and has to stay distinct from the discarded value that marks a
    // failure.
    const auto null = parse ("null");
    EXPECT_TRUE (null.is_null());
    EXPECT_FALSE (null.is_discarded());
}

TEST (ParseHardened, MalformedInputGivesADiscardedValueAndNeverThrows)
{
    // Besides broken structure the list has numbers and strings that fail on their content: 1e400
    // does not fit a double, the bytes FF and a lone C3 are not UTF-8, and the escape for D800 is
    // half of a surrogate pair.
    const std::string cases[] = {
        "{",
        "}",
        "{\"a\":}",
        "{\"a\" 1}",
        "[1,]",
        "{'a':1}",
        "{a:1}",
        "NaN",
        "Infinity",
        "01",
        "-",
        "1e400",
        "\"\xFF\"",
        "\"\xC3\"",
        "\"\\ud800\"",
        "\"\\x41\"",
        "\"tab\tinside\"",
        "{\"a\":1",
        "[\"a\"",
        "\xEF\xBB",
        "truefalse",
    };
    for (const auto& text : cases)
    {
        nlohmann::json result;
        EXPECT_NO_THROW (result = parse (text)) << text;
        EXPECT_TRUE (result.is_discarded()) << text;
    }
}

TEST (ParseHardened, ADiscardedResultFailsEveryTypeTest)
{
    const auto result = parse ("{\"a\":1,\"a\":2}");
    EXPECT_FALSE (result.is_object() || result.is_array() || result.is_string() || result.is_number()
                  || result.is_boolean() || result.is_null());
}

TEST (HasOnlyAllowedKeys, EveryKeyMustBeInTheList)
{
    // Names must match exactly, in case and length, but none of the allowed ones has to be
    // present.
    const struct
    {
        const char* object;
        bool allowed;
    } cases[] = {
        { R"({"sku":"x","desktop":{}})", true },
        { R"({"sku":"x","desktop":{},"mobile":{}})", true },
        { R"({"sku":"x","desktop":{},"extra":1})", false },
        { R"({"SKU":"x"})", false },
        { R"({"sk":"x"})", false },
        { R"({"sku ":"x"})", false },
        { R"({})", true },
    };
    for (const auto& c : cases)
    {
        const auto value = parse (c.object);
        // Without this a failed parse would also give false and pass the rows that expect a
        // refusal.
        ASSERT_TRUE (value.is_object()) << c.object;
        EXPECT_EQ (hasOnlyAllowedKeys (value, { "sku", "desktop", "mobile" }), c.allowed) << c.object;
    }
}

TEST (HasOnlyAllowedKeys, AnEmptyListAdmitsOnlyTheEmptyObject)
{
    EXPECT_TRUE (hasOnlyAllowedKeys (nlohmann::json::object(), {}));
    EXPECT_FALSE (hasOnlyAllowedKeys (parse (R"({"a":1})"), {}));
}

TEST (HasOnlyAllowedKeys, TakesAFixedTableOfKeys)
{
    const std::array<std::string_view, 2> keys { "a", "b" };
    EXPECT_TRUE (hasOnlyAllowedKeys (parse (R"({"b":1})"), keys));
    EXPECT_FALSE (hasOnlyAllowedKeys (parse (R"({"b":1,"c":2})"), keys));
}

TEST (HasOnlyAllowedKeys, AValueThatIsNotAnObjectNeverPasses)
{
    // An array's indices do not count as keys, even when the list names them.
    EXPECT_FALSE (hasOnlyAllowedKeys (parse ("[1,2]"), { "0", "1" }));
    EXPECT_FALSE (hasOnlyAllowedKeys (parse ("\"sku\""), { "sku" }));
    EXPECT_FALSE (hasOnlyAllowedKeys (nlohmann::json (nlohmann::json::value_t::discarded), { "sku" }));
}
} // namespace
