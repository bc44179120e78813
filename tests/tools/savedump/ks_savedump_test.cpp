// ks-savedump on the demo save files and on damaged copies of them: the
// state of each block, the captions of a good directory, and clear errors;
// its write mode, the save screen's write of a slot or of the in-battle save
// through the card layer, whole, ended and failed.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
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
                                  "write " + dir.path() + " battles 0", "write " + dir.path() + " battle 3",
                                  "write --edition xx " + dir.path() + " 1 0"}) {
    int status = -1;
    Dump(args, &status);
    EXPECT_EQ(status, 2) << args;
  }
}

// The writes ended or failed at chosen file operations (the table of every
// operation is the card layer's test; docs/save-file.md lists the
// operations of these writes on the demo file): before the one rename the
// file is the old one, whole, and a failure says so; after it the new one.
// Among them the ends and the failures that left a mix before the directory
// and the save reached the file together.
TEST_F(KsSavedumpWrite, EndedOrFailedTheSaveFileIsWholeOldOrWholeNew) {
  const std::string before = kstest::ReadFile(Us());
  struct Case {
    const char* args;
    std::string fault;
    const char* output;  // for a failure
    bool becomesNew;
  } cases[] = {
      // A story slot: 32 operations, the rename the 31st.
      {"1 2", "--kill-at 21", "", false},  // after the directory's write, before the slot's
      {"1 2", "--kill-at 31", "", false},
      {"1 2", "--kill-at 32", "", true},
      {"1 2", "--fail-at 26", "failed: card result -2\n", false},  // the slot's read-back
      {"1 2", "--fail-at 32", "saved slot 1, not made durable\n", true},
      // The in-battle save: 39 operations, the rename the 38th.
      {"battle 0", "--kill-at 28", "", false},  // after slot 3's write, before the battle block's
      {"battle 0", "--kill-at 39", "", true},
      {"battle 0", "--fail-at 33", "failed: card result -2\n", false},  // the battle block's read-back
  };
  std::map<std::string, std::string> after;
  for (const char* args : {"1 2", "battle 0"}) {
    kstest::WriteFile(Us(), before);
    int status = -1;
    ASSERT_EQ(Write(dir.path() + " " + args, &status),
              args[0] == 'b' ? "saved the in-battle save\n" : "saved slot 1\n");
    ASSERT_EQ(status, 0);
    after[args] = kstest::ReadFile(Us());
    ASSERT_NE(after[args], before);
  }
  for (const Case& c : cases) {
    const std::string where = std::string(c.args) + " " + c.fault;
    kstest::WriteFile(Us(), before);
    // What an earlier end left would be removed first, one operation more.
    for (const auto& e : std::filesystem::directory_iterator(dir / "saves"))
      if (e.path().filename().string().find(".tmp.") != std::string::npos) std::filesystem::remove(e.path());
    int status = -1;
    const std::string out = Write(c.fault + " " + dir.path() + " " + c.args, &status);
    EXPECT_EQ(kstest::ReadFile(Us()), c.becomesNew ? after[c.args] : before) << where;
    if (c.fault.starts_with("--kill-at")) {
      EXPECT_EQ(status, 9) << where;
    } else {
      EXPECT_EQ(out, c.output) << where;
      EXPECT_EQ(status, 1) << where;
    }
  }
}

}  // namespace
