// Streamed-audio tracks. The drive is steered only from queue steps, one
// state per frame, so a request returns at once and no two places ever
// command the drive together. The drive never says when a track has ended:
// the end check counts fields instead.
#include "logic/sound/xa_track.h"

#include "host/start/cdrom.h"
#include "logic/sound/sound_calls.h"
#include "logic/sound/sound_driver.h"

namespace KS_EDITION_NS {

XaTrack XaTrackTable[XA_TRACKS];

namespace {

constexpr u32 kDurationSlack = 16;  // fields past a track's length before the check acts
constexpr s32 kStartWait = 10;    // frames the head is held after a read starts
constexpr s16 kRampStep = 32;     // volume steps a ramp-down takes per frame
constexpr int kEndCheckPlaces = 62;  // places 0..61 of the queue

struct VolumeCurve {
  s16 level[128];
};

constexpr VolumeCurve BuildCurve() {
  VolumeCurve c{};
  for (int s = 0; s < 128; ++s) c.level[s] = static_cast<s16>(s < 32 ? 2 * s : s < 64 ? s + 32 : 96 + (s - 64) / 2);
  return c;
}

constexpr VolumeCurve kCurve = BuildCurve();

// Track numbers past the table read row 0, which plays nothing.
const XaTrack& Row(u8 track) { return XaTrackTable[track < XA_TRACKS ? track : 0]; }

// One frame's attempt at a drive command: the state to be in afterwards.
u8 Issue(u8 command, u8* parameter, u8 here, u8 accepted, u8 failed) {
  switch (CdControlChecked(command, parameter, nullptr)) {
    case 0: return accepted;
    case 2: return failed;
    default: return here;
  }
}

u8 DriveStatus() {
  u8 status[8] = {};
  gSoundCalls->CdSync(1, status);
  return status[0];
}

// One frame of the ramp to silence before the drive is moved; true at 0.
bool RampDown() {
  SoundDriver& d = gSoundDriver;
  d.curVol = static_cast<s16>(d.curVol > kRampStep ? d.curVol - kRampStep : 0);
  ApplyXaVolume(d.curVol);
  return d.curVol == 0;
}

void SetFilter(u8 track) {
  gSoundDriver.cdParam[0] = Row(track).file;
  gSoundDriver.cdParam[1] = static_cast<u8>(Row(track).channel & 0x0F);
}

void TakeTiming(u8 track) {
  gSoundDriver.xaDur = Row(track).length + kDurationSlack;
  gSoundDriver.xaRepeat = Row(track).mode != XA_PLAY_ONCE ? 1 : 0;
}

// A track starts silent when a fade-in is armed (the fade raises it),
// otherwise at its full volume.
void StartVolume() {
  SoundDriver& d = gSoundDriver;
  if (d.xaFadeIn == 1) {
    d.curVol = 0;
    d.xaFadeIn = 2;
  } else {
    d.curVol = d.xaFullVolume;
  }
  ApplyXaVolume(d.curVol);
}

void MarkPlaying(u8 track) {
  SoundDriver& d = gSoundDriver;
  d.xaId = track;
  gSoundCalls->SsSetSerialAttr(0, 0, 1);
  d.xaStart = static_cast<u32>(gSoundCalls->VSync(-1));
}

// The last state of the timed steps: true once the counter has run out.
bool WaitDone(s32* counter) {
  if (*counter == 0) return true;
  --*counter;
  return false;
}

}  // namespace

bool XaTrackExists(s32 track) { return track >= 1 && track < XA_TRACKS; }

void XaTrackPosition(s32 track, u32 base, u8 loc[3]) {
  const XaTrack& r = Row(static_cast<u8>(track < 0 || track >= XA_TRACKS ? 0 : track));
  CdlLOC pos;
  CdIntToPos(static_cast<s32>(r.start + r.channel + base), &pos);
  loc[0] = pos.minute;
  loc[1] = pos.second;
  loc[2] = pos.sector;
}

s16 XaVolumeLevel(s32 step) { return kCurve.level[step < 0 ? 0 : step > 127 ? 127 : step]; }

void ApplyXaVolume(s32 step) {
  const s16 level = XaVolumeLevel(step);
  gSoundCalls->SsSetSerialVol(0, level, level);
}

void SetXaBaseSector(s32 sector) { gSoundDriver.xaBaseSector = static_cast<u32>(sector); }

void PlayXaTrack(u8 track) {
  // Row 0 is empty and the table ends at 187: such a request would start a
  // read wherever the drive stands.
  if (!XaTrackExists(track)) return;
  SoundDriver& d = gSoundDriver;
  d.xaRequest = track;
  d.xaDimMode = 0;
  d.xaDimLevel = d.xaFullVolume;
  d.xaFullVolume = Row(track).volume;
  if (d.xaPrepared == track) {
    QueueSoundAction(SOUND_STEP_FULL_MASTER);
    QueueSoundAction(SOUND_STEP_START_XA);
  } else {
    if (d.xaId != 0) QueueSoundAction(SOUND_STEP_STOP_XA);
    QueueSoundAction(SOUND_STEP_FULL_MASTER);
    QueueSoundAction(SOUND_STEP_SEEK_PLAY_XA);
  }
  d.xaPrepared = 0;
}

void PrepareXaTrack() {
  SoundDriver& d = gSoundDriver;
  switch (d.prepareState) {
    case 0:
      if (RampDown()) d.prepareState = 1;
      return;
    case 1:
      d.prepareState = 2;
      d.xaId = 0;
      d.cdParam[0] = XA_CD_MODE;
      // The word's own track: a PLAY_XA may have cleared xaPrepared already
      // and now waits behind this step for the drive at that track.
      d.prepareTrack = d.xaPrepareRequest;
      [[fallthrough]];
    case 2:
      d.prepareState = Issue(CdlSetmode, d.cdParam, 2, 3, 8);
      return;
    case 3:
      d.prepareState = 4;
      SetFilter(d.prepareTrack);
      [[fallthrough]];
    case 4:
      d.prepareState = Issue(CdlSetfilter, d.cdParam, 4, 5, 8);
      return;
    case 5:
      d.prepareState = 6;
      XaTrackPosition(d.prepareTrack, d.xaBaseSector, d.cdLoc);
      [[fallthrough]];
    case 6:
      d.prepareState = Issue(CdlSeekL, d.cdLoc, 6, 7, 8);
      return;
    case 7:
      if (!(DriveStatus() & XA_STATUS_SEEKING)) d.prepareState = 8;
      return;
    default:
      d.prepareState = 0;
      PopSoundAction();
      return;
  }
}

void StartXaTrack() {
  SoundDriver& d = gSoundDriver;
  switch (d.startState) {
    case 0:
      d.startWait = kStartWait;
      d.startTrack = d.xaRequest;
      StartVolume();
      TakeTiming(d.startTrack);
      d.startState = 1;
      [[fallthrough]];
    case 1:
      d.startState = Issue(CdlReadN, nullptr, 1, 2, 3);
      return;
    case 2:
      MarkPlaying(d.startTrack);
      d.startState = 3;
      return;
    default:
      if (WaitDone(&d.startWait)) {
        d.startState = 0;
        PopSoundAction();
      }
      return;
  }
}

void SeekAndPlayXaTrack() {
  SoundDriver& d = gSoundDriver;
  switch (d.seekPlayState) {
    case 0:
      d.seekPlayState = 1;
      d.seekPlayWait = kStartWait;
      d.cdParam[0] = XA_CD_MODE;
      d.seekPlayTrack = d.xaRequest;
      [[fallthrough]];
    case 1:
      d.seekPlayState = Issue(CdlSetmode, d.cdParam, 1, 2, 9);
      return;
    case 2:
      d.seekPlayState = 3;
      SetFilter(d.seekPlayTrack);
      [[fallthrough]];
    case 3:
      d.seekPlayState = Issue(CdlSetfilter, d.cdParam, 3, 4, 9);
      return;
    case 4:
      d.seekPlayState = 5;
      TakeTiming(d.seekPlayTrack);
      XaTrackPosition(d.seekPlayTrack, d.xaBaseSector, d.cdLoc);
      [[fallthrough]];
    case 5:
      d.seekPlayState = Issue(CdlSeekL, d.cdLoc, 5, 6, 9);
      return;
    case 6: {
      const u8 status = DriveStatus();
      if (status & XA_STATUS_SEEKING) return;
      d.seekPlayState = (status & XA_STATUS_LID_OPEN) ? 9 : 7;
      return;
    }
    case 7:
      d.seekPlayState = Issue(CdlReadN, nullptr, 7, 8, 9);
      return;
    case 8:
      StartVolume();
      MarkPlaying(d.seekPlayTrack);
      d.seekPlayState = 9;
      return;
    default:
      if (WaitDone(&d.seekPlayWait)) {
        d.seekPlayState = 0;
        PopSoundAction();
      }
      return;
  }
}

void StopXaTrack() {
  SoundDriver& d = gSoundDriver;
  if (d.xaId == 0) {
    PopSoundAction();
    return;
  }
  d.xaStopping = 1;
  switch (d.stopState) {
    case 0:
      if (RampDown()) d.stopState = 1;
      return;
    case 1:
      gSoundCalls->SsSetSerialAttr(0, 0, 0);
      d.stopState = 2;
      [[fallthrough]];
    case 2:
      // An error ends the stop as well: the track is over either way.
      if (CdControlChecked(CdlPause, nullptr, nullptr) != 1) d.stopState = 3;
      return;
    default:
      d.xaId = 0;
      d.xaStopping = 0;
      d.xaFadeIn = 0;
      d.stopState = 0;
      PopSoundAction();
      return;
  }
}

void CheckXaTrackEnd() {
  SoundDriver& d = gSoundDriver;
  if (d.xaId == 0 || d.xaDur == 0) return;
  const u32 elapsed = static_cast<u32>(gSoundCalls->VSync(-1)) - d.xaStart;
  if (elapsed <= d.xaDur) return;
  if (d.xaRepeat == 0) {
    // A restart already on its way takes the drive over.
    if (!SoundActionQueued(SOUND_STEP_SEEK_PLAY_XA, kEndCheckPlaces)) QueueSoundAction(SOUND_STEP_STOP_XA);
  } else if (d.xaStopping == 0) {
    d.xaRequest = d.xaId;
    QueueSoundAction(SOUND_STEP_SEEK_PLAY_XA);
    // Quiet until the restarted track's own start sets the time again.
    d.xaStart = static_cast<u32>(gSoundCalls->VSync(-1));
  }
}

}  // namespace KS_EDITION_NS
