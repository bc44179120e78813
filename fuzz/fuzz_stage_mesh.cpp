// Stage loading: any bytes, taken as a decoded mesh of any size (the first
// byte picks the map), through the face numbering, the grids, the heights
// and the face normals, must stay inside the mesh buffer and the grids; the
// map's terrain is then drawn in the window and whole-map modes from the
// camera quadrant the first byte picks.
#define KS_EDITION_US 1
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "logic/stage/stage_grids.h"
#include "logic/core/display_buffers.h"
#include "logic/stage/map_tiles.h"
#include "logic/flow/frame_driver.h"
#include "logic/core/game_state.h"
#include "logic/core/initial_data.h"
#include "logic/core/lz_decode.h"
#include "logic/render/map_camera.h"
#include "tools/discbuilder/lz_encode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace us;
  if (size < 1) return 0;
  gMapTileData = gLoadBuffer;
  gState.mapNum = data[0] % 72;
  ApplyStageBounds(gState.mapNum, nullptr);
  // The bytes are the decoded tiles: wrap them in a block as the disc has it.
  const std::vector<std::uint8_t> mesh(data + 1, data + size);
  const std::vector<std::uint8_t> block = ksdisc::LzBlock(ksdisc::EncodeMeshLz(mesh));
  SetStageBoundsFromMesh(block.data(), block.size());
  ResetMapLighting();
  ComputeTileHeights();

  static const bool geometryReady = [] {
    InitGeom();
    SetGeomOffset(160, 120);
    SetGeomScreen(512);
    gPrimBuffer = &PrimBuffer[0];
    return true;
  }();
  (void)geometryReady;
  MapCamera.camRot = {384, static_cast<s16>(512 + 1024 * (data[0] & 3)), 0, 0};
  MapCamera.camZoom = {0, 0, 640, 0};
  mapCursorX = static_cast<s16>(MapBounds.maxColumn / 2);
  mapCursorZ = static_cast<s16>(MapBounds.maxRow / 2);
  for (u8 mode : {0, 2}) {
    gTerrainDrawMode = mode;
    gPrimCount = 0;
    PrepareMapFrame();
  }
  return 0;
}
