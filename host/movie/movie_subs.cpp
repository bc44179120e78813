/*
 * Keeps the cues of the playing movie in gSubtitles, taken either from a text cue file or from the
 * tables that language-pack sections append to gPackSubtitles. PC_MovieSubsSelect, on a new movie
 * id, drops the old selection and then loads the file named through KS_MOVIE_SUBS into a heap
 * array that gSubtitles owns, or, when that variable is unset or empty, points gSubtitles at a
 * pack entry without owning it. PC_MovieSubsSetFrame moves the frame, and PC_MovieSubsActiveCues
 * returns the cues whose span holds it. ownsCues decides what FreeOwned releases, so pack arrays
 * are never freed here.
 */
#include "host/movie/movie_subs.h"

#include "host/platform/platform.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace KS_EDITION_NS {

SubtitleMovie gPackSubtitles[SUBTITLE_PACK_MOVIES];
s32 gPackSubtitleCount = 0;
SubtitleState gSubtitles = {0, 0, 0, nullptr, -1};

namespace {

// The buffer holds this many characters plus the NUL; a line of exactly 175 characters leaves its
// newline unread, and ReadLine then consumes it as the over-long remainder.
constexpr int kReadChars = 175;  // one read of a cue-file line
// Capacity of the first allocation; it then doubles (48, 96, 192, 384, 768) until
// SUBTITLE_FILE_MAX_CUES stops adding.
constexpr int kFirstCueRoom = 48;
constexpr int kPathMax = 1023;

// A prefix match only; the keywords are passed with their trailing space, so "lbax" is no lba
// line.
bool Starts(const char* line, const char* word) { return std::strncmp(line, word, std::strlen(word)) == 0; }

// Up to `want` decimal integers separated by white space; how many were read.
int ParseInts(const char* s, long long* out, int want) {
  int n = 0;
  while (n < want) {
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(s, &end, 10);
    // strtoll skips leading white space itself, so separators need no handling; no digits ends the
    // list.
    if (end == s) break;
    if (errno == ERANGE) return n;  // too large to be any valid value: not a number here
    out[n++] = v;
    s = end;
  }
  return n;
}

// Reads one line of at most kReadChars characters into buf. A longer line is
// consumed whole: the rest is skipped, so it never reads as a line of its
// own. False at the end of the file.
bool ReadLine(FILE* f, char* buf, int size) {
  if (!std::fgets(buf, size, f)) return false;
  const std::size_t n = std::strlen(buf);
  // The feof test keeps a last line without a newline from being taken as over-long.
  if (n > 0 && buf[n - 1] != '\n' && !std::feof(f)) {
    int c;
    while ((c = std::fgetc(f)) != EOF && c != '\n') {
    }
  }
  // Trailing CR and LF are removed so that CRLF files still match "end" exactly.
  std::size_t len = std::strlen(buf);
  while (len > 0 && (buf[len - 1] == '\n' || buf[len - 1] == '\r')) buf[--len] = '\0';
  return true;
}

// Only an array from a cue file is freed; a pack array is just let go, since gPackSubtitles still
// holds it.
void FreeOwned() {
  if (gSubtitles.ownsCues == 1) std::free(gSubtitles.cues);
  gSubtitles.cues = nullptr;
  gSubtitles.cueCount = 0;
  gSubtitles.ownsCues = 0;
  gSubtitles.currentFrame = 0;
  gSubtitles.movieId = -1;
}

// The top byte is widened on its own so that shifting it by 24 never overflows a signed int.
u32 ReadU32(const u8* p) { return static_cast<u32>(p[0] | p[1] << 8 | p[2] << 16) | static_cast<u32>(p[3]) << 24; }
u16 ReadU16(const u8* p) { return static_cast<u16>(p[0] | p[1] << 8); }

}  // namespace

void PC_MovieSubsLoadFile(const char* path, s32 movieId) {
  // A FIFO or a device (KS_MOVIE_SUBS=/dev/zero) would block or never end;
  // a file past the limit is no cue file.
  std::int64_t size = 0;
  FILE* f = platform::OpenInputFile(path, platform::InputKind::RegularFile, &size);
  if (f && size > SUBTITLE_FILE_MAX_BYTES) {
    std::fclose(f);
    f = nullptr;
  }
  if (!f) {
    std::fprintf(stderr, "PC_MovieSubs: cannot open %s\n", path);
    return;
  }
  SubtitleCue* cues = nullptr;
  int count = 0, room = 0;
  SubtitleCue open{};
  // discard rejects the whole file, lbaSeen demands a matching lba line, and full keeps the
  // overflow message to one print.
  bool cueOpen = false, lbaSeen = false, discard = false, full = false;
  char line[kReadChars + 1];
  int lineNo = 0;
  while (ReadLine(f, line, sizeof line)) {
    ++lineNo;
    if (Starts(line, "lba ")) {
      char* end = nullptr;
      errno = 0;
      // The id is hexadecimal and compared as u32: for movie 0x1a2b, "lba 1a2b" matches and "lba
      // 1a2c" rejects the file.
      const unsigned long long v = std::strtoull(line + 4, &end, 16);
      if (end == line + 4) continue;  // no number: not an lba line
      if (errno == ERANGE || v != static_cast<u32>(movieId)) {
        discard = true;
        break;
      }
      lbaSeen = true;
    } else if (Starts(line, "cue ")) {
      long long n[6];
      // Any cue line closes a cue still open, which is then dropped, even when this line fails to
      // parse.
      cueOpen = false;
      if (ParseInts(line + 4, n, 6) < 6) continue;
      const long long start = n[0], endF = n[1], x = n[2], y = n[3], w = n[4], h = n[5];
      // The box must fit 320 x 240: x = 300 allows w up to 20, so w = 21 rejects the file.
      if (x < 0 || x > 319 || y < 0 || y > 239 || w < 1 || w > 320 - x || h < 1 || h > 240 - y || start < 0 ||
          start > endF) {
        std::fprintf(stderr, "PC_MovieSubs: %s:%d: cue geometry out of bounds -- file rejected\n", path, lineNo);
        discard = true;
        break;
      }
      open = SubtitleCue{};
      // Frames past the 32-bit range are never reached: keep them there.
      open.startFrame = start > 0x7fffffff ? 0x7fffffff : static_cast<s32>(start);
      open.endFrame = endF > 0x7fffffff ? 0x7fffffff : static_cast<s32>(endF);
      open.x = static_cast<s32>(x);
      open.y = static_cast<s32>(y);
      open.w = static_cast<s32>(w);
      open.h = static_cast<s32>(h);
      cueOpen = true;
    } else if (Starts(line, "text ")) {
      // Text outside a cue, or past the fourth line, is ignored; longer text is cut to 159 bytes.
      if (!cueOpen || open.lineCount >= SUBTITLE_LINES) continue;
      std::strncpy(open.lines[open.lineCount], line + 5, SUBTITLE_LINE_BYTES - 1);
      open.lines[open.lineCount][SUBTITLE_LINE_BYTES - 1] = '\0';
      ++open.lineCount;
    } else if (std::strcmp(line, "end") == 0) {
      if (!cueOpen) continue;
      cueOpen = false;
      // A cue without text is dropped.
      if (open.lineCount == 0) continue;
      if (count == SUBTITLE_FILE_MAX_CUES) {
        if (!full) std::fprintf(stderr, "PC_MovieSubs: %s:%d: more than %d cues -- the rest ignored\n", path, lineNo,
                                SUBTITLE_FILE_MAX_CUES);
        full = true;
        continue;
      }
      if (count == room) {
        const int bigger = room ? room * 2 : kFirstCueRoom;
        void* grown = std::realloc(cues, sizeof(SubtitleCue) * static_cast<std::size_t>(bigger));
        // realloc leaves the old array valid when it fails, so the cues read so far stay usable.
        if (!grown) break;  // keep what was read so far
        cues = static_cast<SubtitleCue*>(grown);
        room = bigger;
      }
      cues[count++] = open;
    }
  }
  std::fclose(f);
  // A file with no lba line for this movie is not loaded at all.
  if (discard || !lbaSeen) {
    std::free(cues);
    return;
  }
  // With a valid lba but no cues, cues stays null yet movieId is set, so selecting the movie again
  // does not read the file again.
  if (count == 0) {
    std::free(cues);
    cues = nullptr;
  }
  gSubtitles.cues = cues;
  gSubtitles.ownsCues = 1;
  gSubtitles.movieId = movieId;
  gSubtitles.cueCount = count;
  std::fprintf(stderr, "PC_MovieSubs: %d cues loaded for movie %x\n", count, static_cast<unsigned>(movieId));
}

void PC_MovieSubsSelect(s32 movieId) {
  if (movieId == gSubtitles.movieId) {
    gSubtitles.currentFrame = 0;
    return;
  }
  FreeOwned();
  const char* source = std::getenv("KS_MOVIE_SUBS");
  // An empty value counts as unset and falls through to the pack tables.
  if (source && *source) {
    struct stat st;
    if (stat(source, &st) == 0 && S_ISDIR(st.st_mode)) {
      char path[kPathMax + 1];
      // For folder "subs" and movie 0x1a2b the path is "subs/1a2b.txt"; a result longer than
      // kPathMax was cut by snprintf and is not used.
      const int n = std::snprintf(path, sizeof path, "%s/%x.txt", source, static_cast<unsigned>(movieId));
      if (n < 0 || n > kPathMax) return;
      struct stat fst;
      if (stat(path, &fst) != 0) return;  // no file: no cues for this movie
      PC_MovieSubsLoadFile(path, movieId);
    } else {
      PC_MovieSubsLoadFile(source, movieId);
    }
    return;
  }
  // The first pack entry with this id wins.
  for (int i = 0; i < gPackSubtitleCount; ++i) {
    if (gPackSubtitles[i].movieId != movieId) continue;
    gSubtitles.cues = gPackSubtitles[i].cues;
    gSubtitles.cueCount = gPackSubtitles[i].cueCount;
    gSubtitles.ownsCues = 0;
    gSubtitles.movieId = movieId;
    return;
  }
}

namespace {

// One cue record of a pack section at `pos`, into `cue` (null: only checked).
// False with the offset of the fault in *bad.
bool ReadPackCue(const u8* payload, u32 size, u32* pos, SubtitleCue* cue, u32* bad) {
  const u32 at = *pos;
  // A record header is 17 bytes: start and end frame (u32), x, y, w, h (u16), then the line count.
  if (size - at < 17) {
    *bad = at;
    return false;
  }
  const u8* r = payload + at;
  SubtitleCue c{};
  c.startFrame = static_cast<s32>(ReadU32(r));
  c.endFrame = static_cast<s32>(ReadU32(r + 4));
  c.x = ReadU16(r + 8);
  c.y = ReadU16(r + 10);
  c.w = ReadU16(r + 12);
  c.h = ReadU16(r + 14);
  c.lineCount = r[16];
  // startFrame below 1 also catches a stored u32 with its top bit set, which reads negative.
  if (c.lineCount < 1 || c.lineCount > SUBTITLE_LINES || c.startFrame < 1 || c.endFrame < c.startFrame ||
      c.x + c.w > 320 || c.y + c.h > 240) {
    *bad = at + 17;
    return false;
  }
  u32 p = at + 17;
  for (int l = 0; l < c.lineCount; ++l) {
    if (p >= size) {
      *bad = p;
      return false;
    }
    const u32 len = payload[p];
    // p is below size here, so size - p - 1 cannot wrap.
    if (len > SUBTITLE_LINE_BYTES - 1 || len > size - p - 1) {
      *bad = p + 1;
      return false;
    }
    std::memcpy(c.lines[l], payload + p + 1, len);
    c.lines[l][len] = '\0';
    p += 1 + len;
  }
  // With a null cue the record is only checked, yet pos still advances past it.
  if (cue) *cue = c;
  *pos = p;
  return true;
}

}  // namespace

void PC_MovieSubsLoadPackSection(const u8* payload, u32 size) {
  // Four bytes are needed for the movie count.
  if (!payload || size <= 3) return;
  const u32 movies = ReadU32(payload);
  if (movies > SUBTITLE_PACK_MOVIES) {
    std::fprintf(stderr, "[lang] cues: %u movies claimed -- truncated/hostile section, ignored\n", movies);
    return;
  }
  u32 pos = 4;
  u32 bad = 0;
  bool malformed = false;
  for (u32 m = 0; m < movies && !malformed; ++m) {
    const u32 record = pos;
    if (size - pos < 8) {
      bad = record;
      malformed = true;
      break;
    }
    const u32 movieId = ReadU32(payload + pos);
    const u32 cueCount = ReadU32(payload + pos + 4);
    // A full gPackSubtitles counts as malformed, so later sections add nothing more.
    if (cueCount == 0 || cueCount > SUBTITLE_PACK_MAX_CUES || gPackSubtitleCount >= SUBTITLE_PACK_MOVIES) {
      bad = record + 8;
      malformed = true;
      break;
    }
    pos += 8;
    // The cues are checked before their array is taken, so a count that the
    // section's bytes cannot hold costs no memory.
    u32 end = pos;
    for (u32 c = 0; c < cueCount && !malformed; ++c) malformed = !ReadPackCue(payload, size, &end, nullptr, &bad);
    if (malformed) break;
    auto* cues = static_cast<SubtitleCue*>(std::calloc(cueCount, sizeof(SubtitleCue)));
    if (!cues) return;  // out of memory: the rest of the section is dropped
    // These are the bytes the check pass accepted, so no read fails here and pos ends where end
    // did.
    for (u32 c = 0; c < cueCount; ++c) ReadPackCue(payload, size, &pos, &cues[c], &bad);
    gPackSubtitles[gPackSubtitleCount++] = SubtitleMovie{static_cast<s32>(movieId), cues, static_cast<s32>(cueCount)};
  }
  if (malformed) {
    std::fprintf(stderr, "[lang] cues: malformed section at byte %u -- remaining movies ignored\n", bad);
    return;
  }
  std::fprintf(stderr, "[lang] cues: subtitles for %d video(s) loaded\n", gPackSubtitleCount);
}

void PC_MovieSubsReset() { FreeOwned(); }

void PC_MovieSubsSetFrame(s32 frame) { gSubtitles.currentFrame = frame; }

int PC_MovieSubsPresent() { return gSubtitles.cues != nullptr ? 1 : 0; }

int PC_MovieSubsActiveCues(const SubtitleCue** out, int room) {
  // Frame 0, set by a select, shows no cue until a real frame is given.
  if (!gSubtitles.cues || gSubtitles.currentFrame <= 0 || gSubtitles.cueCount <= 0) return 0;
  int n = 0;
  for (int i = 0; i < gSubtitles.cueCount && n < room; ++i) {
    const SubtitleCue& c = gSubtitles.cues[i];
    // Both ends are inclusive: a cue from 10 to 20 shows on frame 20.
    if (c.startFrame <= gSubtitles.currentFrame && gSubtitles.currentFrame <= c.endFrame) out[n++] = &c;
  }
  return n;
}

}  // namespace KS_EDITION_NS
