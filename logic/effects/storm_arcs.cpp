/*
 * Runs the meeting arcs (319), their two poles (320), the one-frame release signal (742) and the
 * storm (340). A 319 snaps to its unit and spawns pole A, an anchor sprite S and pole B; the poles
 * ease to a shared meeting x and then hold a saved point that the arcs slide after a 742 arrives.
 * Each frame in step 1 the arcs draw ribbons from themselves to pole A and from S to pole B. After
 * the slide, steps 2 to 5 flash the screen white, fade it back in, free S and end the handshake.
 * The storm waits, then each frame spawns one streak spark and draws three bolts that lengthen
 * toward 1024.
 */
#include "logic/effects/storm_arcs.h"

#include "host/gte/gte.h"
#include "host/start/kernel.h"
#include "logic/stage/stage_grids.h"
#include "logic/effects/effect_common.h"
#include "logic/core/effect_handshake.h"
#include "logic/effects/effect_routines.h"
#include "logic/effects/sparks.h"
#include "logic/stage/map_tiles.h"
#include "logic/render/screen_fade.h"

namespace KS_EDITION_NS {

// Each file of the folder keeps its helpers in a namespace of its own: the
// folder is compiled as one unit.
namespace storm_arcs {

constexpr int kArcLift = 256;
constexpr int kArcRibbons = 3;     // from the effect to pole A
constexpr int kAnchorRibbons = 2;  // from S to pole B
constexpr s16 kAnchorPalette = 8;
constexpr u8 kAnchorBlend = 2;
constexpr int kSparkWait = 8;  // + ConsoleRand % 3
constexpr int kPoleMotes = 5;
constexpr s16 kMoteLife = 12;
constexpr int kFlashStep = 255;
constexpr int kFlashFadeStep = 8;

constexpr int kStormWaitPast = 95;
constexpr int kStormSparkAhead = 512;
constexpr int kStormSparkSpread = 1024;
constexpr s16 kStormSparkElevation = 2048;
constexpr s16 kStormSparkLife = 16;
constexpr int kStormSparkSpeed = 256;  // + ConsoleRand % 64
constexpr int kStormLift = 128;
constexpr s16 kStormSprite = 153;
constexpr u8 kNeutralTint = 128;

s16 Narrow(int v) { return static_cast<s16>(v); }
MeetingArcs* ArcsView(GameObject* o, CodeSite where = CodeSite()) { return ObjectView<MeetingArcs>(o, where); }
ArcPole* PoleView(GameObject* o, CodeSite where = CodeSite()) { return ObjectView<ArcPole>(o, where); }

// Frees `o` when it is still an object of `kind` (the pool's spare object
// and a slot taken again by someone else stay as they are).
void FreeIfKind(GameObject* o, u16 kind) {
  if (o && !IsDummyObject(o) && o->kind == kind) o->kind = 0;
}

GameObject* SpawnPole(const GameObject* at, int goalX) {
  GameObject* p = SpawnAt(at, KIND_ARC_POLE);
  PoleView(p)->goalX = Narrow(goalX);
  return p;
}

// The two poles and the anchor, each kept across frames; a part a full pool
// had no room for is asked for again on a later frame (until the meeting
// point starts to slide), and what it would draw is missing meanwhile.
void TakeMissingParts(GameObject* o, MeetingArcs* a) {
  // Pole A starts at the effect and eases toward x - 384. Example: with the effect at x 2000, pole
  // A heads for 1616, S sits at 1232, and pole B starts at 1232 and also heads for 1616, because
  // 768 is twice 384.
  if (!a->poleA) a->poleA = KeptObject(SpawnPole(o, o->x - ARC_REACH));
  if (!a->anchor) {
    GameObject* s = SpawnObject();
    s->kind = KIND_SPRITE_OBJECT;
    s->x = Narrow(o->x - ARC_ANCHOR_SPAN);
    s->y = o->y;
    s->z = o->z;
    Drawn(s)->palette = kAnchorPalette;
    Drawn(s)->blend = kAnchorBlend;
    a->anchor = KeptObject(s);
  }
  // Pole B is spawned at the anchor's position, so it can only be asked for once S exists.
  if (!a->poleB && a->anchor) a->poleB = KeptObject(SpawnPole(a->anchor, a->anchor->x + ARC_REACH));
}

void StartArcs(GameObject* o) {
  MeetingArcs* a = ArcsView(o);
  // Tiles are 256 units, so the row is z >> 8 and the column is x >> 8. Example: x 1300 is column
  // 5.
  GameObject* unit = a->link ? a->link : UnitAtTile(static_cast<u8>(o->z >> 8), static_cast<u8>(o->x >> 8));
  a->link = unit;
  if (unit) {
    o->x = unit->x;
    o->y = unit->y;
    o->z = unit->z;
  }
  // The lift comes after the snap, so the arcs sit 256 above the unit, or above the effect's own
  // position when there is no unit.
  o->y = Narrow(o->y + kArcLift);
  TakeMissingParts(o, a);
  o->step = 1;
}

// The velocity words of MovingPiece are MeetingArcs::target (see the static_assert), and
// DrawBoltRibbon takes them as the ribbon's far end.
void AimAt(GameObject* from, const GameObject* to) {
  MovingPiece* m = ObjectView<MovingPiece>(from);
  m->velocity[0] = to->x;
  m->velocity[1] = to->y;
  m->velocity[2] = to->z;
}

void FlickerAt(int x, int y, int z) {
  GameObject* f = SpawnObject();
  f->kind = KIND_FLICKER_SQUARE;
  f->x = Narrow(x);
  f->y = Narrow(y);
  f->z = Narrow(z);
}

// Drops a flicker square once the countdown reaches 0 or below, then rearms it to 8..10 frames.
void CountDownSpark(MeetingArcs* a, int x, int y, int z) {
  a->countdown = Narrow(a->countdown - 1);
  if (a->countdown > 0) return;
  FlickerAt(x, y, z);
  a->countdown = Narrow(ConsoleRand() % 3 + kSparkWait);
}

void RunArcs(GameObject* o) {
  MeetingArcs* a = ArcsView(o);
  // Missing parts are asked for again only until the release; once the point slides, a part still
  // missing stays missing.
  if (a->subPhase < 3) TakeMissingParts(o, a);
  if (a->poleA) {
    AimAt(o, a->poleA);
    for (int i = 0; i < kArcRibbons; ++i) DrawBoltRibbon(o);
  }
  if (a->anchor && a->poleB) {
    AimAt(a->anchor, a->poleB);
    for (int i = 0; i < kAnchorRibbons; ++i) DrawBoltRibbon(a->anchor);
  }
  switch (a->subPhase) {
    // Sub-phases 0 and 1 go straight into holding, which flickers at the meeting point.
    case 0:
    case 1:
      a->subPhase = 2;
      [[fallthrough]];
    case 2:
      CountDownSpark(a, o->x - ARC_REACH, o->y, o->z);
      break;
    case 3: {
      // Both saved points move to the meeting x minus the slide. Poles in step 2 copy this point
      // into their position, so ribbons from the effect stretch toward S while ribbons from S to
      // pole B shrink.
      const s16 meet = Narrow(o->x - ARC_REACH - a->spread);
      if (a->poleA) PoleView(a->poleA)->point[0] = meet;
      if (const GameObject* b = a->poleB) {
        PoleView(a->poleB)->point[0] = meet;
        CountDownSpark(a, b->x, b->y, b->z);
      }
      a->spread = Narrow(a->spread + ARC_SPREAD_STEP);
      // At 2 a frame, the slide reaches 384 after 192 frames. The meeting x is then S's own x.
      if (a->spread >= ARC_REACH) {
        FreeIfKind(a->poleA, KIND_ARC_POLE);
        FreeIfKind(a->poleB, KIND_ARC_POLE);
        o->step = 2;
      }
      break;
    }
    default: break;
  }
}

// Each frame, five motes leave the pole. Their x and z lie on a circle of radius `length` (16..47)
// at angle a, and their y uses a separate angle b. Example: length 32 with a = 0 gives x 32, z 0.
void ThrowMotes(GameObject* o) {
  for (int i = 0; i < kPoleMotes; ++i) {
    const int a = ConsoleRand() % 4096;
    const int b = ConsoleRand() % 4096;
    const int length = ConsoleRand() % 32 + 16;
    Spark* m = ObjectView<Spark>(SpawnAt(o, KIND_MOTE));
    m->life = kMoteLife;
    m->target[0] = Narrow((rcos(a) * length) >> 12);
    m->target[1] = Narrow((rsin(b) * length) >> 12);
    m->target[2] = Narrow((rsin(a) * length) >> 12);
  }
}

// The spark starts 512 toward +x, with z spread over -512..+511 around the storm, and flies toward
// -x at speed 256..319 for 16 frames.
void StormFrame(GameObject* o, StormBolts* s) {
  Spark* spark = ObjectView<Spark>(SpawnObject());
  spark->kind = KIND_TRAIL_SPARK;
  spark->x = Narrow(o->x + kStormSparkAhead);
  spark->y = o->y;
  spark->z = Narrow(o->z - kStormSparkAhead + ConsoleRand() % kStormSparkSpread);
  spark->elevation = kStormSparkElevation;
  spark->azimuth = 0;  // toward -x
  spark->speed = Narrow(ConsoleRand() % 64 + kStormSparkSpeed);
  spark->life = kStormSparkLife;
  spark->palette = EffectPalettes[ConsoleRand() % 4];

  const int t = s->length;
  struct Bolt {
    int dz;
    s16 palette;
  };
  // A centre bolt in palette 4, and two bolts offset by a quarter of t on z in palettes 9 and 8.
  const Bolt bolts[3] = {{0, 4}, {t >> 2, 9}, {-(t >> 2), 8}};
  // The record lives on the stack only for these draws and is never placed in the pool.
  GameObject rec{};
  rec.kind = KIND_SPRITE_OBJECT;
  rec.x = o->x;
  rec.y = Narrow(o->y + kStormLift);
  rec.z = o->z;
  Drawn(&rec)->spriteId = kStormSprite;
  MovingPiece* m = ObjectView<MovingPiece>(&rec);
  for (const Bolt& b : bolts) {
    Drawn(&rec)->palette = b.palette;
    // Each bolt runs from the storm's point to t units toward -x.
    m->velocity[0] = Narrow(o->x - t);
    m->velocity[1] = rec.y;
    m->velocity[2] = Narrow(o->z + b.dz);
    DrawBoltRibbon(&rec);
  }
  // t gains a sixteenth of what remains to 1024. Example: 0 becomes 64, then 124, and t never
  // passes 1024.
  s->length = Narrow(t + ((STORM_MAX_LENGTH - t) >> 4));
}


void RunMeetingArcsBody(GameObject* o) {
  MeetingArcs* a = ArcsView(o);
  // Steps 2 to 5 each last one frame, so the flash ends on the fourth frame after the slide.
  switch (o->step) {
    case 0:
      StartArcs(o);
      break;
    case 1:
      RunArcs(o);
      break;
    case 2:
      FadeScreenOut(0, kFlashStep);  // white at once
      o->step = 3;
      break;
    case 3:
      o->step = 4;
      break;
    case 4:
      FadeScreenIn(0, kFlashFadeStep);
      o->step = 5;
      break;
    default:
      // S lives until the end because it drew the second pair of ribbons; the kind check leaves
      // alone a slot that someone else has taken.
      FreeIfKind(a->anchor, KIND_SPRITE_OBJECT);
      o->kind = 0;
      effectDone = 1;
      break;
  }
}

// Step 0 waits one frame. Step 1 closes a quarter of the gap to goalX each frame for 32 frames and
// then saves its position as `point`. Example: x 2000 toward 1616 goes to 1904, then 1832.
void RunArcPoleBody(GameObject* o) {
  ArcPole* p = PoleView(o);
  switch (o->step) {
    case 0:
      o->step = 1;
      break;
    case 1:
      o->x = Narrow(o->x + ((p->goalX - o->x) >> 2));
      p->frames = Narrow(p->frames + 1);
      if (p->frames >= ARC_POLE_EASE_FRAMES) {
        p->point[0] = o->x;
        p->point[1] = o->y;
        p->point[2] = o->z;
        o->step = 2;
      }
      break;
    default:
      // The position follows `point` every frame, which lets RunArcs move the pole by writing
      // `point`.
      o->x = p->point[0];
      o->y = p->point[1];
      o->z = p->point[2];
      ThrowMotes(o);
      break;
  }
}

void RunArcReleaseBody(GameObject* o) {
  // Only the first 319 in the pool is looked at. If that one is not holding, the signal is lost,
  // because the release always frees itself on this frame.
  for (GameObject& g : ObjectPool) {
    if (g.kind != KIND_MEETING_ARCS) continue;
    MeetingArcs* a = ObjectView<MeetingArcs>(&g);
    if (a->step == 1 && a->subPhase == 2) a->subPhase = 3;
    break;
  }
  o->kind = 0;
}

void RunStormBoltsBody(GameObject* o) {
  StormBolts* s = ObjectView<StormBolts>(o);
  if (o->step == 0) {
    o->x = STORM_X;
    o->y = STORM_Y;
    o->z = STORM_Z;
    o->step = 1;
  }
  if (o->step != 1) {  // moved on from outside
    o->kind = 0;
    for (u8& c : gMapTint) c = kNeutralTint;
    effectDone = 1;
    return;
  }
  // The wait grows 2 a frame; counted from 0, it passes 95 after 48 frames.
  if (s->wait <= kStormWaitPast) {
    s->wait = Narrow(s->wait + 2);
    return;
  }
  StormFrame(o, s);
}

}  // namespace storm_arcs

// Entry points for the dispatcher, one per kind.
void RunMeetingArcs(GameObject* o) { storm_arcs::RunMeetingArcsBody(o); }
void RunArcPole(GameObject* o) { storm_arcs::RunArcPoleBody(o); }
void RunArcRelease(GameObject* o) { storm_arcs::RunArcReleaseBody(o); }
void RunStormBolts(GameObject* o) { storm_arcs::RunStormBoltsBody(o); }

}  // namespace KS_EDITION_NS
