#include "tools/tonegen/wav_capture.h"

#include <cstdio>

#include "host/sound/wav_file.h"
#include "tools/tonegen/wav_capture_edition.h"

namespace kscapture {

namespace {

FILE* gWav;
u32 gWavBytes;
int gQueued;
char gDevice;
char gContext;
ALCcontext* gCurrent;

}  // namespace

ALCdevice* OpenDevice(const ALCchar*) { return reinterpret_cast<ALCdevice*>(&gDevice); }
ALCcontext* CreateContext(ALCdevice*, const ALCint*) { return reinterpret_cast<ALCcontext*>(&gContext); }
ALCboolean MakeContextCurrent(ALCcontext* c) {
  gCurrent = c;
  return ALC_TRUE;
}
ALCcontext* GetCurrentContext() { return gCurrent; }
void Listenerf(ALenum, ALfloat) {}
void GenNames(ALsizei n, ALuint* names) {
  for (ALsizei i = 0; i < n; ++i) names[i] = static_cast<ALuint>(i + 1);
}
void GetSourcei(ALuint, ALenum param, ALint* value) {
  *value = param == AL_BUFFERS_PROCESSED ? (gQueued > 0 ? 1 : 0)
           : param == AL_BUFFERS_QUEUED  ? gQueued
           : param == AL_SOURCE_STATE    ? AL_PLAYING
                                         : 0;
}
void Unqueue(ALuint, ALsizei n, ALuint*) { gQueued -= n; }
void BufferData(ALuint, ALenum, const ALvoid* data, ALsizei size, ALsizei) {
  // The samples are little-endian 16-bit already on this host.
  gWavBytes += static_cast<u32>(fwrite(data, 1, static_cast<size_t>(size), gWav));
}
void Queue(ALuint, ALsizei n, const ALuint*) { gQueued += n; }
void Play(ALuint) {}

bool Open(const char* path) {
  gWav = fopen(path, "wb");
  if (!gWav) return false;
  u8 header[PC_WAV_HEADER_BYTES] = {};
  fwrite(header, 1, sizeof header, gWav);  // filled in by Finish
  return true;
}

bool Begin(const char* path) {
  if (!Open(path)) return false;
  us::InstallWavCapture();
  return true;
}

u32 CapturedFrames() { return gWavBytes / 4; }

bool Finish() {
  u8 header[PC_WAV_HEADER_BYTES];
  PC_WavHeader(header, 2, 44100, gWavBytes);
  const bool ok = fseek(gWav, 0, SEEK_SET) == 0 && fwrite(header, 1, sizeof header, gWav) == sizeof header;
  return fclose(gWav) == 0 && ok;
}

}  // namespace kscapture
