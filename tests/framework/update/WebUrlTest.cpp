#include "framework/update/WebUrl.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using qlk::update::isAcceptableWebUrl;

struct UrlCase
{
    std::string url;
    bool acceptable;
};

void expectAll (std::initializer_list<UrlCase> cases)
{
    for (const auto& c : cases)
        EXPECT_EQ (isAcceptableWebUrl (c.url), c.acceptable) << '"' << c.url << '"';
}

TEST (AcceptableWebUrl, Scheme)
{
    expectAll ({
        { "https://example.com", true },
        { "http://example.com", true },
        { "HTTPS://EXAMPLE.COM/", true },
        { "HtTp://example.com", true },
        { "ftp://example.com", false },
        { "file:///etc/passwd", false },
        { "javascript:alert(1)", false },
        { "https:/example.com", false },
        { "https:example.com", false },
        { "//example.com", false },
        { "https", false },
        { "", false },
    });
}

TEST (AcceptableWebUrl, ControlBytesAndSpacesAnywhere)
{
    expectAll ({
        { "https://exa mple.com", false },
        { "https://example.com/a b", false },
        { " https://example.com", false },
        { "https://example.com/\t", false },
        { "https://example.com/\x7F", false },
        { std::string ("https://example.com/\0", 21), false },
        { "https://example.com/\r\nHost: evil", false },
        { "https://example.com/caf\xC3\xA9", true },
        { "https://exampl\xC3\xA9.com", false },
    });
}

TEST (AcceptableWebUrl, Authority)
{
    expectAll ({
        { "https://", false },
        { "https:///path", false },
        { "https://?q", false },
        { "https://#f", false },
        { "https://example.com?q=1", true },
        { "https://example.com#top", true },
        { "https://user@example.com", false },
        { "https://user:secret@example.com/", false },
        { "https://example.com/path@x", true },
        { "https://example.com?mail=a@b", true },
        { "https://example.com\\@evil.com", false },
        { "https://example.com\\path", false },
    });
}

TEST (AcceptableWebUrl, HostNames)
{
    expectAll ({
        { "https://a", true },
        { "https://host_name.example.com", true },
        { "https://my-host.example.com", true },
        { "https://example.com.", true },
        { "https://999.1.1.com", true },
        { "https://-", false },
        { "https://_.-", false },
        { "https://.", false },
        { "https://exa!mple.com", false },
        { "https://exa%41mple.com", false },
        { "https://example.123", false },
        { "https://123", false },
        { "https://localhost", true },
    });
}

TEST (AcceptableWebUrl, DottedQuads)
{
    expectAll ({
        { "https://1.2.3.4", true },
        { "https://255.255.255.255", true },
        { "https://001.002.003.004", true },
        { "https://127.0.0.1:8080/x", true },
        { "https://1.2.3", false },
        { "https://1.2.3.256", false },
        { "https://1.2.3.4.5", false },
        { "https://1.2.3.0004", false },
        { "https://1..3.4", false },
        { "https://.1.2.3", false },
        { "https://a.2.3.4", false },
    });
}

TEST (AcceptableWebUrl, BracketedLiterals)
{
    expectAll ({
        { "https://[::1]", true },
        { "https://[::1]:8080", true },
        { "https://[2001:DB8::1]/feeds", true },
        { "https://[::ffff:1.2.3.4]", true },
        { "https://[::1]:", true },
        { "https://[]", false },
        { "https://[]:8080", false },
        { "https://[::1", false },
        { "https://[::1]x:8080", false },
        { "https://[::1] :8080", false },
        { "https://[::1]8080", false },
        { "https://[::g]", false },
        { "https://[::1]:65536", false },
    });
}

TEST (AcceptableWebUrl, Ports)
{
    expectAll ({
        { "https://example.com:", true },
        { "https://example.com:0", true },
        { "https://example.com:443", true },
        { "https://example.com:65535", true },
        { "https://example.com:00080", true },
        { "https://example.com:65536", false },
        { "https://example.com:99999", false },
        { "https://example.com:123456", false },
        { "https://example.com:000080", false },
        { "https://example.com:8a", false },
        { "https://example.com:-1", false },
        { "https://example.com:80:81", false },
        { "https://:80", false },
    });
}
} // namespace
