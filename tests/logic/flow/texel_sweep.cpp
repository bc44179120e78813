/*
 * Checks every texel read a drawer makes against a ledger of texel cells: which cells belong to
 * that drawer, whether they cover the quad's texels, whether video memory still holds what the
 * ledger says was painted there, and whether a cell's see-through ground ink shows as a visible
 * colour. Start hooks Read into the texel watch, and Stop unhooks it. Read judges each distinct
 * read once, keeps that verdict, and rechecks its cells and ground colour only after video memory
 * has been written. Faults become lines prefixed with the current state and map, and each distinct
 * line is kept once.
 */
#include "tests/logic/flow/texel_sweep.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "host/gpu/libgpu.h"
#include "logic/core/draw_tags.h"
#include "logic/core/game_state.h"

namespace KS_EDITION_NS {

namespace {

// Only one sweep receives reads at a time; WatchRead drops reads while no sweep is started.
TexelSweep* gActiveSweep = nullptr;

void WatchRead(u32 tag, const TexelRead& read) {
  if (gActiveSweep) gActiveSweep->Read(tag, read);
}

// Bits 0..3 pick the page column and bit 4 the page row, so tpage 0x13 gives page 3 + 16 = 19.
int PageOf(u16 tpage) { return (tpage & 15) + 16 * (tpage >> 4 & 1); }
// Bits 7..8 give the depth; 0 means 4 bits, 1 means 8 bits, and both 2 and 3 are read as 16 bits.
int DepthOf(u16 tpage) {
  const int mode = tpage >> 7 & 3;
  return mode == 0 ? 4 : mode == 1 ? 8 : 16;
}

// A texel of video memory: page, depth and the texel's place in the page.
int VramTexel(int page, int depth, int u, int v) {
  const int x = page % 16 * 64, y = page / 16 * 256 + v;
  if (y < 0 || y >= kVramHeight) return -1;
  const int perWord = 16 / depth, wx = x + u / perWord;
  if (wx < 0 || wx >= kVramWidth) return -1;
  const u16 word = gVram[y * kVramWidth + wx];
  return depth == 16 ? word : word >> (depth * (u % perWord)) & ((1 << depth) - 1);
}

// Joins sorted ids, folding runs of three or more into a range: {1,2,3,5,7,8} gives "1..3, 5, 7,
// 8".
std::string Ids(const std::vector<int>& ids) {
  std::string out;
  for (std::size_t i = 0; i < ids.size();) {
    std::size_t j = i;
    while (j + 1 < ids.size() && ids[j + 1] == ids[j] + 1) ++j;
    if (!out.empty()) out += ", ";
    out += std::to_string(ids[i]);
    if (j > i) out += (j == i + 1 ? ", " : "..") + std::to_string(ids[j]);
    i = j + 1;
  }
  return out;
}

std::string DrawerName(u32 tag) {
  const u32 n = DrawTagNumber(tag);
  switch (DrawTagClassOf(tag)) {
    case 0: return "a quad no drawer tagged";
    case DRAW_TAG_SPRITE: return "sprite " + std::to_string(n);
    case DRAW_TAG_PICTURE: return std::string("the full-screen picture's ") + (n == 0 ? "left" : "right") + " part";
    // The low 8 bits of a unit-frame tag number are the frame and the bits above them are the
    // colour set.
    case DRAW_TAG_UNIT_FRAME:
      return "unit frame " + std::to_string(n & 0xFF) + " (colour set " + std::to_string(n >> 8) + ")";
    default: return "a quad of unknown tag " + std::to_string(tag);
  }
}

// A sprite tag owns a cell only if its number is among the cell's sprites; pictures and unit
// frames own every cell of their user.
bool Owns(const ksdisc::TexelCell& c, u32 tag) {
  switch (DrawTagClassOf(tag)) {
    case DRAW_TAG_SPRITE:
      return c.user == ksdisc::TexelUser::kSprite &&
             std::find(c.sprites.begin(), c.sprites.end(), static_cast<int>(DrawTagNumber(tag))) != c.sprites.end();
    case DRAW_TAG_PICTURE: return c.user == ksdisc::TexelUser::kPicture;
    case DRAW_TAG_UNIT_FRAME: return c.user == ksdisc::TexelUser::kUnitFrame;
    default: return false;
  }
}

std::string PageName(int page, int depth) {
  return "page " + std::to_string(page) + " (video memory (" + std::to_string(page % 16 * 64) + ", " +
         std::to_string(page / 16 * 256) + "), " + std::to_string(depth) + " bits a texel)";
}

std::string CellName(const ksdisc::TexelCell& c) {
  std::string who;
  switch (c.user) {
    case ksdisc::TexelUser::kSprite: who = c.sprites.empty() ? "no sprite" : "sprites " + Ids(c.sprites); break;
    case ksdisc::TexelUser::kPicture: who = "the full-screen pictures"; break;
    case ksdisc::TexelUser::kUnitFrame: who = "the units' frames"; break;
  }
  std::string out = c.what + " at (" + std::to_string(c.u) + ", " + std::to_string(c.v) + ") " +
                    std::to_string(c.w) + " x " + std::to_string(c.h) + ", for " + who;
  if (!c.filledBy.empty()) out += ", filled by " + c.filledBy;
  return out;
}

// A cell's place in video-memory words, to find cells of another depth
// under a quad's texels.
struct WordRect {
  int x0, y0, x1, y1;  // x1, y1 past the end
};
// Turns an inclusive texel rectangle into a half-open word rectangle. At 4 bits, texel u = 5 alone
// gives words x + 1 to x + 2. Cells of different depths can then be compared through the words
// they share.
WordRect Words(int page, int depth, int u0, int v0, int u1, int v1) {
  const int perWord = 16 / depth, x = page % 16 * 64, y = page / 16 * 256;
  return {x + u0 / perWord, y + v0, x + u1 / perWord + 1, y + v1 + 1};
}
// Overlap test for half-open rectangles; rectangles that only touch at an edge do not meet.
bool Meet(const WordRect& a, const WordRect& b) { return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1; }

}  // namespace

std::string SweepScreen() {
  return "state " + std::to_string(gState.primary) + ", map " + std::to_string(gState.mapNum);
}

// Packs tag, tpage and clut into one word, and the four corners as bytes plus the semi bit into
// another, then mixes the two. Only the low 8 bits of each corner reach the hash, though equality
// in the cache still compares whole keys.
std::size_t TexelSweep::KeyHash::operator()(const Key& k) const {
  const u64 a = static_cast<u64>(k.tag) << 32 | static_cast<u32>(k.tpage) << 16 | k.clut;
  const u64 b = static_cast<u64>(static_cast<u8>(k.u0) | static_cast<u8>(k.v0) << 8 | static_cast<u8>(k.u1) << 16 |
                                 static_cast<u32>(static_cast<u8>(k.v1)) << 24)
                    << 1 |
                static_cast<u64>(k.semi & 1);
  return static_cast<std::size_t>((a * 0x9E3779B97F4A7C15ull ^ b) * 0xC2B2AE3D27D4EB4Full >> 17);
}

// Every cell's write stamp starts at ~0u, so its first content check compares it with video
// memory.
TexelSweep::TexelSweep(std::vector<ksdisc::TexelCell> ledger)
    : ledger_(std::move(ledger)), cellWrites_(ledger_.size(), ~0u), cellFault_(ledger_.size()) {}

TexelSweep::~TexelSweep() { Stop(); }

// A later Start takes the hook from any sweep started before it.
void TexelSweep::Start() {
  gActiveSweep = this;
  gTexelWatch = WatchRead;
  started_ = true;
}

// The globals are cleared only while this sweep still holds them, so stopping an older sweep
// leaves a newer one hooked.
void TexelSweep::Stop() {
  if (!started_) return;
  started_ = false;
  if (gActiveSweep == this) {
    gActiveSweep = nullptr;
    gTexelWatch = nullptr;
  }
}

// Computed once per distinct key. It lists the drawer's own cells under the quad, finds the first
// texel they leave uncovered, and names every ledger cell whose words lie under that texel.
TexelSweep::Verdict TexelSweep::Judge(const Key& k) const {
  Verdict out;
  out.drawer = DrawerName(k.tag);
  const int page = PageOf(k.tpage), depth = DepthOf(k.tpage);
  const std::string texels = "texels (" + std::to_string(k.u0) + ", " + std::to_string(k.v0) + ")-(" +
                             std::to_string(k.u1) + ", " + std::to_string(k.v1) + ") of " + PageName(page, depth);
  // Untagged quads and unknown tag classes get a fault straight away and no cells, so later checks
  // have nothing to recheck for them.
  if (DrawTagClassOf(k.tag) == 0 || DrawTagClassOf(k.tag) > DRAW_TAG_UNIT_FRAME) {
    out.fault = "reads " + texels + ": the sweep cannot say whose they should be";
    return out;
  }
  // Its own cells: of its page and depth, painted for it, under its texels.
  std::vector<std::size_t> own;
  for (std::size_t i = 0; i < ledger_.size(); ++i) {
    const ksdisc::TexelCell& c = ledger_[i];
    if (c.page != page || c.depth != depth || !Owns(c, k.tag)) continue;
    // The quad's corners are inclusive and a cell's far edges exclusive; this drops cells that lie
    // wholly beside, above or below the quad.
    if (c.u > k.u1 || c.u + c.w <= k.u0 || c.v > k.v1 || c.v + c.h <= k.v0) continue;
    own.push_back(i);
  }
  // Row by row, its texels must lie within its own cells.
  int missU = -1, missV = -1;
  // Each row starts at u0 and jumps past every own cell holding u until no cell holds it. With
  // cells [0,8) and [8,16), u goes 0 to 8 to 16, past u1 = 15, so the row is covered. Scanning
  // stops at the first row with a gap.
  for (int v = k.v0; v <= k.v1 && missU < 0; ++v) {
    int u = k.u0;
    for (bool moved = true; moved && u <= k.u1;) {
      moved = false;
      for (std::size_t i : own) {
        const ksdisc::TexelCell& c = ledger_[i];
        if (v >= c.v && v < c.v + c.h && u >= c.u && u < c.u + c.w) {
          u = c.u + c.w;
          moved = true;
        }
      }
    }
    if (u <= k.u1) missU = u, missV = v;
  }
  // Only cells with painted texels enter verdict.cells, which CellContentFault relies on when it
  // indexes texels. The first of these with its ground ink somewhere under the quad becomes the
  // ground cell; ground < 0 means the cell has none.
  for (std::size_t i : own) {
    const ksdisc::TexelCell& c = ledger_[i];
    if (c.texels.empty()) continue;
    bool ground = false;
    for (int v = std::max(k.v0, c.v); v <= std::min(k.v1, c.v + c.h - 1) && !ground && c.ground >= 0; ++v)
      for (int u = std::max(k.u0, c.u); u <= std::min(k.u1, c.u + c.w - 1) && !ground; ++u)
        ground = c.texels[static_cast<std::size_t>((v - c.v) * c.w + (u - c.u))] == c.ground;
    out.cells.push_back(i);
    if (ground && out.groundCell == ~std::size_t{0}) out.groundCell = i;
  }
  if (missU < 0) return out;
  // Whose texels it reads there: every cell of the ledger under that texel.
  const WordRect miss = Words(page, depth, missU, missV, missU, missV);
  std::string there;
  for (const ksdisc::TexelCell& c : ledger_) {
    if (!Meet(miss, Words(c.page, c.depth, c.u, c.v, c.u + c.w - 1, c.v + c.h - 1))) continue;
    there += there.empty() ? "" : "; ";
    there += CellName(c);
    if (c.page != page || c.depth != depth) there += " (" + PageName(c.page, c.depth) + ")";
  }
  out.fault = "reads " + texels + ", and texel (" + std::to_string(missU) + ", " + std::to_string(missV) +
              ") is not in a cell painted for it: " +
              (there.empty() ? std::string("the demo paints nothing there") : "there the ledger has " + there);
  return out;
}

// The line includes the screen, so one fault is kept again on each new state or map, but only once
// on each.
void TexelSweep::Note(const std::string& drawer, const std::string& fault) {
  const std::string screen = SweepScreen();
  const std::string line = screen + ": " + drawer + " " + fault;
  if (!named_.insert(line).second) return;
  faults_.push_back(line);
  faultyDrawers_.insert(drawer);
  faultyScreens_.insert(screen);
}

// Rechecked only when its page's write count has changed since the last check. Every texel that
// differs from video memory is counted and the first one is reported. The result is a reference to
// the cached string.
const std::string& TexelSweep::CellContentFault(std::size_t i) {
  const ksdisc::TexelCell& c = ledger_[i];
  const u32 writes = PC_VramPageWrites(c.page);
  if (cellWrites_[i] == writes) return cellFault_[i];
  cellWrites_[i] = writes;
  int differ = 0, firstU = 0, firstV = 0, painted = 0, is = 0;
  for (int v = 0; v < c.h; ++v)
    for (int u = 0; u < c.w; ++u) {
      const int want = c.texels[static_cast<std::size_t>(v * c.w + u)];
      const int got = VramTexel(c.page, c.depth, c.u + u, c.v + v);
      if (got == want) continue;
      if (differ++ == 0) firstU = c.u + u, firstV = c.v + v, painted = want, is = got;
    }
  const std::string was = cellFault_[i];
  cellFault_[i] = differ == 0 ? ""
                              : "reads " + CellName(c) + " of " + PageName(c.page, c.depth) +
                                    ", but video memory holds other texels there: " + std::to_string(differ) +
                                    " of " + std::to_string(c.w * c.h) + " differ (the first at (" +
                                    std::to_string(firstU) + ", " + std::to_string(firstV) + "): ink " +
                                    std::to_string(is) + " where the demo paints " + std::to_string(painted) + ")";
  // finds_ counts changes in any fault text, including a fault clearing, so Read notes its faults
  // again after any change.
  if (cellFault_[i] != was) ++finds_;
  return cellFault_[i];
}

// Read first looks in a small direct-mapped slot array, then in the full verdict map, judging the
// key only when it is new. The slot keeps a pointer to the stored verdict.
void TexelSweep::Read(u32 tag, const TexelRead& r) {
  ++reads_;
  const Key k{tag, r.tpage, r.clut, r.u0, r.v0, r.u1, r.v1, r.semi};
  Recent& recent = recent_[KeyHash{}(k) % kRecent];
  if (!recent.verdict || !(recent.key == k)) {
    auto it = verdicts_.find(k);
    if (it == verdicts_.end()) it = verdicts_.emplace(k, Judge(k)).first;
    recent = {k, &it->second};
  }
  Verdict& verdict = *recent.verdict;
  // Its cells' texels and its ground judged afresh where their pages
  // changed (after any write at all since its last judging); its faults
  // named unless named on this screen already.
  const u32 writes = PC_VramWrites();
  // Any video-memory write since this verdict was last checked triggers a recheck of its cells and
  // ground colour.
  if (verdict.vramWrites != writes) {
    verdict.vramWrites = writes;
    Rejudge(verdict, r);
  }
  const u64 screen = static_cast<u64>(gState.primary) << 32 | static_cast<u32>(gState.mapNum);
  // Returns early on the same screen when nothing new was found since this verdict last noted;
  // otherwise all its faults go to Note, which drops repeats.
  if (verdict.notedScreen == screen && verdict.notedFinds == finds_) return;
  verdict.notedScreen = screen;
  verdict.notedFinds = finds_;
  if (!verdict.fault.empty()) Note(verdict.drawer, verdict.fault);
  for (std::size_t cell : verdict.cells)
    if (!cellFault_[cell].empty()) Note(verdict.drawer, cellFault_[cell]);
  if (!verdict.groundFault.empty()) Note(verdict.drawer, verdict.groundFault);
}

// Rechecks every cell's contents, then the ground colour, which is rechecked only when the page
// holding the colour row has been written.
void TexelSweep::Rejudge(Verdict& verdict, const TexelRead& r) {
  for (std::size_t cell : verdict.cells) CellContentFault(cell);
  if (verdict.groundCell != ~std::size_t{0}) {
    // The ground's colour in the quad's colour row: a colour other than 0
    // shows, but for black drawn semi-transparent where the blend adds or
    // takes away light (modes 1..3), which leaves the screen as it was.
    const int clutX = (r.clut & 63) * 16, clutY = r.clut >> 6;
    const u32 writes = PC_VramPageWrites(clutX / 64 + 16 * (clutY / 256));
    if (verdict.clutWrites != writes) {
      verdict.clutWrites = writes;
      const ksdisc::TexelCell& c = ledger_[verdict.groundCell];
      const u16 colour = gVram[clutY * kVramWidth + clutX + c.ground];
      const int abr = r.tpage >> 5 & 3;
      // Colour 0 draws nothing. Black with bit 15 set, drawn semi-transparent with blend mode
      // 1..3, also leaves the screen unchanged. Any other colour makes the ground show.
      const bool unseen = colour == 0 || (r.semi && (colour & 0x8000) && (colour & 0x7FFF) == 0 && abr != 0);
      char hex[8];
      std::snprintf(hex, sizeof hex, "0x%04X", colour);
      const std::string was = verdict.groundFault;
      verdict.groundFault = unseen ? ""
                                   : "shows the see-through ground (ink " + std::to_string(c.ground) + ") of " +
                                         CellName(c) + " as colour " + hex + " of the colour row at video memory (" +
                                         std::to_string(clutX) + ", " + std::to_string(clutY) + "), drawn " +
                                         (r.semi ? "semi-transparent in mode " + std::to_string(abr) : "opaque");
      if (verdict.groundFault != was) ++finds_;
    }
  }
}

}  // namespace KS_EDITION_NS
