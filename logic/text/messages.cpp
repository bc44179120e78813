/*
 * Decodes a message file, stored with every byte complemented, into one text buffer and a table of
 * entry pointers, and looks messages up by number. DecodeMessageLine turns one stored line into
 * plain bytes. DecodeMessageFile walks those lines: empty lines open entries, comment lines are
 * skipped, and END, a full text buffer or the last entry stops the walk. LoadMessageFile loads the
 * disc file first and bounds the scan by what landed in gWorkBuffer. MessageText reads
 * gMessageTable from the base that gState.messageTable points at.
 */
#include "logic/text/messages.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>

#include "logic/core/disc_loader.h"
#include "logic/core/game_state.h"
#include "logic/core/service_trace.h"

namespace KS_EDITION_NS {

MessageTable gMessageTable;
char gMessageText[MESSAGE_TEXT_SIZE];

namespace {

constexpr int kLineStop = 1000;  // plain bytes after which a line is cut

bool IsSjisLead(u8 c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
// The stored (complemented) form of a Shift-JIS lead byte.
bool IsStoredLead(u8 c) { return (c >= 0x60 && c <= 0x7E) || (c >= 0x03 && c <= 0x1F); }

int EndLine(char* out, int i, int result) {
  out[i] = '\n';
  out[i + 1] = '\0';
  return result;
}

// The bytes CopyMessageLine copies from `line`.
int CopyLength(const char* line) {
  int n = 0;
  while (line[n]) n += IsSjisLead(static_cast<u8>(line[n])) && line[n + 1] ? 2 : 1;
  return n;
}

}  // namespace

int DecodeMessageLine(const u8* stored, std::size_t available, char* out) {
  std::size_t k = 0;
  int i = 0;
  for (;;) {
    // The data's end stands for a missing line end: the file is broken.
    if (k >= available) return EndLine(out, i, kLineStop + 2 + i);
    const u8 s0 = stored[k];
    // 0xF2 0xF5 is CR LF complemented. The result counts the i plain bytes, each decoded from one
    // stored byte, plus the two line-end bytes, so it is exactly the stored length to skip.
    if (s0 == 0xF2 && k + 1 < available && stored[k + 1] == 0xF5) return EndLine(out, i, i + 2);
    // The partner byte is taken along with its lead, so it is never tested as a line end or as a
    // lead.
    if (IsStoredLead(s0)) {
      if (k + 1 >= available) return EndLine(out, i, kLineStop + 2 + i);
      out[i++] = static_cast<char>(~s0);
      out[i++] = static_cast<char>(~stored[k + 1]);
      k += 2;
    } else {
      out[i++] = static_cast<char>(~s0);
      ++k;
    }
    // The cut returns i + 2 with i at least 1000, which is above MESSAGE_LINE_BROKEN. A pair
    // starting at i = 999 leaves i = 1001, and EndLine then fills out[1001] and out[1002], the
    // last bytes of MESSAGE_LINE_MAX.
    if (i >= kLineStop) return EndLine(out, i, i + 2);
  }
}

int CopyMessageLine(const char* line, char* dest) {
  const int n = CopyLength(line);
  std::memcpy(dest, line, static_cast<std::size_t>(n));
  return n;
}

void DecodeMessageFile(const u8* stored, std::size_t size, char* textBuffer, std::size_t textSize,
                       MessageTable* table) {
  if (textSize == 0) return;
  char line[MESSAGE_LINE_MAX];
  std::size_t at = 0, t = 0;  // read position, text position (t < textSize always)
  int entry = 1;
  bool collecting = false;
  auto textFull = [&] {
    std::fprintf(stderr, "LoadMessageFile: the messages pass the %zu-byte text buffer; the rest is dropped\n",
                 textSize);
  };
  for (;;) {
    const int n = DecodeMessageLine(stored + at, size - at, line);
    // With size 0 the first line already returns 1002. Entry 0 is never written here.
    if (n > MESSAGE_LINE_BROKEN) {
      textBuffer[t] = '\0';
      for (int e = 1; e < MESSAGE_ENTRIES; ++e) table->entry[e] = textBuffer + t;
      return;
    }
    if (line[0] == '\n') {
      if (collecting) {
        textBuffer[t] = '\0';
        if (t + 1 >= textSize) return textFull();
        ++t;
        collecting = false;
        continue;  // the same empty line now opens the next message
      }
      table->entry[entry] = textBuffer + t;
      if (entry == MESSAGE_ENTRIES - 1) {
        textBuffer[t] = '\0';
        return;
      }
      at += static_cast<std::size_t>(n);
      ++entry;
      collecting = true;
      continue;
    }
    if (std::strncmp(line, "END", 3) == 0) {
      textBuffer[t] = '\0';
      return;
    }
    if (IsSjisLead(static_cast<u8>(line[0])) && static_cast<u8>(line[1]) == 0x94) {
      at += static_cast<std::size_t>(n);
      continue;
    }
    const std::size_t len = static_cast<std::size_t>(CopyLength(line));
    // Room is needed for the line and a zero after it, which keeps t below textSize. With textSize
    // 10928 and t 10900, a 28-byte line is dropped.
    if (t + len >= textSize) {
      textBuffer[t] = '\0';
      return textFull();
    }
    t += static_cast<std::size_t>(CopyMessageLine(line, textBuffer + t));
    at += static_cast<std::size_t>(n);
  }
}

void LoadMessageFile(int file, char* textBuffer, MessageTable* table) {
  TraceService("LoadMessageFile", {file});
  LoadDiscFile(file, 0);
  // Only what the load put into the work buffer is read.
  std::size_t size = 0;
  if (file >= 0 && file < DISC_FILE_COUNT && DiscFileTable[file].buffer == gWorkBuffer &&
      DiscFileTable[file].sectorCount > 0)
    size = std::min<std::size_t>(WORK_BUFFER_SIZE,
                                 static_cast<std::size_t>(DiscFileTable[file].sectorCount) * DISC_SECTOR_SIZE);
  DecodeMessageFile(gWorkBuffer, size, textBuffer, MESSAGE_TEXT_SIZE, table);
}

const char* MessageText(int number) {
  const char* const* base = gState.messageTable;
  const char* const* first = gMessageTable.entry;
  // Only a pointer into the one table can be bounded.
  const std::less<const char* const*> before;
  // std::less orders any two pointers; a plain comparison of pointers into different arrays has no
  // specified result.
  if (!base || before(base, first) || !before(base, first + MESSAGE_ENTRIES)) return "";
  // Numbers count from the base: with a base at entry + 1, number 0 reads entry 1.
  const long at = (base - first) + static_cast<long>(number);
  if (at < 0 || at >= MESSAGE_ENTRIES || !gMessageTable.entry[at]) return "";
  return gMessageTable.entry[at];
}

}  // namespace KS_EDITION_NS
