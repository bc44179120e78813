// Default until the window system is built: the pending answer is published
// each frame and then taken, so an answer is seen for one frame.
#include "logic/text/window_answer.h"

namespace KS_EDITION_NS {

u16 WindowAnswer;
u16 pendingWindowAnswer;

void RunWindowAnswer(GameObject*) {
  WindowAnswer = pendingWindowAnswer;
  pendingWindowAnswer = 0;
}

}  // namespace KS_EDITION_NS
