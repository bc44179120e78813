#include "logic/render/animation.h"

namespace KS_EDITION_NS {

namespace {

// What a null sequence reads: long enough for every stepper's look-ahead.
constexpr s16 kZeroWords[8] = {};
constexpr u8 kZeroBytes[8] = {};

enum : u16 { kRestart = 1, kRunning = 2, kFinished = 3 };

// The position is an unsigned index: a long sequence must not turn it negative.
int Pos(const SpriteDrawFields* d) { return static_cast<u8>(d->animPos); }
void SetPos(SpriteDrawFields* d, int pos) { d->animPos = static_cast<s8>(pos); }

bool Starting(const SpriteDrawFields* d) { return d->animStarted == 0 || d->animState == kRestart; }

// The word steppers differ only in their stride and where the shape comes from.
template <int kStride, int kFirst, bool kShapeInEntry>
void StepWords(GameObject* o) {
  SpriteDrawFields* d = Drawn(o);
  const s16* seq = d->animData ? static_cast<const s16*>(d->animData) : kZeroWords;
  auto enter = [&](int pos) {
    SetPos(d, pos);
    d->animTimer = static_cast<u8>(seq[pos + 1]);
    if constexpr (kShapeInEntry) d->shape = static_cast<u16>(seq[pos + 2]);
    d->spriteId = seq[pos];
  };
  if (Starting(d)) {
    d->animStarted = 1;
    d->animDone = 0;
    if constexpr (!kShapeInEntry) d->shape = static_cast<u16>(seq[0]);
    enter(kFirst);
    d->animState = kRunning;
    return;
  }
  if (d->animState == kRunning) {
    d->animTimer = static_cast<u8>(d->animTimer - 1);
    if (d->animTimer != 0) {
      d->spriteId = seq[Pos(d)];
      return;
    }
    const int next = Pos(d) + kStride;
    if (seq[next] != 0) {
      enter(next);
    } else if (seq[next + 1] != 0) {
      enter(kFirst);
    } else {
      d->animDone = static_cast<u8>(d->animDone + 1);
      d->animState = kFinished;
      d->spriteId = seq[Pos(d)];
    }
    return;
  }
  d->spriteId = seq[Pos(d)];
}

bool IsControl(u8 b) { return static_cast<s8>(b) > ACTOR_CONTROL_ABOVE; }

void ApplyControl(SpriteDrawFields* d, const u8* entry) {
  d->sideOffset = static_cast<s8>(entry[1]);
  d->heightOffset = static_cast<s8>(entry[2]);
  d->alongFacing = entry[0] == ACTOR_CONTROL_ALONG ? 1 : 0;
}

// The first pair, with the offsets of a control entry before it.
void StartActor(SpriteDrawFields* d, const u8* seq) {
  if (IsControl(seq[0])) {
    ApplyControl(d, seq);
    SetPos(d, 3);
  } else {
    d->sideOffset = 0;
    d->heightOffset = 0;
    d->alongFacing = 0;
    SetPos(d, 0);
  }
  d->animTimer = seq[Pos(d) + 1];
  d->animState = kRunning;
}

void Finish(SpriteDrawFields* d) {
  d->animDone = static_cast<u8>(d->animDone + 1);
  d->animState = kFinished;
}

}  // namespace

void StepAnimation(GameObject* o) { StepWords<2, 1, false>(o); }

void StepTripleAnimation(GameObject* o) { StepWords<3, 0, true>(o); }

void StepActorAnimation(GameObject* o) {
  SpriteDrawFields* d = Drawn(o);
  const u8* seq = d->animData ? static_cast<const u8*>(d->animData) : kZeroBytes;
  bool check = false;
  if (Starting(d)) {
    d->animStarted = 1;
    d->animDone = 0;
    StartActor(d, seq);
    check = true;
  } else if (d->animState == kRunning) {
    d->animTimer = static_cast<u8>(d->animTimer - 1);
    if (d->animTimer == 0) {
      const int shown = Pos(d);
      int pos = shown + 2;
      if (IsControl(seq[pos])) {
        ApplyControl(d, seq + pos);
        pos += 3;
      }
      SetPos(d, pos);
      if (seq[pos] == 0 && seq[pos + 1] != 0) {
        StartActor(d, seq);
      } else if (seq[pos] != 0) {
        d->animTimer = seq[pos + 1];
      } else {
        // An end marker reached by advancing (a control entry stood right
        // before it): finish here and hold the frame that was showing.
        SetPos(d, shown);
        Finish(d);
      }
    }
    check = d->animState == kRunning;
  }
  if (check && d->animTimer == 1 && seq[Pos(d) + 2] == 0 && seq[Pos(d) + 3] == 0) Finish(d);
  d->spriteId = static_cast<s8>(seq[Pos(d)]);
}

}  // namespace KS_EDITION_NS
