// An OpenAL stand-in for the sound tools: every block the mixer queues goes
// to a 16-bit stereo 44,100 Hz WAV file, and one queued block has finished
// playing at each query, as at a steady pace of one mixer block per update.
// Drives the USA/Asia copy of the sound library.
#pragma once

#include "logic/core/types.h"

namespace kscapture {

// Creates the file (its header is written by Finish) and puts the capture
// in place of OpenAL. False when the file cannot be created.
bool Begin(const char* path);
// Stereo frames written so far.
u32 CapturedFrames();
// Writes the header and closes the file; false when writing failed.
bool Finish();

}  // namespace kscapture
