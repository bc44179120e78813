// Every kind of the kind table, started on a small battle fixture with the
// object pool at rest, on an empty tile, and with the pool nearly full: alone
// (the pool filled to F free slots as soon as the kind is in) and as its
// parent starts it (the kind's own children met by the pool filled to F free
// slots on the first frame a child runs), for F = 0, 1, 2, 4, 8.
//
// What each run must show:
//   - no fault and no hang (the sanitizers and the runner's time limit);
//   - after every frame, no live object keeps a pointer to the pool's spare
//     object: every spawn into a full pool rewrites it, so a record kept
//     there is another object's by the next frame;
//   - a kind that comes to rest unhindered (its objects all gone and the
//     frame drawing nothing) comes to rest under pressure too, once the
//     pressure is lifted at the end of its unhindered life: nothing is left
//     waiting for a child that never ran, nor orphaned for ever;
//   - a kind that carries the effect handshake (an effect, a relay or a
//     signal of any family: its unhindered run ends it and posts no unit
//     request) ends it under pressure too. A command (a run that posts a
//     unit request) is left out: it may rightly give up a cast it has no
//     room for.
// A kind that does not come to rest within its life cap, or whose unhindered
// run comes back to a state it has been in (the frame loop is
// deterministic: it would go round for ever), runs until something else
// ends it: it is held to the first two only, under pressure for a few dozen
// frames. A kind is not run at a pressure it cannot feel: when the
// unhindered run never held more than F objects of its own at once, no
// spawn of it can fail with F slots free. The two editions share the work
// between them (their effects are one source): each runs every kind
// unhindered and on an empty tile, and half of the ten pressure settings.
// A kind still going after the first 400 frames, neither at rest nor going
// round, is followed to the life cap by one edition only; if it comes to
// rest there, that edition runs all ten settings.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "logic/core/game_object.h"
#include "logic/effects/effect_common.h"
#include "logic/core/effect_handshake.h"
#include "logic/effects/gathering_orbs.h"
#include "logic/effects/lifted_units.h"
#include "logic/effects/light_bands.h"
#include "logic/effects/orb_drop.h"
#include "logic/effects/serpent.h"
#include "logic/flow/object_kind_views.h"
#include "logic/story/lift.h"
#include "tests/logic/effects/effect_test_scene.h"
#include "tests/support/test_support.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KS_SWEEP_DEATH_NOTE 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define KS_SWEEP_DEATH_NOTE 1
#endif
#ifdef KS_SWEEP_DEATH_NOTE
#include <sanitizer/common_interface_defs.h>
#endif

namespace KS_EDITION_NS {
namespace {

// A kind that has not come to rest unhindered within this many frames is
// taken for one that runs until something else ends it. The slowest kind
// that ends, the sinking ring piece (168) started without the speed its
// funnel gives it, is at rest on frame 2847; the cap leaves it an eighth
// to spare. Most kinds end or go round within the first 400 frames; past
// them only one edition goes on.
constexpr int kLifeCap = 3200;
constexpr int kSharedLife = 400;
constexpr int kRestGrace = 300;  // frames after its end for its pieces to go
constexpr int kEndlessFrames = 48;  // pressure runs of a kind that never ends
constexpr int kEmptyTileFrames = 16;  // enough for a kind to find no unit there

enum class Start { kAlone, kByParent };

struct Pressure {
  Start start;
  int freeSlots;
};
// The ten settings, with the edition that runs each.
struct SharedPressure {
  Pressure pressure;
  bool japanese;
};
constexpr SharedPressure kPressures[] = {
    {{Start::kAlone, 0}, false},    {{Start::kAlone, 1}, true},     {{Start::kAlone, 2}, false},
    {{Start::kAlone, 4}, true},     {{Start::kAlone, 8}, false},    {{Start::kByParent, 0}, true},
    {{Start::kByParent, 1}, false}, {{Start::kByParent, 2}, true},  {{Start::kByParent, 4}, false},
    {{Start::kByParent, 8}, true},
};

// The edition that follows a kind past the shared frames: the one with the
// cheaper half of the settings.
constexpr bool kFollowsLongLives = kJapanese;

struct Case {
  int kind = 0;
  Start start = Start::kAlone;
  int freeSlots = -1;  // -1: the pool as the fixture leaves it
  bool emptyTile = false;
  int frameLimit = 0;
  int releaseAt = 0;  // the frame after which the fillers go (0: never)
  int lifeCap = 0;    // unhindered: the frame after which a live kind is taken as endless
};

std::string Describe(const Case& c) {
  std::string s = "kind " + std::to_string(c.kind);
  if (c.emptyTile) return s + " on an empty tile";
  if (c.freeSlots < 0) return s + " unhindered";
  s += c.start == Start::kAlone ? " alone" : " as its parent starts it";
  return s + ", " + std::to_string(c.freeSlots) + " slots free";
}

struct Outcome {
  int restedAt = -1;  // the first frame with nothing of it left and nothing drawn
  int repeatsAt = -1;  // stopped early: the frame whose state came back
  bool handshake = false;
  bool posted = false;  // it posted a unit request: a command
  int peakOwn = 0;        // most slots its objects held at once
  bool children = false;  // it spawned a kind of 2 and above
  std::string spareKept;  // who kept the spare object, where, when
  std::string leftover;   // what was still live at the last frame
  std::vector<std::string> misuses;  // records written through a view not their kind's
};

// The case under way, for a report should the run end in a fault.
char gCurrentCase[128];
#ifdef KS_SWEEP_DEATH_NOTE
void NoteCaseOnDeath() { std::fprintf(stderr, "kind sweep: the fault came in the run of %s\n", gCurrentCase); }
#endif

// ---- the run's listeners ----------------------------------------------------

struct Watch {
  ObjectListener runChained = nullptr, spawnChained = nullptr;
  GameObject* root = nullptr;
  int fillTo = -1;  // filled on the first frame a child runs
  bool measure = false;
  int freeAtStart = 0;
  int peakOwn = 0;
  bool children = false;
  std::vector<GameObject*> fillers;
  bool handedOut[OBJECT_POOL_SIZE] = {};  // slots the run's objects may hold
};
Watch gWatch;

int SlotOf(const GameObject* o) { return static_cast<int>(o - ObjectPool); }

// Fills free slots as SpawnObject would hand them out, lowest first, until
// `freeSlots` are left.
void Fill(int freeSlots) {
  int free = CountFreeObjects();
  for (int i = FIRST_SPAWN_SLOT; i < OBJECT_POOL_SIZE && free > freeSlots; ++i) {
    GameObject& o = ObjectPool[i];
    if (o.kind != 0) continue;
    std::memset(reinterpret_cast<u8*>(&o) + offsetof(GameObject, kind), 0, sizeof o - offsetof(GameObject, kind));
    o.kind = KIND_SPRITE_OBJECT;
    gWatch.fillers.push_back(&o);
    --free;
  }
}

void Release() {
  for (GameObject* o : gWatch.fillers)
    if (o->kind == KIND_SPRITE_OBJECT) o->kind = 0;
  gWatch.fillers.clear();
}

void OnRun(GameObject* o) {
  if (gWatch.runChained) gWatch.runChained(o);
  if (gWatch.children || o == gWatch.root || o->kind < 2) return;
  gWatch.children = true;
  if (gWatch.fillTo >= 0) {
    Fill(gWatch.fillTo);
    gWatch.fillTo = -1;
  }
}

void OnSpawn(GameObject* o) {
  if (gWatch.spawnChained) gWatch.spawnChained(o);
  gWatch.handedOut[SlotOf(o)] = true;
  if (!gWatch.measure) return;
  // The slot handed out still reads free.
  const int own = gWatch.freeAtStart - CountFreeObjects() + 1;
  if (own > gWatch.peakOwn) gWatch.peakOwn = own;
}

// The first live object of the run holding a pointer to the spare object.
// The scan reads whole records, padding included, so it is left
// uninstrumented.
#if defined(__clang__) || defined(__GNUC__)
__attribute__((no_sanitize("address")))
#endif
const GameObject* FindSpareKeeper(int* offset) {
  const auto spare = reinterpret_cast<std::uintptr_t>(&gDummyObject);
  for (int s = 0; s < OBJECT_POOL_SIZE; ++s) {
    if (!gWatch.handedOut[s] || ObjectPool[s].kind == 0) continue;
    const auto* words = reinterpret_cast<const std::uintptr_t*>(&ObjectPool[s]);
    for (std::size_t i = 0; i < sizeof(GameObject) / sizeof *words; ++i)
      if (words[i] == spare) {
        *offset = static_cast<int>(i * sizeof *words);
        return &ObjectPool[s];
      }
  }
  return nullptr;
}

// The state one frame hands the next, as far as the sweep sees it: every
// live object's record, with its slot, and the frame's world -- its quads,
// the map tint, the camera, the light, the map scale, the handshake word,
// the hidden units, the random numbers drawn and the frame's events. What
// it leaves out (the map's heights, the sound) has not been found to move
// while all of this stood still; KindSweepLives holds kinds that look still
// before they end. Read whole, padding included, as FindSpareKeeper does.
#if defined(__clang__) || defined(__GNUC__)
__attribute__((no_sanitize("address")))
#endif
std::uint64_t LoopState(const EffectFrame& f) {
  std::uint64_t h = 14695981039346656037ULL;
  const auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 1099511628211ULL; };
  for (int s = 0; s < OBJECT_POOL_SIZE; ++s) {
    if (ObjectPool[s].kind == 0) continue;
    mix(static_cast<std::uint64_t>(s));
    const auto* words = reinterpret_cast<const std::uint64_t*>(&ObjectPool[s]);
    for (std::size_t i = 0; i < sizeof(GameObject) / sizeof *words; ++i) mix(words[i]);
  }
  mix(f.hash);
  mix(static_cast<std::uint64_t>(f.quads));
  for (int i = 0; i < 3; ++i) {
    mix(f.tint[i]);
    mix(static_cast<std::uint64_t>(f.light[i]));
    mix(static_cast<std::uint64_t>(f.scale[i]));
  }
  for (long v : {long{f.pitch}, long{f.yaw}, f.distance, long{f.scaleEnabled}, long{f.done}, long{f.hidden},
                 long{f.draws}})
    mix(static_cast<std::uint64_t>(v));
  for (const std::string& e : f.events)
    for (char ch : e) mix(static_cast<unsigned char>(ch));
  return h;
}

int LiveObjects() {
  int n = 0;
  for (int i = FIRST_SPAWN_SLOT; i < OBJECT_POOL_SIZE; ++i) n += ObjectPool[i].kind >= 2;
  return n;
}

std::string LiveKinds() {
  std::string s;
  for (int i = FIRST_SPAWN_SLOT; i < OBJECT_POOL_SIZE; ++i)
    if (ObjectPool[i].kind >= 2) s += " " + std::to_string(ObjectPool[i].kind);
  return s;
}

// ---- one run ------------------------------------------------------------------

const std::string& FixtureText() {
  static const std::string text = [] {
    const char* dir = std::getenv("KS_TEST_SOURCE_DIR");
    return kstest::ReadFile(std::string(dir ? dir : ".") + "/tools/fx/examples/bolts-orbs.txt");
  }();
  return text;
}

Outcome RunCase(const Case& c) {
  std::snprintf(gCurrentCase, sizeof gCurrentCase, "%s", Describe(c).c_str());
  Outcome out;
  BattleFixture fixture;
  if (!fixture.Load(FixtureText())) {
    ADD_FAILURE() << fixture.Error();
    return out;
  }
  EffectRun run;
  EffectRunOptions options;
  options.kind = c.kind;
  if (c.emptyTile) options.row = options.column = 0;
  // The pictures stay in video memory from the process's first run.
  static bool picturesLoaded;
  options.demoPictures = !picturesLoaded;
  picturesLoaded = true;
  options.record = false;
  std::string error;
  gWatch = Watch{};
  for (int s = 0; s < OBJECT_POOL_SIZE; ++s)  // the fixture's own objects, an effect may write into them
    if (ObjectPool[s].kind != 0) gWatch.handedOut[s] = true;
  StartViewCheck();
  if (!run.Start(&fixture, options, &error)) {
    StopViewCheck();
    ADD_FAILURE() << Describe(c) << ": " << error;
    return out;
  }
  const int resting = LiveObjects() - 1;  // all but the kind itself
  gWatch.root = run.Root();
  gWatch.handedOut[SlotOf(gWatch.root)] = true;
  gWatch.freeAtStart = CountFreeObjects();
  gWatch.measure = c.freeSlots < 0 && !c.emptyTile;  // the unhindered run measures what it holds
  if (c.start == Start::kAlone && c.freeSlots >= 0) Fill(c.freeSlots);
  gWatch.fillTo = c.start == Start::kByParent ? c.freeSlots : -1;
  gWatch.runChained = gRunListener;
  gWatch.spawnChained = gSpawnListener;
  gRunListener = OnRun;
  gSpawnListener = OnSpawn;
  std::unordered_map<std::uint64_t, int> seen;  // the unhindered run's states
  for (int n = 1; n <= c.frameLimit; ++n) {
    const EffectFrame f = run.Step();
    if (f.done == 1) out.handshake = true;
    int offset = 0;
    if (out.spareKept.empty())
      if (const GameObject* keeper = FindSpareKeeper(&offset))
        out.spareKept = "a kind-" + std::to_string(keeper->kind) + " object keeps the spare object at byte " +
                        std::to_string(offset) + " after frame " + std::to_string(n);
    if (c.releaseAt != 0 && n == c.releaseAt) Release();
    const int live = LiveObjects();
    if (run.Ended() && live == resting && f.quads == 0) {
      out.restedAt = n;
      break;
    }
    if (!run.Ended() && n == c.lifeCap) break;  // endless: no grace
    if (gWatch.measure && !seen.emplace(LoopState(f), n).second) {
      out.repeatsAt = n;
      break;
    }
  }
  StopViewCheck();
  for (int i = 0; i < ViewMisuseCount(); ++i) out.misuses.push_back(ViewMisuseLine(i));
  if (out.restedAt < 0) out.leftover = "live kinds" + LiveKinds();
  out.posted = !fixture.TileWrites().empty();
  out.peakOwn = gWatch.peakOwn;
  out.children = gWatch.children;
  gRunListener = gWatch.runChained;
  gSpawnListener = gWatch.spawnChained;
  gWatch = Watch{};
  return out;
}

// ---- a kind -------------------------------------------------------------------

// Also: every record the run wrote through a view was written through its
// kind's own view or one sharing its layout (logic/flow/object_kind_views.h).
void CheckRun(const Case& c, const Outcome& o) {
  EXPECT_TRUE(o.spareKept.empty()) << Describe(c) << ": " << o.spareKept;
  for (const std::string& m : o.misuses) ADD_FAILURE() << Describe(c) << ": " << m;
}

void SweepKind(int kind) {
  const int lifeCap = kFollowsLongLives ? kLifeCap : kSharedLife;
  const Case unhindered{kind, Start::kAlone, -1, false, lifeCap + kRestGrace, 0, lifeCap};
  const Outcome base = RunCase(unhindered);
  CheckRun(unhindered, base);
  // A kind at rest within its life is held to rest under pressure too.
  const bool rests = base.restedAt > 0;

  const Case empty{kind, Start::kAlone, -1, true, kEmptyTileFrames, 0};
  CheckRun(empty, RunCase(empty));

  // A kind only this edition follows to its rest gets every setting here.
  const bool every = kFollowsLongLives && rests && base.restedAt > kSharedLife;
  for (const SharedPressure& shared : kPressures) {
    if (shared.japanese != kJapanese && !every) continue;
    const Pressure& p = shared.pressure;
    if (p.start == Start::kByParent && !base.children) continue;
    if (base.peakOwn <= p.freeSlots) continue;  // no spawn of it can fail
    Case c{kind, p.start, p.freeSlots, false, kEndlessFrames, 0};
    if (rests) {
      // The pressure stays for the kind's unhindered life; then the pool
      // frees up, and whatever waited for room finishes.
      c.releaseAt = base.restedAt;
      c.frameLimit = 2 * base.restedAt + kRestGrace;
    }
    const Outcome o = RunCase(c);
    CheckRun(c, o);
    if (!rests) continue;
    EXPECT_GT(o.restedAt, 0) << Describe(c) << ": not at rest " << c.frameLimit << " frames on (unhindered: frame "
                             << base.restedAt << "); " << o.leftover;
    // Whichever family or table registers the kind: a relay among the
    // flow's kinds hands the handshake on as an effect does.
    if (base.handshake && !base.posted) {
      EXPECT_TRUE(o.handshake) << Describe(c) << ": the handshake never ends (unhindered it does)";
    }
  }
}

void SweepKinds(int first, int last) {
#ifdef KS_SWEEP_DEATH_NOTE
  __sanitizer_set_death_callback(NoteCaseOnDeath);
#endif
  int swept = 0;
  for (int kind = first; kind <= last; ++kind) {
    if (!KindHasHandler(static_cast<u16>(kind))) continue;
    SweepKind(kind);
    ++swept;
  }
  EXPECT_GT(swept, 0) << "kinds " << first << ".." << last << " have no handler at all";
}

// A child started alone (as a script may start any kind by number) beside a
// unit finds no parent or owner: it goes on its first frame, draws nothing,
// hides no unit and touches no handshake. Those whose parent is not kept
// where a linked effect keeps its unit find none when linked to the unit
// either.
TEST(KS_EDITION_NAME(KindsStartedAlone), ChildrenWithoutTheirParentGoOnTheirFirstFrame) {
  struct Child {
    u16 kind;
    const char* missing;
    bool linkedToo;
  };
  const Child children[] = {
      {KIND_GATHER_ORB, "its gather cast", true},
      {KIND_ORBITING_SPARKLE, "its orb drop", false},
      {KIND_SPIRAL_LIFT, "its whirlwind centre", false},
      {KIND_SHRINKING_ORBIT, "its whirlwind centre", true},
      {KIND_SIDE_SPRITE, "the object it stands by", false},
      {KIND_SERPENT_HEAD, "its serpent cast", true},
      {KIND_SERPENT_BODY, "its cast and leader", true},
      {KIND_SWAY_MARKER, "its whirlwind cast", false},
      {KIND_RIBBON_FUNNEL, "the band below it", false},
      {KIND_SPINNING_CUBE, "its unit", false},
      {KIND_LIFT_RIDE_A_FIRST, "its platforms", false},
      {KIND_LIFT_RIDE_B_FIRST, "its platforms", false},
      {KIND_DECODER, "a sheet to decode", false},
  };
  for (const Child& c : children)
    for (int link : {0, 1}) {
      if (link != 0 && !c.linkedToo) continue;
      EffectRunOptions o = EffectScene::Kind(c.kind);
      o.linkUnit = link;
      EffectScene s(o);
      const EffectFrame& f = s.Run();
      const std::string what = "kind " + std::to_string(c.kind) + " without " + c.missing + (link ? ", linked" : "");
      EXPECT_TRUE(s.Runner().Ended()) << what;
      EXPECT_EQ(f.live, 0) << what;
      EXPECT_EQ(f.quads, 0) << what;
      EXPECT_EQ(f.hidden, 0) << what;
      EXPECT_EQ(f.done, 0u) << what;
    }
}

// Kinds that end only after a long life, or after frames in which they draw
// nothing and nothing else of theirs is live, are followed to their rest
// unhindered, so that the pressure runs hold them to it: a bound too short,
// or a kind taken as endless because it looked idle, would leave their ends
// and handshakes unchecked under pressure.
TEST(KS_EDITION_NAME(KindSweepLives), KindsThatEndAreFollowedToTheirRest) {
  struct Slow {
    int kind;
    const char* why;
  };
  const Slow kinds[] = {
      {318, "its sphere grows for 512 frames"},
      {168, "the slowest: without its funnel's speed it sinks for 2846 frames"},
      {89, "the rising land: 757 frames"},
      {151, "the marker area waits unseen before it ends the handshake"},
      {381, "the darkening ring waits unseen before it ends the handshake"},
      {715, "the marker relay waits unseen for 32 frames"},
      {536, "the tint fade keeps its state in the map tint"},
      {7, "the status delay counts 69 frames unseen"},
  };
  for (const Slow& k : kinds) {
    const Case c{k.kind, Start::kAlone, -1, false, kLifeCap + kRestGrace, 0, kLifeCap};
    const Outcome o = RunCase(c);
    EXPECT_GT(o.restedAt, 0) << Describe(c) << " (" << k.why << ") is taken as endless"
                             << (o.repeatsAt > 0 ? ", its state came back at frame " + std::to_string(o.repeatsAt)
                                                 : std::string()) << "; " << o.leftover;
  }
}

// The kind table in four parts of about equal cost, each a suite of its own
// so that CTest can run them side by side.
#define KS_SWEEP_PART(suite, first, last) \
  TEST(KS_EDITION_NAME(suite), Kinds##first##To##last) { SweepKinds(first, last); }

KS_SWEEP_PART(KindSweepA, 2, 270)
KS_SWEEP_PART(KindSweepB, 271, 388)
KS_SWEEP_PART(KindSweepC, 389, 687)
KS_SWEEP_PART(KindSweepD, 688, 803)

}  // namespace
}  // namespace KS_EDITION_NS
