/*
 * Takes the place of OpenAL's calls for the sound library, keeping every bit of state in gCap,
 * which Create resets before each capture. BufferData copies each uploaded buffer by name, and
 * Queue then routes it by source. Mixer blocks are copied, get the resampled XA sound added by
 * MixXa, and are written out. XA buffers are resampled by AppendXa onto a FIFO, or in XA-only mode
 * written straight to the file. GetSourcei and Unqueue only keep counters, so the library's refill
 * loop goes on. Finish writes the real header over Create's zeroed one and commits the file.
 */
#include "tools/tonegen/wav_capture.h"

#include <cmath>
#include <cstdio>
#include <deque>
#include <map>
#include <vector>

#include "host/platform/file_ops.h"
#include "host/platform/output_file.h"
#include "host/sound/wav_file.h"
#include "tools/tonegen/wav_capture_edition.h"

namespace kscapture {

namespace {

// Rate XA buffers are resampled to before mixing, and the file's rate unless XA-only mode takes
// the first buffer's.
constexpr int kMixRate = 44100;

// A copy of one buffer's upload, kept by name in Capture::buffers; a later BufferData under the
// same name replaces it.
struct Buffer {
  ALenum format = 0;
  ALsizei rate = 0;
  std::vector<s16> samples;
};

struct Capture {
  FILE* wav = nullptr;  // the output's temporary (gOutput)
  // Set only by BeginXa: the file then holds just XA buffers, and mixer blocks are counted but
  // never written.
  bool xaOnly = false;
  // Sample bytes written after the header; it gives CapturedFrames and the header's data size.
  u32 bytes = 0;
  int channels = 2;
  int rate = kMixRate;
  // XA-only buffers skipped because their channels or rate differed from the first one's.
  u32 mismatched = 0;
  // GenNames hands out 1, 2, 3 and so on for sources and buffers alike, so no name is 0 or reused.
  ALuint nextName = 1;
  int mixQueued = 0;
  std::map<ALuint, Buffer> buffers;
  // The XA source: frames still to mix of each buffer not yet played, the
  // played buffers still queued, and its sound at the mix rate, left and
  // right interleaved.
  bool xaPlaying = false;
  std::deque<long> xaPending;
  int xaProcessed = 0;
  int xaQueued = 0;
  std::deque<float> xaFifo;
  // Position between xaLast and the next input frame, in input frames, carried across buffers so
  // joins don't click.
  double xaPhase = 0;
  float xaLast[2] = {0, 0};
};

Capture gCap;
platform::OutputFile gOutput;
// Only their addresses are used, as non-null device and context handles.
char gDevice;
char gContext;
ALCcontext* gCurrent;
const u32* gXaSource;
const s32* gXaCreated;
const float* gXaGain;

// False until WatchXaStream is called and the stream exists, so until then every source counts as
// the mixer's.
bool IsXa(ALuint source) { return gXaCreated && *gXaCreated && source == *gXaSource; }

void Write(const void* data, size_t bytes) {
  // The samples are little-endian 16-bit already on this host. Counted as
  // captured even when the write fails (the stream's error fails Finish), so
  // that a tool waiting for a length of sound still ends.
  fwrite(data, 1, bytes, gCap.wav);
  gCap.bytes += static_cast<u32>(bytes);
}

}  // namespace

ALCdevice* OpenDevice(const ALCchar*) { return reinterpret_cast<ALCdevice*>(&gDevice); }
ALCcontext* CreateContext(ALCdevice*, const ALCint*) { return reinterpret_cast<ALCcontext*>(&gContext); }
ALCboolean MakeContextCurrent(ALCcontext* c) {
  gCurrent = c;
  return ALC_TRUE;
}
ALCcontext* GetCurrentContext() { return gCurrent; }
void Listenerf(ALenum, ALfloat) {}
// Serves as both the source and the buffer generator in the installed table.
void GenNames(ALsizei n, ALuint* names) {
  for (ALsizei i = 0; i < n; ++i) names[i] = gCap.nextName++;
}

// The mixer source always plays and reports one block done while any is queued, so each update
// unqueues and refills one. The XA source reports its mixed-out buffers, or in XA-only mode all
// queued ones.
void GetSourcei(ALuint source, ALenum param, ALint* value) {
  if (IsXa(source)) {
    const bool playing = gCap.xaOnly || gCap.xaPlaying;
    *value = param == AL_BUFFERS_PROCESSED ? (gCap.xaOnly ? gCap.xaQueued : gCap.xaProcessed)
             : param == AL_BUFFERS_QUEUED  ? gCap.xaQueued
             : param == AL_SOURCE_STATE    ? (playing ? AL_PLAYING : AL_STOPPED)
                                           : 0;
    return;
  }
  *value = param == AL_BUFFERS_PROCESSED ? (gCap.mixQueued > 0 ? 1 : 0)
           : param == AL_BUFFERS_QUEUED  ? gCap.mixQueued
           : param == AL_SOURCE_STATE    ? AL_PLAYING
                                         : 0;
}

// Only counters change; the names in the caller's array are not filled.
void Unqueue(ALuint source, ALsizei n, ALuint*) {
  if (!IsXa(source)) {
    gCap.mixQueued -= n;
    return;
  }
  gCap.xaQueued -= n;
  if (!gCap.xaOnly) gCap.xaProcessed -= n;
}

// Size is in bytes, so 4096 bytes become 2048 samples; 16-bit data is assumed.
void BufferData(ALuint buffer, ALenum format, const ALvoid* data, ALsizei size, ALsizei frequency) {
  const s16* s = static_cast<const s16*>(data);
  gCap.buffers[buffer] = Buffer{format, frequency, std::vector<s16>(s, s + size / 2)};
}

namespace {

// Resamples one XA buffer to the mix rate (linear, the phase carried from
// buffer to buffer) onto the end of the XA sound.
void AppendXa(const Buffer& b) {
  const int ch = b.format == AL_FORMAT_STEREO16 ? 2 : 1;
  const size_t frames = b.samples.size() / ch;
  // Input frames per output frame: a 22,050 Hz buffer gives 0.5, so each input frame yields two
  // output frames.
  const double step = static_cast<double>(b.rate) / kMixRate;
  long out = 0;
  for (size_t i = 0; i < frames; ++i) {
    // For mono, ch - 1 is 0, so both channels take the same sample.
    const float next[2] = {static_cast<float>(b.samples[i * ch]), static_cast<float>(b.samples[i * ch + ch - 1])};
    while (gCap.xaPhase < 1.0) {
      const float t = static_cast<float>(gCap.xaPhase);
      for (int c = 0; c < 2; ++c) gCap.xaFifo.push_back(gCap.xaLast[c] + (next[c] - gCap.xaLast[c]) * t);
      gCap.xaPhase += step;
      ++out;
    }
    gCap.xaPhase -= 1.0;
    gCap.xaLast[0] = next[0];
    gCap.xaLast[1] = next[1];
  }
  // Counted down by MixXa, so a buffer turns processed once all its output frames are mixed.
  gCap.xaPending.push_back(out);
}

// Adds the playing XA sound to one mixer block; finished XA buffers count
// as played.
void MixXa(std::vector<s16>* block) {
  if (!gCap.xaPlaying) return;
  // Read once per block, so a gain change takes effect at the next block.
  const float gain = *gXaGain;
  const size_t frames = block->size() / 2;
  for (size_t f = 0; f < frames && !gCap.xaFifo.empty(); ++f) {
    for (int c = 0; c < 2; ++c) {
      const float v = static_cast<float>((*block)[f * 2 + c]) + gCap.xaFifo.front() * gain;
      gCap.xaFifo.pop_front();
      (*block)[f * 2 + c] = static_cast<s16>(std::lround(std::fmin(32767.0f, std::fmax(-32768.0f, v))));
    }
    // A buffer has played when its last frame has.
    if (!gCap.xaPending.empty() && --gCap.xaPending.front() <= 0) {
      gCap.xaPending.pop_front();
      ++gCap.xaProcessed;
    }
  }
  if (gCap.xaFifo.empty()) gCap.xaPlaying = false;  // ran dry, as OpenAL's source stops
}

// Zero header bytes keep the data at its final offset until Finish rewrites them.
bool Create(const char* path, bool xaOnly, const char* const* inputs, std::size_t inputCount) {
  gCap = Capture{};
  gCap.xaOnly = xaOnly;
  if (!platform::OutputOpen(&gOutput, path, inputs, inputCount)) return false;
  gCap.wav = gOutput.file;
  u8 header[PC_WAV_HEADER_BYTES] = {};
  fwrite(header, 1, sizeof header, gCap.wav);  // filled in by Finish
  return true;
}

}  // namespace

// Names never given data are skipped uncounted. The XA buffers must be queued before the mixer
// block they should sound in.
void Queue(ALuint source, ALsizei n, const ALuint* names) {
  for (ALsizei i = 0; i < n; ++i) {
    auto it = gCap.buffers.find(names[i]);
    if (it == gCap.buffers.end()) continue;
    const Buffer& b = it->second;
    if (IsXa(source)) {
      // Counted even when skipped as mismatched, so the library still unqueues it.
      ++gCap.xaQueued;
      if (!gCap.xaOnly) {
        AppendXa(b);
        continue;
      }
      const int ch = b.format == AL_FORMAT_STEREO16 ? 2 : 1;
      if (gCap.bytes == 0 && gCap.mismatched == 0) {
        gCap.channels = ch;
        gCap.rate = b.rate;
      }
      if (ch != gCap.channels || b.rate != gCap.rate) {
        ++gCap.mismatched;
        continue;
      }
      Write(b.samples.data(), b.samples.size() * 2);
      continue;
    }
    ++gCap.mixQueued;
    if (gCap.xaOnly) continue;
    std::vector<s16> block = b.samples;
    MixXa(&block);
    Write(block.data(), block.size() * 2);
  }
}

void Play(ALuint source) {
  if (IsXa(source) && !gCap.xaFifo.empty()) gCap.xaPlaying = true;
}

// Drops the unmixed sound and counts every queued buffer as processed, so the library can unqueue
// them all.
void Stop(ALuint source) {
  if (!IsXa(source)) return;
  gCap.xaPlaying = false;
  gCap.xaFifo.clear();
  gCap.xaPending.clear();
  gCap.xaProcessed = gCap.xaQueued;
}

void Sourcef(ALuint, ALenum, ALfloat) {}

void WatchXaStream(const u32* source, const s32* created, const float* gain) {
  gXaSource = source;
  gXaCreated = created;
  gXaGain = gain;
}

bool Open(const char* path, const char* const* inputs, std::size_t inputCount) {
  return Create(path, false, inputs, inputCount);
}

bool Begin(const char* path, const char* const* inputs, std::size_t inputCount) {
  if (!Open(path, inputs, inputCount)) return false;
  us::InstallWavCapture();
  return true;
}

bool BeginXa(const char* path, const char* const* inputs, std::size_t inputCount) {
  if (!Create(path, true, inputs, inputCount)) return false;
  us::InstallWavCapture();
  gCurrent = reinterpret_cast<ALCcontext*>(&gContext);  // no device to open: the stream alone
  return true;
}

// Channels count 2 before any XA-only buffer, so 176,400 bytes give 44,100 frames.
u32 CapturedFrames() { return gCap.bytes / (2u * static_cast<u32>(gCap.channels)); }
int CapturedRate() { return gCap.bytes ? gCap.rate : 0; }
int CapturedChannels() { return gCap.bytes ? gCap.channels : 0; }
u32 MismatchedBuffers() { return gCap.mismatched; }

// With keep false, or a failed seek or header write, the commit is told to fail; the result is
// true only when kept and in place.
bool Finish(bool keep) {
  u8 header[PC_WAV_HEADER_BYTES];
  PC_WavHeader(header, gCap.channels, gCap.rate, gCap.bytes);
  const bool ok = keep && fseek(gCap.wav, 0, SEEK_SET) == 0 &&
                  fwrite(header, 1, sizeof header, gCap.wav) == sizeof header;
  gCap.wav = nullptr;
  return platform::OutputCommit(&gOutput, ok) != platform::kNotReplaced && keep;
}

const char* Error() { return gOutput.error; }
bool Refused() { return gOutput.refused; }

}  // namespace kscapture
