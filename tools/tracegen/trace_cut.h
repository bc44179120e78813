// Cutting a recorded GPU trace down to its busiest frames, so a benchmark can
// replay a real game's heaviest stretch from a small file: the video memory
// as it stood before the stretch becomes one upload, then the stretch's own
// records follow unchanged.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace kstrace {

// Primitives drawn in each whole frame of the trace at `path`, in order, as
// the replay reads them. Empty with `error` set when the file cannot be read
// as a trace, holds no whole frame, or holds an operation the replay refuses
// (anywhere: the replay refuses the whole trace). When the records stop
// inside a frame -- the file cut short, or a record of a size no recorder
// writes, where the replay stops reading -- *early (when given) says where
// and what; else it is made empty.
std::vector<unsigned> FramePrimitiveCounts(const std::string& path, std::string* error,
                                           std::string* early = nullptr);

// The first frame of the `count` consecutive frames with the most primitives
// (the earliest such run); -1 when there are fewer than `count` frames.
int BusiestRun(const std::vector<unsigned>& counts, int count);

// Writes to `out` a trace of frames first .. first + count - 1 of `in`: the
// video memory after frame first - 1 (its non-empty 16-row strips, one upload
// each) and the records that set the drawing state before it (environment,
// drawing mode, texture window), then a frame mark, then the frames' records
// byte for byte. False with `error` set on failure: `out` the same file as
// `in` (by any name), frames missing, or an operation the replay refuses
// among the records read. `out` is written under a temporary name beside it
// and renamed over it once complete, so a failed cut leaves no trace there.
// *refused (when given) says the output was refused (the caller's mistake):
// one of the inputs, a device, a FIFO or a folder.
bool CutTrace(const std::string& in, const std::string& out, int first, int count, std::string* error,
              bool* refused = nullptr);

// The most bytes of a record's payload the cuts and counts of this process
// have read at once (a test's measure): an upload of more than video memory
// is copied or passed over in pieces of at most 1 MiB, never held whole.
size_t LargestPayloadRead();

}  // namespace kstrace
