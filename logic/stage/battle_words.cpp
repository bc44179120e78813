#include "logic/stage/battle_words.h"

namespace KS_EDITION_NS {

s32 actionDone;
s16 actionTargetRow;
s16 actionTargetColumn;
u8 showBlue = 1;  // the movement range shows unless a screen turns it off

}  // namespace KS_EDITION_NS
