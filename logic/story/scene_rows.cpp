/*
 * Holds the story scene tables: a row per story step with message file, scene file, music track
 * and actor list, and a set-up table that maps each set-up kind either to a step's row or to a
 * cast of its own. Actor lists are written in a compact text notation that ParseCast reads at
 * compile time into ActorListEntry arrays, and bad notation or a wrong actor count stops the
 * build. At run time FindSceneSetUp looks up an entry by kind, SceneSetUpOf builds a plan for a
 * story step, and ResolveAnimSet turns a set reference into an AnimSet. Scene sets resolve to null
 * until BuildSceneAnimSets has filled gSceneAnimSets, so it has to run first.
 */
#include "logic/story/scene_rows.h"

#include <string_view>

#include "logic/render/unit_sprites.h"

namespace KS_EDITION_NS {

// Input of BuildSceneAnimSets: its set records and the byte pool they share.
SceneAnimSetData gSceneAnimSetData;
// Handed out by ResolveAnimSet for scene references. Each entry points into gSceneAnimTables once
// BuildSceneAnimSets has run, and is null before that.
AnimSet gSceneAnimSets[SCENE_ANIM_SETS];

namespace {

// Written by BuildAnimSetTables, with one table per scene set.
AnimSetTable gSceneAnimTables[SCENE_ANIM_SETS];

// ---- the cast notation ------------------------------------------------------
//
// Casts are written as in the scene design notes and read at compile time:
// groups separated by ";", each "BASE/ALT" followed by its actors separated
// by ","; an actor is "a:b" (its graphics slots) or "a" (both slots a),
// optionally followed by "xN" (N such actors in a row). A set is "Sn" (scene
// set n) or "Un" (unit type n). "Uk-Um/ALT p-q" stands for the run of actors
// Uk/ALT p, Uk+1/ALT p+1, ... up to Um/ALT q.

constexpr int kMaxCast = 40;

// Not constexpr: reaching it while a table is read at compile time stops
// the build at the faulty notation.
inline void CastNotationError() {}

// Holds up to kMaxCast entries in notation order, and count is how many are used.
struct ParsedCast {
  ActorListEntry entries[kMaxCast] = {};
  int count = 0;
};

// A forward-only cursor over one notation string. Each token read skips spaces before it, so "8:9
// x2" and "8:9x2" read alike.
class CastReader {
 public:
  constexpr explicit CastReader(std::string_view s) : s_(s) {}

  // Consumes c only when it is the next non-space character. Otherwise only the spaces are passed,
  // so a failed Eat can be followed by a test for another character.
  constexpr bool Eat(char c) {
    SkipSpaces();
    if (i_ < s_.size() && s_[i_] == c) {
      ++i_;
      return true;
    }
    return false;
  }
  // Used for characters the notation requires, such as the "/" after the base set.
  constexpr void Expect(char c) {
    if (!Eat(c)) CastNotationError();
  }
  // True only when nothing but spaces is left.
  constexpr bool AtEnd() {
    SkipSpaces();
    return i_ == s_.size();
  }
  // Reads one or more decimal digits as a whole, so "12" gives 12. A missing digit stops the
  // build.
  constexpr int Number() {
    SkipSpaces();
    if (i_ == s_.size() || s_[i_] < '0' || s_[i_] > '9') CastNotationError();
    int v = 0;
    while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') v = v * 10 + (s_[i_++] - '0');
    return v;
  }
  // "U" selects a unit type, and otherwise "S" is required; "U81" gives unit type 81.
  constexpr AnimSetRef Set() {
    SkipSpaces();
    AnimSetSource source = AnimSetSource::SCENE;
    if (Eat('U')) source = AnimSetSource::UNIT;
    else Expect('S');
    const int n = Number();
    // Scene sets run from 0 to SCENE_ANIM_SETS - 1 and unit types from 0 to 143. Any larger index
    // stops the build.
    if (n > (source == AnimSetSource::SCENE ? SCENE_ANIM_SETS - 1 : 143)) CastNotationError();
    return {source, static_cast<u8>(n)};
  }
  // Graphics slots run from 0 to 19.
  constexpr int Slot() {
    const int n = Number();
    if (n > 19) CastNotationError();
    return n;
  }

 private:
  // Only the space character is skipped, so a tab or newline counts as bad notation.
  constexpr void SkipSpaces() {
    while (i_ < s_.size() && s_[i_] == ' ') ++i_;
  }
  std::string_view s_;
  std::size_t i_ = 0;
};

// A 41st actor stops the build. The slots fit a u8 because Slot caps them at 19.
constexpr void Add(ParsedCast& c, AnimSetRef base, AnimSetRef alt, int a, int b) {
  if (c.count == kMaxCast) CastNotationError();
  c.entries[c.count++] = {base, alt, static_cast<u8>(a), static_cast<u8>(b)};
}

// Reads groups separated by ";" and actors separated by ",". The do-while loops need at least one
// group and one actor, so an empty string fails at the first Set.
constexpr ParsedCast ParseCast(std::string_view text) {
  ParsedCast c{};
  CastReader r(text);
  do {
    // Each group is a base set, then an optional "-" and last set for a run, then "/" and the
    // alternate set shared by all its actors.
    const AnimSetRef base = r.Set();
    AnimSetRef last = base;
    const bool run = r.Eat('-');
    if (run) last = r.Set();
    r.Expect('/');
    const AnimSetRef alt = r.Set();
    do {
      const int a = r.Slot();
      if (run) {
        // In a run each actor is written "p-q", and ":" and "x" are not accepted there.
        r.Expect('-');
        const int q = r.Slot();
        // "U1-U3/S11 0-2" passes because 3 - 1 equals 2 - 0, and it adds U1/S11 0:0, U2/S11 1:1
        // and U3/S11 2:2. "U1-U3/S11 0-3", a falling range, or a mix of S and U stops the build.
        if (last.source != base.source || q - a != last.index - base.index || q < a) CastNotationError();
        for (int k = 0; k <= q - a; ++k) Add(c, {base.source, static_cast<u8>(base.index + k)}, alt, a + k, a + k);
      } else {
        // "15:16" gives slots 15 and 16, while "16" alone gives 16 and 16. "8:9 x2" adds two
        // identical entries, and "x0" adds none.
        const int b = r.Eat(':') ? r.Slot() : a;
        const int times = r.Eat('x') ? r.Number() : 1;
        for (int k = 0; k < times; ++k) Add(c, base, alt, a, b);
      }
    } while (r.Eat(','));
  } while (r.Eat(';'));
  // Text left after the last group stops the build.
  if (!r.AtEnd()) CastNotationError();
  return c;
}

// A cast of exactly N actors.
template <int N>
constexpr std::array<ActorListEntry, N> MakeCast(std::string_view text) {
  // The count must equal N exactly, so a miscounted notation stops the build. For example, kList0
  // reads 1 + 3 + 1 + 1 = 6 actors.
  const ParsedCast c = ParseCast(text);
  if (c.count != N) CastNotationError();
  std::array<ActorListEntry, N> out{};
  for (int i = 0; i < N; ++i) out[i] = c.entries[i];
  return out;
}

// Keeps only the array's data pointer and size, so the array must outlive the list. The
// namespace-scope constexpr casts here have static storage.
template <std::size_t N>
constexpr ActorList List(const std::array<ActorListEntry, N>& a) {
  return {a.data(), static_cast<int>(N)};
}

// Steps without a list get a null list of 0 actors, which covers steps with a cast of their own
// and the non-scene steps.
constexpr SceneRow Row(s32 message, s32 scene, s32 music) { return {message, scene, music, {nullptr, 0}}; }
template <std::size_t N>
constexpr SceneRow Row(s32 message, s32 scene, s32 music, const std::array<ActorListEntry, N>& list) {
  return {message, scene, music, List(list)};
}

// Message, scene, music and cast stay zero and null, because SceneSetUpOf reads them from the
// step's row for the ROW form.
constexpr SceneSetUpKind ByRow(u16 kind, u8 step) { return {kind, SetUpForm::ROW, step, 0, 0, 0, {nullptr, 0}}; }
// An entry with a cast of its own carries its own message file, scene file, music track and
// actors.
template <std::size_t N>
constexpr SceneSetUpKind OwnCast(u16 kind, SetUpForm form, u8 step, s32 message, s32 scene, s32 music,
                                 const std::array<ActorListEntry, N>& cast) {
  return {kind, form, step, message, scene, music, List(cast)};
}

// ---- the actor lists of the row-reading steps and the own casts ------------

constexpr auto kList0 = MakeCast<6>("S32/S0 0:1; S0/S0 2:3, 4:5, 2:3; S29/S0 0:1; S30/S0 0:1");
constexpr auto kList2 = MakeCast<6>("S7/S11 16, 15, 14, 10, 9, 8");
constexpr auto kList3 = MakeCast<4>("S0/S0 0:1, 2:3, 4:5, 6:7");
// 1 + 1 + 1 + 1 + 4 + 1 + 2 + 5 + 4 = 20 actors. "U81/S0 18:19 x5" is five actors of unit type 81,
// each with slots 18 and 19.
constexpr auto kList5 = MakeCast<20>("S27/S0 0:1; S28/S0 2:3; S26/S0 4:5; S23/S0 6:7; S24/S0 8:9 x2, 8:13, 8:9; S22/S0 14:15; S25/S0 16:17 x2; U81/S0 18:19 x5; S24/S0 10:11 x2, 8:13, 10:11");
constexpr auto kList6 = MakeCast<5>("S0/S0 0:1, 2:3; S25/S0 4:5; S0/S0 6:7, 8:9");
constexpr auto kList9 = MakeCast<5>("S7/S11 18:19, 17, 15, 13:14, 11:12");
constexpr auto kList10 = MakeCast<4>("S7/S11 4, 5, 6, 7:8");
constexpr auto kList12 = MakeCast<7>("S7/S11 19, 18, 17, 13, 16, 14, 0");
constexpr auto kList13 = MakeCast<2>("S7/S11 19, 15:16");
constexpr auto kList14 = MakeCast<9>("S31/S0 6:7; S33/S0 0:1; S28/S0 2:3; S21/S0 4:5; S31/S0 6:7 x5");
constexpr auto kList16 = MakeCast<7>("S33/S0 13:19; S0/S0 12:18, 11:17; S31/S0 10:9 x4");
constexpr auto kList18 = MakeCast<8>("S7/S11 10, 11:12, 16, 17, 18:19, 15, 14, 13");
constexpr auto kList22 = MakeCast<10>("S6/S11 7, 8, 9, 0, 1, 2, 3, 4, 5, 6");
constexpr auto kList23 = MakeCast<10>("S0/S0 7, 0, 10:1, 2, 8, 9, 3, 4, 6, 5");
constexpr auto kList25 = MakeCast<5>("S6/S11 6, 4:5, 7, 8 x2");
constexpr auto kList26 = MakeCast<4>("S6/S11 2:3, 4:5, 0:1, 0");
constexpr auto kList28 = MakeCast<10>("S6/S11 0, 1, 2, 3, 4, 5, 6, 7, 8, 9");
// 13 listed actors plus "15 x7" make 20.
constexpr auto kList30 = MakeCast<20>("S6/S11 0:1, 2:3, 4:5, 6:7, 8, 9, 10, 11:12, 13, 14, 15, 16:17, 18:19, 15 x7");
constexpr auto kList31 = MakeCast<8>("S6/S11 0:1, 2:3, 4:5, 6, 7:8, 9:10, 11:12, 13:14");
constexpr auto kList33 = MakeCast<4>("S20/S0 10:11; S19/S0 12:13; S0/S0 14:15, 16:17");
constexpr auto kList36 = MakeCast<4>("S5/S11 18:19, 16:17, 14:15, 11:12");
constexpr auto kList37 = MakeCast<5>("S18/S0 0:1; S17/S0 2:3; S0/S0 4:5, 6:7; S17/S0 2:3");
constexpr auto kList39 = MakeCast<5>("S5/S11 18:19, 16:17, 14:15, 12:13 x2");
constexpr auto kList41 = MakeCast<8>("S5/S11 0, 3, 5, 6, 1, 4, 7, 2");
constexpr auto kList42 = MakeCast<4>("S16/S0 0; S15/S0 4; S14/S0 1; S25/S0 7");
constexpr auto kList44 = MakeCast<10>("S0/S0 0:1; S12/S0 2:3; S0/S0 4:5, 6:7, 12, 13, 8:9; S13/S0 10:11; S0/S0 14 x2");
constexpr auto kList47 = MakeCast<7>("S5/S11 2:3, 4:5, 6:7, 8:9 x2, 0:1 x2");
constexpr auto kList50 = MakeCast<11>("S5/S11 0, 1, 2:3, 4, 5:6, 7, 9, 10, 11, 8, 12:13");
constexpr auto kList52 = MakeCast<4>("S4/S11 4:5, 10:3, 11:12, 13:14");
constexpr auto kList56 = MakeCast<12>("S4/S11 0, 1, 2, 3, 4, 5, 7, 8, 9, 6, 10, 0");
constexpr auto kList61 = MakeCast<14>("S4/S11 0, 1, 2:3, 4, 5:6, 7, 9, 10, 11, 8, 12, 13:14, 15, 0");
constexpr auto kList64 = MakeCast<14>("S4/S11 0, 1, 2, 3, 4, 5, 7, 8, 9, 6, 10, 11, 12, 13");
constexpr auto kList66 = MakeCast<13>("S4/S11 0, 1, 2, 3, 4, 5, 7, 8, 9, 6, 10, 11, 0");
constexpr auto kList68 = MakeCast<5>("S3/S11 0:1, 2:3, 4:5, 6:7; S2/S11 4:5");
constexpr auto kList70 = MakeCast<3>("S3/S11 0 x3");
constexpr auto kList72 = MakeCast<12>("S3/S11 0:1, 1, 2, 3, 4, 5, 7, 6, 8, 9, 10, 11");
constexpr auto kList73 = MakeCast<4>("S3/S11 0:1, 4:5, 6:7, 2:3");
constexpr auto kList75 = MakeCast<14>("S3/S11 0:1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11:12, 13, 14, 15");
constexpr auto kList76 = MakeCast<4>("S3/S11 1, 12, 16, 14");
constexpr auto kList79 = MakeCast<14>("S3/S11 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14");
constexpr auto kList80 = MakeCast<3>("S3/S11 2:3, 4:5, 0:1");
constexpr auto kList81 = MakeCast<2>("S3/S11 6:7, 8:9");
constexpr auto kList83 = MakeCast<16>("S2/S11 0:1; S3/S11 2, 3; S2/S11 4:5; S3/S11 6, 7, 8, 9, 10, 11, 12:13, 14, 15:16, 17 x2; S2/S11 18:19");
constexpr auto kList87 = MakeCast<7>("S1/S11 13, 14, 15:16, 17 x2, 18 x2");
constexpr auto kList88 = MakeCast<13>("S1/S11 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12");
constexpr auto kList89 = MakeCast<3>("S1/S11 0:1, 2:3, 0");
constexpr auto kList91 = MakeCast<12>("S1/S11 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11");
constexpr auto kList93 = MakeCast<13>("S1/S11 0:1, 2, 3, 4:5, 6, 7, 8, 9, 10, 11, 12, 13, 14");
constexpr auto kList94 = MakeCast<2>("S1/S11 0 x2");

constexpr auto kCast460 = MakeCast<14>("S7/S11 0:19, 1:18, 2:17; U82/S11 3; U101/S11 5; U100/S11 4 x2; U101/S11 5 x2; U100/S11 4; S7/S11 13, 12, 11, 0");
constexpr auto kCast462 = MakeCast<19>("S7/S11 19, 18, 17, 15:16; U81/S11 14 x6; S7/S11 12 x3; U74/S11 3 x2; U112/S11 4 x4");
// The run expands to seven actors, U1/S11 0 to U7/S11 6, and the five S6 actors make 12.
constexpr auto kCast523 = MakeCast<12>("U1-U7/S11 0-6; S6/S11 7:8, 9:10, 11:12, 7:8, 9:10");
constexpr auto kCast463 = MakeCast<14>("S7/S11 19, 17, 15:16, 14; U113/S11 3 x9; S7/S11 0");
constexpr auto kCast465 = MakeCast<18>("S7/S11 19, 18, 17, 14, 16; U100/S11 6 x6; U101/S11 7 x2; U114/S11 8 x4, 0");
constexpr auto kCast494 = MakeCast<13>("S7/S11 19, 18, 17, 16, 15, 14; U115/S11 6; U116/S11 7 x6");
constexpr auto kCast495 = MakeCast<20>("S7/S11 19, 17, 16, 15, 14, 13, 12; U105/S11 7; U103/S11 8 x8; U102/S11 9 x4");
constexpr auto kCast468 = MakeCast<23>("S6/S11 19, 17:18, 16, 15, 14, 13, 12; U77/S11 7 x7; U117/S11 8 x3; U118/S11 9 x3; U119/S11 10 x3");
constexpr auto kCast524 = MakeCast<18>("S6/S11 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11; U107/S11 12; U65/S11 13 x3; S6/S11 0, 7");
// 3 + 7 from the run + 10 + 5 = 25 actors.
constexpr auto kCast469 = MakeCast<25>("S6/S11 18:19, 16:17, 14:15; U1-U7/S11 0-6; U65/S11 10 x10; U120/S11 11 x5");
constexpr auto kCast471 = MakeCast<25>("U1/S11 0; U2/S11 1:18; U3-U5/S11 2-4; U6/S11 5:16; U7-U10/S11 6-9; U65/S11 10 x6; U121/S11 11 x3; U122/S11 12 x3; U123/S11 13 x3");
constexpr auto kCast496 = MakeCast<27>("U1-U10/S11 0-9; U65/S11 10 x6; U121/S11 11 x4; U122/S11 12 x2; U123/S11 13 x3; U77/S11 14 x2");
// "S6/U107 10:17" uses a unit type as the alternate set.
constexpr auto kCast473 = MakeCast<23>("U1/S11 0; U2/S11 1; U3/S11 2:3; S6/S11 18:19; U5-U10/S11 4-9; S6/U107 10:17; U65/S11 11 x4; U121/S11 12 x3; U122/S11 13 x2; U123/S11 14 x3");
// The runs leave out U4 to U6: 3 + 4 + 14 = 21 actors.
constexpr auto kCast497 = MakeCast<21>("U1-U3/S11 0-2; U7-U10/S11 6-9; U120/S11 3 x14");
constexpr auto kCast476 = MakeCast<20>("S6/S11 0, 1, 2, 3, 4, 5, 6, 7, 8, 9:10, 11:12, 13:14, 15:16; U81/S11 17:18 x6; S6/S11 0");
constexpr auto kCast477 = MakeCast<9>("S5/S11 18:19, 16:17, 14:15, 13; U73/S11 1 x5");
constexpr auto kCast498 = MakeCast<14>("S5/S11 19, 17, 15, 13; U73/S11 1 x6; U93/S11 2 x4");
constexpr auto kCast480 = MakeCast<23>("U3/S11 2; S5/S11 19, 14; U5/S11 4; S5/S11 18, 17, 16, 15; U104/S11 1; U110/S11 3 x5; U111/S11 5 x3; U62/S11 8 x3; U79/S11 11; U78/S11 12; S5/S11 0");
constexpr auto kCast499 = MakeCast<17>("U1/S11 0; U3/S11 2; U5/S11 4; U7/S11 6; U8/S11 7; U10/S11 9; U11/S11 10; U110/S11 1 x4; U111/S11 3 x2; U62/S11 5 x2; U79/S11 8; U78/S11 11");
constexpr auto kCast500 = MakeCast<16>("S5/S11 19, 18, 17, 16, 15, 14, 13; U90/S11 1; U110/S11 3 x2; U70/S11 5 x2; U120/S11 8 x4");
constexpr auto kCast501 = MakeCast<4>("U2/S11 1; U4/S11 3; U9/S11 8; U12/S11 11");
constexpr auto kCast502 = MakeCast<21>("U2/S11 1; U4/S11 3; U9/S11 8; U12/S11 11; U106/S11 5; U110/S11 12 x4; U111/S11 13 x3; U94/S11 14 x2; U79/S11 15 x2; U78/S11 16 x2; U62/S11 17 x3");
constexpr auto kCast262 = MakeCast<8>("S0/S0 4:5, 6, 0, 3, 2, 1, 7:8, 9:6");
constexpr auto kCast503 = MakeCast<29>("U1-U5/S11 0-4; U7-U12/S11 6-11; U89/S11 5; U91/S11 12; U108/S11 13; U61/S11 14; U81/S11 15 x8; U69/S11 17 x2; U68/S11 18; U81/S11 15 x2; U68/S11 18");
constexpr auto kCast263 = MakeCast<5>("S0/S0 0:1; S10/S0 2:3; S0/S0 4:5, 6 x2");
// 5 from the run, 7 singles, 12 + 10 repeats and the final S4 actor make 35.
constexpr auto kCast484 = MakeCast<35>("U1-U5/S11 0-4; U7/S11 6; U9/S11 8; U10/S11 9; S4/S11 19; U8/S11 7; U12/S11 11; S4/S11 18; U75/S11 5 x12; U76/S11 12 x10; S4/S11 0");
constexpr auto kCast264 = MakeCast<9>("S0/S0 0:1; S9/S0 2:3; S0/S0 4:5, 6:7, 19, 18, 17, 16, 15");
constexpr auto kCast491 = MakeCast<27>("U1-U5/S11 0-4; U8/S11 7; U7/S11 6; U9-U12/S11 8-11; U99/S11 5 x8; U63/S11 12 x4; U64/S11 13 x4");
constexpr auto kCast267 = MakeCast<4>("S8/S0 13; S0/S0 2:3, 18:0, 16:17");
constexpr auto kCast504 = MakeCast<28>("U1-U5/S11 0-4; U8/S11 7; U7/S11 6; U9-U12/S11 8-11; U108/S11 5; U81/S11 12 x8; U71/S11 13 x4; U69/S11 14 x4");
constexpr auto kCast488 = MakeCast<36>("U1/S11 0; S4/S11 19; U3-U5/S11 2-4; U7/S11 6; U9-U11/S11 8-10; U8/S11 7; U12/S11 11; S4/S11 18, 17; U95/S11 5 x8; U99/S11 12 x4; U63/S11 13 x2; U64/S11 14 x3; U80/S11 15 x4; U124/S11 16 x2");
constexpr auto kCast268 = MakeCast<13>("S0/S0 12, 6, 7, 0:13, 9, 1, 8, 3, 4, 10, 5, 2, 0");
constexpr auto kCast505 = MakeCast<26>("U1-U12/S11 0-11; U99/S11 12 x2; U63/S11 13 x4; U64/S11 14 x4; U80/S11 15 x2; U124/S11 16 x2");
constexpr auto kCast490 = MakeCast<30>("S3/S11 0, 1, 2, 3, 4, 5, 7, 6, 8, 9, 10, 11, 12:13; U61/S11 14; S3/S11 15, 19 x15");
constexpr auto kCast506 = MakeCast<30>("U1-U12/S11 0-11; S2/S11 18; S3/S11 19; U99/S11 12 x2; U63/S11 13 x3; U64/S11 14 x6; U80/S11 15 x2; U124/S11 16 x2; S3/S11 18");
constexpr auto kCast507 = MakeCast<13>("U1-U12/S11 0-11; S3/S11 18:19");
// 14 S3 actors, one U91, 9 + 2 more S3 actors and 9 S2 actors make 35.
constexpr auto kCast508 = MakeCast<35>("S3/S11 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12:13, 14; U91/S11 15; S3/S11 16 x9, 17 x2; S2/S11 18 x9");
constexpr auto kCast509 = MakeCast<22>("U1-U12/S11 0-11; S2/S11 19; U126/S11 12 x4; U127/S11 13 x4; S3/S11 0");
constexpr auto kCast510 = MakeCast<35>("U1-U12/S11 0-11; U89/S11 12; U81/S11 14 x6; U71/S11 15 x4; U69/S11 16 x6; U67/S11 18 x3; U72/S11 19 x3");
constexpr auto kCast511 = MakeCast<28>("S1/S11 19; U2-U12/S11 1-11; S1/S11 0; U110/S11 12 x7; U111/S11 13 x4; U62/S11 14 x4");
constexpr auto kCast512 = MakeCast<14>("S1/S11 0:1, 2, 3, 4:5, 6, 7, 8, 9, 10, 11, 12, 13, 14:15, 16");
constexpr auto kCast516 = MakeCast<33>("U1-U12/S11 0-11; U98/S11 12; U81/S11 19 x4; U92/S11 13 x4; U129/S11 14 x2; U128/S11 15 x2; U130/S11 16 x4; U96/S11 17 x4");
constexpr auto kCast518 = MakeCast<27>("U1-U12/S11 0-11; U97/S11 12; U92/S11 14 x3; U129/S11 15 x3; U128/S11 16 x3; U130/S11 17 x3; U96/S11 18 x2");

}  // namespace

// Per story step; steps whose set-up kind brings its own cast have no list, and
// 45, 58 and 59 are not scenes.
constexpr SceneRow SceneRowTables[SCENE_ROW_COUNT] = {
    Row(351, 376, 31, kList0),  // 0
    Row(400, 500, 7),  // 1 own cast
    Row(401, 501, 31, kList2),  // 2
    Row(352, 377, 27, kList3),  // 3
    Row(402, 502, 23),  // 4 own cast
    Row(10, 380, 37, kList5),  // 5
    Row(353, 378, 30, kList6),  // 6
    Row(403, 379, 36),  // 7 own cast
    Row(404, 504, 3),  // 8 own cast
    Row(405, 505, 28, kList9),  // 9
    Row(406, 506, 28, kList10),  // 10
    Row(407, 507, 22),  // 11 own cast
    Row(408, 508, 30, kList12),  // 12
    Row(409, 509, 30, kList13),  // 13
    Row(9, 381, 0, kList14),  // 14
    Row(410, 510, 9),  // 15 own cast
    Row(8, 382, 21, kList16),  // 16
    Row(411, 511, 5),  // 17 own cast
    Row(412, 512, 27, kList18),  // 18
    Row(413, 513, 36),  // 19 own cast
    Row(475, 383, 32),  // 20 own cast
    Row(414, 514, 22),  // 21 own cast
    Row(415, 515, 31, kList22),  // 22
    Row(12, 384, 34, kList23),  // 23
    Row(416, 516, 36),  // 24 own cast
    Row(417, 517, 34, kList25),  // 25
    Row(418, 385, 30, kList26),  // 26
    Row(419, 519, 3),  // 27 own cast
    Row(420, 520, 25, kList28),  // 28
    Row(421, 521, 25),  // 29 own cast
    Row(422, 522, 28, kList30),  // 30
    Row(423, 523, 27, kList31),  // 31
    Row(424, 524, 10),  // 32 own cast
    Row(13, 386, 35, kList33),  // 33
    Row(425, 525, 33),  // 34 own cast
    Row(426, 526, 9),  // 35 own cast
    Row(427, 527, 0, kList36),  // 36
    Row(15, 387, 35, kList37),  // 37
    Row(428, 528, 12),  // 38 own cast
    Row(429, 529, 0, kList39),  // 39
    Row(430, 530, 22),  // 40 own cast
    Row(431, 531, 0, kList41),  // 41
    Row(18, 388, 33, kList42),  // 42
    Row(432, 532, 8),  // 43 own cast
    Row(17, 389, 31, kList44),  // 44
    Row(0, 0, 0),  // 45
    Row(433, 533, 10),  // 46 own cast
    Row(474, 391, 32, kList47),  // 47
    Row(434, 534, 13),  // 48 own cast
    Row(435, 535, 8),  // 49 own cast
    Row(436, 536, 27, kList50),  // 50
    Row(20, 392, 0),  // 51 own cast
    Row(437, 537, 27, kList52),  // 52
    Row(438, 538, 4),  // 53 own cast
    Row(21, 393, 0),  // 54 own cast
    Row(439, 539, 29),  // 55 own cast
    Row(440, 540, 35, kList56),  // 56
    Row(22, 394, 0),  // 57 own cast
    Row(0, 0, 0),  // 58
    Row(0, 0, 0),  // 59
    Row(441, 541, 12),  // 60 own cast
    Row(442, 542, 28, kList61),  // 61
    Row(25, 395, 0),  // 62 own cast
    Row(443, 543, 6),  // 63 own cast
    Row(444, 544, 28, kList64),  // 64
    Row(445, 545, 26),  // 65 own cast
    Row(446, 546, 27, kList66),  // 66
    Row(26, 396, 0),  // 67 own cast
    Row(447, 547, 35, kList68),  // 68
    Row(448, 548, 2),  // 69 own cast
    Row(449, 549, 27, kList70),  // 70
    Row(450, 550, 24),  // 71 own cast
    Row(451, 551, 30, kList72),  // 72
    Row(452, 552, 20, kList73),  // 73
    Row(453, 553, 10),  // 74 own cast
    Row(454, 554, 31, kList75),  // 75
    Row(455, 555, 31, kList76),  // 76
    Row(456, 556, 13),  // 77 own cast
    Row(457, 557, 8),  // 78 own cast
    Row(458, 558, 35, kList79),  // 79
    Row(459, 559, 0, kList80),  // 80
    Row(460, 560, 27, kList81),  // 81
    Row(461, 561, 3),  // 82 own cast
    Row(462, 562, 29, kList83),  // 83
    Row(463, 563, 35),  // 84 own cast
    Row(464, 564, 9),  // 85 own cast
    Row(465, 565, 32),  // 86 own cast
    Row(466, 566, 28, kList87),  // 87
    Row(467, 567, 28, kList88),  // 88
    Row(468, 568, 28, kList89),  // 89
    Row(469, 569, 29),  // 90 own cast
    Row(470, 570, 35, kList91),  // 91
    Row(471, 571, 27),  // 92 own cast
    Row(472, 572, 31, kList93),  // 93
    Row(473, 573, 0, kList94),  // 94
};

// Row form by kind; then the own casts in story order, music first, then
// music last.
constexpr SceneSetUpKind SceneSetUpKinds[SCENE_SETUP_KIND_LIST.size()] = {
    ByRow(250, 16),
    ByRow(251, 14),
    ByRow(252, 5),
    ByRow(254, 23),
    ByRow(255, 33),
    ByRow(257, 37),
    ByRow(259, 44),
    ByRow(260, 42),
    ByRow(350, 16),
    ByRow(416, 0),
    ByRow(417, 3),
    ByRow(418, 6),
    ByRow(450, 68),
    ByRow(451, 70),
    ByRow(452, 72),
    ByRow(453, 73),
    ByRow(454, 75),
    ByRow(455, 76),
    ByRow(456, 79),
    ByRow(457, 80),
    ByRow(458, 81),
    ByRow(459, 83),
    ByRow(461, 2),
    ByRow(464, 9),
    ByRow(466, 12),
    ByRow(467, 13),
    ByRow(470, 22),
    ByRow(472, 28),
    ByRow(474, 30),
    ByRow(475, 31),
    ByRow(478, 36),
    ByRow(479, 39),
    ByRow(481, 41),
    ByRow(482, 50),
    ByRow(483, 52),
    ByRow(485, 56),
    ByRow(486, 61),
    ByRow(487, 64),
    ByRow(489, 66),
    ByRow(492, 10),
    ByRow(493, 18),
    ByRow(513, 87),
    ByRow(514, 88),
    ByRow(515, 89),
    ByRow(517, 91),
    ByRow(519, 93),
    ByRow(520, 25),
    ByRow(521, 94),
    ByRow(522, 26),
    ByRow(525, 47),
    OwnCast(460, SetUpForm::MUSIC_FIRST, 1, 400, 500, 7, kCast460),
    OwnCast(462, SetUpForm::MUSIC_FIRST, 4, 402, 502, 23, kCast462),
    OwnCast(523, SetUpForm::MUSIC_FIRST, 7, 403, 379, 36, kCast523),
    OwnCast(463, SetUpForm::MUSIC_FIRST, 8, 404, 504, 3, kCast463),
    OwnCast(465, SetUpForm::MUSIC_FIRST, 11, 407, 507, 22, kCast465),
    OwnCast(494, SetUpForm::MUSIC_FIRST, 15, 410, 510, 9, kCast494),
    OwnCast(495, SetUpForm::MUSIC_FIRST, 17, 411, 511, 5, kCast495),
    OwnCast(468, SetUpForm::MUSIC_FIRST, 19, 413, 513, 36, kCast468),
    OwnCast(524, SetUpForm::MUSIC_FIRST, 20, 475, 383, 32, kCast524),
    OwnCast(469, SetUpForm::MUSIC_FIRST, 21, 414, 514, 22, kCast469),
    OwnCast(471, SetUpForm::MUSIC_FIRST, 24, 416, 516, 36, kCast471),
    OwnCast(496, SetUpForm::MUSIC_FIRST, 27, 419, 519, 3, kCast496),
    OwnCast(473, SetUpForm::MUSIC_FIRST, 29, 421, 521, 25, kCast473),
    OwnCast(497, SetUpForm::MUSIC_FIRST, 32, 424, 524, 10, kCast497),
    OwnCast(476, SetUpForm::MUSIC_FIRST, 34, 425, 525, 33, kCast476),
    OwnCast(477, SetUpForm::MUSIC_FIRST, 35, 426, 526, 9, kCast477),
    OwnCast(498, SetUpForm::MUSIC_FIRST, 38, 428, 528, 12, kCast498),
    OwnCast(480, SetUpForm::MUSIC_FIRST, 40, 430, 530, 22, kCast480),
    OwnCast(499, SetUpForm::MUSIC_FIRST, 43, 432, 532, 8, kCast499),
    OwnCast(500, SetUpForm::MUSIC_FIRST, 46, 433, 533, 10, kCast500),
    OwnCast(501, SetUpForm::MUSIC_FIRST, 48, 434, 534, 13, kCast501),
    OwnCast(502, SetUpForm::MUSIC_FIRST, 49, 435, 535, 8, kCast502),
    OwnCast(503, SetUpForm::MUSIC_FIRST, 53, 438, 538, 4, kCast503),
    OwnCast(484, SetUpForm::MUSIC_FIRST, 55, 439, 539, 29, kCast484),
    OwnCast(491, SetUpForm::MUSIC_FIRST, 60, 441, 541, 12, kCast491),
    OwnCast(504, SetUpForm::MUSIC_FIRST, 63, 443, 543, 6, kCast504),
    OwnCast(488, SetUpForm::MUSIC_FIRST, 65, 445, 545, 26, kCast488),
    OwnCast(505, SetUpForm::MUSIC_FIRST, 69, 448, 548, 2, kCast505),
    OwnCast(490, SetUpForm::MUSIC_FIRST, 71, 450, 550, 24, kCast490),
    OwnCast(506, SetUpForm::MUSIC_FIRST, 74, 453, 553, 10, kCast506),
    OwnCast(507, SetUpForm::MUSIC_FIRST, 77, 456, 556, 13, kCast507),
    OwnCast(508, SetUpForm::MUSIC_FIRST, 78, 457, 557, 8, kCast508),
    OwnCast(509, SetUpForm::MUSIC_FIRST, 82, 461, 561, 3, kCast509),
    OwnCast(510, SetUpForm::MUSIC_FIRST, 84, 463, 563, 35, kCast510),
    OwnCast(511, SetUpForm::MUSIC_FIRST, 85, 464, 564, 9, kCast511),
    OwnCast(512, SetUpForm::MUSIC_FIRST, 86, 465, 565, 32, kCast512),
    OwnCast(516, SetUpForm::MUSIC_FIRST, 90, 469, 569, 29, kCast516),
    OwnCast(518, SetUpForm::MUSIC_FIRST, 92, 471, 571, 27, kCast518),
    OwnCast(262, SetUpForm::MUSIC_LAST, 51, 20, 392, 34, kCast262),
    OwnCast(263, SetUpForm::MUSIC_LAST, 54, 21, 393, 28, kCast263),
    OwnCast(264, SetUpForm::MUSIC_LAST, 57, 22, 394, 17, kCast264),
    OwnCast(267, SetUpForm::MUSIC_LAST, 62, 25, 395, 27, kCast267),
    OwnCast(268, SetUpForm::MUSIC_LAST, 67, 26, 396, 27, kCast268),
};

namespace {

// The set-up table's size is taken from the kind list, so the lengths always agree and only each
// position's kind is compared.
constexpr bool KindsInListOrder() {
  for (std::size_t i = 0; i < SCENE_SETUP_KIND_LIST.size(); ++i)
    if (SceneSetUpKinds[i].kind != SCENE_SETUP_KIND_LIST[i]) return false;
  return true;
}
// Adding a kind to one of the two but not the other, or at another position, stops the build here.
static_assert(KindsInListOrder(), "the set-up table names the kinds of the kind list, in its order");

}  // namespace

// An out-of-range index gives nullptr. Unit indices are checked against UnitAnimSetTable's own
// length, not the 143 the notation allows.
AnimSet ResolveAnimSet(AnimSetRef ref) {
  if (ref.source == AnimSetSource::SCENE) return ref.index < SCENE_ANIM_SETS ? gSceneAnimSets[ref.index] : nullptr;
  return ref.index < std::size(UnitAnimSetTable) ? UnitAnimSetTable[ref.index] : nullptr;
}

// Scans in table order and returns the first match, or null when the kind is not in the table.
const SceneSetUpKind* FindSceneSetUp(u16 kind) {
  for (const SceneSetUpKind& k : SceneSetUpKinds)
    if (k.kind == kind) return &k;
  return nullptr;
}

bool SceneSetUpOf(unsigned step, SceneSetUpPlan* plan) {
  if (step >= SCENE_ROW_COUNT) return false;
  for (const SceneSetUpKind& k : SceneSetUpKinds) {
    // Several kinds can share a step, and the first in table order wins. Step 16 is named by both
    // 250 and 350, so its plan carries kind 250.
    if (k.step != step) continue;
    // Step 2 matches ByRow(461, 2) and takes row 2's 401, 501, 31 and kList2. Kind 460 at step 1
    // passes its own 400, 500, 7 and kCast460.
    if (k.form == SetUpForm::ROW) {
      const SceneRow& r = SceneRowTables[step];
      *plan = {k.kind, k.form, r.messageFile, r.sceneFile, r.musicTrack, r.actors};
    } else {
      *plan = {k.kind, k.form, k.messageFile, k.sceneFile, k.musicTrack, k.cast};
    }
    return true;
  }
  // Steps that no kind names, such as 45, 58 and 59, return false and leave *plan unwritten.
  return false;
}

// Builds one table per scene set from the data and pool, then points each gSceneAnimSets entry at
// its table. Until this runs, ResolveAnimSet returns null for scene sets.
void BuildSceneAnimSets() {
  BuildAnimSetTables(gSceneAnimSetData.sets, SCENE_ANIM_SETS, gSceneAnimSetData.pool, SCENE_ANIM_POOL_BYTES,
                     gSceneAnimTables);
  for (int n = 0; n < SCENE_ANIM_SETS; ++n) gSceneAnimSets[n] = &gSceneAnimTables[n];
}

}  // namespace KS_EDITION_NS
