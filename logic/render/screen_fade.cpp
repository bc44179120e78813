/*
 * Drives the full-screen fade object and the grey tint object. The script calls only set targets,
 * steps, rate and state on whichever object exists, and return at once. The per-frame runners flip
 * `bufferIdx`, move the colour or grey level, and link a flat quad and its mode primitives into
 * gPrimBuffer's ordering table. The fade colour is never reset, so each fade starts where the
 * previous one left it. Nothing is drawn in a frame where gPrimBuffer is null, but the colour or
 * level still moves.
 */
#include "logic/render/screen_fade.h"

#include <algorithm>

#include "host/gpu/libgpu.h"
#include "logic/core/display_buffers.h"
#include "logic/core/game_state.h"
#include "logic/core/service_trace.h"

namespace KS_EDITION_NS {

GameObject* gScreenTint;

namespace {

constexpr int kScreenW = 320;
constexpr int kScreenH = 240;
// Every mode primitive uses this page x. The quads are flat, so the mode matters here only for the
// semi-transparency rate it carries.
constexpr int kFadePageX = 640;

// SetPolyF4 rewrites the primitive header each time. The corners run top-left, top-right,
// bottom-left, bottom-right over 0..320 x 0..240.
void FullScreenQuad(POLY_F4* q) {
  SetPolyF4(q);
  q->x0 = 0, q->y0 = 0;
  q->x1 = kScreenW, q->y1 = 0;
  q->x2 = 0, q->y2 = kScreenH;
  q->x3 = kScreenW, q->y3 = kScreenH;
}

void PageMode(DR_MODE* p, int rate, int pageX) { SetDrawMode(p, 0, 0, GetTPage(0, rate, pageX, 0), nullptr); }

// Null until gState.fadeObject is set, so the script calls do nothing before the fade object
// exists.
ScreenFade* FadeObject() { return gState.fadeObject ? ObjectView<ScreenFade>(gState.fadeObject) : nullptr; }

ScreenTint* TintObject() { return gScreenTint ? ObjectView<ScreenTint>(gScreenTint) : nullptr; }

// Builds both buffers' sets while idle. DrawFade rebuilds the current set every frame anyway, with
// the live rate.
void BuildFadeSets(ScreenFade* f) {
  for (int i = 0; i < 2; ++i) {
    FullScreenQuad(&f->quad[i]);
    SetSemiTrans(&f->quad[i], f->fadeSemi);
    PageMode(&f->opening[i], 1, kFadePageX);
    PageMode(&f->closing[i], 0, kFadePageX);
  }
}

// Moves each channel by its step, never past its target; a step pointing
// away from the target reaches it at once.
void StepFadeColour(ScreenFade* f) {
  // Example: colour 250, step +10, target 255 gives 260, which is clamped to 255. A step of 0
  // leaves the channel where it is.
  for (int c = 0; c < 3; ++c) {
    int n = f->fadeColour[c] + f->fadeStep[c];
    if (f->fadeStep[c] > 0) n = std::min(n, static_cast<int>(f->fadeTarget[c]));
    if (f->fadeStep[c] < 0) n = std::max(n, static_cast<int>(f->fadeTarget[c]));
    f->fadeColour[c] = static_cast<u8>(n);
  }
}

bool FadeAtTarget(const ScreenFade* f) {
  for (int c = 0; c < 3; ++c)
    if (f->fadeColour[c] != f->fadeTarget[c]) return false;
  return true;
}

// Fills the set that RunScreenFade has just flipped to.
void DrawFade(ScreenFade* f) {
  if (!gPrimBuffer) return;
  OtToken* ot = gPrimBuffer->ot;
  const int b = f->bufferIdx;
  // A fade asked for before the idle state first built the sets still draws.
  FullScreenQuad(&f->quad[b]);
  PageMode(&f->closing[b], 0, kFadePageX);
  PageMode(&f->opening[b], f->fadeRate, kFadePageX);
  SetSemiTrans(&f->quad[b], f->fadeSemi);
  const int entry = FadeEntry(f->fadeDepth);
  // Each primitive goes to the head of its entry: the GPU meets the opening
  // mode, the quad, then the closing mode.
  AddPrim(&ot[FADE_TOP_ENTRY], &f->closing[b]);
  // The colour is copied in every frame, so this frame's step shows at once.
  f->quad[b].r0 = f->fadeColour[0];
  f->quad[b].g0 = f->fadeColour[1];
  f->quad[b].b0 = f->fadeColour[2];
  AddPrim(&ot[entry], &f->quad[b]);
  AddPrim(&ot[entry], &f->opening[b]);
}

// All three primitives go to the top entry, linked in reverse of the order the GPU meets them. The
// grey level is the same in every channel.
void DrawTint(ScreenTint* t) {
  if (!gPrimBuffer) return;
  OtToken* ot = gPrimBuffer->ot;
  const int b = t->bufferIdx;
  FullScreenQuad(&t->quad[b]);
  SetSemiTrans(&t->quad[b], 1);
  const u8 level = static_cast<u8>(t->fadeLevel);
  t->quad[b].r0 = t->quad[b].g0 = t->quad[b].b0 = level;
  PageMode(&t->rateMode[b], t->tintRate, 0);
  PageMode(&t->closing[b], 1, kFadePageX);
  AddPrim(&ot[FADE_TOP_ENTRY], &t->closing[b]);
  AddPrim(&ot[FADE_TOP_ENTRY], &t->quad[b]);
  AddPrim(&ot[FADE_TOP_ENTRY], &t->rateMode[b]);
}

}  // namespace

// Examples: depth 0 gives 1021; depth 5 clamps to 1022; depth -2000 clamps to 0.
int FadeEntry(int depth) { return std::clamp(FADE_BASE_ENTRY + depth, 0, FADE_TOP_ENTRY); }

void FadeScreenOut(int rate, int step) {
  TraceService("FadeScreenOut", {rate, step});
  ScreenFade* f = FadeObject();
  if (!f) return;
  for (int c = 0; c < 3; ++c) {
    f->fadeTarget[c] = 255;
    f->fadeStep[c] = static_cast<s16>(step);
  }
  f->fadeRate = static_cast<s16>(rate);
  f->step = FADE_OUT;
}

// The step is negated here. A negative `step` therefore points away from target 0, and
// StepFadeColour sets the colour to 0 at once.
void FadeScreenIn(int rate, int step) {
  TraceService("FadeScreenIn", {rate, step});
  ScreenFade* f = FadeObject();
  if (!f) return;
  for (int c = 0; c < 3; ++c) {
    f->fadeTarget[c] = 0;
    f->fadeStep[c] = static_cast<s16>(-step);
  }
  f->fadeRate = static_cast<s16>(rate);
  f->step = FADE_IN;
}

// The depth is stored as given and clamped only when drawn, by FadeEntry.
void SetFadeDepth(int depth) {
  TraceService("SetFadeDepth", {depth});
  if (ScreenFade* f = FadeObject()) f->fadeDepth = static_cast<s16>(depth);
}

void RunScreenFade(GameObject* o) {
  ScreenFade* f = ObjectView<ScreenFade>(o);
  // Flipping comes first, every frame, whatever the state.
  f->bufferIdx = f->bufferIdx ? 0 : 1;
  switch (f->step) {
    case FADE_IDLE:
      f->fadeSemi = 1;
      BuildFadeSets(f);
      break;
    case FADE_SCRIPTED:
    case FADE_OUT:
    case FADE_IN:
      StepFadeColour(f);
      // FADE_IN stops drawing in the frame it reaches its target. FADE_OUT never leaves its state
      // and keeps drawing the held colour.
      if (f->step == FADE_IN && FadeAtTarget(f)) {
        f->step = FADE_ENDING;
        break;
      }
      DrawFade(f);
      break;
    case FADE_ENDING:
      // Clearing the steps keeps a later FADE_SCRIPTED from moving the colour unless a script sets
      // new steps. The colour itself is kept.
      f->fadeStep[0] = f->fadeStep[1] = f->fadeStep[2] = 0;
      f->step = FADE_IDLE;
      break;
    default:
      break;
  }
}

void RaiseScreenTint(int rate, int step) {
  TraceService("RaiseScreenTint", {rate, step});
  ScreenTint* t = TintObject();
  if (!t) return;
  t->step = 1;
  t->tintTarget = 255;
  t->tintRate = static_cast<s16>(rate);
  t->tintStep = static_cast<s16>(step);
}

void LowerScreenTint(int rate, int step) {
  TraceService("LowerScreenTint", {rate, step});
  ScreenTint* t = TintObject();
  if (!t) return;
  t->step = 2;
  t->tintTarget = 0;
  t->tintRate = static_cast<s16>(rate);
  t->tintStep = static_cast<s16>(-step);
}

// State 3 returns to 0 without drawing. State 0, or a value that is negative as s16, does nothing
// at all.
void RunScreenTint(GameObject* o) {
  ScreenTint* t = ObjectView<ScreenTint>(o);
  t->bufferIdx = t->bufferIdx ? 0 : 1;
  if (t->step == 3) {
    t->step = 0;
    return;
  }
  if (static_cast<s16>(t->step) <= 0) return;
  const int n = t->fadeLevel + t->tintStep;
  // Example lowering by 10 from 20: 10, then 0 (an exact hit, drawn), then -10 overshoots, so the
  // level is set to 0 and the state becomes 3. A raised tint holds at 255 and keeps drawing. A
  // step of 0 never passes the target, so the tint keeps drawing at its level.
  if ((t->tintStep > 0 && n > t->tintTarget) || (t->tintStep < 0 && n < t->tintTarget)) {
    t->fadeLevel = t->tintTarget;
    if (t->step == 2) {
      t->step = 3;
      return;
    }
  } else {
    t->fadeLevel = static_cast<s16>(n);
  }
  DrawTint(t);
}

}  // namespace KS_EDITION_NS
