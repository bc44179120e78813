#include "tools/discbuilder/demo_travel.h"

#include "base/sjis_text.h"
#include "tools/discbuilder/demo_pictures.h"
#include "tools/discbuilder/demo_town.h"
#include "tools/discbuilder/demo_town_text.h"

#define KS_EDITION_US 1
#include "host/present/osd.h"
#include "tools/discbuilder/le_bytes.h"

namespace ksdisc {

namespace {

constexpr std::int32_t kTravelLoadBuffer = 1;
constexpr std::int32_t kTravelWorkBuffer = 2;
constexpr int kDojoPicture = 302;
constexpr int kMapFirst = 310, kMapLast = 334;
constexpr int kTavernFirst = 366, kTavernLast = 375;

// Dojo lines the screen waits on for their page signal.
constexpr int kDojoPagedLines[] = {0, 1, 6, 7, 8, 9, 11, 13, 17};

std::string NumberedLine(int file, int edition, int line, bool paged) {
  const std::string number = std::to_string(file), n = std::to_string(line);
  // The Japanese text window prints two-byte characters only and signals at
  // its bare F code.
  if (edition == 2) return kssjis::FullWidth(number) + "\x81\x46" + kssjis::FullWidth(n) + (paged ? "F" : "");
  return number + ":" + n + (paged ? "$W" : "");
}

// ---- 4-bit picture pages ---------------------------------------------------------

constexpr int kPageRowBytes = 120;  // 240 texels of 4 bits
constexpr int kCellSize = 48;

void PutTravelTexel(std::vector<std::uint8_t>& px, std::size_t pageAt, int x, int y, int value) {
  const std::size_t at = pageAt + static_cast<std::size_t>(y) * kPageRowBytes + static_cast<std::size_t>(x / 2);
  if (at >= px.size()) return;
  px[at] = static_cast<std::uint8_t>(x % 2 ? (px[at] & 0x0F) | value << 4 : (px[at] & 0xF0) | value);
}

// A framed 48 x 48 cell with up to two short labels in the on-screen font.
void PaintCell(std::vector<std::uint8_t>& px, std::size_t pageAt, int cellX, int cellY, int fill,
               const std::string& top, const std::string& bottom) {
  for (int y = 0; y < kCellSize; ++y)
    for (int x = 0; x < kCellSize; ++x) {
      const bool frame = x < 2 || y < 2 || x >= kCellSize - 2 || y >= kCellSize - 2;
      PutTravelTexel(px, pageAt, cellX + x, cellY + y, frame ? 15 : fill);
    }
  const std::string labels[2] = {top, bottom};
  for (int l = 0; l < 2; ++l)
    for (std::size_t c = 0; c < labels[l].size(); ++c) {
      std::uint8_t rows[us::OSD_GLYPH_ROWS];
      us::PC_OsdGlyph(labels[l][c], rows);
      for (int r = 0; r < us::OSD_GLYPH_ROWS; ++r)
        for (int col = 0; col < us::OSD_GLYPH_COLUMNS; ++col)
          if (rows[r] & (0x10 >> col))
            PutTravelTexel(px, pageAt, cellX + 5 + static_cast<int>(c) * us::OSD_CHAR_ADVANCE + col, cellY + 8 + l * 18 + r,
                     15);
    }
}

// Member pictures: odd members on the first page, even ones on the second,
// members 11 and 12 on the two short pages below; a row of cells a pair of
// members, a column a class stage.
std::vector<std::uint8_t> MemberPictures() {
  std::vector<std::uint8_t> px(kDemoMemberPictureBytes, 0);
  for (int m = 1; m <= 12; ++m) {
    const std::size_t page = m <= 10 ? static_cast<std::size_t>((m - 1) % 2) * 28800 : 57600 + (m - 11) * 5760;
    const int row = m <= 10 ? (m - 1) / 2 : 0;
    for (int c = 0; c < 5; ++c)
      PaintCell(px, page, c * kCellSize, row * kCellSize, 1 + (m + c) % 12, "M" + std::to_string(m),
                "C" + std::to_string(c));
  }
  return EncodeTim4Pages(px);
}

// The dojo's 62 portrait cells: the members' faces by class stage (member
// base id 1 + 7 (m - 1), 84 more a stage), the speaker's 589 after the
// fifth member, and an empty last slot.
std::vector<std::uint8_t> DojoPortraits() {
  std::vector<std::uint8_t> px(kDemoDojoPortraitBytes, 0);
  std::vector<int> ids;
  for (int m = 0; m < 12; ++m) {
    if (m == 5) ids.push_back(589);
    for (int stage = 0; stage < 5; ++stage) ids.push_back(1 + 7 * m + 84 * stage);
  }
  ids.push_back(0);
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const std::size_t page = (i / 25) * 28800;
    const int cell = static_cast<int>(i % 25);
    PaintCell(px, page, (cell % 5) * kCellSize, (cell / 5) * kCellSize, 1 + static_cast<int>(i % 14), "FACE",
              std::to_string(ids[i]));
  }
  return EncodeTim4Pages(px);
}

}  // namespace

std::vector<std::uint8_t> EncodeTim4Pages(const std::vector<std::uint8_t>& pixels) {
  std::vector<std::uint8_t> out;
  const auto put32 = [&](std::uint32_t v) {
    AppendLe16(out, v);
    AppendLe16(out, v >> 16);
  };
  put32(0x10);
  put32(0);  // 4 bits a texel, no palette
  put32(static_cast<std::uint32_t>(12 + pixels.size()));
  AppendLe16(out, 0);
  AppendLe16(out, 0);
  AppendLe16(out, kPageRowBytes * 2 / 2);  // 16-bit units a row
  AppendLe16(out, static_cast<std::uint32_t>(pixels.size() / (kPageRowBytes * 2)));
  out.insert(out.end(), pixels.begin(), pixels.end());
  return out;
}

std::string DemoTavernLine(int edition, int line) { return DemoTavernSpeech(edition, line); }

std::string DemoDojoLine(int edition, int line) {
  bool paged = false;
  for (int p : kDojoPagedLines) paged = paged || p == line;
  return NumberedLine(kDemoDojoMessageFile, edition, line, paged);
}

std::vector<StageFile> DemoTravelFiles(int edition) {
  std::vector<StageFile> files;
  files.push_back({kDemoTavernMessageFile, DemoMessageFile("tavern messages", edition, DemoTavernLine), kTravelWorkBuffer});
  files.push_back({kDemoDojoMessageFile, DemoMessageFile("dojo messages", edition, DemoDojoLine), kTravelWorkBuffer});
  for (int file = kMapFirst; file <= kMapLast; ++file)
    files.push_back({file, DemoPicture({"TRAVEL MAP", "PICTURE " + std::to_string(file)}, file % 3), kTravelLoadBuffer});
  for (int file = kTavernFirst; file <= kTavernLast; ++file)
    files.push_back({file,
                     DemoPlacePicture(DemoTownRowName(file - kTavernFirst) + " TAVERN", "A SYNTHETIC INN",
                                      PlaceScene::kTavern, file - kTavernFirst),
                     kTravelLoadBuffer});
  files.push_back({kDojoPicture, DemoPicture({"DOJO", "PICTURE 302"}, 2), kTravelLoadBuffer});
  files.push_back({kDemoMemberPicturesFile, MemberPictures(), kTravelLoadBuffer});
  files.push_back({kDemoDojoPortraitsFile, DojoPortraits(), kTravelLoadBuffer});
  return files;
}

bool DemoTravelPictureStaysNative(int row) {
  return (row >= kMapFirst && row <= kMapLast) || (row >= kTavernFirst && row <= kTavernLast) || row == kDojoPicture ||
         row == kDemoMemberPicturesFile || row == kDemoDojoPortraitsFile;
}

}  // namespace ksdisc
