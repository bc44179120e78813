// Recording a GPU trace: every upload, move, fill, drawing environment and
// primitive that reaches video memory, frame by frame, into the file named by
// KS_GPU_RECORD. The trace goes through the one writer (output_file.h): it is
// written to a temporary beside the named file, which takes the name only
// once the recording ends, so a link there is replaced, never written
// through, a file the process reads is never recorded over, and a recording
// that fails leaves the old file as it was.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/gpu/gpu_types.h"
#include "host/gpu/trace.h"
#include "host/gpu/trace_format.h"
#include "host/platform/output_file.h"
#include "host/platform/switches.h"

namespace KS_EDITION_NS {

namespace {

enum class RecordState { kUndecided, kOff, kRecording, kDone };

constexpr u32 kDefaultFrameBudget = 400;

struct Recorder {
  RecordState state = RecordState::kUndecided;
  FILE* file = nullptr;        // out.file while recording
  platform::OutputFile out;    // the trace's temporary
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
void FailRecording(const char* why) {
  fprintf(stderr, "[trace] recording to '%s' failed (%s); the trace is incomplete\n", gRecorder.path, why);
  if (gRecorder.file) platform::OutputCommit(&gRecorder.out, false);
  gRecorder.file = nullptr;
  gRecorder.state = RecordState::kDone;
}

// Puts the trace in place. False when it could not be (already reported).
bool CommitRecording() {
  Recorder& r = gRecorder;
  r.file = nullptr;
  r.state = RecordState::kDone;
  if (platform::OutputCommit(&r.out, true) != platform::kNotReplaced) return true;
  // The temporary is gone. Refused: the named file is one the process began
  // to read after the recording began (a tool's input read after its first
  // frame), which is no more a trace's place than one read before.
  if (r.out.refused) fprintf(stderr, "[trace] not recording: %s\n", r.out.error);
  else fprintf(stderr, "[trace] recording to '%s' failed (%s); the trace is incomplete\n", r.path, r.out.error);
  return false;
}

// A recording that the process's exit ends before its budget keeps what
// was recorded, as the file that was being written would have.
void CommitAtExit() {
  if (gRecorder.state == RecordState::kRecording) CommitRecording();
}

// The reason of a failed write to the trace: a short write and a stream's
// failed flush leave none, so it is read off the file.
const char* WriteFailure() { return strerror(errno ? errno : platform::ShortWriteReason(fileno(gRecorder.file))); }

void Append(u8 op, const void* header, u32 hlen, const void* payload, u32 plen) {
  errno = 0;
  if (!PC_GpuTraceWriteRecord(gRecorder.file, op, header, hlen, payload, plen)) FailRecording(WriteFailure());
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
  if (!platform::OutputOpen(&r.out, path)) {
    if (r.out.refused) {
      // A file the process reads, a device, a FIFO or a folder: never recorded into.
      fprintf(stderr, "[trace] not recording: %s\n", r.out.error);
      r.state = RecordState::kOff;
      return;
    }
    // Retried at every upload and frame; said once.
    if (!r.openReported) fprintf(stderr, "[trace] cannot open '%s' for recording: %s\n", path, platform::OutputReason(&r.out));
    r.openReported = true;
    return;
  }
  r.file = r.out.file;
  r.budget = FrameBudget();
  r.state = RecordState::kRecording;
  static bool exitHook = false;
  if (!exitHook) exitHook = atexit(CommitAtExit) == 0;
  errno = 0;
  if (!PC_GpuTraceWriteMagic(r.file)) {
    FailRecording(WriteFailure());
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
  // The buffered tail is written by the commit, so its result decides.
  if (!CommitRecording()) return;
  fprintf(stderr, "[trace] recording complete (%u frames)\n", r.framesWritten);
}

void PC_GpuTraceSetBattle(int flag) { gRecorder.battle = flag; }

int PC_GpuTraceReplaying() { return gRecorder.replaying; }

void PC_GpuTraceBeginReplay() {
  gRecorder.replaying = 1;
  gRecorder.state = RecordState::kOff;
}

}  // namespace KS_EDITION_NS
