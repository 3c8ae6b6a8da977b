#pragma once

#include <string_view>

namespace qlk::update
{
// True for an http or https address whose authority is a plain host name, a dotted IPv4 quad or
// a bracketed IPv6 literal, with an optional port. No user information, no control bytes, no
// non-ASCII host. Path, query and fragment are only checked for control bytes.
bool isAcceptableWebUrl (std::string_view url) noexcept;
} // namespace qlk::update
