#include "tools/discbuilder/demo_story.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "base/sjis_text.h"
#include "tools/discbuilder/demo.h"
#include "tools/discbuilder/demo_pictures.h"
#include "tools/discbuilder/demo_units.h"
#include "tools/discbuilder/lz_encode.h"
#include "tools/discbuilder/le_bytes.h"

namespace ksdisc {

namespace {

constexpr std::size_t kImageBytes = kDemoSlotPictureBytes;
constexpr int kSetsPerGroup = 6;
constexpr std::size_t kDemoSheetBytes = 45056;  // a unit's sprite sheet: 256 four-bit pixels by 352 rows

// The demo line-up: unit types whose sprite sets lie in groups 0 and 1.
constexpr std::int16_t kDemoLineup[] = {1, 2, 3, 7, 0, 12};
// The party's classes, unit types 1..60 (the members' own, then those the
// class advancements give), each shown by the sprite set of its number: a
// member's line-up entry moves to his class's, so every one of them may be
// asked for. They fill groups 0..9.
constexpr int kPartySets = 60;
constexpr int kPartyGroups = kPartySets / kSetsPerGroup;
// The enemies' sprite sets; the others picture the party.
constexpr int kEnemySets[] = {7, 12};
// The scene-only rows of steps 0 and 2 fill every slot their casts use.
constexpr std::int16_t kSceneCastTypes[] = {1, 2, 3, 7, 12};
constexpr std::size_t kSceneOnlyRows[] = {0, 2};


// The scene animation sets (record "gSceneAnimSets"): per set a count and 30
// offsets into the pool, then the pool. Each set has four animations, front
// and back view each: a slow idle cycle, a walk cycle, a gesture that holds
// its last frame, and a bow; durations differ a little from set to set.
constexpr std::size_t kAnimSets = 34;
constexpr std::size_t kAnimRowBytes = 62;
constexpr std::size_t kAnimPoolBytes = 8192;

void PutSceneAnimSets(std::vector<std::uint8_t>* bytes) {
  if (bytes->size() != kAnimSets * kAnimRowBytes + kAnimPoolBytes) return;
  std::uint8_t* pool = bytes->data() + kAnimSets * kAnimRowBytes;
  std::size_t used = 0;
  for (std::size_t set = 0; set < kAnimSets; ++set) {
    const std::uint8_t d = static_cast<std::uint8_t>(6 + set % 4 * 2);
    const std::vector<std::vector<std::uint8_t>> sequences = {
        {1, static_cast<std::uint8_t>(4 * d), 2, static_cast<std::uint8_t>(4 * d), 0, 1},  // idle, front
        {5, static_cast<std::uint8_t>(4 * d), 6, static_cast<std::uint8_t>(4 * d), 0, 1},  // idle, back
        {1, d, 2, d, 3, d, 4, d, 0, 1},                                                    // walk
        {5, d, 6, d, 7, d, 8, d, 0, 1},
        {3, d, 4, static_cast<std::uint8_t>(3 * d), 0, 0},  // gesture, held
        {7, d, 8, static_cast<std::uint8_t>(3 * d), 0, 0},
        {2, static_cast<std::uint8_t>(5 * d), 0, 0},  // bow
        {6, static_cast<std::uint8_t>(5 * d), 0, 0},
    };
    std::uint8_t* row = bytes->data() + set * kAnimRowBytes;
    PutLe16(row, static_cast<std::uint32_t>(sequences.size()));
    for (std::size_t e = 0; e < 30; ++e) PutLe16(row + 2 + 2 * e, 0xFFFF);
    for (std::size_t e = 0; e < sequences.size(); ++e) {
      PutLe16(row + 2 + 2 * e, static_cast<std::uint32_t>(used));
      std::copy(sequences[e].begin(), sequences[e].end(), pool + used);
      used += sequences[e].size();
    }
  }
}

void PutText(std::vector<std::uint8_t>* bytes, std::size_t at, std::size_t width, const std::string& text) {
  if (at + width > bytes->size()) return;
  std::memcpy(bytes->data() + at, text.data(), std::min(text.size(), width - 1));
}

// A group file whose blocks are `blockBytes` long, `fill` writing the
// block of each set.
template <typename Fill>
std::vector<std::uint8_t> GroupFile(int group, int blocks, std::size_t blockBytes, Fill fill) {
  const std::size_t table = 4 + 4 * static_cast<std::size_t>(blocks);
  std::vector<std::uint8_t> f(table + blockBytes * blocks + kImageBytes * kSetsPerGroup, 0);
  f[2] = static_cast<std::uint8_t>(blocks);
  for (int k = 0; k < blocks; ++k) {
    PutLe32(&f[4 + 4 * k], static_cast<std::uint32_t>(blockBytes));
    fill(kSetsPerGroup * group + k + 1, &f[table + blockBytes * k]);
  }
  for (int k = 0; k < kSetsPerGroup; ++k) {
    const int set = kSetsPerGroup * group + k + 1;
    PaintDemoUnitPicture(set, std::find(std::begin(kEnemySets), std::end(kEnemySets), set) != std::end(kEnemySets),
                         &f[table + blockBytes * blocks + kImageBytes * k]);
  }
  return f;
}

// A sheet block padded to whole words and at least `bytes`, its first word
// its new length.
void PadSheetBlock(std::vector<std::uint8_t>* block, std::size_t bytes) {
  block->resize(std::max(bytes, (block->size() + 3) & ~std::size_t{3}), 0);
  PutLe32(block->data(), static_cast<std::uint32_t>(block->size()));
}

}  // namespace

std::vector<std::uint8_t> DemoSheetBlock(int set, std::size_t bytes) {
  std::vector<std::uint8_t> sheet(kDemoSheetBytes, 0);
  sheet.front() = sheet.back() = static_cast<std::uint8_t>(set);
  std::vector<std::uint8_t> block = LzBlock(EncodeSheetLz(sheet));
  PadSheetBlock(&block, bytes);
  return block;
}

std::vector<std::uint8_t> BuildSpriteGroupFile(int group, int blocks, std::size_t blockBytes) {
  return GroupFile(group, blocks, blockBytes, [blockBytes](int set, std::uint8_t* block) {
    std::fill(block, block + blockBytes, static_cast<std::uint8_t>(set));
    PutLe32(block, static_cast<std::uint32_t>(blockBytes));
  });
}

std::vector<StageFile> DemoStoryFiles() {
  std::vector<StageFile> files;
  // Sprite groups 0..9 (disc files 100..109), each set's sheet block a
  // whole sheet, all of one length; both editions' discs have the same
  // ones: encoded once per run.
  static const std::vector<std::vector<std::uint8_t>> blocks = [] {
    std::vector<std::vector<std::uint8_t>> b;
    std::size_t longest = 0;
    for (int set = 1; set <= kPartySets; ++set) {
      b.push_back(DemoSheetBlock(set));
      longest = std::max(longest, b.back().size());
    }
    for (std::vector<std::uint8_t>& block : b) PadSheetBlock(&block, longest);
    return b;
  }();
  for (int g = 0; g < kPartyGroups; ++g)
    files.push_back({100 + g, GroupFile(g, kSetsPerGroup, blocks[0].size(),
                                        [](int set, std::uint8_t* block) {
                                          const std::vector<std::uint8_t>& b = blocks[static_cast<std::size_t>(set - 1)];
                                          std::copy(b.begin(), b.end(), block);
                                        }),
                     kLoadBuffer});
  // The ending pictures: 304 (the usual end), 397 and 398 (the other one),
  // full-screen like every picture the game shows over the whole display.
  int hue = 0;
  for (const PictureLettering& p : DemoEndingLettering())
    files.push_back({p.file, DemoPicture(p.lines, hue++), kLoadBuffer});
  // The scene banks (sound-bank rows 3, 5, 7, 9-12): one silent sample each;
  // the bank loader names the header's buffer itself.
  constexpr std::uint32_t kSceneVagBytes = 64;
  for (int header : {33, 37, 41, 83, 85, 87, 89}) {
    files.push_back({header, SyntheticVabHeader(kSceneVagBytes), 0});
    files.push_back({header + 1, SyntheticVabBody(kSceneVagBytes, 1), kLoadBuffer});
  }
  return files;
}

std::vector<PictureLettering> DemoEndingLettering() {
  std::vector<PictureLettering> out;
  for (int file : {304, 397, 398}) out.push_back({file, MiddleLetters({"THE END", "PICTURE " + std::to_string(file)})});
  return out;
}

bool DemoStoryRecord(const std::string& id, int edition, std::vector<std::uint8_t>* bytes) {
  const bool jp = edition == 2;
  if (id == "gStageLineupTypes") {
    // Every row names the demo line-up; the sprite sets are the unit types.
    const std::size_t rowBytes = 20 * 2;
    for (std::size_t at = 0; at + rowBytes <= bytes->size(); at += rowBytes)
      for (std::size_t j = 0; j < std::size(kDemoLineup); ++j) PutLe16(bytes->data() + at + 2 * j, kDemoLineup[j] & 0xffff);
    for (std::size_t row : kSceneOnlyRows)
      for (std::size_t j = std::size(kDemoLineup); j < 20 && (row + 1) * rowBytes <= bytes->size(); ++j)
        PutLe16(bytes->data() + row * rowBytes + 2 * j, static_cast<std::uint32_t>(kSceneCastTypes[j % std::size(kSceneCastTypes)]));
  } else if (id == "SceneSpriteRows") {
    // 26 ids a row: the step's number in the first, then a few cast ids
    // (the battle maps' rows take their enemies' faces there, PutDemoFaceRow).
    const std::size_t rowBytes = 26 * 2;
    for (std::size_t row = 0; (row + 1) * rowBytes <= bytes->size(); ++row)
      for (int i = 0; i < 4; ++i) PutLe16(bytes->data() + row * rowBytes + 2 * i, static_cast<std::uint32_t>(i == 0 ? row + 1 : 60 + i));
  } else if (id == "gSceneAnimSets") {
    PutSceneAnimSets(bytes);
  } else if (id == "gSceneCaptions") {
    const std::size_t width = bytes->size() / 2;
    // Each in its box: the first Japanese box holds three lines of 9
    // full-width characters, the days caption's one line of 8.
    PutText(bytes, 0, width, jp ? kssjis::FullWidth("YEAR 0\nSYNTHETIC\nISLAND") : "YEAR 0, SYNTHETIC\nDemo Island\n\"Test Site\"");
    PutText(bytes, width, width, jp ? kssjis::FullWidth("LATER ON") : "Synthetic: the days\npass by.");
  } else if (id == "gSceneSelectTitles" || id == "gSceneSelectTowns") {
    // "SCENE nn" / "TOWN nn" in full-width letters (with the visit in
    // parentheses in the Japanese town lines).
    const bool towns = id == "gSceneSelectTowns";
    const std::size_t width = 32;
    for (std::size_t i = 0; (i + 1) * width <= bytes->size(); ++i) {
      std::string text = kssjis::FullWidth((towns ? "TOWN " : "SCENE ") + std::to_string(i));
      if (towns && jp) text += "\x81\x69" + kssjis::FullWidth(std::to_string(i % 3 + 1)) + "\x81\x6a";
      PutText(bytes, i * width, width, text);
    }
  } else {
    return false;
  }
  return true;
}

}  // namespace ksdisc
