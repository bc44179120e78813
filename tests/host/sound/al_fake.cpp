#include "tests/host/sound/al_fake.h"

#include <algorithm>
#include <cstdio>

namespace KS_EDITION_NS {

AlFake gAlFake;

namespace {

// Only the addresses of these two are used, as the device and context handles; this lets
// CreateContext check it was given the device OpenDevice returned.
char gFakeDevice;
char gFakeContext;

ALCdevice* OpenDevice(const ALCchar* name) {
  gAlFake.calls.push_back(name ? "openDevice(named)" : "openDevice");
  // The text is written whether or not the open fails, so tests can see what the sound output does
  // with the library's own messages.
  std::fputs(gAlFake.openWrites.c_str(), stderr);
  return gAlFake.openFails ? nullptr : reinterpret_cast<ALCdevice*>(&gFakeDevice);
}

ALCcontext* CreateContext(ALCdevice* device, const ALCint* attributes) {
  // Any other device, or any attribute list at all, is recorded as unexpected.
  gAlFake.calls.push_back(device == reinterpret_cast<ALCdevice*>(&gFakeDevice) && !attributes
                              ? "createContext"
                              : "createContext(unexpected)");
  return gAlFake.contextFails ? nullptr : reinterpret_cast<ALCcontext*>(&gFakeContext);
}

ALCboolean MakeContextCurrent(ALCcontext* context) {
  gAlFake.calls.push_back("makeContextCurrent");
  gAlFake.current = context;
  return ALC_TRUE;
}

ALCcontext* GetCurrentContext() { return gAlFake.current; }

void Listenerf(ALenum param, ALfloat value) {
  gAlFake.calls.push_back("listenerf");
  if (param == AL_GAIN) gAlFake.listenerGain = value;
}

void GenSources(ALsizei n, ALuint* names) {
  gAlFake.calls.push_back("genSources");
  // Sources and buffers share one counter, with source names 1000 above it. For example, after
  // buffers 1 and 2, the next source is 1003.
  for (ALsizei i = 0; i < n; ++i) names[i] = 1000 + gAlFake.nextName++;
}

void GenBuffers(ALsizei n, ALuint* names) {
  gAlFake.calls.push_back("genBuffers");
  for (ALsizei i = 0; i < n; ++i) names[i] = gAlFake.nextName++;
}

void GetSourcei(ALuint, ALenum param, ALint* value) {
  switch (param) {
    case AL_BUFFERS_PROCESSED: *value = gAlFake.processed; break;
    case AL_BUFFERS_QUEUED: *value = static_cast<ALint>(gAlFake.queue.size()); break;
    case AL_SOURCE_STATE: *value = gAlFake.state; break;
    default: *value = 0; break;
  }
}

void SourceUnqueueBuffers(ALuint, ALsizei n, ALuint* names) {
  gAlFake.calls.push_back("sourceUnqueueBuffers");
  for (ALsizei i = 0; i < n; ++i) {
    if (gAlFake.processed == 0) {  // OpenAL refuses to unqueue a buffer still to play
      gAlFake.calls.push_back("sourceUnqueueBuffers(refused)");
      return;
    }
    // The oldest buffer leaves first and is kept in unqueued, so tests can see which ones came
    // back.
    names[i] = gAlFake.queue.front();
    gAlFake.unqueued.push_back(names[i]);
    gAlFake.queue.pop_front();
    --gAlFake.processed;
  }
}

void BufferData(ALuint buffer, ALenum format, const ALvoid* data, ALsizei size, ALsizei frequency) {
  gAlFake.calls.push_back("bufferData");
  const s16* samples = static_cast<const s16*>(data);
  // The size is in bytes, so there are size / 2 samples; stereo data stays interleaved.
  gAlFake.data.push_back({buffer, format, frequency, std::vector<s16>(samples, samples + size / 2)});
}

void SourceQueueBuffers(ALuint, ALsizei n, const ALuint* names) {
  gAlFake.calls.push_back("sourceQueueBuffers");
  for (ALsizei i = 0; i < n; ++i) {
    // Once the queue holds queueLimit buffers, the rest of the names are dropped without any
    // error.
    if (gAlFake.queueLimit >= 0 && static_cast<int>(gAlFake.queue.size()) >= gAlFake.queueLimit) return;
    gAlFake.queue.push_back(names[i]);
  }
}

void SourcePlay(ALuint) {
  gAlFake.calls.push_back("sourcePlay");
  gAlFake.state = AL_PLAYING;
}

void SourceStop(ALuint) {
  gAlFake.calls.push_back("sourceStop");
  // Stopping marks every queued buffer as played, so all of them can then be unqueued.
  gAlFake.processed = static_cast<int>(gAlFake.queue.size());
  gAlFake.state = AL_STOPPED;
}

void Sourcef(ALuint source, ALenum param, ALfloat value) {
  gAlFake.calls.push_back("sourcef");
  if (param == AL_GAIN) gAlFake.sourceGain[source] = value;
}

void DestroyContext(ALCcontext*) { gAlFake.calls.push_back("destroyContext"); }

ALCboolean CloseDevice(ALCdevice*) {
  gAlFake.calls.push_back("closeDevice");
  return ALC_TRUE;
}

// Aggregate initialisation is positional, so this order must follow PC_AlBackend's fields.
const PC_AlBackend kFake = {
    OpenDevice, CreateContext,        MakeContextCurrent, GetCurrentContext, Listenerf,          GenSources,
    GenBuffers, GetSourcei,           SourceUnqueueBuffers, BufferData,      SourceQueueBuffers, SourcePlay,
    SourceStop, Sourcef,              DestroyContext,     CloseDevice,
};

}  // namespace

int AlFake::Count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }

void InstallAlFake(bool context) {
  gAlBackend = &kFake;
  if (context) gAlFake.current = reinterpret_cast<ALCcontext*>(&gFakeContext);
}

void AlFakePlay(int blocks) {
  // The count is clamped at the queue's size. For example, with 3 queued and 1 processed, playing
  // 5 leaves 3 processed and the source stopped.
  gAlFake.processed = std::min<int>(gAlFake.processed + blocks, static_cast<int>(gAlFake.queue.size()));
  if (gAlFake.processed == static_cast<int>(gAlFake.queue.size())) gAlFake.state = AL_STOPPED;
}

double AlFakeLeftToneHz(const std::vector<AlFake::Data>& buffers, ALsizei frequency) {
  long crossings = 0;
  long frames = 0;
  int last = 0;
  for (const AlFake::Data& d : buffers) {
    if (d.frequency != frequency) continue;
    // For stereo, only every second sample, the left one, is read.
    const size_t step = d.format == AL_FORMAT_STEREO16 ? 2 : 1;
    for (size_t i = 0; i < d.samples.size(); i += step) {
      const int sign = d.samples[i] > 0 ? 1 : d.samples[i] < 0 ? -1 : 0;
      // Zero samples never count, and a sign change across a buffer boundary counts like any
      // other.
      if (sign != 0 && last != 0 && sign != last) ++crossings;
      if (sign != 0) last = sign;
      ++frames;
    }
  }
  // A sine crosses zero twice per cycle. For example, 88 crossings over 4410 frames at 44100 Hz
  // (0.1 s) gives 440 Hz.
  return frames == 0 ? 0.0 : crossings / 2.0 / (static_cast<double>(frames) / frequency);
}

}  // namespace KS_EDITION_NS
