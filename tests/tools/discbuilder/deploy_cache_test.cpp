// The demo deployment cache of test runs: one write per key and program,
// faithful copies (sparse disc images included), and copies that a test may
// change without touching the cache or each other.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/test_support.h"
#include "tools/discbuilder/demo.h"
#include "tools/discbuilder/deploy_cache.h"

namespace {

// A file's size and the hash of its non-zero 4 KiB blocks with their
// offsets; holes are read as the zeros they stand for, without reading them.
std::string Digest(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) return "unreadable";
  struct stat st {};
  fstat(fd, &st);
  std::size_t h = 0;
  std::vector<char> block(4096), zero(4096, 0);
  for (off_t at = 0; at < st.st_size;) {
    const off_t data = lseek(fd, at, SEEK_DATA);
    if (data < 0) break;
    off_t hole = lseek(fd, data, SEEK_HOLE);
    if (hole < 0) hole = st.st_size;
    for (off_t p = data & ~off_t{4095}; p < hole; p += 4096) {
      const ssize_t n = pread(fd, block.data(), block.size(), p);
      if (n <= 0) break;
      if (std::memcmp(block.data(), zero.data(), static_cast<std::size_t>(n)) == 0) continue;
      h = h * 31 + std::hash<std::string_view>{}(std::string_view(block.data(), static_cast<std::size_t>(n))) + p;
    }
    at = hole;
  }
  close(fd);
  return std::to_string(st.st_size) + ":" + std::to_string(h);
}

// Every file under `dir` with its digest, by relative path.
std::vector<std::pair<std::string, std::string>> Tree(const std::string& dir) {
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
    if (e.is_regular_file())
      files.emplace_back(std::filesystem::relative(e.path(), dir).string(), Digest(e.path().string()));
  std::sort(files.begin(), files.end());
  return files;
}

TEST(DeployCache, OneWritePerKeyAndCopiesOfItsOwn) {
  kstest::TempDir cache, a, b, c;
  kstest::ScopedEnv env("KS_DEMO_CACHE", cache.path().c_str());
  int writes = 0;
  auto write = [&](const std::string& into, std::string*) {
    ++writes;
    kstest::WriteFile(into + "/game/disc.bin", "image " + std::to_string(writes));
    return true;
  };
  std::string err;
  ASSERT_TRUE(ksdisc::CachedDeploy(a.path(), "k", write, &err)) << err;
  kstest::WriteFile(a / "game/disc.bin", "changed by a test");
  ASSERT_TRUE(ksdisc::CachedDeploy(b.path(), "k", write, &err)) << err;
  EXPECT_EQ(writes, 1);
  EXPECT_EQ(kstest::ReadFile(b / "game/disc.bin"), "image 1") << "a copy's change stays in the copy";
  ASSERT_TRUE(ksdisc::CachedDeploy(c.path(), "other", write, &err)) << err;
  EXPECT_EQ(writes, 2);
  EXPECT_EQ(kstest::ReadFile(c / "game/disc.bin"), "image 2");
  EXPECT_FALSE(kstest::FileExists(c / ".complete"));

  // Without a cache folder every deployment is written where it is asked for.
  kstest::ScopedEnv none("KS_DEMO_CACHE", nullptr);
  ASSERT_TRUE(ksdisc::CachedDeploy(c.path(), "k", write, &err)) << err;
  EXPECT_EQ(writes, 3);
  EXPECT_EQ(kstest::ReadFile(c / "game/disc.bin"), "image 3");
}

// An entry another program of the same build wrote (test.sh's shared folder)
// is read only when the folder says it is shared; otherwise each program
// writes its own.
TEST(DeployCache, EntriesOfOtherProgramsOnlyInASharedFolder) {
  kstest::TempDir cache, a, b;
  kstest::ScopedEnv env("KS_DEMO_CACHE", cache.path().c_str());
  kstest::WriteFile(cache / "k/game/disc.bin", "written by another program");
  kstest::WriteFile(cache / "k/.complete", "");
  int writes = 0;
  auto write = [&](const std::string& into, std::string*) {
    ++writes;
    kstest::WriteFile(into + "/game/disc.bin", "written here");
    return true;
  };
  std::string err;
  {
    kstest::ScopedEnv own("KS_DEMO_CACHE_SHARED", nullptr);
    ASSERT_TRUE(ksdisc::CachedDeploy(a.path(), "k", write, &err)) << err;
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(kstest::ReadFile(a / "game/disc.bin"), "written here");
  }
  kstest::ScopedEnv shared("KS_DEMO_CACHE_SHARED", "1");
  ASSERT_TRUE(ksdisc::CachedDeploy(b.path(), "k", write, &err)) << err;
  EXPECT_EQ(writes, 1);
  EXPECT_EQ(kstest::ReadFile(b / "game/disc.bin"), "written by another program");
}

// Every file goes through the writer: a copy keeps holes, replaces a link at
// a file's name (the plain open that was here wrote through it), and keeps
// the permissions of a file it replaces.
TEST(DeployCache, CopiesKeepHolesAndReplaceFiles) {
  kstest::TempDir from, to;
  std::filesystem::create_directories(from / "game");
  const std::string image = from / "game/sparse.bin";
  const int fd = open(image.c_str(), O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(pwrite(fd, "head", 4, 0), 4);
  ASSERT_EQ(pwrite(fd, "tail", 4, 64 << 20), 4);
  close(fd);
  kstest::WriteFile(from / "data/edition-us.dat", "data");
  kstest::WriteFile(from / "data/edition-jp.dat", "jp data");
  kstest::WriteFile(from / "hdpacks/pack.bin", "pack");
  kstest::WriteFile(to / "data/edition-us.dat", "older and longer data");
  ASSERT_EQ(chmod((to / "data/edition-us.dat").c_str(), 0600), 0);
  // A link at a file of the tree, to a file of someone's: replaced, never
  // written through.
  kstest::TempDir elsewhere;
  kstest::WriteFile(elsewhere / "notes.txt", "the player's notes");
  std::filesystem::create_symlink(elsewhere / "notes.txt", to / "data/edition-jp.dat");
  std::string err;
  ASSERT_TRUE(ksdisc::CopyTree(from.path(), to.path(), &err)) << err;
  EXPECT_EQ(Tree(to.path()), Tree(from.path()));
  EXPECT_EQ(kstest::ReadFile(elsewhere / "notes.txt"), "the player's notes");
  EXPECT_FALSE(std::filesystem::is_symlink(to / "data/edition-jp.dat"));
  struct stat kept {};
  ASSERT_EQ(stat((to / "data/edition-us.dat").c_str(), &kept), 0);
  EXPECT_EQ(kept.st_mode & 07777, 0600u) << "a file replaced keeps its permissions";
  struct stat st {};
  ASSERT_EQ(stat((to / "game/sparse.bin").c_str(), &st), 0);
  EXPECT_EQ(st.st_size, (64 << 20) + 4);
  EXPECT_LT(st.st_blocks * 512, 1 << 20) << "the hole is not written out";
}

// The real demo deployment through the cache is the one written afresh.
TEST(DeployCache, DemoDeploymentThroughTheCacheIsTheFreshOne) {
  kstest::TempDir cache, fresh, first, second;
  std::string err;
  {
    kstest::ScopedEnv none("KS_DEMO_CACHE", nullptr);
    ASSERT_TRUE(ksdisc::WriteDemoDeploy(fresh.path(), {ksdisc::Release::Usa}, &err)) << err;
  }
  kstest::ScopedEnv env("KS_DEMO_CACHE", cache.path().c_str());
  ASSERT_TRUE(ksdisc::WriteDemoDeploy(first.path(), {ksdisc::Release::Usa}, &err)) << err;
  ASSERT_TRUE(ksdisc::WriteDemoDeploy(second.path(), {ksdisc::Release::Usa}, &err)) << err;
  const auto expected = Tree(fresh.path());
  ASSERT_FALSE(expected.empty());
  EXPECT_TRUE(Tree(first.path()) == expected);
  EXPECT_TRUE(Tree(second.path()) == expected);
}

}  // namespace
