// Recording GPU traces from the graphics calls and the walker.
#include <signal.h>
#include <sys/resource.h>

#include <cstring>
#include <filesystem>
#include <iterator>
#include <initializer_list>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "host/gpu/pixel.h"
#include "host/gpu/trace.h"
#include "host/gpu/trace_format.h"
#include "host/platform/platform.h"
#include "tests/host/gpu/gpu_test.h"
#include "tests/support/test_support.h"

namespace KS_EDITION_NS {
namespace {
using namespace gputest;

struct Record {
  char op;
  std::string header, payload;
};

// Splits a trace file into its records; fails the test on a malformed file.
std::vector<Record> ReadTrace(const std::string& bytes) {
  std::vector<Record> records;
  EXPECT_EQ(bytes.substr(0, 4), "KST1");
  size_t at = 4;
  auto u32At = [&](size_t p) { return PC_GpuTraceU32(reinterpret_cast<const u8*>(bytes.data() + p)); };
  while (at < bytes.size()) {
    Record r;
    r.op = bytes[at];
    const u32 hlen = u32At(at + 1);
    r.header = bytes.substr(at + 5, hlen);
    const u32 plen = u32At(at + 5 + hlen);
    r.payload = bytes.substr(at + 9 + hlen, plen);
    EXPECT_EQ(r.payload.size(), plen);
    at += 9 + hlen + plen;
    records.push_back(r);
  }
  EXPECT_EQ(at, bytes.size());
  return records;
}

std::string Ops(const std::vector<Record>& records) {
  std::string ops;
  for (const Record& r : records) ops += r.op;
  return ops;
}

template <class T>
std::string Bytes(const T& v) {
  return std::string(reinterpret_cast<const char*>(&v), sizeof v);
}

class KS_EDITION_NAME(TraceRecord) : public testing::Test {
 protected:
  kstest::TempDir dir;
  std::string path = dir / "trace.kst";
  kstest::ScopedEnv record{"KS_GPU_RECORD", path.c_str()};
};

TEST_F(KS_EDITION_NAME(TraceRecord), RecordsEveryCallAndReplaysToTheSameVideoMemory) {
  kstest::ScopedEnv frames("KS_GPU_RECORD_FRAMES", "2");
  testing::internal::CaptureStderr();
  u16 pixels[4] = {0x1111, 0x2222, 0x3333, 0x8444};
  const RECT load = {600, 10, 4, 1};
  LoadImage(&load, reinterpret_cast<u32*>(pixels));
  DRAWENV env;
  SetDefDrawEnv(&env, 0, 0, 320, 240);
  PutDrawEnv(&env);
  const RECT clear = {20, 20, 10, 10};
  ClearImage(&clear, 10, 200, 30);
  const RECT move = {600, 10, 4, 1};
  MoveImage(&move, 30, 30);
  OtToken ot[4];
  ClearOTag(ot, 4);
  DR_MODE mode;
  SetDrawMode(&mode, 0, 1, GetTPage(2, 1, 576, 0), nullptr);
  POLY_FT4 quad;
  std::memset(&quad, 0, sizeof quad);
  quad.code = 0x2c;
  quad.r0 = quad.g0 = quad.b0 = 128;
  quad.x1 = quad.x3 = 8, quad.y2 = quad.y3 = 8, quad.u0 = quad.u2 = 24, quad.u1 = quad.u3 = 28;
  quad.tpage = GetTPage(2, 0, 576, 0);
  GpuPrimitive unknown = {0, 0, 0, 0, 9};
  AddPrim(&ot[0], &mode);
  AddPrim(&ot[1], &quad);
  AddPrim(&ot[2], &unknown);
  DrawOTag(ot);
  OtToken empty = 0;
  DrawOTag(&empty);
  DrawOTag(&empty);  // past the budget: not recorded
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "[trace] recording GPU trace -> " + path + " (2 DrawOTag frames)\n[trace] recording complete (2 frames)\n");

  const std::vector<Record> records = ReadTrace(kstest::ReadFile(path));
  ASSERT_EQ(Ops(records), "LECMPPZZ");
  EXPECT_EQ(records[0].header, Bytes(load));
  EXPECT_EQ(records[0].payload, std::string(reinterpret_cast<const char*>(pixels), 8));
  EXPECT_EQ(records[1].header, "");
  EXPECT_EQ(records[1].payload, Bytes(env));
  EXPECT_EQ(records[2].payload, std::string("\x0a\xc8\x1e", 3));
  const s32 to[2] = {30, 30};
  EXPECT_EQ(records[3].header, Bytes(move));
  EXPECT_EQ(records[3].payload, Bytes(to));
  EXPECT_EQ(records[4].header, std::string("\x05\0\0\0", 4));
  EXPECT_EQ(records[4].payload.size(), 12u);
  EXPECT_EQ(records[5].header, std::string("\x02\0\0\0", 4));  // 0x2c is a textured quad
  EXPECT_EQ(records[5].payload.substr(4), Bytes(quad).substr(4));
  EXPECT_EQ(records[7].header + records[7].payload, "");

  // The trace starts from an all-zero video memory and ends where the game did.
  std::vector<u16> recorded(gVram, gVram + kVramPixels);
  ASSERT_NE(recorded[20 * 1024 + 20], 0);
  std::fill(gVram, gVram + kVramPixels, 0);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  EXPECT_EQ(PC_GpuTraceReplay(path.c_str()), 0);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(testing::internal::GetCapturedStdout().substr(0, 24), "REPLAY frames=2 combined");
  EXPECT_TRUE(std::equal(recorded.begin(), recorded.end(), gVram));
}

// Live calls whose rectangles, move destinations or drawing areas reach
// past video memory, recorded and then replayed from the state a replaying
// process starts in: every frame's hashes (video memory and the
// high-resolution memory) are the live run's.
std::vector<std::pair<u64, u64>> gFrameHashes;

std::pair<u64, u64> MemoryHashes() {
  size_t size = 0;
  const u16* hires = PC_GetHiresVram(&size);
  return {PC_GpuTraceHash(gVram, sizeof gVram), hires ? PC_GpuTraceHash(hires, size) : 0};
}

// Ends a live frame drawing `prims` in order, and keeps its hashes.
void EndFrame(std::initializer_list<void*> prims = {}) {
  OtToken ot;
  ClearOTag(&ot, 1);
  for (auto p = prims.end(); p != prims.begin();) AddPrim(&ot, *--p);
  DrawOTag(&ot);
  gFrameHashes.push_back(MemoryHashes());
}

// An upload of w x h pixels numbered from `first`, so each names its origin.
void Upload(int x, int y, int w, int h, u16 first = 1) {
  std::vector<u16> px(static_cast<size_t>(w) * h);
  for (size_t i = 0; i < px.size(); i++) px[i] = static_cast<u16>(first + i * 3);
  const RECT r = Rect(x, y, w, h);
  LoadImage(&r, reinterpret_cast<u32*>(px.data()));
}

void Clear(int x, int y, int w, int h, u8 shade) {
  const RECT r = Rect(x, y, w, h);
  ClearImage(&r, shade, static_cast<u8>(255 - shade), 40);
}

void Move(int x, int y, int w, int h, s32 toX, s32 toY) {
  const RECT r = Rect(x, y, w, h);
  MoveImage(&r, toX, toY);
}

// A drawing area and two primitives reaching past it on every side.
void DrawIn(int x, int y, int w, int h) {
  DRAWENV env;
  SetDefDrawEnv(&env, x, y, w, h);
  PutDrawEnv(&env);
  TILE tile{};
  SetTile(&tile);
  tile.x0 = -40, tile.y0 = -40, tile.w = 1000, tile.h = 600, tile.r0 = 200, tile.b0 = 90;
  POLY_F4 quad{};
  SetPolyF4(&quad);
  quad.g0 = 255;
  quad.x0 = -300, quad.y0 = -200, quad.x1 = 1200, quad.y1 = -100;
  quad.x2 = -100, quad.y2 = 700, quad.x3 = 1300, quad.y3 = 600;
  EndFrame({&tile, &quad});
}

constexpr s32 kMax = 2147483647, kMin = -2147483647 - 1;

struct EdgeCase {
  const char* name;
  int frames;
  void (*calls)();  // the live calls, EndFrame after each frame
};

void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.name; }

const EdgeCase kEdgeCases[] = {
    {"ClearPastEachEdge", 3,
     [] {
       Clear(0, 0, 32767, 32767, 10);  // the whole memory
       Clear(1000, 500, 40, 30, 20);
       Clear(-10, -5, 20, 20, 30);
       EndFrame();
       Clear(1020, 100, 10, 4, 40);
       Clear(100, 510, 4, 10, 50);
       Clear(-32768, -32768, 32767, 32767, 60);  // ends at -1: nothing
       Clear(0, 0, -1, 4, 70);
       Clear(2000, 600, 4, 4, 80);
       Clear(32767, 32767, 32767, 32767, 90);
       EndFrame();
       EndFrame();  // nothing changed
     }},
    {"LoadPastEachEdge", 3,
     [] {
       Upload(1000, 500, 64, 32);
       Upload(-3, -2, 8, 4, 7);
       Upload(1022, 10, 4, 2, 9);
       Upload(10, 510, 2, 4, 11);
       Upload(-32768, -32768, 4, 4, 13);
       Upload(32767, 32767, 2, 2, 15);
       EndFrame();
       // Larger than video memory (more than 1 MiB of pixels), past all four edges.
       Upload(-8, -8, 1040, 530, 17);
       EndFrame();
       Upload(1000, 0, 32767, 17, 19);
       EndFrame();
     }},
    {"MovePastEachEdge", 4,
     [] {
       Upload(0, 0, 1024, 512);
       EndFrame();
       Move(1020, 0, 8, 4, 0, 0);       // from past the right edge
       Move(-4, -4, 8, 8, 100, 100);    // from above and left
       Move(0, 508, 4, 8, 200, 0);      // from past the bottom
       Move(0, 0, 4, 4, 0, 509);        // to past the bottom
       Move(8, 8, 4, 4, 1022, 5);       // to past the right edge
       Move(8, 8, 4, 4, -2, -3);        // to above and left
       Move(0, 0, 4, 1, 1, 0);          // overlapping: copies what it moved
       Move(0, 0, 32767, 32767, 3, 2);  // the largest rectangle
       Move(-32768, -32768, 32767, 32767, 0, 0);
       Move(0, 0, -4, 4, 50, 50);
       EndFrame();
       Move(0, 0, 4, 4, kMax, kMax);
       Move(0, 0, 4, 4, kMax, 0);
       Move(0, 0, 4, 4, 0, kMax);
       Move(0, 0, 4, 4, kMin, kMin);
       Move(0, 0, 4, 4, kMin, 0);
       Move(0, 0, 4, 4, kMin + 1, kMax);
       Move(-32768, -32768, 32767, 32767, kMax, kMin);
       Move(0, 0, 32767, 32767, kMax - 1, kMax - 1);
       EndFrame();
       Move(16, 16, 4, 4, 1021, 509);  // the records after them still play
       EndFrame();
     }},
    {"DrawingAreaPastEachEdge", 7,
     [] {
       DrawIn(0, 300, 320, 240);  // past the bottom
       DrawIn(900, 0, 200, 100);  // past the right edge
       DrawIn(-50, -50, 100, 100);
       DrawIn(0, 0, 32767, 32767);
       DrawIn(-32768, -32768, 32767, 32767);
       DrawIn(32767, 32767, 32767, 32767);
       DrawIn(10, 10, -5, -5);
     }},
};

class KS_EDITION_NAME(TraceEdges) : public testing::TestWithParam<std::tuple<EdgeCase, int>> {};

TEST_P(KS_EDITION_NAME(TraceEdges), ReplayGivesTheLiveFramesHashes) {
  const EdgeCase& c = std::get<0>(GetParam());
  PC_SetInternalScale(std::get<1>(GetParam()));
  kstest::TempDir dir;
  const std::string path = dir / "t.kst";
  kstest::ScopedEnv record("KS_GPU_RECORD", path.c_str());
  kstest::ScopedEnv frames("KS_GPU_RECORD_FRAMES", std::to_string(c.frames).c_str());
  testing::internal::CaptureStderr();
  PC_GpuTraceArm();
  c.calls();
  const std::string err = testing::internal::GetCapturedStderr();
  ASSERT_EQ(gFrameHashes.size(), static_cast<size_t>(c.frames));
  ASSERT_NE(err.find("recording complete"), std::string::npos) << err;

  const std::vector<std::pair<u64, u64>> live = gFrameHashes;
  std::memset(gVram, 0, sizeof gVram);
  if (gHiresVram) std::memset(gHiresVram, 0, kHiresPixels * sizeof(u16));
  gDrawEnv = DRAWENV{};
  gDrawMode = GpuDrawMode{};
  FILE* f = fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  fseek(f, 4, SEEK_SET);
  GpuReplayReader reader{};
  reader.file = f;
  PC_GpuTraceBeginReplay();
  std::vector<std::pair<u64, u64>> replayed;
  GpuReplayStep step;
  while ((step = PC_GpuReplayNextFrame(&reader)) == GpuReplayStep::kFrame) {
    PC_GpuReplayHashFrame(&reader, true);
    replayed.emplace_back(reader.vramHash, reader.hiresHash);
  }
  PC_GpuReplayRelease(&reader);
  fclose(f);
  EXPECT_EQ(step, GpuReplayStep::kEnd);
  EXPECT_EQ(replayed, live);
}

KS_INSTANTIATE_TEST_SUITE_P(Cases, KS_EDITION_NAME(TraceEdges),
                            testing::Combine(testing::ValuesIn(kEdgeCases), testing::Values(1, 2)),
                            [](const testing::TestParamInfo<std::tuple<EdgeCase, int>>& info) {
                              return std::string(std::get<0>(info.param).name) + "AtScale" +
                                     std::to_string(std::get<1>(info.param));
                            });

class KS_EDITION_NAME(TraceBudget) : public testing::TestWithParam<const char*> {};

TEST_P(KS_EDITION_NAME(TraceBudget), DefaultsToFourHundredFrames) {
  kstest::TempDir dir;
  const std::string path = dir / "t.kst";
  kstest::ScopedEnv record("KS_GPU_RECORD", path.c_str());
  kstest::ScopedEnv frames("KS_GPU_RECORD_FRAMES", GetParam());
  testing::internal::CaptureStderr();
  OtToken empty = 0;
  for (int i = 0; i < 401; i++) DrawOTag(&empty);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("(400 DrawOTag frames)"), std::string::npos) << err;
  EXPECT_NE(err.find("[trace] recording complete (400 frames)\n"), std::string::npos) << err;
  EXPECT_EQ(Ops(ReadTrace(kstest::ReadFile(path))), std::string(400, 'Z'));
}

KS_INSTANTIATE_TEST_SUITE_P(Values, KS_EDITION_NAME(TraceBudget), testing::Values(nullptr, "0", "abc", "-5"));

TEST_F(KS_EDITION_NAME(TraceRecord), EmptyUploadArmsWithoutARecord) {
  kstest::ScopedEnv frames("KS_GPU_RECORD_FRAMES", "1");
  testing::internal::CaptureStderr();
  const RECT none = {0, 0, 0, 4};
  u16 pixel = 0;
  LoadImage(&none, reinterpret_cast<u32*>(&pixel));
  const std::string armed = testing::internal::GetCapturedStderr();
  EXPECT_NE(armed.find("[trace] recording GPU trace -> "), std::string::npos) << armed;
  testing::internal::CaptureStderr();
  OtToken empty = 0;
  DrawOTag(&empty);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(Ops(ReadTrace(kstest::ReadFile(path))), "Z");
}

TEST_F(KS_EDITION_NAME(TraceRecord), BattleOnlyRecordingWaitsForABattle) {
  kstest::ScopedEnv battle("KS_GPU_RECORD_BATTLE", "");
  kstest::ScopedEnv frames("KS_GPU_RECORD_FRAMES", "1");
  testing::internal::CaptureStderr();
  u16 pixel = 5;
  const RECT one = {0, 0, 1, 1};
  LoadImage(&one, reinterpret_cast<u32*>(&pixel));
  OtToken empty = 0;
  DrawOTag(&empty);
  EXPECT_FALSE(kstest::FileExists(path));
  PC_GpuTraceSetBattle(1);
  DrawOTag(&empty);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(Ops(ReadTrace(kstest::ReadFile(path))), "Z");
}

TEST(KS_EDITION_NAME(TraceRecordFailure), UnopenableFileIsReportedOnceAndRetried) {
  kstest::TempDir dir;
  const std::string path = dir / "missing/t.kst";
  kstest::ScopedEnv record("KS_GPU_RECORD", path.c_str());
  kstest::ScopedEnv frames("KS_GPU_RECORD_FRAMES", "1");
  testing::internal::CaptureStderr();
  u16 pixel = 5;
  const RECT one = {0, 0, 1, 1};
  OtToken empty = 0;
  for (int i = 0; i < 3; i++) {
    LoadImage(&one, reinterpret_cast<u32*>(&pixel));
    DrawOTag(&empty);
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "[trace] cannot open '" + path + "' for recording: " + std::strerror(ENOENT) + "\n");
  std::filesystem::create_directories(dir / "missing");
  testing::internal::CaptureStderr();
  DrawOTag(&empty);  // the folder exists now: recording begins with this frame
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(Ops(ReadTrace(kstest::ReadFile(path))), "Z");
}

class KS_EDITION_NAME(TraceRecordFull) : public testing::TestWithParam<int> {};

TEST_P(KS_EDITION_NAME(TraceRecordFull), FailedWritesAreNeverReportedAsComplete) {
  // Files of this process may not pass 2 KiB (a write past it fails rather
  // than ending the process): a large upload fails at once, a small record
  // only when the buffered tail is written at the end. Either leaves the old
  // file as it was and no temporary beside it.
  kstest::TempDir dir;
  const std::string path = dir / "t.kst";
  kstest::WriteFile(path, "the old trace\n");
  kstest::ScopedEnv record("KS_GPU_RECORD", path.c_str());
  kstest::ScopedEnv frames("KS_GPU_RECORD_FRAMES", "1");
  const int width = GetParam();
  std::vector<u16> pixels(static_cast<size_t>(width) * 64, 0x1234);
  const RECT r = {0, 0, static_cast<s16>(width), 64};
  testing::internal::CaptureStderr();
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  rlimit small = old;
  small.rlim_cur = 2048;
  const sighandler_t oldHandler = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  LoadImage(&r, reinterpret_cast<u32*>(pixels.data()));
  OtToken empty = 0;
  DrawOTag(&empty);
  DrawOTag(&empty);
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err.find("recording complete"), std::string::npos) << err;
  EXPECT_NE(err.find("[trace] recording to '" + path + "' failed ("), std::string::npos) << err;
  EXPECT_NE(err.find("File too large"), std::string::npos) << err;
  EXPECT_EQ(err.find("failed", err.find("failed") + 1), std::string::npos) << err;  // said once
  EXPECT_EQ(kstest::ReadFile(path), "the old trace\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);
}

// 16 pixels wide: 2 KiB that stay in the stream's buffer; 512: 64 KiB.
KS_INSTANTIATE_TEST_SUITE_P(Sizes, KS_EDITION_NAME(TraceRecordFull), testing::Values(16, 512));

// Where a trace is never recorded into: a device, a folder, or a file the
// process reads (the trace would put itself in the place of its input).
// Said once in one line; nothing there changes, and nothing is recorded after.
class KS_EDITION_NAME(TraceRecordRefused) : public testing::TestWithParam<const char*> {};

TEST_P(KS_EDITION_NAME(TraceRecordRefused), NeverIntoADeviceAFolderOrAnInput) {
  kstest::TempDir dir;
  const std::string input = dir / "input.bin";
  kstest::WriteFile(input, "bytes the process reads\n");
  FILE* in = platform::OpenInputFile(input.c_str(), platform::InputKind::RegularFile);
  ASSERT_NE(in, nullptr);
  fclose(in);
  std::filesystem::create_directory(dir / "folder");
  const std::string place = GetParam();
  const std::string target = place == "device" ? std::string("/dev/full") : place == "folder" ? dir / "folder" : input;
  const char* says = place == "device" ? "it is a device" : place == "folder" ? "it is a folder" : "input";
  kstest::ScopedEnv record("KS_GPU_RECORD", target.c_str());
  kstest::ScopedEnv frames("KS_GPU_RECORD_FRAMES", "1");
  testing::internal::CaptureStderr();
  OtToken empty = 0;
  DrawOTag(&empty);
  DrawOTag(&empty);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err.find("[trace] not recording: cannot write '" + target + "'"), 0u) << err;
  EXPECT_NE(err.find(says), std::string::npos) << err;
  EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
  EXPECT_EQ(kstest::ReadFile(input), "bytes the process reads\n");
  EXPECT_TRUE(std::filesystem::is_empty(dir / "folder"));
}

KS_INSTANTIATE_TEST_SUITE_P(Places, KS_EDITION_NAME(TraceRecordRefused), testing::Values("device", "folder", "input"));

}  // namespace
}  // namespace KS_EDITION_NS
