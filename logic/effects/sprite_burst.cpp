#include "logic/effects/sprite_burst.h"

#include "host/gte/gte.h"
#include "host/start/kernel.h"
#include "logic/effects/effect_common.h"
#include "logic/render/animation.h"
#include "logic/render/sprites.h"

namespace KS_EDITION_NS {

namespace {

constexpr int kDrift = 48;
constexpr int kPhaseStep = 64;
constexpr int kLastPhase = 2047;

// Red frames 67..73, two calls each, held on the last (shape 5).
constexpr s16 kRedSequence[] = {5, 67, 2, 68, 2, 69, 2, 70, 2, 71, 2, 72, 2, 73, 2, 0, 0};
// Grey frames 126..129 twice, two calls each, looping (shape 5).
constexpr s16 kGreySequence[] = {5, 126, 2, 127, 2, 128, 2, 129, 2, 126, 2, 127, 2, 128, 2, 129, 2, 0, 1};
constexpr s16 kRedPalette = 3;
constexpr s16 kGreyPalette = 2;

int BurstRand(int n) { return ConsoleRand() % n; }

void StartBurstPiece(SpriteBurst* b) {
  const bool grey = b->kind == KIND_GREY_SPRITE_BURST;
  GameObject* s = SpawnAnimatedSprite(b->x, b->y, b->z, grey ? kGreySequence : kRedSequence,
                                      grey ? kGreyPalette : kRedPalette);
  // A full pool hands out its spare object: the burst then draws nothing
  // rather than animating and moving the spare.
  if (IsDummyObject(s)) s = nullptr;
  if (grey) {
    const int n = BurstRand(3);
    for (int i = 0; i < n && s; ++i) StepAnimation(s);
  }
  b->sprite = s;
  b->red = static_cast<s16>(BurstRand(96));
  for (int i = 0; i < BURST_PIECES; ++i) {
    // The first piece flies farther; each reach takes a draw of its own.
    const int base = i == 0 ? 402 : 320;
    const int spread = i == 0 ? 64 : 192;
    const int d = BurstRand(4096);
    SpriteBurst::Piece& p = b->pieces[i];
    p.reachX = static_cast<s16>((BurstRand(spread) + base) * rsin(d) / 4096);
    p.reachZ = static_cast<s16>((BurstRand(spread) + base) * rcos(d) / 4096);
    p.height = static_cast<s16>(BurstRand(512) + 256);
  }
  b->step = 1;
}

void DrawBurstPieces(SpriteBurst* b, GameObject* s) {
  StepAnimation(s);
  const int t = b->phase;
  const int out = 4096 - rcos(t / 2);
  const int up = rsin(t);
  const bool grey = b->kind == KIND_GREY_SPRITE_BURST;
  for (const SpriteBurst::Piece& p : b->pieces) {
    s->x = static_cast<s16>(b->x + p.reachX * out / 4096);
    s->z = static_cast<s16>(b->z + p.reachZ * out / 4096);
    s->y = static_cast<s16>(b->y + p.height * up / 4096);
    const s32 mark = QuadMark();
    if (OtToken* ot = FrameTable()) DrawSpriteIfShown(ot, s, 0);
    if (grey)
      RecolourLinkedQuad(mark, 128);
    else
      RecolourLinkedQuad(mark, static_cast<u8>(b->red + 64), 0, 0);
  }
}

}  // namespace

GameObject* SpawnAnimatedSprite(s16 x, s16 y, s16 z, const s16* sequence, s16 palette) {
  GameObject* s = SpawnObject();
  if (IsDummyObject(s)) return s;  // a full pool: the spare object stays zeroed
  s->kind = KIND_SPRITE_OBJECT;
  s->x = x;
  s->y = y;
  s->z = z;
  Drawn(s)->animData = sequence;
  Drawn(s)->palette = palette;
  return s;
}

void RunSpriteBurst(GameObject* o) {
  SpriteBurst* b = ObjectView<SpriteBurst>(o);
  if (b->kind == KIND_DRIFTING_SPRITE_BURST) b->x = static_cast<s16>(b->x - kDrift);
  if (b->step == 0) StartBurstPiece(b);
  GameObject* s = b->sprite;
  if (s) DrawBurstPieces(b, s);
  b->phase = static_cast<s16>(b->phase + kPhaseStep);
  if (b->phase <= kLastPhase) return;
  if (s) s->kind = 0;
  o->kind = 0;
}

}  // namespace KS_EDITION_NS
