/*
 * Lists each global that the initial-data file fills, as an identifier, a destination address and
 * a byte count, and runs the setup that needs those globals filled. A loader takes the table from
 * InitialDataGlobals, matches each record's identifier to an entry and copies its bytes into that
 * address; FinishInitialData must come after that, since it copies from gUiTextures, which a
 * record fills. Most entries use the size of the whole global, but "gLoadBuffer.startup" fills
 * only a slice of gLoadBuffer starting at kLoadBufferStartupAt, and the two anim-set entries fill
 * one raw record of a fixed byte count. The US edition carries two more entries than the others.
 */
#include "logic/flow/initial_data_table.h"

#include <cstring>

#include "logic/core/initial_data.h"
#include "logic/stage/deployment.h"
#include "logic/units/party_roster.h"
#include "logic/battle/unit_setup.h"
#include "logic/battle/unit_sounds.h"
#include "logic/render/unit_sprites.h"
#include "logic/flow/event_scene.h"
#include "logic/flow/start_menu.h"
#include "logic/units/unit_types.h"
#include "logic/core/disc_loader.h"
#include "logic/render/sprite_tables.h"
#include "logic/sound/sound_effects.h"
#include "logic/sound/xa_track.h"
#include "logic/story/collapsing_edge.h"
#include "logic/story/sinking_bridge.h"
#include "logic/story/collapsing_columns.h"
#include "logic/story/scene_rows.h"
#include "logic/text/printing.h"
#include "logic/text/text_tables.h"
#include "logic/town/item_lists.h"

namespace KS_EDITION_NS {

// Every global filled from the data file, by the identifier its record
// carries. Subsystems add their tables here as they are built.
static const ks::InitialDataGlobal kGlobals[] = {
    {"gUiTextures", gUiTextures, sizeof gUiTextures},
    {"gLoadBuffer.startup", gLoadBuffer + kLoadBufferStartupAt, kLoadBufferStartupSize},
    {"gStageLineupTypes", gStageLineupTypes, sizeof gStageLineupTypes},
    {"gStageLineupParams", gStageLineupParams, sizeof gStageLineupParams},
    {"DiscFileTable", gDiscFileLayout, sizeof gDiscFileLayout},
    {"gItemNames", gItemNames, sizeof gItemNames},
    {"gItemNamesSjis", gItemNamesSjis, sizeof gItemNamesSjis},
    {"gClassAdvancementNames", gClassAdvancementNames, sizeof gClassAdvancementNames},
    {"gSpellNames", gSpellNames, sizeof gSpellNames},
    {"gCharacterNames", gCharacterNames, sizeof gCharacterNames},
    {"gUnitTypeNames", gUnitTypeNames, sizeof gUnitTypeNames},
    {"gItemStatBonus", gItemStatBonus, sizeof gItemStatBonus},
    {"gItemSpell", gItemSpell, sizeof gItemSpell},
    {"UnitPortraitTable", UnitPortraitTable, sizeof UnitPortraitTable},
    {"gUnitTypePalettes", gUnitTypePalettes, sizeof gUnitTypePalettes},
    {"UnitTypeRows", UnitTypeRows, sizeof UnitTypeRows},
    {"DebugLevelTable", DebugLevelTable, sizeof DebugLevelTable},
    {"DebugEquipTable", DebugEquipTable, sizeof DebugEquipTable},
    {"EnemyPlacementTable", EnemyPlacementTable, sizeof EnemyPlacementTable},
    {"PartyPlacementTable", PartyPlacementTable, sizeof PartyPlacementTable},
    {"PlacementLists", PlacementLists, sizeof PlacementLists},
    {"PortraitOffsetTable", PortraitOffsetTable, sizeof PortraitOffsetTable},
    {"SpritePaletteTable", SpritePaletteTable, sizeof SpritePaletteTable},
    {"SpriteRect", SpriteRect, sizeof SpriteRect},
    {"gSpriteCluts", gSpriteCluts, sizeof gSpriteCluts},
    {"gSpriteTpageIndex", gSpriteTpageIndex, sizeof gSpriteTpageIndex},
    {"SfxTable", SfxTable, sizeof SfxTable},
    {"XaTrackTable", XaTrackTable, sizeof XaTrackTable},
    {"gStringTable", gStringTableText, sizeof gStringTableText},
    {"gSpellDescriptions", gSpellDescriptionText, sizeof gSpellDescriptionText},
    {"gItemDescriptions", gItemDescriptionText, sizeof gItemDescriptionText},
    {"KromExtraGlyphs", KromExtraGlyphs, sizeof KromExtraGlyphs},
    {"SceneSpriteRows", SceneSpriteRows, sizeof SceneSpriteRows},
    {"gSceneCaptions", gSceneCaptions, sizeof gSceneCaptions},
    {"gSceneSelectTitles", gSceneSelectTitles, sizeof gSceneSelectTitles},
    {"gSceneSelectTowns", gSceneSelectTowns, sizeof gSceneSelectTowns},
    {"gSceneAnimSets", &gSceneAnimSetData, SCENE_ANIM_RECORD_BYTES},
#if defined(KS_EDITION_US)
    // The Japanese member list names its members from the string table.
    {"gShopMemberNames", gShopMemberNames, sizeof gShopMemberNames},
    // The Japanese edition's one item-description table is gItemDescriptions.
    {"gItemDescriptions2", gItemDescription2Text, sizeof gItemDescription2Text},
#endif
    {"UnitAnimSetTable", &gUnitAnimSetData, UNIT_ANIM_RECORD_BYTES},
    {"UnitHurtSound", UnitHurtSound, sizeof UnitHurtSound},
    {"UnitGuardSound", UnitGuardSound, sizeof UnitGuardSound},
    {"UnitSwingSounds", UnitSwingSounds, sizeof UnitSwingSounds},
    {"UnitSwingDelays", UnitSwingDelays, sizeof UnitSwingDelays},
    {"UnitStrikeSounds", UnitStrikeSounds, sizeof UnitStrikeSounds},
    {"UnitStrikeDelays", UnitStrikeDelays, sizeof UnitStrikeDelays},
    {"SpellCastSound", SpellCastSound, sizeof SpellCastSound},
    {"gEdgeCliffTiles", gEdgeCliffTiles, sizeof gEdgeCliffTiles},
    {"gBridgeTemplate", &gBridgeTemplate, sizeof gBridgeTemplate},
    {"gFallingTileTemplates", gFallingTileTemplates, sizeof gFallingTileTemplates},
};

// The count comes from the array's size at compile time, so an entry added to kGlobals or to the
// US-only block is counted without other changes; count must point to writable storage.
const ks::InitialDataGlobal* InitialDataGlobals(std::size_t* count) {
  *count = sizeof kGlobals / sizeof kGlobals[0];
  // The table is a static array, so the pointer stays valid for the whole process.
  return kGlobals;
}

// The copy of the interface pictures into gLoadBuffer at kLoadBufferUiCopyAt is taken first, from
// the gUiTextures the file just filled.
void FinishInitialData() {
  // The load buffer starts with its own copy of the interface pictures.
  std::memcpy(gLoadBuffer + kLoadBufferUiCopyAt, gUiTextures, sizeof gUiTextures);
  // These steps run once, in this order, each taking no arguments and working on the globals
  // filled above.
  BuildDiscFileTable();
  SetUpStringTable();
  SetUpDescriptions();
  // The anim-set builders run after the single raw records gSceneAnimSetData and gUnitAnimSetData
  // have been filled by their entries.
  BuildSceneAnimSets();
  BuildUnitAnimSets();
}

}  // namespace KS_EDITION_NS
