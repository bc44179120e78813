/*
 * Binds the OpenAL library's own functions to the backend table, field by field in declaration
 * order, and makes that table the default backend.
 */
#include "host/sound/al_backend.h"

namespace KS_EDITION_NS {

const PC_AlBackend PC_AL_OPENAL = {
    alcOpenDevice, alcCreateContext, alcMakeContextCurrent, alcGetCurrentContext,
    alListenerf,   alGenSources,     alGenBuffers,          alGetSourcei,
    alSourceUnqueueBuffers, alBufferData, alSourceQueueBuffers, alSourcePlay,
    alSourceStop, alSourcef, alcDestroyContext, alcCloseDevice,
};

const PC_AlBackend* gAlBackend = &PC_AL_OPENAL;

}  // namespace KS_EDITION_NS
