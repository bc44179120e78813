// Start-up of the sound library and the driver, once, in the boot state.
#include "logic/sound/sound_calls.h"
#include "logic/sound/sound_driver.h"

namespace KS_EDITION_NS {

namespace {

// Handed to the library, which never reads it: 16 sequences x 1 x 172 bytes.
char gSeqAttrTable[16 * 1 * 172];

}  // namespace

void ResetSoundDriver() {
  SoundDriver& d = gSoundDriver;
  for (u8& place : d.actionQueue) place = 0;
  d.sfxPair = 0;
  d.sfxHeld = 0;
  d.seqSetIdx = 0;
  d.musicData = nullptr;
  d.seqAccess = 1;
  d.xaId = 0;
  d.xaPrepared = 0;
  d.xaPrepareRequest = 0;
  d.xaRepeat = 0;
  d.xaStopping = 0;
  d.xaFadeIn = 0;
  d.prepareState = 0;
  d.seekPlayState = 0;
  d.startState = 0;
  d.stopState = 0;
  d.xaDimMode = 0;
  d.xaDimLevel = d.xaFullVolume;
  d.fadeOutMode = FADE_MUSIC_AND_XA;
  d.fadeInMode = FADE_MUSIC_AND_XA;
  d.fadeOutSpeed = 0;
  d.fadeInSpeed = 0;
  d.fadeInDivider = 0;
  d.effectVolume = 127;
  d.musicVolume = 112;
  d.musicFullVolume = 112;
}

void StartSoundEngine() {
  SoundDriver& d = gSoundDriver;
  const SoundLibraryCalls& c = *gSoundCalls;
  d.soundOn = 1;
  c.SsInit();
  c.SsSetTickMode(1);
  SetStereoOutput();
  c.SsSetReservedVoice(20);  // the sequencer keeps to voices 0..19; 20..23 are the effects'
  c.SsStart();
  c.SsSetTableSize(gSeqAttrTable, 16, 1);
  c.SsUtSetReverbType(4);
  c.SpuClearReverbWorkArea(4);
  c.SsUtReverbOn();
  d.masterVolume = 127;
  d.masterFullVolume = 127;
  c.SsSetMVol(127, 127);
  d.curVol = 110;
  c.SsSetSerialAttr(0, 0, 1);
  c.SsSetSerialVol(0, 119, 119);  // step 110 through the volume curve
  d.cdParam[0] = 0xC8;            // double speed, XA audio, file/channel filter
  CdControlChecked(0x0E, d.cdParam, nullptr);
  ResetSoundDriver();
  c.SsUtSetReverbDepth(60, 60);
  c.ConsoleStubA(0);
  c.ConsoleStubC(0);
  c.ConsoleStubD(0);
  c.ConsoleStubE(0x1010, 0x10000);
}

}  // namespace KS_EDITION_NS
