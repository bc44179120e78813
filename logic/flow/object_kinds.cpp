// The kind handler table. Each subsystem's handlers are entered here as they
// are built; until then their kinds have empty entries.
#include "logic/stage/battle_maps.h"
#include "logic/battle/battle_end.h"
#include "logic/battle/attack_targeting.h"
#include "logic/stage/battle_objects.h"
#include "logic/battle/command_menu.h"
#include "logic/battle/results_screen.h"
#include "logic/battle/spell_targeting.h"
#include "logic/battle/system_menu.h"
#include "logic/battle/stage_conditions.h"
#include "logic/battle/stage_events.h"
#include "logic/battle/terrain_window.h"
#include "logic/combat/unit_creation.h"
#include "logic/battle/unit_talk.h"
#include "logic/combat/ai_signals.h"
#include "logic/combat/enemy_ai.h"
#include "logic/combat/attack_action.h"
#include "logic/combat/examine_action.h"
#include "logic/combat/magic_action.h"
#include "logic/combat/phase_upkeep.h"
#include "logic/effects/unit_effects.h"
#include "logic/render/camera_follower.h"
#include "logic/flow/debug_menu.h"
#include "logic/core/game_routines.h"
#include "logic/core/game_object.h"
#include "logic/flow/start_menu.h"
#include "logic/effects/hit_effects.h"
#include "logic/effects/sprite_burst.h"
#include "logic/effects/unit_glows.h"
#include "logic/effects/effect_kinds.h"
#include "logic/effects/signal_objects.h"
#include "logic/effects/spell_use_start.h"
#include "logic/render/battle_camera.h"
#include "logic/render/battle_intro.h"
#include "logic/render/facing_selector.h"
#include "logic/render/map_cursor.h"
#include "logic/render/map_effects.h"
#include "logic/render/popups.h"
#include "logic/render/projectile.h"
#include "logic/render/map_camera.h"
#include "logic/render/map_textures.h"
#include "logic/render/picture.h"
#include "logic/render/screen_fade.h"
#include "logic/render/sky_backdrop.h"
#include "logic/render/sliced_decoder.h"
#include "logic/render/sprites.h"
#include "logic/saves/load_screen.h"
#include "logic/saves/save_screen.h"
#include "logic/saves/title_menu.h"
#include "logic/story/event_camera.h"
#include "logic/story/kinds_switch_events.h"
#include "logic/story/kinds_sinking_events.h"
#include "logic/story/ambient_emitters.h"
#include "logic/story/map_events.h"
#include "logic/story/map_objects.h"
#include "logic/story/particle_prop_kinds.h"
#include "logic/story/push_objects.h"
#include "logic/story/treasure_chest.h"
#include "logic/story/scene_actor.h"
#include "logic/stage/scene_helpers.h"
#include "logic/story/scene_setup.h"
#include "logic/story/script_tiles.h"
#include "logic/text/messages.h"
#include "logic/text/pickers.h"
#include "logic/text/portraits.h"
#include "logic/text/status_screens.h"
#include "logic/text/unit_popup.h"
#include "logic/text/window_answer.h"
#include "logic/text/windows.h"
#include "logic/town/camp_menu.h"
#include "logic/town/destination_menu.h"
#include "logic/town/dojo.h"
#include "logic/town/tavern.h"
#include "logic/town/shop_icons.h"
#include "logic/town/shop_screen.h"
#include "logic/town/town_menu.h"

namespace KS_EDITION_NS {

namespace {

// Kind 1: a drawing record; its parent does all the work.
void RunSpriteObject(GameObject*) {}

// Fills the kind-to-handler table with plain assignments indexed by kind number. ObjectKindTable
// below is constinit, so this whole body must be a constant expression. Every function it calls
// has to be usable at compile time, or the build fails: that includes the Add...Kinds helpers,
// IsConditionKind and whatever SCENE_SETUP_KIND_LIST yields. Assignments run top to bottom, so
// when one kind is set twice the later line wins without any warning.
constexpr ObjectKindArray BuildKindTable() {
  // Value-initialized, so every entry starts null; a kind keeps a null handler unless a line below
  // assigns it.
  ObjectKindArray t{};
  // Kind 1 gets a handler that does nothing, which is not the same as the null entry an unassigned
  // kind keeps.
  t[KIND_SPRITE_OBJECT] = RunSpriteObject;
  t[KIND_WINDOW_ANSWER] = PublishWindowAnswer;
  // Three window kinds share one handler; since the table passes only the record, any difference
  // in how these kinds behave has to come from what RunWindow reads out of that record.
  t[KIND_LIST_WINDOW] = RunWindow;
  t[KIND_OWNED_WINDOW] = RunWindow;
  t[KIND_CLOSING_WINDOW] = RunWindow;
  t[KIND_SCREEN_FADE] = RunScreenFade;
  t[KIND_SCREEN_TINT] = RunScreenTint;
  t[KIND_SKY_BACKDROP] = RunSkyBackdrop;
  // A range-for over an initializer list is allowed in a constant expression, so grouped kinds
  // take one line; here the three ripple kinds share the water texture handler.
  for (u16 k : {KIND_RIPPLE_A, KIND_RIPPLE_B, KIND_RIPPLE_C}) t[k] = RunWaterTexture;
  for (u16 k : {KIND_SCROLL_DOWN, KIND_SCROLL_STEPS_4, KIND_SCROLL_UP, KIND_SCROLL_BANDS, KIND_SCROLL_STEPS_3,
                KIND_SCROLL_STEPS_3_PAIR})
    t[k] = RunTextureScroller;
  t[KIND_BACKGROUND_PICTURE] = RunBackgroundPicture;
  t[KIND_MARKER] = RunMarker;
  t[KIND_DECODER] = RunSlicedPictureDecoder;
  t[KIND_CAMERA_FOLLOWER] = RunCameraFollower;
  t[KIND_SCENE_ACTOR] = RunSceneActor;
  // Every kind named in SCENE_SETUP_KIND_LIST runs the same scene set-up handler, so adding a kind
  // to that list is enough to route it here.
  for (u16 k : SCENE_SETUP_KIND_LIST) t[k] = RunSceneSetUp;
  t[KIND_IDLE_SETUP] = RunIdleSetUp;
  t[KIND_CAMERA_ZOOM] = RunCameraZoom;
  t[KIND_DEBUG_MENU] = RunDebugMenu;
  t[KIND_START_MENU] = RunStartMenu;
  t[KIND_LOADING_SPRITES] = RunLoadingSprites;
  t[KIND_LOADING_SPRITE_FADED] = RunLoadingSpriteFaded;
  t[KIND_SCENE_SELECT] = RunSceneSelectMenu;
  t[KIND_TEXT_WINDOW] = RunTextWindow;
  t[KIND_CLEAR_PAD_EDGES] = RunClearPadEdges;
  t[KIND_PORTRAIT] = RunPortrait;
  t[KIND_PANEL_TAIL_TOP] = RunPanelTail;
  t[KIND_PANEL_TAIL_BOTTOM] = RunPanelTail;
  t[KIND_WINDOW_FACE] = RunWindowFace;
  t[KIND_WINDOW_PORTRAIT] = RunWindowPortrait;
  t[KIND_WINDOW_PORTRAIT_B] = RunWindowPortrait;
  t[KIND_FIXED_PORTRAIT] = RunFixedPortrait;
  t[KIND_ICON_SPRITE] = RunIconSprite;
  t[KIND_STATUS_CHOOSER] = RunStatusChooser;
  t[KIND_STATUS_MEMBERS] = ListStatusMembers;
  t[KIND_ITEM_PICKER] = RunItemPicker;
  t[KIND_SPELL_PICKER] = RunSpellPicker;
  t[KIND_CAMERA_MOVE] = RunCameraMove;
  t[KIND_CAMERA_SHAKE] = RunCameraShake;
  t[KIND_CAMERA_FOCUS] = RunCameraFocus;
  t[KIND_CAMERA_LOOK_AT_UNIT] = RunCameraLookAtUnit;
  // The stage camera focus kind gets the same handler as KIND_CAMERA_FOCUS rather than one of its
  // own.
  t[KIND_STAGE_CAMERA_FOCUS] = RunCameraFocus;
  t[KIND_CAMERA_TURN_TO_UNIT] = RunCameraTurnToUnit;
  t[KIND_MAP_OVERVIEW] = RunMapOverview;
  t[KIND_BATTLE_INTRO] = RunBattleIntro;
  t[KIND_MAP_CURSOR] = RunMapCursor;
  t[KIND_TILE_HIGHLIGHT] = RunTileHighlight;
  t[KIND_MAP_COMPASS] = RunMapCompass;
  t[KIND_FACING_SELECTOR] = RunFacingSelector;
  t[KIND_PROJECTILE_AT_UNIT] = RunProjectile;
  t[KIND_PROJECTILE_AT_TILE] = RunProjectile;
  t[KIND_NUMBER_POPUP] = RunNumberPopup;
  t[KIND_WORD_POPUP] = RunWordPopup;
  t[KIND_DISPLAY_AREA_TOOL] = RunDisplayAreaTool;
  for (u16 k : {KIND_FLARE, KIND_FLARE_HIGH, KIND_FLARE_EFFECT}) t[k] = RunFlare;
  t[KIND_SHIMMER_BURST] = RunShimmerBurst;
  t[KIND_PARTICLE] = RunParticle;
  t[KIND_PUFF] = RunPuff;
  t[KIND_PUFF_EMITTER] = RunPuffEmitter;
  t[KIND_RISING_PARTICLE] = RunRisingParticle;
  t[KIND_PARTICLE_EMITTER] = RunParticleEmitter;
  t[KIND_DELAYED_SOUND] = RunDelayedSound;
  t[KIND_IDLE] = RunIdleKind;
  t[KIND_UNIT_POPUP] = RunUnitPopup;
  t[KIND_UNIT_POPUP_SECOND] = RunUnitPopup;
  t[KIND_TURN_CONTROLLER] = RunTurnController;
  t[KIND_UNIT_MAP_OBJECT] = RunUnitMapObject;
  t[KIND_UNIT_TALK] = RunUnitTalk;
  t[KIND_EVENT_CAMERA] = RunEventCamera;
  t[KIND_PLACE_MAP_OBJECTS] = PlaceMapObjects;
  for (u16 k : {KIND_OBSTACLE, KIND_OBSTACLE_POST, KIND_OBSTACLE_FLAT, KIND_OBSTACLE_ROCK, KIND_OBSTACLE_FLAME,
                KIND_OBSTACLE_CRYSTAL})
    t[k] = RunObstacle;
  t[KIND_TREASURE_CHEST] = RunTreasureChest;
  t[KIND_STACKING_BOX] = RunStackingBox;
  t[KIND_PUSH_CHOOSER] = RunPushChooser;
  t[KIND_PUSH_BLOCK] = RunPushBlock;
  // The three save kinds, and the six load kinds just after, each collapse onto a single screen
  // handler, so the kind number is all the table keeps to tell them apart.
  for (u16 k : {KIND_SAVE_SCREEN, KIND_BATTLE_SAVE, KIND_SAVE_PROMPT}) t[k] = RunSaveScreen;
  for (u16 k : {KIND_LOAD_SCREEN, KIND_LOAD_FROM_START, KIND_LOAD_THREE, KIND_LOAD_THREE_B, KIND_LOAD_IN_BATTLE,
                KIND_LOAD_BATTLE_END})
    t[k] = RunLoadScreen;
  t[KIND_TITLE_MENU] = RunTitleMenu;
  t[KIND_TOWN_MENU] = RunTownMenu;
  t[KIND_CAMP_MENU] = RunCampMenu;
  t[KIND_DESTINATION_MENU] = RunDestinationMenu;
  t[KIND_TAVERN] = RunTavern;
  t[KIND_DOJO] = RunDojo;
  t[KIND_SHOP_SCREEN] = RunShop;
  t[KIND_SHOP_ICON_LAYOUT] = LayOutShopIcons;
  t[KIND_SHOP_ICON] = DrawShopIcon;
  t[KIND_AI_CONTROLLER] = RunAiController;
  t[KIND_AI_TARGET_GRID] = RunAiTargetGrid;
  t[KIND_AI_ENEMY_REACH] = RunAiEnemyReach;
  t[KIND_AI_SPELL_EVALUATOR] = RunAiSpellEvaluator;
  t[KIND_AI_ATTACK_EVALUATOR] = RunAiAttackEvaluator;
  t[KIND_AI_RETREAT_EVALUATOR] = RunAiRetreatEvaluator;
  t[KIND_AI_ESCAPE_EVALUATOR] = RunAiEscapeEvaluator;
  t[KIND_ATTACK_ACTION] = RunAttackAction;
  t[KIND_EXAMINE_ACTION] = RunExamineAction;
  // Inclusive range: KIND_SPELL_USE_START, KIND_SPELL_USE_START_LAST and every kind number between
  // them get RunSpellUseStart. A kind placed inside that span for another purpose would be taken
  // over here unless a later line reassigns it.
  for (u16 k = KIND_SPELL_USE_START; k <= KIND_SPELL_USE_START_LAST; ++k) t[k] = RunSpellUseStart;
  t[KIND_SKIP_CAST] = SkipCastEffect;
  t[KIND_HELD_ITEM_PICTURE] = RunHeldItemPicture;
  t[KIND_TINT_RED_RESET] = RunTintRedReset;
  t[KIND_INERT_MARKER] = RunInertMarker;
  t[KIND_INERT_MARKER_B] = RunInertMarker;
  // Same inclusive-range pattern for the marker relays; a span from 5 to 8, say, would fill kinds
  // 5, 6, 7 and 8.
  for (u16 k = KIND_MARKER_RELAY; k <= KIND_MARKER_RELAY_LAST; ++k) t[k] = RunMarkerRelay;
  t[KIND_DONE_SIGNAL] = RunDoneSignal;
  t[KIND_GLOW_RELAY] = RunSpawnRelay197;
  t[KIND_RAISE_THREE_FACES] = RunRaiseThreeFaces;
  t[KIND_MAGIC_ACTION] = RunMagicAction;
  t[KIND_SPELL_TARGETING] = RunSpellTargetSelect;
  t[KIND_SYSTEM_MENU] = RunSystemMenu;
  t[KIND_PHASE_UPKEEP] = RunPhaseUpkeep;
  t[KIND_STATUS_DELAY] = RunStatusDelay;
  t[KIND_TARGET_EFFECT] = RunTargetEffect;
  t[KIND_DEFEAT_EFFECT] = RunDefeatEffect;
  t[KIND_UNIT_VANISH_SIGNAL] = RunUnitVanishSignal;
  t[KIND_UNIT_FLASH_OVERLAY] = RunUnitFlashOverlay;
  t[KIND_UNIT_FLASH_SPARKS] = RunUnitFlashSparks;
  t[KIND_OBJECT_FLASH_SPARKS] = RunUnitFlashSparks;
  t[KIND_RISING_SPARK] = RunRisingSpark;
  t[KIND_UNIT_FLASH_BURST] = RunUnitFlashBurst;
  for (u16 k : {KIND_SPRITE_BURST, KIND_GREY_SPRITE_BURST, KIND_DRIFTING_SPRITE_BURST}) t[k] = RunSpriteBurst;
  t[KIND_UNIT_DISSOLVE] = RunUnitDissolve;
  t[KIND_UNIT_GLOW_RISE] = RunUnitGlowRise;
  t[KIND_UNIT_GLOW_FADE] = RunUnitGlowFade;
  t[KIND_UNIT_PATTERN_GLOW] = RunUnitPatternGlow;
  // Map-event foundations.
  t[KIND_TURN_EVENT_STEP] = RunTurnEventStep;
  // Four kinds point at RunNoEffect, so they hold an entry instead of the null left for kinds no
  // line assigns.
  for (u16 k : {KIND_CAMERA_DISTANCE_EASER, KIND_DEBUG_OBJECT, KIND_DEBUG_TUNER, KIND_EMPTY_HANDLER}) t[k] = RunNoEffect;
  t[KIND_STEP_EVENT_STAGE] = StepEventStage;
  t[KIND_EVENT_MARKER] = RunEventMarker;
  t[KIND_SCRIPT_TILE_RAISE] = RunScriptTileRaise;
  t[KIND_SCRIPT_TILE_LOWER] = RunScriptTileLower;
  t[KIND_SHRINK_SPRITES] = RunShrinkSprites;
  t[KIND_PUFF_SOURCE] = RunPuffSource;
  t[KIND_RISING_PUFF] = RunRisingPuff;
  t[KIND_RAIN] = RunRainEmitter;
  t[KIND_LIGHT_RAIN] = RunRainEmitter;
  t[KIND_RAIN_DROP] = RunRainDrop;
  t[KIND_RAIN_SPLASH] = RunRainSplash;
  t[KIND_SWIRL_RINGS] = RunSwirlRings;
  t[KIND_ANCHORED_LOOP_SPRITE] = RunAnchoredLoopSprite;
  // The four Add...Kinds helpers take the table and fill in their own subsystems' kinds. They run
  // after every direct assignment above, so any kind they also set replaces the earlier entry, and
  // the condition loop after them can replace theirs in turn.
  AddParticlePropKinds(t);
  AddEffectKinds(t);
  AddSwitchEventKinds(t);
  // Must stay ahead of the condition loop that follows. That loop visits kinds 426 through 563,
  // and for each one IsConditionKind accepts it enters RunDemoConditions for KIND_DEMO_CONDITIONS
  // and RunStageConditions for the rest, overwriting whatever was entered before.
  AddSinkingEventKinds(t);
  // The turn flow: conditions, battle end, banners, results, stage events.
  for (u16 k = 426; k <= 563; ++k)
    if (IsConditionKind(k)) t[k] = k == KIND_DEMO_CONDITIONS ? RunDemoConditions : RunStageConditions;
  // These turn-flow kinds are assigned after the condition loop, so if any of them lay in 426 to
  // 563 and passed IsConditionKind, these lines would win.
  t[KIND_BATTLE_END] = RunBattleEnd;
  // Both outcome banners share one handler.
  t[KIND_VICTORY_BANNER] = RunOutcomeBanner;
  t[KIND_DEFEAT_BANNER] = RunOutcomeBanner;
  t[KIND_BANNER_PIECE] = RunBannerPiece;
  t[KIND_BATTLE_RESULTS] = ShowBattleResults;
  t[KIND_REWARD_ICON] = RunRewardIconGrid;
  t[KIND_STAGE_EVENTS] = RunStageEvents;
  t[KIND_TERRAIN_WINDOW] = RunTerrainWindow;
  t[KIND_COMMAND_MENU] = RunCommandMenu;
  t[KIND_ATTACK_TARGETING] = RunAttackTargeting;
  t[KIND_ENEMY_PHASE_EVENTS] = RunEnemyPhaseEvents;
  // The finished array is returned by value and becomes the initializer of ObjectKindTable.
  return t;
}

}  // namespace

// constinit forces the table to be filled during constant initialization, before any dynamic
// initializer in any translation unit runs. Code started from another file's static initializer
// therefore already finds every handler in place.
constinit ObjectKindArray ObjectKindTable = BuildKindTable();

}  // namespace KS_EDITION_NS
