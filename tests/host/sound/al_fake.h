// A recording stand-in for OpenAL: the sound output's calls are counted and
// their data kept; one source's buffer queue is simulated so tests can say
// how many blocks have played and whether the source has stopped.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "host/sound/al_backend.h"
#include "base/types.h"

namespace KS_EDITION_NS {

struct AlFake {
  bool openFails = false;
  std::string openWrites;  // what the library writes on standard error while it opens the device
  bool contextFails = false;
  int queueLimit = -1;  // buffers the source accepts at most (-1: any number)
  ALCcontext* current = nullptr;
  std::vector<std::string> calls;
  ALuint nextName = 1;
  std::deque<ALuint> queue;  // oldest first
  int processed = 0;         // how many of the queued have played
  ALint state = AL_INITIAL;
  float listenerGain = -1.0f;
  struct Data {
    ALuint buffer;
    ALenum format;
    ALsizei frequency;
    std::vector<s16> samples;
  };
  std::vector<Data> data;  // every alBufferData, in order
  std::vector<ALuint> unqueued;
  std::map<ALuint, float> sourceGain;  // AL_GAIN set per source

  int Count(const std::string& call) const;
};

extern AlFake gAlFake;

// Puts the fake in place of OpenAL; with `context`, a current context exists
// already (as after SsInit).
void InstallAlFake(bool context = true);

// The oldest `blocks` queued buffers finish playing; when every queued buffer
// has played the source stops, as OpenAL's does on an underrun. A stopped
// source has played every buffer it holds, as alSourceStop leaves it.
void AlFakePlay(int blocks);

// Sign changes of the left side of the buffers of `frequency` over their
// duration: the frequency of the sine they carry.
double AlFakeLeftToneHz(const std::vector<AlFake::Data>& buffers, ALsizei frequency);

}  // namespace KS_EDITION_NS
