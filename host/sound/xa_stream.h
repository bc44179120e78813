// The streamed XA audio output: raw CD-ROM XA audio sectors decoded from
// their ADPCM to 16-bit PCM, one OpenAL buffer per sector, on an OpenAL
// source of its own beside the block mixer's.
#pragma once

#include "base/edition.h"
#include "base/types.h"

namespace KS_EDITION_NS {

inline constexpr int XA_BUFFERS = 24;
inline constexpr int XA_MAX_SAMPLES = 4032;  // one sector of 4-bit samples
inline constexpr int XA_SECTOR_BYTES = 2352;

// Raw-sector offsets of the subheader and the audio.
inline constexpr int XA_FILE_AT = 16;
inline constexpr int XA_CHANNEL_AT = 17;
inline constexpr int XA_SUBMODE_AT = 18;
inline constexpr int XA_CODING_AT = 19;
inline constexpr int XA_GROUPS_AT = 24;
inline constexpr int XA_GROUPS = 18;
inline constexpr int XA_GROUP_BYTES = 128;
inline constexpr u8 XA_SUBMODE_AUDIO = 0x04;

struct XaStream {
  u32 source;
  u32 buffers[XA_BUFFERS];  // stack of free buffer names
  s32 freeCount;
  s32 created;
  s32 dataQueued;
  s32 historyOlder[2];  // [0] left or mono, [1] right
  s32 historyOld[2];
  float gain = 0.8f;
  s16 pcm[XA_MAX_SAMPLES];  // one decoded sector, reused
};

extern XaStream gXaStream;

// What a sector's coding byte says.
struct XaCoding {
  int stereo;  // 1 stereo, 0 mono
  int rate;    // 37800 or 18900
  int bits8;   // 1 for 8-bit samples, 0 for 4-bit
  int units;   // sound units per group: 8 (4-bit) or 4 (8-bit)
  int bytes;   // PCM bytes of one sector: units x 1008
};
XaCoding PC_XaCoding(u8 coding);

// Decodes the 18 sound groups of a raw sector into `out` (room for
// XA_MAX_SAMPLES), carrying the ADPCM histories in and out. Returns the
// PCM bytes written.
int PC_XaDecodeSector(const u8* raw, s32 older[2], s32 old[2], s16* out);

// 1 when the sector is audio of `file` and `channel` (negative: any).
int PC_XaAccepts(const u8* raw, s32 file, s32 channel);

// Decodes and queues one raw audio sector of `file` and `channel` (negative:
// any) as one sound buffer; 1 when queued, 0 when refused or when no buffer
// is free, -1 for a sector it would take but cannot play for want of an
// audio context. Creates the source on first use.
int PC_XaQueueSector(const u8* raw, s32 file, s32 channel);
// Buffers on the source, played or not (0 before the source exists).
int PC_XaQueuedBuffers();
// Starts the source when data came, buffers are queued and it is not playing.
void PC_XaEnsurePlaying();
// No more data for this stream: what is queued plays out, nothing restarts it.
void PC_XaEndStream();
// 1 playing, 2 paused, 0 otherwise.
int PC_XaState();
// Stops the source, takes back every queued buffer, clears the histories
// and the data flag.
void PC_XaStop();
// The sound library's CD input volume (each side 0..127) as the source's gain.
void PC_XaSetGain(s32 left, s32 right);

}  // namespace KS_EDITION_NS
