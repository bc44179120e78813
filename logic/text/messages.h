// Message files: a screen loads its message file into the one MessageTable,
// points gState.messageTable at the entry that message number 0 selects
// (gMessageTable.entry + 0 or + 1), and shows a message with the text window
// (text_window.h, included here for its callers) or prints lines itself.
//
// Stored form: every byte complemented; lines end in CR LF. An empty line
// opens the next message, a line starting "END" ends the file, a line whose
// first character is a two-byte one with second byte 0x94 is a comment.
#pragma once

#include <cstddef>

#include "base/edition.h"
#include "logic/core/game_object.h"
#include "logic/core/message_text.h"  // MessageText
#include "base/types.h"
#include "logic/text/text_window.h"

namespace KS_EDITION_NS {

inline constexpr int MESSAGE_ENTRIES = 101;  // entries 0..100; a load fills 1..100
inline constexpr int MESSAGE_TEXT_SIZE = 10928;
inline constexpr int MESSAGE_LINE_MAX = 1003;  // a decoded line, "\n" and zero included
inline constexpr int MESSAGE_LINE_BROKEN = 999;  // a line result above this breaks the file

struct MessageTable {
  const char* entry[MESSAGE_ENTRIES];
};

extern MessageTable gMessageTable;
extern char gMessageText[MESSAGE_TEXT_SIZE];

// Loads disc file `file` (no loading animation) into the work buffer and
// decodes it: entries 1..100 of `table`, the texts going into `textBuffer`
// (MESSAGE_TEXT_SIZE bytes). The loaded size bounds the scan.
void LoadMessageFile(int file, char* textBuffer, MessageTable* table);
// The decoding of `size` stored bytes. The end of the data reads as a line
// without its end (the file counts as broken: every entry 1..100 empty); text
// that would pass `textSize` is dropped from there on, as at an END line;
// entry 100 is always an empty text when the file reaches it.
void DecodeMessageFile(const u8* stored, std::size_t size, char* textBuffer, std::size_t textSize,
                       MessageTable* table);
// One stored line into `out` (MESSAGE_LINE_MAX bytes): its plain bytes, "\n"
// and a zero. Answers the stored bytes used, CR LF included; above
// MESSAGE_LINE_BROKEN when the line reached 1000 bytes or the data's end
// (`available` bytes) without its line end.
int DecodeMessageLine(const u8* stored, std::size_t available, char* out);
// Copies a decoded line without its zero to `dest`, a two-byte character
// whole; answers the bytes copied. A lead byte before the zero is copied
// alone.
int CopyMessageLine(const char* line, char* dest);

}  // namespace KS_EDITION_NS
