#pragma once

namespace crvd
{
// The last two values of a recursion's input or output, the newer and the older. The lane chain
// keeps both channels' in one register (LaneState.h) and performs the same operations on it.
struct RecursionMemories
{
    float newer, older;
};

inline RecursionMemories operator* (RecursionMemories a, RecursionMemories b) noexcept
{
    return { a.newer * b.newer, a.older * b.older };
}

inline float newerOf (RecursionMemories m) noexcept { return m.newer; }
inline float olderOf (RecursionMemories m) noexcept { return m.older; }

// A second-order recursion's output with its feedback signs folded into c:
// y = b0 x + b1 x1 + b2 x2 + c1 y1 + c2 y2, summed in that order, for every stage and chain that
// runs one.
template <typename Value, typename Memories>
inline Value recursionOutput (Value b0, Memories b, Memories c, Value x, Memories xs, Memories ys) noexcept
{
    const Memories p = b * xs;
    const Memories q = c * ys;
    return b0 * x + newerOf (p) + olderOf (p) + newerOf (q) + olderOf (q);
}

// One step of a stage's recursion on its own fields (memories x1, x2, y1, y2, coefficients b0 to
// c2): the output, with the memories moved on. The stage checks the output itself.
template <typename Stage>
inline float stepRecursion (Stage& s, float x) noexcept
{
    const float y = recursionOutput (s.b0, RecursionMemories { s.b1, s.b2 }, RecursionMemories { s.c1, s.c2 }, x,
                                     { s.x1, s.x2 }, { s.y1, s.y2 });
    s.x2 = s.x1;
    s.x1 = x;
    s.y2 = s.y1;
    s.y1 = y;
    return y;
}
} // namespace crvd
