// The narrow OpenAL interface of the sound output: one pointer per OpenAL call
// it makes, with OpenAL's own signatures. gAlBackend points at the library
// itself (PC_AL_OPENAL); tests and tools put a table of their own in its place.
#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include "base/edition.h"

namespace KS_EDITION_NS {

struct PC_AlBackend {
  ALCdevice* (*openDevice)(const ALCchar* name);
  ALCcontext* (*createContext)(ALCdevice* device, const ALCint* attributes);
  ALCboolean (*makeContextCurrent)(ALCcontext* context);
  ALCcontext* (*getCurrentContext)();
  void (*listenerf)(ALenum param, ALfloat value);
  void (*genSources)(ALsizei n, ALuint* sources);
  void (*genBuffers)(ALsizei n, ALuint* buffers);
  void (*getSourcei)(ALuint source, ALenum param, ALint* value);
  void (*sourceUnqueueBuffers)(ALuint source, ALsizei n, ALuint* buffers);
  void (*bufferData)(ALuint buffer, ALenum format, const ALvoid* data, ALsizei size, ALsizei frequency);
  void (*sourceQueueBuffers)(ALuint source, ALsizei n, const ALuint* buffers);
  void (*sourcePlay)(ALuint source);
  void (*sourceStop)(ALuint source);
  void (*sourcef)(ALuint source, ALenum param, ALfloat value);
  // Closing, at the program's end; a table without them closes nothing.
  void (*destroyContext)(ALCcontext* context);
  ALCboolean (*closeDevice)(ALCdevice* device);
};

extern const PC_AlBackend PC_AL_OPENAL;
extern const PC_AlBackend* gAlBackend;

}  // namespace KS_EDITION_NS
