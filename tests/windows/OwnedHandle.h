#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

namespace crvd::windows_test
{
// A Windows handle that is released with the given function when its owner goes.
template <typename Handle, auto release>
struct HandleRelease
{
    void operator() (Handle handle) const { release (handle); }
};

template <typename Handle, auto release>
using OwnedHandle = std::unique_ptr<std::remove_pointer_t<Handle>, HandleRelease<Handle, release>>;
} // namespace crvd::windows_test
