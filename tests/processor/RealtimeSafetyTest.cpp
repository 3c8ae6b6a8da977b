#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

TEST (AllocationCounter, SeesHeapAllocations)
{
    testsupport::ScopedAllocationCount scope;
    auto* p = new int (3);
    delete p;
    EXPECT_EQ (scope.allocations(), 1u);
}
