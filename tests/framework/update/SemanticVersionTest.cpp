#include "framework/update/SemanticVersion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using qlk::update::parseSemanticVersion;
using qlk::update::SemanticVersion;
using qlk::update::splitOnDots;

TEST (SplitOnDots, KeepsEmptyPieces)
{
    const struct
    {
        std::string text;
        std::vector<std::string> pieces;
    } cases[] = {
        { "", { "" } },      { "abc", { "abc" } },  { "1.2.3", { "1", "2", "3" } }, { "a..b", { "a", "", "b" } },
        { ".", { "", "" } }, { "a.", { "a", "" } }, { ".a", { "", "a" } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (splitOnDots (c.text), c.pieces) << '"' << c.text << '"';
}

TEST (ParseSemanticVersion, AcceptsTheGrammar)
{
    const struct
    {
        std::string text;
        std::uint64_t major, minor, patch;
        std::vector<std::string> prerelease;
    } cases[] = {
        { "1.0.1", 1, 0, 1, {} },
        { "0.0.0", 0, 0, 0, {} },
        { "10.20.30", 10, 20, 30, {} },
        { "1.0.0-0", 1, 0, 0, { "0" } },
        { "1.0.0-alpha.1", 1, 0, 0, { "alpha", "1" } },
        { "1.0.0-x-y.7z.-", 1, 0, 0, { "x-y", "7z", "-" } },
        { "1.0.0-0a.00a", 1, 0, 0, { "0a", "00a" } },
        { "1.0.0-123456789012345678901234567890", 1, 0, 0, { "123456789012345678901234567890" } },
        { "1.1.0+build.7", 1, 1, 0, {} },
        { "1.0.0-rc.1+build-5.x", 1, 0, 0, { "rc", "1" } },
        { "1.0.0+0-.01", 1, 0, 0, {} },
        { "1.0.0-a+b-c", 1, 0, 0, { "a" } },
        { "999999999999999999.0.0", 999999999999999999ull, 0, 0, {} },
    };
    for (const auto& c : cases)
    {
        const auto version = parseSemanticVersion (c.text);
        ASSERT_TRUE (version.has_value()) << c.text;
        EXPECT_EQ (version->major, c.major) << c.text;
        EXPECT_EQ (version->minor, c.minor) << c.text;
        EXPECT_EQ (version->patch, c.patch) << c.text;
        EXPECT_EQ (version->prerelease, c.prerelease) << c.text;
    }
}

TEST (ParseSemanticVersion, RejectsEverythingElse)
{
    const std::string cases[] = {
        "",
        "1.0.0-01",
        "01.0.0",
        "1.01.0",
        "1.0.00",
        "1.0",
        "1",
        "1.0.0.0",
        "v1.0.0",
        "V1.0.0",
        " 1.0.0",
        "1.0.0 ",
        "1.0.0-",
        "1.0.0+",
        "1.0.0-a..b",
        "1.0.0-a.",
        "1.0.0-.a",
        "1.0.0+a..b",
        "1.0.0+a.",
        "1.0.0+a_b",
        "1.0.0+a+b",
        "1.0.0-a_b",
        "1.0.0-\xC3\xA9",
        "1..0",
        "1.0.",
        ".1.0",
        "-1.0.0",
        "+1.0.0",
        "1.-1.0",
        "1.0.0-+b",
        "1.0.x",
        "1.0.0x",
        "1000000000000000000.0.0",
        "0.0.1000000000000000000",
    };
    for (const auto& text : cases)
        EXPECT_FALSE (parseSemanticVersion (text).has_value()) << '"' << text << '"';
}

SemanticVersion version (const std::string& text)
{
    const auto parsed = parseSemanticVersion (text);
    EXPECT_TRUE (parsed.has_value()) << text;
    return parsed.value_or (SemanticVersion {});
}

// Every version in each chain has strictly lower precedence than every later one.
TEST (SemanticVersionPrecedence, OrdersChains)
{
    const std::vector<std::vector<std::string>> chains = {
        { "1.0.0-alpha", "1.0.0-alpha.1", "1.0.0-alpha.beta", "1.0.0-beta", "1.0.0-beta.2", "1.0.0-beta.11",
          "1.0.0-rc.1", "1.0.0" },
        { "0.0.0", "0.0.1", "0.1.0", "0.9.9", "0.10.0", "1.0.0", "1.0.1", "1.0.2", "1.9.0", "1.10.0", "2.0.0",
          "999999999999999999.0.0" },
        { "1.0.0-2", "1.0.0-10", "1.0.0-99999999999999999999", "1.0.0-100000000000000000000", "1.0.0-A", "1.0.0-B",
          "1.0.0-a", "1.0.0-a-", "1.0.0-aa", "1.0.0-b" },
        { "1.0.0-alpha", "1.0.0-alpha.0", "1.0.0-alpha.0.0", "1.0.0-alpha.1" },
        { "1.0.0-999", "1.0.0-0a" },
    };
    for (const auto& chain : chains)
        for (std::size_t i = 0; i < chain.size(); ++i)
            for (std::size_t j = 0; j < chain.size(); ++j)
            {
                const int expected = i < j ? -1 : (i > j ? 1 : 0);
                EXPECT_EQ (version (chain[i]).compare (version (chain[j])), expected) << chain[i] << " vs " << chain[j];
            }
}

TEST (SemanticVersionPrecedence, BuildMetadataTakesNoPart)
{
    EXPECT_EQ (version ("1.1.0+build.7").compare (version ("1.1.0")), 0);
    EXPECT_EQ (version ("1.1.0+a").compare (version ("1.1.0+b")), 0);
    EXPECT_EQ (version ("1.0.0-rc.1+x").compare (version ("1.0.0-rc.1")), 0);
    EXPECT_EQ (version ("1.1.0+build.7").compare (version ("1.0.1")), 1);
}
} // namespace
