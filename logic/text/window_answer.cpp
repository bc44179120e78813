/*
 * Keeps WindowAnswer one frame behind the focused window's pending answer: a new answer is copied
 * in and shown for one frame, and then both words keep only the window id.
 */
#include "logic/text/window_answer.h"

#include "logic/text/windows.h"

namespace KS_EDITION_NS {

u16 WindowAnswer;
u16 pendingWindowAnswer;

void PublishWindowAnswer(GameObject*) {
  const u16 focus = static_cast<u16>((focusWindow & 0xFF) << 8);
  if (focus != (WindowAnswer & 0xFF00)) {
    WindowAnswer = pendingWindowAnswer = focus;
  } else if (pendingWindowAnswer != WindowAnswer) {
    WindowAnswer = pendingWindowAnswer;
  } else {
    WindowAnswer &= 0xFF00;
    pendingWindowAnswer &= 0xFF00;
  }
}

}  // namespace KS_EDITION_NS
