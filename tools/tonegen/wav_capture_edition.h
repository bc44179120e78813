// Puts the WAV capture in place of OpenAL in the sound library of the
// edition this file is compiled for.
#pragma once

#include "base/edition.h"
#include "host/sound/al_backend.h"
#include "host/sound/xa_stream.h"
#include "tools/tonegen/wav_capture.h"

namespace KS_EDITION_NS {

inline void InstallWavCapture() {
  static const PC_AlBackend kCapture = {
      kscapture::OpenDevice, kscapture::CreateContext, kscapture::MakeContextCurrent, kscapture::GetCurrentContext,
      kscapture::Listenerf,  kscapture::GenNames,      kscapture::GenNames,           kscapture::GetSourcei,
      kscapture::Unqueue,    kscapture::BufferData,    kscapture::Queue,              kscapture::Play,
      kscapture::Stop,       kscapture::Sourcef};
  kscapture::WatchXaStream(&gXaStream.source, &gXaStream.created, &gXaStream.gain);
  gAlBackend = &kCapture;
}

}  // namespace KS_EDITION_NS
