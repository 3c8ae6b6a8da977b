#pragma once

#include <string>

namespace crvd::render
{
std::string helpText();
} // namespace crvd::render
