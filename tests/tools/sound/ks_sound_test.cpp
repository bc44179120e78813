// ks-sound on both editions' demo discs: music and an effect through the
// game's own start-up and command words into a WAV file, with the library's
// logs on standard error; bad arguments are refused.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "host/start/initial_data_format.h"
#include "tests/support/test_support.h"
#include "tools/discbuilder/demo.h"

namespace {

std::string SoundTool() { return kstest::BuildDir() + "/tools/sound/ks-sound"; }

// The RMS of the 16-bit samples after the 44-byte header.
double Rms(const std::string& wav) {
  if (wav.size() <= 44) return 0;
  double sum = 0;
  const std::size_t n = (wav.size() - 44) / 2;
  for (std::size_t i = 0; i < n; ++i) {
    std::int16_t s;
    std::memcpy(&s, wav.data() + 44 + 2 * i, 2);
    sum += static_cast<double>(s) * s;
  }
  return std::sqrt(sum / static_cast<double>(n));
}

TEST(KsSound, BadArgumentsPrintTheUsage) {
  for (const char* args : {"", "0x0216", "0x0216@", "@5", "0x10000@0", "0x0216@-1", "12x@0", "--fields 0x10 1@0",
                           "--edition eu 1@0", "--wav", "--fields", "-5@0", "65536@0", "1@99999999999999999999",
                           "--fields 4294967297 1@0", "'1@ 5'"}) {
    SCOPED_TRACE(args);
    std::string out;
    const int status = kstest::RunCommand(SoundTool() + " " + args, &out);
    EXPECT_EQ(status, 2);
    EXPECT_NE(out.find("usage: ks-sound"), std::string::npos) << out;
  }
}

TEST(KsSound, PlaysMusicAndAnEffectOnBothDemoDiscs) {
  kstest::TempDir dir;
  std::string err;
  ASSERT_TRUE(ksdisc::WriteDemoDeploy(dir.path(), {ksdisc::Release::Usa, ksdisc::Release::Japan}, &err)) << err;
  for (const char* edition : {"us", "jp"}) {
    SCOPED_TRACE(edition);
    const std::string wav = dir.path() + "/out-" + edition + ".wav";
    std::string out;
    const int status = kstest::RunCommand("cd " + dir.path() + " && KS_DEPLOY_DIR=" + dir.path() +
                                              " KS_SFX_LOG=1 KS_SEQ_LOG=1 " + SoundTool() + " --edition " + edition +
                                              " --fields 300 --wav " + wav + " 0x0216@0 0x0501@120",
                                          &out);
    ASSERT_EQ(status, 0) << out;
    EXPECT_NE(out.find("keyon  v=20 "), std::string::npos);
    EXPECT_NE(out.find("keyon  v=21 "), std::string::npos);
    EXPECT_NE(out.find("seqCurrentID=22"), std::string::npos);
    EXPECT_GT(Rms(kstest::ReadFile(wav)), 100.0);
    // The WAV is never written over the data file the sound comes from.
    const std::string data = dir.path() + "/" + ks::InitialDataFileName(edition == std::string("jp") ? 2 : 1);
    const std::string before = kstest::ReadFile(data);
    EXPECT_EQ(kstest::RunCommand("cd " + dir.path() + " && KS_DEPLOY_DIR=" + dir.path() + " " + SoundTool() +
                                     " --edition " + edition + " --fields 1 --wav " + data + " 0x0216@0 2>&1",
                                 &out),
              2)
        << out;
    EXPECT_NE(out.find("it is the input"), std::string::npos) << out;
    EXPECT_EQ(kstest::ReadFile(data), before);
  }
}

// The logs of an earlier run are removed only when this run is about to
// write them: not a log whose switch is off, not when the run fails before
// it starts, and never a file the tool reads; a link there is removed
// itself, what it names kept.
TEST(KsSound, RemovesOnlyTheLogsItIsAboutToWrite) {
  kstest::TempDir dir;
  std::string err;
  ASSERT_TRUE(ksdisc::WriteDemoDeploy(dir.path(), {ksdisc::Release::Usa}, &err)) << err;
  const std::string work = dir / "work", seqLog = work + "/ks_seq_log.txt", xaLog = work + "/ks_xa_log.txt",
                    victim = dir / "victim";
  std::filesystem::create_directories(work);
  const auto run = [&](const std::string& env, std::string* out) {
    return kstest::RunCommand("cd " + work + " && env -u KS_SFX_LOG -u KS_SEQ_LOG -u KS_XA_LOG " + env + " " +
                                  SoundTool() + " --fields 12 0x0216@0 2>&1",
                              out);
  };
  std::string out;
  {
    SCOPED_TRACE("a run that fails before it starts");
    kstest::WriteFile(seqLog, "an earlier run's\n");
    EXPECT_EQ(run("KS_DEPLOY_DIR=" + dir.path() + "/none KS_SEQ_LOG=1", &out), 1) << out;
    EXPECT_EQ(kstest::ReadFile(seqLog), "an earlier run's\n");
  }
  {
    SCOPED_TRACE("a log whose switch is off, beside one it writes");
    kstest::WriteFile(xaLog, "an earlier run's\n");
    EXPECT_EQ(run("KS_DEPLOY_DIR=" + dir.path() + " KS_SEQ_LOG=1", &out), 0) << out;
    EXPECT_EQ(kstest::ReadFile(xaLog), "an earlier run's\n");
    EXPECT_EQ(kstest::ReadFile(seqLog).find("an earlier run's"), std::string::npos);
    EXPECT_EQ(out.find("an earlier run's"), std::string::npos) << "only this run's logs are copied";
  }
  {
    SCOPED_TRACE("a link at a log's name");
    kstest::WriteFile(victim, "the link's target\n");
    std::filesystem::remove(seqLog);
    std::filesystem::create_symlink(victim, seqLog);
    EXPECT_EQ(run("KS_DEPLOY_DIR=" + dir.path() + " KS_SEQ_LOG=1", &out), 0) << out;
    EXPECT_EQ(kstest::ReadFile(victim), "the link's target\n");
    EXPECT_FALSE(std::filesystem::is_symlink(std::filesystem::symlink_status(seqLog)));
  }
}

}  // namespace
