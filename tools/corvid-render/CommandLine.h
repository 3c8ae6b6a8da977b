#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace crvd::render
{
inline constexpr int kDefaultBlockSize = 512;
inline constexpr int kMinBlockSize = 1;
inline constexpr int kMaxBlockSize = 65536;
inline constexpr int kDefaultBitDepth = 32;

// One `--set ID=VALUE`, split but not yet checked against the processor's parameters.
struct ParameterSetting
{
    std::string id;
    std::string value;
};

struct RenderOptions
{
    std::vector<ParameterSetting> settings;
    int blockSize = kDefaultBlockSize;
    std::optional<std::string> stateIn;
    std::optional<std::string> preset; // a factory preset's name, not yet checked against the list
    std::optional<std::string> stateOut;
    int bitDepth = kDefaultBitDepth;
    bool quiet = false;
    std::string input;
    std::string output;
};

enum class Request
{
    render,
    help,
    version,
    list,
    listPresets
};

struct CommandLine
{
    Request request = Request::render;
    RenderOptions options;
    std::string error; // empty when the arguments are usable
};

// Parses the arguments after the program name. --help wins over everything else, then
// --version, so a user who asks for either always gets it. Every long option that takes a value
// takes it as `--option value` or `--option=value`.
CommandLine parseCommandLine (const std::vector<std::string_view>& arguments);
} // namespace crvd::render
