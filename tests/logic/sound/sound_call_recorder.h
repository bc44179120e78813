// A recording stand-in for the console calls of the sound driver: each call
// is kept as text ("SsSetMVol(127,127)"), in order. VSync(0) counts a field,
// VSync(-1) answers the count; SsSeqOpen names its address as an offset into
// the driver's music data and answers `seqOpenResult`; CdSync and CdControl
// answer what the test says, CdSync with `cdStatus` as the status byte.
// CdControl's text carries the parameter bytes of set filter, set mode and
// seek ("CdControl(21,4,33,69)").
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "logic/sound/sound_calls.h"
#include "logic/sound/sound_driver.h"

namespace KS_EDITION_NS {

struct SoundCallRecord {
  std::vector<std::string> calls;
  int fields = 0;
  s16 seqOpenResult = 0;
  s32 cdSyncResult = 2;
  s32 cdControlResult = 1;
  u8 cdStatus = 0;

  void Clear() { calls.clear(); }
  // The calls whose text starts with `prefix`.
  std::vector<std::string> Only(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& c : calls) {
      if (c.compare(0, prefix.size(), prefix) == 0) out.push_back(c);
    }
    return out;
  }
};

inline SoundCallRecord gSoundCallRecord;

template <typename... A>
inline void RecordSoundCall(const char* name, A... args) {
  std::string text = std::string(name) + "(";
  bool first = true;
  for (long long a : {static_cast<long long>(args)...}) {
    text += (first ? "" : ",") + std::to_string(a);
    first = false;
  }
  gSoundCallRecord.calls.push_back(text + ")");
}
inline void RecordSoundCall(const char* name) { gSoundCallRecord.calls.push_back(std::string(name) + "()"); }

inline const SoundLibraryCalls kRecordingSoundCalls = {
    [] { RecordSoundCall("SsInit"); },
    [](s32 m) { RecordSoundCall("SsSetTickMode", m); },
    [] { RecordSoundCall("SsSetMono"); },
    [] { RecordSoundCall("SsSetStereo"); },
    [](s16 v) -> s16 {
      RecordSoundCall("SsSetReservedVoice", v);
      return v;
    },
    [] { RecordSoundCall("SsStart"); },
    [](char*, s16 s, s16 t) { RecordSoundCall("SsSetTableSize", s, t); },
    [](s16 t) -> s16 {
      RecordSoundCall("SsUtSetReverbType", t);
      return 0;
    },
    [](s32 m) -> s32 {
      RecordSoundCall("SpuClearReverbWorkArea", m);
      return 0;
    },
    [] { RecordSoundCall("SsUtReverbOn"); },
    [](s16 l, s16 r) { RecordSoundCall("SsSetMVol", l, r); },
    [](s16 c, s16 a, s16 on) { RecordSoundCall("SsSetSerialAttr", c, a, on); },
    [](s16 c, s16 l, s16 r) { RecordSoundCall("SsSetSerialVol", c, l, r); },
    [](s16 l, s16 r) { RecordSoundCall("SsUtSetReverbDepth", l, r); },
    [](s32 v) -> s32 {
      RecordSoundCall("ConsoleStubA", v);
      return 0;
    },
    [](s32 v) -> s32 {
      RecordSoundCall("ConsoleStubC", v);
      return 0;
    },
    [](s32 v) -> s32 {
      RecordSoundCall("ConsoleStubD", v);
      return 0;
    },
    [](s32 a, s32 b) -> s32 {
      RecordSoundCall("ConsoleStubE", a, b);
      return 0;
    },
    [](CdlATV* v) -> s32 {
      RecordSoundCall("CdMix", v->leftToLeft, v->leftToRight, v->rightToRight, v->rightToLeft);
      return 1;
    },
    [](s32 on, u32 voices) { RecordSoundCall("SpuSetKey", on, voices); },
    [](u8 command, u8* parameter, u8*) -> s32 {
      const int bytes = !parameter ? 0 : command == 0x0D ? 2 : command == 0x0E ? 1 : command == 0x15 ? 3 : 0;
      std::string text = "CdControl(" + std::to_string(command);
      for (int i = 0; i < bytes; ++i) text += "," + std::to_string(parameter[i]);
      gSoundCallRecord.calls.push_back(text + ")");
      return gSoundCallRecord.cdControlResult;
    },
    [](s32 mode, u8* result) -> s32 {
      RecordSoundCall("CdSync", mode);
      if (result) result[0] = gSoundCallRecord.cdStatus;
      return gSoundCallRecord.cdSyncResult;
    },
    [](int mode) -> int {
      RecordSoundCall("VSync", mode);
      return mode < 0 ? gSoundCallRecord.fields : ++gSoundCallRecord.fields;
    },
    [](u8* data, s16 vab) -> s16 {
      RecordSoundCall("SsSeqOpen", data - gSoundDriver.musicData, vab);
      return gSoundCallRecord.seqOpenResult;
    },
    [](s16 slot, s8 mode, s16 count) { RecordSoundCall("SsSeqPlay", slot, mode, count); },
    [](s16 slot) { RecordSoundCall("SsSeqStop", slot); },
    [](s16 slot) { RecordSoundCall("SsSeqClose", slot); },
    [](s16 slot, s16 l, s16 r) { RecordSoundCall("SsSeqSetVol", slot, l, r); },
    [](s16 voice, s16 vab, s16 prog, s16 tone, s16 note, s16 fine, s16 l, s16 r) -> s16 {
      RecordSoundCall("SsUtKeyOn", voice, vab, prog, tone, note, fine, l, r);
      return voice;
    },
    [](s16 voice) -> s16 {
      RecordSoundCall("SsUtKeyOff", voice);
      return voice;
    },
};

// The recorder in place of the console calls, the record empty.
inline void InstallSoundCallRecorder() {
  gSoundCallRecord = SoundCallRecord{};
  gSoundCalls = &kRecordingSoundCalls;
}

// The queue's codes up to its first 0.
inline std::vector<int> QueuedSteps() {
  std::vector<int> out;
  for (u8 code : gSoundDriver.actionQueue) {
    if (code == 0) break;
    out.push_back(code);
  }
  return out;
}

}  // namespace KS_EDITION_NS
