#include "tools/discbuilder/demo_stage.h"

#include <algorithm>
#include <cstring>

#include "tools/discbuilder/demo.h"
#include "tools/discbuilder/demo_battle_marks.h"
#include "tools/discbuilder/demo_cursor.h"
#include "tools/discbuilder/demo_units.h"
#include "tools/discbuilder/demo_effects.h"
#include "tools/discbuilder/demo_sky.h"
#include "tools/discbuilder/demo_texel_ledger.h"
#include "tools/discbuilder/demo_text.h"
#include "tools/discbuilder/le_bytes.h"
#include "tools/discbuilder/lz_encode.h"

namespace ksdisc {

namespace {

constexpr int kStageRecordBytes = 1797;
constexpr int kStagePageColumn = 5, kStageTypePageColumn = 6;  // video memory (320, 0) and (384, 0)
constexpr int kFirstTerrainSprite = 400, kLastTerrainSprite = 656;
constexpr int kStagePageBytes = 64 * 256 * 2;

struct DemoMap {
  int map, rows, columns, meshFile, pageFile, typeFile;
};
// Map 0 is the dojo's trial (demo_trial.h), on its own pages; maps 8, 10 and 12 are battle maps (12 shares map 8's texture page, file
// 217); 15 serves story step 18's scene (it shares map 8's type page, 277),
// 44 story step 0's, 13 story step 12's (map 10's page, map 8's type page),
// 45 story step 3's (on the road after town 0; map 44's type page), 11 the
// road's second battle; 46 story step 10's (after map 12's battle); 43 the
// last battle (and story steps 92 and 93's scenes), 62 the last scene (step
// 94), both on map 44's type page.
constexpr DemoMap kMaps[] = {{0, 16, 28, 198, 229, 283},
                             {8, 24, 24, 711, 217, 277},
                             {10, 16, 28, 150, 216, 276},
                             {11, 12, 28, 151, 216, 281},
                             {12, 18, 28, 152, 217, 278},
                             {13, 12, 28, 153, 216, 277},
                             {15, 21, 28, 155, 219, 277},
                             {43, 17, 28, 183, 230, 282},
                             {44, 22, 28, 284, 221, 282},
                             {45, 22, 28, 285, 234, 282},
                             {46, 22, 28, 286, 223, 282},
                             {62, 22, 28, 194, 213, 282}};
constexpr int kRecordMaps = 63;  // stage records 0..62

// Stage texture numbers by height step: rule A reads them as terrain codes
// 2 (water), 3, 1, 4 and 0.
constexpr int kTopTexture[5] = {55, 5, 25, 51, 60};
constexpr int kSideTexture = 30;

int HeightStep(int map, int r, int c) {
  // A village square of steps 0 and 1 with a raised rim.
  if (map == 44) return (r < 6 || r > 16 || c < 6 || c > 22) ? 1 + (r + c) % 2 : (r * c) % 7 == 0;
  // A floor of step 1 for the blocks to slide on, a pool that the block of
  // row 10 reaches pushed south, a raised platform, and a rim past column 17.
  if (map == 12) {
    if (c > 17) return 2;
    if (r >= 12 && r <= 13 && c >= 2 && c <= 5) return 0;
    if (r >= 5 && r <= 8 && c >= 12 && c <= 15) return 3;
    return 1;
  }
  // A plateau of step 3 (rows 0-7), a low shore (rows 8-11) where the ramps
  // of columns 7 and 14 rise, and the land that slides in (rows 12 on).
  if (map == 15) return r < 8 ? 3 : r < 12 ? 0 : 1 + ((r + c) % 5 != 0);
  // A pass of step 1 between ridges, its west gate open (the road's battle).
  if (map == 11) return (r < 4 || r > 10) && c > 5 ? 3 + (r + c) % 2 : 1;
  // The trial's field: plains of step 3 in a rim of step 4 (plains too on
  // this map's terrain rule).
  if (map == 0) return r < 1 || r > 14 || c < 1 || c > 17 ? 4 : 3;
  // A level field of step 2 (plains on this map's terrain rule) in a rim of
  // step 4, for the last battle.
  if (map == 43) return r < 1 || r > 15 || c < 1 || c > 24 ? 4 : 2;
  // A causeway of step 2 over rows 2-5, the whole width, between banks.
  if (map == 13) return (r >= 2 && r <= 5) ? 2 : 3 + (r + c) % 2;
  // Rolling hills of steps 0..4, a different landscape per map.
  const int a = map == 8 ? (r / 3 + c / 4) : (r / 4 + (c * 2) / 5);
  const int h = (a + (r * c) % 3) % 8;
  return h < 5 ? h : 8 - h;
}

// One tile (each quad's corners listed around it, clockwise as the camera
// sees its front, so that tops take direction 0): a textured top quad at its
// height, walls down to the ground on the sides that face lower neighbours,
// and on some tiles an untextured triangle or a degenerate face, so that
// every kind of face occurs.
void WriteTile(std::vector<std::uint8_t>& mesh, std::size_t at, int map, int r, int c, int rows, int columns) {
  const int h = HeightStep(map, r, c);
  const int x0 = c * 32, x1 = x0 + 32, z0 = r * 32, z1 = z0 + 32, y = -16 * h;
  const int verts[8][3] = {{x0, y, z0}, {x1, y, z0}, {x0, y, z1}, {x1, y, z1},
                           {x0, 0, z0}, {x1, 0, z0}, {x0, 0, z1}, {x1, 0, z1}};
  for (int v = 0; v < 8; ++v)
    for (int k = 0; k < 3; ++k) Put16(mesh, at + v * 8 + k * 2, verts[v][k]);
  int faces = 0;
  auto face = [&](int tex, int a, int b, int cc, int d) {
    Put16(mesh, at + kTileTexturesAt + faces * 2, tex);
    std::uint8_t* q = &mesh[at + kTileFacesAt + faces * 4];
    q[0] = static_cast<std::uint8_t>(a), q[1] = static_cast<std::uint8_t>(b);
    q[2] = static_cast<std::uint8_t>(cc), q[3] = static_cast<std::uint8_t>(d);
    ++faces;
  };
  face(kTopTexture[h], 0, 2, 3, 1);  // faces up
  auto lower = [&](int rr, int cc) {
    return rr < 0 || cc < 0 || rr >= rows || cc >= columns || HeightStep(map, rr, cc) < h;
  };
  // Map 15's ramp tiles list their base second (untextured), so the ramp
  // lifts them as blocks level with the plateau.
  if (map == 15 && r >= 8 && r <= 11 && (c == 7 || c == 14)) face(0, 4, 6, 7, 5);
  if (h > 0) {
    if (lower(r - 1, c)) face(kSideTexture, 0, 1, 5, 4);  // walls face outward
    if (lower(r + 1, c)) face(kSideTexture, 3, 2, 6, 7);
    if (lower(r, c - 1)) face(kSideTexture, 2, 0, 4, 6);
    if (lower(r, c + 1)) face(kSideTexture, 1, 3, 7, 5);
  }
  if ((r * 7 + c) % 9 == 0) face(0, 4, 4, 5, 6);       // an untextured triangle
  if ((r + 2 * c) % 13 == 0) face(kSideTexture, 1, 1, 1, 1);  // a degenerate face
  mesh[at + kTileFaceCountAt] = static_cast<std::uint8_t>(faces);
}

std::vector<std::uint8_t> StageRecords() {
  std::vector<std::uint8_t> file(kRecordMaps * kStageRecordBytes, 0);
  for (const DemoMap& m : kMaps) {
    std::uint8_t* rec = &file[static_cast<std::size_t>(m.map) * kStageRecordBytes];
    for (int n = 0; n <= 256; ++n) {
      std::uint8_t* rect = rec + 4 * n;  // ids 400..655, then 656 at 1024
      rect[0] = static_cast<std::uint8_t>((n % 8) * 32);
      rect[1] = static_cast<std::uint8_t>((n / 8) % 8 * 32);
      rect[2] = rect[3] = 31;
      rec[1028 + n] = static_cast<std::uint8_t>(32 + n % 16);  // the stage's own colour tables
    }
    for (int t = 0; t < 16; ++t)
      for (int k = 0; k < 16; ++k) {
        const int shade = 4 + k * 27 / 15;
        const int red = m.map == 8 ? shade : shade * (t % 4) / 3;
        const int green = shade * (1 + t % 3) / 3;
        const int blue = shade * (t / 4) / 3;
        rec[1285 + (t * 16 + k) * 2] = static_cast<std::uint8_t>(red | green << 5);
        rec[1285 + (t * 16 + k) * 2 + 1] = static_cast<std::uint8_t>((green >> 3) | blue << 2);
      }
  }
  return file;
}

// A 4-bit page of 32 x 32 cells, each with its own stripes.
std::vector<std::uint8_t> TexturePage(int seed) {
  std::vector<std::uint8_t> page(kStagePageBytes);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; x += 2) {
      const int cell = (y / 32) * 8 + x / 32;
      auto pix = [&](int px) { return ((px + y * (1 + (cell + seed) % 3)) / (2 + cell % 5) + cell) & 15; };
      page[static_cast<std::size_t>(y) * 128 + x / 2] = static_cast<std::uint8_t>(pix(x) | pix(x + 1) << 4);
    }
  return page;
}

}  // namespace

std::vector<std::uint8_t> DemoColourTables() {
  std::vector<std::uint8_t> file(208 * 32, 0);
  for (int r = 0; r < 208; ++r)
    for (int k = 1; k < 16; ++k) {
      const int v = k * 2;
      const int colour = (r % 3 == 0 ? v : v / 2) | (r % 3 == 1 ? v : v / 2) << 5 | (r % 3 == 2 ? v : v / 2) << 10;
      Put16(file, static_cast<std::size_t>(r) * 32 + k * 2, colour);
    }
  PaintDemoEffectPalettes(&file);
  PaintDemoUnitPalettes(&file);
  for (int r = kDemoListRowFirst; r <= kDemoListRowLast; ++r)
    std::copy_n(file.begin() + r * 32, 32, file.begin() + DemoSpriteRow(r) * 32);
  // The effect cells' own row keeps the font sheet's empty ink see-through,
  // as rows 3 and 4 do: the pictures the game draws through all three (the
  // chest's and the hits' sparks) leave their ground in it.
  Put16(file, static_cast<std::size_t>(DemoSpriteRow(4)) * 32 + 2 * kDemoSheetEmptyInk, 0);
  return file;
}

std::vector<std::uint8_t> SyntheticMapMesh(int map, int rows, int columns) {
  if (rows <= 0 || columns <= 0) return {};
  std::vector<std::uint8_t> mesh(static_cast<std::size_t>(rows) * columns * kTileBytes, 0);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      WriteTile(mesh, (static_cast<std::size_t>(r) * columns + c) * kTileBytes, map, r, c, rows, columns);
  return mesh;
}

std::vector<std::uint8_t> DemoMapMesh(int map) {
  for (const DemoMap& m : kMaps)
    if (m.map == map) return SyntheticMapMesh(map, m.rows, m.columns);
  return {};
}

std::vector<StageFile> DemoStageFiles() {
  std::vector<StageFile> files;
  auto has = [&files](int file) {
    return std::any_of(files.begin(), files.end(), [file](const StageFile& f) { return f.row == file; });
  };
  for (const DemoMap& m : kMaps) {
    files.push_back({m.meshFile, LzBlock(EncodeMeshLz(DemoMapMesh(m.map))), kWorkBuffer});
    if (!has(m.pageFile)) files.push_back({m.pageFile, TexturePage(m.map), kLoadBuffer});
    if (has(m.typeFile)) continue;
    files.push_back({m.typeFile, TexturePage(m.map + 1), kLoadBuffer});
    PaintDemoSky(&files.back().bytes);
    PaintDemoCursor(&files.back().bytes);
  }
  files.push_back({200, StageRecords(), kLoadBuffer});
  files.push_back({646, DemoColourTables(), kWorkBuffer});
  files.push_back({201, DemoInterfacePages(), kLoadBuffer});
  return files;
}

void DemoSpriteTableRecord(const std::string& id, std::vector<std::uint8_t>* bytes) {
  constexpr std::size_t kTopFace = 17, kBottomFace = 21;
  // Interface sprites 0..399 as 16 x 16 cells of the interface pages,
  // palette rows 0..15 (those the save and title lists take, their copies)
  // and page columns 5..7, but the portrait boxes' faces
  // (17 top, 21 bottom), whose 48 x 48 cells the portraits point them at;
  // face sprites 400..656 read the stage's own page (column 5); their
  // rectangles and colours come with the stage record.
  if (id == "SpriteRect") {
    for (std::size_t s = 0; s < 400 && 4 * s + 3 < bytes->size(); ++s) {
      (*bytes)[4 * s] = static_cast<std::uint8_t>((s % 16) * 16);
      (*bytes)[4 * s + 1] = static_cast<std::uint8_t>((s / 16) % 16 * 16);
      (*bytes)[4 * s + 2] = (*bytes)[4 * s + 3] = s == kTopFace || s == kBottomFace ? 47 : 15;
    }
  } else if (id == "gSpriteCluts") {
    for (std::size_t s = 0; s < 400 && 2 * s + 1 < bytes->size(); ++s)
      Put16(*bytes, 2 * s, DemoSpriteRow(static_cast<int>(s % 16)));
  } else if (id == "gSpriteTpageIndex") {
    for (std::size_t s = 0; s < 400 && 2 * s + 1 < bytes->size(); ++s)
      Put16(*bytes, 2 * s, 5 + static_cast<int>(s / 256 % 3));
    for (std::size_t s = 400; s <= 656 && 2 * s + 1 < bytes->size(); ++s) Put16(*bytes, 2 * s, 5);
  }
  DemoSkySpriteRows(id, bytes);
  DemoCursorRecord(id, bytes);
  DemoEffectSpriteRows(id, bytes);
  DemoBattleMarkRecord(id, bytes);
}

void DemoStageLedger(std::vector<TexelCell>* cells) {
  // The stage page (video memory (320, 0)) is the terrain's: every face
  // sprite's rectangle in the stage record points into it, and water
  // scrolls their windows across its cells.
  cells->push_back(FilledCell(kStagePageColumn, 4, 0, 0, 256, 256, TexelUser::kSprite,
                              SpriteRange(kFirstTerrainSprite, kLastTerrainSprite), "the terrain's textures",
                              "each map's stage page, the stage's own art"));
  // The stage-type page (video memory (384, 0)) carries the cursor's and
  // the sky's pictures (their own cells) among stripes of the stage's.
  cells->push_back(FilledCell(kStageTypePageColumn, 4, 0, 0, 256, 256, TexelUser::kSprite, {},
                              "the stage-type page's stripes", "each map's stage-type page, the stage's own art"));
}

}  // namespace ksdisc
