// The XA stream: any bytes as a run of raw sectors, offered with any file and
// channel to PC_XaQueueSector on an OpenAL stand-in that plays some of the
// queue between sectors, with stops and stream ends mixed in. Each sector is
// an exact-size heap copy so the sanitizer sees any read past it.
#define KS_EDITION_US 1
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <vector>

#include "host/sound/al_backend.h"
#include "host/sound/xa_stream.h"

using namespace us;

namespace {

char gContext;
int gQueued;
int gPlayed;
ALint gState = AL_INITIAL;
ALenum gLastFormat;
ALsizei gLastBytes;
ALsizei gLastRate;

ALCcontext* Current() { return reinterpret_cast<ALCcontext*>(&gContext); }
void GenNames(ALsizei n, ALuint* names) {
  for (ALsizei i = 0; i < n; ++i) names[i] = static_cast<ALuint>(i + 1);
}
void GetSourcei(ALuint, ALenum param, ALint* v) {
  *v = param == AL_BUFFERS_PROCESSED ? gPlayed : param == AL_BUFFERS_QUEUED ? gQueued : gState;
}
void Unqueue(ALuint, ALsizei n, ALuint*) {
  if (n > gPlayed) __builtin_trap();  // a buffer still to play taken off the source
  gPlayed -= n;
  gQueued -= n;
}
void BufferData(ALuint, ALenum format, const ALvoid*, ALsizei bytes, ALsizei rate) {
  gLastFormat = format;
  gLastBytes = bytes;
  gLastRate = rate;
}
void Queue(ALuint, ALsizei n, const ALuint*) { gQueued += n; }
void Play(ALuint) { gState = AL_PLAYING; }
void Stop(ALuint) {
  gState = AL_STOPPED;
  gPlayed = gQueued;
}
void Sourcef(ALuint, ALenum, ALfloat) {}
const PC_AlBackend kStandIn = {nullptr, nullptr, nullptr, Current, nullptr, GenNames, GenNames,
                               GetSourcei, Unqueue, BufferData, Queue, Play, Stop, Sourcef};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  gAlBackend = &kStandIn;
  // Bytes 0-1: file and channel (128 and above: any); byte 2: how many
  // buffers play between sectors (low nibble) and when to stop (bit 7) or
  // end the stream (bit 6).
  const s32 file = data[0] >= 128 ? -1 : data[0];
  const s32 channel = data[1] >= 128 ? -1 : data[1];
  const int play = data[2] & 0x0F;
  const u8 flags = data[2];
  data += 3;
  size -= 3;
  for (std::size_t at = 0; at < size; at += XA_SECTOR_BYTES) {
    std::vector<u8> raw(XA_SECTOR_BYTES, 0);
    std::memcpy(raw.data(), data + at, std::min<std::size_t>(XA_SECTOR_BYTES, size - at));
    const int accepted = PC_XaAccepts(raw.data(), file, channel);
    const int before = PC_XaQueuedBuffers();
    const int queued = PC_XaQueueSector(raw.data(), file, channel);
    if (queued && !accepted) __builtin_trap();
    if (queued) {
      const XaCoding c = PC_XaCoding(raw[XA_CODING_AT]);
      if (gLastBytes != c.bytes || gLastRate != c.rate || gLastBytes > XA_MAX_SAMPLES * 2) __builtin_trap();
      if (gLastFormat != (c.stereo ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16)) __builtin_trap();
    } else if (accepted && before < XA_BUFFERS) {
      __builtin_trap();  // room and a matching sector, yet refused
    }
    if (gXaStream.freeCount < 0 || gXaStream.freeCount > XA_BUFFERS) __builtin_trap();
    PC_XaEnsurePlaying();
    gPlayed = std::min(gPlayed + play, gQueued);
    if (gPlayed == gQueued) gState = AL_STOPPED;
    if (flags & 0x80 && (at / XA_SECTOR_BYTES) % 7 == 6) PC_XaStop();
    if (flags & 0x40 && (at / XA_SECTOR_BYTES) % 5 == 4) PC_XaEndStream();
  }
  PC_XaStop();
  // Nothing held afterwards; before the first accepted sector no source and
  // no buffers exist yet.
  if (PC_XaQueuedBuffers() != 0 || gQueued != 0) __builtin_trap();
  return 0;
}
