// Recording a GPU trace: every upload, move, fill, drawing environment and
// primitive that reaches video memory, frame by frame, into the file named by
// KS_GPU_RECORD.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/gpu/gpu_types.h"
#include "host/gpu/trace.h"
#include "host/gpu/trace_format.h"
#include "host/platform/switches.h"

namespace KS_EDITION_NS {

namespace {

enum class RecordState { kUndecided, kOff, kRecording, kDone };

constexpr u32 kDefaultFrameBudget = 400;

struct Recorder {
  RecordState state = RecordState::kUndecided;
  FILE* file = nullptr;
  const char* path = nullptr;  // the KS_GPU_RECORD value
  u32 budget = 0;
  u32 framesWritten = 0;
  s32 battle = 0;
  s32 replaying = 0;
  bool openReported = false;
};
Recorder gRecorder;

u32 FrameBudget() {
  return static_cast<u32>(ks::EnvInteger("KS_GPU_RECORD_FRAMES", 1, 0xFFFFFFFFLL, kDefaultFrameBudget));
}

// A write or the close failed: the trace is incomplete, so the recording
// ends here and is not reported as complete.
void FailRecording(int err) {
  fprintf(stderr, "[trace] recording to '%s' failed (%s); the trace is incomplete\n", gRecorder.path,
          strerror(err));
  if (gRecorder.file) fclose(gRecorder.file);
  gRecorder.file = nullptr;
  gRecorder.state = RecordState::kDone;
}

void Append(u8 op, const void* header, u32 hlen, const void* payload, u32 plen) {
  errno = 0;
  if (!PC_GpuTraceWriteRecord(gRecorder.file, op, header, hlen, payload, plen)) FailRecording(errno ? errno : EIO);
}

}  // namespace

void PC_GpuTraceArm() {
  Recorder& r = gRecorder;
  if (r.state != RecordState::kUndecided) return;
  if (r.replaying) {
    r.state = RecordState::kOff;
    return;
  }
  const char* path = ks::EnvValue("KS_GPU_RECORD");
  if (!path || !*path) {
    r.state = RecordState::kOff;
    return;
  }
  if (ks::EnvValue("KS_GPU_RECORD_BATTLE") && r.battle == 0) return;  // ask again at the next upload or frame
  r.path = path;
  r.file = fopen(path, "wb");
  if (!r.file) {
    // Retried at every upload and frame; said once.
    if (!r.openReported) fprintf(stderr, "[trace] cannot open '%s' for recording\n", path);
    r.openReported = true;
    return;
  }
  r.budget = FrameBudget();
  r.state = RecordState::kRecording;
  errno = 0;
  if (!PC_GpuTraceWriteMagic(r.file)) {
    FailRecording(errno ? errno : EIO);
    return;
  }
  fprintf(stderr, "[trace] recording GPU trace -> %s (%u DrawOTag frames)\n", path, r.budget);
}

void PC_GpuTraceWrite(char op, const void* header, u32 hlen, const void* payload, u32 plen) {
  if (gRecorder.state != RecordState::kRecording) return;
  Append(static_cast<u8>(op), header, hlen, payload, plen);
}

void PC_GpuTraceWritePrim(u32 kind, const void* primitive) {
  if (gRecorder.state != RecordState::kRecording) return;
  const u32 size = GpuPrimSize(kind);
  if (size == 0) return;
  const u8 header[4] = {static_cast<u8>(kind), static_cast<u8>(kind >> 8), static_cast<u8>(kind >> 16),
                        static_cast<u8>(kind >> 24)};
  Append(kTracePrim, header, sizeof header, primitive, size);
}

void PC_GpuTraceEndFrame() {
  Recorder& r = gRecorder;
  if (r.state != RecordState::kRecording) return;
  Append(kTraceFrame, nullptr, 0, nullptr, 0);
  if (r.state != RecordState::kRecording) return;
  r.framesWritten++;
  if (r.framesWritten < r.budget) return;
  // The buffered tail is written by the close, so its result decides.
  errno = 0;
  const int closed = fclose(r.file);
  r.file = nullptr;
  if (closed != 0) {
    FailRecording(errno ? errno : EIO);
    return;
  }
  r.state = RecordState::kDone;
  fprintf(stderr, "[trace] recording complete (%u frames)\n", r.framesWritten);
}

void PC_GpuTraceSetBattle(int flag) { gRecorder.battle = flag; }

int PC_GpuTraceReplaying() { return gRecorder.replaying; }

void PC_GpuTraceBeginReplay() {
  gRecorder.replaying = 1;
  gRecorder.state = RecordState::kOff;
}

}  // namespace KS_EDITION_NS
