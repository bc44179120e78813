// Replaying GPU traces: result line, exit status, and every way a trace can be broken.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "host/gpu/pixel.h"
#include "host/gpu/trace.h"
#include "host/gpu/trace_format.h"
#include "tests/host/gpu/gpu_test.h"
#include "tests/host/gpu/trace_test.h"
#include "tests/support/test_support.h"

namespace KS_EDITION_NS {
namespace {
using namespace gputest;
using kstest::TraceBytes;

// ReplayRun keeps the status apart from the two output streams, so a test can check the result
// line on standard output separately from the diagnostics on standard error.
struct ReplayRun {
  int status;
  std::string out, err;
};

// Replay writes the bytes to a fresh temporary trace file and replays it with both streams
// captured. Every capture it starts is also ended, so the next test can capture again.
ReplayRun Replay(const std::string& bytes) {
  kstest::TempDir dir;
  const std::string path = dir / "t.kst";
  kstest::WriteFile(path, bytes);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  ReplayRun r;
  r.status = PC_GpuTraceReplay(path.c_str());
  r.err = testing::internal::GetCapturedStderr();
  r.out = testing::internal::GetCapturedStdout();
  return r;
}

// ResultLine builds the exact line the replayer must print: the frame count in decimal, then the
// combined value as sixteen zero-padded lowercase hex digits. The cast matches %llx even where u64
// is not unsigned long long.
std::string ResultLine(u32 frames, u64 combined) {
  char line[64];
  snprintf(line, sizeof line, "REPLAY frames=%u combined=%016llx\n", frames, static_cast<unsigned long long>(combined));
  return line;
}

// The combined value of `frames` frames whose video memory stays all zero.
u64 ZeroFrames(u32 frames, bool hashHiresAtScaleOne) {
  // A zero memory hashes the same every frame, so one hash of all pixels (two bytes each) serves
  // every frame. For example, with frames=2 and no hires hash, c = ((basis ^ h) * prime ^ h) *
  // prime. With frames=0 the result is the basis itself.
  static const std::vector<u16> zero(kVramPixels, 0);
  const u64 h = PC_GpuTraceHash(zero.data(), zero.size() * 2);
  u64 c = kGpuTraceHashBasis;
  for (u32 i = 0; i < frames; i++) {
    // The high-resolution hash at scale one adds exactly one extra multiply per frame, before the
    // native hash is folded in.
    if (hashHiresAtScaleOne) c *= kGpuTraceHashPrime;
    c = (c ^ h) * kGpuTraceHashPrime;
  }
  return c;
}

// A grey clear of a 4x4 rectangle (an 8-byte RECT header and a 3-byte colour) ends frame 1, and a
// bare mark ends frame 2. Damage is appended after this, so frames=2 means everything before the
// damage was replayed.
TraceBytes TwoFrames() {
  const RECT r = Rect(0, 0, 4, 4);
  const u8 grey[3] = {128, 128, 128};
  TraceBytes t;
  t.Record(kTraceClear, &r, 8, grey, 3).Frame();
  t.Frame();
  return t;
}

// The bytes are a function, so each trace is built only when its test runs. A message of ""
// matches any standard error.
struct BrokenCase {
  const char* name;
  std::function<std::string()> bytes;
  int status;
  int frames;  // -1: no result line
  const char* message;
};

// Cases are named by their test names; nothing else to print.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

class KS_EDITION_NAME(BrokenTrace) : public testing::TestWithParam<BrokenCase> {};

// Only the text before " combined" is compared, because the combined value depends on what was
// replayed. If the output has no " combined", find returns npos, substr keeps the whole output,
// and the mismatch is shown.
TEST_P(KS_EDITION_NAME(BrokenTrace), EndsAsTheFormatSays) {
  const BrokenCase& c = GetParam();
  const ReplayRun r = Replay(c.bytes());
  EXPECT_EQ(r.status, c.status) << r.err;
  if (c.frames < 0) {
    EXPECT_EQ(r.out, "");
  } else {
    EXPECT_EQ(r.out.substr(0, r.out.find(" combined")), "REPLAY frames=" + std::to_string(c.frames)) << r.out;
  }
  EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
}

std::string Cut(const std::string& s, size_t drop) { return s.substr(0, s.size() - drop); }

// Two frames, then an upload cut `drop` bytes short of its end.
std::string TruncatedUpload(size_t drop) {
  // The upload record is laid out as op (1 byte), header length (4), RECT (8), payload length (4)
  // and four pixels (8): 25 bytes in all. Dropping 1 cuts into the payload, 8 removes it, 10 cuts
  // into the payload length, 15 cuts into the header, 22 cuts into the header length, and 24
  // leaves only the op. In every one of these cases the replay stops cleanly with the two whole
  // frames.
  const RECT r = Rect(0, 0, 2, 2);
  const u16 px[4] = {1, 2, 3, 4};
  TraceBytes t = TwoFrames();
  t.Record(kTraceLoad, &r, 8, px, 8);
  return Cut(t.bytes(), drop);
}

// A missing magic or an unknown op gives status 2 and no result line. A cut record or an oversized
// length ends the replay with status 0 and the frames finished before it. The sizes in the
// messages are printed in decimal: 1048577 is kGpuTraceMaxPayload + 1.
KS_INSTANTIATE_TEST_SUITE_P(
    Cases, KS_EDITION_NAME(BrokenTrace),
    testing::Values(
        BrokenCase{"MagicOnly", [] { return TraceBytes().bytes(); }, 2, 0, ""},
        BrokenCase{"Empty", [] { return std::string(); }, 2, -1, "is not a KST1 GPU trace"},
        BrokenCase{"WrongMagic", [] { return std::string("KST2"); }, 2, -1, "is not a KST1 GPU trace"},
        BrokenCase{"HeaderLength65InThirdFrame",
                   [] {
                     // A header of 65 bytes is refused as corrupt. The third frame is therefore
                     // never counted, yet the status is still 0.
                     const u8 header[65] = {};
                     return TwoFrames().Record(kTraceClear, header, 65, header, 3).Frame().bytes();
                   },
                   0, 2, "[replay] corrupt header size 65\n"},
        BrokenCase{"UnknownOpAfterTwoFrames",
                   [] { return TwoFrames().Record(0x51, nullptr, 0, nullptr, 0).Frame().bytes(); }, 2, -1,
                   "[replay] unknown op 0x51 at frame 2 -- trace corrupt?\n"},
        BrokenCase{"UnknownOpFirst", [] { return TraceBytes().Record(0, nullptr, 0, nullptr, 0).bytes(); }, 2, -1,
                   "[replay] unknown op 0x00 at frame 0"},
        BrokenCase{"CutInPayload", [] { return TruncatedUpload(1); }, 0, 2, ""},
        BrokenCase{"CutBeforePayload", [] { return TruncatedUpload(8); }, 0, 2, ""},
        BrokenCase{"CutInPayloadLength", [] { return TruncatedUpload(10); }, 0, 2, ""},
        BrokenCase{"CutInHeader", [] { return TruncatedUpload(15); }, 0, 2, ""},
        BrokenCase{"CutInHeaderLength", [] { return TruncatedUpload(22); }, 0, 2, ""},
        BrokenCase{"OpOnly", [] { return TruncatedUpload(24); }, 0, 2, ""},
        BrokenCase{"HugeHeaderLength", [] { return TwoFrames().Raw("C").U32(0xFFFFFFFF).bytes(); }, 0, 2,
                   "[replay] corrupt header size 4294967295\n"},
        BrokenCase{"HugePayloadLength", [] { return TwoFrames().Raw("L").U32(0).U32(0xFFFFFFFF).bytes(); }, 0, 2,
                   "[replay] corrupt payload size 4294967295\n"},
        BrokenCase{"PayloadOverAFullUpload",
                   [] { return TwoFrames().Raw("P").U32(0).U32(kGpuTraceMaxPayload + 1).Raw("xyz").bytes(); }, 0,
                   2, "[replay] corrupt payload size 1048577\n"},
        BrokenCase{"PayloadClaimsMoreThanTheFileHas",
                   [] { return TwoFrames().Raw("P").U32(0).U32(kGpuTraceMaxPayload).Raw("xyz").bytes(); }, 0, 2,
                   ""},
        // Over 1 MiB only an upload larger than video memory, its payload
        // its rectangle's size: any other size ends the replay, as does a
        // short read in the middle of one.
        BrokenCase{"LargeUploadOfTheWrongSize",
                   [] {
                     // A 1024x600 rectangle is taller than video memory, and its exact payload
                     // would be 1024*600*2 = 1228800 bytes. Claiming two more bytes gives the
                     // 1228802 reported.
                     const RECT r = Rect(0, 0, 1024, 600);
                     return TwoFrames().Raw("L").U32(8).Raw(std::string(reinterpret_cast<const char*>(&r), 8))
                         .U32(1024 * 600 * 2 + 2).bytes();
                   },
                   0, 2, "[replay] corrupt payload size 1228802\n"},
        BrokenCase{"LargeUploadCutShort",
                   [] {
                     // The length is exact, but only three rows and 5 bytes follow it, so the read
                     // comes up short and ends the replay silently.
                     const RECT r = Rect(0, 0, 1024, 600);
                     return TwoFrames().Raw("L").U32(8).Raw(std::string(reinterpret_cast<const char*>(&r), 8))
                         .U32(1024 * 600 * 2).Raw(std::string(1024 * 2 * 3 + 5, 'x')).bytes();
                   },
                   0, 2, ""}),
    [](const testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

// A magic with no records still prints a result line whose combined value is the untouched basis,
// yet the status is 2. Afterwards the replaying flag still reads 1.
TEST(KS_EDITION_NAME(TraceReplay), MagicOnlyGivesTheBasis) {
  const ReplayRun r = Replay(TraceBytes().bytes());
  EXPECT_EQ(r.out, "REPLAY frames=0 combined=14650fb0739d0383\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(PC_GpuTraceReplaying(), 1);
}

// An unopenable path gives status 2 and a message naming the path, with nothing on standard
// output.
TEST(KS_EDITION_NAME(TraceReplay), MissingFileIsNotReplayed) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  EXPECT_EQ(PC_GpuTraceReplay("/nonexistent/t.kst"), 2);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "[replay] cannot open '/nonexistent/t.kst'\n");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// Three bare marks each count as a frame, and each folds in the hash of the all-zero memory.
TEST(KS_EDITION_NAME(TraceReplay), FramesOfOnlyTheMarkAreHashedAndCounted) {
  TraceBytes t;
  t.Frame().Frame().Frame();
  const ReplayRun r = Replay(t.bytes());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, ResultLine(3, ZeroFrames(3, false)));
}

// A frame in which no record reached video memory keeps the last hash:
// a thousand end-of-frame records cost one hash of video memory, not a
// thousand; an upload makes the next frame hash again.
TEST(KS_EDITION_NAME(TraceReplay), OnlyAFrameThatChangedVideoMemoryIsHashedAgain) {
  // The trace is 1000 bare frames, one frame with a 2x1 upload at (8,8), then two bare frames:
  // 1003 frames in all.
  const RECT r = Rect(8, 8, 2, 1);
  const u16 px[2] = {0x7fff, 0x1234};
  TraceBytes t;
  for (int i = 0; i < 1000; ++i) t.Frame();
  t.Record(kTraceLoad, &r, 8, px, 4).Frame();
  t.Frame().Frame();
  kstest::TempDir dir;
  kstest::WriteFile(dir / "t.kst", t.bytes());
  FILE* f = fopen((dir / "t.kst").c_str(), "rb");
  ASSERT_NE(f, nullptr);
  // Skips the 4-byte magic, so the reader starts at the first record as the replayer would.
  fseek(f, 4, SEEK_SET);
  GpuReplayReader reader{};
  reader.file = f;
  // The replay is begun before the first step, and the reader is released before the file is
  // closed.
  PC_GpuTraceBeginReplay();
  std::vector<u64> hashes;
  while (PC_GpuReplayNextFrame(&reader) == GpuReplayStep::kFrame) {
    PC_GpuReplayHashFrame(&reader, false);
    hashes.push_back(reader.vramHash);
  }
  // Only two hashes are computed: the first frame of zeros and the frame after the upload. Every
  // other frame reuses the last hash.
  const u32 made = reader.vramHashes;
  PC_GpuReplayRelease(&reader);
  fclose(f);
  EXPECT_EQ(made, 2u);
  ASSERT_EQ(hashes.size(), 1003u);
  static const std::vector<u16> zero(kVramPixels, 0);
  // Nothing after the upload writes video memory, so its contents at the end are what frames 1000
  // to 1002 hashed.
  const u64 loaded = PC_GpuTraceHash(gVram, sizeof gVram);
  EXPECT_EQ(hashes[999], PC_GpuTraceHash(zero.data(), zero.size() * 2));
  EXPECT_NE(loaded, hashes[999]);
  EXPECT_EQ(hashes[1000], loaded);
  EXPECT_EQ(hashes[1002], loaded);
}

TEST(KS_EDITION_NAME(TraceReplay), HiresHashAtScaleOneOnlyMultipliesOnce) {
  // Setting the variable, even to an empty value, turns the high-resolution hash on.
  kstest::ScopedEnv hires("KS_GPU_REPLAY_HASH_HIRES", "");
  TraceBytes t;
  t.Frame().Frame();
  EXPECT_EQ(Replay(t.bytes()).out, ResultLine(2, ZeroFrames(2, true)));
}

TEST(KS_EDITION_NAME(TraceReplay), VerboseLineForEveryFrame) {
  kstest::ScopedEnv verbose("KS_GPU_REPLAY_VERBOSE", "1");
  TILE tile{};
  SetTile(&tile);
  TraceBytes t;
  // Two primitives belong to frame 1 and none to frame 2. This shows that the primitive count
  // restarts each frame.
  t.Prim(tile).Prim(tile).Frame().Frame();
  const ReplayRun r = Replay(t.bytes());
  EXPECT_NE(r.err.find("[replay] frame 1 prims=2 vram="), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("[replay] frame 2 prims=0 vram="), std::string::npos) << r.err;
}

TEST(KS_EDITION_NAME(TraceReplay), RecordsReachTheGraphicsCalls) {
  std::vector<u16> full(kVramPixels);
  for (size_t i = 0; i < full.size(); i++) full[i] = static_cast<u16>(i * 7);
  // The whole-memory upload of 1024*512 pixels takes exactly kGpuTraceMaxPayload bytes. Pixel i
  // holds i*7, truncated to 16 bits.
  const RECT all = Rect(0, 0, 1024, 512), fill = Rect(100, 100, 2, 2), from = Rect(0, 0, 2, 1);
  const u8 red[3] = {255, 0, 0};
  const s32 to[2] = {200, 300};
  DRAWENV env;
  SetDefDrawEnv(&env, 0, 0, 320, 240);
  TILE back{}, front;
  SetTile(&back);
  // The back tile is blue and covers (10..13, 10). The front tile is a red copy moved to start at
  // x=12, so the two overlap at x=12 and 13.
  back.x0 = 10, back.y0 = 10, back.w = 4, back.h = 4, back.b0 = 255;
  front = back;
  front.x0 = 12, front.r0 = 255, front.b0 = 0;
  TraceBytes t;
  t.Record(kTraceLoad, &all, 8, full.data(), kGpuTraceMaxPayload);  // the whole video memory
  t.Record(kTraceDrawEnv, nullptr, 0, &env, sizeof env - 1);        // wrong size: skipped
  t.Record(kTraceClear, &fill, 8, red, 3).Record(kTraceMove, &from, 8, to, 8);
  t.Prim(back).Prim(front).Frame();
  const ReplayRun r = Replay(t.bytes());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(gDrawEnv.clip.w, 0);  // the short environment was not put
  // 255 is reduced to 31 in the 5-bit pixel. The move copies (0,0) and (1,0) to (200,300) and
  // (201,300), while (500,400) keeps its uploaded value.
  EXPECT_EQ(Vram(101, 101), MakePixel(31, 0, 0));
  EXPECT_EQ(Vram(200, 300), full[0]);
  EXPECT_EQ(Vram(201, 300), full[1]);
  EXPECT_EQ(Vram(500, 400), full[400 * 1024 + 500]);
  // Primitives are drawn in recording order; without a drawing area nothing lands.
  EXPECT_EQ(Vram(12, 10), full[10 * 1024 + 12]);
  TraceBytes withEnv;
  // This replay puts a whole drawing environment before the same two tiles. Red at x=12 shows the
  // front tile was drawn after the back one.
  withEnv.Record(kTraceDrawEnv, nullptr, 0, &env, sizeof env).Prim(back).Prim(front).Frame();
  Replay(withEnv.bytes());
  EXPECT_EQ(gDrawEnv.clip.w, 320);
  EXPECT_EQ(Vram(11, 10), MakePixel(0, 0, 31));
  EXPECT_EQ(Vram(12, 10), MakePixel(31, 0, 0));
}

TEST(KS_EDITION_NAME(TraceReplay), RecordsTooShortForTheirOperationAreSkipped) {
  DRAWENV env;
  SetDefDrawEnv(&env, 0, 0, 320, 240);
  const RECT r = Rect(0, 0, 2, 2);
  // Only the first 8 bytes are set, and every record below takes fewer bytes than its operation
  // needs.
  const u8 bytes[40] = {9, 9, 9, 9, 255, 255, 255, 2};  // a textured quad's first 8 bytes
  TILE tile{};
  SetTile(&tile);
  tile.w = tile.h = 8, tile.r0 = 255;
  TraceBytes t;
  // This environment is whole, so the primitives after it could have drawn if they had been
  // complete.
  t.Record(kTraceDrawEnv, nullptr, 0, &env, sizeof env);
  t.Record(kTraceLoad, &r, 4, bytes, 8);        // header under a RECT
  t.Record(kTraceLoad, &r, 8, bytes, 7);        // fewer pixels than w x h
  t.Record(kTraceClear, &r, 8, bytes, 2);       // colour cut short
  t.Record(kTraceMove, &r, 8, bytes, 7);        // destination cut short
  t.Record(kTracePrim, &r, 4, bytes, 39);       // a textured quad of 39 bytes
  t.Record(kTracePrim, &r, 4, bytes, 0);        // no primitive at all
  t.Record(kTracePrim, &r, 4, &tile, 15);       // a tile of 15 bytes
  t.Frame();
  const ReplayRun r2 = Replay(t.bytes());
  EXPECT_EQ(r2.status, 0);
  // Each short record is skipped without ending the replay, and the single frame hashes as an
  // all-zero memory.
  EXPECT_EQ(r2.out, ResultLine(1, ZeroFrames(1, false)));  // nothing reached video memory
}

}  // namespace
}  // namespace KS_EDITION_NS
