#include "logic/saves/card_layer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "host/start/card.h"
#include "host/start/kernel.h"
#include "logic/render/graphics_loads.h"
#include "logic/core/disc_loader.h"
#include "logic/core/game_state.h"
#include "logic/core/ui_textures.h"
#include "logic/saves/battle_save.h"
#include "logic/saves/save_areas.h"
#include "logic/sound/sound_driver.h"

namespace KS_EDITION_NS {

s16 cardError;
s16 lastCardEvent;

namespace {

constexpr int kSoftware = 0, kHardware = 1;
constexpr s32 kEventSpecs[4] = {kEventIoEnd, kEventError, kEventTimeout, kEventNewCard};
constexpr int kIoEnd = 0, kError = 1, kTimeout = 2, kNewCard = 3;
// Events of this system fire at once; a check that sees none after this many
// polls counts as a time-out instead of waiting for ever.
constexpr int kMaxPolls = 1000;
constexpr s32 kCardBlocks = 15;
constexpr s32 kCreateTwoBlocks = kCardSaveBlocks << 16 | kCardCreate;

s32 gCardEvents[2][4] = {{-1, -1, -1, -1}, {-1, -1, -1, -1}};
// The card file the directory in memory was last read from or written to.
PC_CardStamp gDirectoryStamp;

u8* BlockBuffer() { return gWorkBuffer + CARD_BLOCK_BUFFER_AT; }
u8* ReadBackBuffer() { return gWorkBuffer + CARD_READBACK_AT; }
u8* SlotBuffer() { return gWorkBuffer + CARD_SLOT_BUFFER_AT; }

void ConsumeEvents(int cls) {
  for (s32 id : gCardEvents[cls]) TestEvent(id);
}

int WaitFirstEvent(int cls) {
  for (int poll = 0; poll < kMaxPolls; ++poll)
    for (int i = 0; i < 4; ++i)
      if (TestEvent(gCardEvents[cls][i])) return i;
  return kTimeout;
}

s32 Verdict(s16 event, s16 error) {
  lastCardEvent = event;
  cardError = error;
  return error;
}

// Whether the save file is there to read. A file that is there but cannot
// be read is neither: taking it for a missing one would have the next write
// start a new file over the player's saves.
enum class FileState { Readable, Missing, Unreadable };

FileState SaveFileState() {
  const s32 h = CardOpen(kSaveFileName, kCardRead);
  if (h >= 0) return CardClose(h) == 0 ? FileState::Readable : FileState::Unreadable;
  return PC_CardFileMissing(kSaveFileName) ? FileState::Missing : FileState::Unreadable;
}

// The block reads: zeroed buffer, the region, its check word. `length` is the
// region's write length, `covered` the end of the check word's range.
s32 ReadBlock(s32 gameOffset, s32 length, s32 covered, bool fileMayBeMissing) {
  if (fileMayBeMissing && WaitCardEvent() == CARD_READY) {
    const FileState state = SaveFileState();
    if (state == FileState::Missing) return CARD_NO_FILE;
    if (state == FileState::Unreadable) return CARD_ERROR;
  }
  std::memset(BlockBuffer(), 0, static_cast<std::size_t>(length));
  const s32 verdict = WaitCardEvent();
  if (verdict != CARD_READY) return verdict;
  if (ReadCardFile(kSaveFileName, BlockBuffer(), length, gameOffset) != CARD_OK) return CARD_ERROR;
  return CheckWordMatches(BlockBuffer(), covered) ? CARD_OK : CARD_BAD_CHECK;
}

// The block writes: the file first (header only) when it is missing, then
// the block with its check word, verified by reading it back.
s32 PrepareWrite(s32 length) {
  if (WaitCardEvent() == CARD_READY) {
    const FileState state = SaveFileState();
    if (state == FileState::Unreadable) return CARD_ERROR;
    if (state == FileState::Missing) {
      const s32 created = CreateSaveFile(kSaveFileName, gCardHeaderImage.data());
      if (created != CARD_OK) return created;
    }
  }
  std::memset(BlockBuffer(), 0, static_cast<std::size_t>(length));
  return CARD_OK;
}

s32 FinishWrite(s32 gameOffset, s32 length, s32 covered) {
  StoreCheckWord(BlockBuffer(), covered);
  const s32 verdict = WaitCardEvent();
  if (verdict != CARD_READY) return verdict;
  return WriteCardFile(kSaveFileName, BlockBuffer(), length, gameOffset);
}

// Blocks a file takes on the card. The Japanese edition reads the count from
// the file's header (byte 3); a header too short to hold it counts none.
s32 FileBlocks(const CardDirEntry& entry) {
  if constexpr (kJapanese) {
    char name[32];
    std::snprintf(name, sizeof name, "bu00:%s", entry.name);
    const s32 h = CardOpen(name, kCardRead);
    if (h < 0) return CARD_ERROR;
    u8 head[128] = {};
    const s32 got = CardRead(h, head, sizeof head);
    CardClose(h);
    if (got < 0) return CARD_ERROR;
    return got > 3 ? head[3] : 0;
  } else {
    return entry.size > 0 ? entry.size / kCardBlockBytes : 0;
  }
}

}  // namespace

void OpenCardEvents() {
  for (int cls = 0; cls < 2; ++cls)
    for (int i = 0; i < 4; ++i)
      gCardEvents[cls][i] = OpenEvent(cls == kSoftware ? kEventClassSwCard : kEventClassHwCard, kEventSpecs[i], 0x2000,
                                      nullptr);
  InitCARD(1);
  StartCARD();
  _bu_init();
  cardError = 0;
  lastCardEvent = 0;
  for (auto& cls : gCardEvents)
    for (s32 id : cls) EnableEvent(id);
}

s32 WaitCardEvent() {
  ConsumeEvents(kSoftware);
  _card_info(0);
  const int a = WaitFirstEvent(kSoftware);
  if (a == kNewCard || (a == kIoEnd && lastCardEvent == kTimeout)) {
    ConsumeEvents(kHardware);
    _card_clear(0);
    WaitFirstEvent(kHardware);
    if (cardError != 0 && lastCardEvent == a) return cardError;
  } else {
    if (cardError != 0 && lastCardEvent == a) return cardError;
    if (a == kError) return Verdict(kError, CARD_ERROR);
    if (a == kTimeout) return Verdict(kTimeout, CARD_NONE);
  }
  ConsumeEvents(kSoftware);
  _card_load(0);
  switch (WaitFirstEvent(kSoftware)) {
    case kTimeout: return Verdict(kTimeout, CARD_NONE);
    case kNewCard: return Verdict(kIoEnd, CARD_NEW);
    case kError: return Verdict(kError, CARD_ERROR);
    default: return Verdict(kIoEnd, CARD_READY);
  }
}

s32 FormatCard() {
  cardError = 0;
  return CardFormat("bu00:") != 0 ? 0 : 1;
}

s32 CountFreeBlocks() {
  const s32 verdict = WaitCardEvent();
  if (verdict != CARD_READY) return verdict;
  CardDirEntry entry{};
  s64 used = 0;
  for (CardDirEntry* e = firstfile("bu00:*", &entry); e; e = nextfile(e)) {
    const s32 blocks = FileBlocks(*e);
    if (blocks < 0) {
      while (nextfile(e)) {
      }
      return blocks;
    }
    used += blocks;
  }
  return static_cast<s32>(std::clamp<s64>(kCardBlocks - used, 0, kCardBlocks));
}

s32 ReadCardFile(const char* name, void* buffer, s32 length, s32 gameOffset) {
  const s32 h = CardOpen(name, kCardRead);
  if (h < 0) return CARD_ERROR;
  const s32 at = gameOffset + SAVE_HEADER_SIZE;
  bool ok = CardSeek(h, at, 0) == at && CardRead(h, buffer, length) >= 0;
  if (CardClose(h) != 0) ok = false;  // a file that fails even to close is not trusted
  return ok ? CARD_OK : CARD_ERROR;
}

s32 WriteCardFile(const char* name, const void* data, s32 length, s32 gameOffset) {
  const s32 h = CardOpen(name, kCardWrite);
  if (h < 0) return CARD_ERROR;
  const s32 at = gameOffset + SAVE_HEADER_SIZE;
  bool ok = CardSeek(h, at, 0) == at && CardWrite(h, data, length) == length;
  // The file is replaced only at the close; a failed close keeps the old one.
  if (CardClose(h) != 0) ok = false;
  if (!ok) return CARD_ERROR;
  const s32 verdict = WaitCardEvent();
  if (verdict != CARD_READY) return verdict;
  std::memset(ReadBackBuffer(), 0, static_cast<std::size_t>(length));
  if (ReadCardFile(name, ReadBackBuffer(), length, gameOffset) != CARD_OK) return CARD_ERROR;
  return std::memcmp(ReadBackBuffer(), data, static_cast<std::size_t>(length)) == 0 ? CARD_OK : CARD_ERROR;
}

s32 CreateSaveFile(const char* name, const u8* header) {
  const s32 verdict = WaitCardEvent();
  if (verdict != CARD_READY) return verdict;
  const s32 free = CountFreeBlocks();
  if (free < 0) return free;
  if (free < 2) return CARD_FULL;
  s32 h = CardOpen(name, kCreateTwoBlocks);
  if (h < 0) return CARD_ERROR;
  bool ok = CardWrite(h, header, SAVE_HEADER_SIZE) == SAVE_HEADER_SIZE;
  if (CardClose(h) != 0 || !ok) return CARD_ERROR;
  h = CardOpen(name, kCardRead);
  if (h < 0) return CARD_ERROR;
  std::memset(ReadBackBuffer(), 0, SAVE_HEADER_SIZE);
  ok = CardRead(h, ReadBackBuffer(), SAVE_HEADER_SIZE) == SAVE_HEADER_SIZE;
  CardClose(h);
  return ok && std::memcmp(ReadBackBuffer(), header, SAVE_HEADER_SIZE) == 0 ? CARD_OK : CARD_ERROR;
}

s32 ReadSaveDirectory(SaveDirectory* destination) {
  const s32 r = ReadBlock(DIRECTORY_OFFSET, DIRECTORY_WRITE, DIRECTORY_BYTES, true);
  if (r == CARD_OK) std::memcpy(destination, BlockBuffer(), DIRECTORY_BYTES);
  return r;
}

s32 WriteSaveDirectory(const SaveDirectory* source) {
  const s32 r = PrepareWrite(DIRECTORY_WRITE);
  if (r != CARD_OK) return r;
  std::memcpy(BlockBuffer(), source, DIRECTORY_BYTES);
  return FinishWrite(DIRECTORY_OFFSET, DIRECTORY_WRITE, DIRECTORY_BYTES);
}

s32 ReadSaveSlot(int slot, u8* destination) {
  if (slot < 0 || slot > BATTLE_SLOT) return CARD_ERROR;
  const s32 r = ReadBlock(SlotOffset(slot), STORY_BLOCK_WRITE, STORY_BLOCK_BYTES, true);
  if (r == CARD_OK) std::memcpy(destination, BlockBuffer(), STORY_BLOCK_BYTES);
  return r;
}

s32 WriteSaveSlot(int slot, const u8* source) {
  if (slot < 0 || slot > BATTLE_SLOT) return CARD_ERROR;
  const s32 r = PrepareWrite(STORY_BLOCK_WRITE);
  if (r != CARD_OK) return r;
  std::memcpy(BlockBuffer(), source, STORY_BLOCK_BYTES);
  return FinishWrite(SlotOffset(slot), STORY_BLOCK_WRITE, STORY_BLOCK_BYTES);
}

s32 ReadBattleBlock(BattleSaveRecord* destination) {
  const s32 r = ReadBlock(BATTLE_BLOCK_OFFSET, BATTLE_BLOCK_WRITE, BATTLE_BLOCK_COVERED, false);
  if (r == CARD_OK) DecodeBattleBlock(BlockBuffer(), destination);
  return r;
}

s32 WriteBattleBlock(const BattleSaveRecord* source) {
  const s32 r = PrepareWrite(BATTLE_BLOCK_WRITE);
  if (r != CARD_OK) return r;
  EncodeBattleBlock(*source, BlockBuffer());
  return FinishWrite(BATTLE_BLOCK_OFFSET, BATTLE_BLOCK_WRITE, BATTLE_BLOCK_COVERED);
}

namespace {

// The card's directory into `d`. A directory whose check word fails must not
// hide the saves: every slot whose own check passes is listed again with a
// caption made from its contents (said), and the result is 0.
s32 ReadCardDirectory(SaveDirectory* d) {
  const s32 r = ReadSaveDirectory(d);
  if (r != CARD_BAD_CHECK) return r;
  BlankSaveDirectory(d);
  int found = 0;
  for (int slot = 0; slot < STORY_SLOTS; ++slot) {
    if (ReadSaveSlot(slot, SlotBuffer()) != CARD_OK) continue;
    d->slotUsed[slot] = 1;
    CaptionOfBlock(SlotBuffer(), d->captions[slot]);
    ++found;
  }
  // The battle block's check alone: the record in memory may be the one a
  // save is about to pack.
  if (ReadSaveSlot(BATTLE_SLOT, SlotBuffer()) == CARD_OK &&
      ReadBlock(BATTLE_BLOCK_OFFSET, BATTLE_BLOCK_WRITE, BATTLE_BLOCK_COVERED, false) == CARD_OK) {
    d->inBattle = 1;
    ++found;
  }
  std::fprintf(stderr, "PC_Card: the save directory was damaged; rebuilt it from %d intact save%s\n", found,
               found == 1 ? "" : "s");
  return CARD_OK;
}

// The entry a save changes, from `from` into `to`: story slot `slot`'s used
// flag and caption, or for -1 the in-battle mark.
void TakeSavedEntry(int slot, const SaveDirectory& from, SaveDirectory* to) {
  if (slot < 0) {
    to->inBattle = from.inBattle;
    return;
  }
  to->slotUsed[slot] = from.slotUsed[slot];
  std::memcpy(to->captions[slot], from.captions[slot], sizeof to->captions[slot]);
}

}  // namespace

s32 LoadSaveDirectory() {
  // Taken first: a file replaced during the read is seen as changed.
  gDirectoryStamp = PC_CardFileStamp(kSaveFileName);
  return ReadCardDirectory(DirectoryArea());
}

bool SaveDirectoryOutdated() { return !(PC_CardFileStamp(kSaveFileName) == gDirectoryStamp); }

s32 StoreSaveDirectory() { return WriteSaveDirectory(DirectoryArea()); }

s32 StoreDirectoryThenSave(int slot, const SaveDirectory& before) {
  if (slot >= STORY_SLOTS) return CARD_ERROR;
  // The card's lock from the directory's read to the stamp of the file
  // written: no other process's save or restore comes in between.
  const int lock = PC_CardLock();
  // The directory and the save reach the card file together, in one
  // replacement: a crash or a failure anywhere leaves the old file whole or
  // the new one, never a caption over another game.
  PC_CardBeginReplacement(kSaveFileName);
  // Every entry but the one this save makes as the card holds it now: what
  // a restore or another save put there since the screen read the directory
  // stays, each caption over its own game.
  SaveDirectory card;
  s32 r = ReadCardDirectory(&card);
  if (r == CARD_NO_FILE) {
    BlankSaveDirectory(&card);
    r = CARD_OK;
  }
  const bool read = r == CARD_OK;
  if (read) {
    SaveDirectory saved = card;
    TakeSavedEntry(slot, *DirectoryArea(), &saved);
    std::memcpy(DirectoryArea(), &saved, sizeof saved);
    r = StoreSaveDirectory();
  }
  if (r == CARD_OK) r = slot >= 0 ? SaveToSlot(slot) : SaveInBattle();
  if (PC_CardEndReplacement(r == CARD_OK ? 1 : 0) != 0 && r == CARD_OK) r = CARD_ERROR;
  // A failed save left the card's file as it was: the directory in memory
  // is the card's again.
  if (r != CARD_OK) std::memcpy(DirectoryArea(), read ? &card : &before, sizeof before);
  if (r == CARD_OK || read) gDirectoryStamp = PC_CardFileStamp(kSaveFileName);
  PC_CardUnlock(lock);
  return r;
}

s32 SaveToSlot(int slot) {
  if (slot < 0 || slot >= STORY_SLOTS) return CARD_ERROR;
  PackSaveData();
  return WriteSaveSlot(slot, gSaveBlock);
}

s32 SaveInBattle() {
  gState.resumeState = 0;
  const s32 r = WriteSaveSlot(BATTLE_SLOT, BattleStartBlock());
  if (r != CARD_OK) return r;
  PackBattleBlock();
  return WriteBattleBlock(BattleRecordArea());
}

s32 LoadFromSlot(int slot) {
  if (slot < 0 || slot >= STORY_SLOTS) return CARD_ERROR;
  const s32 r = ReadSaveSlot(slot, SlotBuffer());
  if (r != CARD_OK) return r;
  std::memcpy(gSaveBlock, SlotBuffer(), STORY_BLOCK_BYTES);
  KeepBattleStartBlock();
  SaveUiTextures();
  ResumeSavedGame();
  return CARD_OK;
}

s32 LoadBattleSave() {
  s32 r = ReadSaveSlot(BATTLE_SLOT, SlotBuffer());
  if (r != CARD_OK) return r;
  r = ReadBattleBlock(BattleRecordArea());
  if (r != CARD_OK) return r;
  std::memcpy(gSaveBlock, SlotBuffer(), STORY_BLOCK_BYTES);
  KeepBattleStartBlock();
  UnpackBattleBlock();
  gState.primary = 23;
  gState.secondary = gState.state3 = gState.state4 = 0;
  return CARD_OK;
}

void ResumeSavedGame() {
  UnpackSaveData();
  IssueSoundCommand(gState.soundMode == 0 ? 2 : 1);
  switch (gState.resumeState) {
    case 0: gState.primary = 31; break;
    case 1: gState.primary = 10; break;
    case 2:
      ClearUnitSpriteSlots();
      LoadUnitSprites();
      gState.primary = 6;
      break;
    case 3: gState.primary = 7; break;
    default: break;
  }
  gState.secondary = gState.state3 = gState.state4 = 0;
}

}  // namespace KS_EDITION_NS
