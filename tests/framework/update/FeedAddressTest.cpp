#include "framework/update/FeedAddress.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using qlk::update::buildFeedUrl;
using qlk::update::isValidProductSlug;

TEST (ProductSlug, LowerCaseLettersDigitsDashAndUnderscore)
{
    const struct
    {
        std::string slug;
        bool valid;
    } cases[] = {
        { "corvid", true },
        { "a", true },
        { "cor-vid_2", true },
        { std::string (64, 'x'), true },
        { std::string (65, 'x'), false },
        { "", false },
        { "Corvid", false },
        { "CORVID", false },
        { "cor vid", false },
        { "corvid/", false },
        { "../corvid", false },
        { "corvid.", false },
        { "corv\xC3\xAF"
          "d",
          false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (isValidProductSlug (c.slug), c.valid) << '"' << c.slug << '"';
}

TEST (FeedUrl, AppendsTheFeedPathAfterTheTrailingSlashesGo)
{
    const struct
    {
        std::string base, slug, url;
    } cases[] = {
        { "https://updates.example.com", "corvid", "https://updates.example.com/feeds/corvid/versions.json" },
        { "https://updates.example.com/", "corvid", "https://updates.example.com/feeds/corvid/versions.json" },
        { "https://updates.example.com//", "corvid", "https://updates.example.com/feeds/corvid/versions.json" },
        { "https://updates.example.com///", "corvid", "https://updates.example.com/feeds/corvid/versions.json" },
        { "https://example.com/site", "corvid", "https://example.com/site/feeds/corvid/versions.json" },
        { "http://127.0.0.1:8080", "other_tool", "http://127.0.0.1:8080/feeds/other_tool/versions.json" },
        { "https://updates.example.com", "Corvid", "" },
        { "https://updates.example.com", std::string (65, 'c'), "" },
        { "https://updates.example.com", "", "" },
        { "https://updates.example.com", "corvid/../x", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (buildFeedUrl (c.base, c.slug), c.url) << c.base << " + " << c.slug;
}
} // namespace
