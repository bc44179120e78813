#include "logic/flow/object_kind_views.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <iterator>

#include "host/platform/switches.h"
#include "logic/combat/ai_work.h"
#include "logic/core/object_views.h"
#include "logic/effects/arc_volleys.h"
#include "logic/effects/bolt_relays.h"
#include "logic/effects/bursts.h"
#include "logic/effects/camera_effects.h"
#include "logic/effects/charged_strikes.h"
#include "logic/effects/converging_shards.h"
#include "logic/effects/effect_common.h"
#include "logic/effects/gathering_orbs.h"
#include "logic/effects/glow_family.h"
#include "logic/effects/hit_effects.h"
#include "logic/effects/lifted_units.h"
#include "logic/effects/light_bands.h"
#include "logic/effects/light_common.h"
#include "logic/effects/light_walls.h"
#include "logic/effects/orb_drop.h"
#include "logic/effects/orb_lightning.h"
#include "logic/effects/orb_mesh.h"
#include "logic/effects/orb_shots.h"
#include "logic/effects/orbit_sparks.h"
#include "logic/effects/orbiting_prisms.h"
#include "logic/effects/projectile_particles.h"
#include "logic/effects/serpent.h"
#include "logic/effects/small_particles.h"
#include "logic/effects/sparks.h"
#include "logic/effects/spiral_rings.h"
#include "logic/effects/sprays.h"
#include "logic/effects/storm_arcs.h"
#include "logic/effects/streak_columns.h"
#include "logic/effects/unit_glows.h"
#include "logic/render/battle_camera.h"
#include "logic/render/map_camera.h"
#include "logic/render/map_effects.h"
#include "logic/render/popups.h"
#include "logic/story/ambient_emitters.h"
#include "logic/story/lift.h"
#include "logic/story/sprite_ring.h"
#include "logic/story/terrain_particles.h"
#include "logic/story/terrain_raisers.h"
#include "logic/text/portraits.h"
#include "logic/text/text_window.h"
#include "logic/text/window_portrait.h"
#include "logic/text/windows.h"

namespace KS_EDITION_NS {

namespace {

struct KindViewTable {
  std::array<const ObjectViewTag*, OBJECT_KIND_COUNT> view{};
  std::array<bool, OBJECT_KIND_COUNT> drawn{};  // the drawers' fields are where SpriteDrawFields has them
};

template <class Own>
constexpr void OwnView(KindViewTable& t, std::initializer_list<u16> kinds) {
  static_assert(IsObjectView<Own>());
  for (u16 k : kinds) t.view[k] = &kObjectViewTag<Own>;
}

// A drawn kind: the drawers and animation steppers write it through
// SpriteDrawFields, whose fields its view keeps in place, or leaves alone
// (a view of the words ahead of `hidden` only).
template <class Own>
constexpr void DrawnView(KindViewTable& t, std::initializer_list<u16> kinds) {
  if constexpr (sizeof(Own) > offsetof(SpriteDrawFields, hidden)) {
    KS_CHECK_DRAWN_VIEW(Own);
  }
  for (u16 k : kinds) {
    t.view[k] = &kObjectViewTag<Own>;
    t.drawn[k] = true;
  }
}

// Every kind whose record another object writes, by its own view; the
// sweep over every kind (tests/logic/effects/kind_sweep_test.cpp) notes a
// kind written from outside that is missing here.
constexpr KindViewTable BuildKindViews() {
  KindViewTable t{};
  // Drawing records, moving pieces and particles.
  DrawnView<SpriteObject>(t, {KIND_SPRITE_OBJECT});
  DrawnView<SpriteDrawFields>(t, {155, 446});
  DrawnView<MovingPiece>(t, {337, 375, KIND_RING_MOTE});
  DrawnView<MapEffect>(t, {KIND_FLARE, KIND_FLARE_HIGH, KIND_FLARE_EFFECT, KIND_SHIMMER_BURST, KIND_PARTICLE,
                           KIND_PUFF, KIND_PUFF_EMITTER, KIND_RISING_PARTICLE, KIND_PARTICLE_EMITTER});
  DrawnView<StreakPiece>(t, {KIND_LIGHT_COLUMN, KIND_SPIRAL_EMITTER, KIND_CIRCLING_SPARKLE, KIND_COLUMN_CAST,
                             KIND_CONVERGING_STREAK, KIND_RISING_STREAK});
  DrawnView<ParticlePiece>(t, {98, 710, 736, 739, 740, 759});
  DrawnView<ProjectilePiece>(t, {81, 309});
  DrawnView<TerrainPiece>(t, {86, 297, 298, 659, 702});
  DrawnView<AmbientPiece>(t, {289, 675});
  DrawnView<RingSprite>(t, {304});
  DrawnView<Spark>(t, {88, 99, 273, 707, 723});
  DrawnView<SprayEffect>(t, {119, 398});
  // Effects and their pieces.
  DrawnView<BoltNode>(t, {396});
  DrawnView<InwardSparkle>(t, {283});
  DrawnView<SpiralOrb>(t, {395});
  OwnView<ArcPiece>(t, {171, 183, 191});
  OwnView<ArcPole>(t, {320});
  OwnView<BoltPiece>(t, {147});
  OwnView<BoltRelay>(t, {148});
  OwnView<BurstEffect>(t, {132, 134, 136, 138, 140, 142, 149});
  OwnView<CameraEffect>(t, {279});
  OwnView<ChargedStrike>(t, {144});
  OwnView<ColumnMote>(t, {133, 137, 141, 801, 802, 803});
  OwnView<DeformedOrb>(t, {211});
  OwnView<GatherCast>(t, {94});
  OwnView<GatherOrb>(t, {95});
  OwnView<LightEffect>(t, {107, 164, 165, 179, 188, 269, 379, 698, 719, 721, 749});
  OwnView<GlowFx>(t, {77, 101, 103, 109, 110, 160, 197, 198, 204, 212, 220, 272, 278, 386, 681, 733});
  OwnView<HitEffect>(t, {203});
  OwnView<HitKindDispatch>(t, {186});
  OwnView<LiftedUnit>(t, {280});
  OwnView<OrbFlight>(t, {223, 225, 226});
  OwnView<OrbitPair>(t, {196});
  OwnView<OrbitSparks>(t, {195});
  OwnView<OrbitingPrisms>(t, {193});
  OwnView<OrbitingSparkle>(t, {185});
  OwnView<RayBurst>(t, {159});
  OwnView<RibbonBand>(t, {390});
  OwnView<RingPiece>(t, {167, 168});
  OwnView<SerpentOwner>(t, {334});
  OwnView<SerpentPiece>(t, {335, 336});
  OwnView<Shard>(t, {91});
  OwnView<SwayMarker>(t, {389});
  OwnView<UnitGlow>(t, {62, 118});
  OwnView<WallRay>(t, {157});
  // The camera, the map events, the AI and the windows.
  OwnView<CameraObject>(t, {17, 26, 588});
  OwnView<CameraShake>(t, {24});
  OwnView<LiftPlatform>(t, {358});
  OwnView<TerrainRaiser>(t, {667});
  OwnView<AiObject>(t, {400, 401});
  OwnView<ListWindow>(t, {4, 5});
  OwnView<Popup>(t, {51, 52});
  OwnView<Portrait>(t, {413});
  OwnView<PanelTail>(t, {421});
  OwnView<TextWindow>(t, {351});
  OwnView<WindowPortrait>(t, {447});
  return t;
}

constexpr KindViewTable kKindViews = BuildKindViews();

// Views that name the bytes a writer fills as the kind's own view does: a
// record of the second's kinds may be written through the first. Each pair
// is pinned by the static_asserts beside it.
struct SharedLayout {
  const ObjectViewTag* user;
  const ObjectViewTag* own;
};
template <class User, class Own>
constexpr SharedLayout Shares() {
  return {&kObjectViewTag<User>, &kObjectViewTag<Own>};
}

// The motion words: velocity after the position, acceleration after it.
static_assert(offsetof(TerrainPiece, velocity) == offsetof(MovingPiece, velocity) &&
              offsetof(TerrainPiece, right) == offsetof(MovingPiece, acceleration) &&
              offsetof(TerrainPiece, accelerationZ) == offsetof(MovingPiece, acceleration) + 4);
static_assert(offsetof(ParticlePiece, velocity) == offsetof(MovingPiece, velocity) &&
              offsetof(ParticlePiece, right) == offsetof(MovingPiece, acceleration) &&
              offsetof(ParticlePiece, accelerationZ) == offsetof(MovingPiece, acceleration) + 4);
static_assert(offsetof(ProjectilePiece, velocity) == offsetof(MovingPiece, velocity) &&
              offsetof(ProjectilePiece, right) == offsetof(MovingPiece, acceleration) &&
              offsetof(ProjectilePiece, accelerationZ) == offsetof(MovingPiece, acceleration) + 4);
static_assert(offsetof(Spark, target) == offsetof(MovingPiece, velocity) &&
              offsetof(Spark, right) == offsetof(MovingPiece, acceleration));
// A map-event piece handing its sparks their lifetime, size and sequence:
// the head and the drawing fields, which both views keep in place.
static_assert(offsetof(TerrainPiece, tick) == offsetof(ParticlePiece, tick) &&
              offsetof(TerrainPiece, step2) == offsetof(ParticlePiece, step2));
// The followed object in the link field.
static_assert(offsetof(CameraMover, followed) == offsetof(CameraObject, target));
static_assert(offsetof(LinkedEffect, link) == offsetof(GlowFx, link) &&
              offsetof(LinkedEffect, link) == offsetof(CameraEffect, link));
static_assert(offsetof(LinkedEffect, link) == offsetof(AmbientPiece, linkBytes),
              "675 keeps its object where drawn records keep their link bytes and side offset");
static_assert(offsetof(LightEffect, link) == offsetof(GlowFx, link) && offsetof(LightEffect, x) == offsetof(GlowFx, x));
// A light effect given a picture (721: sprite, palette, blend) keeps the
// spawner's value[0] ahead of the drawing fields.
static_assert(offsetof(LightEffect, value) + sizeof(s16) <= offsetof(SpriteDrawFields, hidden));
// A kind-1 record is its parent's: its handler reads nothing, and a parent
// may keep pointers (EffectHolder) or a flying mover's speeds in it.
static_assert(offsetof(EffectHolder, held) == OBJECT_BODY_OFFSET);
static_assert(offsetof(MovingPiece, velocity) == offsetof(SpriteObject, speedX));

constexpr SharedLayout kSharedLayouts[] = {
    Shares<SpriteDrawFields, SpriteObject>(), Shares<EffectHolder, SpriteObject>(),
    Shares<MovingPiece, SpriteObject>(),      Shares<MovingPiece, TerrainPiece>(),
    Shares<MovingPiece, ParticlePiece>(),     Shares<MovingPiece, ProjectilePiece>(),
    Shares<MovingPiece, Spark>(),             Shares<TerrainPiece, ProjectilePiece>(),
    Shares<TerrainPiece, ParticlePiece>(),    Shares<CameraMover, CameraObject>(),
    Shares<LinkedEffect, GlowFx>(),           Shares<LinkedEffect, CameraEffect>(),
    Shares<LinkedEffect, AmbientPiece>(),     Shares<LightEffect, GlowFx>(),
    Shares<SpriteDrawFields, LightEffect>(),
};

// ---- the check ------------------------------------------------------------

constexpr int kMaxMisuses = 256;
constexpr int kMaxPending = 64;
constexpr int kMaxSeen = 4096;

struct Pending {
  GameObject* o;
  u16 writer;
  const ObjectViewTag* view;
};

struct Seen {
  u16 kind, writer;
  bool own;
  const ObjectViewTag* view;
};

struct ViewCheck {
  ViewMisuse misuses[kMaxMisuses];
  int misuseCount;
  Pending pending[kMaxPending];
  int pendingCount;
  Seen seen[kMaxSeen];  // every use met, for the log
  int seenCount;
  bool log;
};
ViewCheck gCheck;

bool InPool(const GameObject* o) { return o >= ObjectPool && o < ObjectPool + OBJECT_POOL_SIZE; }

void Judge(u16 kind, u16 writer, bool own, const ObjectViewTag* view) {
  if (kind == 0 || kind >= OBJECT_KIND_COUNT) return;
  if (gCheck.log) {
    bool met = false;
    for (int i = 0; i < gCheck.seenCount && !met; ++i) {
      const Seen& s = gCheck.seen[i];
      met = s.kind == kind && s.writer == writer && s.own == own && s.view == view;
    }
    if (!met && gCheck.seenCount < kMaxSeen) {
      gCheck.seen[gCheck.seenCount++] = {kind, writer, own, view};
      std::fprintf(stderr, "object views: use kind %u by %u %s %s\n", kind, writer, own ? "own" : "other",
                   ViewName(view));
    }
  }
  // A kind the table does not list is judged only when another object
  // writes it: its own handler's views are its own. A handler may always
  // hand itself to the drawers and animation steppers.
  if (own && (!KindView(kind) || view == &kObjectViewTag<SpriteDrawFields>)) return;
  if (ViewFitsKind(view, kind)) return;
  for (int i = 0; i < gCheck.misuseCount; ++i) {
    const ViewMisuse& m = gCheck.misuses[i];
    if (m.kind == kind && m.writer == writer && m.own == own && m.view == view) return;
  }
  const ObjectViewTag* mine = KindView(kind);
  std::fprintf(stderr, "object views: kind %u %s through %s by kind %u, its view is %s\n", kind,
               own ? "writes its own record" : "is written", ViewName(view), writer, mine ? ViewName(mine) : "not listed");
  if (gCheck.misuseCount < kMaxMisuses) gCheck.misuses[gCheck.misuseCount++] = {kind, writer, own, view};
}

// A record without a kind when its view was taken is judged once the
// handler that took it returns: by then a spawner has set the kind. One
// still without a kind was a freed record, read.
void SettlePending() {
  for (int i = 0; i < gCheck.pendingCount; ++i) {
    const Pending& p = gCheck.pending[i];
    if (p.o->kind != 0) Judge(p.o->kind, p.writer, false, p.view);
  }
  gCheck.pendingCount = 0;
}

void OnView(GameObject* o, const ObjectViewTag* view) {
  if (!o) return SettlePending();  // a handler returned
  // The spare object and drawing records outside the pool belong to no kind.
  if (!InPool(o) && o != &gDecoderObject) return;
  const u16 writer = gRunningObject ? gRunningObject->kind : 0;
  const bool own = o == gRunningObject;
  if (o->kind != 0) return Judge(o->kind, writer, own, view);
  if (gCheck.pendingCount < kMaxPending) gCheck.pending[gCheck.pendingCount++] = {o, writer, view};
}

}  // namespace

const ObjectViewTag* KindView(u16 kind) { return kind < OBJECT_KIND_COUNT ? kKindViews.view[kind] : nullptr; }

bool ViewFitsKind(const ObjectViewTag* view, u16 kind) {
  const ObjectViewTag* own = KindView(kind);
  if (!own) return false;
  if (view == own) return true;
  if (kKindViews.drawn[kind] && view == &kObjectViewTag<SpriteDrawFields>) return true;
  for (const SharedLayout& s : kSharedLayouts)
    if (s.user == view && s.own == own) return true;
  return false;
}

const char* ViewName(const ObjectViewTag* view) {
  // Each tag's name is cut once out of "... [View = us::MovingPiece]"
  // (clang) or "... [with View = us::MovingPiece]" (GCC).
  struct Name {
    const ObjectViewTag* tag;
    char text[64];
  };
  static Name names[512];
  static int count;
  for (int i = 0; i < count; ++i)
    if (names[i].tag == view) return names[i].text;
  const char* full = view->name();
  const char* at = std::strstr(full, "View = ");
  if (!at || count == static_cast<int>(std::size(names))) return full;
  at += 7;
  if (const char* ns = std::strstr(at, "::")) at = ns + 2;
  Name& n = names[count++];
  n.tag = view;
  const std::size_t len = std::min(std::strcspn(at, "];"), sizeof n.text - 1);
  std::memcpy(n.text, at, len);
  n.text[len] = 0;
  return n.text;
}

bool ViewCheckBuilt() {
#ifdef KS_VIEW_CHECK
  return true;
#else
  return false;
#endif
}

void StartViewCheck() {
  gCheck.misuseCount = 0;
  gCheck.pendingCount = 0;
  gCheck.seenCount = 0;
  // Every use met, once, for whoever extends the table (docs/testing.md).
  static const bool log = ks::EnvSwitch("KS_VIEW_LOG");
  gCheck.log = log;
  gObjectViewHook = OnView;
}

void StopViewCheck() {
  SettlePending();
  gCheck.pendingCount = 0;
  gObjectViewHook = nullptr;
}

int ViewMisuseCount() { return gCheck.misuseCount; }
const ViewMisuse& ViewMisuseAt(int i) { return gCheck.misuses[i]; }

}  // namespace KS_EDITION_NS
