#pragma once

#include <cstddef>

namespace qlk::ui
{
// True when the bytes hold one TrueType or OpenType face whose table directory lies inside the
// data and names the tables a face cannot be opened without. Checked before the data reaches the
// platform's font loader, which on some platforms does not survive data it cannot parse.
bool isWellFormedFontData (const void* data, std::size_t size);
} // namespace qlk::ui
