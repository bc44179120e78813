#include "tools/discbuilder/demo_units.h"

#include <algorithm>
#include <string>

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

void PutLe16(std::uint8_t* p, std::uint32_t v) {
  p[0] = v & 0xff;
  p[1] = (v >> 8) & 0xff;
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

}  // namespace

void PutDemoUnitRecords(std::vector<DataRecord>* records) {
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
