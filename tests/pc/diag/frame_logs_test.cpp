// The per-field CSV logs, on a pool and globals set by each test, written
// into a fresh working folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/edition.h"
#include "host/start/kernel.h"
#include "host/start/vsync.h"
#include "logic/battle/battle_entry.h"
#include "logic/combat/ai_signals.h"
#include "logic/core/game_state.h"
#include "logic/render/map_camera.h"
#include "logic/render/map_view.h"
#include "logic/render/screen_fade.h"
#include "pc/diag/frame_logs.h"
#include "tests/support/fake_clock.h"
#include "tests/support/test_support.h"
#include "tests/support/text_lines.h"

#define FrameLogs KS_EDITION_NAME(FrameLogs)

namespace KS_EDITION_NS {
namespace {

using kstest::ReadFile;
using kstest::ScopedEnv;

// Indexed like kFiles and the log constants: kVariables[kCameraLog] switches the log written to
// kFiles[kCameraLog], which the tests below rely on when they pair a variable with File(log).
constexpr const char* kVariables[] = {"KS_CAM_LOG", "KS_RAND_LOG", "KS_AI_LOG", "KS_MTX_LOG", "KS_TERRAIN_LOG"};
// Names relative to the working folder; File() joins them to the test's temporary folder, which
// SetUp makes current, so the program writes exactly where the tests read.
constexpr const char* kFiles[] = {"ks_camera_target_full_watch_log_pc.csv", "ks_rand_seed_full_watch_log_pc.csv",
                                  "ks_ai_chain_pc.csv", "ks_camera_matrix_otz_pc.csv", "ks_terrain_otz_pc.csv"};

// Runs the test in a fresh working folder with every log unread and closed,
// an empty pool and the globals the logs read at zero.
class FrameLogs : public testing::Test {
 protected:
  // The logs go into the current working folder, so each test switches into its own temporary
  // folder and TearDown switches back to where the run started.
  void SetUp() override {
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
    // Unsetting every switch first keeps the caller's environment from turning a log on during a
    // test that expects it off.
    for (const char* v : kVariables) unsetenv(v);
    // With the pool zeroed no object of any searched kind exists, so object columns read -1 until
    // a test places objects with Put.
    std::memset(ObjectPool, 0, sizeof ObjectPool);
    gState = {};
    gVSync = {};
    // A null gScreenTint makes fadeLevel read -1 unless a test points it at a tint object.
    gScreenTint = nullptr;
  }
  void TearDown() override {
    // Reset closes every open file before the folder changes back, and leaves the switches unread
    // for the next test.
    Reset();
    std::filesystem::current_path(old_);
  }
  // As at program start: switches unread, no file open.
  static void Reset() {
    // A switch of -1 means not yet read, and gFrameLogsAny -1 means the whole set is unread; the
    // next PC_DumpFrameLogs then reads the environment again, as at program start.
    for (DiagCsvWriter& w : gFrameLogs) {
      if (w.file) std::fclose(w.file);
      w.file = nullptr;
      w.on = -1;
    }
    gFrameLogsAny = -1;
  }
  std::string File(int log) const { return dir_ / kFiles[log]; }

  kstest::TempDir dir_;
  std::filesystem::path old_;
};

// The last row of a log, by column name.
std::map<std::string, long> LastRow(const std::string& path) {
  // A log with only its header, or no file, yields an empty map, so a later .at() throws and fails
  // the test.
  const std::vector<std::string> lines = kstest::SplitLines(ReadFile(path));
  std::map<std::string, long> row;
  if (lines.size() < 2) return row;
  std::istringstream names(lines.front()), values(lines.back());
  std::string name, value;
  while (std::getline(names, name, ',') && std::getline(values, value, ',')) row[name] = std::stol(value);
  return row;
}

// Sets only the kind and the two step fields of a pool slot; the logs find objects by kind and
// report these steps as their state columns.
GameObject& Put(int slot, u16 kind, u16 step, u16 step2) {
  GameObject& o = ObjectPool[slot];
  o.kind = kind;
  o.step = step;
  o.step2 = step2;
  return o;
}

// Each log on its own: the first call writes the header and a first row, each later call adds a
// row, and the terrain log only ever gets its header.
TEST_F(FrameLogs, EachLogHasItsHeaderThenARowPerCallFromTheFirst) {
  struct Case {
    int log;
    const char* value;  // any value switches a log on, "0" and empty too
    std::size_t headerBytes;
    const char* headerStart;
    std::size_t rowFields;  // 0: the log never gets a row
  } cases[] = {
      {kCameraLog, "0", 278, "frame,primary,bmFuncIdx,", 28},
      {kRandLog, "", 19, "frame,primary,seed\n", 3},
      {kAiLog, "1", 192, "frame,primary,bmState,bmState2,showBlue,D468,", 25},
      {kMatrixLog, "yes", 191, "frame,primary,mapNum,fieldDis,", 29},
      {kTerrainLog, "0", 91, "frame,primary,fieldDis,pitch,", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(kVariables[c.log]);
    // Reset and removing every file make each case a fresh run, so a previous case's switch or
    // file cannot leak into this one.
    Reset();
    for (int i = 0; i < kFrameLogCount; ++i) std::filesystem::remove(File(i));
    ScopedEnv on(kVariables[c.log], c.value);
    gState.primary = 31;
    gVSync.count = 7;
    PC_DumpFrameLogs();
    std::string text = ReadFile(File(c.log));
    ASSERT_GE(text.size(), c.headerBytes);
    const std::string header = text.substr(0, c.headerBytes);
    // The header is checked by its opening columns, its byte length and its commas, one fewer than
    // a row's fields; the terrain header's 13 commas give its 14 columns though it writes no row.
    EXPECT_EQ(header.rfind(c.headerStart, 0), 0u) << header;
    EXPECT_EQ(header.find('\n'), c.headerBytes - 1) << "one line, ended by its only line feed";
    EXPECT_EQ(std::count(header.begin(), header.end(), ','), c.rowFields ? long(c.rowFields) - 1 : 13);

    gVSync.count = 8;
    // Two calls at the same count both add rows, so the rows read frames 7, 8 and 8: a row is
    // written per call, not per new frame.
    PC_DumpFrameLogs();
    PC_DumpFrameLogs();
    text = ReadFile(File(c.log));
    const std::vector<std::string> lines = kstest::SplitLines(text.substr(c.headerBytes));
    ASSERT_EQ(lines.size(), c.rowFields ? 3u : 0u) << text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(std::count(lines[i].begin(), lines[i].end(), ','), long(c.rowFields) - 1) << lines[i];
      // Every row starts with the frame, then primary: "7,31," for the first call and "8,31," for
      // the two after.
      EXPECT_EQ(lines[i].rfind(i == 0 ? "7,31," : "8,31,", 0), 0u) << lines[i];
    }
    // The others stay off and leave no file.
    for (int i = 0; i < kFrameLogCount; ++i) {
      // No other file exists, so a log's file is created only when its own switch reads as on.
      if (i != c.log) {
        EXPECT_FALSE(kstest::FileExists(File(i))) << kFiles[i];
      }
    }
  }
}

// Rows print the seed as 0x and eight hex digits: 0 before any ConsoleRand, then 12345 as
// 0x00003039.
TEST_F(FrameLogs, RandomSeedRowIsTheSeedInEightHexDigits) {
  ScopedEnv on("KS_RAND_LOG", "1");
  gState.primary = 10;
  gVSync.count = 3;
  PC_DumpFrameLogs();
  ConsoleRand();  // seed 12345
  gVSync.count = 4;
  PC_DumpFrameLogs();
  for (int i = 0; i < 2; ++i) ConsoleRand();
  gVSync.count = 0xFFFFFFFFu;  // the count prints as a signed number
  PC_DumpFrameLogs();
  // The third seed is taken from PC_RandSeed after three ConsoleRand calls rather than written
  // out, formatted the same zero-padded eight-digit way.
  EXPECT_EQ(ReadFile(File(kRandLog)),
            "frame,primary,seed\n3,10,0x00000000\n4,10,0x00003039\n-1,10,0x" +
                [] {
                  char hex[9];
                  std::snprintf(hex, sizeof hex, "%08x", PC_RandSeed());
                  return std::string(hex);
                }() +
                "\n");
}

// Two kind-13 objects sit at slots 30 and 200: the camera log reports slot 30's steps (4 and
// 0xFFFE as -2) and the AI log slot 200's (9 and 1).
TEST_F(FrameLogs, CameraLogTakesTheFirstTurnControllerAndAiLogTheLast) {
  ScopedEnv cam("KS_CAM_LOG", "1");
  ScopedEnv ai("KS_AI_LOG", "1");
  // State columns print 16-bit steps as signed, so 0xFFFE reads -2, and 0x8000 at slot 250 reads
  // -32768.
  Put(30, 13, 4, 0xFFFE);
  Put(200, 13, 9, 1);
  // Of the two AI controllers, slot 90's comes later, so the ai570 columns read index 90 and
  // states 2 and 3.
  Put(60, KIND_AI_CONTROLLER, 0xFFFF, 5);
  Put(90, KIND_AI_CONTROLLER, 2, 3);
  // Of kinds 401, 589 and 400 at slots 70, 250 and 120, the sub columns come from slot 250.
  Put(70, 401, 1, 2);
  Put(250, 589, 6, 0x8000);
  Put(120, 400, 5, 5);
  GameObject& target = Put(150, 14, 0, 0);
  target.x = -300;
  target.y = 64;
  target.z = 0x7FFF;
  // The mover at slot 40 follows slot 150, whose x, y and z become targetX, targetY and targetZ;
  // 0x7FFF reads 32767.
  GameObject& mover = Put(40, KIND_CAMERA_FOCUS, 3, 0);
  ObjectView<CameraMover>(&mover)->followed = &target;
  Put(45, KIND_CAMERA_MOVE, 1, 0);  // a later mover is not the one reported
  GameObject& tint = Put(4, KIND_SCREEN_TINT, 1, 0);
  // fadeLevel is read through gScreenTint rather than by searching the pool.
  ObjectView<ScreenTint>(&tint)->fadeLevel = 200;
  gScreenTint = &tint;

  MapCamera.camPos = {-12, 34, -56, 0};
  MapCamera.camRot = {384, -1024, 7, 0};
  MapCamera.camZoom = {1, 2, 650, 0};
  winOriginX = -3;
  winOriginZ = 70000;
  // mapCursorX 0xFFFF prints as -1, while winOriginZ keeps 70000 whole.
  mapCursorX = 0xFFFF;
  mapCursorZ = 12;
  gState.mapNum = 5;
  StageStartTable[5] = {9, 4, 3};  // row (z), column (x), quadrant
  gState.fieldDis = 1;
  gState.primary = 3;
  showBlue = 1;
  aiDone = 0;
  evaluatorDone = 1;
  // Counter i holds i*10, so vIsLag through v404 read 0 to 60 in order, and counter 7's 0xFFFFFFFF
  // prints as -1 in v589.
  for (int i = 0; i < RCNT_CALLERS; ++i) gRCntCallCounts[i] = static_cast<u32>(i * 10);
  gRCntCallCounts[7] = 0xFFFFFFFFu;
  gVSync.count = 100;
  PC_DumpFrameLogs();

  const auto camRow = LastRow(File(kCameraLog));
  const std::map<std::string, long> camExpected = {
      {"frame", 100},     {"primary", 3},        {"bmFuncIdx", 13},   {"bmState", 4},         {"bmState2", -2},
      {"camPosX", -12},   {"camPosY", 34},       {"camPosZ", -56},    {"camRotX", 384},       {"camRotY", -1024},
      {"camZoomZ", 650},  {"camObjIdx", 40},     {"camObjFuncIdx", 26}, {"camObjState", 3},   {"targetObjIdx", 150},
      {"targetX", -300},  {"targetY", 64},       {"targetZ", 32767},  {"winOriginX", -3},     {"winOriginZ", 70000},
      {"camDirQuad", 3},  {"startCurX", 4},      {"startCurZ", 9},    {"startCurY", 3},       {"mapCursorX", -1},
      {"mapCursorZ", 12}, {"fieldRenderDisabled", 1}, {"fadeLevel", 200},
  };
  EXPECT_EQ(camRow, camExpected);

  const auto aiRow = LastRow(File(kAiLog));
  const std::map<std::string, long> aiExpected = {
      {"frame", 100},      {"primary", 3},     {"bmState", 9},      {"bmState2", 1},       {"showBlue", 1},
      {"D468", 0},         {"D480", 1},        {"ai570Idx", 90},    {"ai570State", 2},     {"ai570State2", 3},
      {"subFuncIdx", 589}, {"subState", 6},    {"subState2", -32768}, {"camPosX", -12},    {"camPosZ", -56},
      {"mapCursorX", -1},  {"mapCursorZ", 12}, {"vIsLag", 0},       {"v570", 10},          {"v400", 20},
      {"v401", 30},        {"v402", 40},       {"v403", 50},        {"v404", 60},          {"v589", -1},
  };
  EXPECT_EQ(aiRow, aiExpected);
}

// With no objects, every column tied to an object found by kind, and fadeLevel with gScreenTint
// null, reads -1, while the camera and cursor columns still carry their values.
TEST_F(FrameLogs, EmptyPoolGivesMinusOneWhereObjectsAreMissing) {
  ScopedEnv cam("KS_CAM_LOG", "1");
  ScopedEnv ai("KS_AI_LOG", "1");
  MapCamera.camPos = {5, 6, 7, 0};
  mapCursorZ = 3;
  PC_DumpFrameLogs();
  const auto camRow = LastRow(File(kCameraLog));
  for (const char* col : {"bmFuncIdx", "bmState", "bmState2", "camObjIdx", "camObjFuncIdx", "camObjState",
                          "targetObjIdx", "targetX", "targetY", "targetZ", "fadeLevel"}) {
    EXPECT_EQ(camRow.at(col), -1) << col;
  }
  EXPECT_EQ(camRow.at("camPosX"), 5);
  EXPECT_EQ(camRow.at("mapCursorZ"), 3);
  const auto aiRow = LastRow(File(kAiLog));
  for (const char* col : {"bmState", "bmState2", "ai570Idx", "ai570State", "ai570State2", "subFuncIdx", "subState",
                          "subState2"}) {
    EXPECT_EQ(aiRow.at(col), -1) << col;
  }
  EXPECT_EQ(aiRow.at("camPosZ"), 7);
}

// targetObjIdx is a slot index only when the followed pointer is exactly the start of a pool slot;
// null, the dummy, a pointer into a slot or one outside the pool all give -1.
TEST_F(FrameLogs, FollowedObjectIsReadOnlyAtTheStartOfAPoolSlot) {
  ScopedEnv cam("KS_CAM_LOG", "1");
  GameObject& mover = Put(25, KIND_CAMERA_MOVE, 2, 0);
  for (int i = 0; i < OBJECT_POOL_SIZE; ++i) {
    // Every other slot's x is 1000 plus its index, so targetX shows which slot was read; slot 0
    // gives 1000.
    if (i != 25) ObjectPool[i].x = static_cast<s16>(1000 + i);
  }
  u8* bytes = reinterpret_cast<u8*>(ObjectPool);
  struct Case {
    const char* what;
    GameObject* followed;
    long slot;
  } cases[] = {
      {"null", nullptr, -1},
      {"first slot", &ObjectPool[0], 0},
      {"last slot", &ObjectPool[OBJECT_POOL_SIZE - 1], OBJECT_POOL_SIZE - 1},
      {"the spare dummy", &gDummyObject, -1},
      {"inside a slot", reinterpret_cast<GameObject*>(bytes + 160 * 7 + 80), -1},
      {"just past the pool", reinterpret_cast<GameObject*>(bytes + sizeof ObjectPool), -1},
      {"just before the pool", reinterpret_cast<GameObject*>(reinterpret_cast<std::uintptr_t>(bytes) - 160), -1},
      {"far away", reinterpret_cast<GameObject*>(std::uintptr_t{0x10}), -1},
  };
  for (const Case& c : cases) {
    ObjectView<CameraMover>(&mover)->followed = c.followed;
    PC_DumpFrameLogs();
    const auto row = LastRow(File(kCameraLog));
    EXPECT_EQ(row.at("camObjIdx"), 25) << c.what;
    EXPECT_EQ(row.at("camObjState"), 2) << c.what;
    EXPECT_EQ(row.at("targetObjIdx"), c.slot) << c.what;
    EXPECT_EQ(row.at("targetX"), c.slot < 0 ? -1 : 1000 + c.slot) << c.what;
    // PC_PoolSlotIndex is checked directly too, and agrees with the log column in each case.
    EXPECT_EQ(PC_PoolSlotIndex(c.followed), c.slot) << c.what;
  }
}

// Map 0 reads {1, 2, 0} as z 1, x 2 and quadrant 0; map 43 reads the entry at STAGE_COUNT - 1, so
// 44 is past the table, and there and at 255 all three columns are -1.
TEST_F(FrameLogs, StartCursorColumnsByMap) {
  ScopedEnv cam("KS_CAM_LOG", "1");
  StageStartTable[0] = {1, 2, 0};
  StageStartTable[STAGE_COUNT - 1] = {200, 17, 2};
  struct Case {
    u8 mapNum;
    long x, z, quadrant;
  } cases[] = {{0, 2, 1, 0}, {43, 17, 200, 2}, {44, -1, -1, -1}, {255, -1, -1, -1}};
  for (const Case& c : cases) {
    gState.mapNum = c.mapNum;
    PC_DumpFrameLogs();
    const auto row = LastRow(File(kCameraLog));
    EXPECT_EQ(row.at("startCurX"), c.x) << int(c.mapNum);
    EXPECT_EQ(row.at("startCurZ"), c.z) << int(c.mapNum);
    EXPECT_EQ(row.at("startCurY"), c.quadrant) << int(c.mapNum);
  }
}

// The row runs frame, primary, mapNum, fieldDis, mapScaleEn, camRot, camPos, camZoom, the three
// scales, the nine matrix entries row by row, then the translation: 29 fields.
TEST_F(FrameLogs, MatrixLogCarriesTheCameraRecordAndScale) {
  ScopedEnv mtx("KS_MTX_LOG", "1");
  gState.mapNum = 12;
  gState.fieldDis = 2;
  gState.mapScaleEn = 1;
  MapCamera.camRot = {1, -2, 3, 0};
  MapCamera.camPos = {-4, 5, -6, 0};
  MapCamera.camZoom = {7, -8, 100000, 0};
  mapScaleX = 4096;
  mapScaleY = -1;
  mapScaleZ = 8192;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) MapCamera.camera.m[r][c] = static_cast<s16>((r * 3 + c) * 1000 - 4000);
  MapCamera.camera.t[0] = -70000;
  MapCamera.camera.t[1] = 0;
  MapCamera.camera.t[2] = 123456;
  gVSync.count = 2;
  PC_DumpFrameLogs();
  const std::vector<std::string> lines = kstest::SplitLines(ReadFile(File(kMatrixLog)));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1],
            "2,0,12,2,1,1,-2,3,-4,5,-6,7,-8,100000,4096,-1,8192,"
            "-4000,-3000,-2000,-1000,0,1000,2000,3000,4000,-70000,0,123456");
}

// VSync writes the camera row itself, and the frame column is the count after the call: three
// VSync(2) give 2, 4 and 6, then VSync(0) gives 7.
TEST_F(FrameLogs, FrameColumnFollowsVSyncsCount) {
  ScopedEnv cam("KS_CAM_LOG", "1");
  kstest::FakeClock clock;
  // 30-fps mode counts two fields a call; loading loops call with 0, one field.
  VSync(2);
  VSync(2);
  VSync(2);
  VSync(0);
  VSync(-1);  // asks for the count only: no row
  std::vector<long> frames;
  const std::vector<std::string> lines = kstest::SplitLines(ReadFile(File(kCameraLog)));
  for (std::size_t i = 1; i < lines.size(); ++i) frames.push_back(std::stol(lines[i]));
  EXPECT_EQ(frames, (std::vector<long>{2, 4, 6, 7}));
}

// With every switch on and the working folder read-only, calls open no file and print nothing to
// stderr.
TEST_F(FrameLogs, UnwritableFolderGivesNoFileAndNoMessageUntilItCanBeCreated) {
  for (const char* v : kVariables) setenv(v, "1", 1);
  const std::filesystem::path locked = std::filesystem::path(dir_.path()) / "locked";
  std::filesystem::create_directory(locked);
  std::filesystem::current_path(locked);
  std::filesystem::permissions(locked, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  if (access(".", W_OK) == 0) {
    // A privileged run may write anywhere: a removed folder takes no files from anyone.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
    std::filesystem::remove(locked);
  }
  testing::internal::CaptureStderr();
  for (int i = 0; i < 3; ++i) PC_DumpFrameLogs();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  // No writer keeps a file handle after the failed opens.
  for (const DiagCsvWriter& w : gFrameLogs) EXPECT_EQ(w.file, nullptr) << w.fileName;
  if (std::filesystem::exists(locked)) {
    // Write permission is restored before the folder's contents are checked.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
    for (const char* f : kFiles) EXPECT_FALSE(kstest::FileExists((locked / f).string())) << f;
  }

  // Every call tries again: a writable folder gets each file, header and row.
  std::filesystem::current_path(dir_.path());
  gVSync.count = 9;
  PC_DumpFrameLogs();
  for (int i = 0; i < kFrameLogCount; ++i) {
    const std::vector<std::string> lines = kstest::SplitLines(ReadFile(File(i)));
    // The terrain log holds only its header; every other log has its header and one row starting
    // "9,0,".
    ASSERT_EQ(lines.size(), i == kTerrainLog ? 1u : 2u) << kFiles[i];
    EXPECT_EQ(lines.back().rfind(i == kTerrainLog ? "frame," : "9,0,", 0), 0u) << kFiles[i];
  }
}

// Switches are read on the first call only: setting KS_CAM_LOG afterwards opens nothing and leaves
// the older file as it was.
TEST_F(FrameLogs, SwitchesAreReadOnceAndAStartTruncatesTheFile) {
  kstest::WriteFile(File(kCameraLog), "an older run's rows\n");
  PC_DumpFrameLogs();  // read with every variable unset
  setenv("KS_CAM_LOG", "1", 1);
  PC_DumpFrameLogs();
  // 0 records that no log was on when the switches were read.
  EXPECT_EQ(gFrameLogsAny, 0);
  EXPECT_EQ(ReadFile(File(kCameraLog)), "an older run's rows\n");

  Reset();  // a new run with the variable set
  // After Reset the switch is read anew, and opening the file truncates the older run's rows,
  // leaving just the header and this call's row.
  PC_DumpFrameLogs();
  const std::vector<std::string> lines = kstest::SplitLines(ReadFile(File(kCameraLog)));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].rfind("frame,primary,bmFuncIdx", 0), 0u);
}

}  // namespace
}  // namespace KS_EDITION_NS
