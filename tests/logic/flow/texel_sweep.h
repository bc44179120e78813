// The texel sweep: every textured quad a demo road draws, held to the demo's
// texel ledger (tools/discbuilder/demo_texel_ledger.h). Installed as the
// texel watch (host/gpu/texel_watch.h) for a road, it takes each quad the
// ordering-table walk draws with its tag (the sprite, the picture, the
// unit's frame), its texture page, colour row and texel rectangle, and
// names, with the screen (state and map):
// - a quad that reads texels outside the cells painted for its drawer:
//   another sprite's cell, a cell painted for nothing (the stage's own art),
//   or a place the demo paints nothing into;
// - a cell whose texels in video memory are not those the demo paints there
//   (another picture loaded over it);
// - a picture's see-through ground that the quad's colour row and blend
//   show (a ring on an opaque square);
// - a quad no drawer tagged.
// A quad's verdict is worked out once for each distinct tag, page, colour
// row and rectangle; a cell's texels are compared once for each change of
// its page.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "base/edition.h"
#include "host/gpu/texel_watch.h"
#include "tools/discbuilder/demo_texel_ledger.h"

namespace KS_EDITION_NS {

class TexelSweep {
 public:
  explicit TexelSweep(std::vector<ksdisc::TexelCell> ledger);
  ~TexelSweep();
  TexelSweep(const TexelSweep&) = delete;
  TexelSweep& operator=(const TexelSweep&) = delete;

  // Installs the sweep as the texel watch; Stop (or the end of the sweep)
  // takes it away.
  void Start();
  void Stop();
  // Judges one quad, as the watch hands it over.
  void Read(u32 tag, const TexelRead& read);

  // The faults, a line each ("state 30, map 10: sprite 67 reads ..."), each
  // distinct one once, in the order met.
  const std::vector<std::string>& Faults() const { return faults_; }
  // The drawers (sprites, pictures, frames, untagged quads) and the screens
  // the faults name.
  std::size_t FaultyDrawers() const { return faultyDrawers_.size(); }
  std::size_t FaultyScreens() const { return faultyScreens_.size(); }
  // Quads judged, and the distinct ones among them.
  long Reads() const { return reads_; }
  std::size_t DistinctReads() const { return verdicts_.size(); }

 private:
  struct Key {
    u32 tag;
    u16 tpage, clut;
    s32 u0, v0, u1, v1, semi;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const;
  };
  // What a distinct quad reads: its drawer's name, the fault of its
  // rectangle (empty when its own cells cover it), and its own cells with
  // texels, and the first of those whose ground its rectangle holds.
  struct Verdict {
    std::string drawer;
    std::string fault;
    std::vector<std::size_t> cells;
    std::size_t groundCell = ~std::size_t{0};  // the first of them whose ground it reads, if any
    u32 vramWrites = ~0u;  // the writes into video memory when its cells and ground were last judged
    u32 clutWrites = ~0u;  // the colour row's page writes when the ground was last judged
    std::string groundFault;
    // The screen and the faults' count when its faults were last named:
    // met again on that screen with nothing found since, nothing is named.
    u64 notedScreen = ~u64{0};
    u32 notedFinds = 0;
  };
  // The last quads met, by their key's hash: most of a frame's quads are
  // found here without a look into the verdicts.
  struct Recent {
    Key key;
    Verdict* verdict = nullptr;
  };
  static constexpr std::size_t kRecent = 1024;

  Verdict Judge(const Key& k) const;
  void Rejudge(Verdict& verdict, const TexelRead& read);
  void Note(const std::string& drawer, const std::string& fault);
  // What the comparison of a cell's texels with video memory finds (empty:
  // they are the demo's), made again only when its page has changed.
  const std::string& CellContentFault(std::size_t cell);

  std::vector<ksdisc::TexelCell> ledger_;
  std::unordered_map<Key, Verdict, KeyHash> verdicts_;  // its values stay where they are
  std::vector<Recent> recent_ = std::vector<Recent>(kRecent);
  u32 finds_ = 0;  // the cells' and grounds' faults found so far
  std::vector<u32> cellWrites_;        // each cell's page writes when its texels were last compared
  std::vector<std::string> cellFault_;  // and what the comparison found
  std::vector<std::string> faults_;
  std::set<std::string> named_;
  std::set<std::string> faultyDrawers_, faultyScreens_;
  long reads_ = 0;
  bool started_ = false;
};

// The screen a fault is named with: "state S, map M".
std::string SweepScreen();

}  // namespace KS_EDITION_NS
