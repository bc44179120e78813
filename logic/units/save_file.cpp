/*
 * Moves game state between live globals and save blocks. A story block packs gState and the roster
 * at fixed SB_ offsets in gSaveBlock, and packing also keeps a copy of that block for the battle
 * start. An in-battle record is read from gBattleBlock into the roster, gBattleUnits and
 * gSavedMapObjects. For the file, each unit is stored as two byte ranges with 8 zero bytes between
 * them. ComposeSaveFile lays the blocks after a card header, and each block's first four bytes
 * hold a CRC-32 of the bytes after it. Slot captions show member 1's level and the frame count as
 * play time.
 */
#include "logic/units/save_file.h"

#include <zlib.h>

#include <bit>
#include <cstdio>
#include <cstring>

#include "host/lang/langpack.h"
#include "logic/units/experience.h"
#include "logic/core/game_object.h"
#include "logic/core/game_state.h"

namespace KS_EDITION_NS {

// These pointers are only read here; the blocks they point at must exist before any function below
// uses them.
u8* gSaveBlock;
u8* gBattleBlock;
u8* gSaveDirectory;

// Records are copied byte for byte into little-endian blocks.
static_assert(std::endian::native == std::endian::little);

namespace {

// Captions count levels only up to 50.
constexpr int MAX_CAPTION_LEVEL = 50;
// 216000 frames per hour is 60 times the 3600 frames per minute.
constexpr u32 FRAMES_PER_HOUR = 216000;
constexpr u32 FRAMES_PER_MINUTE = 3600;
constexpr u32 HOURS_SHOWN_MAX = 999;

// Only the low 16 bits of v are stored, low byte first.
void PutLe16(u8* p, u32 v) {
  p[0] = static_cast<u8>(v);
  p[1] = static_cast<u8>(v >> 8);
}
void PutLe32(u8* p, u32 v) {
  PutLe16(p, v);
  PutLe16(p + 2, v >> 16);
}
// The top byte is cast to u32 before its 24-bit shift, so that shift is done on an unsigned value.
u32 GetLe32(const u8* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<u32>(p[3]) << 24; }

// A made-up icon: a ring in two shades, turning between frames.
constexpr std::array<u8, SAVE_HEADER_SIZE> BuildCardHeader() {
  std::array<u8, SAVE_HEADER_SIZE> h{};
  h[0] = 'S';
  h[1] = 'C';
  h[2] = kJapanese ? 0x13 : 0x12;
  h[3] = 2;
  // Title, Shift-JIS: the game's name in full-width letters (Japanese: katakana).
  constexpr u8 kTitleUs[] = {0x82, 0x6a, 0x82, 0x64, 0x82, 0x72, 0x82, 0x73, 0x82, 0x71, 0x82, 0x74, 0x82, 0x6d, 0x82, 0x64};
  constexpr u8 kTitleJp[] = {0x83, 0x50, 0x83, 0x58, 0x83, 0x67, 0x83, 0x8b, 0x81, 0x5b, 0x83, 0x93};
  if constexpr (kJapanese) {
    for (std::size_t i = 0; i < sizeof kTitleJp; ++i) h[4 + i] = kTitleJp[i];
  } else {
    for (std::size_t i = 0; i < sizeof kTitleUs; ++i) h[4 + i] = kTitleUs[i];
  }
  // Palette: 0 clear, then shades of blue-green.
  for (int c = 1; c < 16; ++c) {
    const u32 r = static_cast<u32>(c), g = static_cast<u32>(c * 2 > 31 ? 31 : c * 2), b = 31;
    // 15-bit colour: red in bits 0..4, green in bits 5..9, blue in bits 10..14. For c = 1 that is
    // 1 | 2 << 5 | 31 << 10 = 31809, stored low byte first. Entry 0 stays zero.
    const u32 colour = r | g << 5 | b << 10;
    h[96 + 2 * c] = static_cast<u8>(colour);
    h[96 + 2 * c + 1] = static_cast<u8>(colour >> 8);
  }
  const int frames = kJapanese ? 3 : 2;
  for (int f = 0; f < frames; ++f) {
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        // Doubling and subtracting 15 puts the centre between pixels 7 and 8. Values of d from 100
        // to 225 are 5 to 7.5 pixels from the centre, which draws the ring. The shade alternates
        // in diagonal bands 4 wide that shift by one band each frame.
        const int dx = 2 * x - 15, dy = 2 * y - 15, d = dx * dx + dy * dy;
        u8 pixel = 0;
        if (d >= 100 && d <= 225) pixel = static_cast<u8>(((x + y + 4 * f) / 4) % 2 ? 15 : 8);
        // Each frame is 128 bytes of 4-bit pixels starting at offset 128, with even x in the low
        // nibble and odd x in the high nibble; the OR keeps the neighbour already written.
        const int i = 128 + 128 * f + y * 8 + x / 2;
        h[i] = static_cast<u8>(h[i] | (x % 2 ? pixel << 4 : pixel));
      }
    }
  }
  return h;
}

// A copy of the story block as it stood at the last KeepBattleStartBlock.
u8 gBattleStartBlock[STORY_BLOCK_BYTES];

}  // namespace

std::array<u8, SAVE_HEADER_SIZE> gCardHeaderImage = BuildCardHeader();
SavedMapObjects gSavedMapObjects;

SaveDirectory* DirectoryArea() { return reinterpret_cast<SaveDirectory*>(gSaveDirectory); }
BattleSaveRecord* BattleRecordArea() { return reinterpret_cast<BattleSaveRecord*>(gBattleBlock); }

u32 BlockCheckWord(const u8* block, s32 end) {
  // The CRC-32 covers bytes 4 to end - 1, which leaves out the check word it is stored in.
  return static_cast<u32>(crc32(0L, block + 4, static_cast<uInt>(end - 4)));
}
void StoreCheckWord(u8* block, s32 end) { PutLe32(block, BlockCheckWord(block, end)); }
bool CheckWordMatches(const u8* block, s32 end) { return GetLe32(block) == BlockCheckWord(block, end); }

// ---- story block -------------------------------------------------------------

void PackStoryBlock(const GameState& state, const PartyMember* roster, u8* b) {
  // All 13 records are copied, record 0 included.
  std::memcpy(b + SB_ROSTER, roster, sizeof PartyRoster);
  std::memcpy(b + SB_ITEMS, state.itemTable, sizeof state.itemTable);
  PutLe32(b + SB_FRAMES, state.frameCounter);
  PutLe32(b + SB_GOLD, static_cast<u32>(state.gold));
  b[SB_TEXT_SPEED] = state.textSpeed;
  b[SB_CAMERA_MODE] = state.cameraMode;
  b[SB_SOUND_MODE] = state.soundMode;
  b[SB_DESTINATION_SCENE] = state.destinationScene;
  b[SB_TOWN] = state.townIndex;
  b[SB_DESTINATION] = state.destination;
  b[SB_RESUME] = state.resumeState;
  b[SB_CHAPTER] = state.chapter;
  b[SB_SECTION] = state.section;
  b[SB_DEBUG] = static_cast<u8>(state.debugMode);
  // When the state is not RESUME_MOVIE, the movie byte keeps whatever the block already held.
  if (state.resumeState == RESUME_MOVIE) b[SB_MOVIE] = state.movieIdx;
}

void PackSaveData() {
  PackStoryBlock(gState, PartyRoster, gSaveBlock);
  // This runs after packing, so the kept copy matches the block just written.
  KeepBattleStartBlock();
}

void UnpackSaveData() {
  const u8* b = gSaveBlock;
  std::memcpy(PartyRoster, b + SB_ROSTER, sizeof PartyRoster);
  std::memcpy(gState.itemTable, b + SB_ITEMS, sizeof gState.itemTable);
  gState.frameCounter = GetLe32(b + SB_FRAMES);
  gState.gold = static_cast<s32>(GetLe32(b + SB_GOLD));
  gState.textSpeed = b[SB_TEXT_SPEED];
  gState.cameraMode = b[SB_CAMERA_MODE];
  gState.soundMode = b[SB_SOUND_MODE];
  gState.destinationScene = b[SB_DESTINATION_SCENE];
  gState.townIndex = b[SB_TOWN];
  gState.destination = b[SB_DESTINATION];
  gState.resumeState = b[SB_RESUME];
  gState.chapter = b[SB_CHAPTER];
  gState.section = b[SB_SECTION];
  gState.debugMode = b[SB_DEBUG];
  // A movie byte above LAST_MOVIE leaves movieIdx unchanged.
  if (gState.resumeState == RESUME_MOVIE && b[SB_MOVIE] <= LAST_MOVIE) gState.movieIdx = b[SB_MOVIE];
}

const u8* BattleStartBlock() { return gBattleStartBlock; }
void KeepBattleStartBlock() { std::memcpy(gBattleStartBlock, gSaveBlock, sizeof gBattleStartBlock); }

// ---- in-battle save ----------------------------------------------------------

void UnpackBattleBlock() {
  // The roster and units go straight into the live globals; the rest is kept in gSavedMapObjects.
  const BattleSaveRecord* r = BattleRecordArea();
  std::memcpy(PartyRoster, r->roster, sizeof PartyRoster);
  std::memcpy(gBattleUnits, r->units, sizeof gBattleUnits);
  const BattleSaveTail& t = r->tail;
  SavedMapObjects& s = gSavedMapObjects;
  std::memcpy(s.chests, t.chests, sizeof s.chests);
  std::memcpy(s.boxes, t.boxes, sizeof s.boxes);
  std::memcpy(s.blocks, t.blocks, sizeof s.blocks);
  CopyStoryProgress(s, t);
  s.turnNumber = static_cast<u16>(t.turnNumber);
  s.mapNum = t.mapNum;
  std::memcpy(s.itemStore, t.itemStore, sizeof s.itemStore);
  s.gold = static_cast<u32>(t.gold);
  s.battleZoom = t.battleZoom;
  s.lastMemberId = t.lastMemberId;
  s.soundMode = t.soundMode;
  s.cameraMode = t.cameraMode;
  s.textSpeed = t.textSpeed;
  std::memcpy(s.defeatTally, t.defeatTally, sizeof s.defeatTally);
  std::memcpy(s.battleTable, t.battleTable, sizeof s.battleTable);
  s.cursorColumn = t.cursorColumn;
  s.cursorRow = t.cursorRow;
  s.cameraPitch = static_cast<u32>(static_cast<s32>(t.cameraPitch));
  s.cameraYaw = static_cast<u32>(static_cast<s32>(t.cameraYaw));
  s.debugMode = t.debugMode;
}

void EncodeBattleBlock(const BattleSaveRecord& record, u8* block) {
  const u8* src = reinterpret_cast<const u8*>(&record);
  // The first four bytes are skipped here because they are the check word's place, which
  // StoreCheckWord fills later.
  std::memcpy(block + 4, src + 4, offsetof(BattleSaveRecord, units) - 4);
  for (int k = 0; k < BATTLE_UNIT_COUNT; ++k) {
    const u8* unit = reinterpret_cast<const u8*>(&record.units[k]);
    u8* packed = block + offsetof(BattleSaveRecord, units) + UNIT_PACKED_SIZE * k;
    // Only the head bytes and the bytes from UNIT_STORED_FROM to UNIT_STORED_END are stored, with
    // 8 zero bytes between them. Every other unit byte is dropped.
    std::memcpy(packed, unit, UNIT_STORED_HEAD);
    std::memset(packed + UNIT_STORED_HEAD, 0, 8);
    std::memcpy(packed + UNIT_STORED_HEAD + 8, unit + UNIT_STORED_FROM, UNIT_STORED_END - UNIT_STORED_FROM);
  }
  std::memcpy(block + 5248, &record.tail, sizeof record.tail);
  // The bytes from the covered length to the written length are zeroed and lie outside the check
  // word.
  std::memset(block + BATTLE_BLOCK_COVERED, 0, BATTLE_BLOCK_WRITE - BATTLE_BLOCK_COVERED);
}

void DecodeBattleBlock(const u8* block, BattleSaveRecord* record) {
  // Zeroing first makes the unit bytes that the block does not hold read back as 0.
  std::memset(static_cast<void*>(record), 0, sizeof *record);
  u8* dst = reinterpret_cast<u8*>(record);
  // Unlike the encoder, this copies from byte 0, so the record takes the block's check word.
  std::memcpy(dst, block, offsetof(BattleSaveRecord, units));
  for (int k = 0; k < BATTLE_UNIT_COUNT; ++k) {
    u8* unit = reinterpret_cast<u8*>(&record->units[k]);
    const u8* packed = block + offsetof(BattleSaveRecord, units) + UNIT_PACKED_SIZE * k;
    std::memcpy(unit, packed, UNIT_STORED_HEAD);
    std::memcpy(unit + UNIT_STORED_FROM, packed + UNIT_STORED_HEAD + 8, UNIT_STORED_END - UNIT_STORED_FROM);
  }
  std::memcpy(&record->tail, block + 5248, sizeof record->tail);
}

std::vector<u8> ComposeSaveFile(const SaveDirectory* directory, const u8* const slots[BATTLE_SLOT + 1],
                                const BattleSaveRecord* battle) {
  // Game offsets count from the end of this header, and each block is placed at offset plus
  // SAVE_HEADER_SIZE.
  std::vector<u8> file(gCardHeaderImage.begin(), gCardHeaderImage.end());
  auto put = [&](s32 gameOffset, s32 length, s32 covered, auto fill) {
    const std::size_t at = static_cast<std::size_t>(gameOffset + SAVE_HEADER_SIZE);
    // The file grows with zeros to reach each block, so blocks can be placed in any order of
    // offsets. A null slot or section leaves its region zero, or leaves it out if nothing follows
    // it.
    if (file.size() < at + static_cast<std::size_t>(length)) file.resize(at + static_cast<std::size_t>(length), 0);
    u8* block = file.data() + at;
    std::memset(block, 0, static_cast<std::size_t>(length));
    fill(block);
    StoreCheckWord(block, covered);
  };
  if (directory)
    put(DIRECTORY_OFFSET, DIRECTORY_WRITE, DIRECTORY_BYTES, [&](u8* b) { std::memcpy(b, directory, DIRECTORY_BYTES); });
  for (int s = 0; s <= BATTLE_SLOT; ++s)
    if (slots[s])
      put(SlotOffset(s), STORY_BLOCK_WRITE, STORY_BLOCK_BYTES, [&](u8* b) { std::memcpy(b, slots[s], STORY_BLOCK_BYTES); });
  if (battle)
    put(BATTLE_BLOCK_OFFSET, BATTLE_BLOCK_WRITE, BATTLE_BLOCK_COVERED, [&](u8* b) { EncodeBattleBlock(*battle, b); });
  return file;
}

// ---- captions ----------------------------------------------------------------

int CaptionLevel(const BigNumber& experience) {
  int level = 0;
  // The loop stops at the first row greater than the experience. For example, 3000 passes rows
  // 0..4 (row 4 is 2048) and stops at row 5 (4096), giving level 5 as the header's rule gives.
  while (level < MAX_CAPTION_LEVEL && level < EXPERIENCE_ROWS &&
         CompareBigNumber(&ExperienceTable[level], &experience) != 0)
    ++level;
  return level;
}

void BuildSlotCaption(char* out, u8 chapter, u8 section, int level, u32 frames) {
  // The limit is 215,999,999 frames. Any count above it shows as 999 hours; any count at or below
  // it already divides to 999 or less.
  const u32 hours = frames > FRAMES_PER_HOUR * 1000 - 1 ? HOURS_SHOWN_MAX : frames / FRAMES_PER_HOUR;
  // Minutes within the hour: 250000 frames gives 69 - 60 = 9, shown as 1:09. The uncapped hour
  // count keeps this in 0..59 even when the hours are capped.
  const u32 minutes = frames / FRAMES_PER_MINUTE - 60 * (frames / FRAMES_PER_HOUR);
  // The level is kept to 0..99 so it fits two digit places.
  if (level < 0) level = 0;
  if (level > 99) level = 99;
  std::memset(out, 0, CAPTION_SIZE);
  if constexpr (kJapanese) {
    // Fourteen full-width characters.
    auto put = [&](int pos, u8 hi, u8 lo) {
      out[2 * pos] = static_cast<char>(hi);
      out[2 * pos + 1] = static_cast<char>(lo);
    };
    auto digit = [&](int pos, u32 d) { put(pos, 0x82, static_cast<u8>(0x4F + d)); };
    // Every position is filled first, so positions left unwritten (4, and 8 or 9 for fewer hours)
    // keep this pair.
    for (int i = 0; i < 14; ++i) put(i, 0x81, 0x40);
    digit(0, chapter & 15u);
    put(1, 0x8F, 0xCD);
    digit(2, section & 15u);
    put(3, 0x90, 0xDF);
    put(5, 0x82, 0x6B);
    if (level >= 10) {
      digit(6, static_cast<u32>(level) / 10);
      digit(7, static_cast<u32>(level) % 10);
    } else {
      digit(6, static_cast<u32>(level));
    }
    // The hundreds and tens places are written only when needed, so small hour counts keep the
    // filler there.
    if (hours >= 100) digit(8, hours / 100);
    if (hours >= 10) digit(9, hours / 10 % 10);
    digit(10, hours % 10);
    put(11, 0x81, 0x46);
    digit(12, minutes / 10);
    digit(13, minutes % 10);
  } else {
    // "Chap. c Sct. s  Lnn hhh:mm", 26 characters. The digit fields are
    // single characters, so only the low four bits of chapter and section show.
    std::snprintf(out, CAPTION_SIZE, "Chap. %c Sct. %c  L%-2d %3u:%02u", '0' + (chapter & 15), '0' + (section & 15),
                  level, hours, minutes);
  }
}

void CaptionOfBlock(const u8* block, char* out) {
  BigNumber experience;
  // Record 1 begins one PartyMember into the roster, after record 0, so this reads member 1's
  // experience. memcpy makes the read independent of alignment.
  std::memcpy(&experience, block + SB_ROSTER + sizeof(PartyMember) + offsetof(PartyMember, experience),
              sizeof experience);
  BuildSlotCaption(out, block[SB_CHAPTER], block[SB_SECTION], CaptionLevel(experience), GetLe32(block + SB_FRAMES));
}

void SaveSlotCaption(int slot) {
  if (slot < 0 || slot >= STORY_SLOTS) return;
  BuildSlotCaption(DirectoryArea()->captions[slot], gState.chapter, gState.section,
                   CaptionLevel(PartyRoster[1].experience), gState.frameCounter);
}

void ResetSaveSlots() { BlankSaveDirectory(DirectoryArea()); }

void BlankSaveDirectory(SaveDirectory* d) {
  // Only the slot flags, the battle flag and the captions are reset.
  std::memset(d->slotUsed, 0, sizeof d->slotUsed);
  d->inBattle = 0;
  for (auto& caption : d->captions) {
    std::memset(caption, 0, sizeof caption);
    // The blank text is copied without its terminator; the memset above leaves the rest of the
    // caption zero.
    std::memcpy(caption, kBlankCaption, std::strlen(kBlankCaption));
  }
}

const char* FormatSlotCaption(const char* text) {
  if constexpr (kJapanese) return text;
  // Text that is not a caption is translated whole.
  if (std::strncmp(text, "Chap.", 5) != 0) return PC_LangLiteral(text);
  const char* chap = PC_LangLiteral("Chap.");
  const char* sct = PC_LangLiteral("Sct.");
  const char* lvl = PC_LangLiteral("L");
  // When all three labels come back untranslated, the caption is returned unchanged.
  if (std::strcmp(chap, "Chap.") == 0 && std::strcmp(sct, "Sct.") == 0 && std::strcmp(lvl, "L") == 0) return text;

  // The caption's fields by position; a caption shorter than its template
  // contributes what it has.
  const std::size_t len = strnlen(text, CAPTION_SIZE - 1);
  auto at = [&](std::size_t i) { return i < len ? text[i] : ' '; };
  // The result is a static buffer, so each call overwrites the text the previous call returned.
  static char out[CAPTION_SIZE];
  std::size_t n = 0;
  auto append = [&](const char* s, std::size_t limit) {
    while (*s && n < limit) out[n++] = *s++;
  };
  // appendChar never writes past CAPTION_SIZE - 1, which keeps a place for the terminator.
  auto appendChar = [&](char c) {
    if (n < CAPTION_SIZE - 1) out[n++] = c;
  };
  append(chap, 30);
  appendChar(' ');
  appendChar(at(6));
  appendChar(' ');
  append(sct, 33);
  appendChar(' ');
  appendChar(at(13));
  appendChar(' ');
  append(lvl, 35);
  appendChar(at(17));
  // The level is written left-justified, so a one-digit level has a space at 18, and only a digit
  // there is copied.
  if (at(18) >= '0' && at(18) <= '9') appendChar(at(18));
  appendChar(' ');
  appendChar(' ');
  for (std::size_t i = 20; i < len; ++i) appendChar(text[i]);
  out[n] = '\0';
  return out;
}

void StoreUnitInRoster(const BattleUnit* unit) {
  // Ids above 12 are rejected. Presence, path and class changes stay as they were; equipment and
  // items are narrowed to bytes.
  if (!unit || unit->characterId > PARTY_MEMBER_COUNT) return;
  PartyMember& m = PartyRoster[unit->characterId];
  for (int i = 0; i < 3; ++i) m.equipment[i] = static_cast<u8>(unit->equipment[i]);
  for (int i = 0; i < 2; ++i) m.carriedItems[i] = static_cast<u8>(unit->carriedItems[i]);
  m.experience = unit->experience;
  for (int i = 0; i < 4; ++i) m.growth[i] = unit->growth[i];
}

}  // namespace KS_EDITION_NS
