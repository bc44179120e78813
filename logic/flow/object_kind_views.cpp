#include "logic/flow/object_kind_views.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

// The sanitized builds can name the code line that took a view.
#if defined(__SANITIZE_ADDRESS__)
#define KS_HAVE_SYMBOLIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KS_HAVE_SYMBOLIZER 1
#endif
#endif
#if defined(KS_HAVE_SYMBOLIZER)
#include <sanitizer/common_interface_defs.h>
#endif
#if defined(__has_include)
#if __has_include(<dlfcn.h>)
#include <dlfcn.h>
#define KS_HAVE_DLADDR 1
#endif
#endif
#ifndef KS_HAVE_SYMBOLIZER
#define KS_HAVE_SYMBOLIZER 0
#endif

#include "host/platform/switches.h"
#include "logic/battle/command_menu.h"
#include "logic/battle/spell_targeting.h"
#include "logic/battle/stage_events.h"
#include "logic/battle/terrain_window.h"
#include "logic/battle/turn_controller.h"
#include "logic/battle/unit_talk.h"
#include "logic/combat/ai_work.h"
#include "logic/combat/attack_action.h"
#include "logic/combat/magic_action.h"
#include "logic/combat/phase_upkeep.h"
#include "logic/core/game_object.h"
#include "logic/core/object_views.h"
#include "logic/effects/arc_volleys.h"
#include "logic/effects/bolt_relays.h"
#include "logic/effects/bursts.h"
#include "logic/effects/camera_effects.h"
#include "logic/effects/charged_strikes.h"
#include "logic/effects/circling_cast.h"
#include "logic/effects/converging_shards.h"
#include "logic/effects/debris_puffs.h"
#include "logic/effects/effect_common.h"
#include "logic/effects/folding_box.h"
#include "logic/effects/gathering_orbs.h"
#include "logic/effects/glow_family.h"
#include "logic/effects/halo_orbs.h"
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
#include "logic/effects/ring_column.h"
#include "logic/effects/rockfall.h"
#include "logic/effects/serpent.h"
#include "logic/effects/small_particles.h"
#include "logic/effects/sparks.h"
#include "logic/effects/spiral_rings.h"
#include "logic/effects/sprays.h"
#include "logic/effects/sprite_burst.h"
#include "logic/effects/storm_arcs.h"
#include "logic/effects/streak_columns.h"
#include "logic/effects/unit_glows.h"
#include "logic/render/battle_camera.h"
#include "logic/render/battle_intro.h"
#include "logic/render/facing_selector.h"
#include "logic/render/map_camera.h"
#include "logic/render/map_effects.h"
#include "logic/render/map_textures.h"
#include "logic/render/picture.h"
#include "logic/render/popups.h"
#include "logic/render/projectile.h"
#include "logic/render/screen_fade.h"
#include "logic/render/sky_backdrop.h"
#include "logic/render/sliced_decoder.h"
#include "logic/story/ambient_emitters.h"
#include "logic/story/collapsing_columns.h"
#include "logic/story/drawbridge.h"
#include "logic/story/event_camera.h"
#include "logic/story/lift.h"
#include "logic/story/plate_switches.h"
#include "logic/story/push_objects.h"
#include "logic/story/rising_land.h"
#include "logic/story/row_shifter.h"
#include "logic/story/scene_props.h"
#include "logic/story/script_tiles.h"
#include "logic/story/sinking_bridge.h"
#include "logic/story/sinking_platform.h"
#include "logic/story/sluice.h"
#include "logic/story/sprite_ring.h"
#include "logic/story/terrain_particles.h"
#include "logic/story/terrain_raisers.h"
#include "logic/story/treasure_chest.h"
#include "logic/text/pickers.h"
#include "logic/text/portraits.h"
#include "logic/text/status_screens.h"
#include "logic/text/text_window.h"
#include "logic/text/unit_popup.h"
#include "logic/text/window_portrait.h"
#include "logic/text/windows.h"
#include "logic/town/destination_menu.h"
#include "logic/town/dojo.h"
#include "logic/town/shop_icons.h"
#include "logic/town/shop_screen.h"
#include "logic/town/tavern.h"
#include "logic/town/town_menu.h"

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
  // Every other kind the checked tests meet whose handler reads its record
  // through one view (KS_VIEW_LOG lists them), so that its own handler's
  // writes are judged too. A kind whose handler takes two views of itself
  // (82, 319, 725) or that the tests never run stays out.
  OwnView<AiObject>(t, {402, 403, 570});
  DrawnView<AmbientPiece>(t, {676, 677, 678, 692});
  OwnView<ArcVolley>(t, {170});
  OwnView<AttackAction>(t, {21});
  OwnView<BackgroundPicture>(t, {387});
  OwnView<BattleIntro>(t, {597});
  OwnView<BoltPiece>(t, {145});
  OwnView<BridgeSink>(t, {652});
  OwnView<CameraObject>(t, {23, 571});
  OwnView<CameraOrbit>(t, {673});
  OwnView<CameraSwing>(t, {346});
  OwnView<CameraZoom>(t, {410});
  OwnView<ChestObject>(t, {40});
  OwnView<CirclingCast>(t, {388});
  OwnView<ColumnCollapse>(t, {288, 361});
  OwnView<CommandMenu>(t, {3});
  OwnView<DebrisPuff>(t, {213, 214, 215});
  OwnView<DecoderObject>(t, {50});
  OwnView<DelayedSoundView>(t, {581});
  OwnView<DestinationMenu>(t, {579});
  OwnView<Dojo>(t, {578});
  OwnView<Drawbridge>(t, {362});
  OwnView<DroppedUnit>(t, {282});
  OwnView<FacingSelector>(t, {16});
  OwnView<FallingOrb>(t, {734});
  OwnView<FixedPortrait>(t, {575});
  OwnView<GlowFx>(t, {115, 116, 117, 380});
  OwnView<HaloOrb>(t, {305, 328});
  OwnView<HitEffect>(t, {78, 79, 131, 201, 202, 205});
  OwnView<LiftControl>(t, {357});
  OwnView<LiftRide>(t, {355, 356});
  OwnView<LinkedEffect>(t, {264, 753, 755});
  OwnView<ListWindow>(t, {408});
  OwnView<MagicAction>(t, {28});
  OwnView<OrbLightningCast>(t, {394});
  OwnView<PanelTail>(t, {422});
  OwnView<ParticlePiece>(t, {685, 757});
  OwnView<PhaseUpkeep>(t, {592});
  OwnView<PlateSwitch>(t, {347, 352, 399});
  OwnView<PlatformSinkEvent>(t, {651});
  OwnView<PlatformSinkStep>(t, {751});
  OwnView<Projectile>(t, {22, 29});
  OwnView<ProjectilePiece>(t, {80, 285, 321});
  DrawnView<ProjectilePiece>(t, {291});
  OwnView<PushBlock>(t, {591});
  OwnView<RampRise>(t, {364});
  OwnView<RingColumnCast>(t, {330});
  DrawnView<RingSprite>(t, {661});
  DrawnView<RockPiece>(t, {349});
  OwnView<RowShifterObject>(t, {656, 754});
  OwnView<SceneActor>(t, {409});
  OwnView<SceneProp>(t, {253, 256, 258, 530, 535, 536, 540, 541, 542, 543, 544, 545});
  OwnView<ScreenFade>(t, {369});
  OwnView<ScreenTint>(t, {795});
  OwnView<ScriptTileObject>(t, {683, 684});
  OwnView<ShopIconLayout>(t, {9});
  OwnView<ShopScreen>(t, {406});
  OwnView<SideSprite>(t, {331});
  OwnView<SkyBackdrop>(t, {405});
  OwnView<SluiceEvent>(t, {657});
  DrawnView<Spark>(t, {690, 700, 728});
  OwnView<SpellTargetSelect>(t, {27});
  DrawnView<SprayEffect>(t, {325});
  OwnView<SpriteBurst>(t, {206});
  DrawnView<SpriteDrawFields>(t, {6, 35, 36, 37, 38, 39, 47, 415, 574, 577, 593});
  OwnView<StackingBox>(t, {46});
  OwnView<StageEvent>(t, {585, 587});
  OwnView<StatusChooser>(t, {595});
  OwnView<StormBolts>(t, {340});
  OwnView<SweptUnit>(t, {654});
  OwnView<TavernScreen>(t, {576});
  OwnView<TerrainRaiser>(t, {666, 668, 669, 670, 752});
  OwnView<TerrainWindow>(t, {30});
  OwnView<TileChunk>(t, {653});
  OwnView<TileDust>(t, {672});
  OwnView<TownMenu>(t, {580});
  OwnView<TurnController>(t, {13});
  OwnView<UnitMapObject>(t, {14});
  OwnView<UnitPopup>(t, {32, 33});
  OwnView<WallRaise>(t, {655});
  OwnView<WaterRipple>(t, {564, 565});
  OwnView<WaterSheet>(t, {658});
  OwnView<WindowFace>(t, {8});
  OwnView<WindowPortrait>(t, {448});
  OwnView<EventCamera>(t, {20});
  OwnView<Picker>(t, {31, 573});
  OwnView<PushChooser>(t, {48});
  OwnView<RisingLand>(t, {89});
  OwnView<SpriteRing>(t, {303});
  DrawnView<TerrainPiece>(t, {296});
  OwnView<ArcVolley>(t, {161, 199});
  OwnView<BurstEffect>(t, {344, 345, 799, 800});
  OwnView<DroppedUnit>(t, {281});
  OwnView<FoldingBox>(t, {192});
  OwnView<GatherTarget>(t, {96, 97});
  OwnView<GlowFx>(t, {100, 102, 108, 158, 162, 169, 189, 208, 306, 327, 370, 372, 732, 791, 792, 793});
  OwnView<HexagramWalls>(t, {173});
  OwnView<LightEffect>(t, {104, 122, 163, 175, 176, 177, 178, 180, 270, 271, 307, 324, 332, 348, 359, 363, 378, 381, 393, 697, 720, 741, 747, 748});
  OwnView<Octahedron>(t, {172});
  OwnView<OrbDrop>(t, {184});
  OwnView<OrbSummon>(t, {224});
  OwnView<OrbitParent>(t, {329});
  OwnView<OrbitingHead>(t, {377});
  OwnView<RockPiece>(t, {317, 338});
  DrawnView<RockPiece>(t, {84, 339});
  OwnView<ShardEffect>(t, {90, 93});
  OwnView<SpiralSpawner>(t, {151, 181});
  OwnView<SpriteBurst>(t, {45, 686});
  OwnView<StatusDelay>(t, {7});
  OwnView<TriangleWall>(t, {156});
  OwnView<UnitTalk>(t, {586});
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
// The spawners' link (a scene's linked spawn, a unit's effect) where each
// of these keeps the object it follows.
static_assert(offsetof(HitEffect, link) == offsetof(LinkedEffect, link) &&
              offsetof(SceneProp, link) == offsetof(LinkedEffect, link) &&
              offsetof(SpriteRing, link) == offsetof(LinkedEffect, link) &&
              offsetof(CameraOrbit, anchor) == offsetof(LinkedEffect, link) &&
              offsetof(TerrainRaiser, link) == offsetof(LinkedEffect, link) &&
              offsetof(RisingLand, link) == offsetof(LinkedEffect, link));
// The followed object; the unit of the facing selector and the choosers
// the command menu starts.
static_assert(offsetof(EventCamera, target) == offsetof(CameraObject, target));
static_assert(offsetof(FacingSelector, unit) == offsetof(Picker, unit) &&
              offsetof(FacingSelector, unit) == offsetof(PushChooser, unit));
static_assert(offsetof(UnitGlow, link) == offsetof(LinkedEffect, link) &&
              offsetof(UnitGlow, mode) == offsetof(LinkedEffect, mode));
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
    Shares<SpriteDrawFields, LightEffect>(),  Shares<LinkedEffect, UnitGlow>(),
    Shares<LinkedEffect, HitEffect>(),        Shares<LinkedEffect, SceneProp>(),
    Shares<LinkedEffect, SpriteRing>(),       Shares<LinkedEffect, CameraOrbit>(),
    Shares<LinkedEffect, TerrainRaiser>(),
    Shares<LinkedEffect, RisingLand>(),       Shares<CameraObject, EventCamera>(),
    Shares<FacingSelector, Picker>(),         Shares<FacingSelector, PushChooser>(),
};

// ---- the check ------------------------------------------------------------

struct Pending {
  GameObject* o;
  u16 writer;
  const ObjectViewTag* view;
  const void* pc;
};

// A use met, for the log: the kinds, whether the record was the running
// one's, the view and the code.
using Seen = std::tuple<u16, u16, bool, const ObjectViewTag*, const void*>;

// The uses noted, with the code that took the view.
struct Noted {
  ViewMisuse use;
  const void* pc;
};

// Two sets of notes: a test's own window (StartViewCheck) and the watch
// over a whole test (StartViewWatch), which gets what falls outside any
// window. Nothing is dropped: the lists grow.
struct ViewCheck {
  std::vector<Noted> window, watched;
  bool windowOpen, watching;
  std::vector<Pending> pending;
  std::set<Seen> seen;  // every use met, for the log
  std::map<const void*, std::string> lines;  // the code lines named
  bool log;
};
ViewCheck gCheck;

bool InPool(const GameObject* o) { return o >= ObjectPool && o < ObjectPool + OBJECT_POOL_SIZE; }

#if KS_HAVE_SYMBOLIZER
// The sanitizer runtime names the inlined frames innermost first; the
// first outside the view's own template is the code that took it.
std::string Symbolize(const void* pc) {
  char frames[2048] = {};
  __sanitizer_symbolize_pc(const_cast<void*>(pc), "%s:%l", frames, sizeof frames);
  for (const char* f = frames; *f && f < frames + sizeof frames; f += std::strlen(f) + 1)
    if (!std::strstr(f, "logic/core/game_object.h")) {
      // From the tree's top folder on.
      const char* tree = nullptr;
      for (const char* top : {"/logic/", "/tests/", "/tools/", "/pc/", "/host/"})
        if (const char* at = std::strstr(f, top); at && (!tree || at < tree)) tree = at;
      return tree ? tree + 1 : f;
    }
  return frames;
}
#endif

// "file:line" of the code that took a view, where the build can tell it.
std::string CodeLine(const void* pc) {
#if KS_HAVE_SYMBOLIZER
  if (auto known = gCheck.lines.find(pc); known != gCheck.lines.end()) return known->second;
  return gCheck.lines[pc] = Symbolize(pc);
#else
  (void)pc;
  return "";
#endif
}

// Whether the code at `pc` is the game's (in the library this file is in),
// not a tool's or a test's own. Where that cannot be told, it is.
bool GameCode(const void* pc) {
#if defined(KS_HAVE_DLADDR)
  static const void* const game = [] {
    Dl_info at{};
    return dladdr(reinterpret_cast<const void*>(&StartViewWatch), &at) ? at.dli_fbase : nullptr;
  }();
  Dl_info at{};
  return !game || !dladdr(pc, &at) || at.dli_fbase == game;
#else
  (void)pc;
  return true;
#endif
}

std::string Describe(const ViewMisuse& m, const void* pc) {
  const ObjectViewTag* mine = KindView(m.kind);
  std::string line = "kind " + std::to_string(m.kind) + (m.own ? " writes its own record" : " is written") +
                     " through " + ViewName(m.view) + " by kind " + std::to_string(m.writer) + ", its view is " +
                     (mine ? ViewName(mine) : "not listed");
  const std::string code = CodeLine(pc);
  if (!code.empty()) line += " (" + code + ")";
  return line;
}

void Judge(u16 kind, u16 writer, bool own, const ObjectViewTag* view, const void* pc) {
  if (kind == 0 || kind >= OBJECT_KIND_COUNT) return;
  if (gCheck.log && gCheck.seen.insert({kind, writer, own, view, pc}).second) {
    {
      std::fprintf(stderr, "object views: use kind %u by %u %s %s at %s\n", kind, writer, own ? "own" : "other",
                   ViewName(view), CodeLine(pc).c_str());
    }
  }
  // A kind the table does not list is judged only when another object
  // writes it: its own handler's views are its own. A handler may always
  // hand itself to the drawers and animation steppers.
  if (own && (!KindView(kind) || view == &kObjectViewTag<SpriteDrawFields>)) return;
  // The watch over a whole test judges the kinds the table lists; a test's
  // own window (the kind sweep's) also fails a kind it does not list.
  if (!gCheck.windowOpen && !KindView(kind)) return;
  if (ViewFitsKind(view, kind)) return;
  // Outside a window the watch judges the game's code: a tool or a test
  // setting up a record (ks-fx's link, a drawing field) writes the bytes
  // it names on purpose. Asked only of a use the table does not allow.
  if (!gCheck.windowOpen && writer == 0 && !GameCode(pc)) return;
  std::vector<Noted>& notes = gCheck.windowOpen ? gCheck.window : gCheck.watched;
  for (const Noted& n : notes) {
    const ViewMisuse& m = n.use;
    if (m.kind == kind && m.writer == writer && m.own == own && m.view == view) return;
  }
  notes.push_back({{kind, writer, own, view}, pc});
  std::fprintf(stderr, "object views: %s\n", Describe(notes.back().use, pc).c_str());
}

// A record without a kind when its view was taken is judged once the
// handler that took it returns: by then a spawner has set the kind. One
// still without a kind was a freed record, read.
void SettlePending() {
  for (const Pending& p : gCheck.pending)
    if (p.o->kind != 0) Judge(p.o->kind, p.writer, false, p.view, p.pc);
  gCheck.pending.clear();
}

void OnView(GameObject* o, const ObjectViewTag* view) {
  if (!o) return SettlePending();  // a handler returned
  // The spare object and drawing records outside the pool belong to no kind.
  if (!InPool(o) && o != &gDecoderObject) return;
  // The code that took the view: ObjectView is inlined into it, or calls
  // this from its own copy, whose line CodeLine skips.
  const void* pc = static_cast<const char*>(__builtin_return_address(0)) - 1;
  const u16 writer = gRunningObject ? gRunningObject->kind : 0;
  const bool own = o == gRunningObject;
  if (o->kind != 0) return Judge(o->kind, writer, own, view, pc);
  gCheck.pending.push_back({o, writer, view, pc});
}

void Open() {
  // Every use met, once, for whoever extends the table (docs/testing.md).
  static const bool log = ks::EnvSwitch("KS_VIEW_LOG");
  gCheck.log = log;
  gObjectViewHook = OnView;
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
  SettlePending();  // what came before belongs to the watch
  gCheck.window.clear();
  gCheck.windowOpen = true;
  Open();
}

void StopViewCheck() {
  SettlePending();
  gCheck.windowOpen = false;
  if (!gCheck.watching) gObjectViewHook = nullptr;
}

int ViewMisuseCount() { return static_cast<int>(gCheck.window.size()); }
const ViewMisuse& ViewMisuseAt(int i) { return gCheck.window[i].use; }

void StartViewWatch() {
  gCheck.watched.clear();
  gCheck.watching = true;
  Open();
}

int EndViewWatch(void (*report)(const char* line)) {
  SettlePending();
  gCheck.watching = false;
  if (!gCheck.windowOpen) gObjectViewHook = nullptr;
  for (const Noted& n : gCheck.watched) report(Describe(n.use, n.pc).c_str());
  const int count = static_cast<int>(gCheck.watched.size());
  gCheck.watched.clear();
  return count;
}

}  // namespace KS_EDITION_NS
