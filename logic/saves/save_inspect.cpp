/*
 * Builds and prints a report on a save file held in memory. InspectSaveFile checks the header
 * bytes and the tactical byte, then copies the directory, each slot from 0 to BATTLE_SLOT and the
 * battle block through CheckRegion into one reused buffer and tests each one's check word. The
 * directory's flags and captions are copied out whenever it is present. FormatSaveReport turns the
 * report into lines, passing captions through CaptionText, and DumpSaveFile returns an empty
 * string for input shorter than the header before doing both.
 */
#include "logic/saves/save_inspect.h"

#include <iconv.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "logic/saves/save_dump.h"

namespace KS_EDITION_NS {

namespace {

// A region of the file, zero-filled where the file ends inside it.
BlockState CheckRegion(const u8* data, std::size_t size, s32 gameOffset, s32 length, s32 covered,
                       std::vector<u8>* block) {
  // Region offsets count from the game data, which begins after the header.
  const std::size_t at = static_cast<std::size_t>(gameOffset + SAVE_HEADER_SIZE);
  // A region starting at or past the end of the file is Missing and leaves `block` untouched.
  if (size <= at) return BlockState::Missing;
  // The buffer is zero-filled to the full length first, so a region cut off by the end of the file
  // keeps zeros in its tail when its check word is tested.
  block->assign(static_cast<std::size_t>(length), 0);
  std::memcpy(block->data(), data + at, std::min<std::size_t>(size - at, block->size()));
  return CheckWordMatches(block->data(), covered) ? BlockState::Ok : BlockState::Bad;
}

// Any state other than Ok or Bad prints as "missing".
const char* StateName(BlockState s) {
  switch (s) {
    case BlockState::Ok: return "ok";
    case BlockState::Bad: return "bad";
    default: return "missing";
  }
}

// A stored caption as printable text: Japanese Shift-JIS as UTF-8; bytes
// that are no character become '?'.
std::string CaptionText(const char* caption) {
  std::string out;
  if constexpr (kJapanese) {
    iconv_t cd = iconv_open("UTF-8", "SHIFT_JIS");
    // If the converter cannot be opened, the whole caption prints as "?".
    if (cd == reinterpret_cast<iconv_t>(-1)) return "?";
    const std::size_t n = std::strlen(caption);
    std::size_t i = 0;
    while (i < n) {
      // One character at a time: a lead byte takes its trail byte with it.
      const u8 b = static_cast<u8>(caption[i]);
      // Bytes 0x81-0x9F and 0xE0-0xFC are Shift-JIS lead bytes; a lead byte in the last position
      // is converted alone.
      const std::size_t len = ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) && i + 1 < n ? 2 : 1;
      char in[2] = {caption[i], len == 2 ? caption[i + 1] : '\0'};
      char buf[8];
      char* src = in;
      char* dst = buf;
      std::size_t left = len, room = sizeof buf;
      // A failed conversion, or a single-byte result that is a control character, DEL or a quote
      // (the report wraps captions in quotes), becomes '?'.
      if (iconv(cd, &src, &left, &dst, &room) == static_cast<std::size_t>(-1) || (dst - buf == 1 && (buf[0] < 0x20 || buf[0] == '"' || buf[0] == 0x7F))) {
        out += '?';
        // Resets the converter's state after a failure so that the next character converts from a
        // clean state.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
      } else {
        out.append(buf, static_cast<std::size_t>(dst - buf));
      }
      i += len;
    }
    iconv_close(cd);
  } else {
    for (const char* p = caption; *p; ++p) out += (*p >= 0x20 && *p < 0x7F && *p != '"') ? *p : '?';
  }
  return out;
}

}  // namespace

SaveFileReport InspectSaveFile(const u8* data, std::size_t size) {
  SaveFileReport r{};
  r.headerOk = size >= static_cast<std::size_t>(SAVE_HEADER_SIZE) && data[0] == 'S' && data[1] == 'C' &&
               data[2] == gCardHeaderImage[2] && data[3] == 2;
  r.tactical = size > HEADER_TACTICAL_BYTE && data[HEADER_TACTICAL_BYTE] == 'T';
  std::vector<u8> block;
  r.directory = CheckRegion(data, size, DIRECTORY_OFFSET, DIRECTORY_WRITE, DIRECTORY_BYTES, &block);
  if (r.directory != BlockState::Missing) {
    const auto* d = reinterpret_cast<const SaveDirectory*>(block.data());
    std::memcpy(r.flags, d->slotUsed, sizeof r.flags);
    // Only CAPTION_SIZE bytes are copied into arrays one byte longer; `r{}` zeroed that last byte,
    // so every caption is terminated.
    for (int s = 0; s < STORY_SLOTS; ++s) std::memcpy(r.captions[s], d->captions[s], CAPTION_SIZE);
  }
  for (int s = 0; s <= BATTLE_SLOT; ++s)
    r.slots[s] = CheckRegion(data, size, SlotOffset(s), STORY_BLOCK_WRITE, STORY_BLOCK_BYTES, &block);
  r.battle = CheckRegion(data, size, BATTLE_BLOCK_OFFSET, BATTLE_BLOCK_WRITE, BATTLE_BLOCK_COVERED, &block);
  return r;
}

std::string FormatSaveReport(const SaveFileReport& r) {
  std::string out = std::string("header ") + (r.headerOk ? "ok" : "bad") + " edition " + (kJapanese ? "jp" : "us") +
                    " tactical " + (r.tactical ? "1" : "0") + "\n";
  out += std::string("directory ") + StateName(r.directory) + " flags";
  for (u8 f : r.flags) out += " " + std::to_string(f);
  out += "\n";
  for (int s = 0; s <= BATTLE_SLOT; ++s) {
    out += "slot " + std::to_string(s) + " " + StateName(r.slots[s]);
    // A caption is printed only for a story slot that is flagged as used in a directory whose
    // check word matched.
    if (s < STORY_SLOTS && r.directory == BlockState::Ok && r.flags[s])
      out += " \"" + CaptionText(r.captions[s]) + "\"";
    out += "\n";
  }
  out += std::string("battle ") + StateName(r.battle) + "\n";
  return out;
}

std::string DumpSaveFile(const unsigned char* data, std::size_t size) {
  if (size < static_cast<std::size_t>(SAVE_HEADER_SIZE)) return {};
  return FormatSaveReport(InspectSaveFile(data, size));
}

}  // namespace KS_EDITION_NS
