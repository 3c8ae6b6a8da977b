#pragma once

namespace testsupport
{
// The update status is process-wide and moves only once, so each worker scenario needs a process
// of its own. Under ctest every test already runs in one. When a binary runs several scenarios in
// one process, the first runs in place and each later one runs itself again in a child process
// (its outcome becomes this test's outcome).
//
// Returns true when the calling test should run its scenario here.
bool runHereOrInFreshProcess();
} // namespace testsupport
