#pragma once

#include "CorvidBundle.h"

#include <string>
#include <vector>

namespace lv2test
{
// Runs the build's corvid-render on `input` with the settings and block size given (after the
// factory preset of that name, when one is named), writing `output`. Returns an error text (with
// what the tool printed), empty on success.
std::string renderWithCorvidRender (const std::string& input, const std::string& output,
                                    const std::vector<Setting>& settings, int blockSize,
                                    const std::string& preset = {});
} // namespace lv2test
