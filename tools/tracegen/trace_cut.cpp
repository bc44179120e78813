#include "tools/tracegen/trace_cut.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "host/gpu/gpu_types.h"
#include "host/gpu/libgpu.h"
#include "host/gpu/trace.h"
#include "host/gpu/trace_format.h"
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
};

bool ReadRaw(FILE* f, RawRecord* r) {
  u8 len[4];
  if (fread(&r->op, 1, 1, f) != 1 || fread(len, 1, 4, f) != 4) return false;
  const u32 hlen = PC_GpuTraceU32(len);
  if (hlen > kGpuTraceMaxHeader) return false;
  r->header.resize(hlen);
  if (hlen && fread(r->header.data(), 1, hlen, f) != hlen) return false;
  if (fread(len, 1, 4, f) != 4) return false;
  const u32 plen = PC_GpuTraceU32(len);
  r->unread = 0;
  if (plen > kGpuTraceMaxPayload) {
    if (!PC_GpuTraceLargeUpload(r->op, r->header.data(), hlen, plen)) return false;
    r->payload.clear();
    r->unread = plen;
    return true;
  }
  r->payload.resize(plen);
  return !plen || ReadPiece(f, r->payload.data(), plen);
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
bool ReadSkipping(FILE* f, RawRecord* r) { return ReadRaw(f, r) && SkipUnread(f, r); }

struct Kept {
  RawRecord record;
  long index = -1;
};

bool IsDrawMode(const RawRecord& r) {
  return r.op == kTracePrim && r.header.size() >= 4 && PC_GpuTraceU32(r.header.data()) == kPrimDrMode &&
         r.payload.size() >= sizeof(DR_MODE);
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

std::vector<unsigned> FramePrimitiveCounts(const std::string& path, std::string* error) {
  std::vector<unsigned> counts;
  TraceFile t(path);
  if (!CheckMagic(t.f, path, error)) return counts;
  RawRecord r;
  unsigned prims = 0;
  while (ReadSkipping(t.f, &r)) {
    if (r.op == kTracePrim) ++prims;
    if (r.op == kTraceFrame) {
      counts.push_back(prims);
      prims = 0;
    }
  }
  if (counts.empty()) *error = "'" + path + "' holds no whole frame";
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

bool CutTrace(const std::string& in, const std::string& out, int first, int count, std::string* error) {
  if (first < 0 || count < 1) {
    *error = "the frames to keep must be a first frame of 0 or more and a count of 1 or more";
    return false;
  }
  // The video memory before the first kept frame, by replaying up to it
  // from the state a replaying process starts in.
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
    *error = "'" + in + "' ends before frame " + std::to_string(first);
    return false;
  }

  TraceFile source(in);
  if (!CheckMagic(source.f, in, error)) return false;
  FILE* o = fopen(out.c_str(), "wb");
  if (!o) {
    *error = "cannot write '" + out + "'";
    return false;
  }
  ok = PC_GpuTraceWriteMagic(o);
  // Skip to the first kept frame, keeping what sets the drawing state: the
  // last environment, the last drawing mode, and the last drawing mode that
  // set the texture window (which the others leave as it was).
  RawRecord r;
  Kept env, mode, window;
  long index = 0;
  for (int frame = 0; frame < first && ok; ++index) {
    if (!ReadSkipping(source.f, &r)) ok = false;
    else if (r.op == kTraceDrawEnv) env = {r, index};
    else if (r.op == kTraceFrame) ++frame;
    else if (IsDrawMode(r)) {
      mode = {r, index};
      const DR_MODE m = *reinterpret_cast<const DR_MODE*>(r.payload.data());
      const u32 bits = m.mode[0] | (m.mode[1] << 8) | (static_cast<u32>(m.mode[2]) << 16);
      if (bits & kDrModeWindow) window = {r, index};
    }
  }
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
  for (int kept = 0; kept < count && ok;) {
    bool ended = !ReadRaw(source.f, &r);
    if (!ended) ok = CopyRaw(source.f, o, &r, &ended);
    if (ended) {
      *error = "'" + in + "' ends before frame " + std::to_string(first + count - 1);
      fclose(o);
      return false;
    }
    if (r.op == kTraceFrame) ++kept;
  }
  if (fclose(o) != 0 || !ok) {
    if (error->empty()) *error = "cannot write '" + out + "'";
    return false;
  }
  return true;
}

}  // namespace kstrace
