#pragma once

#include "EnvelopeFollower.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <type_traits>
#include <vector>

namespace crvd
{
// What an envelope sweep computes per sample, remembered by its place in the sweep: the falling
// stage's levels, and for each place the modulated cutoff and the section coefficients last
// computed there, with the key they were computed from. With steady controls every onset replays
// the same sweep, so after the first nothing is computed again; a key that differs in any bit is
// computed afresh and replaces the entry, so a result is always the one computing gives.
struct SweepCache
{
    struct Entry
    {
        float octaves, cutoff, resonance; // the key
        float f, b0, b1, c1, c2;
    };

    static_assert (sizeof (Entry) == 8 * sizeof (float) && std::is_standard_layout_v<Entry>);

    std::vector<float> fallLevels;
    std::vector<Entry> entries;
    int riseSamples = 0;
    int fallSamples = 0;

    // Allocates: call from prepareToPlay with a prepared follower's timing.
    void prepare (const EnvelopeFollower& timing)
    {
        riseSamples = std::max (timing.riseSamples, 0);
        fallSamples = std::max (timing.fallSamples, 0);
        fallLevels.resize (static_cast<std::size_t> (fallSamples));
        for (int c = 0; c < fallSamples; ++c)
            fallLevels[static_cast<std::size_t> (c)] = EnvelopeFollower::fallLevel (c, fallSamples);

        // A NaN key matches nothing.
        const float none = std::numeric_limits<float>::quiet_NaN();
        entries.assign (static_cast<std::size_t> (riseSamples + fallSamples + 1),
                        Entry { none, none, none, 0, 0, 0, 0, 0 });
    }

    // An entry as eight floats in the order declared, for loading it into registers whole.
    const float* entryValues (int place) const noexcept
    {
        return reinterpret_cast<const float*> (entries.data() + place);
    }

    // Places in the sweep: the rising stage's counts (the place is the count), its top, then the
    // falling stage's counts; kNoPlace where the envelope is zero, or where the cache is not used.
    static constexpr int kNoPlace = -1;
    int topPlace() const noexcept { return riseSamples; }
    int fallingPlace (int counter) const noexcept { return riseSamples + 1 + counter; }
};
} // namespace crvd
