#pragma once

#include <string>

namespace crvd::tools
{
// The first failed write or flush of an output stream, kept where it stays readable after the
// stream is handed to (and deleted by) an audio writer.
struct WriteStatus
{
    bool failed = false;
    std::string reason; // the system's words, such as "No space left on device"

    bool note (bool ok, const std::string& why)
    {
        if (! ok && ! failed)
        {
            failed = true;
            reason = why;
        }
        return ok;
    }
};
} // namespace crvd::tools
