// The battle subsystem's graphics loads: the stage's texture pages and
// colour tables, the interface pages, the font area and the shared colour
// tables that the boot and the game reset load; and the unit sprite slots.
//
// Each loader reads its disc file and hands the bytes to an upload step that
// tests and tools can call with bytes of their own. An upload reads only the
// bytes it is given: a part of a file that is missing is left out with one
// line on standard error.
#pragma once

#include <cstddef>

#include "base/edition.h"
#include "base/types.h"

namespace KS_EDITION_NS {

inline constexpr int FONT_AREA_FILE = 275;
inline constexpr int UI_TEXTURES_FILE = 201;
inline constexpr int COLOUR_TABLES_FILE = 646;
inline constexpr int STAGE_RECORDS_FILE = 200;
inline constexpr int STAGE_RECORD_BYTES = 1797;
inline constexpr int FIRST_FACE_SPRITE = 400;
inline constexpr int LAST_FACE_SPRITE = 656;

// Disc files of a map's own texture page and of its stage-type page.
int StagePageFile(int map);
int StageTypePageFile(int map);

void LoadStageTextures();
void LoadStageTypeFiles();
void LoadUiTextures();
void LoadFontArea();
void LoadColourTables();

// The upload steps: `file` holds `bytes` bytes of the disc file.
void UploadStagePage(const u8* file, std::size_t bytes);
void UploadStageRecord(const u8* file, std::size_t bytes, int map);  // file 200
void UploadStageTypePage(const u8* file, std::size_t bytes);
void UploadUiPages(const u8* file, std::size_t bytes);
void UploadFontArea(const u8* file, std::size_t bytes);
void UploadColourTables(u8* file, std::size_t bytes);  // sets bit 15 in the bytes first

// Set by the first colour-table load of the run, which turns the initial
// sprite tables' palette indexes and page columns into words.
extern u8 gSpriteTablesConverted;

// Chooses the sprite ids of the unit sprite slots and loads their banks.
void LoadUnitSprites();
// Zeroes the sprite slots of gState.
void ClearUnitSpriteSlots();

}  // namespace KS_EDITION_NS
