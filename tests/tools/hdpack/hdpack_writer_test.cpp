// The HD pack writer: pictures from 8-bit TIMs, the manifest command, and
// the demo deployment's packs, each read back through the program's own
// readers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

// The macro is defined ahead of the program headers, since a macro reaches only the headers
// included after it.
#define KS_EDITION_US 1
#include "host/gpu/hd_pack.h"
#include "host/gpu/hd_upload.h"
#include "pc/menu/options_overlay.h"
#include "tests/support/test_support.h"
#include "tools/discbuilder/demo.h"
#include "tools/hdpack/hdpack_writer.h"

namespace {

// The low byte is written first, so 0x1234 becomes 34 12. Put32 writes the low half and then the
// high half, which makes it little-endian too.
void Put16(std::vector<std::uint8_t>* b, std::uint32_t v) {
  b->push_back(v & 0xFF);
  b->push_back((v >> 8) & 0xFF);
}
void Put32(std::vector<std::uint8_t>* b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

// A TIM of `flags` with a 256-entry palette (entry i = red i & 31, blue 9)
// and an image block of words x lines whose texels count up.
std::vector<std::uint8_t> MakeTim(std::uint32_t flags, int words, int lines, std::uint32_t imageLengthExtra = 0) {
  std::vector<std::uint8_t> b;
  Put32(&b, 0x10);
  Put32(&b, flags);
  // The palette block's length is 12 bytes of length and placement plus 256 entries of 2 bytes
  // each.
  Put32(&b, 12 + 512);
  Put16(&b, 0), Put16(&b, 480), Put16(&b, 256), Put16(&b, 1);
  for (int i = 0; i < 256; i++) Put16(&b, i == 0 ? 0 : (i & 31) | 9 << 10);
  // imageLengthExtra makes the block claim more bytes than are written after it.
  Put32(&b, 12 + words * lines * 2 + imageLengthExtra);
  Put16(&b, 320), Put16(&b, 0), Put16(&b, words), Put16(&b, lines);
  // Each word packs two texels, low byte first. Texel 2i is (2i) & 0xFF and texel 2i+1 is (2i+1) &
  // 0xFF, so texel t is t & 0xFF; for example, word 3 holds texels 6 and 7 as 0x0706.
  for (int i = 0; i < words * lines; i++) Put16(&b, ((2 * i + 1) & 0xFF) << 8 | ((2 * i) & 0xFF));
  return b;
}

// These are the same words MakeTim puts in its image block, used here to work out the hash the
// written file is named by.
std::vector<std::uint16_t> ImageWords(int words, int lines) {
  std::vector<std::uint16_t> w(words * lines);
  for (int i = 0; i < words * lines; i++) w[i] = static_cast<std::uint16_t>(((2 * i + 1) & 0xFF) << 8 | ((2 * i) & 0xFF));
  return w;
}

// Prints 16 lowercase hex digits with leading zeros; the seventeenth byte holds the terminator.
std::string HashName(std::uint64_t h) {
  char s[17];
  snprintf(s, sizeof s, "%016llx", static_cast<unsigned long long>(h));
  return s;
}

TEST(HdPackWriter, FullScreenEightBitPicturesOnly) {
  kstest::TempDir dir;
  std::string err;
  const std::vector<std::vector<std::uint8_t>> files = {
      MakeTim(0x9, 160, 240),                // full screen: written
      MakeTim(0x9, 16, 16),                  // too small
      MakeTim(0x8, 80, 240),                 // 4-bit
      MakeTim(0x9, 160, 240, 4000),          // its block claims more than the file holds
      std::vector<std::uint8_t>(600, 0x10),  // not a TIM
  };
  // Only the first of the five inputs is written, so the returned count must be 1.
  ASSERT_EQ(kshdpack::WritePicturesFromTims(dir.path(), files, &err), 1) << err;
  const std::vector<std::uint16_t> words = ImageWords(160, 240);
  const std::uint64_t hash = us::PC_HdUploadHash(words.data(), static_cast<std::int64_t>(words.size()));
  const std::string backgrounds = dir / "backgrounds";
  ASSERT_TRUE(kstest::FileExists(backgrounds + "/" + HashName(hash) + ".webp"));
  // The backgrounds folder must hold exactly one entry, the single picture.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(backgrounds), std::filesystem::directory_iterator()), 1);

  int w = 0, h = 0;
  std::uint32_t* rgba = us::PC_HdReadWebp(backgrounds.c_str(), hash, &w, &h);
  ASSERT_NE(rgba, nullptr);
  // 160 words hold 320 texels, so 1280 × 960 is four times 320 × 240 in each direction.
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 960);
  // Texel (t) of line 100 is palette entry (100 * 320 + t) & 0xFF, four pixels wide.
  for (int t : {100, 101, 250}) {
    // For t = 100: 100 × 320 + 100 = 32100, and 32100 & 0xFF = 100. Red is (100 & 31) << 3 = 32
    // and blue is 9 << 3 = 72, so the expected pixel is 0xFF480020. Entry 0 is expected as 0.
    const int entry = (100 * 320 + t) & 0xFF;
    const std::uint32_t want = entry == 0 ? 0 : ((entry & 31) << 3) | (9u << 3) << 16 | 0xFFu << 24;
    for (int k = 0; k < 4; k++) EXPECT_EQ(rgba[(100 * 4 + 1) * 1280 + t * 4 + k], want) << t;
  }
  EXPECT_EQ(rgba[0], 0xFF00FFFFu);  // the frame that marks it as HD
  free(rgba);
}

// Runs ks_hdpack_manifest with `args`.
int Manifest(const std::string& args, std::string* out) {
  // Returns the command's exit status and puts its output in *out.
  return kstest::RunCommand(kstest::BuildDir() + "/tools/hdpack/ks_hdpack_manifest " + args, out);
}

// "count" is 2 for the stems aa and bb, taken from three picture files; readme.txt is not counted.
// "videos" is 2 for 100.mp4 and 300.avi, while 200.mp4.old is left out.
TEST(HdPackManifest, CountsTheFolderAndTheProgramAcceptsIt) {
  kstest::TempDir dir;
  const std::string pack = dir / "hdpacks/SLUS-93120";
  for (const char* f : {"backgrounds/00000000000000aa.webp", "backgrounds/00000000000000aa.hdi",
                        "backgrounds/00000000000000bb.hdi", "backgrounds/readme.txt", "videos/100.mp4",
                        "videos/200.mp4.old", "videos/300.avi"}) {
    kstest::WriteFile(pack + "/" + f, "x");
  }
  std::string out;
  // A trailing slash still lets the serial be taken from the folder's name.
  ASSERT_EQ(Manifest(pack + "/", &out), 0) << out;
  EXPECT_EQ(kstest::ReadFile(pack + "/manifest.json"),
            "{\n  \"game\": \"SLUS-93120\",\n  \"packVersion\": 2,\n  \"count\": 2,\n  \"videos\": 2\n}\n");
  kstest::ScopedEnv deploy("KS_DEPLOY_DIR", dir.path().c_str());
  us::gHdPack = {};  // probe afresh
  testing::internal::CaptureStderr();
  // The pack the manifest describes is then found through KS_DEPLOY_DIR and accepted, with the
  // counts it holds reported on stderr.
  EXPECT_EQ(us::PC_HdPackValid(), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "[HD] pack detected + valid: " + pack + "/backgrounds (2 backgrounds, 2 videos) -> ON\n");
}

// Usage errors and names that are not serials exit 2. "SLUS-9312" is refused for being one digit
// short, and a missing folder exits 1.
TEST(HdPackManifest, RefusesWhatItCannotName) {
  kstest::TempDir dir;
  std::filesystem::create_directories(dir / "mypack");
  const struct {
    std::string args;
    int status;
  } cases[] = {
      {"", 2},
      {dir / "mypack", 2},                         // the folder's name is no serial
      {dir / "mypack --game SLUS-9312", 2},
      {dir / "missing --game SLPM-99214", 1},
      {dir / "mypack --game SLPM-99214 extra", 2},
  };
  for (const auto& c : cases) {
    std::string out;
    EXPECT_EQ(Manifest(c.args, &out), c.status) << c.args << "\n" << out;
  }
  // None of the refused runs leaves a manifest behind.
  EXPECT_FALSE(kstest::FileExists(dir / "mypack/manifest.json"));
  std::string out;
  ASSERT_EQ(Manifest(dir / "mypack --game SLPM-99214", &out), 0) << out;
  EXPECT_NE(kstest::ReadFile(dir / "mypack/manifest.json").find("\"game\": \"SLPM-99214\""), std::string::npos);
}

TEST(HdPackDemo, EachEditionGetsAValidPack) {
  kstest::TempDir dir;
  std::string err;
  // Both releases are deployed into one folder, each getting its own pack under its serial.
  ASSERT_TRUE(ksdisc::WriteDemoDeploy(dir.path(), {ksdisc::Release::Usa, ksdisc::Release::Japan}, &err)) << err;
  kstest::ScopedEnv deploy("KS_DEPLOY_DIR", dir.path().c_str());
  us::gHdPack = {};  // probe afresh
  testing::internal::CaptureStderr();
  EXPECT_EQ(us::PC_HdPackValid(), 1);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find(dir.path() + "/hdpacks/SLUS-93120/backgrounds"), std::string::npos) << log;
  // The Japanese edition's pack: the same manifest under its own serial.
  const std::string jp = kstest::ReadFile(dir / "hdpacks/SLPM-99214/manifest.json");
  EXPECT_NE(jp.find("\"game\": \"SLPM-99214\""), std::string::npos) << jp;
  EXPECT_NE(jp.find("\"packVersion\": 2"), std::string::npos) << jp;
}

}  // namespace
