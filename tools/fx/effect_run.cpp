/*
 * Runs one effect kind on a battle fixture and reports each frame. Start validates the options,
 * sets up the camera and buffers, loads the demo pictures, spawns the kind with its fields and
 * then makes this run the one that receives the global spawn and run listeners. Each Step applies
 * the scheduled spawns, steps and done values, then runs one fixture frame. During it, the
 * listeners collect spawn events, and afterwards the fixture's new sound words and fade calls are
 * read, and the counts and quad hash are gathered. WritePicture draws the units over the last
 * frame and saves video memory as a PPM file. The run leans on shared globals (the primitive
 * buffer, the object pool, the camera), so Start must come before Step.
 */
#include "tools/fx/effect_run.h"

#include <time.h>

#include <cstdio>
#include <cstring>

#include "host/gpu/libgpu.h"
#include "host/gpu/ppm_write.h"
#include "host/gte/gte.h"
#include "host/platform/output_file.h"
#include "logic/render/graphics_loads.h"
#include "logic/stage/stage_grids.h"
#include "logic/battle/turn_controller.h"
#include "logic/core/battle_units.h"
#include "logic/core/display_buffers.h"
#include "logic/core/game_state.h"
#include "logic/core/object_views.h"
#include "logic/core/effect_handshake.h"
#include "logic/flow/frame_driver.h"
#include "logic/flow/initial_data_table.h"
#include "logic/render/map_camera.h"
#include "logic/stage/map_tiles.h"
#include "logic/render/map_view.h"
#include "logic/render/sprite_drawers.h"
#include "logic/render/sprite_projection.h"
#include "logic/render/sprite_tables.h"
#include "tools/discbuilder/demo_effects.h"
#include "tools/discbuilder/demo_stage.h"
#include "tools/discbuilder/demo_text.h"
#include "tools/fx/effect_fields.h"

namespace KS_EDITION_NS {

namespace {

constexpr int kCameraDistance = 640;
constexpr u8 kPictureBackground[3] = {24, 24, 32};
// Ids of the initial-data globals whose rows the demo rewrites with its own sprite rows.
constexpr const char* kSpriteRecords[] = {"SpriteRect", "gSpriteCluts", "gSpriteTpageIndex"};

// The one run that the static hooks forward to. Start sets it, and only that run's destructor
// clears it.
EffectRun* gActiveRun;

long ThreadCpuNs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1000000000L + t.tv_nsec;
}

// FNV-1a 64 over each quad's bytes after its OtToken tag, for quads from through to - 1. The tag
// holds table links that change with order and address, so leaving it out keeps the hash tied to
// what is drawn.
std::uint64_t HashQuads(int from, int to) {
  std::uint64_t h = 0xcbf29ce484222325ULL;
  for (int i = from; i < to; ++i) {
    // The tag is a link of the frame's table, not what the quad shows.
    const u8* p = reinterpret_cast<const u8*>(&gPrimBuffer->prims[i]) + sizeof(OtToken);
    for (std::size_t k = 0; k < sizeof(POLY_FT4) - sizeof(OtToken); ++k) {
      h ^= p[k];
      h *= 0x100000001b3ULL;
    }
  }
  return h;
}

// Quads that take room in the frame's pool and show nothing.
void Prefill(int quads) {
  for (int i = 0; i < quads; ++i) {
    POLY_FT4* q = NextPrimQuad();
    // Stops early once the pool has no quad left; the refusal is counted like any other.
    if (!q) return;
    // Everything after the tag is zeroed, so these quads cover no area.
    std::memset(reinterpret_cast<u8*>(q) + sizeof(OtToken), 0, sizeof *q - sizeof(OtToken));
    SetPolyFT4(q);
    LinkPrimQuad(&gPrimBuffer->ot[0], q);
  }
}

void SetUpView(const BattleFixture& f, int pitch) {
  InitGeom();
  SetScreenCentre();
  SetGeomScreen(512);
  SetUpDisplayHalves();
  gPrimBuffer = &PrimBuffer[0];
  ClearOTag(gPrimBuffer->ot, FRAME_OT_SIZE);
  gPrimCount = 0;
  ResetSpriteShapes();
  ResetMapLighting();
  gState.fieldDis = 1;
  battleEventBusy = 1;  // event mode: the camera is the effects'
  viewColumns = static_cast<s16>(f.Columns());
  viewRows = static_cast<s16>(f.Rows());
  winOriginX = winOriginZ = 0;
  mapScaleX = mapScaleY = mapScaleZ = 4096;
  MapCamera.camRot = {static_cast<s16>(pitch), 0, 0, 0};
  MapCamera.camZoom = {0, 0, kCameraDistance, 0};
  MapCamera.camPos = {static_cast<s16>(-(f.Columns() * 16)), 0, static_cast<s16>(-(f.Rows() * 16)), 0};
}

// Units of a fixture show frame 1 of colour set 0: a synthetic figure in the
// first cell of the unit sheet page, in palette 5.
constexpr int kFigureCell = 48;
constexpr s16 kUnitSheetX = 704;  // page column 11
constexpr int kFigurePalette = 5;

int FigureTexel(int x, int y) {
  // The head is a disc of radius below 8 around (24, 12) in index 12. The body is an ellipse
  // around (24, 32), under 7 texels wide and 14 high each way, with indexes 6-9 alternating
  // diagonally.
  const int hx = x - 24, hy = y - 12, bx = x - 24, by = y - 32;
  if (hx * hx + hy * hy < 64) return 12;                 // the head
  if (bx * bx * 4 + by * by * 1 < 14 * 14) return 6 + (x + y) % 4;  // the body
  return 0;
}

void PaintUnitFigure() {
  // Four 4-bit texels per 16-bit word, the leftmost in the low nibble. Row y starts at word y *
  // 12. The buffer is static, so each word is reset when its first texel is written.
  static u16 words[kFigureCell * kFigureCell / 4];
  for (int y = 0; y < kFigureCell; ++y)
    for (int x = 0; x < kFigureCell; ++x) {
      u16& w = words[y * kFigureCell / 4 + x / 4];
      if (x % 4 == 0) w = 0;
      w = static_cast<u16>(w | FigureTexel(x, y) << (4 * (x % 4)));
    }
  // 12 words cover the 48 texels of a row.
  RECT r{kUnitSheetX, 0, kFigureCell / 4, kFigureCell};
  LoadImage(&r, reinterpret_cast<u32*>(words));
  DrawSync(0);
  SlotPaletteCluts[0] = gPaletteCluts[kFigurePalette];
}

GameObject* SpawnOn(u16 kind, int row, int column) {
  GameObject* o = SpawnObject();
  o->kind = kind;
  // One tile is 256 units. For example, tile row 3, column 5 gives x = 1280, z = 768.
  o->x = static_cast<s16>(column << 8);
  o->z = static_cast<s16>(row << 8);
  return o;
}

GameObject* FirstOfKind(u16 kind) {
  // Scans the whole pool from slot 0, so the lowest slot holding that kind wins.
  for (GameObject& o : ObjectPool)
    if (o.kind == kind) return &o;
  return nullptr;
}

}  // namespace

void LoadDemoEffectPictures() {
  std::size_t count = 0;
  const ks::InitialDataGlobal* globals = InitialDataGlobals(&count);
  for (std::size_t i = 0; i < count; ++i)
    for (const char* id : kSpriteRecords) {
      if (std::strcmp(globals[i].id, id) != 0) continue;
      std::vector<std::uint8_t> bytes(static_cast<const u8*>(globals[i].data),
                                      static_cast<const u8*>(globals[i].data) + globals[i].size);
      ksdisc::DemoEffectSpriteRows(id, &bytes);
      // The rewritten rows are copied back over the global's own storage, which the sprite tables
      // then read.
      std::memcpy(globals[i].data, bytes.data(), bytes.size());
    }
  // The pages and colours as the disc carries them: with the font sheet
  // and the window inks, which effects drawn through the lists' colour rows
  // meet in the game too.
  std::vector<ksdisc::DemoFile> files = {{ksdisc::kDemoInterfacePagesFile, 0, 0, 0, ksdisc::DemoInterfacePages()},
                                         {ksdisc::kDemoColourTablesFile, 0, 0, 0, ksdisc::DemoColourTables()}};
  ksdisc::PatchDemoTextFiles(&files);
  UploadUiPages(files[0].bytes.data(), files[0].bytes.size());
  gSpriteTablesConverted = 0;  // the rows just written hold indexes
  UploadColourTables(files[1].bytes.data(), files[1].bytes.size());
  DrawSync(0);
  // Runs after the colour tables upload, so it copies palette 5 as just loaded into the first slot
  // palette.
  PaintUnitFigure();
}

EffectRun::EffectRun() = default;

EffectRun::~EffectRun() {
  // A run that is not the active one leaves the listeners alone, so destroying it cannot detach a
  // newer run.
  if (gActiveRun == this) {
    gSpawnListener = nullptr;
    gRunListener = nullptr;
    gActiveRun = nullptr;
  }
}

void EffectRun::SpawnHook(GameObject* o) {
  // The listeners are plain function pointers, so a static member forwards the call to the active
  // run.
  if (gActiveRun) gActiveRun->OnSpawn(o);
}

void EffectRun::RunHook(GameObject*) {
  // The handler before this one has returned: its spawns carry their kinds.
  if (gActiveRun && gActiveRun->events_) gActiveRun->Flush(nullptr);
}

void EffectRun::OnSpawn(GameObject* o) {
  // Checked even when not recording, so a freed and reused root slot still ends the run.
  if (o == root_) root_ = nullptr;  // its slot was freed and handed out again
  if (!options_.record) return;
  // A slot handed out twice before the next look (a copy freed, its slot
  // taken again) is one spawn: what it holds then.
  for (GameObject* p : pending_)
    if (p == o) return;
  pending_.push_back(o);
}

// Kinds are read here rather than at spawn, since callers such as SpawnOn set the kind after
// SpawnObject returns. Kinds below 2 give no event.
void EffectRun::Flush(EffectFrame*) {
  for (GameObject* o : pending_)
    if (o->kind >= 2 && events_) events_->push_back("spawn " + std::to_string(o->kind));
  pending_.clear();
}

bool EffectRun::Start(BattleFixture* fixture, const EffectRunOptions& options, std::string* error) {
  if (options.kind < 2 || options.kind >= OBJECT_KIND_COUNT) {
    *error = "kind " + std::to_string(options.kind) + " is not 2..803";
    return false;
  }
  fixture_ = fixture;
  options_ = options;
  int row = options.row, column = options.column;
  // Without a tile, the lowest-id placed unit's tile is used, or 0, 0 if there is none. The column
  // is then not checked.
  if (row < 0) {
    row = column = 0;
    for (int id = 1; id < BATTLE_UNIT_COUNT; ++id)
      if (BattleUnit* u = fixture->Unit(id)) {
        row = u->spriteObject->z >> 8;
        column = u->spriteObject->x >> 8;
        break;
      }
  } else if (row >= fixture->Rows() || column < 0 || column >= fixture->Columns()) {
    *error = "tile " + std::to_string(row) + "," + std::to_string(column) + " is not on the map";
    return false;
  }
  options_.row = row;
  options_.column = column;
  GameObject* link = nullptr;
  if (options.linkUnit != 0) {
    // Only ids 1..BATTLE_UNIT_COUNT-1 that the fixture holds can be linked.
    BattleUnit* u = options.linkUnit > 0 && options.linkUnit < BATTLE_UNIT_COUNT ? fixture->Unit(options.linkUnit)
                                                                                 : nullptr;
    if (!u) {
      *error = "unit " + std::to_string(options.linkUnit) + " is not on the map";
      return false;
    }
    link = u->spriteObject;
  }

  SetUpView(*fixture, options.pitch);
  if (options.cursorRow >= 0) mapCursorZ = static_cast<s16>(options.cursorRow);
  if (options.cursorColumn >= 0) mapCursorX = static_cast<s16>(options.cursorColumn);
  if (options.demoPictures) LoadDemoEffectPictures();
  for (int id = 1; id < BATTLE_UNIT_COUNT; ++id)
    if (BattleUnit* u = fixture->Unit(id); u && Drawn(u->spriteObject)->spriteId == 0)
      Drawn(u->spriteObject)->spriteId = 1;

  GameObject* o = SpawnOn(static_cast<u16>(options.kind), row, column);
  if (IsDummyObject(o)) {
    *error = "the object pool is full";
    return false;
  }
  if (link) ObjectView<LinkedEffect>(o)->link = link;
  for (const auto& [name, value] : options.fields)
    if (!SetEffectField(o, static_cast<u16>(options.kind), name, value, error)) {
      // Kind 0 frees the spawned object again when a field is refused.
      o->kind = 0;
      return false;
    }
  if (options.freeSlots >= 0)
    while (CountFreeObjects() > options.freeSlots) SpawnObject()->kind = KIND_SPRITE_OBJECT;
  root_ = o;
  ended_ = false;
  frame_ = 0;
  fixture->Mark();
  soundsSeen_ = callsSeen_ = 0;
  gActiveRun = this;
  gSpawnListener = SpawnHook;
  gRunListener = RunHook;
  return true;
}

// Schedules match the frame number exactly; a step only reaches the lowest slot of its kind.
void EffectRun::ApplyBefore(int frame) {
  for (const EffectRunOptions::Then& t : options_.thens)
    if (t.frame == frame) SpawnOn(static_cast<u16>(t.kind), options_.row, options_.column);
  for (const EffectRunOptions::StepAt& s : options_.steps)
    if (s.frame == frame)
      if (GameObject* o = FirstOfKind(static_cast<u16>(s.kind))) o->step = static_cast<u16>(s.step);
  for (const EffectRunOptions::DoneAt& d : options_.dones)
    if (d.frame == frame) effectDone = static_cast<u32>(d.value);
}

EffectFrame EffectRun::Step() {
  EffectFrame f;
  f.frame = ++frame_;
  // What happens before the frame is no event of it.
  events_ = nullptr;
  ApplyBefore(frame_);
  pending_.clear();
  events_ = options_.record ? &f.events : nullptr;

  gPrimCount = 0;
  PrepareMapFrame();
  // The prefill is linked before first is taken, so quads counts only what the frame adds.
  Prefill(options_.prefill);
  const int first = gPrimCount;
  const long t0 = options_.record ? ThreadCpuNs() : 0;
  fixture_->RunFrames(1);
  if (options_.record) f.cpuNs = ThreadCpuNs() - t0;
  Flush(&f);
  events_ = nullptr;

  // When not recording, both loops start at the end, but the seen counters still advance.
  for (std::size_t i = options_.record ? soundsSeen_ : fixture_->SoundWords().size(); i < fixture_->SoundWords().size();
       ++i) {
    char text[32];
    std::snprintf(text, sizeof text, "sound 0x%04X", static_cast<unsigned>(fixture_->SoundWords()[i]) & 0xFFFF);
    f.events.push_back(text);
  }
  soundsSeen_ = fixture_->SoundWords().size();
  for (std::size_t i = options_.record ? callsSeen_ : fixture_->Calls().size(); i < fixture_->Calls().size(); ++i) {
    const std::string& c = fixture_->Calls()[i];
    int b = 0, s = 0;
    // Only fade calls with two integer arguments become events; other calls are skipped.
    if (std::sscanf(c.c_str(), "FadeScreenOut(%d,%d)", &b, &s) == 2)
      f.events.push_back("fade out " + std::to_string(b) + " " + std::to_string(s));
    else if (std::sscanf(c.c_str(), "FadeScreenIn(%d,%d)", &b, &s) == 2)
      f.events.push_back("fade in " + std::to_string(b) + " " + std::to_string(s));
  }
  callsSeen_ = fixture_->Calls().size();
  // End is reported once, on the first frame where the root slot is reused or its kind is zero.
  if (!ended_ && (!root_ || root_->kind == 0)) {
    ended_ = true;
    root_ = nullptr;
    f.events.push_back("end");
  }

  f.quads = gPrimCount - first;
  f.refused = gPrimQuadsRefused;
  for (int i = FIRST_SPAWN_SLOT; i < OBJECT_POOL_SIZE; ++i) f.live += ObjectPool[i].kind >= 2;
  for (int id = 1; id < BATTLE_UNIT_COUNT; ++id)
    if (BattleUnit* u = fixture_->Unit(id)) f.hidden += Drawn(u->spriteObject)->hidden != 0;
  f.done = effectDone;
  std::memcpy(f.tint, gMapTint, sizeof f.tint);
  f.pitch = MapCamera.camRot.vx;
  f.yaw = MapCamera.camRot.vy;
  f.distance = MapCamera.camZoom.vz;
  f.scale[0] = mapScaleX;
  f.scale[1] = mapScaleY;
  f.scale[2] = mapScaleZ;
  f.scaleEnabled = gState.mapScaleEn;
  f.draws = fixture_->Draws();
  f.light[0] = gLightAngles.vx;
  f.light[1] = gLightAngles.vy;
  f.light[2] = gLightAngles.vz;
  if (options_.record) f.hash = HashQuads(first, gPrimCount);
  return f;
}

int EffectRun::WritePicture(const std::string& path) const {
  // The units, as their map objects would draw them; after the frame's count.
  for (int id = 1; id < BATTLE_UNIT_COUNT; ++id)
    if (BattleUnit* u = fixture_->Unit(id)) DrawBillboard(gPrimBuffer->ot, u->spriteObject, 0);
  const RECT& area = gPrimBuffer->draw.clip;
  ClearImage(&area, kPictureBackground[0], kPictureBackground[1], kPictureBackground[2]);
  ShowDisplayBuffer();
  DrawSync(0);
  // Reads the draw clip area out of video memory, with kVramWidth words per row.
  const u16* origin = &gVram[area.y * kVramWidth + area.x];
  const std::vector<u8> picture = PC_PpmBytes15(origin, kVramWidth, area.w, area.h);
  platform::OutputFile out;
  const int status = platform::WriteOutputFile(&out, path.c_str(), picture.data(), picture.size());
  if (status) std::fprintf(stderr, "ks-fx: %s\n", out.error);
  return status;
}

}  // namespace KS_EDITION_NS
