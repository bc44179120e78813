// ks-mapevent: map events on a battle fixture, headless (USA/Asia edition).
//
//   ks-mapevent FILE [--frames N] [--set F:NAME=V]... [--ack K] [--watch SLOT]...
//   ks-mapevent camera ease SHIFT N P Y R D LX LY LZ P Y R D LX LY LZ
//   ks-mapevent camera aim X Y Z AX AY AZ
//   ks-mapevent camera look X Y Z
//   ks-mapevent camera restore D
//
// The first form builds the fixture FILE (docs/battle-fixture.md) and runs N
// frames (default 60) of the object pass, printing what changed; the lines
// and the --set names are in docs/map-events.md. The camera forms run one
// camera helper and print the camera after it. Bad arguments: usage,
// status 2; a file that cannot be read or a bad fixture: one line on
// standard error, status 1.
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/start/pad.h"
#include "logic/battle/battle_entry.h"
#include "logic/stage/stage_grids.h"
#include "logic/battle/turn_controller.h"
#include "logic/core/game_object.h"
#include "logic/core/game_state.h"
#include "logic/core/effect_handshake.h"
#include "logic/render/battle_camera.h"
#include "logic/render/map_camera.h"
#include "logic/stage/map_tiles.h"
#include "logic/render/camera_pose.h"
#include "tools/battlefixture/battle_fixture.h"
#include "tools/common/cli_args.h"

namespace ed = KS_EDITION_NS;

namespace {

// Returns 2, the status for bad arguments in every form.
int Usage() {
  std::fprintf(stderr,
               "usage: ks-mapevent FILE [--frames N] [--set F:NAME=V]... [--ack K] [--watch SLOT]...\n"
               "       ks-mapevent camera ease SHIFT N P Y R D LX LY LZ P Y R D LX LY LZ\n"
               "       ks-mapevent camera aim X Y Z AX AY AZ\n"
               "       ks-mapevent camera look X Y Z\n"
               "       ks-mapevent camera restore D\n");
  return 2;
}

// ---- camera helpers ---------------------------------------------------------

void PrintCamera() {
  // Prints seven values: rotation x, y, z, then zoom, then position x, y, z.
  const ed::MapCameraState& c = ed::MapCamera;
  std::printf("%d %d %d %d %d %d %d\n", c.camRot.vx, c.camRot.vy, c.camRot.vz, c.camZoom.vz, c.camPos.vx, c.camPos.vy,
              c.camPos.vz);
}

// v is in PrintCamera's order. Rotation and position are narrowed to 16 bits, zoom is stored
// whole, and the fourth component of each vector is zeroed.
void SetCamera(const int v[7]) {
  ed::MapCamera.camRot = {static_cast<s16>(v[0]), static_cast<s16>(v[1]), static_cast<s16>(v[2]), 0};
  ed::MapCamera.camZoom.vz = v[3];
  ed::MapCamera.camPos = {static_cast<s16>(v[4]), static_cast<s16>(v[5]), static_cast<s16>(v[6]), 0};
}

// Parses argv[from..from+n) as 16-bit values (index `wide`: 32-bit).
bool ParseValues(char** argv, int from, int n, int* out, int wide = -1) {
  // The `wide` index takes the full int range; every other value must fit -32768..32767.
  for (int i = 0; i < n; ++i)
    if (!kstools::ParseInt(argv[from + i], i == wide ? INT32_MIN : -32768, i == wide ? INT32_MAX : 32767, &out[i]))
      return false;
  return true;
}

// Each form needs an exact argument count. A known form with the wrong count falls through to
// usage.
int RunCamera(int argc, char** argv) {
  if (argc < 3) return Usage();
  const std::string_view what = argv[2];
  // argv[3] is the shift (0..31) and argv[4] the step count. argv[5..11] hold the live camera in
  // SetCamera's order, with a 32-bit zoom, and argv[12..18] the target pose in 16 bits, for 19
  // arguments in all.
  if (what == "ease" && argc == 19) {
    int shift, n, live[7], pose[7];
    if (!kstools::ParseInt(argv[3], 0, 31, &shift) || !kstools::ParseInt(argv[4], 0, 100000, &n) ||
        !ParseValues(argv, 5, 7, live, 3) || !ParseValues(argv, 12, 7, pose))
      return Usage();
    SetCamera(live);
    const ed::CameraPose p = {static_cast<s16>(pose[0]), static_cast<s16>(pose[1]), static_cast<s16>(pose[2]),
                              static_cast<s16>(pose[3]), static_cast<s16>(pose[4]), static_cast<s16>(pose[5]),
                              static_cast<s16>(pose[6])};
    // EaseCamera runs n times toward the same pose and the camera is printed after each step, so
    // the output traces the approach. An n of 0 prints nothing.
    for (int i = 0; i < n; ++i) {
      ed::EaseCamera(&p, shift);
      PrintCamera();
    }
    return 0;
  }
  if (what == "aim" && argc == 9) {
    int v[6];
    if (!ParseValues(argv, 3, 6, v)) return Usage();
    // A zeroed object viewed as CameraAim, so every field not set below is zero when AimCamera
    // reads it.
    ed::GameObject o = {};
    ed::CameraAim* a = ed::ObjectView<ed::CameraAim>(&o);
    a->x = static_cast<s16>(v[0]);
    a->y = static_cast<s16>(v[1]);
    a->z = static_cast<s16>(v[2]);
    a->aimX = static_cast<s16>(v[3]);
    a->aimY = static_cast<s16>(v[4]);
    a->aimZ = static_cast<s16>(v[5]);
    ed::AimCamera(&o);
    PrintCamera();
    return 0;
  }
  if (what == "look" && argc == 6) {
    int v[3];
    if (!ParseValues(argv, 3, 3, v)) return Usage();
    // Only the three position values are printed after SetLookAt.
    ed::SetLookAt(v[0], v[1], v[2]);
    std::printf("%d %d %d\n", ed::MapCamera.camPos.vx, ed::MapCamera.camPos.vy, ed::MapCamera.camPos.vz);
    return 0;
  }
  // Saves a pose while zoom is d, zeroes the zoom, then restores the pose, so the printed zoom is
  // what RestoreCamera brings back.
  if (what == "restore" && argc == 4) {
    int d;
    if (!kstools::ParseInt(argv[3], &d)) return Usage();
    ed::MapCamera.camZoom.vz = d;
    ed::CameraPose p;
    ed::SaveCamera(&p);
    ed::MapCamera.camZoom.vz = 0;
    ed::RestoreCamera(&p);
    std::printf("%d\n", ed::MapCamera.camZoom.vz);
    return 0;
  }
  return Usage();
}

// ---- the frame run ----------------------------------------------------------

struct Cell {
  // One map cell as Run::Take reads it. Height is signed; the other values come from the unit map,
  // the prop height grid, the tile command and the map tile.
  int height, terrain, level, unit, info, stack, action, value, direction;
  SVECTOR vertices[ed::TILE_VERTICES];
  s16 textures[ed::TILE_FACES];
};

// Kind and position of one object pool slot, as compared between frames.
struct Slot {
  u16 kind;
  s16 x, y, z;
};

// Everything the run prints when it changes.
struct Picture {
  Slot slots[ed::OBJECT_POOL_SIZE];
  // The eight map-event bytes, in kByteIndexes order.
  int bytes[8];
  int held;
  // Rotation x, y, z, zoom, then position x, y, z, as PrintCamera orders them.
  int camera[7];
  int tint[3];
  // rows × columns cells, stored row-major.
  std::vector<Cell> cells;
  // effectDone, cameraCue, actionDone and unitSignal, printed together as one line when any of
  // them changes.
  int words[4];
};

// This order is shared with the printed 'bytes' line, the first eight names ParseSetting accepts
// and Apply's byteOf table. Changing one means changing all four.
constexpr int kByteIndexes[8] = {ed::MAP_EVENT_STAGE,        ed::MAP_EVENT_ROW,           ed::MAP_EVENT_COLUMN,
                                 ed::MAP_EVENT_FLAG_3,       ed::MAP_EVENT_ACTION_CHECK,  ed::MAP_EVENT_BUSY,
                                 ed::MAP_EVENT_TURN_HOOK_BUSY, ed::MAP_EVENT_UNIT_FALL_ACK};

// Holds the last snapshot of the watched state for a map of rows × columns. Keep sets the
// baseline, Report prints the differences and replaces it, and Last lends it to main for the ack
// search.
class Run {
 public:
  Run(int rows, int columns) : rows_(rows), columns_(columns) {}

  Picture Take() const {
    Picture p;
    for (int i = 0; i < ed::OBJECT_POOL_SIZE; ++i) {
      const ed::GameObject& o = ed::ObjectPool[i];
      p.slots[i] = {o.kind, o.x, o.y, o.z};
    }
    for (int i = 0; i < 8; ++i) p.bytes[i] = ed::gState.mapEventBytes[kByteIndexes[i]];
    p.held = ed::battleEventBusy;
    const ed::MapCameraState& c = ed::MapCamera;
    const int camera[7] = {c.camRot.vx, c.camRot.vy, c.camRot.vz, c.camZoom.vz, c.camPos.vx, c.camPos.vy, c.camPos.vz};
    std::memcpy(p.camera, camera, sizeof camera);
    for (int i = 0; i < 3; ++i) p.tint[i] = ed::gMapTint[i];
    p.cells.reserve(static_cast<std::size_t>(rows_) * columns_);  // a picture a frame: no regrowth
    for (int r = 0; r < rows_; ++r)
      for (int col = 0; col < columns_; ++col) {
        Cell cell = {};
        // Byte 0 is the signed height and byte 1 the terrain.
        const u8* h = ed::HeightCell(r, col);
        cell.height = static_cast<s8>(h[0]);
        cell.terrain = h[1];
        // gTileUnitMap has two bytes per column: unit, then info.
        const u8* u = ed::gTileUnitMap + r * ed::TILE_UNIT_ROW_BYTES + col * 2;
        cell.unit = u[0];
        cell.info = u[1];
        cell.stack = ed::gPropHeightGrid[r * ed::TILE_MAP_COLUMNS + col];
        const ed::TileCommand* a = ed::TileCommandAt(r, col);
        cell.action = a->command;
        cell.value = a->argument;
        cell.direction = a->facing;
        // Cells with no MapTile keep level, vertices and textures at zero.
        if (const ed::MapTile* t = ed::MapTileAt(r, col)) {
          cell.level = t->heightLevel;
          std::memcpy(cell.vertices, t->vertices, sizeof cell.vertices);
          std::memcpy(cell.textures, t->faceSprites, sizeof cell.textures);
        }
        p.cells.push_back(cell);
      }
    p.words[0] = static_cast<int>(ed::effectDone);
    p.words[1] = ed::cameraCue;
    p.words[2] = static_cast<int>(ed::actionDone);
    p.words[3] = static_cast<int>(ed::gState.unitSignal);
    return p;
  }

  // Prints what differs from the last picture and keeps the new one.
  void Report(int frame, const std::vector<int>& watched) {
    Picture now = Take();
    const Picture& was = last_;
    // A change to a nonzero kind prints as a spawn, and a change from a nonzero kind as a free. A
    // slot that goes straight from one kind to another prints both lines, the spawn first, since
    // every spawn prints before any free.
    for (int i = 0; i < ed::OBJECT_POOL_SIZE; ++i)
      if (now.slots[i].kind != was.slots[i].kind && now.slots[i].kind != 0)
        std::printf("%d spawn %d %u %d %d %d\n", frame, i, now.slots[i].kind, now.slots[i].x, now.slots[i].y,
                    now.slots[i].z);
    for (int i = 0; i < ed::OBJECT_POOL_SIZE; ++i)
      if (now.slots[i].kind != was.slots[i].kind && was.slots[i].kind != 0)
        std::printf("%d free %d %u\n", frame, i, was.slots[i].kind);
    // Each category is compared and printed on its own, in a fixed order, so a frame's lines are
    // grouped by category rather than by cell.
    if (std::memcmp(now.bytes, was.bytes, sizeof now.bytes) != 0) {
      std::printf("%d bytes", frame);
      for (int b : now.bytes) std::printf(" %d", b);
      std::printf("\n");
    }
    if (now.held != was.held) std::printf("%d held %d\n", frame, now.held);
    if (std::memcmp(now.camera, was.camera, sizeof now.camera) != 0) {
      std::printf("%d camera", frame);
      for (int v : now.camera) std::printf(" %d", v);
      std::printf("\n");
    }
    if (std::memcmp(now.tint, was.tint, sizeof now.tint) != 0)
      std::printf("%d maptint %d %d %d\n", frame, now.tint[0], now.tint[1], now.tint[2]);
    EachCell(now, was, [&](int r, int c, const Cell& n, const Cell& w) {
      if (n.height != w.height || n.terrain != w.terrain || n.level != w.level)
        std::printf("%d tile %d %d %d %d %d\n", frame, r, c, n.height, n.terrain, n.level);
    });
    EachCell(now, was, [&](int r, int c, const Cell& n, const Cell& w) {
      if (n.unit != w.unit || n.info != w.info) std::printf("%d info %d %d %d %d\n", frame, r, c, n.unit, n.info);
    });
    EachCell(now, was, [&](int r, int c, const Cell& n, const Cell& w) {
      if (n.stack != w.stack) std::printf("%d stack %d %d %d\n", frame, r, c, n.stack);
    });
    EachCell(now, was, [&](int r, int c, const Cell& n, const Cell& w) {
      if (n.action != w.action || n.value != w.value || n.direction != w.direction)
        std::printf("%d action %d %d %d %d %d\n", frame, r, c, n.action, n.value, n.direction);
    });
    EachCell(now, was, [&](int r, int c, const Cell& n, const Cell& w) {
      for (int v = 0; v < ed::TILE_VERTICES; ++v)
        if (std::memcmp(&n.vertices[v], &w.vertices[v], 6) != 0)
          std::printf("%d vertex %d %d %d %d %d %d\n", frame, r, c, v, n.vertices[v].vx, n.vertices[v].vy,
                      n.vertices[v].vz);
    });
    EachCell(now, was, [&](int r, int c, const Cell& n, const Cell& w) {
      for (int f = 0; f < ed::TILE_FACES; ++f)
        if (n.textures[f] != w.textures[f])
          std::printf("%d texture %d %d %d 0x%04X\n", frame, r, c, f, static_cast<u16>(n.textures[f]));
    });
    if (std::memcmp(now.words, was.words, sizeof now.words) != 0)
      std::printf("%d words %d %d %d %d\n", frame, now.words[0], now.words[1], now.words[2], now.words[3]);
    // Watched slots print any change of kind or position, including moves that the spawn and free
    // lines never show.
    for (int slot : watched) {
      const Slot& n = now.slots[slot];
      const Slot& w = was.slots[slot];
      if (n.kind != w.kind || n.x != w.x || n.y != w.y || n.z != w.z)
        std::printf("%d at %d %u %d %d %d\n", frame, slot, n.kind, n.x, n.y, n.z);
    }
    // The new picture becomes the baseline for the next frame.
    last_ = std::move(now);
  }

  void Keep() { last_ = Take(); }
  const Picture& Last() const { return last_; }
  int Columns() const { return columns_; }

 private:
  template <class F>
  void EachCell(const Picture& now, const Picture& was, F f) const {
    for (int r = 0; r < rows_; ++r)
      for (int c = 0; c < columns_; ++c) f(r, c, now.cells[r * columns_ + c], was.cells[r * columns_ + c]);
  }

  int rows_, columns_;
  Picture last_;
};

void PrintCalls(int frame, const std::vector<std::string>& calls) {
  // Calls arrive as "Name(a,b,...)": printed as "F call Name a,b,..." and
  // sound words as "F sound 0xWWWW".
  for (const std::string& text : calls) {
    // The name is everything before the first '(', or the whole text when there is none. The
    // arguments lie between that '(' and the last ')'.
    const std::size_t open = text.find('(');
    const std::size_t close = text.rfind(')');
    const std::string name = text.substr(0, open);
    const std::string args = open == std::string::npos ? "" : text.substr(open + 1, close - open - 1);
    // The sound argument is parsed as decimal and printed as its low 16 bits: 300 prints 0x012C.
    if (name == "IssueSoundCommand")
      std::printf("%d sound 0x%04X\n", frame, static_cast<unsigned>(std::stoi(args)) & 0xFFFF);
    else
      std::printf("%d call %s %s\n", frame, name.c_str(), args.c_str());
  }
}

// One --set: the frame it applies on, the name, and its values (five for action, one otherwise).
struct Setting {
  int frame;
  std::string name;
  std::vector<int> values;
};

// "F:NAME=V" or "F:action=R,C,A,V,D".
bool ParseSetting(const std::string& text, int frames, Setting* out) {
  // The first '=' must follow the first ':', and the frame must be 1..frames, so with --frames 0
  // every --set is rejected. '5:row=2' gives frame 5, name row, values {2}.
  const std::size_t colon = text.find(':'), eq = text.find('=');
  if (colon == std::string::npos || eq == std::string::npos || eq < colon) return false;
  if (!kstools::ParseInt(text.substr(0, colon).c_str(), 1, frames, &out->frame)) return false;
  out->name = text.substr(colon + 1, eq - colon - 1);
  static const char* const kNames[] = {"stage", "row", "column", "b84", "check", "busy", "hook", "ack",
                                       "effect", "cue", "result", "facing", "pad", "action"};
  bool known = false;
  for (const char* n : kNames) known = known || out->name == n;
  if (!known) return false;
  std::string rest = text.substr(eq + 1);
  const std::size_t want = out->name == "action" ? 5 : 1;
  // Reads comma-separated integers, each of which must parse.
  while (true) {
    const std::size_t comma = rest.find(',');
    int v;
    if (!kstools::ParseInt(rest.substr(0, comma).c_str(), &v)) return false;
    out->values.push_back(v);
    if (comma == std::string::npos) break;
    rest = rest.substr(comma + 1);
  }
  if (out->values.size() != want) return false;
  // effect, result, facing and pad take any int, and action checks its own ranges below.
  if (out->name != "effect" && out->name != "result" && out->name != "facing" && out->name != "pad" &&
      out->name != "action")
    return out->values[0] >= 0 && out->values[0] < 256;  // the stage bytes and the camera cue are bytes
  if (out->name == "action") {
    const std::vector<int>& v = out->values;
    // Row and column must lie inside the mesh, command and argument must be bytes, and facing must
    // fit 16 bits.
    return v[0] >= 0 && v[0] < ed::MAX_MESH_ROWS && v[1] >= 0 && v[1] < ed::MAX_MESH_COLUMNS && v[2] >= 0 && v[2] < 256 &&
           v[3] >= 0 && v[3] < 256 && v[4] >= -32768 && v[4] <= 32767;
  }
  return true;
}

// Writes one setting into the game state. ParseSetting has already checked the values' ranges.
void Apply(const Setting& s) {
  const int v = s.values[0];
  u8* bytes = ed::gState.mapEventBytes;
  const std::map<std::string, int> byteOf = {{"stage", 0}, {"row", 1}, {"column", 2}, {"b84", 3},
                                             {"check", 4}, {"busy", 5}, {"hook", 6},   {"ack", 7}};
  if (auto it = byteOf.find(s.name); it != byteOf.end()) {
    bytes[kByteIndexes[it->second]] = static_cast<u8>(v);
  } else if (s.name == "effect") {
    ed::effectDone = static_cast<u32>(v);
  } else if (s.name == "cue") {
    ed::cameraCue = static_cast<u8>(v);
  } else if (s.name == "result") {
    ed::actionDone = static_cast<decltype(ed::actionDone)>(v);
  } else if (s.name == "facing") {
    ed::gState.unitSignal = static_cast<u32>(v);
  } else if (s.name == "pad") {
    // Both pad words get the value. main zeroes them after each pass, so a pad setting lasts one
    // frame.
    ed::gPadPressed = ed::gGatedPadPressed = static_cast<u32>(v);
  } else if (s.name == "action") {
    ed::TileCommand* cell = ed::TileCommandAt(s.values[0], s.values[1]);
    cell->command = static_cast<u8>(s.values[2]);
    cell->argument = static_cast<u8>(s.values[3]);
    cell->facing = static_cast<s16>(s.values[4]);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // The camera forms are checked before any fixture option is parsed.
  if (argc >= 2 && std::strcmp(argv[1], "camera") == 0) return RunCamera(argc, argv);

  const char* path = nullptr;
  int frames = 60, ack = 0;
  std::vector<std::string> settingTexts;
  std::vector<int> watched;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    const bool hasValue = i + 1 < argc;
    int v;
    if (a == "--frames" && hasValue) {
      if (!kstools::ParseInt(argv[++i], 0, 1000000, &frames)) return Usage();
    } else if (a == "--set" && hasValue) {
      settingTexts.push_back(argv[++i]);
    } else if (a == "--ack" && hasValue) {
      if (!kstools::ParseInt(argv[++i], 1, 1000000, &ack)) return Usage();
    } else if (a == "--watch" && hasValue) {
      if (!kstools::ParseInt(argv[++i], 0, ed::OBJECT_POOL_SIZE - 1, &v)) return Usage();
      watched.push_back(v);
    } else if (!path && !a.empty() && a[0] != '-') {
      path = argv[i];
    } else {
      return Usage();
    }
  }
  if (!path) return Usage();
  // Settings are parsed after all options, so their frame check sees the final --frames wherever
  // it was given.
  std::vector<Setting> settings;
  for (const std::string& t : settingTexts) {
    Setting s;
    if (!ParseSetting(t, frames, &s)) return Usage();
    settings.push_back(s);
  }

  ed::BattleFixture fixture;
  std::optional<Run> run;  // made once the map's size is known
  // Runs when the fixture's size is known. Keep takes the baseline that frame 0's report compares
  // against.
  fixture.onBuilt = [&] {
    run.emplace(fixture.Rows(), fixture.Columns());
    run->Keep();
  };
  if (!fixture.LoadFile(path)) {
    std::fprintf(stderr, "ks-mapevent: %s\n", fixture.Error().c_str());
    // The fixture decides the failure status.
    return fixture.LoadFailure();
  }
  // Frame 0 prints the calls recorded so far and whatever changed since the baseline.
  PrintCalls(0, fixture.Calls());
  run->Report(0, watched);

  std::map<int, std::vector<std::pair<int, int>>> acks;  // frame -> cells to answer
  // Each frame applies its settings, then any due answers, then runs one object pass, then
  // reports.
  for (int frame = 1; frame <= frames; ++frame) {
    for (const Setting& s : settings)
      if (s.frame == frame) Apply(s);
    // An answer clears the cell's command and sets the fall-ack byte to 1.
    for (const auto& [r, c] : acks[frame]) {
      ed::TileCommandAt(r, c)->command = 0;
      ed::gState.mapEventBytes[ed::MAP_EVENT_UNIT_FALL_ACK] = 1;
    }
    // A copy, since Report replaces the picture that Last returns.
    const Picture before = run->Last();
    fixture.Mark();
    ed::RunObjects();  // the object pass alone: the battle flow's answers are --ack's
    // Pad input is cleared after each pass, so a pad setting affects only its own frame.
    ed::gPadPressed = ed::gGatedPadPressed = 0;
    PrintCalls(frame, fixture.Calls());
    run->Report(frame, watched);
    // The battle flow's answer to a falling unit, K frames on.
    if (ack > 0 && ed::gState.mapEventBytes[ed::MAP_EVENT_UNIT_FALL_ACK] == 0) {
      const Picture& after = run->Last();
      for (std::size_t i = 0; i < after.cells.size(); ++i)
        if (after.cells[i].action == 32 && before.cells[i].action != 32)
          acks[frame + ack].push_back({static_cast<int>(i) / run->Columns(), static_cast<int>(i) % run->Columns()});
    }
  }
  return 0;
}
