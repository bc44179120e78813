// An OpenAL stand-in for the sound tools. Two ways of capturing:
// - Begin / Open: every block the mixer queues goes to a 16-bit stereo
//   44,100 Hz WAV file, with the XA stream's buffers resampled, scaled by its
//   gain and mixed in while its source plays; one queued mixer block has
//   finished at each query, as at a steady pace of one block per update.
// - BeginXa: only the XA stream's buffers, at their own rate and channel
//   count (those of the first buffer); every queued buffer has played.
#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <cstddef>

#include "base/types.h"

namespace kscapture {

// Begins the file (host/platform/output_file.h: written beside `path` and
// renamed over it by Finish, never over one of the tool's `inputs`) and puts
// the capture in place of OpenAL in the USA/Asia copy of the sound library.
// False when the file cannot be written (Error, Refused say why).
bool Begin(const char* path, const char* const* inputs = nullptr, std::size_t inputCount = 0);
bool BeginXa(const char* path, const char* const* inputs = nullptr, std::size_t inputCount = 0);
// Begins the file only; an edition installs the capture itself
// (wav_capture_edition.h).
bool Open(const char* path, const char* const* inputs = nullptr, std::size_t inputCount = 0);
// Frames written so far.
u32 CapturedFrames();
// XA mode: the rate and channel count of the file (0 before the first
// buffer), and the buffers left out because their format differed.
int CapturedRate();
int CapturedChannels();
u32 MismatchedBuffers();
// Writes the header and puts the file in place; `keep` false (the tool
// failed) leaves the old file as it was. False when it is not in place.
bool Finish(bool keep = true);
// Why Begin or Finish failed ("cannot write 'OUT': ..."), and whether the
// output was refused (the caller's mistake: status 2).
const char* Error();
bool Refused();

// The XA stream of the edition the capture serves: its source name, whether
// it exists, and its gain (set by the installer).
void WatchXaStream(const u32* source, const s32* created, const float* gain);

// The capture's OpenAL calls.
ALCdevice* OpenDevice(const ALCchar* name);
ALCcontext* CreateContext(ALCdevice* device, const ALCint* attributes);
ALCboolean MakeContextCurrent(ALCcontext* context);
ALCcontext* GetCurrentContext();
void Listenerf(ALenum param, ALfloat value);
void GenNames(ALsizei n, ALuint* names);
void GetSourcei(ALuint source, ALenum param, ALint* value);
void Unqueue(ALuint source, ALsizei n, ALuint* buffers);
void BufferData(ALuint buffer, ALenum format, const ALvoid* data, ALsizei size, ALsizei frequency);
void Queue(ALuint source, ALsizei n, const ALuint* buffers);
void Play(ALuint source);
void Stop(ALuint source);
void Sourcef(ALuint source, ALenum param, ALfloat value);

}  // namespace kscapture
