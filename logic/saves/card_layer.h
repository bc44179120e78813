// The game's card layer: checks the memory card and reads and writes the save
// file's blocks through the console card interface. Every call is
// synchronous; the screens call it from one step of their step machines.
//
// Results: 0 success, 1 no save file, 2 check word mismatch, -1 card ready
// (WaitCardEvent only), -2 card or file error, -3 no card, -4 new or
// unformatted card, -5 no room for the file.
#pragma once

#include "base/edition.h"
#include "base/types.h"
#include "logic/units/save_file.h"

namespace KS_EDITION_NS {

inline constexpr s32 CARD_OK = 0;
inline constexpr s32 CARD_NO_FILE = 1;
inline constexpr s32 CARD_BAD_CHECK = 2;
inline constexpr s32 CARD_READY = -1;
inline constexpr s32 CARD_ERROR = -2;
inline constexpr s32 CARD_NONE = -3;
inline constexpr s32 CARD_NEW = -4;
inline constexpr s32 CARD_FULL = -5;

// The last verdict of WaitCardEvent (0 none yet) and the event class that
// ended the last check (0 I/O end, 1 error, 2 time-out).
extern s16 cardError;
extern s16 lastCardEvent;

// Opens and enables the eight card events and starts the card interface;
// called once by the graphics start-up.
void OpenCardEvents();
s32 WaitCardEvent();
// 0 formatted, 1 failed.
s32 FormatCard();
// Free blocks 0..15, or a WaitCardEvent verdict.
s32 CountFreeBlocks();

// Raw file access at a game offset (after the header).
s32 ReadCardFile(const char* name, void* buffer, s32 length, s32 gameOffset);
s32 WriteCardFile(const char* name, const void* data, s32 length, s32 gameOffset);
s32 CreateSaveFile(const char* name, const u8* header);

// The blocks. A read leaves its destination untouched unless it returns 0.
s32 ReadSaveDirectory(SaveDirectory* destination);
s32 WriteSaveDirectory(const SaveDirectory* source);
s32 ReadSaveSlot(int slot, u8* destination);        // slot 0..3
s32 WriteSaveSlot(int slot, const u8* source);
s32 ReadBattleBlock(BattleSaveRecord* destination);
s32 WriteBattleBlock(const BattleSaveRecord* source);

// gSaveDirectory from the card. A directory whose check word fails is rebuilt
// from the slots that pass their own (result 0); a missing file is 1.
s32 LoadSaveDirectory();
s32 StoreSaveDirectory();

// The save screen's write: the directory in memory, then story slot `slot`
// (SaveToSlot) or, for -1, the in-battle save (SaveInBattle), both reaching
// the card file in one replacement (PC_CardBeginReplacement): the file ends
// with all of them or none. A failure leaves the card's file as it was and
// puts `before` (the directory as the card has it) back in memory.
s32 StoreDirectoryThenSave(int slot, const SaveDirectory& before);

// PackSaveData, then slot 0..2 from gSaveBlock.
s32 SaveToSlot(int slot);
// Slot 3 from the block of the battle's start, then the packed battle.
s32 SaveInBattle();
// Reads slot 0..2 and resumes the game from it.
s32 LoadFromSlot(int slot);
// Reads slot 3 and the battle block; only when both pass does it fill
// gSaveBlock and the battle, then enter state 23.
s32 LoadBattleSave();
// After gSaveBlock was loaded: the state back and on to where the save was made.
void ResumeSavedGame();

}  // namespace KS_EDITION_NS
