// The fuzzers that write files keep them in a folder of their own and remove
// it when they end, whatever they ran.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/test_support.h"

namespace {

// A fuzzer run with TMPDIR pointing at `tmp`.
int Fuzz(const std::string& fuzzer, const std::string& tmp, const std::string& corpus, std::string* out) {
  return kstest::RunCommand("TMPDIR=" + tmp + " " + kstest::BuildDir() + "/fuzz/" + fuzzer +
                                " -runs=64 -seed=1 -artifact_prefix=" + tmp + "/ " + corpus,
                            out);
}

TEST(FuzzFiles, NothingLeftInTheTemporaryFolder) {
  for (const char* fuzzer : {"fuzz_disc_probe", "fuzz_ini", "fuzz_lang_manifest", "fuzz_save_file"}) {
    kstest::TempDir tmp, corpus;
    std::string out;
    // Its files go under TMPDIR: without a folder there it cannot start.
    EXPECT_NE(Fuzz(fuzzer, tmp / "missing", corpus.path(), &out), 0) << fuzzer << " ignores TMPDIR";
    const int status = Fuzz(fuzzer, tmp.path(), corpus.path(), &out);
    ASSERT_EQ(status, 0) << fuzzer << "\n" << out;
    EXPECT_NE(out.find("Done 64 runs"), std::string::npos) << fuzzer << "\n" << out;
    for (const auto& left : std::filesystem::directory_iterator(tmp.path()))
      ADD_FAILURE() << fuzzer << " left " << left.path().filename();
  }
}

// The inputs kept for the ini reader's leak (a block made for a key the
// environment had, or left behind when its only variable was unset) run clean
// under LeakSanitizer, each three times so an unset of the first run's key
// comes before the last run's import.
TEST(FuzzFiles, TheIniReadersLeakInputsRunCleanUnderLeakSanitizer) {
  kstest::TempDir tmp;
  for (const char* input : {"refused-key.ini", "unset-later.ini"}) {
    std::string out;
    const int status = kstest::RunCommand("ASAN_OPTIONS=detect_leaks=1 TMPDIR=" + tmp.path() + " " +
                                              kstest::BuildDir() + "/fuzz/fuzz_ini -runs=3 " + kstest::SourceDir() +
                                              "/fuzz/corpus/ini/" + input,
                                          &out);
    EXPECT_EQ(status, 0) << input << "\n" << out;
    EXPECT_EQ(out.find("LeakSanitizer"), std::string::npos) << input << "\n" << out;
  }
}

// A fuzz target's own lines are off: its module reports each refused file
// once, and every input is a new file, which wrote megabytes a second. The
// lines are there with KS_FUZZ_VERBOSE=1, so the run does print them.
TEST(FuzzFiles, TheProgramsOwnLinesAreOff) {
  kstest::TempDir tmp, seeds;
  // A copy: new inputs are written into the corpus folder.
  std::filesystem::copy(kstest::SourceDir() + "/fuzz/corpus/roster_sprites", seeds.path());
  const std::string corpus = seeds.path();
  std::string quiet, verbose;
  ASSERT_EQ(Fuzz("fuzz_roster_sprites", tmp.path(), corpus, &quiet), 0) << quiet;
  ASSERT_EQ(kstest::RunCommand("KS_FUZZ_VERBOSE=1 TMPDIR=" + tmp.path() + " " + kstest::BuildDir() +
                                   "/fuzz/fuzz_roster_sprites -runs=64 -seed=1 " + corpus,
                               &verbose),
            0);
  EXPECT_NE(quiet.find("Done 64 runs"), std::string::npos) << quiet;  // libFuzzer's lines stay
  EXPECT_EQ(quiet.find("LoadRosterSprites:"), std::string::npos) << quiet;
  EXPECT_NE(verbose.find("LoadRosterSprites:"), std::string::npos) << verbose;
}

}  // namespace
