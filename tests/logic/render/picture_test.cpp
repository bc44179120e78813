// Full-screen pictures: what LoadImageFile uploads from TIM files of every
// shape, and the background object that shows the demo title picture.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/edition.h"
#include "host/gpu/libgpu.h"
#include "host/start/disc_image.h"
#include "logic/core/disc_loader.h"
#include "logic/core/display_buffers.h"
#include "logic/core/game_object.h"
#include "logic/core/initial_data.h"
#include "logic/render/picture.h"
#include "tests/support/fake_clock.h"
#include "tests/support/screen_harness.h"
#include "tests/support/test_support.h"
#include "tools/discbuilder/demo_pictures.h"
#include "tools/discbuilder/disc_builder.h"

namespace KS_EDITION_NS {
namespace {

// The word count of a whole picture, PICTURE_WORDS per row for PICTURE_ROWS rows.
constexpr int kPictureWords = PICTURE_WORDS * PICTURE_ROWS;
// VRAM is filled with this before each load, so any word the loader leaves unwritten still
// compares equal to it.
constexpr u16 kUntouched = 0x7C1F;

// gVram is row-major with kVramWidth words per row.
u16 VramAt(int x, int y) { return gVram[y * kVramWidth + x]; }

std::vector<u8> Texels(std::size_t words) {
  std::vector<u8> t(words * 2);
  // The i / 509 term shifts the pattern every 509 bytes, so it does not simply repeat every 256
  // bytes and a misplaced row shows.
  for (std::size_t i = 0; i < t.size(); ++i) t[i] = static_cast<u8>(i * 7 + 3 + i / 509);
  return t;
}

std::vector<u16> Clut() {
  std::vector<u16> c(256);
  // All 256 entries differ, so an entry written to the wrong slot is caught.
  for (int i = 0; i < 256; ++i) c[i] = static_cast<u16>(0x1000 + i * 5);
  return c;
}

struct PictureFile {
  const char* what;
  std::vector<u8> bytes;
  // The count of colour-table entries expected at the picture's colour-table place.
  int pixelWords;  // words that must reach the picture's place, row after row
  int clutEntries;
};

std::vector<PictureFile> PictureFiles() {
  // The file's own rectangle is (0, 0); the test later checks that VRAM there stays untouched.
  const std::vector<u8> full = ksdisc::Tim8File(0, 0, PICTURE_WORDS, PICTURE_ROWS, Texels(kPictureWords), Clut());
  std::vector<u8> cut(full.begin(), full.begin() + 3 * 2048);  // its block claims all 240 rows
  // 6144 bytes less the 8-byte header, the 12 + 512-byte colour block and the 12-byte image header
  // leave 5600 bytes, which is 2800 words.
  const std::size_t cutWords = (3 * 2048 - 8 - (12 + 512) - 12) / 2;
  // Zero bytes only, so nothing may be uploaded.
  std::vector<u8> noTim(4096, 0);
  std::vector<u8> shortClut = full;
  // A 16-entry colour table, then the image block.
  shortClut[8] = 12 + 2 * 16;
  // Bytes 8 and 9 give the colour block's length, 12 + 32 = 44.
  shortClut[9] = 0;
  // Offset 8 + 8 is the colour block's width, which is its entry count.
  shortClut[8 + 8] = 16;
  shortClut[8 + 9] = 0;
  // Entries 16 to 255 are dropped, so the image block follows the 16 entries directly.
  shortClut.erase(shortClut.begin() + 8 + 12 + 32, shortClut.begin() + 8 + 12 + 512);
  return {
      {"a whole picture, whatever its own rectangle", full, kPictureWords, 256},
      {"a 64 x 64 image: the rows it holds", ksdisc::Tim8File(0, 0, 64, 64, Texels(64 * 64), Clut()), 64 * 64, 256},
      {"a file cut short inside its image block", cut, static_cast<int>(cutWords), 256},
      {"a short colour table", shortClut, kPictureWords, 16},
      {"no TIM at all", noTim, 0, 0},
  };
}

#define PictureLoadTest KS_EDITION_NAME(PictureLoadTest)

class PictureLoadTest : public ::testing::Test {
 protected:
  // The layout row of file i is kFirstRow + i, which is what LoadImageFile is given.
  static constexpr int kFirstRow = 400;

  void SetUp() override {
    files_ = PictureFiles();
    ksdisc::DiscBuilder disc;
    disc.SetBoot(kJapanese ? ksdisc::Release::Japan : ksdisc::Release::Usa);
    std::uint32_t sector = 20000;
    for (std::size_t i = 0; i < files_.size(); ++i) {
      // Rounded up to whole 2048-byte sectors; the 6144-byte cut file takes 3.
      const s32 sectors = static_cast<s32>((files_[i].bytes.size() + 2047) / 2048);
      disc.PutFile(sector, files_[i].bytes);
      gDiscFileLayout[kFirstRow + i] = {static_cast<s32>(sector), sectors, kDiscBufferLoad};
      // Each file is followed by two unused sectors.
      sector += static_cast<std::uint32_t>(sectors) + 2;
    }
    std::string err;
    ASSERT_TRUE(disc.Write(dir_ / "disc.bin", &err)) << err;
    // The layout rows above are filled in before the table is built from them.
    BuildDiscFileTable();
    ASSERT_TRUE(PC_OpenDiscImage((dir_ / "disc.bin").c_str()));
    StopAllStreams();
  }

  kstest::TempDir dir_;
  kstest::FakeClock clock_;
  std::vector<PictureFile> files_;
};

TEST_F(PictureLoadTest, UploadsOnlyWhatTheFileHoldsToThePicturesPlace) {
  const std::vector<u8> texels = Texels(kPictureWords);
  const std::vector<u16> clut = Clut();
  for (std::size_t i = 0; i < files_.size(); ++i) {
    const PictureFile& f = files_[i];
    SCOPED_TRACE(f.what);
    std::fill(std::begin(gVram), std::end(gVram), kUntouched);
    // What lies in the load buffer past the file must never be taken for picture.
    std::memset(gLoadBuffer, 0xAB, 160 * 1024);
    LoadImageFile(kFirstRow + static_cast<int>(i));
    // Samples the first two words, the last word written, the first word not written and the last
    // picture word. With no TIM, pixelWords is 0, so only word 0 (untouched) and the last word are
    // checked.
    for (int k : {0, 1, f.pixelWords - 1, f.pixelWords, kPictureWords - 1}) {
      if (k < 0 || k >= kPictureWords) continue;
      // Each VRAM word is two texel bytes, low byte first.
      const u16 want = k < f.pixelWords ? static_cast<u16>(texels[2 * k] | texels[2 * k + 1] << 8) : kUntouched;
      EXPECT_EQ(VramAt(PICTURE_X + k % PICTURE_WORDS, PICTURE_Y + k / PICTURE_WORDS), want) << "word " << k;
    }
    for (int e : {0, f.clutEntries - 1, f.clutEntries, 255}) {
      if (e < 0 || e > 255) continue;
      EXPECT_EQ(VramAt(PICTURE_CLUT_X + e, PICTURE_CLUT_Y), e < f.clutEntries ? clut[e] : kUntouched) << "entry " << e;
    }
    EXPECT_EQ(VramAt(0, 0), kUntouched) << "the file's own rectangle is not used";
    EXPECT_EQ(VramAt(PICTURE_X + PICTURE_WORDS, PICTURE_Y), kUntouched);
  }
}

// A state of the test's own: the title picture and two picture objects.
void ShowTitlePicture() {
  // Once secondary is 1, later frames return at once, so the picture loads and the objects spawn a
  // single time.
  if (gState.secondary != 0) return;
  LoadImageFile(355);
  SpawnObject()->kind = KIND_BACKGROUND_PICTURE;
  SpawnObject()->kind = KIND_BACKGROUND_PICTURE;
  gState.secondary = 1;
}

TEST(KS_EDITION_NAME(BackgroundPicture), ShowsTheDemoTitleAndASecondObjectFreesItself) {
  ScreenHarness h;
  h.Reset();
  h.UseState(40, ShowTitlePicture);
  h.Enter(40);
  h.RunFrames(2);
  // The picture load reaches the disc through LoadDiscFile with the same file number.
  EXPECT_EQ(h.CallTexts(), (std::vector<std::string>{"LoadImageFile(355)", "LoadDiscFile(355,0)"}));
  EXPECT_EQ(ObjectPool[FIRST_SPAWN_SLOT].kind, KIND_BACKGROUND_PICTURE);
  EXPECT_EQ(ObjectPool[FIRST_SPAWN_SLOT + 1].kind, 0) << "the second picture object frees itself";

  // The drawn half shows the picture through its colour table: the left
  // page's columns and the right page's.
  const ksdisc::StageFile demo = ksdisc::DemoPictureFiles(kJapanese ? 2 : 1).at(0);
  const u8* tim = demo.bytes.data();
  // The colour data starts after the 8-byte file header and the 12-byte block header.
  const u8* clut = tim + 8 + 12;
  // The texels follow 256 two-byte entries and the 12-byte image block header.
  const u8* texels = clut + 512 + 12;
  const RECT area = gPrimBuffer->draw.clip;
  for (auto [x, y] : {std::pair{0, 0}, {100, 120}, {255, 239}, {256, 10}, {319, 200}}) {
    // One index byte per pixel, 320 pixels per row.
    const int index = texels[y * 320 + x];
    const u16 colour = static_cast<u16>(clut[2 * index] | clut[2 * index + 1] << 8);
    // Bit 15 is masked off on both sides, so only the 15 colour bits are compared.
    EXPECT_EQ(VramAt(area.x + x, area.y + y) & 0x7FFF, colour & 0x7FFF) << x << "," << y;
  }
}

}  // namespace
}  // namespace KS_EDITION_NS
