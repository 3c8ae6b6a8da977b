#pragma once

#include <string>

namespace crvd::render
{
std::string helpText();

// The --version line: the program's name and the product version it was built from.
std::string versionText();
} // namespace crvd::render
