// The edition side of ks-town: the boot pass, the state's set-up values,
// then the passes with the screens' services printed as they happen.
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>

#include "base/edition.h"
#include "host/start/pad.h"
#include "logic/units/party_roster.h"
#include "logic/combat/levels.h"
#include "logic/core/battle_units.h"
#include "logic/core/frame_trace.h"
#include "logic/core/game_object.h"
#include "logic/core/game_state.h"
#include "logic/flow/main_loop.h"
#include "logic/core/service_trace.h"
#include "logic/units/experience.h"
#include "logic/text/window_answer.h"
#include "logic/text/windows.h"
#include "tools/common/deployed_disc.h"
#include "tools/common/escaped_text.h"
#include "tools/common/instant_reader.h"
#include "tools/common/virtual_clock.h"
#include "tools/town/town_tool.h"

namespace KS_EDITION_NS {

namespace {

// ---- gState fields by name ------------------------------------------------------

struct StateField {
  // The text a --set name must match exactly.
  const char* name;
  std::size_t offset;
  std::size_t size;   // of one entry
  std::size_t count;  // entries (1 for a plain field)
  bool isSigned;
};

// Uses the element type, so an array of signed entries counts as signed.
template <class T>
constexpr bool kSigned = std::is_signed_v<std::remove_all_extents_t<T>>;

// Builds one entry from a member name: an array of four 2-byte entries gives size 2 and count 4,
// and a plain field gives count 1.
#define KS_FIELD(f)                                                                                         \
  StateField {                                                                                              \
    #f, offsetof(GameState, f), sizeof(std::remove_all_extents_t<decltype(GameState::f)>),                 \
        sizeof(GameState::f) / sizeof(std::remove_all_extents_t<decltype(GameState::f)>),                  \
        kSigned<decltype(GameState::f)>                                                                     \
  }

// Only these fields can be set; a lookup scans them in order.
const StateField kStateFields[] = {
    KS_FIELD(destinationScene), KS_FIELD(townIndex),       KS_FIELD(scene),          KS_FIELD(tavernSet),
    KS_FIELD(pictureIdx),       KS_FIELD(movieIdx),        KS_FIELD(destination),    KS_FIELD(shopSource),
    KS_FIELD(resumeState),      KS_FIELD(frameCounter),    KS_FIELD(chapter),        KS_FIELD(section),
    KS_FIELD(screenDone),       KS_FIELD(expBaseRow),      KS_FIELD(debugMode),      KS_FIELD(debugParty),
    KS_FIELD(transformDone),    KS_FIELD(primary),         KS_FIELD(secondary),      KS_FIELD(state3),
    KS_FIELD(state4),           KS_FIELD(state5),          KS_FIELD(state6),         KS_FIELD(state7),
    KS_FIELD(unitSignal),       KS_FIELD(outcome),         KS_FIELD(turnEnded),      KS_FIELD(mapEventBytes),
    KS_FIELD(commandInfo),      KS_FIELD(turnFlag),        KS_FIELD(turnNumber),     KS_FIELD(selectedMember),
    KS_FIELD(mapNum),           KS_FIELD(fieldDis),        KS_FIELD(frameRateMode),  KS_FIELD(itemTable),
    KS_FIELD(gold),             KS_FIELD(portraitFlag),    KS_FIELD(spriteSlots),    KS_FIELD(inEvent),
    KS_FIELD(sceneCue),         KS_FIELD(sceneLookAt),     KS_FIELD(sceneYaw),       KS_FIELD(followOffset),
    KS_FIELD(textWindowFlags),  KS_FIELD(scriptSignal),    KS_FIELD(terrainInfoShown), KS_FIELD(zoomChoice),
    KS_FIELD(markerAngle),      KS_FIELD(conditionPage),   KS_FIELD(soundMode),      KS_FIELD(cameraMode),
    KS_FIELD(targetMark),       KS_FIELD(castFlag),        KS_FIELD(aiTurnFlag),     KS_FIELD(noLoadAnim),
    KS_FIELD(sceneEndFlag),     KS_FIELD(townMenuState),   KS_FIELD(mapScaleEn),     KS_FIELD(textSpeed),
    KS_FIELD(itemReceived),     KS_FIELD(examinePending),  KS_FIELD(examinedColumn), KS_FIELD(examinedRow),
    KS_FIELD(pickedItem),       KS_FIELD(pickedItemSlot),  KS_FIELD(cursorOffRange), KS_FIELD(demoRoundWrapped),
};
#undef KS_FIELD

// Where "name" or "name[i]" lives and how wide it is; false for an unknown
// field, an index outside its array or a value that does not fit it.
bool FindStateField(const std::string& field, long long value, u8** where, std::size_t* size) {
  std::string name = field;
  std::size_t index = 0;
  bool indexed = false;
  const std::size_t open = field.find('[');
  if (open != std::string::npos) {
    // Requires a closing bracket and at least one character inside: "a[]" fails, "a[5]" passes.
    if (field.back() != ']' || open + 2 > field.size() - 1) return false;
    const std::string digits = field.substr(open + 1, field.size() - open - 2);
    // Digits only and at most four of them, so stoul cannot throw and the index stays below
    // 10,000.
    if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 4) return false;
    name = field.substr(0, open);
    index = std::stoul(digits);
    indexed = true;
  }
  for (const StateField& f : kStateFields) {
    // An array needs an index and a plain field must have none; an index past the array's count
    // finds nothing.
    if (name != f.name || index >= f.count || (f.count > 1 && !indexed) || (f.count == 1 && indexed)) continue;
    const int bits = static_cast<int>(f.size * 8);
    // The range follows the width: one unsigned byte takes 0 to 255, and a signed 16-bit field
    // takes -32768 to 32767.
    const long long low = f.isSigned ? -(1LL << (bits - 1)) : 0;
    const long long high = f.isSigned ? (1LL << (bits - 1)) - 1 : (bits == 64 ? -1 : (1LL << bits) - 1);
    if (value < low || value > high) return false;
    *where = reinterpret_cast<u8*>(&gState) + f.offset + index * f.size;
    *size = f.size;
    return true;
  }
  return false;
}

// ---- roster fields ----------------------------------------------------------------

enum MemberField { kPresent, kPathB, kAdvFirst, kAdvSecond, kWeapon, kHead, kBody, kCarry1, kCarry2, kLevel,
                   kCategory, kType, kUnknown };

MemberField MemberFieldOf(const std::string& name) {
  const char* names[] = {"present", "pathB", "advFirst", "advSecond", "weapon", "head",
                         "body",    "carry1", "carry2",  "level",     "category", "type"};
  for (int i = 0; i < kUnknown; ++i)
    if (name == names[i]) return static_cast<MemberField>(i);
  return kUnknown;
}

bool MemberValueFits(MemberField f, long long v) {
  // A level indexes ExperienceTable at v - 1, so it must lie from 1 to EXPERIENCE_ROWS.
  if (f == kLevel) return v >= 1 && v <= EXPERIENCE_ROWS;
  if (f == kType) return v >= -32768 && v <= 32767;
  return v >= 0 && v <= 255;
}

void SetMemberField(PartyMember& m, MemberField f, long long v) {
  // Narrowing is lossless here, since MemberValueFits already checked each byte field.
  const u8 b = static_cast<u8>(v);
  switch (f) {
    case kPresent: m.present = b; break;
    case kPathB: m.pathB = b; break;
    case kAdvFirst: m.advFirst = b; break;
    case kAdvSecond: m.advSecond = b; break;
    case kWeapon: m.equipment[SLOT_WEAPON] = b; break;
    case kHead: m.equipment[SLOT_HEAD] = b; break;
    case kBody: m.equipment[SLOT_BODY] = b; break;
    case kCarry1: m.carriedItems[0] = b; break;
    case kCarry2: m.carriedItems[1] = b; break;
    // Level 1 gives ExperienceTable[0], that row's experience.
    case kLevel: m.experience = ExperienceTable[static_cast<std::size_t>(v - 1)]; break;
    default: break;  // the unit's fields, written after the refresh
  }
}

// Runs before the disc is mounted, so a bad name or value stops the tool with the usage before any
// game state is touched.
bool CheckArgs(const kstown::Args& args) {
  for (const kstown::FieldValue& f : args.sets) {
    u8* where = nullptr;
    std::size_t size = 0;
    if (!FindStateField(f.field, f.value, &where, &size)) {
      std::fprintf(stderr, "ks-town: no gState field %s that holds %lld\n", f.field.c_str(), f.value);
      return false;
    }
  }
  for (const kstown::MemberValue& m : args.members) {
    const MemberField f = MemberFieldOf(m.field);
    if (f == kUnknown || !MemberValueFits(f, m.value)) {
      std::fprintf(stderr, "ks-town: no member field %s that holds %lld\n", m.field.c_str(), m.value);
      return false;
    }
  }
  return true;
}

// Order matters: gState first, then depot and roster, then the present members' refresh, and
// category and type last, after the refresh. A --set on primary therefore overrides --state.
void ApplyArgs(const kstown::Args& args) {
  for (const kstown::FieldValue& f : args.sets) {
    u8* where = nullptr;
    std::size_t size = 0;
    // Its result is ignored because CheckArgs has already accepted every set.
    FindStateField(f.field, f.value, &where, &size);
    // Two's complement: -1 stored in one byte becomes 0xFF.
    const unsigned long long v = static_cast<unsigned long long>(f.value);
    std::memcpy(where, &v, size);  // little-endian: the low bytes
  }
  // A count of -1 is stored as 0xFFFF, and PrintEnd reads it back as -1.
  for (const kstown::StoreCount& s : args.stores) gState.itemTable[s.item] = static_cast<u16>(s.count);
  for (const kstown::MemberValue& m : args.members) SetMemberField(PartyRoster[m.member], MemberFieldOf(m.field), m.value);
  // Presence is read after the member fields, so present=1 given on the command line gets its unit
  // refreshed.
  for (int id = 1; id <= PARTY_MEMBER_COUNT; ++id)
    if (PartyRoster[id].present) RefreshRosterUnit(id);
  for (const kstown::MemberValue& m : args.members) {
    const MemberField f = MemberFieldOf(m.field);
    if (f == kCategory) gBattleUnits[m.member].unitCategory = static_cast<u8>(m.value);
    if (f == kType) gBattleUnits[m.member].unitType = static_cast<s16>(m.value);
  }
}

// ---- output -------------------------------------------------------------------------

int gPass;
// Pad bits for the next press; OnFrameStep merges them once and clears them.
u32 gPendingPress;

// Services not named here print nothing, and an OpenTextBox call prints only with all nine
// arguments.
void PrintService(const ServiceCall& c) {
  const std::string name = c.name;
  const s32* a = c.args;
  if (name == "IssueSoundCommand") std::printf("%d: sound 0x%04X\n", gPass, a[0] & 0xFFFF);
  else if (name == "SetMusicTrack") std::printf("%d: music track %d\n", gPass, a[0]);
  else if (name == "FadeScreenIn") std::printf("%d: fade in %d %d\n", gPass, a[0], a[1]);
  else if (name == "FadeScreenOut") std::printf("%d: fade out %d %d\n", gPass, a[0], a[1]);
  else if (name == "LoadImageFile") std::printf("%d: picture %d\n", gPass, a[0]);
  else if (name == "LoadMessageFile") std::printf("%d: message file %d\n", gPass, a[0]);
  else if (name == "OpenTextWindow" || name == "OpenTextWindowTop")
    std::printf("%d: text %d %d\n", gPass, a[0], a[1]);
  else if (name == "OpenPortraitBox") std::printf("%d: portrait %d %d\n", gPass, a[0], a[1]);
  else if (name == "OpenTextBox" && c.argCount == 9)
    std::printf("%d: box %d %d %d %d %d %d %d %d %d\n", gPass, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]);
  else if ((name == "PrintWindowText" || name == "PrintWindowSjisText") && c.text)
    std::printf("%d: print \"%s\"\n", gPass, kstools::Escaped(c.text).c_str());
}

// A press joins the pad words right after the frame's pad read.
void OnFrameStep(const char* step) {
  // The press is added both as pressed and held for that one frame; if the step does not come in a
  // pass, it stays pending.
  if (std::strcmp(step, "UpdateMapCamera") != 0 || !gPendingPress) return;
  gPadPressed |= gPendingPress;
  gPadHeld |= gPendingPress;
  gPendingPress = 0;
}

void PrintEnd() {
  std::printf("end primary %u resumeState %u state6 %u townIndex %u destinationScene %u destination %u tavernSet %u "
              "scene %u mapNum %u gold %d textSpeed %u soundMode %u cameraMode %u\n",
              gState.primary, gState.resumeState, gState.state6, gState.townIndex, gState.destinationScene,
              gState.destination, gState.tavernSet, gState.scene, gState.mapNum, gState.gold, gState.textSpeed,
              gState.soundMode, gState.cameraMode);
  // Only nonzero depot counts print, as signed 16-bit numbers.
  for (int id = 0; id < ITEM_TABLE_SIZE; ++id)
    if (gState.itemTable[id]) std::printf("item %d %d\n", id, static_cast<s16>(gState.itemTable[id]));
  for (int id = 1; id <= PARTY_MEMBER_COUNT; ++id) {
    const PartyMember& m = PartyRoster[id];
    if (!m.present) continue;
    std::printf("member %d weapon %u head %u body %u carried %u %u path %u adv %u %u\n", id,
                m.equipment[SLOT_WEAPON], m.equipment[SLOT_HEAD], m.equipment[SLOT_BODY], m.carriedItems[0],
                m.carriedItems[1], m.pathB, m.advFirst, m.advSecond);
  }
}

}  // namespace

int RunTownTool(const kstown::Args& args) {
  if (!CheckArgs(args)) return kstown::Usage();
  if (!MountDeployedDisc("ks-town")) return 1;
  // The virtual clock is installed before the boot pass, so every sleep moves only that clock.
  kstools::UseVirtualClock();
  std::memset(&gState, 0, sizeof gState);
  MainLoopPass();  // the boot: graphics, font, sound banks, the game reset
  // Emptied after the boot pass, so the game reset leaves no roster or depot behind.
  std::memset(PartyRoster, 0, sizeof PartyRoster);
  std::memset(gState.itemTable, 0, sizeof gState.itemTable);
  gState.primary = static_cast<u32>(args.state);
  // Sub-states are zeroed so state S starts with no sub-state left from the boot.
  gState.secondary = gState.state3 = gState.state4 = 0;
  ApplyArgs(args);

  // The listeners are set only after set-up, so the boot's services are never printed.
  gServiceListener = PrintService;
  gFrameStepListener = OnFrameStep;
  // Inputs are used strictly in order; a later one waits until every earlier one has fired.
  std::size_t next = 0;
  // Counting from pass 0, circle@3 presses in pass 3, and a first answer goes no earlier than pass
  // 10.
  int lastInputPass = 0;
  for (gPass = 1; gPass <= args.passes; ++gPass) {
    ReadTextInstantly();
    if (next < args.inputs.size()) {
      const kstown::Input& in = args.inputs[next];
      // The gap must equal after exactly, so the press fires in that one pass.
      if (in.press && gPass - lastInputPass == in.after) {
        gPendingPress = in.button == "circle" ? PAD_CIRCLE
                        : in.button == "cross"  ? PAD_CROSS
                        : in.button == "up"     ? PAD_UP
                                                : PAD_DOWN;
        std::printf("%d: press %s\n", gPass, in.button.c_str());
        lastInputPass = gPass;
        ++next;
      } else if (!in.press && gPass - lastInputPass >= 10 && focusWindow == in.window &&
                 WindowAnswer >> 8 == in.window && ActiveWindowLine(in.window) != 0) {
        // The answer word must have taken up the focus: an answer handed
        // over in the frame the focus moves is dropped.
        pendingWindowAnswer = static_cast<u16>(in.window << 8 | in.line);
        std::printf("%d: answer %d %d\n", gPass, in.window, in.line);
        lastInputPass = gPass;
        ++next;
      }
    }
    // primary is compared across this pass only, so --state 5 --stop-at 5 runs until primary
    // leaves 5 and later returns to it.
    const u32 before = gState.primary;
    MainLoopPass();
    if (gState.primary != before) std::printf("%d: primary %u\n", gPass, gState.primary);
    // Flushed every pass, so the lines printed so far stay visible if the run ends early.
    std::fflush(stdout);
    if (gState.primary != before && static_cast<int>(gState.primary) == args.stopAt) break;
  }
  // Both listeners are cleared before PrintEnd, and no service call is printed after the passes
  // end.
  gServiceListener = nullptr;
  gFrameStepListener = nullptr;
  PrintEnd();
  return 0;
}

}  // namespace KS_EDITION_NS
