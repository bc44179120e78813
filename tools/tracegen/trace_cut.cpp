#include "tools/tracegen/trace_cut.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "host/gpu/gpu_types.h"
#include "host/gpu/libgpu.h"
#include "host/gpu/trace.h"
#include "host/gpu/trace_format.h"
#include "host/platform/output_file.h"
#include "host/platform/platform.h"

namespace kstrace {

namespace {

using namespace KS_EDITION_NS;

constexpr int kStripRows = 16;

struct TraceFile {
  FILE* f = nullptr;
  explicit TraceFile(const std::string& path)
      : f(platform::OpenInputFile(path.c_str(), platform::InputKind::RegularFile)) {}
  ~TraceFile() {
    if (f) fclose(f);
  }
};

bool CheckMagic(FILE* f, const std::string& path, std::string* error) {
  char magic[4];
  if (!f) {
    *error = "cannot open '" + path + "'";
    return false;
  }
  if (fread(magic, 1, 4, f) != 4 || std::memcmp(magic, kGpuTraceMagic, 4) != 0) {
    *error = "'" + path + "' is not a GPU trace";
    return false;
  }
  return true;
}

// Payloads are read whole up to this size (any but an upload of more than
// video memory); a larger one is passed over or copied in pieces of it, so
// the cut holds no more of a record at once than the replay does.
constexpr u32 kPiece = kGpuTraceMaxPayload;

size_t gLargestRead = 0;

bool ReadPiece(FILE* f, u8* into, size_t n) {
  gLargestRead = std::max(gLargestRead, n);
  return fread(into, 1, n, f) == n;
}

// One raw record: op, header and payload, as read; or, for a large upload,
// its payload's length, the payload still to be read.
struct RawRecord {
  u8 op = 0;
  std::vector<u8> header, payload;
  u32 unread = 0;
  u32 badSize = 0;  // the size that ended a read of kHeaderSize or kPayloadSize
};

// How reading the next record went. Only kRecord gives a record; the replay
// ends at the others as at the file's end, but for an unknown operation,
// which it refuses.
enum class Read { kRecord, kEnd, kCutShort, kHeaderSize, kPayloadSize, kUnknownOp };

Read ReadRaw(FILE* f, RawRecord* r) {
  r->unread = 0;
  const int op = fgetc(f);
  if (op == EOF) return Read::kEnd;
  r->op = static_cast<u8>(op);
  u8 len[4];
  if (fread(len, 1, 4, f) != 4) return Read::kCutShort;
  const u32 hlen = PC_GpuTraceU32(len);
  if (hlen > kGpuTraceMaxHeader) {
    r->badSize = hlen;
    return Read::kHeaderSize;
  }
  r->header.resize(hlen);
  if ((hlen && fread(r->header.data(), 1, hlen, f) != hlen) || fread(len, 1, 4, f) != 4) return Read::kCutShort;
  const u32 plen = PC_GpuTraceU32(len);
  if (plen > kGpuTraceMaxPayload) {
    if (!PC_GpuTraceLargeUpload(r->op, r->header.data(), hlen, plen)) {
      r->badSize = plen;
      return Read::kPayloadSize;
    }
    r->payload.clear();
    r->unread = plen;
  } else {
    r->payload.resize(plen);
    if (plen && !ReadPiece(f, r->payload.data(), plen)) return Read::kCutShort;
  }
  // Tested once the record is read, as the replay does.
  return PC_GpuTraceKnownOp(r->op) ? Read::kRecord : Read::kUnknownOp;
}

// Passes over a large upload's payload; false when the file ends first.
bool SkipUnread(FILE* f, RawRecord* r) {
  const u32 n = r->unread;
  r->unread = 0;
  if (!n) return true;
  // Short of the end? A seek alone would not say.
  u8 last;
  return fseeko(f, static_cast<off_t>(n) - 1, SEEK_CUR) == 0 && fread(&last, 1, 1, f) == 1;
}

// Reads the next record, a large upload's payload passed over.
Read ReadSkipping(FILE* f, RawRecord* r) {
  const Read read = ReadRaw(f, r);
  return read == Read::kRecord && !SkipUnread(f, r) ? Read::kCutShort : read;
}

// What a record does, for a message.
std::string RecordName(u8 op) {
  switch (op) {
    case kTraceClear: return "a fill ('C')";
    case kTraceDrawEnv: return "a drawing environment ('E')";
    case kTraceLoad: return "an upload ('L')";
    case kTraceMove: return "a move ('M')";
    case kTracePrim: return "a primitive ('P')";
    case kTraceFrame: return "a frame's end ('Z')";
    default: return "a record";
  }
}

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

// The refusal of a trace with an operation the replay refuses.
std::string UnknownOp(const std::string& path, u8 op, long long frame) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "0x%02x", op);
  return Quoted(path) + " holds an unknown operation " + hex + " in frame " + std::to_string(frame) +
         ", which the replay refuses";
}

// Why the records of frame `frame` stop where `read` (not kRecord) stopped
// them, the frames before it whole; `begun` when a record of the frame was
// read. Empty for the file's end after a frame's last record.
std::string EarlyEnd(Read read, const RawRecord& r, long long frame, bool begun) {
  const std::string in = " inside frame " + std::to_string(frame);
  const std::string at = " in frame " + std::to_string(frame);
  switch (read) {
    case Read::kEnd: return begun ? "it is cut short" + in + ", before the frame's end ('Z')" : "";
    case Read::kCutShort: return "it is cut short" + in + ", in " + RecordName(r.op);
    case Read::kHeaderSize:
      return "a record" + at + " gives a header of " + std::to_string(r.badSize) + " bytes, over " +
             std::to_string(kGpuTraceMaxHeader) + ": the replay stops reading there";
    case Read::kPayloadSize:
      return RecordName(r.op) + at + " gives a payload of " + std::to_string(r.badSize) + " bytes, over " +
             std::to_string(kGpuTraceMaxPayload) + ": the replay stops reading there";
    default: return "";
  }
}

// The message for a trace whose records stop (`read`, not kRecord) in frame
// `frame` before frame `needed` ends.
std::string EndsBefore(const std::string& path, Read read, const RawRecord& r, long long frame, bool begun,
                       long long needed) {
  if (read == Read::kUnknownOp) return UnknownOp(path, r.op, frame);
  const std::string early = EarlyEnd(read, r, frame, begun);
  return Quoted(path) + " ends before frame " + std::to_string(needed) + ": " +
         (early.empty() ? "it holds " + std::to_string(frame) + (frame == 1 ? " frame" : " frames") : early);
}

struct Kept {
  RawRecord record;
  long index = -1;
};

// A drawing mode as the replay takes it: by the primitive's own kind byte,
// whatever the record's header says.
bool IsDrawMode(const RawRecord& r) {
  return r.op == kTracePrim && GpuTracePrimKind(r.payload.data(), r.payload.size()) == kPrimDrMode;
}

bool WriteRaw(FILE* f, const RawRecord& r) {
  return PC_GpuTraceWriteRecord(f, r.op, r.header.data(), static_cast<u32>(r.header.size()), r.payload.data(),
                                static_cast<u32>(r.payload.size()));
}

// Writes a record read from `in` to `out`, a large upload's payload copied a
// piece at a time. False when writing failed or, with *ended set, when `in`
// ended first.
bool CopyRaw(FILE* in, FILE* out, RawRecord* r, bool* ended) {
  if (!r->unread) return WriteRaw(out, *r);
  if (!PC_GpuTraceWriteHead(out, r->op, r->header.data(), static_cast<u32>(r->header.size()), r->unread))
    return false;
  std::vector<u8> piece(std::min(r->unread, kPiece));
  for (u32 left = r->unread; left > 0;) {
    const u32 n = std::min(left, kPiece);
    *ended = !ReadPiece(in, piece.data(), n);
    if (*ended || fwrite(piece.data(), 1, n, out) != n) return false;
    left -= n;
  }
  r->unread = 0;
  return true;
}

}  // namespace

size_t LargestPayloadRead() { return gLargestRead; }

std::vector<unsigned> FramePrimitiveCounts(const std::string& path, std::string* error, std::string* early) {
  std::vector<unsigned> counts;
  TraceFile t(path);
  if (!CheckMagic(t.f, path, error)) return counts;
  RawRecord r;
  unsigned prims = 0;
  bool begun = false;
  Read read;
  while ((read = ReadSkipping(t.f, &r)) == Read::kRecord) {
    begun = r.op != kTraceFrame;
    if (r.op == kTracePrim) ++prims;
    if (r.op == kTraceFrame) {
      counts.push_back(prims);
      prims = 0;
    }
  }
  const long long frame = static_cast<long long>(counts.size());
  if (read == Read::kUnknownOp) {
    *error = UnknownOp(path, r.op, frame);
    return {};
  }
  const std::string end = EarlyEnd(read, r, frame, begun);
  if (early) *early = end;
  if (counts.empty()) *error = Quoted(path) + " holds no whole frame" + (end.empty() ? "" : ": " + end);
  return counts;
}

int BusiestRun(const std::vector<unsigned>& counts, int count) {
  if (count < 1 || counts.size() < static_cast<size_t>(count)) return -1;
  unsigned long long sum = 0, best = 0;
  int first = 0;
  for (size_t i = 0; i < counts.size(); ++i) {
    sum += counts[i];
    if (i >= static_cast<size_t>(count)) sum -= counts[i - count];
    if (i + 1 >= static_cast<size_t>(count) && sum > best) {
      best = sum;
      first = static_cast<int>(i + 1 - count);
    }
  }
  return first;
}

bool CutTrace(const std::string& in, const std::string& out, int first, int count, std::string* error,
              bool* refused) {
  if (refused) *refused = false;
  if (first < 0 || count < 1) {
    *error = "the frames to keep must be a first frame of 0 or more and a count of 1 or more";
    return false;
  }
  // By what the names lead to, not the names: another path, a hard link or
  // a symbolic link can name the trace being cut.
  struct stat inStat, outStat;
  if (stat(in.c_str(), &inStat) == 0 && stat(out.c_str(), &outStat) == 0 && inStat.st_dev == outStat.st_dev &&
      inStat.st_ino == outStat.st_ino) {
    *error = Quoted(out) + " is the same file as " + Quoted(in) +
             ", the trace being cut: write the cut to another file";
    if (refused) *refused = true;
    return false;
  }
  TraceFile source(in);
  if (!CheckMagic(source.f, in, error)) return false;
  // Skip to the first kept frame, keeping what sets the drawing state: the
  // last environment, the last drawing mode, and the last drawing mode that
  // set the texture window (which the others leave as it was).
  RawRecord r;
  Kept env, mode, window;
  long index = 0;
  bool begun = false;
  for (int frame = 0; frame < first; ++index) {
    const Read read = ReadSkipping(source.f, &r);
    if (read != Read::kRecord) {
      *error = EndsBefore(in, read, r, frame, begun, first);
      return false;
    }
    begun = r.op != kTraceFrame;
    // Only an environment the replay applies: it skips one of another size.
    if (r.op == kTraceDrawEnv && r.payload.size() == sizeof(DRAWENV)) env = {r, index};
    else if (r.op == kTraceFrame) ++frame;
    else if (IsDrawMode(r)) {
      mode = {r, index};
      const DR_MODE m = *reinterpret_cast<const DR_MODE*>(r.payload.data());
      const u32 bits = m.mode[0] | (m.mode[1] << 8) | (static_cast<u32>(m.mode[2]) << 16);
      if (bits & kDrModeWindow) window = {r, index};
    }
  }
  // The video memory before the first kept frame, by replaying up to it
  // from the state a replaying process starts in (the records up to it are
  // read whole above).
  std::memset(gVram, 0, sizeof gVram);
  gDrawEnv = DRAWENV{};
  gDrawMode = GpuDrawMode{};
  TraceFile replay(in);
  if (!CheckMagic(replay.f, in, error)) return false;
  GpuReplayReader reader{};
  reader.file = replay.f;
  PC_GpuTraceBeginReplay();
  bool ok = true;
  for (int i = 0; i < first && ok; ++i) ok = PC_GpuReplayNextFrame(&reader) == GpuReplayStep::kFrame;
  PC_GpuReplayRelease(&reader);
  if (!ok) {
    *error = "cannot replay " + Quoted(in) + " up to frame " + std::to_string(first);
    return false;
  }

  // Written beside the output and renamed over it once complete: a failed
  // cut leaves no part of a trace, and an output of that name stays as it
  // was.
  const char* inputs[] = {in.c_str()};
  platform::OutputFile output;
  if (!platform::OutputOpen(&output, out.c_str(), inputs, 1)) {
    *error = output.error;
    if (refused) *refused = output.refused;
    return false;
  }
  FILE* o = output.file;
  errno = 0;
  ok = PC_GpuTraceWriteMagic(o);
  for (int y = 0; y < 512 && ok; y += kStripRows) {
    const u16* strip = gVram + y * 1024;
    bool empty = true;
    for (int i = 0; i < 1024 * kStripRows && empty; ++i) empty = strip[i] == 0;
    if (empty) continue;
    const u8 rect[8] = {0, 0, static_cast<u8>(y), static_cast<u8>(y >> 8), 0, 4, kStripRows, 0};
    ok = PC_GpuTraceWriteRecord(o, kTraceLoad, rect, sizeof rect, strip, 1024 * kStripRows * 2);
  }
  // In the order they came, so the last one decides what they share.
  Kept* state[3] = {&env, &window, &mode};
  std::sort(state, state + 3, [](const Kept* a, const Kept* b) { return a->index < b->index; });
  for (const Kept* k : state)
    if (ok && k->record.op) ok = WriteRaw(o, k->record);
  if (ok) ok = PC_GpuTraceWriteRecord(o, kTraceFrame, nullptr, 0, nullptr, 0);
  begun = false;
  for (int kept = 0; kept < count && ok;) {
    Read read = ReadRaw(source.f, &r);
    bool ended = false;
    if (read == Read::kRecord) {
      ok = CopyRaw(source.f, o, &r, &ended);
      if (ended) read = Read::kCutShort;
    }
    if (read != Read::kRecord) {
      *error = EndsBefore(in, read, r, static_cast<long long>(first) + kept, begun,
                          static_cast<long long>(first) + count - 1);
      platform::OutputCommit(&output, false);
      return false;
    }
    begun = r.op != kTraceFrame;
    if (r.op == kTraceFrame) ++kept;
  }
  if (platform::OutputCommit(&output, ok) == platform::kNotReplaced) {
    *error = output.error;
    if (refused) *refused = output.refused;
    return false;
  }
  return true;
}

}  // namespace kstrace
