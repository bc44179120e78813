/*
 * Builds a battle from a text fixture in the game's global state, then lets a caller run frames
 * and watch what happens. Load clears every global the fixture writes and sorts the lines into map
 * rows, settings, and setup/object lines. ApplyMap lays out the bounds, an optional mesh, the
 * height and terrain grids and the units; ApplyLine then applies the settings in file order, and
 * ApplyObjects runs last, after Mark has taken a baseline. While a fixture is alive it is the
 * service listener: it records calls, sounds, tile writes and window calls, and Draws, Spawns and
 * RunFrames measure activity against that baseline.
 */
#include "tools/battlefixture/battle_fixture.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "host/balance/tactical_mode.h"
#include "host/start/kernel.h"
#include "logic/battle/battle_entry.h"
#include "logic/units/battle_table.h"
#include "logic/stage/deployment.h"
#include "logic/units/party_roster.h"
#include "logic/battle/command_responder.h"
#include "logic/stage/stage_grids.h"
#include "logic/combat/unit_creation.h"
#include "logic/render/unit_sprites.h"
#include "logic/battle/turn_controller.h"
#include "logic/units/experience.h"
#include "logic/units/spells.h"
#include "logic/core/game_state.h"
#include "logic/core/lz_decode.h"
#include "logic/core/object_views.h"
#include "logic/core/service_trace.h"
#include "logic/effects/effect_common.h"
#include "logic/core/effect_handshake.h"
#include "logic/render/battle_camera.h"
#include "logic/render/map_camera.h"
#include "logic/stage/map_tiles.h"
#include "logic/render/map_view.h"
#include "logic/render/tile_height.h"
#include "logic/units/save_file.h"
#include "logic/story/map_events.h"
#include "tools/common/input_file.h"

namespace KS_EDITION_NS {

namespace {

using u128 = unsigned __int128;

// A settable field: where it lies in its record, its element size and
// count, and whether it is signed or a BigNumber.
struct FieldInfo {
  const char* name;
  // Byte offset of the member inside its record; for a WordRef it is 0, because the address
  // already points at the word.
  std::size_t offset;
  // Size in bytes of one element, which is also how many bytes SetField writes.
  std::size_t size;
  // Number of elements: 1 for a scalar, N for an array member.
  int count;
  bool isSigned;
  bool big;
};

// Derives a FieldInfo's size, count, signedness and BigNumber flag from a member's declared type;
// this primary template covers scalars.
template <class T>
struct Shape {
  static constexpr std::size_t size = sizeof(T);
  static constexpr int count = 1;
  static constexpr bool isSigned = std::is_signed_v<T>;
  static constexpr bool big = std::is_same_v<T, BigNumber>;
};
// Array members take their element's size and signedness with N elements; an array is never
// treated as a BigNumber.
template <class T, std::size_t N>
struct Shape<T[N]> {
  static constexpr std::size_t size = sizeof(T);
  static constexpr int count = static_cast<int>(N);
  static constexpr bool isSigned = std::is_signed_v<T>;
  static constexpr bool big = false;
};

// Stringizes the member name, so a fixture must spell a field exactly as the struct member is
// spelled.
#define KS_FIELD(Record, f)                                                                            \
  FieldInfo {                                                                                          \
    #f, offsetof(Record, f), Shape<decltype(Record::f)>::size, Shape<decltype(Record::f)>::count,     \
        Shape<decltype(Record::f)>::isSigned, Shape<decltype(Record::f)>::big                          \
  }

// BattleUnit members a `unit ID name=value` line may set. ApplyLine matches names exactly, so any
// member not listed here (id, the object pointers) cannot be set from a fixture.
const FieldInfo kUnitFields[] = {
    KS_FIELD(BattleUnit, level),          KS_FIELD(BattleUnit, side),           KS_FIELD(BattleUnit, experience),
    KS_FIELD(BattleUnit, aiReach),        KS_FIELD(BattleUnit, aiOpponentLimit), KS_FIELD(BattleUnit, expShift),
    KS_FIELD(BattleUnit, healthRatio),    KS_FIELD(BattleUnit, attackRating),   KS_FIELD(BattleUnit, defenceRating),
    KS_FIELD(BattleUnit, rating3),        KS_FIELD(BattleUnit, shownStats),     KS_FIELD(BattleUnit, expPercent),
    KS_FIELD(BattleUnit, mp),             KS_FIELD(BattleUnit, maxMp),          KS_FIELD(BattleUnit, growth),
    KS_FIELD(BattleUnit, facing),         KS_FIELD(BattleUnit, spriteSlot),     KS_FIELD(BattleUnit, spells),
    KS_FIELD(BattleUnit, actedThisTurn),  KS_FIELD(BattleUnit, carriedItems),   KS_FIELD(BattleUnit, dropItem),
    KS_FIELD(BattleUnit, equipment),      KS_FIELD(BattleUnit, unitType),       KS_FIELD(BattleUnit, moveRange),
    KS_FIELD(BattleUnit, attackRangeKind), KS_FIELD(BattleUnit, characterId),   KS_FIELD(BattleUnit, unitTag),
    KS_FIELD(BattleUnit, damageClass),    KS_FIELD(BattleUnit, unitCategory),   KS_FIELD(BattleUnit, moveType),
    KS_FIELD(BattleUnit, magicClass),     KS_FIELD(BattleUnit, statusResist),   KS_FIELD(BattleUnit, commandActive),
    KS_FIELD(BattleUnit, poisonCounter),  KS_FIELD(BattleUnit, bound),          KS_FIELD(BattleUnit, levelBonus),
    KS_FIELD(BattleUnit, guard),          KS_FIELD(BattleUnit, savedColumn),    KS_FIELD(BattleUnit, savedRow),
};

// gState members a `state name=value ...` line may set; such a line is also checked against
// BattleWords.
const FieldInfo kStateFields[] = {
    KS_FIELD(GameState, scene),        KS_FIELD(GameState, townIndex),     KS_FIELD(GameState, chapter),
    KS_FIELD(GameState, section),      KS_FIELD(GameState, screenDone),    KS_FIELD(GameState, combatWork),
    KS_FIELD(GameState, expBaseRow),   KS_FIELD(GameState, debugMode),     KS_FIELD(GameState, transformDone),
    KS_FIELD(GameState, primary),      KS_FIELD(GameState, secondary),     KS_FIELD(GameState, unitSignal),
    KS_FIELD(GameState, outcome),      KS_FIELD(GameState, turnEnded),     KS_FIELD(GameState, mapEventBytes),
    KS_FIELD(GameState, turnFlag),     KS_FIELD(GameState, turnNumber),    KS_FIELD(GameState, mapNum),
    KS_FIELD(GameState, fieldDis),     KS_FIELD(GameState, frameRateMode), KS_FIELD(GameState, itemTable),
    KS_FIELD(GameState, gold),         KS_FIELD(GameState, inEvent),       KS_FIELD(GameState, zoomChoice),
    KS_FIELD(GameState, cameraMode),   KS_FIELD(GameState, targetMark),    KS_FIELD(GameState, castFlag),
    KS_FIELD(GameState, aiTurnFlag),   KS_FIELD(GameState, mapScaleEn),    KS_FIELD(GameState, itemReceived),
    KS_FIELD(GameState, examinePending), KS_FIELD(GameState, examinedColumn), KS_FIELD(GameState, examinedRow),
};

#undef KS_FIELD

// The battle words outside gState that a fixture may preset.
struct WordRef {
  const char* name;
  // Points straight at the global, so the FieldInfo below uses offset 0.
  void* address;
  FieldInfo info;
};

template <class T>
WordRef Word(const char* name, T* address) {
  // The field is named after the word itself and is always one scalar of T's width and signedness.
  return {name, address, {name, 0, sizeof(T), 1, std::is_signed_v<T>, false}};
}

std::vector<WordRef> BattleWords() {
  // Built fresh on each call; ApplyLine searches it after kStateFields, for lines other than
  // `unit`.
  return {Word("currentSpell", &currentSpell),         Word("gTacticalMode", &gTacticalMode),
          Word("effectDone", &effectDone),             Word("actionDone", &actionDone),
          Word("cameraCue", &cameraCue),               Word("actionTargetRow", &actionTargetRow),
          Word("actionTargetColumn", &actionTargetColumn)};
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r')) ++i;
    std::size_t j = i;
    while (j < s.size() && s[j] != ' ' && s[j] != '\t' && s[j] != '\r') ++j;
    // Skips the empty tail when the text ends in separators, so a trimmed non-empty line always
    // gives at least one word.
    if (j > i) out.push_back(s.substr(i, j - i));
    i = j;
  }
  return out;
}

// The settings lines; every other line is a map row. `setup` and `object`
// lines act after the others, in file order.
bool IsSettingWord(std::string_view w) {
  // Only the first word of a line is tested. A misspelt keyword therefore becomes a map row and
  // fails the way a bad map row fails.
  for (const char* k : {"unit", "state", "seed", "chest", "anim", "mesh", "bounds", "camera", "setup", "object", "saved",
                        "targets", "tally", "lineup", "fallen"})
    if (w == k) return true;
  return false;
}

// Face 0's sprite of each terrain digit.
constexpr s16 kDigitSprites[10] = {456, 425, 455, 405, 451, 421, 457, 454, 458, 404};

// A box-shaped tile at (row, column) whose top stands `height` levels up:
// top corners 0-3, side k = 1..4 (-z, +x, +z, -x) on vertices 4k..4k+3 (two
// top corners, then the same two on the ground), 20 and 21 at the centre
// on the ground; faces 5..17 are degenerate.
void BuildFixtureTile(MapTile* t, int row, int column, int height, int digit) {
  // Zeroing first leaves every face sprite other than face 0 at 0 and clears any fields not set
  // below.
  std::memset(t, 0, sizeof *t);
  // Up is negative y, and each level is 16 units: height 2 puts the top at y = -32, while the
  // ground stays at y = 0.
  const s16 top = static_cast<s16>(-16 * height);
  // Tiles are 32 units square: row 3, column 5 starts at x = 160, z = 96.
  const s16 x0 = static_cast<s16>(32 * column), z0 = static_cast<s16>(32 * row);
  const SVECTOR corners[4] = {{x0, top, z0, 0},
                              {static_cast<s16>(x0 + 32), top, z0, 0},
                              {x0, top, static_cast<s16>(z0 + 32), 0},
                              {static_cast<s16>(x0 + 32), top, static_cast<s16>(z0 + 32), 0}};
  // Corner pairs walked around the top face: (0,1) on -z, (1,3) on +x, (3,2) on +z and (2,0) on
  // -x, matching sides 1..4.
  constexpr int kSidePairs[4][2] = {{0, 1}, {1, 3}, {3, 2}, {2, 0}};
  for (int i = 0; i < 4; ++i) t->vertices[i] = corners[i];
  for (int k = 1; k <= 4; ++k) {
    const SVECTOR a = corners[kSidePairs[k - 1][0]], b = corners[kSidePairs[k - 1][1]];
    t->vertices[4 * k] = a;
    t->vertices[4 * k + 1] = b;
    // The lower two vertices of each side repeat the top pair at ground level.
    t->vertices[4 * k + 2] = {a.vx, 0, a.vz, 0};
    t->vertices[4 * k + 3] = {b.vx, 0, b.vz, 0};
  }
  t->vertices[20] = t->vertices[21] = {static_cast<s16>(x0 + 16), 0, static_cast<s16>(z0 + 16), 0};
  for (int f = 0; f < TILE_FACES; ++f)
    for (int i = 0; i < 4; ++i)
      t->faceVertices[f][i] = static_cast<u8>(f == 0 ? i : f <= 4 ? 4 * f + i : 20 + (i & 1));
  t->faceSprites[0] = kDigitSprites[digit];
  // Only the top and the four sides are counted as faces.
  t->faceCount = 5;
  // Normals are derived from the vertices and face indices, so this must come after both are
  // filled.
  ComputeTileFaceNormals(t);
}

}  // namespace

// Reads an optional '-', then either "2^N" (when allowPower is set) or decimal or "0x" hex digits
// into a 128-bit magnitude with a separate sign flag, so "-0x10" gives magnitude 16 and negative.
// Returns false on any other character, on no digits, or when the value exceeds 128 bits.
bool ParseNumber(std::string_view s, u128* magnitude, bool* negative, bool allowPower) {
  *negative = !s.empty() && s.front() == '-';
  if (*negative) s.remove_prefix(1);
  // The exponent is parsed by the same routine without powers and must be unsigned: "2^0x10" gives
  // 2^16, and "2^-3" is rejected.
  if (allowPower && s.size() > 2 && s[0] == '2' && s[1] == '^') {
    u128 n = 0;
    // An exponent above 127 is refused because shifting a 128-bit 1 by 128 or more is undefined.
    if (!ParseNumber(s.substr(2), &n, negative, false) || *negative || n > 127) return false;
    *magnitude = u128{1} << static_cast<int>(n);
    return true;
  }
  int base = 10;
  // Only counts as a hex prefix when digits follow, so a bare "0x" is read as decimal and fails on
  // the 'x'.
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    base = 16;
    s.remove_prefix(2);
  }
  if (s.empty()) return false;
  u128 v = 0;
  for (char c : s) {
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else
      return false;
    // Checks, before multiplying, that v * base + d still fits in 128 bits.
    if (v > (~u128{0} - static_cast<unsigned>(d)) / static_cast<unsigned>(base)) return false;
    v = v * static_cast<unsigned>(base) + static_cast<unsigned>(d);
  }
  *magnitude = v;
  return true;
}

namespace {

// Parses a whole number in min..max.
bool ParseInt(std::string_view s, long long min, long long max, long long* out) {
  u128 m;
  bool negative;
  if (!ParseNumber(s, &m, &negative, false) || m > (u128{1} << 62)) return false;
  const long long v = negative ? -static_cast<long long>(m) : static_cast<long long>(m);
  if (v < min || v > max) return false;
  *out = v;
  return true;
}

// Writes `value` ("name=value" or "name[i]=value") into a field of the
// record at `base`; an empty string on success, else what is wrong.
std::string SetField(u8* base, const FieldInfo& f, int index, std::string_view value) {
  if (index < 0 || index >= f.count) return "index out of range for '" + std::string(f.name) + "'";
  u128 m;
  bool negative;
  if (!ParseNumber(value, &m, &negative)) return "bad number '" + std::string(value) + "'";
  // Element `index` of an array member lies index * size bytes past the member's offset.
  u8* at = base + f.offset + static_cast<std::size_t>(index) * f.size;
  if (f.big) {
    if (negative) return "negative experience '" + std::string(value) + "'";
    BigNumber n = MakeBigNumber(m);
    std::memcpy(at, &n, sizeof n);
    return {};
  }
  const int bits = static_cast<int>(f.size * 8);
  // A field takes its own range and, for convenience, the other signedness
  // of the same width (0xFFFF into an s16, -1 into a u16).
  const u128 limit = u128{1} << bits;
  // For 16 bits the limit is 65536: a non-negative value must be below 65536 and a negative one no
  // larger than 32768 in magnitude, so both 0xFFFF and -32768 are accepted into either an s16 or a
  // u16.
  if (negative ? m > limit / 2 : m >= limit) return "'" + std::string(value) + "' does not fit '" + f.name + "'";
  // Two's complement by hand: -1 in 16 bits is 65536 - 1 = 65535, written as FF FF.
  const u64 bitsValue = static_cast<u64>(negative ? limit - m : m);
  for (std::size_t b = 0; b < f.size; ++b) at[b] = static_cast<u8>(bitsValue >> (8 * b));
  return {};
}

// Splits "name[i]=value"; false when it is not of that form.
bool SplitAssignment(std::string_view word, std::string_view* name, int* index, std::string_view* value) {
  const std::size_t eq = word.find('=');
  if (eq == std::string_view::npos || eq == 0) return false;
  *value = word.substr(eq + 1);
  std::string_view left = word.substr(0, eq);
  *index = -1;
  const std::size_t open = left.find('[');
  if (open != std::string_view::npos) {
    // The brackets must close the name, so "a[1]x=3" is not an assignment.
    if (left.back() != ']') return false;
    long long i;
    // Only 0..1000 is accepted here; the index is checked against the field's real count later, in
    // SetField.
    if (!ParseInt(left.substr(open + 1, left.size() - open - 2), 0, 1000, &i)) return false;
    *index = static_cast<int>(i);
    left = left.substr(0, open);
  }
  *name = left;
  return !left.empty();
}

std::string ApplyAssignment(u8* base, const FieldInfo& f, int index, std::string_view value) {
  // A bare name is allowed only for scalars, where it means element 0; array members such as
  // spells must be written with an index.
  if (index < 0 && f.count > 1) return "'" + std::string(f.name) + "' needs an index";
  return SetField(base, f, index < 0 ? 0 : index, value);
}

// The fixture that receives service calls, which is the most recently constructed live one.
BattleFixture* gListening = nullptr;

// The animation set of an `anim K` line: every animation shows unit frame 1
// for K frames; the idle (0) and walk (6) animations loop, the rest stop.
struct FixtureAnimSet {
  // Four bytes per entry: unit frame 1, the frame count K, a zero byte, then the loop flag.
  u8 sequences[ANIM_SET_MAX_ENTRIES][4];
  AnimSetTable table;
};
// Kept as a global so that the table pointers stored into gAnimSets stay valid after the call
// returns.
FixtureAnimSet gFixtureAnimSet;

void SetFixtureAnimSets(int frames) {
  FixtureAnimSet& a = gFixtureAnimSet;
  a.table.count = ANIM_SET_MAX_ENTRIES;
  for (int e = 0; e < ANIM_SET_MAX_ENTRIES; ++e) {
    // Entries come in pairs: entries 0 and 1 both count as animation 0, and entries 6 and 7 as
    // animation 6.
    const int animation = e & ~1;
    const u8 loop = animation == 0 || animation == 6 ? 1 : 0;
    a.sequences[e][0] = 1;
    a.sequences[e][1] = static_cast<u8>(frames);
    a.sequences[e][2] = 0;
    a.sequences[e][3] = loop;
    a.table.entries[e] = a.sequences[e];
  }
  // Every animation set slot points at the same single table.
  for (AnimSet& set : gAnimSets) set = &a.table;
}

bool IsWindowCall(const char* name) {
  // Matches any service name containing one of these substrings.
  for (const char* w : {"Window", "TextBox", "Panel", "Attributes", "Popup"})
    if (std::strstr(name, w)) return true;
  return false;
}

}  // namespace

// Needed because std::to_string has no overload for __int128. The do/while loop makes 0 print as
// "0".
std::string DecimalText(u128 value) {
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(value % 10)));
    value /= 10;
  } while (value != 0);
  return digits;
}

// Sets defaults that `unit` lines may override: level 1, side 1, full health, ratings 10000 and
// growth 100. The sprite is placed at the tile centre, 256 units per tile (row 2, column 3 gives x
// = 896, z = 640). Because y comes from TileHeightAt, the grids must already be built.
BattleUnit* PlaceFixtureUnit(int id, int row, int column) {
  BattleUnit* u = &gBattleUnits[id];
  std::memset(u, 0, sizeof *u);
  u->id = static_cast<u8>(id);
  u->level = 1;
  u->side = 1;
  u->healthRatio = UNIT_FULL_HEALTH;
  u->attackRating = u->defenceRating = u->rating3 = 10000;
  for (u16& g : u->growth) g = 100;
  GameObject* s = SpawnObject();
  s->kind = KIND_SPRITE_OBJECT;
  s->x = static_cast<s16>((column << 8) + 128);
  s->z = static_cast<s16>((row << 8) + 128);
  s->y = TileHeightAt(row, column);
  u->spriteObject = s;
  // The tile unit map keeps two bytes per cell, the unit id and then its side; Load refreshes the
  // side after the settings lines.
  u8* cell = gTileUnitMap + row * TILE_UNIT_ROW_BYTES + column * 2;
  cell[0] = static_cast<u8>(id);
  cell[1] = u->side;
  return u;
}

struct FixtureListener {
  // Formats each call as Name(a,b) "text" into calls_, then files it in at most one further list.
  // Sound commands keep only their first argument, and tile commands must have exactly four
  // arguments.
  static void Hear(const ServiceCall& call) {
    BattleFixture* f = gListening;
    if (!f) return;
    std::string text = call.name;
    text += '(';
    for (int i = 0; i < call.argCount; ++i) {
      if (i) text += ',';
      text += std::to_string(call.args[i]);
    }
    text += ')';
    if (call.text) text += std::string(" \"") + call.text + "\"";
    f->calls_.push_back(text);
    if (std::strcmp(call.name, "IssueSoundCommand") == 0 && call.argCount > 0)
      f->sounds_.push_back(call.args[0]);
    else if (std::strcmp(call.name, "PostTileCommand") == 0 && call.argCount == 4)
      f->tileWrites_.push_back({call.args[0], call.args[1], call.args[2], call.args[3]});
    else if (IsWindowCall(call.name))
      f->windows_.push_back(text);
  }
};

BattleFixture::BattleFixture() {
  // Construction takes over the global listener, so a second fixture replaces the first.
  gListening = this;
  gServiceListener = FixtureListener::Hear;
}

BattleFixture::~BattleFixture() {
  // Only clears the hook if this fixture still owns it, so destroying an older fixture leaves a
  // newer one listening.
  if (gListening == this) {
    gListening = nullptr;
    gServiceListener = nullptr;
  }
}

BattleUnit* BattleFixture::Unit(int id) const {
  // Returns null for ids outside 1..BATTLE_UNIT_COUNT-1 and for units that were not placed from a
  // map cell.
  if (id < 1 || id >= BATTLE_UNIT_COUNT || !placed_[id]) return nullptr;
  return &gBattleUnits[id];
}

bool BattleFixture::Fail(int line, std::string_view text, const std::string& why) {
  error_ = line > 0 ? "line " + std::to_string(line) + ": " + why : why;
  if (!text.empty()) error_ += ": " + std::string(text);
  return false;
}

namespace {
// 1 MiB, the largest file OpenInput will accept as a fixture.
constexpr std::int64_t kMaxFixtureBytes = std::int64_t{1} << 20;
}  // namespace

bool BattleFixture::LoadFile(const std::string& path) {
  // A fixture is a page of text; far larger is no fixture (docs/battle-fixture.md).
  kstools::Input in = kstools::OpenInput(path, kMaxFixtureBytes);
  std::vector<std::uint8_t> bytes;
  // Records whether the input layer refused the file; the reason appears in the error only in that
  // case.
  refused_ = in.status == kstools::InputStatus::Refused;
  if (!in.file || !kstools::ReadAll(in, &bytes)) {
    error_ = "cannot read " + path + (in.status == kstools::InputStatus::Refused ? ": " + in.reason : "");
    return false;
  }
  return Load(std::string(bytes.begin(), bytes.end()));
}

bool BattleFixture::Load(std::string_view text) {
  // Resets every global that a fixture sets, so each load starts from the same state regardless of
  // what an earlier load or run left behind.
  error_.clear();
  rows_ = columns_ = 0;
  mapCells_.clear();
  mapLines_.clear();
  mapText_.clear();
  std::memset(placed_, 0, sizeof placed_);
  chests_.clear();
  std::memset(savedCounts_, 0, sizeof savedCounts_);
  std::memset(&gState, 0, sizeof gState);
  MapCamera = MapCameraState{};
  battleEventBusy = 0;
  gCameraDistanceEaser = nullptr;
  std::memset(&gSavedMapObjects, 0, sizeof gSavedMapObjects);
  // The first byte of each saved entry marks an unused slot; ApplySaved fills slots from 0 upward.
  for (auto& e : gSavedMapObjects.chests) e[0] = UNUSED_OBJECT_ROW;
  for (auto& e : gSavedMapObjects.boxes) e[0] = UNUSED_OBJECT_ROW;
  for (auto& e : gSavedMapObjects.blocks) e[0] = UNUSED_OBJECT_ROW;
  // Clearing the object pool before the units drops the sprite and map objects that the old units
  // pointed at.
  ClearAllObjects();
  std::memset(gBattleUnits, 0, sizeof gBattleUnits);
  gTacticalMode = 0;
  currentSpell = 0;
  effectDone = 0;
  actionDone = 0;
  cameraCue = 0;
  actionTargetRow = actionTargetColumn = 0;
  // Animation sets stay null unless an `anim` line is given.
  for (AnimSet& set : gAnimSets) set = nullptr;
  ClearTargetList();
  std::memset(DefeatTally, 0, sizeof DefeatTally);
  std::memset(BattleTable, 0, sizeof BattleTable);
  std::memset(gLineupTypes, 0, sizeof gLineupTypes);
  // The default seed; a `seed` line overrides it.
  PC_SetRandSeed(1);

  // The map first, so that settings may come anywhere; set-up and objects last.
  std::vector<std::pair<int, std::string_view>> others, objects;
  bool mesh = false;
  int lineNo = 0;
  // Using `<=` handles a last line with no newline; a trailing newline yields one more, empty
  // line, which is skipped.
  for (std::size_t at = 0; at <= text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    ++lineNo;
    // '#' starts a comment anywhere on a line.
    const std::size_t hash = line.find('#');
    if (hash != std::string_view::npos) line = line.substr(0, hash);
    line = Trim(line);
    if (line.empty()) continue;
    const std::vector<std::string_view> words = Words(line);
    // `mesh` is only noted here and takes effect in ApplyMap, so it may appear anywhere in the
    // file.
    if (words[0] == "mesh") {
      if (words.size() != 1) return Fail(lineNo, line, "mesh takes no values");
      mesh = true;
    } else if (words[0] == "setup" || words[0] == "object") {
      objects.push_back({lineNo, line});
    } else if (IsSettingWord(words[0])) {
      others.push_back({lineNo, line});
    } else {
      mapCells_.push_back(words);
      mapLines_.push_back(lineNo);
      mapText_.push_back(line);
    }
  }
  // The map goes first because `chest`, `targets` and `unit` lines check against rows_, columns_
  // and placed_.
  if (!ApplyMap(mesh)) return false;
  // Settings apply in file order, so a later assignment to the same field wins.
  for (const auto& [n, line] : others)
    if (!ApplyLine(n, line)) return false;
  // The levels again, now that mapNum is known (map 14 reads them its own way).
  if (mesh)
    for (int r = 0; r < rows_; ++r)
      for (int c = 0; c < columns_; ++c) ComputeTileHeight(r, c);

  // Fields the lines may have changed that live in two places.
  for (int id = 1; id < BATTLE_UNIT_COUNT; ++id) {
    if (!placed_[id]) continue;
    BattleUnit* u = &gBattleUnits[id];
    GameObject* s = u->spriteObject;
    // The tile is recovered from the sprite's centre: z >> 8 is the row and x >> 8 the column.
    u8* cell = gTileUnitMap + (s->z >> 8) * TILE_UNIT_ROW_BYTES + (s->x >> 8) * 2;
    cell[1] = u->side;
    Drawn(s)->facing = u->facing;
  }
  // onBuilt runs before Mark, so its calls, sounds and random draws are left out of the recorded
  // lists and out of Draws.
  if (onBuilt) onBuilt();
  // Mark comes before ApplyObjects, so objects from `object` lines and anything `setup` does are
  // recorded as activity.
  Mark();
  return ApplyObjects(objects);
}

// Map cells have the form DIGIT[^HEIGHT][@ID]: "3^2@5" is terrain 3, height 2, with unit 5
// standing there. Fails at the first bad row or cell.
bool BattleFixture::ApplyMap(bool mesh) {
  if (mapCells_.empty()) return Fail(0, "", "no map rows");
  rows_ = static_cast<int>(mapCells_.size());
  // The first row fixes the column count, and every other row must match it.
  columns_ = static_cast<int>(mapCells_[0].size());
  // Index MAX_MESH_ROWS is the first row beyond the limit, so the error points at that row's line.
  if (rows_ > MAX_MESH_ROWS) return Fail(mapLines_[MAX_MESH_ROWS], mapText_[MAX_MESH_ROWS], "more than 28 map rows");
  for (int r = 0; r < rows_; ++r) {
    const int n = static_cast<int>(mapCells_[r].size());
    if (n > MAX_MESH_COLUMNS) return Fail(mapLines_[r], mapText_[r], "more than 64 cells in a row");
    if (n != columns_) return Fail(mapLines_[r], mapText_[r], "rows of different lengths");
  }
  // The order is first row, last row, first column, last column, the same order a `bounds` line
  // uses.
  MapBounds = {0, static_cast<s16>(rows_ - 1), 0, static_cast<s16>(columns_ - 1)};
  winOriginX = winOriginZ = 0;  // the whole map is the view window
  viewRows = static_cast<s16>(rows_);
  viewColumns = static_cast<s16>(columns_);
  gMapTint[0] = gMapTint[1] = gMapTint[2] = 128;
  meshRows = meshColumns = 0;  // no mesh: the grids come out empty and framed
  for (MapTile*& row : MapTileRows) row = nullptr;
  if (mesh) {
    // The whole mesh must fit in gMapTileData, one MapTile per cell.
    if (static_cast<std::size_t>(rows_) * columns_ * sizeof(MapTile) > MAP_TILE_DATA_CAPACITY)
      return Fail(0, "", "a mesh of " + std::to_string(rows_) + " x " + std::to_string(columns_) +
                             " tiles does not fit the tile buffer");
    meshRows = static_cast<s16>(rows_);
    meshColumns = static_cast<s16>(columns_);
    MapTile* tiles = reinterpret_cast<MapTile*>(gMapTileData);
    // Row pointers into the tile buffer, stored row-major.
    for (int r = 0; r < rows_; ++r) MapTileRows[r] = tiles + r * columns_;
  }

  std::vector<std::pair<s8, u8>> cells;
  struct PlacedUnit {
    int id, row, column;
  };
  std::vector<PlacedUnit> units;
  for (int r = 0; r < rows_; ++r)
    for (int c = 0; c < columns_; ++c) {
      std::string_view cell = mapCells_[r][c];
      const std::string where = "cell '" + std::string(cell) + "'";
      if (cell.empty() || cell[0] < '0' || cell[0] > '9') return Fail(mapLines_[r], mapText_[r], "bad terrain in " + where);
      const int terrain = cell[0] - '0';
      cell.remove_prefix(1);
      long long height = 0, id = 0;
      std::string_view heightText, idText;
      // The '@' part is split off first, so whatever remains after the digit can only be the
      // height.
      const std::size_t atSign = cell.find('@');
      if (atSign != std::string_view::npos) {
        idText = cell.substr(atSign + 1);
        cell = cell.substr(0, atSign);
      }
      if (!cell.empty()) {
        // Anything after the terrain digit other than an '@' part must begin with '^'.
        if (cell[0] != '^') return Fail(mapLines_[r], mapText_[r], "bad " + where);
        heightText = cell.substr(1);
        if (!ParseInt(heightText, -128, 126, &height))
          return Fail(mapLines_[r], mapText_[r], "height not in -128..126 in " + where);
      }
      if (atSign != std::string_view::npos) {
        if (!ParseInt(idText, 1, BATTLE_UNIT_COUNT - 1, &id))
          return Fail(mapLines_[r], mapText_[r], "unit id not in 1..39 in " + where);
        // Rejects an id that an earlier cell has already placed.
        if (placed_[id]) return Fail(mapLines_[r], mapText_[r], "unit " + std::to_string(id) + " placed twice");
      }
      // Tiles are built during the scan because BuildTileGrids reads the mesh.
      if (mesh) BuildFixtureTile(MapTileAt(r, c), r, c, static_cast<int>(height), terrain);
      cells.push_back({static_cast<s8>(height), static_cast<u8>(terrain)});
      // Id 0 means the cell has no unit.
      if (id == 0) continue;

      units.push_back({static_cast<int>(id), r, c});
      placed_[id] = true;
    }
  // The grids from the mesh (or empty), then the cells' own heights and
  // terrain digits over them, then the units on their heights.
  BuildTileGrids();
  for (int r = 0; r < rows_; ++r)
    for (int c = 0; c < columns_; ++c) {
      // The height is stored as a byte, so -1 becomes 255.
      HeightCell(r, c)[0] = static_cast<u8>(cells[r * columns_ + c].first);
      HeightCell(r, c)[1] = cells[r * columns_ + c].second;
    }
  // Units are placed last because PlaceFixtureUnit reads the heights just written.
  for (const auto& [id, r, c] : units) PlaceFixtureUnit(id, r, c);
  return true;
}

// Handles one setting line by its first word. `state` and `unit` lines fall through to the
// name=value loop at the end.
bool BattleFixture::ApplyLine(int line, std::string_view text) {
  const std::vector<std::string_view> words = Words(text);
  if (words[0] == "seed") {
    long long seed;
    if (words.size() != 2 || !ParseInt(words[1], 0, 0xFFFFFFFFLL, &seed)) return Fail(line, text, "seed needs one number");
    PC_SetRandSeed(static_cast<u32>(seed));
    return true;
  }
  if (words[0] == "tally") {
    long long type, count, value;
    if (words.size() != 4 || !ParseInt(words[1], 1, 32767, &type) || !ParseInt(words[2], 0, 32767, &count) ||
        !ParseInt(words[3], -32768, 32767, &value))
      return Fail(line, text, "tally needs a unit type 1..32767, a count 0..32767 and a value");
    // Fills the first row whose unit type is 0; the type must be at least 1 so that the row counts
    // as used afterwards.
    for (DefeatTallyRow& row : DefeatTally) {
      if (row.unitType != 0) continue;
      row = {static_cast<s16>(type), static_cast<s16>(count), static_cast<s16>(value)};
      return true;
    }
    return Fail(line, text, "more than " + std::to_string(DEFEAT_TALLY_ROWS) + " tally rows");
  }
  if (words[0] == "lineup") {
    long long slot, type;
    if (words.size() != 3 || !ParseInt(words[1], 0, LINEUP_SLOTS - 1, &slot) || !ParseInt(words[2], 0, 32767, &type))
      return Fail(line, text, "lineup needs a slot 0.." + std::to_string(LINEUP_SLOTS - 1) + " and a unit type");
    gLineupTypes[slot] = static_cast<s16>(type);
    return true;
  }
  if (words[0] == "fallen") {
    long long member;
    if (words.size() != 2 || !ParseInt(words[1], 1, BATTLE_TABLE_BYTES, &member))
      return Fail(line, text, "fallen needs a party member 1.." + std::to_string(BATTLE_TABLE_BYTES));
    // Party members are numbered from 1, and BattleTable is indexed from 0.
    BattleTable[member - 1] = 1;
    return true;
  }
  if (words[0] == "chest") {
    long long row, column, item;
    if (words.size() != 4 || !ParseInt(words[1], 0, rows_ - 1, &row) || !ParseInt(words[2], 0, columns_ - 1, &column) ||
        !ParseInt(words[3], 0, 255, &item))
      return Fail(line, text, "chest needs a row and column on the map and an item 0..255");
    u8* cell = gTileUnitMap + row * TILE_UNIT_ROW_BYTES + column * 2;
    // Refuses a tile holding a unit, because the chest marker takes the cell's second byte, which
    // holds that unit's side.
    if (cell[0] != 0) return Fail(line, text, "chest on a unit's tile");
    cell[1] = TILE_INFO_CHEST;
    // Respond uses this list to answer item requests made on chest tiles.
    chests_.push_back({static_cast<int>(row), static_cast<int>(column), static_cast<int>(item)});
    return true;
  }
  if (words[0] == "anim") {
    long long frames;
    if (words.size() != 2 || !ParseInt(words[1], 1, 255, &frames)) return Fail(line, text, "anim needs frames 1..255");
    SetFixtureAnimSets(static_cast<int>(frames));
    return true;
  }
  if (words[0] == "bounds") {
    long long v[4];
    const long long limits[4] = {MAX_MESH_ROWS - 1, MAX_MESH_ROWS - 1, MAX_MESH_COLUMNS - 1, MAX_MESH_COLUMNS - 1};
    bool ok = words.size() == 5;
    for (int i = 0; ok && i < 4; ++i) ok = ParseInt(words[i + 1], 0, limits[i], &v[i]);
    // Checked only against the largest mesh, not against this map's size.
    if (!ok || v[0] > v[1] || v[2] > v[3])
      return Fail(line, text, "bounds needs rows R0 <= R1 in 0..27 and columns C0 <= C1 in 0..63");
    MapBounds = {static_cast<s16>(v[0]), static_cast<s16>(v[1]), static_cast<s16>(v[2]), static_cast<s16>(v[3])};
    return true;
  }
  if (words[0] == "camera") {
    long long v[7];
    bool ok = words.size() == 8;
    for (int i = 0; ok && i < 7; ++i)
      ok = i == 3 ? ParseInt(words[i + 1], INT32_MIN, INT32_MAX, &v[i]) : ParseInt(words[i + 1], -32768, 32767, &v[i]);
    if (!ok) return Fail(line, text, "camera needs pitch yaw roll distance lookX lookY lookZ");
    MapCamera.camRot = {static_cast<s16>(v[0]), static_cast<s16>(v[1]), static_cast<s16>(v[2]), 0};
    MapCamera.camZoom.vz = static_cast<s32>(v[3]);
    MapCamera.camPos = {static_cast<s16>(v[4]), static_cast<s16>(v[5]), static_cast<s16>(v[6]), 0};
    return true;
  }
  if (words[0] == "saved") return ApplySaved(line, text, words);
  if (words[0] == "targets") {
    // (row, column) as written; the list holds (column, row) pairs.
    ClearTargetList();
    for (std::size_t i = 1; i < words.size(); ++i) {
      const std::string_view w = words[i];
      const std::size_t comma = w.find(',');
      long long row, column;
      if (comma == std::string_view::npos || !ParseInt(w.substr(0, comma), 0, rows_ - 1, &row) ||
          !ParseInt(w.substr(comma + 1), 0, columns_ - 1, &column))
        return Fail(line, text, "targets takes tiles R,C on the map");
      if (!AppendTarget(static_cast<u8>(column), static_cast<u8>(row)))
        return Fail(line, text, "more targets than the list holds");
    }
    return true;
  }
  u8* unitBase = nullptr;
  std::size_t first = 1;
  if (words[0] == "unit") {
    long long id;
    if (words.size() < 2 || !ParseInt(words[1], 1, BATTLE_UNIT_COUNT - 1, &id))
      return Fail(line, text, "unit needs an id 1..39");
    if (!placed_[id]) return Fail(line, text, "unit " + std::to_string(id) + " is not on the map");
    unitBase = reinterpret_cast<u8*>(&gBattleUnits[id]);
    first = 2;
  }
  for (std::size_t w = first; w < words.size(); ++w) {
    std::string_view name, value;
    int index;
    if (!SplitAssignment(words[w], &name, &index, &value))
      return Fail(line, text, "expected name=value, not '" + std::string(words[w]) + "'");
    // This error stands unless a matching name replaces it with the result of the assignment,
    // which is empty on success.
    std::string why = "unknown field '" + std::string(name) + "'";
    if (unitBase) {
      for (const FieldInfo& f : kUnitFields)
        if (name == f.name) why = ApplyAssignment(unitBase, f, index, value);
    } else {
      for (const FieldInfo& f : kStateFields)
        if (name == f.name) why = ApplyAssignment(reinterpret_cast<u8*>(&gState), f, index, value);
      for (const WordRef& r : BattleWords())
        if (name == r.name) why = ApplyAssignment(static_cast<u8*>(r.address), r.info, index, value);
    }
    if (!why.empty()) return Fail(line, text, why);
  }
  return true;
}

// `saved chest R C [ITEM]` takes an item that defaults to 0 when omitted; `box` and `block` take a
// row and column only. Entries fill slots in order, up to each group's limit.
bool BattleFixture::ApplySaved(int line, std::string_view text, const std::vector<std::string_view>& words) {
  static const char* const kGroups[3] = {"chest", "box", "block"};
  static const int kLimits[3] = {SAVED_CHESTS, SAVED_BOXES, SAVED_BLOCKS};
  int group = -1;
  for (int g = 0; g < 3; ++g)
    if (words.size() > 1 && words[1] == kGroups[g]) group = g;
  const std::size_t values = group == 0 ? 3 : 2;
  long long v[3] = {};
  // Only a chest line may have three or four words after `saved`; box and block lines must have
  // exactly four words in total.
  bool ok = group >= 0 && (words.size() == values + 2 || (group == 0 && words.size() == 4));
  for (std::size_t i = 0; ok && i + 2 < words.size(); ++i) ok = ParseInt(words[i + 2], 0, 255, &v[i]);
  if (!ok) return Fail(line, text, "saved needs chest ROW COLUMN [ITEM], box ROW COLUMN or block ROW COLUMN");
  if (savedCounts_[group] == kLimits[group])
    return Fail(line, text, "more than " + std::to_string(kLimits[group]) + " saved " + kGroups[group] + " entries");
  const int n = savedCounts_[group]++;
  // Picks the next free entry of the chosen group.
  u8* entry = group == 0 ? gSavedMapObjects.chests[n] : group == 1 ? gSavedMapObjects.boxes[n] : gSavedMapObjects.blocks[n];
  for (std::size_t i = 0; i < values; ++i) entry[i] = static_cast<u8>(v[i]);
  return true;
}

// Runs `setup` and `object` lines in file order, so SetUpMapEvents sees only the objects spawned
// before it.
bool BattleFixture::ApplyObjects(const std::vector<std::pair<int, std::string_view>>& lines) {
  for (const auto& [line, text] : lines) {
    const std::vector<std::string_view> words = Words(text);
    if (words[0] == "setup") {
      if (words.size() != 1) return Fail(line, text, "setup takes no values");
      SetUpMapEvents();
      continue;
    }
    long long kind, x, z;
    if (words.size() < 4 || !ParseInt(words[1], 1, OBJECT_KIND_COUNT - 1, &kind) ||
        !ParseInt(words[2], -32768, 32767, &x) || !ParseInt(words[3], -32768, 32767, &z))
      return Fail(line, text, "object needs KIND 1..803, X and Z");
    long long param = 0, link = -1;
    for (std::size_t w = 4; w < words.size(); ++w) {
      std::string_view name, value;
      int index;
      // Options are a bare param= or link=; if one is repeated, the last value wins.
      if (!SplitAssignment(words[w], &name, &index, &value) || index >= 0 ||
          !(name == "param" ? ParseInt(value, -32768, 65535, &param)
                            : name == "link" && ParseInt(value, 0, OBJECT_POOL_SIZE - 1, &link)))
        return Fail(line, text, "expected param=V or link=SLOT, not '" + std::string(words[w]) + "'");
    }
    GameObject* o = SpawnObject();
    // SpawnObject hands back the dummy object when the pool is full.
    if (IsDummyObject(o)) return Fail(line, text, "the object pool is full");
    o->kind = static_cast<u16>(kind);
    o->x = static_cast<s16>(x);
    o->z = static_cast<s16>(z);
    // The param is stored as 16 bits, so -1 becomes 0xFFFF.
    o->param = static_cast<u16>(param);
    // The link is a pool slot number, turned into a pointer into ObjectPool.
    if (link >= 0) ObjectView<LinkedEffect>(o)->link = &ObjectPool[link];
  }
  return true;
}

// Swaps each placed unit's sprite for a unit map object: the tile is kept in savedRow and
// savedColumn, then the sprite slot is freed by zeroing its kind. Units that already have a map
// object are skipped, so calling it again only converts the rest. It stops at the first failure,
// leaving earlier units converted.
bool BattleFixture::SpawnUnitObjects() {
  for (int id = 1; id < BATTLE_UNIT_COUNT; ++id) {
    if (!placed_[id]) continue;
    BattleUnit* u = &gBattleUnits[id];
    if (u->mapObject) continue;
    GameObject* s = u->spriteObject;
    u->savedRow = static_cast<u8>(s->z >> 8);
    u->savedColumn = static_cast<u8>(s->x >> 8);
    s->kind = 0;
    u->spriteObject = nullptr;
    if (!SpawnUnitObject(u)) return false;
  }
  return true;
}

// Sets the baseline that Draws, the recorded lists and the spawn scan all count from.
void BattleFixture::Mark() {
  markSeed_ = PC_RandSeed();
  sounds_.clear();
  windows_.clear();
  calls_.clear();
  tileWrites_.clear();
  spawns_.clear();
  for (int i = 0; i < OBJECT_POOL_SIZE; ++i) seenKinds_[i] = ObjectPool[i].kind;
}

// Counts draws by replaying the seed step (seed * 1103515245 + 12345) from the marked seed until
// it reaches the current one. With no draws it returns 0, and with one draw it returns 1. Returns
// -1 if the seed is not reached within a million steps.
int BattleFixture::Draws() const {
  u32 seed = markSeed_;
  const u32 now = PC_RandSeed();
  for (int n = 0; n <= 1000000; ++n) {
    if (seed == now) return n;
    seed = seed * 1103515245u + 12345u;
  }
  return -1;
}

// A slot counts as a spawn when its kind is non-zero and differs from the last scan's. A slot
// freed and refilled with the same kind between scans is not seen.
void BattleFixture::ScanSpawns() {
  for (int i = 0; i < OBJECT_POOL_SIZE; ++i) {
    const GameObject& o = ObjectPool[i];
    if (o.kind != 0 && o.kind != seenKinds_[i]) spawns_.push_back({i, o.kind, o.x, o.y, o.z});
    seenKinds_[i] = o.kind;
  }
}

// Each frame runs the objects, answers the tile requests they posted, resets the root counter the
// AI budget is measured against, and then scans for spawns.
void BattleFixture::RunFrames(int frames) {
  for (int f = 0; f < frames; ++f) {
    RunObjects();
    Respond();
    ResetRCnt(1);  // as the frame end does: each frame's AI budget starts at 0
    ScanSpawns();
  }
}

// Places the command object at the centre of its tile and sets the action target. Clearing
// actionDone lets RunUntilDone wait for this command's own completion.
GameObject* BattleFixture::SpawnCommand(u16 kind, int row, int column, int targetRow, int targetColumn) {
  GameObject* o = SpawnObjectTop();
  o->kind = kind;
  o->x = static_cast<s16>((column << 8) + 128);
  o->z = static_cast<s16>((row << 8) + 128);
  o->y = TileHeightAt(row, column);
  actionTargetRow = static_cast<s16>(targetRow);
  actionTargetColumn = static_cast<s16>(targetColumn);
  actionDone = 0;
  return o;
}

// Returns the frame, counted from 1, on which actionDone became 99, or -1 if that does not happen
// within `limit` frames.
int BattleFixture::RunUntilDone(int limit) {
  for (int frame = 1; frame <= limit; ++frame) {
    RunFrames(1);
    if (actionDone == 99) return frame;
  }
  return -1;
}

// Acts on each tile in MapBounds with a pending command. A unit tile is answered with
// AnswerUnitRequest unless the unit's map object is a unit map object. On a chest tile, an item
// request gets the chest's item, and commands in the handover to face opener range are cleared.
// Any other pending command is left as it is.
void BattleFixture::Respond() {
  for (int row = MapBounds.minRow; row <= MapBounds.maxRow; ++row)
    for (int column = MapBounds.minColumn; column <= MapBounds.maxColumn; ++column) {
      TileCommand* cell = TileCommandAt(row, column);
      if (cell->command == 0) continue;
      const u8* unitCell = gTileUnitMap + row * TILE_UNIT_ROW_BYTES + column * 2;
      if (unitCell[0] >= 1 && unitCell[0] < BATTLE_UNIT_COUNT) {
        const GameObject* own = gBattleUnits[unitCell[0]].mapObject;
        if (!own || own->kind != KIND_UNIT_MAP_OBJECT) AnswerUnitRequest(row, column);
        continue;
      }
      if (unitCell[1] != TILE_INFO_CHEST) continue;
      for (const Chest& chest : chests_) {
        if (chest.row != row || chest.column != column) continue;
        if (cell->command == REQUEST_ITEM) cell->argument = static_cast<u8>(chest.item);
        if (cell->command >= REQUEST_ITEM_HANDOVER && cell->command <= REQUEST_FACE_OPENER) cell->command = 0;
      }
    }
}

const std::vector<FixtureSpawn>& BattleFixture::Spawns() {
  // Scans again first, so the list includes spawns made since the last frame.
  ScanSpawns();
  return spawns_;
}

// Each call rescans through Spawns, then counts the entries of the given kind.
int BattleFixture::SpawnCount(u16 kind) {
  int n = 0;
  for (const FixtureSpawn& s : Spawns()) n += s.kind == kind;
  return n;
}

}  // namespace KS_EDITION_NS
