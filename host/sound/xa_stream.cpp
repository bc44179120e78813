/*
 * Decodes CD-ROM XA ADPCM audio sectors into 16-bit PCM and streams them through one OpenAL
 * source, one buffer per sector. Buffer names live on a free stack in gXaStream: queuing pops one,
 * and Reclaim pushes back the buffers the source has finished. Because of this, each entry point
 * that reads the free count reclaims first. The source and its buffers are made on the first
 * accepted sector, and only while an audio context is current. The ADPCM history of each channel
 * carries across sectors until PC_XaStop clears it.
 */
#include "host/sound/xa_stream.h"

#include "host/sound/al_backend.h"

namespace KS_EDITION_NS {

XaStream gXaStream;

namespace {

constexpr int kSamplesPerUnit = 28;
constexpr s32 kFilterK0[5] = {0, 60, 115, 98, 122};
constexpr s32 kFilterK1[5] = {0, 0, -52, -55, -60};

s16 ClampSample(s32 v) { return static_cast<s16>(v < -32768 ? -32768 : v > 32767 ? 32767 : v); }

ALint SourceInt(ALenum param) {
  ALint value = 0;
  gAlBackend->getSourcei(gXaStream.source, param, &value);
  return value;
}

// Takes `count` buffers off the source onto the free stack, one at a time.
void Unqueue(ALint count) {
  XaStream& x = gXaStream;
  // The freeCount bound keeps the stack within XA_BUFFERS, whatever count the source reports.
  for (ALint i = 0; i < count && x.freeCount < XA_BUFFERS; ++i) {
    ALuint name = 0;
    gAlBackend->sourceUnqueueBuffers(x.source, 1, &name);
    x.buffers[x.freeCount++] = name;
  }
}

// Finished buffers go back to the free stack in every source state: a
// source that ran dry would otherwise play them again at its next start.
void Reclaim() {
  if (!gXaStream.created) return;
  Unqueue(SourceInt(AL_BUFFERS_PROCESSED));
}

bool Create() {
  XaStream& x = gXaStream;
  if (x.created) return true;
  const PC_AlBackend& al = *gAlBackend;
  // With no current context nothing is generated and the caller gets -1. A later sector tries
  // again.
  if (!al.getCurrentContext()) return false;
  ALuint source = 0;
  ALuint names[XA_BUFFERS] = {};
  al.genSources(1, &source);
  al.genBuffers(XA_BUFFERS, names);
  x.source = source;
  for (int i = 0; i < XA_BUFFERS; ++i) x.buffers[i] = names[i];
  x.freeCount = XA_BUFFERS;
  // A gain set by PC_XaSetGain before the source existed is applied here.
  al.sourcef(source, AL_GAIN, x.gain);
  x.created = 1;
  return true;
}

}  // namespace

XaCoding PC_XaCoding(u8 coding) {
  XaCoding c;
  // Only the value 1 in the low two bits means stereo; every other value decodes as mono.
  c.stereo = (coding & 0x03) == 1 ? 1 : 0;
  c.rate = (coding & 0x04) ? 18900 : 37800;
  c.bits8 = (coding & 0x30) == 0x10 ? 1 : 0;
  c.units = c.bits8 ? 4 : 8;
  // 1008 is 28 samples × 18 groups × 2 bytes. With 4-bit data there are 8 units, giving 8064
  // bytes, or 4032 samples, which is XA_MAX_SAMPLES.
  c.bytes = c.units * 1008;
  return c;
}

int PC_XaAccepts(const u8* raw, s32 file, s32 channel) {
  if (!(raw[XA_SUBMODE_AT] & XA_SUBMODE_AUDIO)) return 0;
  if (file >= 0 && raw[XA_FILE_AT] != static_cast<u8>(file)) return 0;
  if (channel >= 0 && raw[XA_CHANNEL_AT] != static_cast<u8>(channel)) return 0;
  return 1;
}

int PC_XaDecodeSector(const u8* raw, s32 older[2], s32 old[2], s16* out) {
  const XaCoding c = PC_XaCoding(raw[XA_CODING_AT]);
  const int U = c.units;
  for (int g = 0; g < XA_GROUPS; ++g) {
    const u8* group = raw + XA_GROUPS_AT + g * XA_GROUP_BYTES;
    for (int u = 0; u < U; ++u) {
      // The unit parameters sit at bytes 4..7 and then 12..15 of the group; the four 8-bit units
      // read only 4..7.
      const u8 param = group[u < 4 ? 4 + u : 8 + u];
      // A filter index above 4 is capped at the last table entry, and a shift above 12 is replaced
      // by 9, so a malformed parameter still decodes.
      int filter = param >> 4;
      if (filter > 4) filter = 4;
      int shift = param & 0x0F;
      if (shift > 12) shift = 9;
      const s32 k0 = kFilterK0[filter];
      const s32 k1 = kFilterK1[filter];
      const int ch = c.stereo ? (u & 1) : 0;
      s32 o = old[ch];
      s32 oo = older[ch];
      s16* dst;
      int step;
      if (c.stereo) {
        // Stereo units alternate left and right, so each pair fills the same 28 frames,
        // interleaved. Example: in group 1 with 8 units, unit 5 is a right unit and starts at
        // frame (4 + 2) × 28 = 168.
        dst = out + ((g * U / 2 + (u >> 1)) * kSamplesPerUnit) * 2 + ch;
        step = 2;
      } else {
        dst = out + (g * U + u) * kSamplesPerUnit;
        step = 1;
      }
      for (int j = 0; j < kSamplesPerUnit; ++j) {
        // Sample j of every unit lies in the 4-byte row at 16 + 4j. A 4-bit unit takes the low or
        // high nibble of byte u/2, and an 8-bit unit takes byte u.
        const u8* row = group + 16 + 4 * j;
        s32 d;
        if (c.bits8) {
          d = (static_cast<s32>(static_cast<s8>(row[u])) * 256) >> shift;
        } else {
          const u8 nibble = (u & 1) ? row[u >> 1] >> 4 : row[u >> 1] & 0x0F;
          // The nibble is placed in the top of a 16-bit value to sign-extend it before the shift:
          // nibble 0xF becomes -4096.
          d = static_cast<s32>(static_cast<s16>(static_cast<u16>(nibble << 12))) >> shift;
        }
        // The prediction from the two previous outputs is in 64ths, rounded by +32, and added to
        // the delta. The clamped result is what feeds the next prediction.
        const s16 s = ClampSample(d + ((o * k0 + oo * k1 + 32) >> 6));
        oo = o;
        o = s;
        dst[j * step] = s;
      }
      old[ch] = o;
      older[ch] = oo;
    }
  }
  return c.bytes;
}

int PC_XaQueueSector(const u8* raw, s32 file, s32 channel) {
  XaStream& x = gXaStream;
  if (!PC_XaAccepts(raw, file, channel)) return 0;
  if (!Create()) return -1;
  Reclaim();
  // With every buffer queued, the sector is dropped before decoding, so the histories do not
  // advance. The caller gets 0, the same as for a refused sector.
  if (x.freeCount == 0) return 0;
  const XaCoding c = PC_XaCoding(raw[XA_CODING_AT]);
  const int bytes = PC_XaDecodeSector(raw, x.historyOlder, x.historyOld, x.pcm);
  const ALuint name = x.buffers[--x.freeCount];
  gAlBackend->bufferData(name, c.stereo ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, x.pcm, bytes, c.rate);
  gAlBackend->sourceQueueBuffers(x.source, 1, &name);
  // This flag lets PC_XaEnsurePlaying restart the source.
  x.dataQueued = 1;
  return 1;
}

int PC_XaQueuedBuffers() {
  if (!gXaStream.created) return 0;
  Reclaim();
  return XA_BUFFERS - gXaStream.freeCount;
}

void PC_XaEnsurePlaying() {
  if (!gXaStream.created) return;
  Reclaim();
  if (!gXaStream.dataQueued) return;
  // A source that ran dry and stopped restarts here once new buffers are queued. After
  // PC_XaEndStream the flag is clear, so a finished stream stays stopped.
  if (SourceInt(AL_BUFFERS_QUEUED) > 0 && SourceInt(AL_SOURCE_STATE) != AL_PLAYING) {
    gAlBackend->sourcePlay(gXaStream.source);
  }
}

void PC_XaEndStream() { gXaStream.dataQueued = 0; }

int PC_XaState() {
  if (!gXaStream.created) return 0;
  const ALint state = SourceInt(AL_SOURCE_STATE);
  return state == AL_PLAYING ? 1 : state == AL_PAUSED ? 2 : 0;
}

void PC_XaStop() {
  XaStream& x = gXaStream;
  if (x.created) {
    gAlBackend->sourceStop(x.source);
    // A stopped source counts all its buffers as processed, so unqueuing the queued count returns
    // every one of them to the stack.
    Unqueue(SourceInt(AL_BUFFERS_QUEUED));
  }
  for (int ch = 0; ch < 2; ++ch) {
    x.historyOld[ch] = 0;
    x.historyOlder[ch] = 0;
  }
  x.dataQueued = 0;
}

void PC_XaSetGain(s32 left, s32 right) {
  XaStream& x = gXaStream;
  const s32 sum = left + right;
  // The two sides are averaged with integer division: 127 and 127 give 1.0, and 64 and 0 give
  // 32/127 ≈ 0.25. A sum below -1 gives 0 and a sum above 255 gives 1.
  x.gain = sum < -1 ? 0.0f : sum > 255 ? 1.0f : static_cast<float>(sum / 2) / 127.0f;
  if (x.created) gAlBackend->sourcef(x.source, AL_GAIN, x.gain);
}

}  // namespace KS_EDITION_NS
