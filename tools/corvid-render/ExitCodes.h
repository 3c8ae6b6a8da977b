#pragma once

namespace crvd::render
{
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;      // an input, output or state file could not be used
inline constexpr int kExitUsage = 2;        // bad arguments, including --set values
inline constexpr int kExitSignalBase = 128; // interrupted: 128 + the signal's number, as shells report it
} // namespace crvd::render
