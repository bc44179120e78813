// Event-scene entry: the handler of primary states 4, 16, 17 and 25. It
// fades out, prepares the scene's map, sprites and sound bank over a few
// frames and spawns the scene's own object (kind gState.state7).
#pragma once

#include "base/edition.h"
#include "base/types.h"

namespace KS_EDITION_NS {

inline constexpr int SCENE_CAPTION_BYTES = 128;

// Initial data: the caption texts shown over the black screen of story
// steps 0 and 94 (one-byte text in the USA/Asia edition, Shift-JIS in the
// Japanese one), zero-padded.
extern char gSceneCaptions[2][SCENE_CAPTION_BYTES];

void EnterEventScene();

}  // namespace KS_EDITION_NS
