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
// Whether the card file was replaced since the directory in memory was read
// from it or written to it (LoadSaveDirectory, StoreDirectoryThenSave): a
// restore from the options overlay or another program, or another
// program's save. A screen that shows the captions reads them again.
bool SaveDirectoryOutdated();
s32 StoreSaveDirectory();

// The save screen's write of story slot `slot` (SaveToSlot) or, for -1, of
// the in-battle save (SaveInBattle). The directory written is the card's as
// it is now, read again inside the write, with the one entry this save
// makes taken from gSaveDirectory (the slot's used flag and caption, or the
// in-battle mark): whatever a restore or another save put on the card since
// the screen read it stays, each caption over its own game. The directory
// and the save reach the card file in one replacement
// (PC_CardBeginReplacement), holding the card's lock (PC_CardLock) from the
// read to the rename: the file ends with all of them or none, and a save or
// restore of another process comes wholly before or after. Afterwards
// gSaveDirectory is what the card holds: the directory written, or after a
// failure, which leaves the card's file as it was, the one read (`before`
// when even that failed).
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
