#include "logic/flow/object_kind_views.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "host/platform/log_file.h"
#include "host/platform/switches.h"
#include "logic/battle/battle_end.h"
#include "logic/battle/command_menu.h"
#include "logic/battle/spell_targeting.h"
#include "logic/battle/stage_events.h"
#include "logic/battle/system_menu.h"
#include "logic/battle/terrain_window.h"
#include "logic/battle/turn_controller.h"
#include "logic/battle/unit_talk.h"
#include "logic/combat/ai_work.h"
#include "logic/combat/attack_action.h"
#include "logic/combat/examine_action.h"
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
#include "logic/effects/screen_flashes.h"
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
#include "logic/saves/load_screen.h"
#include "logic/saves/save_screen.h"
#include "logic/saves/title_menu.h"
#include "logic/story/ambient_emitters.h"
#include "logic/story/collapsing_columns.h"
#include "logic/story/collapsing_edge.h"
#include "logic/story/drawbridge.h"
#include "logic/story/event_camera.h"
#include "logic/story/floodgate.h"
#include "logic/story/lift.h"
#include "logic/story/plate_switches.h"
#include "logic/story/push_objects.h"
#include "logic/story/rising_land.h"
#include "logic/story/row_shifter.h"
#include "logic/story/scene_props.h"
#include "logic/story/script_tiles.h"
#include "logic/story/sinking_bridge.h"
#include "logic/story/sinking_floors.h"
#include "logic/story/sinking_platform.h"
#include "logic/story/sluice.h"
#include "logic/story/sprite_ring.h"
#include "logic/story/switch_gates.h"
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

// A kind's own views: the one its handler reads its record through, or the
// few it reads it through side by side (a light effect that is also drawn).
inline constexpr int MAX_OWN_VIEWS = 3;

struct KindViewTable {
  std::array<std::array<const ObjectViewTag*, MAX_OWN_VIEWS>, OBJECT_KIND_COUNT> views{};
  std::array<bool, OBJECT_KIND_COUNT> drawn{};  // the drawers' fields are where SpriteDrawFields has them
};

constexpr void AddOwnView(KindViewTable& t, u16 kind, const ObjectViewTag* view) {
  for (const ObjectViewTag*& slot : t.views[kind]) {
    if (slot == view) return;
    if (!slot) {
      slot = view;
      return;
    }
  }
  throw "a kind with more own views than MAX_OWN_VIEWS";  // in the constant table: a compile error
}

template <class Own>
constexpr void OwnView(KindViewTable& t, std::initializer_list<u16> kinds) {
  static_assert(IsObjectView<Own>());
  for (u16 k : kinds) AddOwnView(t, k, &kObjectViewTag<Own>);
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
    AddOwnView(t, k, &kObjectViewTag<Own>);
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
  // 675 takes its anchor where the light effects keep their link, and
  // clears it before it draws.
  OwnView<LinkedEffect>(t, {675});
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
  // 721 takes its picture (sprite, palette, blend) from its spawner in the
  // drawing fields, beside its light values.
  DrawnView<SpriteDrawFields>(t, {721});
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
  // The kind sweep's own: every other kind with a handler that takes a view
  // of its own record.
  OwnView<AiObject>(t, {404, 589});
  OwnView<ArcVolley>(t, {182, 190});
  OwnView<BattleEnd>(t, {424});
  OwnView<CameraEffect>(t, {691, 756});
  OwnView<ColumnSinkEvent>(t, {663});
  OwnView<DisplayAreaTool>(t, {59});
  OwnView<EdgeCollapse>(t, {650});
  OwnView<ExamineAction>(t, {567});
  OwnView<FloodWater>(t, {368});
  OwnView<Floodgate>(t, {365});
  OwnView<FloodgateSwitch>(t, {366});
  OwnView<FloorSink>(t, {662, 738});
  OwnView<GateLowerer>(t, {664});
  OwnView<GlowFx>(t, {227, 265, 266, 322, 371, 679, 680, 689, 693, 694, 695, 696, 699, 705, 729, 730, 743, 744,
                      745, 794});
  OwnView<HitEffect>(t, {746});
  OwnView<LightEffect>(t, {106, 130, 276, 323, 326, 333, 384, 713, 724});
  OwnView<LinkedEffect>(t, {727});
  OwnView<LoadScreenObject>(t, {343, 360, 367, 373, 374, 376});
  OwnView<MapOverview>(t, {25});
  OwnView<OrbStrike>(t, {222});
  OwnView<PlatformSinkStep>(t, {750});
  OwnView<SaveScreenObject>(t, {341, 342, 353});
  OwnView<ScreenFlash>(t, {70, 71, 72, 73});
  OwnView<Spark>(t, {722});
  OwnView<SprayEffect>(t, {76, 382, 397});
  OwnView<SwitchGates>(t, {665});
  OwnView<SystemMenu>(t, {425});
  OwnView<TextureScroller>(t, {42, 411, 449, 568, 569, 572});
  OwnView<TitleMenuObject>(t, {796});
  OwnView<UnitGlow>(t, {74, 75});
  OwnView<WaterRipple>(t, {566});
  DrawnView<AmbientPiece>(t, {687});
  DrawnView<ParticlePiece>(t, {737, 760, 790});
  DrawnView<SpriteDrawFields>(t, {318});
  // Kinds whose handler reads its record through two views side by side:
  // the piece's own and the link the spawner sets (82, 87, 725, 692), the
  // arcs' own and their target as a velocity (319), a spark's and its
  // motion words (707), a drawn piece's and its drawing fields.
  OwnView<ProjectilePiece>(t, {82, 287});
  OwnView<LinkedEffect>(t, {82, 87, 692, 725});
  OwnView<ParticlePiece>(t, {87});
  OwnView<MeetingArcs>(t, {319});
  OwnView<MovingPiece>(t, {319, 707});
  OwnView<Spark>(t, {725});
  DrawnView<EasingSpark>(t, {83});
  DrawnView<Spark>(t, {275});
  DrawnView<ProjectilePiece>(t, {284, 286});
  DrawnView<ParticlePiece>(t, {735});
  return t;
}

constexpr KindViewTable kKindViews = BuildKindViews();

// Views that share part of a kind's layout: a record of the second's kinds
// may be written through the first, in the fields the pair pins and the
// record's head (the fields every view keeps in place, IsObjectView). Each
// pin is checked at compile time: the two fields start at the same offset
// and have the same size and shape. A byte the user view writes outside
// its pins fails the watch (Settle), so a field the pair has not pinned, or
// one that lands on a different field of the kind's own view, is refused.
struct PinnedBytes {
  int offset;
  int size;
};

// The same shape: one type, two pointers, or two arrays or numbers whose
// elements have one size.
template <class A, class B>
constexpr bool SameShape() {
  using EA = std::remove_all_extents_t<A>;
  using EB = std::remove_all_extents_t<B>;
  if (sizeof(A) != sizeof(B)) return false;
  if (std::is_same_v<A, B>) return true;
  if (std::is_pointer_v<A> && std::is_pointer_v<B>) return true;
  return std::is_arithmetic_v<EA> && std::is_arithmetic_v<EB> && sizeof(EA) == sizeof(EB);
}

// `User::userField` is `Own::ownField`.
#define KS_PIN(User, userField, Own, ownField)                                                        \
  ([] {                                                                                               \
    static_assert(offsetof(User, userField) == offsetof(Own, ownField),                               \
                  #User "::" #userField " is not where " #Own "::" #ownField " is");                  \
    static_assert(SameShape<decltype(User::userField), decltype(Own::ownField)>(),                    \
                  #User "::" #userField " and " #Own "::" #ownField " differ in size or shape");       \
    return PinnedBytes{static_cast<int>(offsetof(User, userField)), sizeof(User::userField)};         \
  }())
// `User::userField` is the run of fields `Own::first` .. `Own::last`, each
// of the user field's element size (MovingPiece's acceleration words).
#define KS_PIN_RUN(User, userField, Own, first, last)                                                 \
  ([] {                                                                                               \
    using Element = std::remove_all_extents_t<decltype(User::userField)>;                             \
    static_assert(offsetof(User, userField) == offsetof(Own, first) &&                                \
                      offsetof(Own, last) + sizeof(Own::last) ==                                      \
                          offsetof(User, userField) + sizeof(User::userField),                        \
                  #User "::" #userField " is not the run " #Own "::" #first ".." #last);              \
    static_assert(sizeof(Own::first) == sizeof(Element) && sizeof(Own::last) == sizeof(Element),      \
                  #Own "::" #first ".." #last " are not of " #User "::" #userField "'s element size"); \
    return PinnedBytes{static_cast<int>(offsetof(User, userField)), sizeof(User::userField)};         \
  }())
#define KS_PIN_SAME(User, Own, field) KS_PIN(User, field, Own, field)

// The bytes a pair admits, one bit a byte of the record.
struct ByteMask {
  std::array<u64, (OBJECT_SIZE + 63) / 64> bits{};
  constexpr void Add(int offset, int size) {
    for (int i = offset; i < offset + size; ++i) bits[i / 64] |= u64{1} << (i % 64);
  }
  constexpr bool Has(int i) const { return (bits[i / 64] >> (i % 64)) & 1; }
  constexpr void Merge(const ByteMask& m) {
    for (std::size_t i = 0; i < bits.size(); ++i) bits[i] |= m.bits[i];
  }
};

// The head every view keeps: written by any code through GameObject's own
// names, so admitted to every view.
constexpr ByteMask HeadBytes() {
  ByteMask m;
  m.Add(0, OBJECT_BODY_OFFSET);
  return m;
}

struct SharedLayout {
  const ObjectViewTag* user;
  const ObjectViewTag* own;
  ByteMask admitted;
};
template <class User, class Own>
constexpr SharedLayout Shares(std::initializer_list<PinnedBytes> pins) {
  static_assert(IsObjectView<User>() && IsObjectView<Own>());
  SharedLayout s{&kObjectViewTag<User>, &kObjectViewTag<Own>, HeadBytes()};
  for (const PinnedBytes& p : pins) s.admitted.Add(p.offset, p.size);
  return s;
}

// The drawing fields a drawn view keeps where SpriteDrawFields has them
// (KS_CHECK_DRAWN_VIEW).
#define KS_PIN_DRAWING(User, Own)                                                                     \
  KS_PIN_SAME(User, Own, animState), KS_PIN_SAME(User, Own, right), KS_PIN_SAME(User, Own, bottom),   \
      KS_PIN_SAME(User, Own, hidden), KS_PIN_SAME(User, Own, mirror),                                 \
      KS_PIN_SAME(User, Own, animStarted), KS_PIN_SAME(User, Own, spriteId),                          \
      KS_PIN_SAME(User, Own, facing), KS_PIN_SAME(User, Own, palette),                                \
      KS_PIN_SAME(User, Own, animTimer), KS_PIN_SAME(User, Own, animPos),                             \
      KS_PIN_SAME(User, Own, animDone), KS_PIN_SAME(User, Own, blend),                                \
      KS_PIN_SAME(User, Own, depthBias), KS_PIN_SAME(User, Own, shape),                               \
      KS_PIN_SAME(User, Own, colourSet), KS_PIN_SAME(User, Own, animData),                            \
      KS_PIN_SAME(User, Own, corners), KS_PIN_SAME(User, Own, sideOffset),                            \
      KS_PIN_SAME(User, Own, heightOffset), KS_PIN_SAME(User, Own, alongFacing)

static_assert(offsetof(EffectHolder, held) == OBJECT_BODY_OFFSET);

constexpr SharedLayout kSharedLayouts[] = {
    // A kind-1 record is its parent's: its handler reads nothing, and a
    // parent may keep pointers (EffectHolder) or a flying mover's speeds in
    // it besides the drawing fields.
    Shares<SpriteDrawFields, SpriteObject>({KS_PIN_DRAWING(SpriteDrawFields, SpriteObject)}),
    Shares<EffectHolder, SpriteObject>({{OBJECT_BODY_OFFSET, sizeof(EffectHolder) - OBJECT_BODY_OFFSET}}),
    Shares<MovingPiece, SpriteObject>({KS_PIN_RUN(MovingPiece, velocity, SpriteObject, speedX, speedZ)}),
    // The motion words: velocity after the position, acceleration after it.
    Shares<MovingPiece, TerrainPiece>({KS_PIN_SAME(MovingPiece, TerrainPiece, velocity),
                                       KS_PIN_RUN(MovingPiece, acceleration, TerrainPiece, right, accelerationZ)}),
    Shares<MovingPiece, ParticlePiece>({KS_PIN_SAME(MovingPiece, ParticlePiece, velocity),
                                        KS_PIN_RUN(MovingPiece, acceleration, ParticlePiece, right, accelerationZ)}),
    Shares<MovingPiece, ProjectilePiece>(
        {KS_PIN_SAME(MovingPiece, ProjectilePiece, velocity),
         KS_PIN_RUN(MovingPiece, acceleration, ProjectilePiece, right, accelerationZ)}),
    Shares<MovingPiece, Spark>({KS_PIN(MovingPiece, velocity, Spark, target)}),
    // A map-event piece handing its sparks their lifetime, size and
    // sequence: the head and the drawing fields, which both views keep in
    // place.
    Shares<TerrainPiece, ProjectilePiece>({KS_PIN_SAME(TerrainPiece, ProjectilePiece, velocity),
                                           KS_PIN_DRAWING(TerrainPiece, ProjectilePiece)}),
    Shares<TerrainPiece, ParticlePiece>({KS_PIN_SAME(TerrainPiece, ParticlePiece, velocity),
                                         KS_PIN_DRAWING(TerrainPiece, ParticlePiece)}),
    // The followed object in the link field.
    Shares<CameraMover, CameraObject>({KS_PIN(CameraMover, followed, CameraObject, target)}),
    Shares<LinkedEffect, GlowFx>({KS_PIN_SAME(LinkedEffect, GlowFx, link)}),
    Shares<LinkedEffect, CameraEffect>({KS_PIN_SAME(LinkedEffect, CameraEffect, link)}),
    Shares<LightEffect, GlowFx>({KS_PIN_SAME(LightEffect, GlowFx, link)}),
    // The spawners' link (a scene's linked spawn, a unit's effect) where
    // each of these keeps the object it follows.
    Shares<LinkedEffect, UnitGlow>({KS_PIN_SAME(LinkedEffect, UnitGlow, link)}),
    Shares<LinkedEffect, HitEffect>({KS_PIN_SAME(LinkedEffect, HitEffect, link)}),
    Shares<LinkedEffect, SceneProp>({KS_PIN_SAME(LinkedEffect, SceneProp, link)}),
    Shares<LinkedEffect, SpriteRing>({KS_PIN_SAME(LinkedEffect, SpriteRing, link)}),
    Shares<LinkedEffect, CameraOrbit>({KS_PIN(LinkedEffect, link, CameraOrbit, anchor)}),
    Shares<LinkedEffect, TerrainRaiser>({KS_PIN_SAME(LinkedEffect, TerrainRaiser, link)}),
    Shares<LinkedEffect, RisingLand>({KS_PIN_SAME(LinkedEffect, RisingLand, link)}),
    // The followed object; the unit of the facing selector and the
    // choosers the command menu starts.
    Shares<CameraObject, EventCamera>({KS_PIN_SAME(CameraObject, EventCamera, target)}),
    Shares<FacingSelector, Picker>({KS_PIN_SAME(FacingSelector, Picker, unit)}),
    Shares<FacingSelector, PushChooser>({KS_PIN_SAME(FacingSelector, PushChooser, unit)}),
};

const SharedLayout* SharedLayoutOf(const ObjectViewTag* user, const ObjectViewTag* own) {
  for (const SharedLayout& s : kSharedLayouts)
    if (s.user == user && s.own == own) return &s;
  return nullptr;
}

// ---- the check ------------------------------------------------------------

// A view taken of a record before its kind is set, judged when the handler
// that took it returns.
struct Pending {
  GameObject* o;
  u16 writer;
  const ObjectViewTag* view;
  CodeSite where;
};

// A record a handler took a view of other than its kind's own, with the
// record as it was then: when the handler returns, the bytes it changed
// must lie in what the views taken admit (the shared layouts' pins).
struct Touched {
  GameObject* o;
  u16 writer;
  u16 kindThen;  // 0: not yet set (a spawner's child)
  std::vector<const ObjectViewTag*> views;
  bool whole;      // an own view was taken first: a pointer to all of it is out
  CodeSite where;  // the first view's line
  std::array<u8, OBJECT_SIZE> before;
};

// A use met, for the log: the kinds, whether the record was the running
// one's, the view and the line.
using Seen = std::tuple<u16, u16, bool, const ObjectViewTag*, const char*, int>;

// The uses noted, with the line that took the view.
struct Noted {
  ViewMisuse use;
  CodeSite where;
};

// Two sets of notes: a test's own window (StartViewCheck) and the watch
// over a whole test (StartViewWatch), which gets what falls outside any
// window. Nothing is dropped: the lists grow.
struct ViewCheck {
  std::vector<Noted> window, watched;
  bool windowOpen, watching;
  std::vector<Pending> pending;
  std::vector<Touched> touched;
  std::set<Seen> seen;  // every use met, for the log
  std::FILE* log;       // KS_VIEW_LOG: standard error or the file it names
};
ViewCheck gCheck;

bool InPool(const GameObject* o) { return o >= ObjectPool && o < ObjectPool + OBJECT_POOL_SIZE; }

// The source tree's folder as the compiler names files, from this file's
// own name: the tree's top folders may stand in the path above it too (a
// checkout under ".../tools/" or ".../base/"), so the tree is cut where this
// file says it starts, not where a top folder's name first shows.
std::string_view TreeRoot() {
  static constexpr std::string_view kSelf = "logic/flow/object_kind_views.cpp";
  static const std::string_view root = [] {
    const std::string_view self = __FILE__;
    return self.size() >= kSelf.size() && self.substr(self.size() - kSelf.size()) == kSelf
               ? self.substr(0, self.size() - kSelf.size())
               : std::string_view();
  }();
  return root;
}

// "file:line" of the code that took a view, from the tree's top folder on.
std::string CodeLine(CodeSite where) { return where.file ? SourceLineInTree(TreeRoot(), where.file, where.line) : ""; }

// Whether the line is the game's own code, not a tool's or a test's (which
// set up records by the bytes they name on purpose).
bool GameCode(CodeSite where) {
  const std::string line = CodeLine(where);
  for (const char* other : {"tests/", "tools/", "fuzz/", "bench/"})
    if (line.rfind(other, 0) == 0) return false;
  return true;
}

bool OwnViewOf(const ObjectViewTag* view, u16 kind) {
  for (int i = 0; i < KindViewCount(kind); ++i)
    if (KindViewAt(kind, i) == view) return true;
  return false;
}

void Note(const ViewMisuse& use, CodeSite where) {
  std::vector<Noted>& notes = gCheck.windowOpen ? gCheck.window : gCheck.watched;
  for (const Noted& n : notes) {
    const ViewMisuse& m = n.use;
    if (m.kind == use.kind && m.writer == use.writer && m.own == use.own && m.view == use.view &&
        (m.outsideByte < 0) == (use.outsideByte < 0))
      return;
  }
  notes.push_back({use, where});
  const std::string line = DescribeViewMisuse(use, CodeLine(where).c_str());
  std::fprintf(stderr, "object views: %s\n", line.c_str());
  if (gCheck.log && gCheck.log != stderr) std::fprintf(gCheck.log, "object views: %s\n", line.c_str());
}

void Judge(u16 kind, u16 writer, bool own, const ObjectViewTag* view, CodeSite where) {
  if (kind == 0 || kind >= OBJECT_KIND_COUNT) return;
  if (gCheck.log && gCheck.seen.insert({kind, writer, own, view, where.file, where.line}).second) {
    std::fprintf(gCheck.log, "object views: use kind %u by %u %s %s at %s\n", kind, writer, own ? "own" : "other",
                 ViewName(view), CodeLine(where).c_str());
  }
  // A listed kind's handler may always hand itself to the drawers and
  // animation steppers. A kind the table does not list fails whoever takes
  // the view, so the table cannot fall behind the kinds the tests run.
  if (KindView(kind)) {
    if (own && view == &kObjectViewTag<SpriteDrawFields>) return;
    if (ViewFitsKind(view, kind)) return;
  }
  // Outside a window the watch judges the game's code: a tool or a test
  // setting up a record (ks-fx's link, a drawing field) writes the bytes
  // it names on purpose.
  if (!gCheck.windowOpen && writer == 0 && !GameCode(where)) return;
  Note({kind, writer, own, view, -1}, where);
}

// What the views a handler took of a record admit it to change; null: all
// of it (its own view, or the drawing fields of a drawn kind).
bool Admitted(const Touched& t, u16 kind, ByteMask* mask) {
  *mask = HeadBytes();
  for (const ObjectViewTag* v : t.views) {
    if (OwnViewOf(v, kind)) return false;
    if (v == &kObjectViewTag<SpriteDrawFields>) {
      if (kKindViews.drawn[kind]) return false;
      continue;
    }
    for (int i = 0; i < KindViewCount(kind); ++i)
      if (const SharedLayout* s = SharedLayoutOf(v, KindViewAt(kind, i))) mask->Merge(s->admitted);
  }
  return true;
}

// The bytes a handler changed in the records it took another view of, each
// checked against what those views admit.
void SettleTouched() {
  for (const Touched& t : gCheck.touched) {
    if (t.whole) continue;
    const u16 kind = t.o->kind;
    // Freed, or freed and spawned again: the bytes are another record's.
    if (kind == 0 || kind >= OBJECT_KIND_COUNT || (t.kindThen != 0 && t.kindThen != kind)) continue;
    if (!KindView(kind)) continue;  // noted as not listed
    bool fits = true;
    for (const ObjectViewTag* v : t.views) fits = fits && ViewFitsKind(v, kind);
    if (!fits) continue;  // noted as it is
    ByteMask mask;
    if (!Admitted(t, kind, &mask)) continue;
    const u8* now = ObjectBytes(t.o);
    for (int i = 0; i < OBJECT_SIZE; ++i)
      if (now[i] != t.before[i] && !mask.Has(i)) {
        Note({kind, t.writer, t.o == gRunningObject, t.views.back(), i}, t.where);
        break;
      }
  }
  gCheck.touched.clear();
}

// A record without a kind when its view was taken is judged once the
// handler that took it returns: by then a spawner has set the kind. One
// still without a kind was a freed record, read.
void SettlePending() {
  for (const Pending& p : gCheck.pending)
    if (p.o->kind != 0) Judge(p.o->kind, p.writer, false, p.view, p.where);
  gCheck.pending.clear();
}

void Settle() {
  SettlePending();
  SettleTouched();
}

// Inside a handler, a view other than the record's own is followed to the
// handler's return.
// An own view taken of a record, before or after, admits all of it: the
// handler may write through that pointer at any time (its own record, or a
// child whose first frame it runs itself).
void Touch(GameObject* o, u16 writer, const ObjectViewTag* view, CodeSite where) {
  for (Touched& t : gCheck.touched)
    if (t.o == o) {
      if (std::find(t.views.begin(), t.views.end(), view) == t.views.end()) t.views.push_back(view);
      return;
    }
  Touched& t = gCheck.touched.emplace_back();
  t.o = o;
  if (o->kind != 0 && OwnViewOf(view, o->kind)) {
    t.whole = true;
    t.views = {view};
    return;
  }
  t.writer = writer;
  t.kindThen = o->kind;
  t.views = {view};
  t.where = where;
  std::memcpy(t.before.data(), o, OBJECT_SIZE);
}

void OnView(GameObject* o, const ObjectViewTag* view, CodeSite where) {
  if (!o) return Settle();  // a handler returned
  // The spare object and drawing records outside the pool belong to no kind.
  if (!InPool(o) && o != &gDecoderObject) return;
  const u16 writer = gRunningObject ? gRunningObject->kind : 0;
  const bool own = o == gRunningObject;
  if (gRunningObject) Touch(o, writer, view, where);
  if (o->kind != 0) return Judge(o->kind, writer, own, view, where);
  gCheck.pending.push_back({o, writer, view, where});
}

void Open() {
  // Every use met, once, for whoever extends the table (docs/testing.md):
  // KS_VIEW_LOG=1 on standard error, another value names a file the lines
  // are added to (a whole ctest run's programs into one).
  static std::FILE* const log = [] {
    const char* v = ks::EnvValue("KS_VIEW_LOG");
    if (!v || !*v || std::strcmp(v, "0") == 0) return static_cast<std::FILE*>(nullptr);
    if (std::strcmp(v, "1") == 0) return stderr;
    std::FILE* f = platform::OpenLogFile(v, true);
    if (f) std::setvbuf(f, nullptr, _IOLBF, 1024);  // a line a write: programs share the file
    return f;
  }();
  gCheck.log = log;
  gObjectViewHook = OnView;
}

}  // namespace

const ObjectViewTag* KindView(u16 kind) { return kind < OBJECT_KIND_COUNT ? kKindViews.views[kind][0] : nullptr; }

int KindViewCount(u16 kind) {
  int n = 0;
  if (kind < OBJECT_KIND_COUNT)
    while (n < MAX_OWN_VIEWS && kKindViews.views[kind][n]) ++n;
  return n;
}

const ObjectViewTag* KindViewAt(u16 kind, int i) {
  return i >= 0 && i < KindViewCount(kind) ? kKindViews.views[kind][i] : nullptr;
}

bool ViewFitsKind(const ObjectViewTag* view, u16 kind) {
  if (!KindView(kind)) return false;
  if (OwnViewOf(view, kind)) return true;
  if (kKindViews.drawn[kind] && view == &kObjectViewTag<SpriteDrawFields>) return true;
  for (int i = 0; i < KindViewCount(kind); ++i)
    if (SharedLayoutOf(view, KindViewAt(kind, i))) return true;
  return false;
}

bool ViewPinsByte(const ObjectViewTag* view, u16 kind, int offset) {
  if (offset < 0 || offset >= OBJECT_SIZE || !ViewFitsKind(view, kind)) return false;
  Touched t{};
  t.views = {view};
  ByteMask mask;
  return !Admitted(t, kind, &mask) || mask.Has(offset);
}

std::string SourceLineInTree(std::string_view root, const char* file, int line) {
  if (!root.empty() && std::string_view(file).substr(0, root.size()) == root)
    return std::string(file + root.size()) + ":" + std::to_string(line);
  // A name the compiler gave another way: from its first top folder on.
  const char* tree = nullptr;
  for (const char* top : {"/logic/", "/tests/", "/tools/", "/pc/", "/host/", "/base/", "/editions/", "/fuzz/",
                          "/bench/"})
    if (const char* at = std::strstr(file, top); at && (!tree || at < tree)) tree = at;
  return std::string(tree ? tree + 1 : file) + ":" + std::to_string(line);
}

std::string DescribeViewMisuse(const ViewMisuse& m, const char* codeLine) {
  std::string mine;
  for (int i = 0; i < KindViewCount(m.kind); ++i) mine += std::string(i ? " and " : "") + ViewName(KindViewAt(m.kind, i));
  std::string line = "kind " + std::to_string(m.kind) + (m.own ? " writes its own record" : " is written") +
                     " through " + ViewName(m.view) + " by kind " + std::to_string(m.writer);
  if (m.outsideByte >= 0)
    line += " in byte " + std::to_string(m.outsideByte) + ", which " + ViewName(m.view) + " does not pin with " + mine;
  else
    line += mine.empty() ? ", the kind is not listed" : ", its view is " + mine;
  if (codeLine && *codeLine) line += " (" + std::string(codeLine) + ")";
  return line;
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
  // The part after the last "::": the namespace, and an unnamed one's
  // "(anonymous namespace)::", go.
  const char* end = at + std::strcspn(at, "];");
  for (const char* ns = std::strstr(at, "::"); ns && ns < end; ns = std::strstr(ns + 2, "::")) at = ns + 2;
  Name& n = names[count++];
  n.tag = view;
  const std::size_t len = std::min(static_cast<std::size_t>(end - at), sizeof n.text - 1);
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
  Settle();  // what came before belongs to the watch
  gCheck.window.clear();
  gCheck.windowOpen = true;
  Open();
}

void StopViewCheck() {
  Settle();
  gCheck.windowOpen = false;
  if (!gCheck.watching) gObjectViewHook = nullptr;
}

int ViewMisuseCount() { return static_cast<int>(gCheck.window.size()); }
const ViewMisuse& ViewMisuseAt(int i) { return gCheck.window[i].use; }
std::string ViewMisuseLine(int i) {
  return DescribeViewMisuse(gCheck.window[i].use, CodeLine(gCheck.window[i].where).c_str());
}

void StartViewWatch() {
  gCheck.watched.clear();
  gCheck.watching = true;
  Open();
}

int EndViewWatch(void (*report)(const char* line)) {
  Settle();
  gCheck.watching = false;
  if (!gCheck.windowOpen) gObjectViewHook = nullptr;
  for (const Noted& n : gCheck.watched) report(DescribeViewMisuse(n.use, CodeLine(n.where).c_str()).c_str());
  const int count = static_cast<int>(gCheck.watched.size());
  gCheck.watched.clear();
  return count;
}

}  // namespace KS_EDITION_NS
