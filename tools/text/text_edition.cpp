// The edition side of ks-text.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/edition.h"
#include "editions/editions.h"
#include "host/gpu/libgpu.h"
#include "host/platform/deploy_dir.h"
#include "host/start/initial_data.h"
#include "host/start/initial_data_format.h"
#include "host/start/pad.h"
#include "logic/core/disc_loader.h"
#include "logic/core/display_buffers.h"
#include "logic/core/game_object.h"
#include "logic/core/game_state.h"
#include "logic/core/initial_data.h"
#include "logic/render/sprite_tables.h"
#include "logic/text/messages.h"
#include "logic/text/printing.h"
#include "logic/text/text_boxes.h"
#include "host/gte/gte.h"
#include "logic/stage/stage_grids.h"
#include "logic/core/battle_units.h"
#include "logic/core/stash_values.h"
#include "logic/render/popups.h"
#include "logic/text/unit_panels.h"
#include "logic/text/unit_popup.h"
#include "logic/text/windows.h"
#include "tools/common/escaped_text.h"
#include "tools/common/input_file.h"
#include "tools/text/text_tool.h"

namespace KS_EDITION_NS {

namespace {

// 0 with the file's first bytes in `out`, else the exit status.
int ReadStored(const std::string& path, std::vector<u8>* out) {
  // Only what a load into the work buffer holds is read, whatever the size.
  kstools::Input in = kstools::OpenInput(path, INT64_MAX);
  // A failed open reports the reason, and InputFailure picks the exit status, with 1 as the
  // default.
  FILE* f = in.file;
  if (!f) {
    std::fprintf(stderr, "ks-text: cannot open %s: %s\n", path.c_str(), in.reason.c_str());
    return kstools::InputFailure(in, 1);
  }
  // The buffer is zero-filled to WORK_BUFFER_SIZE and read into once, then trimmed to the bytes
  // actually read. An empty file gives an empty vector.
  out->assign(WORK_BUFFER_SIZE, 0);
  const std::size_t n = std::fread(out->data(), 1, out->size(), f);
  // One extra byte is probed after the full read. A file exactly WORK_BUFFER_SIZE long hits EOF
  // here and gets no warning, while one byte more triggers it.
  const bool more = std::fgetc(f) != EOF;
  std::fclose(f);
  out->resize(n);
  if (more) std::fprintf(stderr, "ks-text: %s is larger than the %zu-byte work buffer; the rest is left out\n",
                         path.c_str(), WORK_BUFFER_SIZE);
  return 0;
}


int Message(const kstext::Args& args) {
  std::vector<u8> stored;
  if (const int status = ReadStored(args.file, &stored)) return status;
  MessageTable table{};
  // Decoding writes text into gMessageText, and the table points into it. Entries left null are
  // skipped when printing.
  DecodeMessageFile(stored.data(), stored.size(), gMessageText, MESSAGE_TEXT_SIZE, &table);
  for (int e = 0; e < MESSAGE_ENTRIES; ++e)
    if (table.entry[e]) std::printf("entry %d: \"%s\"\n", e, kstools::Escaped(table.entry[e]).c_str());
  return 0;
}

// Global because the glyph observer is a plain function pointer and cannot carry the --words flag.
bool gPrintWords;

void ShowGlyph(int slot, int vx, int vy, const u16* words) {
  std::printf("glyph slot=%d vx=%d vy=%d", slot, vx, vy);
  if (gPrintWords) {
    std::printf(" words=");
    // Each glyph prints eighteen 16-bit words as four-digit hex, separated by commas.
    for (int i = 0; i < 18; ++i) std::printf("%s%04x", i ? "," : "", words[i]);
  }
  std::printf("\n");
}

// With KS_DEPLOY_DIR set, "#n" reads the deployment's string table (found
// as every reader finds it, which mounts its files as inputs).
void LoadDeployedStrings() {
  char dir[4096];
  // Returns quietly when no deployment directory is named or found, which leaves "#n" without a
  // loaded table.
  if (!DeployDirNamed() || !FindDeployDir(dir, sizeof dir)) return;
  std::size_t count = 0;
  const ks::InitialDataGlobal* globals = InitialDataGlobals(&count);
  const std::string data = std::string(dir) + "/" + ks::InitialDataFileName(static_cast<int>(kEdition));
  // FinishInitialData runs only when the load reports a positive result.
  if (ks::LoadInitialDataFile(data.c_str(), kEdition, globals, count) > 0) FinishInitialData();
}

int Print(const kstext::Args& args) {
  LoadDeployedStrings();
  gPrintWords = args.words;
  // The observer is installed only around PrintText, so glyphs drawn elsewhere are not listed.
  gFontGlyphObserver = ShowGlyph;
  PrintText(args.x, args.y, args.columns, args.gap, args.colour, args.text.c_str(), args.layout);
  gFontGlyphObserver = nullptr;
  return 0;
}

void ShowSprite(int sprite, const u8* list) {
  const SpriteRectEntry& r = SpriteRect[sprite];
  std::printf("sprite %d u=%d v=%d w=%d h=%d page=%d\n", sprite, r.u, r.v, r.w, r.h, gSpriteTpageIndex[sprite]);
  // A box list starts at index 1 and ends at a zero byte. Each entry is a glyph row number, whose
  // cells run from index 1 up to GLYPH_ROW_END.
  for (int i = 1; list[i]; ++i) {
    std::printf("row %d:", list[i]);
    const u8* row = gGlyphRows[list[i]];
    for (int k = 1; row[k] != GLYPH_ROW_END; ++k) std::printf(" %02X", row[k]);
    std::printf("\n");
  }
}

int Box(const kstext::Args& args) {
  const std::vector<int>& b = args.box;
  const int id = b[0];
  // The lists start empty: a refused box leaves them so, and a second part
  // exists when the box is wider than one sprite.
  std::memset(gBoxLists, 0, sizeof gBoxLists);
  OpenTextBox(id, b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8]);
  // Because the lists were zeroed, a list that is still empty after OpenTextBox means the box was
  // refused.
  if (!gBoxLists[0][1]) return 1;  // refused; the reason is on standard error
  const bool split = gBoxLists[1][1] != 0;
  ShowSprite(WINDOW_SPRITE_BASE + id, gBoxLists[0]);
  if (split) ShowSprite(WINDOW_SPRITE_BASE + id + 1, gBoxLists[1]);
  // Positions are printed only when SX or SY is nonzero. The second part's position is printed
  // whenever the box is split.
  if (b[5] != 0 || b[6] != 0) std::printf("pos %d x=%d y=%d\n", id, gWindowPosX[id], gWindowPosY[id]);
  if (split) std::printf("pos %d x=%d y=%d\n", id + 1, gWindowPosX[id + 1], gWindowPosY[id + 1]);
  return 0;
}

int gPrinted;
// Counts every glyph the window draws, as a running total across frames.
void CountPrinted(int, int) { ++gPrinted; }

// The text window alone, unpaced: the object pass once a frame.
int Type(const kstext::Args& args) {
  LoadDeployedStrings();
  ClearAllObjects();
  gState.textSpeed = static_cast<u8>(args.speed);
  // --fps 30 maps to frame-rate mode 2 and 60 maps to 0.
  gState.frameRateMode = args.fps == 30 ? 2 : 0;
  // Message 0 points into args.text, which outlives the whole typing loop.
  gMessageTable.entry[0] = args.text.c_str();
  gState.messageTable = gMessageTable.entry;
  gPrimBuffer = &PrimBuffer[0];
  gTextWindowGlyphObserver = CountPrinted;
  OpenTextWindow(1, 0, 256);
  constexpr int kFrames = 600;
  for (int frame = 1; frame <= kFrames; ++frame) {
    u32 buttons = 0;
    for (const kstext::Press& p : args.presses)
      if (p.frame == frame) buttons |= p.buttons;
    // Pressed and held are set to the same bits, so a press lasts exactly its own frame and is
    // released on the next.
    gPadPressed = gPadHeld = buttons;
    // The primitive count is reset each frame so that up to 600 frames of drawing do not
    // accumulate in the buffer.
    gPrimCount = 0;
    RunObjects();
    GameObject* o = FindKind(KIND_TEXT_WINDOW);
    // The window has closed once FindKind returns the dummy object.
    if (IsDummyObject(o)) {
      std::printf("closed frame %d\n", frame);
      return 0;
    }
    const TextWindow* w = ObjectView<TextWindow>(o);
    std::printf("frame %d step %d column %d line %d printed %d signal %d\n", frame, w->step, w->column, w->line,
                gPrinted, gState.textWindowFlags[1]);
  }
  // If the window is still open after 600 frames, the run ends with status 0 and no "closed" line.
  return 0;
}

void PrintCells(const char* label, const u8* cells, int count) {
  std::printf("%s", label);
  for (int i = 0; i < count; ++i) std::printf(" %02X", cells[i]);
  std::printf("\n");
}

int Gauge(const kstext::Args& args) {
  u8 cells[GAUGE_CELLS];
  if (args.experience) ExperienceGaugeCells(args.values[0], cells);
  else HealthGaugeCells(args.values[0], cells);
  PrintCells("cells", cells, GAUGE_CELLS);
  return 0;
}

// Unit 1 of side 1, its sprite on tile (0, 0) unless it is off the map.
BattleUnit* PlaceUnit(bool onMap) {
  // Objects and units are cleared first, so unit 1 is the only unit. For off-map placement it gets
  // no sprite and no tile entries.
  ClearAllObjects();
  ClearUnits();
  BattleUnit* u = &gBattleUnits[1];
  u->id = 1;
  u->side = 1;
  if (!onMap) return u;
  GameObject* sprite = SpawnObject();
  sprite->kind = KIND_SPRITE_OBJECT;
  sprite->x = 128;
  sprite->z = 128;
  u->spriteObject = sprite;
  // Tile (0, 0) is marked as holding unit 1 in both of the first two map entries, matching a
  // sprite at x = z = 128.
  gTileUnitMap[0] = 1;
  gTileUnitMap[1] = 1;
  return u;
}

int Panel(const kstext::Args& args) {
  LoadDeployedStrings();
  BattleUnit* u = PlaceUnit(args.variant != 2);
  u->shownStats[0] = static_cast<s16>(args.values[0]);
  u->shownStats[1] = static_cast<s16>(args.values[1]);
  u->healthRatio = static_cast<s16>(args.values[2]);
  u->level = static_cast<u8>(args.values[3]);
  DrawUnitPanel(u, args.variant);
  // Variant 0 writes glyph rows 82 to 84, and every other variant writes rows 87 to 89.
  const int first = args.variant == 0 ? 82 : 87;
  for (int row = first; row < first + 3; ++row) {
    const u8* bytes = gGlyphRows[row];
    int n = 0;
    while (bytes[1 + n] != GLYPH_ROW_END) ++n;
    char label[16];
    std::snprintf(label, sizeof label, "row %d:", row);
    PrintCells(label, bytes + 1, n);
  }
  return 0;
}

// The pop-up over unit 1, its screen point where the geometry screen's
// centre puts the world origin.
int PopupRun(const kstext::Args& args) {
  PlaceUnit(true);
  InitGeom();
  SetGeomOffset(160, 120);
  SetGeomScreen(512);
  MATRIX m = {};
  // 4096 is 1.0 in the GTE's fixed point, so this is an identity rotation. Translating z by 512,
  // the same as the screen distance, projects the world origin onto the offset point (160, 120).
  m.m[0][0] = m.m[1][1] = m.m[2][2] = 4096;
  m.t[2] = 512;
  SetRotMatrix(&m);
  SetTransMatrix(&m);
  gPrimBuffer = &PrimBuffer[0];
  s16 damage = static_cast<s16>(args.damage), before = static_cast<s16>(args.values[0]),
      after = static_cast<s16>(args.values[1]), valueBefore = static_cast<s16>(args.values[3]);
  u16 maximum = static_cast<u16>(args.values[2]), valueAfter = static_cast<u16>(args.values[4]);
  // The three stashes are filled in the order the pop-up expects: damage, then before/after, then
  // maximum with the two values.
  StashOneValue(&damage, 0);
  StashTwoValues(&before, &after, 0);
  StashThreeValues(&maximum, &valueBefore, &valueAfter, 0);
  GameObject* o = SpawnObject();
  o->kind = KIND_UNIT_POPUP;
  const UnitPopup* p = ObjectView<UnitPopup>(o);
  bool numberSeen = false;
  for (int frame = 1; frame <= 600; ++frame) {
    gPrimCount = 0;
    RunObjects();
    // The pop-up has ended once its object no longer has the pop-up kind, whether freed or reused.
    if (o->kind != KIND_UNIT_POPUP) {
      std::printf("end frame %d\n", frame);
      return 0;
    }
    // The bar width is the bar's right end minus the gauge frame's x. Without a gauge frame the
    // left end is 0, and without a bar the width is 0.
    const int left = p->gaugeFrame ? Drawn(p->gaugeFrame)->x : 0;
    const int right = p->bar ? Drawn(p->bar)->right : left;
    // Only the upper 16 bits of shown are printed. For example, 0x00050000 prints 5.
    std::printf("frame %d shown %d bar %d\n", frame, p->shown >> 16, right - left);
    // The spawn line is printed once, on the first frame a number pop-up exists.
    if (!numberSeen && !IsDummyObject(FindKind(KIND_NUMBER_POPUP))) {
      numberSeen = true;
      std::printf("spawn 51\n");
    }
  }
  return 0;
}

}  // namespace

int RunTextTool(const kstext::Args& args) {
  switch (args.command) {
    case kstext::Command::kMessage: return Message(args);
    case kstext::Command::kPrint: return Print(args);
    case kstext::Command::kBox: return Box(args);
    case kstext::Command::kType: return Type(args);
    case kstext::Command::kGauge: return Gauge(args);
    case kstext::Command::kPanel: return Panel(args);
    case kstext::Command::kPopup: return PopupRun(args);
  }
  // Reached only for a command value outside the enum, and returns the usage status 2.
  return 2;
}

}  // namespace KS_EDITION_NS
