// The edition side of ks-mapview: the stage as the battle loads it, the
// cursor on the middle tile, then the frame driver's map steps for 60 frames.
#include <cstdio>
#include <vector>

#include "base/edition.h"
#include "host/gpu/libgpu.h"
#include "host/gpu/ppm_write.h"
#include "host/platform/output_file.h"
#include "logic/render/graphics_loads.h"
#include "logic/stage/stage_grids.h"
#include "logic/core/display_buffers.h"
#include "logic/stage/map_tiles.h"
#include "logic/flow/main_loop.h"
#include "logic/flow/frame_driver.h"
#include "logic/core/game_state.h"
#include "logic/core/initial_data.h"
#include "logic/core/lz_decode.h"
#include "logic/render/map_camera.h"
#include "logic/render/terrain.h"
#include "tools/mapview/mapview_tool.h"
#include "tools/common/deployed_disc.h"
#include "tools/common/whole_file.h"

namespace KS_EDITION_NS {

namespace {

constexpr const char* kTool = "ks-mapview";
constexpr int kFrames = 60;
constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 240;

// The map cursor walks to its start tile as it does when it is created, so
// that the camera's follow offsets are those of a cursor that moved there.
void PlaceCursor(int row, int column) {
  mapCursorX = 0;
  mapCursorZ = 0;
  KeepCursorInView(1);
  while (mapCursorX < column) {
    ++mapCursorX;
    KeepCursorInView(1);
  }
  while (mapCursorZ < row) {
    ++mapCursorZ;
    KeepCursorInView(1);
  }
}

}  // namespace

int RunMapView(const ksmapview::Args& args) {
  gMapTileData = gLoadBuffer;
  gState.noLoadAnim = 1;
  gState.mapNum = static_cast<u8>(args.map);
  InitGraphics();

  const bool mounted = MountDeployedDisc(kTool);
  std::vector<u8> block;
  if (!args.mesh.empty()) {
    if (const int status = kstools::ReadWholeFile(kTool, args.mesh, &block)) return status;
  } else if (!mounted) {
    return 1;
  }
  // The battle's order: the pages pass through the load buffer, which the
  // mesh is then decoded into, so they come first. The colour tables are a
  // start-up load before both.
  if (mounted) {
    LoadColourTables();
    LoadStageTypeFiles();
    LoadStageTextures();
  } else {
    std::fprintf(stderr, "%s: no disc: the terrain is drawn without its textures\n", kTool);
  }
  if (!args.mesh.empty()) {
    ApplyStageBounds(args.map, nullptr);
    SetStageBoundsFromMesh(block.data(), block.size());
  } else {
    SetStageBounds();
  }
  ResetMapLighting();

  MapCamera.camRot = {static_cast<s16>(args.pitch), static_cast<s16>(args.yaw), 0, 0};
  MapCamera.camZoom = {0, 0, args.zoom, 0};
  PlaceCursor(MapBounds.maxRow / 2, MapBounds.maxColumn / 2);
  gTerrainDrawMode = args.whole ? 2 : 0;

  for (int frame = 0; frame < kFrames; ++frame) {
    gPrimCount = 0;
    PrepareMapFrame();
  }
  std::printf("quads=%d dropped=%d\n", gPrimCount, gTerrainQuadsDropped);

  if (!args.ppm.empty()) {
    ShowDisplayBuffer();
    const RECT& area = gPrimBuffer->draw.clip;
    const u16* origin = &gVram[area.y * kVramWidth + area.x];
    const std::vector<u8> picture = PC_PpmBytes15(origin, kVramWidth, kScreenWidth, kScreenHeight);
    const char* inputs[] = {args.mesh.empty() ? nullptr : args.mesh.c_str()};
    platform::OutputFile out;
    if (const int status =
            platform::WriteOutputFile(&out, args.ppm.c_str(), picture.data(), picture.size(), inputs, 1)) {
      std::fprintf(stderr, "%s: %s\n", kTool, out.error);
      return status;
    }
  }
  return 0;
}

}  // namespace KS_EDITION_NS
