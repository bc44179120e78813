// The demo campaign played through the pad, in both editions, from the input
// scripts beside this file: demo_campaign.script (the title, a new game, the
// scenes, the map-10 battle (a healing, an attack spell, a level-up), the
// results, the camp (its Status and Items) and a save to the card, the
// travel map and the towns and battles after it) and demo_finale.script (the demo's own late save,
// loaded from the title: the last scene and battle, the last movies, the
// ending pictures and the title after them) and demo_trial.script (the demo's
// first save: town 1's dojo, its trial battle on map 0 and the way back)
// and demo_restore.script (a save backup restored from the options overlay
// under an open save or load screen, a road per order, from the late save),
// with what a player would check
// on the way; no text a road prints shows a message number, every window
// that comes to rest over a demo picture stands where the demo's lettering
// check knows it, and its log holds no warning about the demo's own data.
// Lines marked "won:" or "lost:" belong to one road; the rest to both (the
// lost road stops after the battle starts again).
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "host/gpu/libgpu.h"
#include "host/gpu/ppm_write.h"
#include "host/start/kernel.h"
#include "host/start/pad.h"
#include "logic/battle/terrain_window.h"
#include "logic/battle/turn_controller.h"
#include "logic/core/battle_units.h"
#include "logic/core/disc_loader.h"
#include "logic/core/display_buffers.h"
#include "logic/core/draw_tags.h"
#include "logic/core/game_object.h"
#include "logic/core/game_state.h"
#include "logic/render/map_camera.h"
#include "logic/render/sprite_tables.h"
#include "logic/saves/save_screen.h"
#include "logic/stage/battle_maps.h"
#include "logic/stage/battle_words.h"
#include "logic/stage/range_grids.h"
#include "logic/stage/stage_grids.h"
#include "logic/text/messages.h"
#include "logic/text/portraits.h"
#include "logic/text/printing.h"
#include "logic/text/text_boxes.h"
#include "logic/text/text_tables.h"
#include "logic/text/text_window.h"
#include "logic/text/window_portrait.h"
#include "logic/text/windows.h"
#include "logic/town/screen_common.h"
#include "logic/units/party_roster.h"
#include "logic/units/save_file.h"
#include "host/present/overlay_hooks.h"
#include "pc/menu/options_overlay.h"
#include "pc/menu/overlay_state.h"
#include "tests/host/start/pad_input.h"
#include "tests/logic/flow/texel_sweep.h"
#include "tests/logic/saves/save_fixture.h"
#include "tests/support/screen_harness.h"
#include "tools/discbuilder/demo_battle.h"
#include "tools/discbuilder/demo_effects.h"
#include "tools/discbuilder/demo_name_check.h"
#include "tools/discbuilder/demo_saves.h"
#include "tools/discbuilder/demo_texel_ledger.h"
#include "tools/discbuilder/demo_text_check.h"
#include "tools/discbuilder/demo_window_check.h"

#define DemoCampaign KS_EDITION_NAME(DemoCampaign)
#define DemoDefeat KS_EDITION_NAME(DemoDefeat)
#define DemoFinale KS_EDITION_NAME(DemoFinale)
#define DemoTrial KS_EDITION_NAME(DemoTrial)
#define DemoRestore KS_EDITION_NAME(DemoRestore)

namespace KS_EDITION_NS {
namespace {

struct Button {
  const char* name;
  u32 bits;
  SDL_Scancode key;  // the keyboard's key for it, read by the pad
};
constexpr Button kButtons[] = {
    {"up", 0x1000, SDL_SCANCODE_UP},     {"down", 0x4000, SDL_SCANCODE_DOWN},  {"left", 0x8000, SDL_SCANCODE_LEFT},
    {"right", 0x2000, SDL_SCANCODE_RIGHT}, {"circle", 0x20, SDL_SCANCODE_D},   {"cross", 0x40, SDL_SCANCODE_S},
    {"square", 0x80, SDL_SCANCODE_A},     {"triangle", 0x10, SDL_SCANCODE_W}, {"start", 0x800, SDL_SCANCODE_RETURN},
    {"select", 0x100, SDL_SCANCODE_SPACE}, {"l1", 0x4, SDL_SCANCODE_Q},       {"r1", 0x8, SDL_SCANCODE_E}};

// What stands at a screen when nothing of an earlier one is left: live
// objects, open windows and the frame's quads.
struct Resting {
  int objects = 0, windows = 0, quads = 0;
  std::string kinds;  // of the live objects, for a failure's message
};

// The kinds of the live objects, in slot order, for a failure's message.
std::string LiveKinds() {
  std::string out;
  for (const GameObject& o : ObjectPool)
    if (o.kind) out += (out.empty() ? "" : " ") + std::to_string(o.kind);
  return out;
}

Resting Measure() {
  Resting r;
  for (const GameObject& o : ObjectPool) {
    if (o.kind == 0) continue;
    ++r.objects;
    r.windows += o.kind == KIND_LIST_WINDOW || o.kind == KIND_OWNED_WINDOW || o.kind == KIND_CLOSING_WINDOW;
  }
  r.quads = gPrimCount;
  r.kinds = LiveKinds();
  return r;
}

bool TextWindowOpen() {
  return std::any_of(std::begin(ObjectPool), std::end(ObjectPool),
                     [](const GameObject& o) { return o.kind == KIND_TEXT_WINDOW; });
}

// A battle the player fights: a story battle (the route's battles) runs in
// state 30, one resumed from an in-battle save in state 23, the dojo's trial
// in state 27 (which the title's demonstration shares on its own map).
bool InStoryBattle() {
  return gState.primary == 30 || gState.primary == 23 || (gState.primary == kFreshBattleState && !InDemonstration());
}

// What a player sees of one unit on the battle map.
struct UnitView {
  int id, side, character, level, hp, mp, tile, facing;
  bool operator==(const UnitView&) const = default;
};

std::vector<UnitView> ViewUnits() {
  std::vector<UnitView> units;
  for (const BattleUnit& u : gBattleUnits)
    if (u.id && u.spriteObject)
      units.push_back({u.id, u.side, u.characterId, u.level, u.shownStats[0], u.mp,
                       (static_cast<u16>(u.spriteObject->z) >> 8) * 100 + (static_cast<u16>(u.spriteObject->x) >> 8),
                       static_cast<s16>(u.facing) >> 10});
  return units;
}

std::string Describe(const UnitView& u) {
  char text[128];
  std::snprintf(text, sizeof text, "unit %d: side %d, character %d, level %d, hp %d, mp %d, tile %d, facing %d", u.id,
                u.side, u.character, u.level, u.hp, u.mp, u.tile, u.facing);
  return text;
}

// A printed text with its string-table references put in, as a player
// reads it.
std::string Substituted(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '#' || i + 1 >= text.size() || text[i + 1] < '0' || text[i + 1] > '9') {
      out += text[i];
      continue;
    }
    size_t end = i + 1;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    const long n = std::atol(text.substr(i + 1, end - i - 1).c_str());
    if (n >= 0 && n < STRING_TABLE_SIZE && gStringTable[static_cast<size_t>(n)]) out += gStringTable[static_cast<size_t>(n)];
    i = end - 1;
  }
  return out;
}

// The disc loads a log shows refused: the loader's lines "CALLER: disc
// file N ... not loaded", whoever asked.
std::vector<std::string> DiscRefusals(const std::string& log) {
  std::istringstream in(log);
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);) {
    const size_t at = line.find(": disc file ");
    const bool caller = at != std::string::npos && at > 0 &&
                        std::all_of(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(at),
                                    [](unsigned char c) { return std::isalnum(c) || c == '_'; });
    if (caller && line.find("not loaded") != std::string::npos) out.push_back(line);
  }
  return out;
}

// A glyph a printer drew into video memory: its two-byte code or one-byte
// slot, where (word x, line), its size, and the harness's calls recorded
// before it (what was composed before it and what after).
struct DrawnGlyph {
  int code, vx, vy, words, lines;
  bool wide;
  size_t callsBefore;
};

// The glyphs drawn since the road's start, while a road records them.
std::vector<DrawnGlyph> gDrawnGlyphs;
const ScreenHarness* gGlyphHarness = nullptr;

void NoteKromGlyph(int code, int vx, int vy) {
  if (gGlyphHarness) gDrawnGlyphs.push_back({code, vx, vy, 3, 15, true, gGlyphHarness->calls().size()});
}
void NoteFontGlyph(int slot, int vx, int vy, const u16*) {
  if (gGlyphHarness) gDrawnGlyphs.push_back({slot, vx, vy, 2, 9, false, gGlyphHarness->calls().size()});
}

// Brightness as the eye weighs a 15-bit colour's channels.
int Brightness(u16 c) { return 299 * (c & 31) + 587 * (c >> 5 & 31) + 114 * (c >> 10 & 31); }

// A glyph of the focused window as the displayed frame shows it: its ink
// (the pixels the drawer inked: the two-byte drawer's shades 1..8, the
// one-byte drawer's strokes 4, 8 and 7, not the highlight's 15 after them)
// in three bands of its rows, top to bottom; the ink the screen shows no
// brighter than the background colour of the colour row it is drawn
// through (a stroke a person does not see); and the first screen row that
// shows seen ink (-1: none).
struct GlyphSight {
  DrawnGlyph glyph;
  int sx, sy;  // its top-left pixel on the screen
  int inked[3] = {0, 0, 0}, unseen[3] = {0, 0, 0};
  int covered = 0;  // inked pixels the screen shows in no colour of the window: something lies over them
  int shownTop = -1;
};

// The printed glyphs of the window with the focus, open, as the displayed
// frame shows them: those drawn into its picture since it was last
// composed, each once (the last drawn at a place). False when no window
// with the focus is open.
bool SeeFocusedGlyphs(const ScreenHarness& h, std::vector<GlyphSight>* out) {
  out->clear();
  const ListWindow* w = nullptr;
  for (const GameObject& o : ObjectPool) {
    const ListWindow* v = ObjectView<ListWindow>(&o);
    const bool window = o.kind == KIND_LIST_WINDOW || o.kind == KIND_OWNED_WINDOW;
    if (window && v->windowId == focusWindow && v->step == 2 && v->frameSprite) w = v;
  }
  if (!w) return false;
  const int body = WINDOW_SPRITE_BASE + w->windowId;
  const SpriteRectEntry& r = SpriteRect[body];
  const int page = gSpriteTpageIndex[body] & (TPAGE_COLUMNS - 1);
  const int pageX = 64 * (page % 16), pageY = 256 * (page / 16);
  SpriteDrawFields* f = Drawn(w->frameSprite);
  const int x0 = f->corners[0], y0 = f->corners[1];
  // The colour rows of the body and of the cursor strip, which shows the
  // highlighted line of the same picture.
  auto row = [](int palette, int sprite) {
    const u16 clut = static_cast<u16>(palette ? gPaletteCluts[palette] : gSpriteCluts[sprite]);
    return gVram + (clut >> 6) * 1024 + (clut & 0x3F) * 16;
  };
  const u16* rows[2] = {row(f->palette, body), nullptr};
  if (w->cursorSprite) rows[1] = row(Drawn(w->cursorSprite)->palette, WINDOW_SPRITE_BASE);
  // The last compose of its picture: a box's, or a preset window's as it
  // opens.
  size_t composed = 0;
  const std::vector<ScreenHarness::Call>& calls = h.calls();
  const std::string composer =
      (w->kind == KIND_OWNED_WINDOW ? "OpenTextBox(" : "OpenWindow(") + std::to_string(w->windowId) + ",";
  for (size_t i = 0; i < calls.size(); ++i)
    if (calls[i].text.rfind(composer, 0) == 0) composed = i + 1;
  std::map<std::pair<int, int>, DrawnGlyph> latest;
  for (const DrawnGlyph& g : gDrawnGlyphs)
    if (g.callsBefore >= composed) latest[{g.vx, g.vy}] = g;
  const RECT& d = gDispEnv.disp;
  for (const auto& [place, g] : latest) {
    const int i0 = (g.vx - pageX) * 4 - r.u, j0 = g.vy - pageY - r.v;
    if (i0 < 0 || j0 < 0 || i0 + 4 * g.words > r.w || j0 + g.lines > r.h) continue;
    GlyphSight s{g, x0 + i0, y0 + j0};
    for (int j = 0; j < g.lines; ++j)
      for (int i = 0; i < 4 * g.words; ++i) {
        const int v = gVram[(g.vy + j) * 1024 + g.vx + i / 4] >> (4 * (i % 4)) & 15;
        const bool ink = g.wide ? v >= 1 && v <= 8 : v == 4 || v == 7 || v == 8;
        const int sx = s.sx + i, sy = s.sy + j;
        if (!ink || sx < 0 || sx >= d.w || sy < 0 || sy >= d.h) continue;
        const u16 shown = gVram[(d.y + sy) * 1024 + d.x + sx] & 0x7FFF;
        const u16* through = nullptr;  // the colour row that shows it; none when something covers it
        for (const u16* c : rows)
          if (c && (c[v] & 0x7FFF) == shown) through = c;
        if (!through) {
          ++s.covered;
          continue;
        }
        const bool seen = Brightness(shown) > Brightness(through[0] & 0x7FFF);
        const int band = j * 3 / g.lines;
        ++s.inked[band];
        if (!seen) ++s.unseen[band];
        if (seen && s.shownTop < 0) s.shownTop = sy;
      }
    out->push_back(s);
  }
  return true;
}

// Texel (u, v) of the 4-bit page in column `page` of video memory.
int PageTexel(int page, int u, int v) {
  page &= TPAGE_COLUMNS - 1;
  return gVram[(256 * (page / 16) + v) * 1024 + 64 * (page % 16) + u / 4] >> (4 * (u % 4)) & 15;
}

// The 16 colours a drawn sprite takes: its own row, or the one it names.
const u16* SpriteColours(const SpriteDrawFields* d) {
  const u16 clut = static_cast<u16>(d->palette != 0 ? gPaletteCluts[d->palette] : gSpriteCluts[d->spriteId]);
  return gVram + (clut >> 6) * 1024 + (clut & 0x3F) * 16;
}

class Campaign;
Campaign* gLoadingCampaign = nullptr;
void (*gLoadingScreenBefore)() = nullptr;
void CheckedLoadingScreen();

class Campaign {
 public:
  Campaign(ScreenHarness& h, std::string road, std::string saveFile)
      : h_(h), road_(std::move(road)), saveFile_(std::move(saveFile)) {
    gDrawnGlyphs.clear();
    gGlyphHarness = &h_;
    gKromGlyphObserver = NoteKromGlyph;
    gFontGlyphObserver = NoteFontGlyph;
    gLoadingCampaign = this;
    gLoadingScreenBefore = gRunLoadingScreen;
    gRunLoadingScreen = CheckedLoadingScreen;
  }
  ~Campaign() {
    gKromGlyphObserver = nullptr;
    gFontGlyphObserver = nullptr;
    gGlyphHarness = nullptr;
    gRunLoadingScreen = gLoadingScreenBefore;
    gLoadingCampaign = nullptr;
  }
  Campaign(const Campaign&) = delete;
  Campaign& operator=(const Campaign&) = delete;

  // Runs the script; each failed line adds a failure naming it, and a line
  // that cannot go on (a wait that timed out, a line not understood) ends it.
  void Run(const std::string& path) {
    std::ifstream in(path);
    ASSERT_TRUE(in) << "cannot read " << path;
    struct Line {
      int number;
      std::string text;
    };
    std::vector<Line> lines;
    std::string text;
    for (int n = 1; std::getline(in, text); ++n) {
      if (const auto hash = text.find('#'); hash != std::string::npos) text.resize(hash);
      std::istringstream words(text);
      std::string first;
      if (!(words >> first)) continue;
      if (first.back() == ':') {
        // "NAME:" or "NAME,NAME,...:", the roads the line belongs to.
        std::istringstream roads(first.substr(0, first.size() - 1));
        bool ours = false;
        for (std::string r; std::getline(roads, r, ',');) ours |= r == road_;
        if (!ours) continue;
        text = text.substr(text.find(':') + 1);
      }
      lines.push_back({n, text});
    }
    const std::string file = path.substr(path.rfind('/') + 1);
    // Open loops: the line after "loop" and the rounds left.
    struct Loop {
      size_t body;
      long roundsLeft;
      long rounds;  // the rounds it may take
      std::string value;
      long until;
      bool once = false;  // an "if" block: its lines run once, or not at all
    };
    std::vector<Loop> loops;
    for (size_t pc = 0; pc < lines.size(); ++pc) {
      std::istringstream words(lines[pc].text);
      std::string command;
      words >> command;
      where_ = file + ":" + std::to_string(lines[pc].number) + " (" + road_ + ")";
      if (command == "loop") {
        Loop l{pc + 1, 0, 0, "", 0};
        if (!(words >> l.roundsLeft >> l.value >> l.until)) {
          ADD_FAILURE() << where_ << ": expected loop ROUNDS VALUE N";
          return;
        }
        l.rounds = l.roundsLeft;
        loops.push_back(l);
        if (Value(l.value) == l.until) SkipLoop(lines, &pc, &loops);
        continue;
      }
      if (command == "if") {
        std::string value, op;
        long n = 0;
        if (!(words >> value >> op >> n)) {
          ADD_FAILURE() << where_ << ": expected if VALUE OP N";
          return;
        }
        loops.push_back({pc + 1, 1, 1, value, n, true});
        if (!Holds(Value(value), op, n)) SkipLoop(lines, &pc, &loops);
        continue;
      }
      if (command == "end") {
        if (loops.empty()) {
          ADD_FAILURE() << where_ << ": end without loop";
          return;
        }
        Loop& l = loops.back();
        if (l.once || Value(l.value) == l.until) {
          if (!l.once) NoteWait("loop", l.value, l.until, l.rounds, l.rounds - l.roundsLeft + 1);
          loops.pop_back();
        } else if (--l.roundsLeft <= 0) {
          ADD_FAILURE() << where_ << ": " << l.value << " is " << Value(l.value) << ", not " << l.until
                        << ", after the loop's " << l.rounds << " rounds (road frame " << h_.frame() << ")";
          return;
        } else {
          pc = l.body - 1;
        }
        continue;
      }
      if (command == "stop") return;  // the rest is another road's
      if (!Do(command, words)) return;
    }
  }

  // The road's log so far: standard error, captured while the road plays
  // (Play starts the capture); EndLog ends the capture and gives it all.
  const std::string& Log() const {
    log_ += testing::internal::GetCapturedStderr();
    testing::internal::CaptureStderr();
    return log_;
  }
  std::string EndLog() { return log_ += testing::internal::GetCapturedStderr(); }

  // The messages the speech check has seen.
  std::size_t SpokenCount() const { return spoken_.size(); }
  // The texts printed or typed on the road that showed a message number
  // ("644:0" stands for a message the disc lacks), a line each.
  std::string Numbered() const {
    std::string out;
    for (const std::string& t : numbered_) out += t + "\n";
    return out;
  }

  // The loading screen draws while a disc file loads, all its frames from
  // the cells its sprites (picture, word, the mark's two frames) read as it
  // starts: each must hold the demo's picture for that sprite, whatever the
  // screens before it wrote into video memory (a picture, a movie) and
  // whichever file loads (the interface pages too). Each sprite's fault is
  // named once, with the file.
  void CheckLoadingCells() {
    for (const int sprite : ksdisc::DemoLoadingSprites()) {
      const ksdisc::DemoCellPicture want = ksdisc::DemoLoadingPicture(sprite);
      const SpriteRectEntry& r = SpriteRect[sprite];
      int wrong = 0;
      for (int y = 0; y < want.h; ++y)
        for (int x = 0; x < want.w; ++x)
          wrong += PageTexel(gSpriteTpageIndex[sprite], r.u + x, r.v + y) !=
                   want.inks[static_cast<std::size_t>(y * want.w + x)];
      if (wrong && loadingFaults_.insert(sprite).second)
        ADD_FAILURE() << where_ << ": the loading screen (disc file " << gReadJob.file << ", road frame "
                      << h_.frame() << ") shows sprite " << sprite << " from a cell " << wrong << " of whose "
                      << want.w * want.h << " texels are not its picture";
    }
  }

 private:
  // Past the "end" of the innermost loop, which is left.
  template <typename Lines, typename Loops>
  static void SkipLoop(const Lines& lines, size_t* pc, Loops* loops) {
    int depth = 0;
    for (++*pc; *pc < lines.size(); ++*pc) {
      std::istringstream words(lines[*pc].text);
      std::string command;
      words >> command;
      if (command == "loop" || command == "if") ++depth;
      if (command == "end" && depth-- == 0) break;
    }
    loops->pop_back();
  }

  static bool Holds(long v, const std::string& op, long n) {
    return op == "==" ? v == n : op == "!=" ? v != n : op == ">=" ? v >= n : op == ">" ? v > n : op == "<" ? v < n
                                                                                                       : false;
  }

  static u32 Buttons(const std::string& names) {
    u32 bits = 0;
    std::istringstream in(names);
    std::string name;
    while (std::getline(in, name, '+'))
      for (const Button& b : kButtons)
        if (name == b.name) bits |= b.bits;
    return bits;
  }

  long Value(const std::string& what) const {
    if (what == "primary") return static_cast<long>(gState.primary);
    if (what == "map") return gState.mapNum;
    if (what == "scene") return gState.scene;
    if (what == "winner") return static_cast<long>(gState.outcome);
    if (what == "gold") return gState.gold;
    if (what == "focus") return focusWindow;
    if (what == "turn") return gState.turnNumber;
    if (what == "town") return gState.townIndex;
    if (what == "travel") return gState.destinationScene;  // the travel map's scene
    if (what == "secondary") return static_cast<long>(gState.secondary);
    if (what == "overlay") return PC_MenuIsOpen();
    if (what == "overlaypage") return PC_MenuPage();
    if (what == "overlayrow") return PC_MenuCursorRow();
    // The open overlay asks whether to quit, "NO" highlighted; and its
    // question warns that unsaved progress is lost.
    if (what == "quitasks")
      return PC_MenuIsOpen() && PC_MenuPage() == MENU_PAGE_CONFIRM &&
             std::strcmp(PC_MenuConfirmText(), "QUIT THE GAME?") == 0 &&
             std::strcmp(PC_MenuConfirmOption(PC_MenuConfirmCursor()), "NO") == 0;
    if (what == "quitwarns") return Value("quitasks") && *PC_MenuConfirmDetail() != '\0' && PC_MenuConfirmDetailIsWarning();
    // The last picture file loaded (-1 before any).
    if (what == "picture") {
      const std::vector<std::string> loads = h_.CallsNamed("LoadImageFile");
      return loads.empty() ? -1 : std::atol(loads.back().c_str() + std::strlen("LoadImageFile("));
    }
    // Sound commands of one word issued so far: "sounded:0x0366".
    if (what.compare(0, 8, "sounded:") == 0) {
      const std::string call = "IssueSoundCommand(" + std::to_string(std::strtol(what.c_str() + 8, nullptr, 0)) + ")";
      const std::vector<std::string> calls = h_.CallsNamed("IssueSoundCommand");
      return std::count(calls.begin(), calls.end(), call);
    }
    if (what.compare(0, 6, "equip:") == 0) {  // member M's equipment, "equip:M", as its three bytes
      const long m = std::atol(what.c_str() + 6);
      if (m < 0 || m >= ROSTER_RECORDS) return -1;
      const u8* e = PartyRoster[m].equipment;
      return e[0] * 65536L + e[1] * 256L + e[2];
    }
    // A window's item row shows an item's name, "ITEM" and its number, in
    // the edition's letters (not the other edition's codes read as its own).
    if (what.compare(0, 9, "itemname:") == 0) {
      const std::string row = DemoGlyphRowText(std::atoi(what.c_str() + 9));
      const size_t at = row.find("ITEM");
      return at != std::string::npos && at + 4 < row.size() && std::isdigit(static_cast<unsigned char>(row[at + 4]));
    }
    if (what.compare(0, 8, "spawned:") == 0) {  // objects of one kind seen appearing so far
      const long kind = std::atol(what.c_str() + 8);
      const std::vector<u16> kinds = h_.SpawnedKinds();
      return std::count(kinds.begin(), kinds.end(), kind);
    }
    if (what.compare(0, 5, "live:") == 0) {  // live objects of one kind
      const long kind = std::atol(what.c_str() + 5);
      return std::count_if(std::begin(ObjectPool), std::end(ObjectPool),
                           [kind](const GameObject& o) { return o.kind == kind; });
    }
    // The unit of party member M on the battle map: "level:M", "hp:M" (its
    // hit points as shown), "mp:M", "type:M" (its unit type, the member's
    // class); -1 when M has no unit there.
    for (const char* field : {"level:", "hp:", "mp:", "type:"}) {
      const size_t n = std::strlen(field);
      if (what.compare(0, n, field) != 0) continue;
      const long m = std::atol(what.c_str() + n);
      for (int id = 1; id < BATTLE_UNIT_COUNT; ++id) {
        const BattleUnit& u = gBattleUnits[id];
        if (u.id == 0 || u.side != 1 || u.characterId != m) continue;
        return field[0] == 'l' ? u.level : field[0] == 'h' ? u.shownStats[0] : field[0] == 'm' ? u.mp : u.unitType;
      }
      return -1;
    }
    // Hands that hold item I: the party's units on the map in a battle, the
    // roster's members elsewhere.
    if (what.compare(0, 8, "carries:") == 0) {
      const long item = std::atol(what.c_str() + 8);
      long n = 0;
      if (InStoryBattle()) {
        for (const BattleUnit& u : gBattleUnits)
          if (u.id && u.side == 1) n += (u.carriedItems[0] == item) + (u.carriedItems[1] == item);
      } else {
        for (const PartyMember& m : PartyRoster) n += (m.carriedItems[0] == item) + (m.carriedItems[1] == item);
      }
      return n;
    }
    if (what == "battle") return InStoryBattle() ? 1 : 0;
    // The player's turn in a battle, or no battle any more.
    if (what == "ready") return !InStoryBattle() || Value("free");
    // The player's turn, or the battle decided.
    if (what == "settled") return gState.outcome != 0 || Value("free");
    if (what == "phase") return enemyPhase ? 1 : 0;
    // The map keys are the player's: no screen, event or phase holds them.
    if (what == "free") return !gInputLocked && !battleEventBusy && !uiBusy && !enemyPhase;
    if (what == "cursor") return mapCursorZ * 100 + mapCursorX;
    if (what == "side1" || what == "side2") {
      const int side = what == "side1" ? 1 : 2;
      long n = 0;
      for (int id = 1; id < BATTLE_UNIT_COUNT; ++id) n += gBattleUnits[id].id != 0 && gBattleUnits[id].side == side;
      return n;
    }
    // The card's save file: its used story slots as bits 0..2 and the
    // in-battle save as bit 3, and the gold of the first used story slot (-1
    // without a file or a used slot).
    if (what == "saved" || what == "savedgold") {
      std::ifstream f(saveFile_, std::ios::binary);
      std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
      const size_t dir = static_cast<size_t>(SAVE_HEADER_SIZE + DIRECTORY_OFFSET);
      if (bytes.size() < dir + sizeof(SaveDirectory)) return -1;
      SaveDirectory d;
      std::memcpy(&d, bytes.data() + dir, sizeof d);
      long mask = 0;
      for (int k = 0; k < STORY_SLOTS; ++k) mask |= d.slotUsed[k] ? 1L << k : 0;
      if (what == "saved") return mask | (d.inBattle ? 1L << STORY_SLOTS : 0);
      for (int k = 0; k < STORY_SLOTS; ++k) {
        const size_t at = static_cast<size_t>(SAVE_HEADER_SIZE + SlotOffset(k) + SB_GOLD);
        if (!(mask >> k & 1) || bytes.size() < at + 4) continue;
        s32 gold;
        std::memcpy(&gold, bytes.data() + at, sizeof gold);
        return gold;
      }
      return -1;
    }
    // The card's save file is whole: each used slot's caption the one its
    // own block makes (savetest::CaptionFaults); the faults, each printed.
    if (what == "cardfaults") {
      const std::string faults = savetest::CaptionFaults(kstest::FileExists(saveFile_) ? kstest::ReadFile(saveFile_) : "");
      if (!faults.empty()) std::fprintf(stderr, "[campaign] %s the card: %s", where_.c_str(), faults.c_str());
      return std::count(faults.begin(), faults.end(), '\n');
    }
    if (what == "staleslots") return StaleSlots();
    // The open save screen's result: 2 saved, 1 nothing saved, 0 not yet;
    // -1 without one.
    if (what == "saveresult") {
      for (GameObject& o : ObjectPool)
        if (o.kind == KIND_SAVE_SCREEN || o.kind == KIND_BATTLE_SAVE || o.kind == KIND_SAVE_PROMPT)
          return ObjectView<SaveScreenObject>(&o)->result;
      return -1;
    }
    // The gold of story slot K (1..3, as the screens number them) in the
    // card's save file; -1 when it is unused or fails its check.
    if (what.compare(0, 9, "slotgold:") == 0) {
      const long k = std::atol(what.c_str() + 9) - 1;
      const std::string file = kstest::FileExists(saveFile_) ? kstest::ReadFile(saveFile_) : "";
      const auto* bytes = reinterpret_cast<const u8*>(file.data());
      const std::size_t dir = savetest::At(DIRECTORY_OFFSET);
      if (k < 0 || k >= STORY_SLOTS || file.size() < savetest::At(SlotOffset(STORY_SLOTS)) ||
          !bytes[dir + offsetof(SaveDirectory, slotUsed) + static_cast<std::size_t>(k)])
        return -1;
      const u8* block = bytes + savetest::At(SlotOffset(static_cast<int>(k)));
      if (!CheckWordMatches(block, STORY_BLOCK_BYTES)) return -1;
      s32 gold;
      std::memcpy(&gold, block + SB_GOLD, sizeof gold);
      return gold;
    }
    // The overlay's status line says the restore was made.
    if (what == "restored") return std::strcmp(PC_MenuStatusText(), "RESTORE COMPLETE") == 0;
    // Texts seen so far (printed lines and messages typed into text
    // windows, on every screen), and those of them that showed a message
    // number.
    if (what == "screentexts") return static_cast<long>(screenTexts_);
    if (what == "numbered") {
      for (const std::string& t : numbered_) std::fprintf(stderr, "[campaign] %s shows a message number: %s\n", where_.c_str(), t.c_str());
      return static_cast<long>(numbered_.size());
    }
    // Disc loads refused so far on the road, each named on standard error.
    if (what == "refused") {
      const std::vector<std::string> refused = DiscRefusals(Log());
      for (const std::string& r : refused) std::fprintf(stderr, "[campaign] %s refused: %s\n", where_.c_str(), r.c_str());
      return static_cast<long>(refused.size());
    }
    if (what.compare(0, 7, "texels:") == 0) return SpriteTexels(what.substr(7));
    if (what == "arrows") return ArrowPixels();
    if (what == "terrainframe") return TerrainFrameFaults();
    if (what == "targetface") return TargetFacePixels();
    if (what == "glyphs" || what == "faintink" || what == "glyphtops" || what == "coveredink")
      return FocusedGlyphs(what);
    if (what == "experience") {
      long sum = 0;
      for (const PartyMember& m : PartyRoster)
        if (m.present) sum += static_cast<long>(m.experience.digits[6]) << 16 | m.experience.digits[7];
      return sum;
    }
    ADD_FAILURE() << where_ << ": unknown value " << what;
    return -1;
  }

  // The pictures of sprites A..B ("texels:A-B", or one, "texels:A") as
  // video memory holds them: the 4-bit texels each one's rectangle reads
  // in its page, folded into one number (FNV-1a, 31 bits), which changes
  // when anything overwrites a texel of them.
  static long SpriteTexels(const std::string& ids) {
    const long first = std::atol(ids.c_str());
    const size_t dash = ids.find('-');
    const long last = dash == std::string::npos ? first : std::atol(ids.c_str() + dash + 1);
    u32 h = 2166136261u;
    for (long id = std::max(0L, first); id <= last && id < SPRITE_ID_COUNT; ++id) {
      const SpriteRectEntry& r = SpriteRect[id];
      const int page = gSpriteTpageIndex[id] & (TPAGE_COLUMNS - 1);
      const int pageX = 64 * (page % 16), pageY = 256 * (page / 16);
      for (int j = 0; j <= r.h; ++j)
        for (int i = 0; i <= r.w; ++i) {
          const int u = (r.u + i) & 255, v = (r.v + j) & 255;
          h = (h ^ (gVram[(pageY + v) * 1024 + pageX + u / 4] >> (4 * (u % 4)) & 15)) * 16777619u;
        }
    }
    return static_cast<long>(h & 0x7FFFFFFF);
  }

  // The save or load screen's list of slots as last composed (window 61)
  // against the card's save file: its first three lines that do not show
  // what the card's directory holds for that slot (its caption, or the
  // blank one for an unused slot), as the printer is given it; each
  // printed. -1 before any list was composed, or without a whole directory.
  long StaleSlots() const {
    const std::string file = kstest::FileExists(saveFile_) ? kstest::ReadFile(saveFile_) : "";
    const std::size_t at = savetest::At(DIRECTORY_OFFSET);
    if (file.size() < at + DIRECTORY_BYTES ||
        !CheckWordMatches(reinterpret_cast<const u8*>(file.data()) + at, DIRECTORY_BYTES))
      return -1;
    SaveDirectory d;
    std::memcpy(&d, file.data() + at, sizeof d);
    const auto& calls = h_.calls();
    std::size_t composed = calls.size();
    for (std::size_t i = 0; i < calls.size(); ++i)
      if (calls[i].text.rfind("OpenTextBox(61,", 0) == 0) composed = i;
    if (composed == calls.size()) return -1;
    std::vector<std::string> lines;
    for (std::size_t i = composed + 1; i < calls.size() && lines.size() < STORY_SLOTS; ++i) {
      const std::string& c = calls[i].text;
      if (c.rfind("OpenTextBox(", 0) == 0) break;
      if (c.rfind("PrintWindowText(", 0) != 0 && c.rfind("PrintWindowSjisText(", 0) != 0) continue;
      const size_t open = c.find('"'), close = c.rfind('"');
      if (open != std::string::npos && close > open) lines.push_back(c.substr(open + 1, close - open - 1));
    }
    long stale = 0;
    for (int k = 0; k < STORY_SLOTS; ++k) {
      const std::string caption(d.captions[k], strnlen(d.captions[k], CAPTION_SIZE));
      const std::string shown = FormatSlotCaption(d.slotUsed[k] ? caption.c_str() : kBlankCaption);
      if (k < static_cast<int>(lines.size()) && lines[static_cast<std::size_t>(k)] == shown) continue;
      ++stale;
      const std::string said = "the list shows slot " + std::to_string(k + 1) + " as \"" +
                               (k < static_cast<int>(lines.size()) ? lines[static_cast<std::size_t>(k)] : "") +
                               "\", the card holds \"" + shown + "\"";
      if (staleSaid_.insert(said).second) std::fprintf(stderr, "[campaign] %s %s\n", where_.c_str(), said.c_str());
    }
    return stale;
  }

  // The status view's paging arrows as the screen shows them: the pixels of
  // the displayed frame, in each of the two places the arrows wobble over
  // (status_screens.cpp, RunStatusChooser), that show one of the colours
  // 1..15 of the arrow sprite's (65) colour table, as video memory holds
  // it (black left out); the fewer of the two places' counts.
  static long ArrowPixels() {
    constexpr int kArrowSprite = 65;
    const u16 clut = static_cast<u16>(gSpriteCluts[kArrowSprite]);
    const u16* colours = gVram + (clut >> 6) * 1024 + (clut & 0x3F) * 16;
    const RECT& d = gDispEnv.disp;
    long fewest = -1;
    for (const int left : {7, 287}) {
      long n = 0;
      for (int y = 123; y < 150; ++y)
        for (int x = left; x < left + 27; ++x) {
          const u16 pixel = gVram[(d.y + y) * 1024 + d.x + x] & 0x7FFF;
          n += pixel != 0 && std::any_of(colours + 1, colours + 16, [pixel](u16 c) { return (c & 0x7FFF) == pixel; });
        }
      fewest = fewest < 0 ? n : std::min(fewest, n);
    }
    return fewest;
  }

  // The target's face box (the mirrored window face) as video memory holds
  // its picture: the texels of the face's cell whose colour in the face's
  // colour table is not the see-through one; 0 for an empty or see-through
  // face, or one whose picture no sprite slot the boxes search holds (the
  // box then shows whatever slot 0 holds), -1 while no target face is shown.
  long TargetFacePixels() const {
    for (GameObject& o : ObjectPool) {
      if (o.kind != KIND_WINDOW_FACE || ObjectView<WindowFace>(&o)->side != 1) continue;
      const WindowFace* face = ObjectView<WindowFace>(&o);
      GameObject* sprite = face->sprite;
      if (!sprite) return -1;
      const u16* slots = gState.spriteSlots;
      if (face->portraitId <= 0 ||
          std::find(slots, slots + WINDOW_PORTRAIT_SLOTS, static_cast<u16>(face->portraitId)) == slots + WINDOW_PORTRAIT_SLOTS) {
        std::fprintf(stderr, "[campaign] %s: the target's face, picture %d, is in no sprite slot\n", where_.c_str(),
                     face->portraitId);
        return 0;
      }
      const SpriteDrawFields* d = Drawn(sprite);
      if (d->spriteId < 0 || d->spriteId >= SPRITE_ID_COUNT || d->palette < 0 || d->palette >= PALETTE_CLUT_COUNT)
        return 0;
      const u16* colours = SpriteColours(d);
      const SpriteRectEntry& r = SpriteRect[d->spriteId];
      long n = 0;
      for (int j = 0; j < r.h; ++j)
        for (int i = 0; i < r.w; ++i) n += colours[PageTexel(gSpriteTpageIndex[d->spriteId], r.u + i, r.v + j)] != 0;
      return n;
    }
    return -1;
  }

  // The battle's terrain label as video memory holds its picture: a whole
  // frame shows one piece all along its top edge and one all along its
  // bottom edge, so every cell between the corners matches the edge's first
  // one, line for line. The count of those that do not, each named; -1
  // while no label window is open or opening.
  long TerrainFrameFaults() const {
    const bool open = std::any_of(std::begin(ObjectPool), std::end(ObjectPool), [](GameObject& o) {
      return o.kind == KIND_OWNED_WINDOW && ObjectView<ListWindow>(&o)->windowId == TERRAIN_LABEL_WINDOW;
    });
    if (!open) return -1;
    const int sprite = WINDOW_SPRITE_BASE + TERRAIN_LABEL_WINDOW;
    const SpriteRectEntry& r = SpriteRect[sprite];
    const int page = gSpriteTpageIndex[sprite] & (TPAGE_COLUMNS - 1);
    const int pageX = 64 * (page % 16), pageY = 256 * (page / 16);
    auto texel = [&](int i, int j) {
      const int u = r.u + i;
      return gVram[(pageY + r.v + j) * 1024 + pageX + u / 4] >> (4 * (u % 4)) & 15;
    };
    const int cells = r.w / 8, rows = r.h / 9;
    if (cells < 4 || rows < 2) return -1;
    long faults = 0;
    for (const int row : {0, rows - 1})
      for (int c = 2; c < cells - 1; ++c) {
        bool alike = true;
        for (int j = 9 * row; j < 9 * row + 9; ++j)
          for (int i = 0; i < 8; ++i) alike = alike && texel(8 * c + i, j) == texel(8 + i, j);
        if (alike) continue;
        ++faults;
        std::fprintf(stderr, "[campaign] %s: the terrain label's %s edge: cell %d is not drawn as cell 1\n",
                     where_.c_str(), row == 0 ? "top" : "bottom", c);
      }
    return faults;
  }

  // The focused window's printed glyphs on the screen (SeeFocusedGlyphs):
  // "glyphs", how many; "faintink", their inked pixels the screen shows no
  // brighter than the window's background, each glyph's bands named;
  // "coveredink", their inked pixels something drawn over the window hides,
  // each glyph named;
  // "glyphtops", the lines of two-byte characters whose characters' seen
  // ink starts on different screen rows, each named. -1 without an open
  // window with the focus.
  long FocusedGlyphs(const std::string& what) const {
    std::vector<GlyphSight> sights;
    if (!SeeFocusedGlyphs(h_, &sights)) return -1;
    if (what == "glyphs") return static_cast<long>(sights.size());
    long n = 0;
    if (what == "coveredink") {
      for (const GlyphSight& s : sights)
        if (s.covered) {
          n += s.covered;
          std::fprintf(stderr, "[campaign] %s: glyph 0x%04X at (%d, %d): %d inked pixels covered\n", where_.c_str(),
                       s.glyph.code, s.sx, s.sy, s.covered);
        }
      return n;
    }
    if (what == "faintink") {
      for (const GlyphSight& s : sights)
        for (int band = 0; band < 3; ++band) {
          if (!s.unseen[band]) continue;
          n += s.unseen[band];
          const int rows = s.glyph.lines;
          std::fprintf(stderr,
                       "[campaign] %s: glyph 0x%04X at (%d, %d), rows %d-%d: %d of its %d inked pixels unseen\n",
                       where_.c_str(), s.glyph.code, s.sx, s.sy, band * rows / 3, (band + 1) * rows / 3 - 1,
                       s.unseen[band], s.inked[band]);
        }
      return n;
    }
    std::map<int, std::vector<const GlyphSight*>> lines;  // by the line they were drawn on
    for (const GlyphSight& s : sights)
      if (s.glyph.wide) lines[s.glyph.vy].push_back(&s);
    for (const auto& [vy, line] : lines) {
      std::string tops;
      bool apart = false;
      for (const GlyphSight* s : line) {
        char top[32];
        std::snprintf(top, sizeof top, " 0x%04X from %d", s->glyph.code, s->shownTop);
        tops += top;
        apart |= s->shownTop != line.front()->shownTop;
      }
      if (!apart) continue;
      ++n;
      std::fprintf(stderr, "[campaign] %s: the glyphs drawn on line %d start on different screen rows:%s\n",
                   where_.c_str(), vy, tops.c_str());
    }
    return n;
  }

  // Runs a frame; with `reading`, circle is pressed every other frame while
  // a text window is open, as a player reading on.
  void Frame(bool reading) {
    if (reading && TextWindowOpen() && (h_.frame() & 1) == 0) h_.Press(PAD_CIRCLE);
    const u32 before = gState.primary;
    h_.RunFrames(1);
    SeedBattlePhase();
    ReadPrintedTexts();
    CheckSpeech();
    CheckWindowPlaces();
    CheckFaces();
    // KS_CAMPAIGN_SHOT_KIND=K: a picture 60 frames after an object of kind K
    // first shows.
    if (const char* k = getenv("KS_CAMPAIGN_SHOT_KIND"); k && shotKindFrames_ >= 0) {
      if (shotKindFrames_ > 0 || Value(std::string("live:") + k) > 0) ++shotKindFrames_;
      if (shotKindFrames_ == 60) {
        std::istringstream name(std::string("kind") + k);
        Do("shot", name);
        shotKindFrames_ = -1;
      }
    }
    for (ShotWatch& w : watches_) {
      if (!getenv("KS_CAMPAIGN_SHOTS")) break;
      if (w.frames < 0 && Value(w.value) == w.n) w.frames = 0;
      if (w.frames >= 0 && w.frames++ == w.delay) {
        std::istringstream name(w.name);
        Do("shot", name);
      }
    }
    if (getenv("KS_CAMPAIGN_TRACE") && gState.primary != before)
      std::fprintf(stderr, "[campaign] frame %d: primary %u -> %u (map %d, scene %d)\n", h_.frame(), before,
                   gState.primary, gState.mapNum, gState.scene);
  }

  // Every window at rest over a demo picture (and the travel map's marker)
  // lies within a place the demo's window check knows for that picture's
  // screen: the check's places are where the game puts its windows, so the
  // lettering it keeps clear of them is clear on the screen.
  void CheckWindowPlaces() {
    const auto& calls = h_.calls();
    if (windowCallsSeen_ > calls.size()) windowCallsSeen_ = 0;  // the harness cleared its record
    std::vector<ksdisc::ScreenRect> shown;
    for (; windowCallsSeen_ < calls.size(); ++windowCallsSeen_) {
      const std::string& c = calls[windowCallsSeen_].text;
      int a[5];
      if (std::sscanf(c.c_str(), "LoadImageFile(%d", &a[0]) == 1) picture_ = a[0];
      // A battle's map covers the picture shown before it (the dojo's, before
      // its trial): the battle's windows, still open in the frame its end
      // goes back to that screen's state, stand over no picture.
      if (c.rfind("SpawnBattleObjects(", 0) == 0) picture_ = -1;
      if (std::sscanf(c.c_str(), "DrawDestinationMarker(%d,%d,%d,%d,%d", &a[0], &a[1], &a[2], &a[3], &a[4]) == 5)
        shown.push_back({a[1], a[2], a[3] - a[1] + 1, a[4] - a[2] + 1});
    }
    const ksdisc::DemoScreen* screen = nullptr;
    for (const ksdisc::DemoScreen& s : screens_)
      if (picture_ >= s.firstPicture && picture_ <= s.lastPicture &&
          std::find(s.states.begin(), s.states.end(), static_cast<int>(gState.primary)) != s.states.end())
        screen = &s;
    if (!screen) return;
    for (const GameObject& o : ObjectPool) {
      if (o.kind != KIND_LIST_WINDOW && o.kind != KIND_OWNED_WINDOW) continue;
      const ListWindow* w = ObjectView<ListWindow>(const_cast<GameObject*>(&o));
      // At rest: its glide moves it no further.
      const bool resting = w->step == 2 && GlideStep(w->x, w->targetX) == w->x && GlideStep(w->y, w->targetY) == w->y;
      if (resting) shown.push_back({w->x - w->halfWidth, w->y - w->halfHeight, 2 * w->halfWidth, 2 * w->halfHeight});
    }
    for (const ksdisc::ScreenRect& r : shown) {
      if (!ksdisc::Overlaps(r, {0, 0, 320, 240})) continue;
      const bool known = std::any_of(screen->windows.begin(), screen->windows.end(), [&](const ksdisc::ScreenWindow& k) {
        return (k.picture == 0 || k.picture == picture_) && r.x >= k.rect.x && r.y >= k.rect.y &&
               r.x + r.w <= k.rect.x + k.rect.w && r.y + r.h <= k.rect.y + k.rect.h;
      });
      const std::string place = std::to_string(picture_) + " " + std::to_string(r.x) + "," + std::to_string(r.y) +
                                " " + std::to_string(r.w) + "x" + std::to_string(r.h);
      if (!known && strayPlaces_.insert(place).second)
        ADD_FAILURE() << where_ << ": a window at rest over picture " << picture_ << " (" << screen->name << ") at ("
                      << r.x << ", " << r.y << ") " << r.w << " x " << r.h
                      << " stands where the demo's window check knows none";
    }
  }

  // Every face shown is whole: the face boxes' (kind 8), the speech boxes'
  // (413), the portraits beside a list (447, 448) and at their fixed place
  // (575). Each texel of its cell, as video memory holds it while the face
  // is shown, is opaque through the colours it is drawn with, the edges
  // too (what other pictures' writes leave of it); a mouth or eyes overlay
  // shown over a speech box's face adds nothing but see-through texels and
  // the face's darkest ink (the demo's mouths and shut eyes), whichever
  // overlay cells the box's slot reads. Each fault is named once a face,
  // with the face's picture. (The screen's own pixels over a face are
  // left to the face boxes' test: fades, flashes and the units' markers
  // pass over faces on the roads.)
  void CheckFaces() {
    struct Shown {
      const char* what;
      int picture;
      GameObject* face;
      GameObject* overlays[2];
    };
    std::vector<Shown> shown;
    auto live = [](GameObject* o) { return o && o->kind == KIND_SPRITE_OBJECT && !Drawn(o)->hidden; };
    for (GameObject& o : ObjectPool) {
      if (o.kind == KIND_WINDOW_FACE && ObjectView<WindowFace>(&o)->step != 0) {
        const WindowFace* f = ObjectView<WindowFace>(&o);
        shown.push_back({"a face box's face", f->portraitId, f->sprite, {}});
      } else if (o.kind == KIND_PORTRAIT && ObjectView<Portrait>(&o)->step == 1) {
        Portrait* p = ObjectView<Portrait>(&o);
        const int slot = static_cast<u8>(p->portraitId);
        shown.push_back({"a speech box's face", slot < LOADED_SLOT_COUNT ? gState.spriteSlots[slot] : -1, p->face,
                         {p->mouth, p->eyes}});
      } else if ((o.kind == KIND_WINDOW_PORTRAIT || o.kind == KIND_WINDOW_PORTRAIT_B) && gState.selectedMember != 0 &&
                 ObjectView<WindowPortrait>(&o)->step == 1) {
        shown.push_back({"a list's portrait", gState.selectedMember, ObjectView<WindowPortrait>(&o)->sprite, {}});
      } else if (o.kind == KIND_FIXED_PORTRAIT && ObjectView<FixedPortrait>(&o)->step == 2) {
        const FixedPortrait* f = ObjectView<FixedPortrait>(&o);
        shown.push_back({"the fixed portrait", f->portraitId, f->sprite, {}});
      }
    }
    for (const Shown& f : shown) {
      if (!live(f.face)) continue;
      const SpriteDrawFields* d = Drawn(f.face);
      const u16* colours = SpriteColours(d);
      const SpriteRectEntry& r = SpriteRect[d->spriteId];
      const std::string name = std::string(f.what) + " (picture " + std::to_string(f.picture) + ")";
      // Its cell: the face's texels.
      for (int v = 0; v <= r.h; ++v)
        for (int u = 0; u <= r.w; ++u) {
          const int ink = PageTexel(gSpriteTpageIndex[d->spriteId], r.u + u, r.v + v);
          if (colours[ink] == 0)
            NoteFace(name, "texel", "its cell's texel (" + std::to_string(u) + ", " + std::to_string(v) + ") takes ink " +
                     std::to_string(ink) + ", which its colour row leaves see-through");
        }
      for (GameObject* overlay : f.overlays) {
        if (!live(overlay)) continue;
        const SpriteDrawFields* m = Drawn(overlay);
        const SpriteRectEntry& c = SpriteRect[m->spriteId];
        for (int v = 0; v <= c.h; ++v)
          for (int u = 0; u <= c.w; ++u) {
            const int ink = PageTexel(gSpriteTpageIndex[m->spriteId], c.u + u, c.v + v);
            if (ink != ksdisc::kDemoFaceOverlayInk && SpriteColours(m)[ink] != 0)
              NoteFace(name, "overlay", "its overlay, sprite " + std::to_string(m->spriteId) + ", covers it with ink " +
                       std::to_string(ink) + " at (" + std::to_string(u) + ", " + std::to_string(v) + ")");
          }
      }
    }
  }

  // A face's fault, each kind named once a face on the road.
  void NoteFace(const std::string& face, const char* kind, const std::string& detail) {
    if (!faceFaults_.insert(face + kind).second) return;
    ADD_FAILURE() << where_ << " (road frame " << h_.frame() << "): " << face << ": " << detail;
  }

  // No speech line is cut: every message a text window opens on the road
  // fits the window's columns as the edition prints it (names put in, codes
  // left out; the demo disc's own check, asked of what the game shows), and
  // no window ever counts a character past its last column.
  void CheckSpeech() {
    for (GameObject& o : ObjectPool) {
      if (o.kind != KIND_TEXT_WINDOW) continue;
      const TextWindow* w = ObjectView<TextWindow>(&o);
      if (w->step == 0) continue;  // not set up before its first frame
      EXPECT_LE(w->column, w->maxColumns) << where_ << ": message " << w->messageNumber << " is cut";
      const std::string text = MessageText(w->messageNumber);
      if (!spoken_.insert(std::to_string(w->messageNumber) + "\n" + text).second) continue;
      const std::vector<std::string> files = h_.CallsNamed("LoadMessageFile");
      const std::string name = (files.empty() ? std::string("no message file") : files.back()) + ", message " +
                               std::to_string(w->messageNumber);
      EXPECT_EQ(ksdisc::CheckDemoText({name, ksdisc::DemoBox::kSpeech, text}, kJapanese ? 2 : 1), "") << where_;
    }
  }

  // The texts printed in the last frame and the messages text windows type,
  // on every screen of the road, each counted once.
  void ReadPrintedTexts() {
    const auto& calls = h_.calls();
    if (callsSeen_ > calls.size()) callsSeen_ = 0;  // the harness cleared its record
    std::vector<std::string> texts;
    for (; callsSeen_ < calls.size(); ++callsSeen_) {
      const std::string& c = calls[callsSeen_].text;
      if (c.rfind("PrintWindowText(", 0) != 0 && c.rfind("PrintWindowSjisText(", 0) != 0) continue;
      const size_t open = c.find('"'), close = c.rfind('"');
      if (open != std::string::npos && close > open) texts.push_back(Substituted(c.substr(open + 1, close - open - 1)));
    }
    for (const GameObject& o : ObjectPool) {
      if (o.kind != KIND_TEXT_WINDOW) continue;
      const int message = ObjectView<TextWindow>(const_cast<GameObject*>(&o))->messageNumber;
      const char* text = MessageText(message);
      if (text && typedMessages_.insert(std::to_string(gState.primary) + ":" + text).second) texts.push_back(Substituted(text));
    }
    for (const std::string& t : texts) {
      ++screenTexts_;
      if (ksdisc::ShowsMessageNumber(t)) numbered_.push_back(t);
    }
  }

  bool Do(const std::string& command, std::istringstream& words) {
    std::string a, b;
    long n = 0, limit = 0;
    if (command == "frames" && words >> n) {
      for (long i = 0; i < n; ++i) Frame(false);
      return true;
    }
    if (command == "press" && words >> a) {
      h_.Press(Buttons(a));
      Frame(false);
      return true;
    }
    // Through the pad's own reading, as keys of the keyboard: held for one
    // frame, then let go for one (what the options overlay hears).
    if (command == "pad" && words >> a) {
      std::vector<SDL_Scancode> keys;
      std::istringstream names(a);
      while (std::getline(names, b, '+'))
        for (const Button& k : kButtons)
          if (b == k.name) keys.push_back(k.key);
      for (SDL_Scancode k : keys) kstest::SetKey(k, true);
      Frame(false);
      for (SDL_Scancode k : keys) kstest::SetKey(k, false);
      Frame(false);
      return true;
    }
    // The Escape key's press as the window's event pump hands it on, then a
    // frame.
    if (command == "escape") {
      gOverlayOnEscape();
      Frame(false);
      return true;
    }
    std::string buttons;
    if (command == "tap" && !(words >> buttons)) buttons = "?";
    if ((command == "until" || command == "read" || command == "tap") && words >> a >> n >> limit) {
      const int start = h_.frame();
      for (long i = 0; i < limit; ++i) {
        if (command == "tap" && i % 8 == 0) h_.Press(Buttons(buttons));
        Frame(command == "read");
        if (Value(a) == n) {
          NoteWait(command, a, n, limit, i + 1);
          return true;
        }
      }
      ADD_FAILURE() << where_ << ": " << a << " is " << Value(a) << ", not " << n << ", after waiting "
                    << h_.frame() - start << " frames, the wait's limit (road frames " << start << " to "
                    << h_.frame() << "; primary " << gState.primary << ", focus " << focusWindow
                    << ", input locked " << gInputLocked << ", busy " << uiBusy << ", event "
                    << int(battleEventBusy) << "; live kinds " << LiveKinds() << ")";
      return false;
    }
    // "battleseed N": from here on, each phase of a story battle (each
    // turn's player phase and enemy phase), each command started in it and
    // what follows each line spoken in it start the random sequence from
    // N, so frames gained or lost before (a longer line, a wait that took
    // longer, a later press) leave the battle's course as it was.
    if (command == "battleseed" && words >> n) {
      battleSeed_ = n;
      return true;
    }
    if (command == "print") {
      while (words >> a) {
        if (a == "map") {  // row by row: units by side, walls, the move range's tiles
          const u8* range = RangeLayer(MOVE_LAYER_ID);
          for (int r = MapBounds.minRow; r <= MapBounds.maxRow; ++r) {
            std::string line;
            for (int c = MapBounds.minColumn; c <= MapBounds.maxColumn; ++c) {
              const u8* unit = gTileUnitMap + r * 130 + c * 2;
              const u8 terrain = gTileHeightMap[r * 130 + c * 2 + 1];
              const u8 step = range ? *LayerCell(range, r, c) : 0;
              line += unit[0] ? static_cast<char>('0' + unit[1] % 10)
                      : terrain == TERRAIN_BOUNDARY || terrain == TERRAIN_OBSTACLE ? '#'
                      : step && step != GRID_FRAME ? '+'
                                                   : '.';
            }
            std::fprintf(stderr, "[campaign] %s row %2d %s\n", where_.c_str(), r, line.c_str());
          }
          continue;
        }
        if (a != "units") {
          std::fprintf(stderr, "[campaign] %s %s = %ld\n", where_.c_str(), a.c_str(), Value(a));
          continue;
        }
        for (const UnitView& u : ViewUnits())
          std::fprintf(stderr, "[campaign] %s %s\n", where_.c_str(), Describe(u).c_str());
      }
      return true;
    }
    if (command == "keep" && words >> a) {
      kept_[a] = Value(a);
      return true;
    }
    // "expect VALUE grew" or "changed": against the value kept by "keep VALUE".
    if (command == "expect" && words >> a >> b && (b == "grew" || b == "changed")) {
      const long v = Value(a), was = kept_[a];
      EXPECT_TRUE(b == "grew" ? v > was : v != was) << where_ << ": " << a << " is " << v << ", kept " << was;
      return true;
    }
    // "expect VALUE OP GOLD": against the gold kept by "keep gold"; "OP
    // KEPT": against the value kept by "keep VALUE".
    std::string against;
    if (command == "expect" && words >> against) {
      n = against == "GOLD" ? kept_["gold"] : against == "KEPT" ? kept_[a] : std::atol(against.c_str());
      const long v = Value(a);
      EXPECT_TRUE(Holds(v, b, n)) << where_ << ": " << a << " is " << v << ", expected " << b << " " << n;
      return true;
    }
    // "shotat VALUE N FRAMES NAME": a picture FRAMES frames after VALUE
    // first is N, taken while the lines after it run (it adds no frame and
    // no press, so the road plays as without it).
    if (command == "shotat" && words >> a >> n >> limit >> b) {
      watches_.push_back({a, n, limit, b});
      return true;
    }
    // A picture of the displayed screen, when KS_CAMPAIGN_SHOTS names a folder.
    if (command == "shot" && words >> a) {
      if (const char* dir = getenv("KS_CAMPAIGN_SHOTS")) {
        const RECT& d = gDispEnv.disp;
        const std::string path = std::string(dir) + "/" + (kJapanese ? "jp-" : "us-") + a + ".ppm";
        PC_WritePpm15(path.c_str(), gVram + d.y * 1024 + d.x, 1024, d.w, d.h);
      }
      return true;
    }
    if (command == "rest" && words >> a >> b) {
      const Resting now = Measure();
      if (a == "mark") {
        marks_[b] = now;
        return true;
      }
      const auto mark = marks_.find(b);
      if (mark == marks_.end()) {
        ADD_FAILURE() << where_ << ": no mark " << b;
        return false;
      }
      const Resting& was = mark->second;
      EXPECT_EQ(now.objects, was.objects) << where_ << ": live objects against mark " << b << "; kinds now "
                                          << now.kinds << ", marked " << was.kinds;
      EXPECT_EQ(now.windows, was.windows) << where_ << ": open windows against mark " << b;
      if (a == "checkall") EXPECT_EQ(now.quads, was.quads) << where_ << ": quads of the frame against mark " << b;
      return true;
    }
    // "units mark|check NAME": every unit on the map (side, character,
    // level, hit and magic points, tile), marked or compared with the mark.
    if (command == "units" && words >> a >> b) {
      if (a == "mark") {
        units_[b] = ViewUnits();
        return true;
      }
      const auto mark = units_.find(b);
      if (mark == units_.end()) {
        ADD_FAILURE() << where_ << ": no units marked " << b;
        return false;
      }
      const std::vector<UnitView> now = ViewUnits();
      std::string was, is;
      for (const UnitView& u : mark->second) was += "\n  " + Describe(u);
      for (const UnitView& u : now) is += "\n  " + Describe(u);
      EXPECT_TRUE(now == mark->second) << where_ << ": units against mark " << b << ", now:" << is << "\nmarked:" << was;
      return true;
    }
    ADD_FAILURE() << where_ << ": cannot read the line";
    return false;
  }

  // At the end of the frame a story battle's phase began (its turn number
  // or enemyPhase changed), a command started (actionDone became 0) or a
  // line spoken in it closed: the random sequence from the battle seed.
  void SeedBattlePhase() {
    const long phase = InStoryBattle() ? gState.turnNumber * 2L + (enemyPhase ? 1 : 0) : -1;
    const bool speaking = TextWindowOpen();
    const bool lineRead = spoke_ && !speaking;
    const bool commandStarted = actionDone == 0 && lastAction_ != 0;
    if (battleSeed_ >= 0 && phase >= 0 && (phase != battlePhase_ || lineRead || commandStarted))
      PC_SetRandSeed(static_cast<u32>(battleSeed_));
    battlePhase_ = phase;
    spoke_ = speaking;
    lastAction_ = actionDone;
  }

  // KS_CAMPAIGN_WAITS=FILE: a line per wait that ended, appended to FILE,
  // "WHERE COMMAND VALUE N LIMIT FRAMES": the frames it needed (for a loop
  // the rounds), for setting the limits from shifted runs.
  void NoteWait(const std::string& command, const std::string& value, long n, long limit, long frames) const {
    const char* path = getenv("KS_CAMPAIGN_WAITS");
    if (!path) return;
    if (FILE* f = std::fopen(path, "a")) {
      std::fprintf(f, "%s %s %s %ld %ld %ld\n", where_.c_str(), command.c_str(), value.c_str(), n, limit, frames);
      std::fclose(f);
    }
  }

  ScreenHarness& h_;
  std::string road_;
  std::string saveFile_;
  std::string where_;
  std::map<std::string, Resting> marks_;
  std::map<std::string, std::vector<UnitView>> units_;
  std::map<std::string, long> kept_;
  struct ShotWatch {
    std::string value;
    long n;
    long delay;
    std::string name;
    long frames = -1;  // frames since VALUE was first N; -1 before
  };
  std::vector<ShotWatch> watches_;
  int shotKindFrames_ = 0;
  const std::vector<ksdisc::DemoScreen> screens_ = ksdisc::DemoScreens(kJapanese ? 2 : 1);
  long picture_ = -1;  // the last picture file loaded
  size_t windowCallsSeen_ = 0;
  std::set<std::string> strayPlaces_;  // each named once
  long battleSeed_ = -1;   // -1: no seed, the random sequence as the road leaves it
  long battlePhase_ = -1;  // turn x 2 + enemyPhase of the story battle under way
  bool spoke_ = false;     // a text window was open at the end of the last frame
  s32 lastAction_ = -1;    // actionDone at the end of the last frame
  size_t callsSeen_ = 0;
  mutable std::string log_;  // the road's log taken so far
  std::set<std::string> typedMessages_;
  size_t screenTexts_ = 0;
  std::vector<std::string> numbered_;
  std::set<std::string> spoken_;  // the messages checked, by number and text
  mutable std::set<std::string> staleSaid_;  // the stale list lines named so far, each once
  std::set<int> loadingFaults_;   // the loading sprites named
  std::set<std::string> faceFaults_;
};

void CheckedLoadingScreen() {
  if (gLoadingCampaign) gLoadingCampaign->CheckLoadingCells();
  gLoadingScreenBefore();
}

std::string ScriptPath(const char* name = "demo_campaign.script") {
  if (const char* s = getenv("KS_CAMPAIGN_SCRIPT")) return s;
  return kstest::SourceDir() + "/tests/logic/flow/" + name;
}

// The deployment's own saves folder, made at once: the boot keeps a "saves"
// folder of the working folder when the deployment has none, and other
// screen tests of this folder leave one there.
struct CampaignSaveFolder : savetest::SaveFolder {
  CampaignSaveFolder() { std::filesystem::create_directories(dir()); }
};

// The lines of a log that warn of the demo's own data: a sprite sheet's
// block that ends short of the sheet, a scene file whose scripts are not
// its cast's.
std::string DemoDataWarnings(const std::string& log) {
  std::istringstream in(log);
  std::string out;
  for (std::string line; std::getline(in, line);)
    if ((line.rfind("[decoder] ", 0) == 0 && line.find(" short of the sheet") != std::string::npos) ||
        (line.rfind("[scene] ", 0) == 0 && line.find(" actor scripts for a cast of ") != std::string::npos))
      out += line + "\n";
  return out;
}

class DemoCampaign : public ::testing::Test {
 protected:
  // Plays a road of a script from the boot, its log kept (and then given
  // to standard error): no text on the way shows a message number, the
  // log has no warning about the demo's data and no disc load refused, and
  // the texel sweep names no quad. Answers the messages the speech check
  // saw.
  std::size_t Play(const std::string& road, const std::string& script) {
    testing::internal::CaptureStderr();
    h.Reset();
    h.Enter(10);  // the opening movies, as the boot leaves them
    Campaign c(h, road, folder.file());
    TexelSweep sweep(ksdisc::DemoTexelLedger(kJapanese ? 2 : 1));
    // KS_TEXEL_SWEEP=0 leaves the sweep off, to measure what it costs.
    const char* sweepSwitch = getenv("KS_TEXEL_SWEEP");
    const bool sweeping = !sweepSwitch || std::strcmp(sweepSwitch, "0") != 0;
    if (sweeping) sweep.Start();
    c.Run(script);
    sweep.Stop();
    const std::string log = c.EndLog();
    std::fputs(log.c_str(), stderr);
    EXPECT_EQ(c.Numbered(), "") << "texts of the road that show a message number";
    EXPECT_EQ(DemoDataWarnings(log), "") << "the log warns of the demo's data";
    // Every file a road's screens ask for is on the demo disc.
    EXPECT_EQ(DiscRefusals(log), std::vector<std::string>{}) << "disc loads refused on the road";
    // Every textured quad of the road reads only texels the demo paints for
    // its drawer (tests/logic/flow/texel_sweep.h).
    std::string named;
    for (const std::string& fault : sweep.Faults()) named += fault + "\n";
    EXPECT_EQ(named, "") << "the texel sweep named " << sweep.Faults().size() << " faults of "
                         << sweep.FaultyDrawers() << " drawers on " << sweep.FaultyScreens() << " screens ("
                         << sweep.Reads() << " quads, " << sweep.DistinctReads() << " distinct)";
    return c.SpokenCount();
  }

  CampaignSaveFolder folder;  // before the harness: the boot resolves the save folder
  // The movies carry a few frames each, enough to be skipped or to end.
  ScreenHarness h{kJapanese ? ksdisc::Release::Japan : ksdisc::Release::Usa, 8};
};

// The won road: on map 10 the party heals, casts, strikes the leader and
// ends each turn until the leader falls; on to map 12, whose guards it
// strikes from their sides as they come, and the travel map of scene 13.
TEST_F(DemoCampaign, PlaysTheWonRoadThroughThePadFromTheTitle) {
  EXPECT_GE(Play("won", ScriptPath()), 20u)
      << "the speech check saw the road's messages";
}

// The lost road: the hero, whose fall loses map 10, meets the enemy leader
// alone; he saves the battle from the system menu on turn 4 and falls; the
// defeat's choice loads the in-battle save from the card and the battle
// comes back as saved; its turn ends, he falls again, and the choice starts
// the map again, as it was on its first turn.
class DemoDefeat : public DemoCampaign {};

TEST_F(DemoDefeat, PlaysTheLostRoadThroughThePadFromTheTitle) { Play("lost", ScriptPath()); }

class DemoFinale : public DemoCampaign {};

// The finale from the save file the demo ships: its late save (chapter 6,
// the travel map of scene 74) loaded from the title, the travel map's last
// place, the last scene and battle (won by the party), the last movies, the
// ending pictures, and the options overlay's return to the title.
TEST_F(DemoFinale, PlaysFromTheShippedLateSaveToTheEndingAndBackToTheTitle) {
  const std::vector<u8> shipped = DemoSaveFileBytes();
  kstest::WriteFile(folder.file(), std::string(shipped.begin(), shipped.end()));
  Play("won", ScriptPath("demo_finale.script"));
}

// A restore of a save backup from the options overlay while a save or load
// screen is open, through the pad, from the demo's late save loaded at the
// title (demo_restore.script, a road a row): the screen shows the restored
// card's captions once the overlay closes, and the save made after it keeps
// every caption over its own game. The roads: the late save backed up
// (square) and saved into slot 1, then the save screen again, where the
// backup is restored (RESTORE ONLY, or BACK UP THEN RESTORE) and the game
// saved into slot 3; the load screen instead, where the restored card's
// first slot is loaded; and the in-battle save loaded from that screen,
// whose battle saves after the restore.
class DemoRestore : public DemoCampaign, public ::testing::WithParamInterface<const char*> {};

TEST_P(DemoRestore, ARestoreUnderAnOpenSaveOrLoadScreenLeavesEveryCaptionOverItsGame) {
  const std::vector<u8> shipped = DemoSaveFileBytes();
  kstest::WriteFile(folder.file(), std::string(shipped.begin(), shipped.end()));
  Play(GetParam(), ScriptPath("demo_restore.script"));
}

// The suite's name expanded first (the edition's), as the macro pastes it.
#define KS_INSTANTIATE_ROADS(suite, ...) INSTANTIATE_TEST_SUITE_P(Roads, suite, __VA_ARGS__)
KS_INSTANTIATE_ROADS(DemoRestore, ::testing::Values("only", "backup", "load", "battle"),
                     [](const ::testing::TestParamInfo<const char*>& road) { return std::string(road.param); });

class DemoTrial : public DemoCampaign {};

// The dojo's trial from the save file the demo ships: its first save (town
// 1, the leader carrying trial item 70) loaded from the title, the dojo's
// trial offer taken, the battle on map 0 (Escape's question, answered NO,
// the chest's check item, the guard felled) and the way back through the
// dojo, which takes the trial item back, to the town.
TEST_F(DemoTrial, PlaysTheDojosTrialFromTheShippedSaveAndBackToTheTown) {
  const std::vector<u8> shipped = DemoSaveFileBytes();
  kstest::WriteFile(folder.file(), std::string(shipped.begin(), shipped.end()));
  Play("won", ScriptPath("demo_trial.script"));
}

}  // namespace
}  // namespace KS_EDITION_NS
