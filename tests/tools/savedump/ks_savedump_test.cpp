// ks-savedump on the demo save files and on damaged copies of them: the
// state of each block, the captions of a good directory, and clear errors;
// its write mode, the save screen's write of a slot through the card layer,
// whole and ended at each of its file operations.
#include <gtest/gtest.h>

#include <string>

#include "logic/saves/save_dump.h"
#include "tests/support/test_support.h"
#include "tools/discbuilder/demo_saves.h"

namespace {

std::string Tool() { return kstest::BuildDir() + "/tools/savedump/ks-savedump"; }

class KsSavedump : public ::testing::Test {
 protected:
  kstest::TempDir dir;
  void SetUp() override {
    std::string err;
    ASSERT_TRUE(ksdisc::WriteDemoSaves(dir.path(), &err)) << err;
  }
  std::string Us() { return dir / "saves/BASLUS-93120KS"; }
  std::string Jp() { return dir / "saves/BISLPM-99214KS"; }
  std::string Dump(const std::string& args, int* status) {
    std::string out;
    *status = kstest::RunCommand(Tool() + " " + args, &out);
    return out;
  }
  // The write mode's standard output alone.
  std::string Write(const std::string& args, int* status) {
    return kstest::RunTool("tools/savedump/ks-savedump", "write " + args, status);
  }
};

using KsSavedumpWrite = KsSavedump;  // a suite of its own: long, run beside the others

TEST_F(KsSavedump, DemoSavesAreWholeInBothEditions) {
  int status = -1;
  EXPECT_EQ(Dump(Us(), &status),
            "header ok edition us tactical 0\n"
            "directory ok flags 1 1 1 1\n"
            "slot 0 ok \"Chap. 1 Sct. 1  L2    1:05\"\n"
            "slot 1 ok \"Chap. 6 Sct. 4  L20  20:00\"\n"
            "slot 2 ok \"Chap. 3 Sct. 0  L10  12:00\"\n"
            "slot 3 ok\n"
            "battle ok\n");
  EXPECT_EQ(status, 0);
  const std::string jp = Dump(Jp(), &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(jp.rfind("header ok edition jp tactical 0\ndirectory ok flags 1 1 1 1\n", 0), 0u) << jp;
  EXPECT_NE(jp.find("slot 0 ok \"１章１節　Ｌ２　　　１：０５\"\n"), std::string::npos) << jp;
  EXPECT_EQ(jp.find("bad"), std::string::npos);
  EXPECT_EQ(jp.find("missing"), std::string::npos);
}

TEST_F(KsSavedump, DamageShowsPerBlock) {
  const std::string whole = kstest::ReadFile(Us());
  struct Case {
    const char* what;
    std::string bytes;
    const char* args;
    const char* output;
  } cases[] = {
      {"ends after slot 1", whole.substr(0, 384 + 2048 + 896), "",
       "header ok edition us tactical 0\ndirectory ok flags 1 1 1 1\nslot 0 ok \"Chap. 1 Sct. 1  L2    1:05\"\n"
       "slot 1 ok \"Chap. 6 Sct. 4  L20  20:00\"\nslot 2 missing \"Chap. 3 Sct. 0  L10  12:00\"\nslot 3 missing\n"
       "battle missing\n"},
      {"ends inside the battle block", whole.substr(0, 384 + 8192 + 100), "",
       "header ok edition us tactical 0\ndirectory ok flags 1 1 1 1\nslot 0 ok \"Chap. 1 Sct. 1  L2    1:05\"\n"
       "slot 1 ok \"Chap. 6 Sct. 4  L20  20:00\"\nslot 2 ok \"Chap. 3 Sct. 0  L10  12:00\"\nslot 3 ok\n"
       "battle bad\n"},
      {"a caption byte changed", whole.substr(0, 400) + "X" + whole.substr(401), "",
       "header ok edition us tactical 0\ndirectory bad flags 1 1 1 1\nslot 0 ok\nslot 1 ok\nslot 2 ok\nslot 3 ok\n"
       "battle ok\n"},
      {"made in Tactical Mode", whole.substr(0, 68) + "T" + whole.substr(69), "",
       "header ok edition us tactical 1\ndirectory ok flags 1 1 1 1\nslot 0 ok \"Chap. 1 Sct. 1  L2    1:05\"\n"
       "slot 1 ok \"Chap. 6 Sct. 4  L20  20:00\"\nslot 2 ok \"Chap. 3 Sct. 0  L10  12:00\"\nslot 3 ok\n"
       "battle ok\n"},
      {"the other edition's header only", whole.substr(0, 512), " --edition jp",
       "header bad edition jp tactical 0\ndirectory missing flags 0 0 0 0\nslot 0 missing\nslot 1 missing\n"
       "slot 2 missing\nslot 3 missing\nbattle missing\n"},
  };
  for (const Case& c : cases) {
    const std::string path = dir / "copy";
    kstest::WriteFile(path, c.bytes);
    int status = -1;
    EXPECT_EQ(Dump(path + c.args, &status), c.output) << c.what;
    EXPECT_EQ(status, 0) << c.what;
  }
}

TEST_F(KsSavedump, UnreadableFilesAreOneLineErrors) {
  kstest::WriteFile(dir / "short", std::string(383, 'S'));
  struct Case {
    std::string args;
    int status;
  } cases[] = {
      {dir / "short", 1},
      {dir / "absent", 1},
      {dir.path(), 1},  // a folder
      {"", 2},
      {Us() + " --edition xx", 2},
      {Us() + " " + Jp(), 2},
  };
  for (const Case& c : cases) {
    int status = -1;
    const std::string out = Dump(c.args, &status);
    EXPECT_EQ(status, c.status) << c.args;
    if (c.status == 1) EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
  }
}

// Slot 0's game saved again into slot 1, as the save screen saves it.
TEST_F(KsSavedump, WriteSavesASlotAsTheSaveScreenDoes) {
  struct Case {
    std::string options, file, slot1;
  } cases[] = {
      {"", Us(), "slot 1 ok \"Chap. 1 Sct. 1  L2    1:05\"\n"},
      {"--edition jp ", Jp(), "slot 1 ok \"１章１節　Ｌ２　　　１：０５\"\n"},
  };
  for (const Case& c : cases) {
    int status = -1;
    EXPECT_EQ(Dump("write " + c.options + dir.path() + " 1 0", &status), "saved slot 1\n") << c.options;
    EXPECT_EQ(status, 0) << c.options;
    const std::string dump = Dump(c.file, &status);
    EXPECT_NE(dump.find(c.slot1), std::string::npos) << dump;
    EXPECT_EQ(dump.find("bad"), std::string::npos) << dump;
    EXPECT_EQ(dump.find("missing"), std::string::npos) << dump;
  }
  for (const std::string& args : {std::string("write"), "write " + dir.path() + " 3 0", "write " + dir.path() + " 1",
                                  "write " + dir.path() + " 1 0 2", "write --fail-at 0 " + dir.path() + " 1 0",
                                  "write --kill-at 1 --fail-at 1 " + dir.path() + " 1 0", "write " + Us() + " 1 0",
                                  "write --edition xx " + dir.path() + " 1 0"}) {
    int status = -1;
    Dump(args, &status);
    EXPECT_EQ(status, 2) << args;
  }
}

// The write ended at each of its file operations in turn, until one run gets
// through: the file is the old one, the new directory over the old slot, or
// the new one, each block whole. Failures at the first operation and at the
// directory's folder sync are reported.
TEST_F(KsSavedumpWrite, EndedAtEachOperationTheSaveFileIsWhole) {
  const std::string before = kstest::ReadFile(Us());
  int status = -1;
  ASSERT_EQ(Dump("write " + dir.path() + " 1 2", &status), "saved slot 1\n");
  const std::string after = kstest::ReadFile(Us());
  std::string directoryOnly = before;  // the new directory over the old slot
  directoryOnly.replace(384, 256, after.substr(384, 256));
  int k = 1, firstChange = 0;
  for (; k < 100; ++k) {
    kstest::WriteFile(Us(), before);
    int ended = -1;
    Write("--kill-at " + std::to_string(k) + " " + dir.path() + " 1 2", &ended);
    const std::string now = kstest::ReadFile(Us());
    EXPECT_TRUE(now == before || now == directoryOnly || now == after) << k;
    if (now != before && firstChange == 0) firstChange = k;
    const std::string dump = us::DumpSaveFile(reinterpret_cast<const unsigned char*>(now.data()), now.size());
    EXPECT_EQ(dump.find("bad"), std::string::npos) << k << "\n" << dump;
    EXPECT_EQ(dump.find("missing"), std::string::npos) << k << "\n" << dump;
    if (ended == 0) break;
    ASSERT_EQ(ended, 9) << k;
  }
  EXPECT_GT(k, 20);  // two blocks, each copied, written, made durable and read back
  ASSERT_GT(firstChange, 1);
  kstest::WriteFile(Us(), before);
  EXPECT_EQ(Write("--fail-at 1 " + dir.path() + " 1 2", &status), "failed: card result -2\n");
  EXPECT_EQ(status, 1);
  EXPECT_EQ(kstest::ReadFile(Us()), before);
  // An end at operation firstChange came after the directory's rename: that
  // operation is its folder's sync.
  EXPECT_EQ(Write("--fail-at " + std::to_string(firstChange) + " " + dir.path() + " 1 2", &status),
            "saved slot 1, not made durable\n");
  EXPECT_EQ(status, 1);
  EXPECT_EQ(kstest::ReadFile(Us()), after);
}

}  // namespace
