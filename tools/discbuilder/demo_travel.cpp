#include "tools/discbuilder/demo_travel.h"

#include <iterator>

#include "tools/discbuilder/demo_pictures.h"
#include "tools/discbuilder/demo_town.h"
#include "tools/discbuilder/demo_town_text.h"
#include "tools/discbuilder/demo_words.h"

#define KS_EDITION_US 1
#include "host/present/osd.h"
#include "logic/town/dojo.h"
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

// What the dojo's master says, by line: the greeting, the guidance and its
// four topics, the class advancement's steps, the farewells and the trial.
constexpr const char* kDojoSaid[] = {
    "Master: Welcome to the dojo. -synthetic-",  // 0 the greeting
    "Master: What would you learn?",              // 1 the guidance's topics
    "Master: The first masters came from the sea.",                // 2 legend
    "Master: Fight well and your class will grow.",                // 3 growth
    "Master: Seven powers, and each has a foe.",                   // 4 the seven powers
    "Master: Strike a foe from behind.",                           // 5 hints
    "Master: Anything else?",                                      // 6 after a topic
    "Master: Who will advance?",                                   // 7 the advancement
    "Master: Choose the class to take.",                           // 8 the offer
    "Master: Take this class, then?",                              // 9 the path chosen
    "Master: So be it.",                                           // 10 the change
    "Master: A new class! Train well.",                            // 11 after it
    "Master: Take this weapon with you.",                          // 12 new equipment
    "Master: Anyone else?",                                        // 13 choose again
    "Master: Come back when you are stronger.",                    // 14 level too low
    "Master: There is no class beyond this one.",                  // 15 no further class
    "Master: Farewell. Train hard.",                               // 16 leaving
    "Master: What else?",                                          // 17 back to the list
    "Master: You carry a trial seal. Take the trial?",             // 18 the trial offer
    "Master: Then go, and come back whole.",                       // 19 the trial taken
    "Master: Another time, then.",                                 // 20 forget it
    "Master: You have not passed. Try again.",                     // 21 the trial failed
    "Master: You passed the trial. Well done.",                    // 22 the trial passed
};

// ---- 4-bit picture pages ---------------------------------------------------------

constexpr int kPageRowBytes = static_cast<int>(kDemoDojoPortraitLineBytes);  // 240 texels of 4 bits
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

// The dojo's 62 portrait cells, in the order of the sprite slots the dojo
// puts them in: the members' faces by class stage, the speaker's among
// them, and an empty last slot. Their fills take inks 1..13: ink 0 and the
// font sheet's empty ink 14 are see-through in rows a face may take.
std::vector<std::uint8_t> DojoPortraits() {
  std::vector<std::uint8_t> px(kDemoDojoPortraitBytes, 0);
  const std::vector<int> ids = DemoDojoPortraitIds();
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const std::size_t page = (i / kDemoDojoPortraitsPerPage) * kDemoDojoPortraitPageBytes;
    const int cell = static_cast<int>(i % kDemoDojoPortraitsPerPage);
    PaintCell(px, page, (cell % 5) * kCellSize, (cell / 5) * kCellSize, 1 + static_cast<int>(i % 13), "FACE",
              std::to_string(ids[i]));
  }
  return EncodeTim4Pages(px);
}

// The rows above the screens' windows: the camp's status page may open a
// spell list from row 10 on, its menu and the place lists stand lower; the
// tavern's and the dojo's top speech panel glides down to rest from row 7
// on.
constexpr int kTravelStripRows = 10;
constexpr int kPanelStripRows = 7;

std::vector<PictureLine> TravelMapLetters(int file) {
  return TopStripLetters("TRAVEL MAP - PICTURE " + std::to_string(file), kTravelStripRows);
}
std::vector<PictureLine> TavernLetters(int file) {
  return TopStripLetters(DemoTownRowName(file - kTavernFirst) + " TAVERN - A SYNTHETIC INN", kPanelStripRows);
}
std::vector<PictureLine> DojoLetters() {
  return TopStripLetters("DOJO - PICTURE " + std::to_string(kDojoPicture), kPanelStripRows);
}

}  // namespace

std::vector<int> DemoDojoPortraitIds() {
  return std::vector<int>(std::begin(us::DojoPortraitSlots), std::end(us::DojoPortraitSlots));
}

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
  const bool said = line >= 0 && line < static_cast<int>(std::size(kDojoSaid));
  const std::string words = said ? kDojoSaid[line] : "Master: Train well.";  // lines the dojo never shows
  // Broken to the speech box; the Japanese text window signals at its bare
  // F code, the other's "$W" waits for a press too.
  const std::string text = EditionWords(SpeechLines(words, edition), edition);
  return text + (paged ? (edition == 2 ? "F" : "$W") : "");
}

std::vector<StageFile> DemoTravelFiles(int edition) {
  std::vector<StageFile> files;
  files.push_back({kDemoTavernMessageFile, DemoMessageFile("tavern messages", edition, DemoTavernLine), kTravelWorkBuffer});
  files.push_back({kDemoDojoMessageFile, DemoMessageFile("dojo messages", edition, DemoDojoLine), kTravelWorkBuffer});
  for (int file = kMapFirst; file <= kMapLast; ++file)
    files.push_back({file, DemoPicture(TravelMapLetters(file), file % 3), kTravelLoadBuffer});
  for (int file = kTavernFirst; file <= kTavernLast; ++file)
    files.push_back({file, DemoPlacePicture(PlaceScene::kTavern, file - kTavernFirst, TavernLetters(file)),
                     kTravelLoadBuffer});
  files.push_back({kDojoPicture, DemoPicture(DojoLetters(), 2), kTravelLoadBuffer});
  files.push_back({kDemoMemberPicturesFile, MemberPictures(), kTravelLoadBuffer});
  files.push_back({kDemoDojoPortraitsFile, DojoPortraits(), kTravelLoadBuffer});
  return files;
}

std::vector<PictureLettering> DemoTravelLettering() {
  std::vector<PictureLettering> out;
  for (int file = kMapFirst; file <= kMapLast; ++file) out.push_back({file, TravelMapLetters(file)});
  for (int file = kTavernFirst; file <= kTavernLast; ++file) out.push_back({file, TavernLetters(file)});
  out.push_back({kDojoPicture, DojoLetters()});
  return out;
}

bool DemoTravelPictureStaysNative(int row) {
  return (row >= kMapFirst && row <= kMapLast) || (row >= kTavernFirst && row <= kTavernLast) || row == kDojoPicture ||
         row == kDemoMemberPicturesFile || row == kDemoDojoPortraitsFile;
}

}  // namespace ksdisc
