#include <sys/mman.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cerrno>

#include "host/platform/platform.h"
#include "tests/support/test_support.h"

namespace {

TEST(Platform, FixedReservationNeverReplacesAnExistingMapping) {
  // Find a free spot, then ask for it twice.
  void* probe = mmap(nullptr, 1 << 16, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(probe, MAP_FAILED);
  munmap(probe, 1 << 16);
  auto at = reinterpret_cast<std::uintptr_t>(probe);
  int err = -1;
  ASSERT_EQ(platform::ReserveFixed(at, 1 << 16, &err), platform::ReserveOutcome::Granted);
  static_cast<volatile char*>(probe)[100] = 7;  // committed read-write
  EXPECT_NE(platform::ReserveFixed(at, 1 << 16, &err), platform::ReserveOutcome::Granted);
  EXPECT_EQ(static_cast<volatile char*>(probe)[100], 7);
}

TEST(Platform, DurableReplaceSwapsWholeFilesAndFailsCleanly) {
  kstest::TempDir dir;
  kstest::WriteFile(dir / "a.tmp", "new");
  kstest::WriteFile(dir / "a", "old");
  int err = -1;
  ASSERT_EQ(platform::DurableReplace((dir / "a.tmp").c_str(), (dir / "a").c_str(), &err), 0);
  EXPECT_EQ(kstest::ReadFile(dir / "a"), "new");
  EXPECT_FALSE(kstest::FileExists(dir / "a.tmp"));
  EXPECT_NE(platform::DurableReplace((dir / "missing.tmp").c_str(), (dir / "a").c_str(), &err), 0);
  EXPECT_EQ(err, ENOENT);
  EXPECT_EQ(kstest::ReadFile(dir / "a"), "new");
}

TEST(Platform, MakeDirAcceptsAnExistingFolder) {
  kstest::TempDir dir;
  EXPECT_EQ(platform::MakeDir((dir / "x").c_str()), 0);
  EXPECT_EQ(platform::MakeDir((dir / "x").c_str()), 0);
  EXPECT_NE(platform::MakeDir((dir / "no/such/parent").c_str()), 0);
}

}  // namespace
