#include "tools/discbuilder/demo_battle.h"

#include <cstdlib>
#include <cstring>
#include <iterator>

#include "tools/discbuilder/demo.h"
#include "tools/discbuilder/demo_name_check.h"
#include "tools/discbuilder/demo_names.h"
#include "tools/discbuilder/demo_text.h"
#include "tools/discbuilder/demo_words.h"
#include "tools/discbuilder/le_bytes.h"

namespace ksdisc {

namespace {

constexpr int kBankIds = 144;
constexpr int kUnitTypeBytes = 15;
// The synthetic faces' inks: edge, gaps between the bands, and the bands.
constexpr std::uint8_t kFaceEdgeInk = 15, kFaceGapInk = 1, kFaceBandFirstInk = 2, kFaceBandInks = 12;

constexpr int kDemoMap = 8;
constexpr int kMap10 = 10;
constexpr int kMap12 = 12;  // chests, a box and pushable blocks
constexpr int kLineupRowMap8 = 102;  // the battle maps' rows of the line-up tables
constexpr int kLineupRowMap10 = 1;
constexpr int kLineupRowMap12 = 8;

// The unit types the game fixes: the base classes 1..12 and the guest 132.
constexpr std::uint8_t kFixedTypes[][1 + kUnitTypeBytes] = {
    {1, 1, 1, 28, 0, 1, 2, 2, 1, 13, 46, 58, 1, 0, 1, 0},    {2, 2, 4, 29, 0, 1, 3, 3, 1, 12, 47, 58, 1, 0, 0, 0},
    {3, 3, 9, 30, 3, 1, 3, 3, 4, 19, 52, 59, 1, 0, 0, 0},    {4, 4, 14, 31, 5, 9, 1, 2, 1, 27, 52, 65, 3, 0, 1, 0},
    {5, 5, 19, 32, 6, 9, 1, 1, 1, 26, 53, 64, 5, 0, 1, 0},   {6, 6, 9, 30, 3, 1, 3, 3, 4, 20, 53, 59, 1, 0, 0, 0},
    {7, 7, 4, 29, 0, 1, 3, 3, 1, 12, 46, 58, 5, 0, 0, 0},    {8, 8, 4, 29, 0, 1, 3, 3, 1, 13, 47, 59, 1, 0, 0, 0},
    {9, 9, 9, 30, 3, 1, 3, 3, 4, 20, 53, 59, 1, 0, 0, 0},    {10, 10, 19, 32, 6, 9, 1, 1, 1, 27, 53, 65, 3, 0, 1, 0},
    {11, 11, 14, 31, 5, 9, 1, 2, 1, 28, 54, 66, 4, 0, 1, 0}, {12, 12, 9, 30, 3, 1, 3, 3, 4, 22, 54, 61, 2, 0, 0, 0},
    {132, 30, 79, 44, 5, 10, 1, 2, 0, 0, 0, 110, 0, 0, 0, 0},
};

// Map 10's placements as the game has them, but the leader's level (3,
// synthetic: strong enough to fell a hero left alone, not the party that
// strikes back); map 8's are synthetic.
constexpr std::uint8_t kMap10Enemies[][8] = {{5, 7, 4, 1, 1, 100, 13, 6}, {5, 3, 9, 1, 0, 100, 13, 6},
                                             {4, 13, 8, 1, 2, 100, 13, 6}, {4, 9, 13, 1, 3, 100, 13, 6},
                                             {4, 4, 5, 1, 0, 100, 13, 6},  {3, 2, 3, 3, 1, 100, 22, 6}};
// Member 11 (synthetic here): the party's caster of an attack spell.
constexpr std::uint8_t kMap10Party[][4] = {{1, 9, 8, 2}, {3, 9, 7, 2}, {2, 9, 9, 2}, {11, 9, 10, 2}};
constexpr std::uint8_t kMap8Enemies[][8] = {{12, 4, 4, 8, 0, 1, 10, 3},  {13, 4, 18, 8, 1, 1, 10, 3},
                                            {14, 18, 4, 9, 2, 1, 10, 3}, {15, 18, 18, 9, 3, 1, 10, 3},
                                            {16, 11, 6, 10, 0, 1, 10, 3}, {17, 11, 16, 10, 2, 1, 10, 3}};
constexpr std::uint8_t kMap8Party[][4] = {{1, 10, 10, 0}, {2, 10, 12, 0}, {3, 12, 11, 2}};
// Map 12's are synthetic, clear of its chests (1,2), (16,9), box (2,2) and blocks (10,3), (2,12).
constexpr std::uint8_t kMap12Enemies[][8] = {{3, 4, 6, 2, 0, 1, 10, 3}, {4, 3, 9, 2, 0, 1, 10, 3},
                                             {5, 6, 13, 3, 0, 1, 10, 3}};
constexpr std::uint8_t kMap12Party[][4] = {{1, 14, 10, 2}, {2, 14, 12, 2}, {3, 15, 11, 2}};

// Line-ups: members 1..3 in slots 0..2 (on map 10 also member 11 in his
// slot 10: after map 5 a member joins whose slot holds him); enemy types
// between 61 and 131, with their sprite sets among those of the demo's
// sprite groups.
constexpr std::int16_t kMap10Lineup[20] = {1, 2, 3, 64, 70, 75, 0, 0, 0, 0, 11};
constexpr std::uint8_t kMap10Leader = 13;  // characterId of the enemy whose defeat wins map 10
constexpr std::int16_t kMap10Sheets[20] = {1, 2, 3, 7, 12, 7, 0, 0, 0, 0, 11};
constexpr std::int16_t kMap8Lineup[20] = {1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 96, 106, 61, 88, 120, 131};
constexpr std::int16_t kMap8Sheets[20] = {1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7, 12, 7, 12, 7, 12};
constexpr std::int16_t kMap12Lineup[20] = {1, 2, 3, 88, 96, 120};
constexpr std::int16_t kMap12Sheets[20] = {1, 2, 3, 12, 7, 12};

// An enemy type's tag, which names its class (an entry of the 86 unit-type
// names) in its panels: the type itself up to 85, and above one of 78..85,
// tags no rule of the game singles out.
std::uint8_t EnemyTag(int type) { return static_cast<std::uint8_t>(type < 86 ? type : 78 + type % 8); }

}  // namespace

void PutDemoLineupRow(std::vector<std::uint8_t>* bytes, int row, const std::int16_t* values) {
  const std::size_t at = static_cast<std::size_t>(row) * 20 * 2;
  if (at + 40 > bytes->size()) return;
  for (int s = 0; s < 20; ++s) PutLe16(bytes->data() + at + 2 * s, static_cast<std::uint16_t>(values[s]));
}

void PutDemoFaceRow(std::vector<std::uint8_t>* bytes, int row, const std::int16_t* lineup) {
  // The faces take the places of the row's step number, then of its cast
  // ids from the last: their slots upload into the cells the row's ids
  // always filled; the later slots' overlay cells lie where some stages keep
  // the units' ground marks.
  constexpr std::size_t kRowIds = 26, kPlaces[] = {0, 3, 2, 1};
  const std::size_t at = static_cast<std::size_t>(row) * kRowIds * 2;
  if (at + kRowIds * 2 > bytes->size()) return;
  std::uint8_t* ids = bytes->data() + at;
  std::size_t placed = 0;
  for (int s = 0; s < 20 && placed < std::size(kPlaces); ++s) {
    const int portrait = DemoEnemyPortrait(lineup[s]);
    bool listed = portrait == 0;
    for (std::size_t i = 0; i < placed; ++i) listed |= (ids[2 * kPlaces[i]] | ids[2 * kPlaces[i] + 1] << 8) == portrait;
    if (!listed) PutLe16(ids + 2 * kPlaces[placed++], static_cast<std::uint16_t>(portrait));
  }
}

std::vector<std::uint8_t> BuildSpriteBankFile(int bank) {
  std::vector<std::uint8_t> f(kBankIds * kDemoSpriteRecordBytes, 0);
  for (int n = 0; n < kBankIds; ++n) {
    const int id = kBankIds * bank + n;
    std::uint8_t* rec = &f[n * kDemoSpriteRecordBytes];
    // Every texel of a face is opaque: ink 0 is see-through, and a face box
    // drawn over the map would show it between the bands. The bands take
    // inks 2..13 (not the font sheet's empty ink 14, which the lists' and the
    // pop-up's rows leave see-through), the gaps between them the ramps'
    // darkest ink 1, the edge 15.
    const std::uint8_t colour = static_cast<std::uint8_t>(kFaceBandFirstInk + id % kFaceBandInks);
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 48; x += 2) {
        const bool band = (x + y) / 6 % 2 == 0;
        const bool edge = x == 0 || y == 0 || y == 47 || x == 46;
        const std::uint8_t c = edge ? kFaceEdgeInk : band ? colour : kFaceGapInk;
        rec[y * 24 + x / 2] = static_cast<std::uint8_t>(c | c << 4);
      }
    for (int k = 0; k < 3; ++k)
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; x += 2)
          rec[1152 + 128 * k + y * 8 + x / 2] =
              static_cast<std::uint8_t>(DemoFaceOverlayInk(k, x, y) | DemoFaceOverlayInk(k, x + 1, y) << 4);
  }
  return f;
}

int DemoFaceOverlayInk(int k, int x, int y) {
  const int dx = 2 * x - 15;  // from the middle, in half texels
  bool dark = false;
  if (k == 0) dark = y >= 7 && y <= 8 && std::abs(dx) <= 9;                       // a slot
  if (k == 1) dark = y >= 5 && y <= 10 && std::abs(dx) + std::abs(4 * y - 30) <= 14;  // a round mouth
  if (k == 2) dark = y >= 8 && y <= 9 && std::abs(dx) >= 5 && std::abs(dx) <= 13;  // two shut eyes
  return dark ? kDemoFaceOverlayInk : 0;
}

std::vector<std::uint8_t> DemoBattleMessageFile(int map, int edition) {
  const std::string m = std::to_string(map);
  std::vector<std::string> messages = {"Synthetic map " + m};
  for (int n = 1; n <= 12; ++n) messages.push_back("Synthetic message " + std::to_string(n));
  for (int n = 13; n <= 35; ++n) messages.push_back("Synthetic talk line " + std::to_string(n) + "\nof map " + m + ".");
  std::vector<std::uint8_t> bytes = SpeechMessageFile(messages, edition, {1});  // the first is the battle's name
  bytes.resize((bytes.size() + 2047) / 2048 * 2048, 0);
  return bytes;
}

std::vector<StageFile> DemoBattleFiles(int edition) {
  std::vector<StageFile> files;
  for (int b = 0; b < 5; ++b) files.push_back({kDemoSpriteBankFiles[b], BuildSpriteBankFile(b), kLoadBuffer});
  for (int map : {kDemoMap, kMap10, kMap12}) files.push_back({600 + map, DemoBattleMessageFile(map, edition), kWorkBuffer});
  return files;
}

void DemoBattleRecord(const std::string& id, std::vector<std::uint8_t>* bytes) {
  std::uint8_t* b = bytes->data();
  if (id == "UnitTypeRows" && bytes->size() >= 144 * kUnitTypeBytes) {
    // Enemies 61..143: one of the demo's categories.
    for (int t = 61; t < 144; ++t) {
      std::uint8_t* r = b + t * kUnitTypeBytes;
      const std::uint8_t row[kUnitTypeBytes] = {40, EnemyTag(t), static_cast<std::uint8_t>(t % 14),
                                                static_cast<std::uint8_t>(t % 7), static_cast<std::uint8_t>(t % 14),
                                                1, 0, 1, 13, 46, 58, static_cast<std::uint8_t>(t % 5), 10, 0, 0};
      std::memcpy(r, row, kUnitTypeBytes);
    }
    for (const auto& row : kFixedTypes) std::memcpy(b + row[0] * kUnitTypeBytes, row + 1, kUnitTypeBytes);
    // The classes of members 1..12 keep the member (its character and
    // kind) and take the tag that names the class their change is to, so
    // the panels of an advanced member name it; members with spells know
    // their first. The two editions' class tables are the same.
    for (int t = 13; t <= 60; ++t) {
      const int m = (t - 1) % 12 + 1;
      std::uint8_t* r = b + t * kUnitTypeBytes;
      std::memcpy(r, b + m * kUnitTypeBytes, kUnitTypeBytes);
      if (const int tag = DemoClassTag(us::DemoTypeClass(t))) r[1] = static_cast<std::uint8_t>(tag);
      std::memset(r + 8, 0, 7);
      r[13] = m == 1 || m == 4 || m == 5 || m == 10 || m == 11;
    }
    // Map 10's leader (line-up slot 3): its defeat wins that battle.
    b[kMap10Lineup[3] * kUnitTypeBytes] = kMap10Leader;
  } else if (id == "gStageLineupTypes") {
    PutDemoLineupRow(bytes, kLineupRowMap8, kMap8Lineup);
    PutDemoLineupRow(bytes, kLineupRowMap10, kMap10Lineup);
    PutDemoLineupRow(bytes, kLineupRowMap12, kMap12Lineup);
  } else if (id == "SceneSpriteRows") {
    PutDemoFaceRow(bytes, kLineupRowMap10, kMap10Lineup);
    PutDemoFaceRow(bytes, kLineupRowMap12, kMap12Lineup);
  } else if (id == "gStageLineupParams") {
    PutDemoLineupRow(bytes, kLineupRowMap8, kMap8Sheets);
    PutDemoLineupRow(bytes, kLineupRowMap10, kMap10Sheets);
    PutDemoLineupRow(bytes, kLineupRowMap12, kMap12Sheets);
  } else if (id == "EnemyPlacementTable" && bytes->size() == 74 * 40 * 8) {
    PutDemoMapList(bytes, kDemoMap, 40, kMap8Enemies, 0);
    PutDemoMapList(bytes, kMap10, 40, kMap10Enemies, 0);
    PutDemoMapList(bytes, kMap12, 40, kMap12Enemies, 0);
  } else if (id == "PartyPlacementTable" && bytes->size() == 74 * 13 * 4) {
    PutDemoMapList(bytes, kDemoMap, 13, kMap8Party, 255);
    PutDemoMapList(bytes, kMap10, 13, kMap10Party, 255);
    PutDemoMapList(bytes, kMap12, 13, kMap12Party, 255);
  } else if (id == "PlacementLists" && bytes->size() == 74) {
    b[kDemoMap] = b[kMap10] = b[kMap12] = 3;
  } else if (id == "DebugLevelTable" && bytes->size() == 13 * 44) {
    for (int m = 1; m <= 12; ++m)
      for (int map = 0; map < 44; ++map) b[m * 44 + map] = static_cast<std::uint8_t>(1 + map / 2);
  } else if (id == "PortraitOffsetTable") {
    for (std::size_t e = 0; e + 4 <= bytes->size(); e += 4) {
      b[e] = 16, b[e + 1] = 14, b[e + 2] = 18, b[e + 3] = 30;  // eyes and mouth of a centred face
    }
  } else if (id == "SpritePaletteTable") {
    // The faces' colour rows: the lists' rows 1..4 show printed text and
    // leave ink 14 see-through, so the faces take those rows' copies.
    for (std::size_t i = 0; i < bytes->size(); ++i) b[i] = static_cast<std::uint8_t>(DemoSpriteRow(static_cast<int>(i % 16)));
  }
}

}  // namespace ksdisc
