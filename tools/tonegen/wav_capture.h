// An OpenAL stand-in for the sound tools: every block the mixer queues goes
// to a 16-bit stereo 44,100 Hz WAV file, and one queued block has finished
// playing at each query, as at a steady pace of one mixer block per update.
#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include "logic/core/types.h"

namespace kscapture {

// Creates the file (its header is written by Finish) and puts the capture
// in place of OpenAL in the USA/Asia copy of the sound library. False when
// the file cannot be created.
bool Begin(const char* path);
// Creates the file only; an edition installs the capture itself
// (wav_capture_edition.h).
bool Open(const char* path);
// Stereo frames written so far.
u32 CapturedFrames();
// Writes the header and closes the file; false when writing failed.
bool Finish();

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

}  // namespace kscapture
