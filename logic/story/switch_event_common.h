// What the switch-driven map events share: the place of the camera pose in
// every event object that takes the camera (so any of them can ease back to
// it), the streamed-sound words they issue, first-order easing of a camera
// field and the wait for an event camera swing (kind 346).
#pragma once

#include <cstddef>

#include "base/edition.h"
#include "base/types.h"
#include "logic/core/game_object.h"
#include "logic/sound/sound_driver.h"
#include "logic/render/camera_pose.h"

namespace KS_EDITION_NS {

// Every event view below keeps its CameraPose at this offset of the record.
inline constexpr std::size_t EVENT_POSE_OFFSET = 40;

inline constexpr u16 KIND_EVENT_CAMERA_SWING = 346;
inline constexpr s16 SWING_DONE_STEP = 99;

// The streamed-track words: prepare ahead, play when the effect shows.
constexpr u16 PrepareXaWord(int track) { return static_cast<u16>(SOUND_GROUP_PREPARE_XA << 8 | (track & 0xFF)); }
constexpr u16 PlayXaWord(int track) { return static_cast<u16>(SOUND_GROUP_PLAY_XA << 8 | (track & 0xFF)); }

// field += (target - field) >> shift, in 16 bits.
inline void EaseField16(s16* field, int target, int shift) {
  *field = static_cast<s16>(*field + (static_cast<s16>(target - *field) >> shift));
}
// The camera distance, in 32 bits.
inline void EaseField32(s32* field, int target, int shift) { *field += (target - *field) >> shift; }

// A swing this object spawned has done its work: it has reached its last
// step, or it is gone (freed, its slot taken by another kind, or the pool's
// spare object handed out when the pool was full, which never runs).
inline bool SwingFinished(const GameObject* swing) {
  return !swing || IsDummyObject(swing) || swing->kind != KIND_EVENT_CAMERA_SWING || swing->step == SWING_DONE_STEP;
}

}  // namespace KS_EDITION_NS
