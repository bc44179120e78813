#include "logic/effects/serpent.h"

#include "host/gte/gte.h"
#include "host/start/kernel.h"
#include "logic/core/object_views.h"
#include "logic/effects/effect_common.h"
#include "logic/core/effect_handshake.h"
#include "logic/render/animation.h"
#include "logic/render/map_camera.h"
#include "logic/stage/map_tiles.h"
#include "logic/render/sprites.h"
#include "logic/render/tile_height.h"
#include "logic/render/camera_pose.h"
#include "logic/stage/scene_helpers.h"

namespace KS_EDITION_NS {

namespace serpent {

constexpr int kTintTop = 208;
constexpr int kFlickerFrames = 23;
constexpr int kRise = 512;
constexpr s16 kHeadSprite = 243;
constexpr s16 kLoopSprite = 255;
constexpr s16 kBodySprite = 240;
constexpr s16 kViewSprites[8] = {253, 254, 255, 256, 257, 256, 255, 254};
constexpr int kCircleFrames = 256;
constexpr int kLoopFrames = 64;
constexpr int kReleaseFrames = 16;
constexpr u16 kEmberKind = 702;
constexpr int kEmberRoom = 100;
constexpr s16 kBodySequence[] = {SHAPE_EFFECT, 105, 1, 106, 1, 107, 1, 108, 1, 109, 1, 110, 1, 111, 1, 112, 1, 0, 1};
constexpr int kSideOffset = 128;
constexpr int kSideLift = 272;
constexpr s16 kSideSprite = 262;
constexpr s16 kOrbitViewSprites[8] = {257, 256, 255, 254, 253, 254, 255, 256};
constexpr int kOrbitRadius = 128;
constexpr u16 kPuffKind = 375;

SerpentPiece* SerpentPieceView(GameObject* o, CodeSite where = CodeSite()) {
  return ObjectView<SerpentPiece>(o, where);
}

void ShiftHistory(GameObject* o) {
  SerpentPiece* p = SerpentPieceView(o);
  for (int i = 3; i > 0; --i)
    for (int k = 0; k < 3; ++k) p->history[i][k] = p->history[i - 1][k];
  p->history[0][0] = o->x, p->history[0][1] = o->y, p->history[0][2] = o->z;
}

// The effect shape: the rectangle's corners turned by `angle`.
void SetTurnedShape(int left, int top, int right, int bottom, int angle) {
  const int c = rcos(angle), s = rsin(angle);
  const int xs[4] = {left, right, left, right}, ys[4] = {top, top, bottom, bottom};
  for (int i = 0; i < 4; ++i) {
    SVECTOR& v = EffectShape().corners[i];
    v.vx = static_cast<s16>((xs[i] * c - ys[i] * s) >> 12);
    v.vy = static_cast<s16>((ys[i] * c + xs[i] * s) >> 12);
    v.vz = 0;
  }
}

// A record kept across frames; null when the pool is full.
GameObject* NewRecord(const GameObject* at, s16 sprite, u16 shape) {
  GameObject* r = KeptObject(SpawnObject());
  if (!r) return nullptr;
  r->kind = KIND_SPRITE_OBJECT;
  r->x = at->x, r->y = at->y, r->z = at->z;
  Drawn(r)->spriteId = sprite;
  Drawn(r)->shape = shape;
  return r;
}

void DrawHead(GameObject* o) {
  SerpentPiece* h = SerpentPieceView(o);
  // Its record, taken again when a full pool had none to give (the head
  // flies on unseen meanwhile).
  if (!h->record) h->record = NewRecord(o, kHeadSprite, 3);
  if (!h->record) return;
  SpriteDrawFields* d = Drawn(h->record);
  const int view = (((MapCamera.camRot.vy - h->angle) & 4095) >> 9);
  const int pick = (view + 7) % 8;
  d->mirror = pick > 4;
  d->shape = SHAPE_EFFECT;
  if (h->step2 == 0) {
    d->spriteId = kViewSprites[pick];
    SetTurnedShape(-32, -32, 32, 32, 0);
  } else {
    d->spriteId = kLoopSprite;
    SetTurnedShape(-32, -32, 32, 32, h->tilt);
  }
  if (OtToken* ot = FrameTable()) {
    d->blend = 2;
    DrawSpriteIfShown(ot, h->record, 0);
    d->blend = 0;
    DrawSpriteIfShown(ot, h->record, 0);
  }
  h->record->x = o->x, h->record->y = o->y, h->record->z = o->z;
}

}  // namespace serpent

namespace serpent {

void RunSerpentCast(GameObject* o) {
  SerpentOwner* s = ObjectView<SerpentOwner>(o);
  if (o->step == 0) {
    SnapToUnit(o);
    GameObject* head = KeptObject(SpawnAt(o, KIND_SERPENT_HEAD));
    // The cast waits for the head to finish: a head lost to a full pool
    // finishes at once, and no chain follows it.
    GameObject* leader = head;
    if (head) {
      SerpentPieceView(head)->owner = o;
      SerpentPieceView(head)->leader = o;
    }
    for (int i = 0; leader && i < SERPENT_BODY_PIECES; ++i) {
      GameObject* piece = KeptObject(SpawnAt(o, KIND_SERPENT_BODY));
      if (!piece) break;  // a piece lost ends the chain: the next would have no leader
      SerpentPieceView(piece)->owner = o;
      SerpentPieceView(piece)->leader = leader;
      leader = piece;
    }
    s->emberThrottle = 0;
    s->finished = head ? 0 : 1;
    o->step = 2;
  }
  if (o->step == 2) {
    if (gMapTint[0] <= kTintTop) {
      gMapTint[0] = static_cast<u8>(gMapTint[0] + 1);
      gMapTint[1] = static_cast<u8>(gMapTint[1] - 1);
      gMapTint[2] = static_cast<u8>(gMapTint[2] - 1);
    }
    if (s->finished == 1) o->step = 3;
    return;
  }
  for (u8& c : gMapTint) c = static_cast<u8>((128 - c) >> 2);
  s->finished = static_cast<s16>(s->finished + 1);
  if (s->finished > kFlickerFrames) {
    gMapTint[0] = gMapTint[1] = gMapTint[2] = 128;
    o->kind = 0;
    effectDone = 1;
  }
}

}  // namespace serpent

void RunSerpentCast(GameObject* o) { serpent::RunSerpentCast(o); }

namespace serpent {

void RunSerpentHead(GameObject* o) {
  SerpentPiece* h = SerpentPieceView(o);
  if (!h->owner || h->owner->kind != KIND_SERPENT_CAST) {
    // Started without its cast, or left by one that has gone: nobody waits
    // for it to finish.
    if (h->record) h->record->kind = 0;
    o->kind = 0;
    return;
  }
  if (o->step == 0) {
    h->record = NewRecord(o, kHeadSprite, 3);
    o->y = static_cast<s16>(TileHeightAt(o->z >> 8, o->x >> 8) + kRise);
    h->speed = 80;
    h->step2 = 0;
    o->step = 1;
  }
  if (o->step == 2) {
    MapCamera.camZoom.vz += (256 - MapCamera.camZoom.vz) >> 2;
    if (++h->counter >= kReleaseFrames) {
      if (h->record) h->record->kind = 0;
      o->kind = 0;
    }
    return;
  }
  ShiftHistory(o);
  switch (h->step2) {
    case 0: {
      const int r = 64 + (rsin(2 * h->angle) * 48 >> 12);
      h->angle = static_cast<s16>(h->angle + h->speed);
      h->tilt = static_cast<s16>(rsin(h->angle) * 256 >> 12);
      o->x = static_cast<s16>(o->x - (rcos(h->angle) * r >> 12));
      o->z = static_cast<s16>(o->z - (rsin(h->angle) * r >> 12));
      o->y = static_cast<s16>(o->y - (rsin(h->tilt) * r >> 12));
      h->size = static_cast<s16>(r + 160);
      MapCamera.camRot.vy = static_cast<s16>(MapCamera.camRot.vy + 16);
      MapCamera.camZoom.vz = 460;
      if (++h->counter >= kCircleFrames) {
        MapCamera.camRot.vy = static_cast<s16>(MapCamera.camRot.vy & 4095);
        h->counter = 0;
        h->step2 = 1;
      }
      break;
    }
    case 1:
      h->angle = 0;
      h->tilt = static_cast<s16>(h->tilt + 256);
      MapCamera.camRot.vy = static_cast<s16>(MapCamera.camRot.vy + ((-MapCamera.camRot.vy) >> 2));
      o->x = static_cast<s16>(o->x - (rcos(h->tilt) * 160 >> 12));
      o->y = static_cast<s16>(o->y - (rsin(h->tilt) * 160 >> 12));
      h->size = 320;
      if (++h->counter >= kLoopFrames) h->step2 = 2;
      break;
    default:
      h->size = 160;
      h->finish = SERPENT_FINISHED;
      ObjectView<SerpentOwner>(h->owner)->finished += 1;
      h->counter = 0;
      o->step = 2;
      break;
  }
  if (h->angle < 1 || h->angle > 4095) h->speed = static_cast<s16>(-h->speed);
  EaseLookAt(o->x, o->y, o->z, 2);
  DrawHead(o);
}

}  // namespace serpent

void RunSerpentHead(GameObject* o) { serpent::RunSerpentHead(o); }

namespace serpent {

void RunSerpentBody(GameObject* o) {
  SerpentPiece* p = SerpentPieceView(o);
  if (!p->owner || !p->leader || p->owner->kind != KIND_SERPENT_CAST) {
    // Started without its cast or leader, or left by a cast that has gone:
    // nothing to follow.
    if (p->record) p->record->kind = 0;
    o->kind = 0;
    return;
  }
  if (o->step == 0) {
    o->y = static_cast<s16>(o->y + kRise);
    p->record = NewRecord(o, kBodySprite, 3);
    if (!p->record) {
      o->kind = 0;  // no room for its picture: the piece is simply missing
      return;
    }
    Drawn(p->record)->blend = 2;
    Drawn(p->record)->animData = kBodySequence;
    const int skip = ConsoleRand() % 16;
    for (int i = 0; i < skip; ++i) StepAnimation(p->record);
    o->step = 1;
  }
  // A leader goes only as it finishes. Its freed record still holds its
  // finish and path until another kind takes the slot (an ember thrown by a
  // piece ahead): then there is nothing to follow, and the piece finishes.
  const u16 led = p->leader->kind;
  if (led != 0 && led != KIND_SERPENT_HEAD && led != KIND_SERPENT_BODY) {
    p->finish = SERPENT_FINISHED;
  } else {
    const SerpentPiece* leader = ObjectView<SerpentPiece>(static_cast<const GameObject*>(p->leader));
    // The cast takes the chain's slots upward, head first, so each piece
    // runs after its leader in a frame and copies the word its leader took
    // that frame: the whole chain goes in the frame the head finishes
    // (only a piece in a slot below its leader's lags a frame).
    if (p->finish < 9) p->finish = leader->finish;
    ShiftHistory(o);
    o->x = leader->history[0][0], o->y = leader->history[0][1], o->z = leader->history[0][2];
    const int dx = p->leader->x - o->x, dz = p->leader->z - o->z, dy = p->leader->y - o->y;
    const int pitch = ratan2(dy, SquareRoot0(dx * dx + dz * dz));
    StepAnimation(p->record);
    SetTurnedShape(-16, -48, 16, 16, pitch);
    p->record->x = o->x, p->record->y = o->y, p->record->z = o->z;
    if (OtToken* ot = FrameTable()) DrawSpriteIfShown(ot, p->record, 0);
  }
  if (p->finish != SERPENT_FINISHED) return;
  SerpentOwner* owner = ObjectView<SerpentOwner>(p->owner);
  if (owner->emberThrottle < 2) {
    ++owner->emberThrottle;
  } else if (CountFreeObjects() > kEmberRoom) {
    const int d = ConsoleRand() % 4096;
    GameObject* e = SpawnAt(o, kEmberKind);
    MovingPiece* m = ObjectView<MovingPiece>(e);
    m->velocity[0] = static_cast<s16>(rsin(d) * 64 >> 12);
    m->velocity[2] = static_cast<s16>(rcos(d) * 64 >> 12);
    m->velocity[1] = static_cast<s16>(16 + ConsoleRand() % 64);
    m->acceleration[1] = -12;
    owner->emberThrottle = 0;
  }
  p->record->kind = 0;
  o->kind = 0;
}

}  // namespace serpent

void RunSerpentBody(GameObject* o) { serpent::RunSerpentBody(o); }

namespace serpent {

void RunSideSprite(GameObject* o) {
  SideSprite* s = ObjectView<SideSprite>(o);
  const GameObject* parent = s->parent;
  if (!parent) {
    o->kind = 0;  // started without a parent (a scene may start it by number): nothing to stand beside
    return;
  }
  o->x = static_cast<s16>(parent->x + (s->side ? kSideOffset : -kSideOffset));
  o->y = static_cast<s16>(parent->y - kSideLift);
  o->z = parent->z;
  // A record of this call only: the parent frees this object, never a record.
  GameObject rec{};
  rec.kind = KIND_SPRITE_OBJECT;
  rec.x = o->x, rec.y = o->y, rec.z = o->z;
  Drawn(&rec)->spriteId = kSideSprite;
  Drawn(&rec)->shape = 4;
  if (OtToken* ot = FrameTable()) DrawSpriteIfShown(ot, &rec, 0);
}

}  // namespace serpent

void RunSideSprite(GameObject* o) { serpent::RunSideSprite(o); }


namespace serpent {

void BreatheOrbitPuff(GameObject* o, OrbitingHead* h, int yaw) {
  GameObject* puff = SpawnAt(o, kPuffKind);
  Drawn(puff)->shape = 3;
  MovingPiece* m = ObjectView<MovingPiece>(puff);
  m->velocity[0] = static_cast<s16>((rcos(yaw) * 72 >> 12) + (ConsoleRand() % 13 - 6));
  m->velocity[2] = static_cast<s16>((rsin(yaw) * 72 >> 12) + (ConsoleRand() % 13 - 6));
  m->velocity[1] = static_cast<s16>(rsin(rsin(h->breath) * 768 >> 12) * 40 >> 12);
  h->breath = static_cast<s16>(h->breath + 32);
  for (int i = 0; i < 3; ++i) m->acceleration[i] = static_cast<s16>(m->velocity[i] >> 2);
}

void RunOrbitingHead(GameObject* o) {
  OrbitingHead* h = ObjectView<OrbitingHead>(o);
  if (!h->parent) {  // nothing to orbit
    if (h->record) h->record->kind = 0;
    o->kind = 0;
    return;
  }
  if (o->step == 0) {
    h->radius = kOrbitRadius;  // the swell's centre until the first frame sets it
    o->step = 1;
  } else if (o->step == 2) {
    if (h->record) h->record->kind = 0;
    o->kind = 0;
    return;
  }
  // Its record: taken on the first frame, and again on a later one when a
  // full pool had none to give.
  if (!h->record) h->record = NewRecord(o, kBodySprite, 3);
  const OrbitParent* p = ObjectView<OrbitParent>(h->parent);
  const int yaw = h->yawOffset + p->yaw;
  const int pitch = h->tiltOffset + p->pitch;
  const int view = ((MapCamera.camRot.vy - yaw) & 4095) >> 9;
  if (h->record) {
    SpriteDrawFields* d = Drawn(h->record);
    d->spriteId = kOrbitViewSprites[view];
    d->mirror = view > 4;
  }
  if (h->idle == 0) {
    if (p->state == 2) {
      BreatheOrbitPuff(o, h, yaw);
    } else {
      SetTurnedShape(-32, -32, 32, 32, 0);
      h->radius = static_cast<s16>(kOrbitRadius + (rsin(h->wave) * 32 >> 12));
      h->wave = static_cast<s16>(h->wave + 64);
      h->tiltOffset = p->tilt;
    }
    MapCamera.camRot.vy = static_cast<s16>(MapCamera.camRot.vy + (rsin(pitch >> 1) * 16 >> 12));
    EaseLookAt(o->x, o->y, o->z, 2);
    MapCamera.camZoom.vz = 512;
  }
  const int across = h->radius * rcos(pitch) >> 12;
  o->x = static_cast<s16>(h->parent->x + (rcos(yaw) * across >> 12));
  o->z = static_cast<s16>(h->parent->z + (rsin(yaw) * across >> 12));
  o->y = static_cast<s16>(h->parent->y + (h->radius * rsin(pitch) >> 12));
  if (!h->record) return;
  h->record->x = o->x, h->record->y = o->y, h->record->z = o->z;
  if (OtToken* ot = FrameTable()) DrawSpriteIfShown(ot, h->record, 0);
}

}  // namespace serpent

void RunOrbitingHead(GameObject* o) { serpent::RunOrbitingHead(o); }

}  // namespace KS_EDITION_NS
