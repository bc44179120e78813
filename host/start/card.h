// Memory-card files: every "bu00:" file is a host file of the same name in
// the save folder (`saves`, or `saves_tactical` in Tactical Mode).
#pragma once

#include "base/edition.h"
#include "base/types.h"

namespace KS_EDITION_NS {

// The edition's save file.
inline constexpr const char* kSaveFileName = kJapanese ? "bu00:BISLPM-99214KS" : "bu00:BASLUS-93120KS";

// CardOpen flags: bit 2 create, else bit 1 write, else read; the upper 16 bits
// carry a block count that is ignored.
inline constexpr s32 kCardRead = 1;
inline constexpr s32 kCardWrite = 2;
inline constexpr s32 kCardCreate = 4;
inline constexpr s32 kCardHandles = 8;

// A card block, and the most a card file of this game holds: its one file,
// the save, is made with two blocks. A larger file at a card file's name is
// no card file: the card refuses to copy it for a write, and the save
// backups neither make, list nor restore one.
inline constexpr s32 kCardBlockBytes = 8192;
inline constexpr s32 kCardSaveBlocks = 2;
inline constexpr s32 kCardFileLimit = kCardSaveBlocks * kCardBlockBytes;

// What firstfile and nextfile fill in; the game reads `size`.
struct CardDirEntry {
  char name[20];  // at most 19 characters
  u32 attr;       // written as 0
  s32 size;       // bytes
  CardDirEntry* next;  // written as null
  u32 head;            // written as 0
  u8 reserved[4];      // not written
};

// The save folder for the current Tactical Mode (resolved again when it changes).
const char* PC_ResolveSaveDir();
const char* PC_CardSaveDir();
// Holding (1) keeps every card access in the folder of the Tactical Mode in
// force when the hold began, whatever the mode does meanwhile; 0 lets the
// folder follow the mode again.
void PC_HoldSaveDir(int hold);
// 0 when the folder exists afterwards, else -1.
int PC_MakeDirectory(const char* path);

s32 InitCARD(s32 value);
s32 StartCARD();
void _bu_init();
s32 _card_info(s32 channel);
s32 _card_load(s32 channel);
s32 _card_clear(s32 channel);
s32 CardFormat(const char* name);

// 1 when the card file is certainly not there (so it may be created); 0 when
// it is there, or when that cannot be told.
int PC_CardFileMissing(const char* name);

// A handle 0..7, or -1 (after firing the I/O-end event, except when all
// handles are in use). A file is created or written only in a save folder
// that is a folder itself, not a link, through a new temporary file that is
// refused when anything but a plain file of ours holds its name; a file to
// be written is copied first only when it holds at most kCardFileLimit
// bytes. Each such refusal or failure prints one line on standard error.
// Before a new temporary file is made, the crash leftovers of the file's
// earlier ones (plain files of ours, by name) are removed.
s32 CardOpen(const char* name, s32 flags);
// 0, or -1 for a bad handle, a file that failed to close, or (files opened
// to create or write) when the new content could not be stored; the
// previous file is then kept. A replacement whose folder could not be synced
// afterwards is in place: 0, one line on standard error, and
// PC_CardTakeNotDurable reports it.
s32 CardClose(s32 handle);
// 1 when a card file was replaced since the last call but not made durable
// (its folder's sync failed); clears the mark.
int PC_CardTakeNotDurable();

// The card's lock: one writer of the save folder's card files at a time,
// across processes. Every write of a card file holds it, a replacement from
// PC_CardBeginReplacement to PC_CardEndReplacement (a save's read of the
// directory to its rename) and a lone write from its CardOpen to its
// CardClose; so does every copy the save backups make (pc/menu/
// save_backup.h), a restore over the save file among them.
// An flock on the save folder itself: nothing is made in it, and a holder
// that ends, however it ends, lets go. A wait for another process's hold
// says so once on standard error ("PC_Card: waiting for another program
// writing '<folder>'") and ends when that one lets go. Taken again by the
// thread that holds it, it only counts. The handle for PC_CardUnlock, or
// -1 when it could not be taken (a missing save folder, which no one else
// can be writing either; any other reason is said): the caller goes on
// without it.
int PC_CardLock();
void PC_CardUnlock(int lock);

// What tells one content of a card file from another without reading it:
// every write of a card file and every restore puts a new file in its
// place, with a new identity and times. All zero for a missing file.
struct PC_CardStamp {
  u64 device, inode, size;
  s64 modifiedNs, changedNs;
  bool operator==(const PC_CardStamp&) const = default;
};
PC_CardStamp PC_CardFileStamp(const char* name);

// One replacement for several writes of card file `name` ("bu00:NAME"), so
// that they reach the file together or not at all. Until
// PC_CardEndReplacement, every open of that file to create or write it
// writes into one temporary copy, whose close only passes the written bytes
// on to it (-1 when that failed), and every open to read it reads that copy
// once it exists; the card calls give the same results as without it.
// The end with `keep` 1 makes the copy the file in one durable rename: 0,
// or 0 with the not-durable mark when only the folder's sync failed; -1 with
// one line when a write into the copy or the replacement failed, the
// previous file then kept whole. With `keep` 0 the copy is dropped and the
// file stays as it was (0). A replacement in which nothing was written
// leaves the file alone (0). The card's lock is held from the begin to the
// end. Main thread only; one at a time.
void PC_CardBeginReplacement(const char* name);
s32 PC_CardEndReplacement(int keep);
s32 CardRead(s32 handle, void* buffer, s32 length);
s32 CardWrite(s32 handle, const void* buffer, s32 length);
// whence 0 from the start, 1 from the current position, 2 from the end; the
// new position, or -1 for a bad handle or a position that cannot be reached.
s32 CardSeek(s32 handle, s32 offset, s32 whence);

// The save folder's regular files, one per call; null at the end. The
// pattern is ignored.
CardDirEntry* firstfile(const char* pattern, CardDirEntry* entry);
CardDirEntry* nextfile(CardDirEntry* entry);

}  // namespace KS_EDITION_NS
