#include "tools/discbuilder/demo_units.h"

#include <algorithm>
#include <utility>
#include <string>

#include "tools/discbuilder/demo_text.h"
#include "tools/discbuilder/le_bytes.h"

namespace ksdisc {

namespace {

constexpr int kUnitTypes = 144;
constexpr std::size_t kTypeRowBytes = 15;
constexpr std::size_t kCategoryByte = 3;
constexpr int kArcherCategory = 3;
constexpr std::size_t kSetRowBytes = 62;  // a count and 30 offsets
constexpr std::size_t kUnitPoolBytes = 32768;
constexpr int kSetEntries = 28, kArcherSetEntries = 30;
constexpr int kPaces = 4;  // sets differ in pace by type mod 4

// Frames of a unit's own sheet slot: 35..39 on its first page (front
// views), 40..44 on the second (back views).
constexpr std::uint8_t kFrontFrame = 35, kBackFrame = 40;

// Sound words of the effect group.
constexpr std::uint16_t kEffectWord = 0x0500;

DataRecord* Find(std::vector<DataRecord>* records, const std::string& id) {
  for (DataRecord& r : *records)
    if (r.id == id) return &r;
  return nullptr;
}

// One view of each animation (by animation index / 2), frames counted from
// `f`, each picture held a multiple of `d` frames; idle (0) and walk (6)
// loop, the others stop on their last picture.
std::vector<std::vector<std::uint8_t>> UnitSequences(std::uint8_t f, std::uint8_t d) {
  auto u = [](int v) { return static_cast<std::uint8_t>(v); };
  return {
      {f, u(4 * d), u(f + 1), u(4 * d), 0, 1},                           // 0 idle
      {u(f + 2), u(2 * d), f, d, 0, 0},                                  // 2 hit
      {u(f + 3), u(2 * d), 0, 0},                                        // 4 guard
      {f, d, u(f + 1), d, u(f + 2), d, u(f + 1), d, 0, 1},               // 6 walk
      {u(f + 4), d, 0, 0},                                               // 8 crouch
      {u(f + 4), d, f, d, 0, 0},                                         // 10 landing
      {u(f + 2), d, u(f + 3), d, 0, 0},                                  // 12 swing
      {u(f + 3), d, f, d, 0, 0},                                         // 14 recovery
      {u(f + 4), u(2 * d), u(f + 1), u(2 * d), 0, 0},                    // 16 cast
      {u(f + 2), u(3 * d), 0, 0},                                        // 18 stagger
      {u(f + 3), u(3 * d), 0, 0},                                        // 20 brace
      {u(f + 1), d, u(f + 4), d, u(f + 1), d, u(f + 4), d, 0, 0},        // 22 level-up
      {u(f + 3), u(2 * d), 0, 0},                                        // 24 push
      {u(f + 4), d, u(f + 2), u(2 * d), 0, 0},                           // 26 long shot
      {u(f + 2), d, f, d, 0, 0},                                         // 28 recovery
  };
}

void PutUnitAnimSets(std::vector<std::uint8_t>* sets, const std::vector<std::uint8_t>* typeRows) {
  if (sets->size() != kUnitTypes * kSetRowBytes + kUnitPoolBytes) return;
  std::uint8_t* pool = sets->data() + kUnitTypes * kSetRowBytes;
  // offsets[pace][entry]: every type of a pace shares its sequences.
  std::uint16_t offsets[kPaces][kArcherSetEntries];
  std::size_t used = 0;
  for (int pace = 0; pace < kPaces; ++pace) {
    const std::uint8_t d = static_cast<std::uint8_t>(5 + pace);
    const auto front = UnitSequences(kFrontFrame, d), back = UnitSequences(kBackFrame, d);
    for (int e = 0; e < kArcherSetEntries; ++e) {
      const std::vector<std::uint8_t>& s = (e % 2 ? back : front)[static_cast<std::size_t>(e / 2)];
      offsets[pace][e] = static_cast<std::uint16_t>(used);
      std::copy(s.begin(), s.end(), pool + used);
      used += s.size();
    }
  }
  const bool haveTypes = typeRows && typeRows->size() >= kUnitTypes * kTypeRowBytes;
  for (int t = 1; t < kUnitTypes; ++t) {
    const bool archer = haveTypes && (*typeRows)[t * kTypeRowBytes + kCategoryByte] == kArcherCategory;
    const int entries = archer ? kArcherSetEntries : kSetEntries;
    std::uint8_t* row = sets->data() + t * kSetRowBytes;
    PutLe16(row, static_cast<std::uint32_t>(entries));
    for (int e = 0; e < kArcherSetEntries; ++e)
      PutLe16(row + 2 + 2 * e, e < entries ? offsets[t % kPaces][e] : 0xFFFFu);
  }
}

void PutWords(DataRecord* r, int perType, std::uint16_t (*word)(int type, int k)) {
  if (!r || r->bytes.size() != static_cast<std::size_t>(kUnitTypes * perType * 2)) return;
  for (int t = 1; t < kUnitTypes; ++t)
    for (int k = 0; k < perType; ++k) PutLe16(r->bytes.data() + 2 * (t * perType + k), word(t, k));
}

void Put16At(std::vector<std::uint8_t>* b, std::size_t at, int v) {
  if (at + 1 >= b->size()) return;
  (*b)[at] = static_cast<std::uint8_t>(v);
  (*b)[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

int UnitRgb(int r, int g, int b) { return (r > 31 ? 31 : r) | (g > 31 ? 31 : g) << 5 | (b > 31 ? 31 : b) << 10; }

// Inks of the figures: 1 the outline, 5 legs, 7 arms, 8..10 the body, 12
// the head, 14 and 15 the emblem (the party's shield, the enemies' horns,
// the hero's crown).
constexpr int kOutline = 1, kLegs = 5, kArms = 7, kBody = 8, kHead = 12, kEmblem = 14, kBright = 15;
constexpr int kUnitCell = 48, kCellUsed = 47, kPoses = 5, kPictureRow = 256;

int FigureTexel(int pose, bool back, bool enemy, bool hero, int x, int y) {
  constexpr int kBob[kPoses] = {0, 1, 0, 0, 3};
  constexpr int kStride[kPoses] = {0, 0, 4, 1, 0};
  const int cx = 23, b = kBob[pose], stride = kStride[pose];
  const bool armUp = pose == 3;
  const int hx = x - cx, hy = y - (12 + b);
  if (hx * hx + hy * hy <= 36) {
    if (!back && hy == 0 && (hx == -2 || hx == 2)) return enemy ? kBright : kOutline;  // the eyes
    return kHead;
  }
  if (hero && y >= 2 + b && y <= 5 + b && hx >= -5 && hx <= 5 && (y >= 4 + b || hx % 2 == 0)) return kBright;
  if (enemy && y >= 1 + b && y <= 7 + b) {
    const int horn = y - (1 + b);  // widens downwards
    if ((hx >= -7 && hx <= -7 + horn / 2) || (hx <= 7 && hx >= 7 - horn / 2)) return kEmblem;
  }
  if (y >= 19 + b && y <= 33 + b) {
    const int half = 7 + (y - 19 - b) / 5;
    if (hx >= -half && hx <= half) return kBody + (hx > 2 ? 2 : hx < -2 ? 0 : 1);
    if (enemy && y <= 22 + b && (hx == -half - 1 || hx == half + 1)) return kEmblem;  // shoulder spikes
  }
  if (y >= 34 + b && y <= 45) {
    const int left = -6 - stride / 2, right = 2 + stride / 2;
    if ((hx >= left && hx <= left + 4) || (hx >= right && hx <= right + 4)) return kLegs;
  }
  const bool leftArm = hx >= -13 && hx <= -10 && y >= 20 + b && y <= 32 + b;
  const bool rightArm = hx >= 10 && hx <= 13 && (armUp ? y >= 5 && y <= 21 : y >= 20 + b && y <= 32 + b);
  if (!enemy && !back) {
    const int sx = x - (cx - 11), sy = y - (27 + b);
    if (sx * sx + sy * sy <= 25) return sx * sx + sy * sy <= 4 ? kBright : kEmblem;  // the shield
  }
  if (leftArm || rightArm) return kArms;
  return 0;
}

void PutTexel4(std::uint8_t* picture, int x, int y, int v) {
  std::uint8_t& byte = picture[static_cast<std::size_t>(y) * kPictureRow + static_cast<std::size_t>(x / 2)];
  byte = static_cast<std::uint8_t>(x % 2 ? (byte & 0x0F) | v << 4 : (byte & 0xF0) | v);
}

}  // namespace

void PaintDemoUnitPalettes(std::vector<std::uint8_t>* t) {
  for (int k = 1; k < 16; ++k) {
    const std::size_t party = kDemoPartyPalette * 32 + 2 * static_cast<std::size_t>(k);
    const std::size_t enemy = kDemoEnemyPalette * 32 + 2 * static_cast<std::size_t>(k);
    const std::size_t cursor = kDemoCursorPalette * 32 + 2 * static_cast<std::size_t>(k);
    int p, e;
    if (k == kOutline) p = UnitRgb(2, 3, 9), e = UnitRgb(9, 1, 1);
    else if (k < kHead) p = UnitRgb(2 + k / 2, 5 + 2 * k, 12 + 2 * k), e = UnitRgb(12 + 2 * k, 2 + k / 2, 2);
    else if (k < kEmblem) p = UnitRgb(26, 24, 20), e = UnitRgb(28, 22, 16);   // faces
    else if (k == kEmblem) p = UnitRgb(31, 31, 31), e = UnitRgb(31, 24, 6);
    else p = UnitRgb(31, 26, 4), e = UnitRgb(31, 31, 10);
    Put16At(t, party, p);
    Put16At(t, enemy, e);
    // The cursor's marker leaves its ground in the font sheet's empty ink.
    Put16At(t, cursor, k == kDemoSheetEmptyInk ? 0 : UnitRgb(31, 12 + k, 2 + k / 2));
  }
}

void PaintDemoUnitPicture(int set, bool enemy, std::uint8_t* picture) {
  std::fill(picture, picture + kDemoSlotPictureBytes, 0);
  const bool hero = set >= 1 && set <= 60 && set % 12 == 1;  // member 1's classes
  for (int half = 0; half < 2; ++half)
    for (int pose = 0; pose < kPoses; ++pose) {
      const int u0 = half * 256 + pose * kUnitCell;
      // The figure, then an outline round it.
      int ink[kCellUsed][kCellUsed];
      for (int y = 0; y < kCellUsed; ++y)
        for (int x = 0; x < kCellUsed; ++x) ink[y][x] = FigureTexel(pose, half == 1, enemy, hero, x, y);
      for (int y = 0; y < kCellUsed; ++y)
        for (int x = 0; x < kCellUsed; ++x) {
          int v = ink[y][x];
          if (!v)
            for (const auto& d : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
              const int nx = x + d.first, ny = y + d.second;
              if (nx >= 0 && ny >= 0 && nx < kCellUsed && ny < kCellUsed && ink[ny][nx]) v = kOutline;
            }
          PutTexel4(picture, u0 + x, y, v);
        }
    }
  const std::uint16_t stamp = static_cast<std::uint16_t>(0x8000 | set);
  for (std::size_t at : {std::size_t{47} * kPictureRow, kDemoSlotPictureBytes - 2}) {
    picture[at] = static_cast<std::uint8_t>(stamp);
    picture[at + 1] = static_cast<std::uint8_t>(stamp >> 8);
  }
}

int DemoUnitIconInk(int x, int y) {
  // The standing figure, one texel of the icon for three of the frame's,
  // from the middle of each.
  constexpr int kStep = 3;
  const int fx = x * kStep + 1, fy = y * kStep + 1;
  return fx < kCellUsed && fy < kCellUsed ? FigureTexel(0, false, true, false, fx, fy) : 0;
}

void PutDemoUnitRecords(std::vector<DataRecord>* records) {
  if (DataRecord* palettes = Find(records, "gUnitTypePalettes"); palettes && palettes->bytes.size() == kUnitTypes)
    for (int t = 1; t < kUnitTypes; ++t)
      palettes->bytes[static_cast<std::size_t>(t)] = static_cast<std::uint8_t>(t <= 60 ? kDemoPartyPalette : kDemoEnemyPalette);
  const DataRecord* types = Find(records, "UnitTypeRows");
  if (DataRecord* sets = Find(records, "UnitAnimSetTable")) PutUnitAnimSets(&sets->bytes, types ? &types->bytes : nullptr);
  // Every type is hurt and guards with a sound of its own pace; the party's
  // types swing with one of four sounds two frames into the swing.
  PutWords(Find(records, "UnitHurtSound"), 1, [](int t, int) { return static_cast<std::uint16_t>(kEffectWord | (101 + t % 8)); });
  PutWords(Find(records, "UnitGuardSound"), 1, [](int t, int) { return static_cast<std::uint16_t>(kEffectWord | (110 + t % 8)); });
  PutWords(Find(records, "UnitSwingSounds"), 2, [](int t, int k) {
    return static_cast<std::uint16_t>(k == 0 && t <= 60 ? kEffectWord | (130 + t % 4) : 0);
  });
  if (DataRecord* delays = Find(records, "UnitSwingDelays"); delays && delays->bytes.size() == kUnitTypes * 2)
    for (int t = 1; t <= 60; ++t) delays->bytes[static_cast<std::size_t>(2 * t)] = 2;
}

}  // namespace ksdisc
