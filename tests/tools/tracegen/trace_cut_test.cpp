// Cutting a trace to a stretch of frames: each kept frame of the cut replays
// to the same video memory as in the whole trace, whatever a record's header
// says, and the busiest stretch is found.
#define KS_EDITION_US 1

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "host/gpu/libgpu.h"
#include "host/gpu/trace.h"
#include "host/gpu/trace_format.h"
#include "tests/host/gpu/trace_test.h"
#include "tests/support/test_support.h"
#include "tools/tracegen/trace_cut.h"
#include "tools/tracegen/trace_gen.h"

namespace {

using namespace KS_EDITION_NS;

// Video memory's hash after `frames` frames of the trace (all when -1), from
// the state a replaying process starts in.
u64 HashAfter(const std::string& path, int frames) {
  std::memset(gVram, 0, sizeof gVram);
  gDrawEnv = DRAWENV{};
  gDrawMode = GpuDrawMode{};
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return 0;
  fseek(f, 4, SEEK_SET);
  GpuReplayReader reader{};
  reader.file = f;
  PC_GpuTraceBeginReplay();
  for (int i = 0; frames < 0 || i < frames; ++i)
    if (PC_GpuReplayNextFrame(&reader) != GpuReplayStep::kFrame) break;
  PC_GpuReplayRelease(&reader);
  fclose(f);
  return PC_GpuTraceHash(gVram, sizeof gVram);
}

// Video memory's hash after each frame of the trace, from the state a
// replaying process starts in.
std::vector<u64> FrameHashes(const std::string& path) {
  std::vector<u64> hashes;
  std::memset(gVram, 0, sizeof gVram);
  gDrawEnv = DRAWENV{};
  gDrawMode = GpuDrawMode{};
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return hashes;
  fseek(f, 4, SEEK_SET);
  GpuReplayReader reader{};
  reader.file = f;
  PC_GpuTraceBeginReplay();
  while (PC_GpuReplayNextFrame(&reader) == GpuReplayStep::kFrame) {
    PC_GpuReplayHashFrame(&reader, false);
    hashes.push_back(reader.vramHash);
  }
  PC_GpuReplayRelease(&reader);
  fclose(f);
  return hashes;
}

// Drawing modes whose records' headers lie: the replay goes by each
// primitive's own kind byte, so a polygon under a drawing mode's header
// draws a polygon, and a drawing mode under a polygon's header sets the
// mode the sprites after it sample through.
std::string DamagedModeTrace() {
  kstest::TraceBytes t;
  std::vector<u16> texels(128 * 64);
  for (size_t i = 0; i < texels.size(); i++) texels[i] = static_cast<u16>(i * 7 + (i >> 7) * 131 + 1);
  const RECT page = {576, 0, 128, 64}, window = {0, 0, 16, 16};
  t.Record(kTraceLoad, &page, 8, texels.data(), static_cast<u32>(texels.size() * 2));
  DRAWENV env;
  SetDefDrawEnv(&env, 0, 0, 320, 240);
  t.Record(kTraceDrawEnv, nullptr, 0, &env, sizeof env);
  auto withHeader = [&t](u32 kind, const auto& prim) -> kstest::TraceBytes& {
    return t.Record(kTracePrim, &kind, 4, &prim, sizeof prim);
  };
  SPRT sprite;
  SetSprt(&sprite);
  sprite.r0 = sprite.g0 = sprite.b0 = 128;
  sprite.x0 = 10, sprite.y0 = 10, sprite.w = 32, sprite.h = 32;
  DR_MODE first;
  SetDrawMode(&first, 0, 0, GetTPage(2, 0, 576, 0), &window);
  withHeader(kPrimDrMode, first).Prim(sprite).Frame();
  POLY_F4 quad;
  SetPolyF4(&quad);
  quad.r0 = 200, quad.g0 = 40, quad.b0 = 250;
  quad.x0 = quad.x2 = 60, quad.x1 = quad.x3 = 90, quad.y0 = quad.y1 = 60, quad.y2 = quad.y3 = 80;
  withHeader(kPrimDrMode, quad).Frame();
  DR_MODE second;
  SetDrawMode(&second, 0, 0, GetTPage(2, 0, 640, 0), nullptr);
  withHeader(kPrimPolyF4, second).Frame();
  sprite.x0 = 100;
  t.Prim(sprite).Frame();
  sprite.y0 = 100;
  return t.Prim(sprite).Frame().bytes();
}

// Records the recorder writes for calls past video memory: uploads larger
// than it (over 1 MiB), fills and moves past its edges and the int range.
std::string EdgeTrace() {
  kstest::TraceBytes t;
  auto upload = [&t](s16 x, s16 y, s16 w, s16 h) {
    std::vector<u16> px(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < px.size(); i++) px[i] = static_cast<u16>(i * 5 + 1);
    const RECT r = {x, y, w, h};
    t.Record(kTraceLoad, &r, 8, px.data(), static_cast<u32>(px.size() * 2));
  };
  const RECT fill = {1000, 500, 40, 30}, from = {-4, -4, 64, 64};
  const u8 grey[3] = {90, 90, 90};
  const s32 far[2] = {2147483647, 2147483647}, near[2] = {1000, 490};
  upload(-8, -8, 1040, 530);
  t.Frame();
  t.Record(kTraceClear, &fill, 8, grey, 3).Record(kTraceMove, &from, 8, far, 8).Frame();
  upload(1000, 0, 32767, 17);
  t.Frame();
  t.Record(kTraceMove, &from, 8, near, 8).Frame();
  return t.bytes();
}

// Four frames, the second an upload of 32767 x 256 pixels (16 MiB, more than
// video memory) written as a sparse file: zeros but for three rows.
void WriteLargeUploadTrace(const std::string& path) {
  const RECT fill = {0, 0, 64, 64}, large = {-100, 200, 32767, 256}, from = {0, 190, 64, 64};
  const u8 grey[3] = {90, 90, 90};
  const s32 to[2] = {500, 0};
  const u32 bytes = 32767u * 256 * 2;
  kstest::TraceBytes head, tail;
  head.Record(kTraceClear, &fill, 8, grey, 3).Frame();
  head.Raw("L").U32(8).Raw(std::string(reinterpret_cast<const char*>(&large), 8)).U32(bytes);
  tail.Frame().Record(kTraceMove, &from, 8, to, 8).Frame().Frame();
  FILE* f = fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  fwrite(head.bytes().data(), 1, head.bytes().size(), f);
  const off_t payload = ftello(f);
  std::vector<u16> row(2000);
  for (size_t i = 0; i < row.size(); i++) row[i] = static_cast<u16>(i * 3 + 1);
  for (off_t r : {0, 100, 255}) {
    fseeko(f, payload + (r * 32767 + 90) * 2, SEEK_SET);
    fwrite(row.data(), 2, row.size(), f);
  }
  fseeko(f, payload + bytes, SEEK_SET);
  fwrite(tail.bytes().data() + 4, 1, tail.bytes().size() - 4, f);  // without its magic
  ASSERT_EQ(fclose(f), 0);
}

// A drawing environment, then one of the wrong size, which the replay
// skips: the frames after it draw with the first.
std::string SkippedEnvironmentTrace() {
  DRAWENV env;
  SetDefDrawEnv(&env, 0, 0, 320, 240);
  env.ofs[0] = 40, env.ofs[1] = 30;
  TILE tile;
  SetTile(&tile);
  tile.x0 = 4, tile.y0 = 5, tile.w = 16, tile.h = 8, tile.r0 = 255, tile.g0 = 0, tile.b0 = 0;
  kstest::TraceBytes t;
  t.Record(kTraceDrawEnv, nullptr, 0, &env, sizeof env).Frame();
  DRAWENV other;
  SetDefDrawEnv(&other, 512, 256, 64, 64);
  t.Record(kTraceDrawEnv, nullptr, 0, &other, sizeof other - 4).Frame();
  return t.Prim(tile).Frame().Prim(tile).Frame().bytes();
}

TEST(TraceCut, TheCutEndsWithTheVideoMemoryOfTheWholeTrace) {
  kstest::TempDir dir;
  struct Source {
    const char* name;
    std::function<void(const std::string&)> write;
  };
  const auto bytes = [](const std::string& b) { return [b](const std::string& path) { kstest::WriteFile(path, b); }; };
  const Source sources[] = {{"small", bytes(kstrace::MakeSmallTrace())},
                            {"battle", bytes(kstrace::MakeBattleTrace(6))},
                            {"edges", bytes(EdgeTrace())},
                            {"skipped environment", bytes(SkippedEnvironmentTrace())},
                            {"drawing modes under other headers", bytes(DamagedModeTrace())},
                            {"large upload", WriteLargeUploadTrace}};
  for (const Source& s : sources) {
    const std::string whole = dir / (std::string(s.name) + ".kst");
    s.write(whole);
    std::string error;
    const std::vector<unsigned> prims = kstrace::FramePrimitiveCounts(whole, &error);
    ASSERT_GE(prims.size(), 4u) << s.name << ": " << error;
    const std::vector<u64> wholeHashes = FrameHashes(whole);
    // Stretches from the start, the middle and up to the last frame.
    const int frames = static_cast<int>(prims.size());
    const int stretches[][2] = {{0, 1}, {1, 2}, {frames - 2, 2}};
    for (const auto& st : stretches) {
      // A cut of its own: one this process has read is never written again.
      const std::string cut = dir / (std::string(s.name) + "-" + std::to_string(st[0]) + ".cut.kst");
      ASSERT_TRUE(kstrace::CutTrace(whole, cut, st[0], st[1], &error)) << s.name << ": " << error;
      const std::vector<unsigned> cutPrims = kstrace::FramePrimitiveCounts(cut, &error);
      ASSERT_EQ(cutPrims.size(), static_cast<size_t>(st[1] + 1)) << s.name << " from " << st[0];
      EXPECT_LE(cutPrims[0], 2u) << "the first frame only restores memory and the drawing modes";
      for (int i = 0; i < st[1]; ++i) EXPECT_EQ(cutPrims[i + 1], prims[st[0] + i]) << s.name << " frame " << st[0] + i;
      EXPECT_EQ(HashAfter(cut, -1), HashAfter(whole, st[0] + st[1])) << s.name << " from " << st[0];
      // Every kept frame replays as it did in the whole trace.
      const std::vector<u64> cutHashes = FrameHashes(cut);
      ASSERT_EQ(cutHashes.size(), static_cast<size_t>(st[1] + 1)) << s.name << " from " << st[0];
      for (int i = 0; i < st[1]; ++i)
        EXPECT_EQ(cutHashes[i + 1], wholeHashes[st[0] + i]) << s.name << " frame " << st[0] + i;
      // An upload larger than video memory is copied or passed over in
      // pieces, as the replay reads it, never held whole.
      EXPECT_LE(kstrace::LargestPayloadRead(), kGpuTraceMaxPayload) << s.name << " from " << st[0];
    }
  }
}

TEST(TraceCut, RefusesStretchesPastTheEndAndFilesThatAreNoTrace) {
  kstest::TempDir dir;
  const std::string whole = dir / "small.kst";
  kstest::WriteFile(whole, kstrace::MakeSmallTrace());
  std::string error;
  EXPECT_FALSE(kstrace::CutTrace(whole, dir / "a.kst", 3, 5, &error));
  EXPECT_NE(error.find("ends before"), std::string::npos) << error;
  error.clear();
  EXPECT_FALSE(kstrace::CutTrace(whole, dir / "b.kst", 9, 1, &error));
  EXPECT_NE(error.find("ends before"), std::string::npos) << error;
  const std::string junk = dir / "junk.kst";
  kstest::WriteFile(junk, "not a trace");
  error.clear();
  EXPECT_TRUE(kstrace::FramePrimitiveCounts(junk, &error).empty());
  EXPECT_NE(error.find("not a GPU trace"), std::string::npos) << error;
}

TEST(TraceCut, TheBusiestRunIsTheEarliestWithTheMostPrimitives) {
  struct Case {
    std::vector<unsigned> counts;
    int count, first;
  };
  const Case cases[] = {
      {{1, 5, 5, 1, 9, 1}, 2, 1},  // 10 at 1, 10 at 3 and 4: the earliest wins
      {{1, 5, 5, 1, 9, 2}, 2, 4},
      {{3, 3, 3}, 3, 0},
      {{3, 3}, 3, -1},  // fewer frames than asked
      {{4}, 0, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(kstrace::BusiestRun(c.counts, c.count), c.first) << c.count;
}

// Six frames of a fill each; frame 3 also holds a record of operation 'X',
// which no recorder writes and the replay refuses.
std::string UnknownOpTrace() {
  kstest::TraceBytes t;
  const RECT fill = {0, 0, 32, 32};
  const u8 grey[3] = {90, 90, 90};
  for (int frame = 0; frame < 6; ++frame) {
    if (frame == 3) t.Record('X', nullptr, 0, grey, 3);
    t.Record(kTraceClear, &fill, 8, grey, 3).Frame();
  }
  return t.bytes();
}

// Three frames, then a fourth whose upload the file's end cuts short.
std::string CutShortTrace() {
  kstest::TraceBytes t;
  const RECT fill = {0, 0, 32, 32}, load = {64, 0, 16, 16};
  const u8 grey[3] = {90, 90, 90};
  const std::vector<u16> px(16 * 16, 0x1234);
  for (int frame = 0; frame < 3; ++frame) t.Record(kTraceClear, &fill, 8, grey, 3).Frame();
  t.Record(kTraceLoad, &load, 8, px.data(), 16 * 16 * 2);
  return t.bytes().substr(0, t.bytes().size() - 300);
}

// A file's bytes, read in one piece (a trace of some hundred kilobytes is
// read after every command).
std::string Bytes(const std::string& path) {
  std::string bytes(static_cast<size_t>(std::filesystem::file_size(path)), '\0');
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return "";
  bytes.resize(fread(bytes.data(), 1, bytes.size(), f));
  fclose(f);
  return bytes;
}

// ks-tracegen takes its counts whole and in range, never wrapped round into
// range by the int they go into; it refuses a trace the replay refuses and
// an output that is its input, by whatever name: a refused command writes
// no trace, leaves its input as it was and says what it found.
TEST(TraceCut, TheCommandRefusesNumbersOutOfRangeAndTracesItCannotCut) {
  kstest::TempDir dir;
  const std::string tool = kstest::BuildDir() + "/tools/tracegen/ks-tracegen ";
  const std::string whole = dir / "whole.kst", unknown = dir / "unknown.kst", cutShort = dir / "short.kst";
  const std::string hardLink = dir / "hard.kst", symLink = dir / "sym.kst";
  kstest::WriteFile(whole, kstrace::MakeBattleTrace(6));
  kstest::WriteFile(unknown, UnknownOpTrace());
  kstest::WriteFile(cutShort, CutShortTrace());
  ASSERT_EQ(link(whole.c_str(), hardLink.c_str()), 0);
  ASSERT_EQ(symlink(whole.c_str(), symLink.c_str()), 0);
  const std::string inputs[] = {whole, unknown, cutShort};
  std::vector<std::string> before;
  for (const std::string& in : inputs) before.push_back(Bytes(in));
  const std::string usage = "usage: ks-tracegen", same = "is the same file as",
                    unknownOp = "'" + unknown + "' holds an unknown operation 0x58 in frame 3";
  struct Case {
    std::string args;
    int status;
    std::string says, never = "";
  } cases[] = {
      {"small OUT -2147483649", 2, usage}, {"battle OUT 4294967297", 2, usage}, {"battle OUT 3x", 2, usage},
      {"cut " + whole + " OUT 4294967298", 2, usage},
      {"cut " + whole + " OUT 2 4294967296", 2, usage},
      {"battle OUT 2", 0, ""},
      {"cut " + whole + " OUT 2 1", 0, "cut frames 1..2 of 6"},
      // Without FIRST, more frames than the trace holds: no frame number
      // of the search that found none.
      {"cut " + whole + " OUT 2147483647", 2, "'" + whole + "' has 6 frames, fewer than 2147483647", "-1"},
      // The output is the input: by its name, a hard link and a symbolic
      // link.
      {"cut " + whole + " " + whole + " 1", 2, same},
      {"cut " + whole + " " + hardLink + " 1", 2, same},
      {"cut " + whole + " " + symLink + " 1", 2, same},
      // An output that cannot be written is named as the user gave it, not
      // by the temporary written beside it.
      {"cut " + whole + " " + (dir / "none/out.kst") + " 1", 1, "cannot write '" + (dir / "none/out.kst") + "'",
       ".tmp."},
      // An unknown operation inside the frames kept, before them and after
      // them.
      {"cut " + unknown + " OUT 2 2", 1, unknownOp},
      {"cut " + unknown + " OUT 1 4", 1, unknownOp},
      {"cut " + unknown + " OUT 1 0", 1, unknownOp},
      // Frames past a file cut short inside an upload.
      {"cut " + cutShort + " OUT 2 2", 2,
       "'" + cutShort + "' has 3 whole frames, not 2 from frame 2: it is cut short inside frame 3, in an upload ('L')"},
  };
  for (const Case& c : cases) {
    const std::string out = dir / "out.kst";
    std::remove(out.c_str());
    std::string args = c.args;
    if (args.find("OUT") != std::string::npos) args.replace(args.find("OUT"), 3, out);
    std::string text;
    EXPECT_EQ(kstest::RunCommand(tool + args, &text), c.status) << c.args << ": " << text;
    EXPECT_EQ(kstest::FileExists(out), c.status == 0) << c.args;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
      EXPECT_EQ(e.path().filename().string().find(".tmp."), std::string::npos) << c.args << ": " << e.path();
    EXPECT_NE(text.find(c.says), std::string::npos) << c.args << ": " << text;
    if (!c.never.empty()) {
      EXPECT_EQ(text.find(c.never), std::string::npos) << c.args << ": " << text;
    }
    for (size_t i = 0; i < before.size(); ++i) {
      if (Bytes(inputs[i]) == before[i]) continue;
      ADD_FAILURE() << c.args << ": " << inputs[i] << " changed";
      kstest::WriteFile(inputs[i], before[i]);  // for the next case
    }
  }
}

// The small trace has the frames asked for, its four frames' scene over
// again.
TEST(TraceCut, TheSmallTraceHasTheFramesAskedFor) {
  kstest::TempDir dir;
  const std::string tool = kstest::BuildDir() + "/tools/tracegen/ks-tracegen small ";
  for (const auto& [args, frames] : {std::pair{std::string(""), 4}, {" 1", 1}, {" 6", 6}}) {
    const std::string out = dir / "small.kst";
    std::string text, error;
    ASSERT_EQ(kstest::RunCommand(tool + out + args, &text), 0) << args << ": " << text;
    EXPECT_EQ(kstrace::FramePrimitiveCounts(out, &error).size(), static_cast<size_t>(frames)) << args << error;
  }
  EXPECT_EQ(kstrace::MakeSmallTrace(4), kstrace::MakeSmallTrace());
}

}  // namespace
