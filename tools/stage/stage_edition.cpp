// The edition side of ks-stage: loads a map as the battle does and prints
// its bounds, height map and chosen tiles, or decodes a sheet block frame by
// frame as the frame driver runs the decoder.
#include <dirent.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/edition.h"
#include "editions/editions.h"
#include "host/gpu/libgpu.h"
#include "host/platform/deploy_dir.h"
#include "host/platform/output_file.h"
#include "host/start/disc_image.h"
#include "host/start/initial_data.h"
#include "host/start/initial_data_format.h"
#include "host/start/kernel.h"
#include "logic/core/display_buffers.h"
#include "logic/core/game_state.h"
#include "logic/core/initial_data.h"
#include "logic/core/lz_decode.h"
#include "logic/render/sliced_decoder.h"
#include "logic/stage/map_tiles.h"
#include "logic/stage/stage_grids.h"
#include "tools/common/deployed_disc.h"
#include "tools/common/whole_file.h"
#include "tools/stage/stage_tool.h"

namespace KS_EDITION_NS {

namespace {

// Prints one line of bounds, then one line per row from -1 through TILE_MAP_LAST_ROW, so
// HeightCell is also asked for row -1.
void PrintMap() {
  std::printf("bounds maxRow=%d maxColumn=%d centreRow=%d centreColumn=%d mesh=%dx%d view=%dx%d\n",
              MapBounds.maxRow, MapBounds.maxColumn, centreRow, centreColumn, meshRows, meshColumns, viewRows,
              viewColumns);
  for (int r = -1; r <= TILE_MAP_LAST_ROW; ++r) {
    std::string line = "row " + std::to_string(r) + ":";
    for (int c = 0; c < TILE_MAP_COLUMNS; ++c) {
      const u8* cell = HeightCell(r, c);
      // The first byte is read as signed, so a height byte 0xFE prints as -2; the terrain code is
      // printed unsigned, as in "-2/3".
      line += " " + std::to_string(static_cast<s8>(cell[0])) + "/" + std::to_string(cell[1]);
    }
    std::printf("%s\n", line.c_str());
  }
}

}  // namespace

int RunStageTool(const ksstage::Args& args) {
  gMapTileData = gLoadBuffer;
  gState.noLoadAnim = 1;
  if (args.sheet) {
    std::vector<u8> block;
    if (const int status = kstools::ReadWholeFile("ks-stage", args.block, &block)) return status;
    StartSheetDecode(block.data(), block.size());
    int frames = 0;
    // Each pass resets root counter 1 and runs the decoder once, counted as one frame, until the
    // decoder object's kind drops to 0. If the decode ends before the first pass, frames is 0.
    while (gDecoderObject.kind != 0) {
      ResetRCnt(1);
      RunDecoderObject();
      ++frames;
    }
    std::printf("frames=%d\n", frames);
    std::vector<u8> sheet(SHEET_BYTES);
    // Reads back SHEET_WORDS by SHEET_ROWS from video memory, starting at column SHEET_X of row 0,
    // into the SHEET_BYTES buffer.
    RECT r = {SHEET_X, 0, SHEET_WORDS, SHEET_ROWS};
    StoreImage(&r, reinterpret_cast<u32*>(sheet.data()));
    const char* inputs[] = {args.block.c_str()};
    platform::OutputFile out;
    // The block's path is passed as the run's only input. A non-zero status is returned unchanged,
    // with out.error on standard error.
    const int status = platform::WriteOutputFile(&out, args.out.c_str(), sheet.data(), sheet.size(), inputs, 1);
    if (status != 0) std::fprintf(stderr, "ks-stage: %s\n", out.error);
    return status;
  }

  gState.mapNum = static_cast<u8>(args.map);
  if (!args.mesh.empty()) {
    std::vector<u8> block;
    if (const int status = kstools::ReadWholeFile("ks-stage", args.mesh, &block)) return status;
    // With --mesh, bounds for the map number are applied with no second argument before the mesh
    // block from the file sets them. Without it, the disc is mounted first and SetStageBounds does
    // the whole job.
    ApplyStageBounds(args.map, nullptr);
    SetStageBoundsFromMesh(block.data(), block.size());
  } else {
    if (!MountDeployedDisc("ks-stage")) return 1;
    SetStageBounds();
  }
  ResetMapLighting();
  PrintMap();
  int status = 0;
  for (const auto& [r, c] : args.tiles) {
    const MapTile* t = MapTileAt(r, c);
    // A tile outside the mesh sets status 1 but does not stop the loop, so the later tiles still
    // print.
    if (!t) {
      std::fprintf(stderr, "ks-stage: tile %d,%d is outside the %dx%d mesh\n", r, c, meshRows, meshColumns);
      status = 1;
      continue;
    }
    std::string sprites, normals;
    // Faces are joined with commas up to TileFaceLimit(t); two faces with sprites 4 and 7 give
    // "sprites=4,7".
    for (int f = 0; f < TileFaceLimit(t); ++f) {
      sprites += (f ? "," : "") + std::to_string(t->faceSprites[f]);
      normals += (f ? "," : "") + std::to_string(t->faceNormals[f]);
    }
    std::printf("tile %d,%d faces=%d level=%d sprites=%s normals=%s\n", r, c, t->faceCount, t->heightLevel,
                sprites.c_str(), normals.c_str());
  }
  return status;
}

}  // namespace KS_EDITION_NS
