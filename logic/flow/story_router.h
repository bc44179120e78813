// The story router (primary 15) and the scene set-up (primary 12, 18, 19,
// 26): between them they carry the story from step to step. The story step
// is gState.scene, 0..94.
#pragma once

#include "base/edition.h"
#include "base/types.h"
#include "logic/stage/deployment.h"

namespace KS_EDITION_NS {

inline constexpr int STORY_STEP_COUNT = 95;       // steps 0..94
inline constexpr int STORY_STEP_TABLE_ROWS = 96;  // the last row is 0

// Per story step: the kind of the scene's own object and the scene's map.
extern const u16 StoryStepKinds[STORY_STEP_TABLE_ROWS];
extern const u8 StoryStepMaps[STORY_STEP_TABLE_ROWS];


// Table rows for a step; a step past the table reads the table's last
// (empty) row.
u16 StoryStepKind(unsigned step);
u8 StoryStepMap(unsigned step);

void RouteStory();
void SetUpScene();

}  // namespace KS_EDITION_NS
