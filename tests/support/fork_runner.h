// The test programs' runner: each selected test in a process of its own,
// forked from the program before any test ran (see docs/testing.md).
#pragma once

#include <string>

namespace kstest {

// True unless gtest is listing tests or running a death test's child, or
// KS_TEST_IN_PROCESS asks for the plain in-process run (for a debugger).
bool ShouldForkEachTest();

// Runs the tests that the filter and the shard select, KS_TEST_JOBS at a
// time (default 1), each killed after KS_TEST_TIMEOUT seconds (default 1500, a hang guard).
// Prints one line per test and a failed test's whole output; 0 when all pass.
int RunEachTestForked();

// gtest's --gtest_filter rule for one full test name ("Suite.Name").
bool TestFilterMatches(const std::string& filter, const std::string& name);

}  // namespace kstest
