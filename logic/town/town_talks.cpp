/*
 * Holds the town screen's conversations as constexpr arrays of beats, each a trigger (TalkWhen)
 * plus its acts (TalkAct). TownArrivalTalk, TownLeaveTalk and TownMenuTalk hand them out as Talk
 * views, a pointer and a count into static arrays. StepTalk in town_menu.cpp walks these beats,
 * testing each trigger with TalkTriggerMet, which reads and sometimes clears
 * gState.textWindowFlags. Each conversation ends in an act that changes the screen's step, and
 * several are joined at compile time from a head, edition-specific page stops and a tail.
 */
#include "logic/town/town_talks.h"

#include <array>
#include <cstddef>

#include "logic/core/game_state.h"

namespace KS_EDITION_NS {

namespace {

constexpr TalkAct Top(int id) { return {TALK_TOP, static_cast<s16>(id), 0}; }
constexpr TalkAct Bottom(int id) { return {TALK_BOTTOM, static_cast<s16>(id), 0}; }
constexpr TalkAct Msg(int line, int box) { return {TALK_MSG, static_cast<s16>(line), static_cast<s16>(box)}; }
constexpr TalkAct Sound(int word) { return {TALK_SOUND, static_cast<s16>(word), 0}; }
constexpr TalkAct Do(TalkOp op) { return {op, 0, 0}; }
constexpr TalkAct SetTown(int town) { return {TALK_SET_TOWN, static_cast<s16>(town), 0}; }

constexpr TalkAct kShowTop = Do(TALK_SHOW_TOP);
constexpr TalkAct kPair = Do(TALK_PAIR);
constexpr TalkAct kPairBottom = Do(TALK_PAIR_BOTTOM);
constexpr TalkAct kHideTop = Do(TALK_HIDE_TOP);
constexpr TalkAct kHideBottom = Do(TALK_HIDE_BOTTOM);
constexpr TalkAct kHideBoth = Do(TALK_HIDE_BOTH);

// Fires at once with no acts. Because StepTalk zeroes waitFrames after every beat, the
// TALK_AFTER_29 that follows counts from zero.
constexpr TalkBeat kStart = {TALK_NOW, {}};

// The Talk points into the array, so only arrays with static storage, like the ones here, are
// passed.
template <int N>
constexpr Talk Of(const TalkBeat (&beats)[N]) {
  return {beats, N};
}
template <std::size_t N>
constexpr Talk Of(const std::array<TalkBeat, N>& beats) {
  return {beats.data(), static_cast<int>(N)};
}

// ---- arrivals ----------------------------------------------------------------

// One speaker, one line, then the town moves on (or the story does).
constexpr std::array<TalkBeat, 5> OneSpeakerArrival(int speaker, int line, int box, TalkAct outcome) {
  return {{kStart,
           {TALK_AFTER_29, {Top(speaker), kShowTop}},
           {TALK_AFTER_30, {Msg(line, box)}},
           {TALK_CLOSED, {kHideTop}},
           {TALK_AFTER_30, {outcome}}}};
}

constexpr auto kArrival0 = OneSpeakerArrival(1, 0, 0, SetTown(1));
constexpr auto kArrival2 = OneSpeakerArrival(15, 3, 0, SetTown(3));
// The -1 keeps gState.destination and raises the destination scene to at least 51.
constexpr auto kArrival19 = OneSpeakerArrival(1, 32, 0, LeaveAtLeast(-1, 51));
constexpr auto kArrival25 = OneSpeakerArrival(1, 45, 2, Story(70));

constexpr TalkBeat kArrival6[] = {
    kStart,
    {TALK_AFTER_29, {Top(1), kShowTop}},
    {TALK_AFTER_30, {Msg(8, 2)}},
    {TALK_CLOSED, {Bottom(8), kPair}},
    {TALK_AFTER_30, {Msg(9, 1)}},
    {TALK_CLOSED, {kHideBoth}},
    {TALK_AFTER_30, {SetTown(7)}},
};

constexpr TalkBeat kArrival13[] = {
    kStart,
    {TALK_AFTER_29, {Top(43), kShowTop}},
    {TALK_AFTER_30, {Msg(19, 0)}},
    {TALK_CLOSED, {Bottom(64), kPair}},
    {TALK_AFTER_30, {Msg(20, 1)}},
    {TALK_CLOSED, {Top(1), Msg(21, 0)}},
    {TALK_CLOSED, {kHideBoth}},
    {TALK_AFTER_30, {SetTown(14)}},
};

// The Japanese edition's message pages stop less often, so some
// conversations wait for fewer page signals: they are put together from a
// shared head, the page stops of the edition and a shared tail.
template <std::size_t A, std::size_t B, std::size_t C>
constexpr std::array<TalkBeat, A + B + C> Join(const std::array<TalkBeat, A>& head, const std::array<TalkBeat, B>& middle,
                                                const std::array<TalkBeat, C>& tail) {
  // The sizes add. kArrival15 holds 11 + 5 + 2 = 18 beats for the US pages and 11 + 1 + 2 = 14 for
  // the Japanese.
  std::array<TalkBeat, A + B + C> out{};
  for (std::size_t i = 0; i < A; ++i) out[i] = head[i];
  for (std::size_t i = 0; i < B; ++i) out[A + i] = middle[i];
  for (std::size_t i = 0; i < C; ++i) out[A + B + i] = tail[i];
  return out;
}
template <std::size_t A, std::size_t B, std::size_t C, std::size_t D>
constexpr auto PageStops(const std::array<TalkBeat, A>& head, const std::array<TalkBeat, B>& pagesUs,
                         const std::array<TalkBeat, C>& pagesJp, const std::array<TalkBeat, D>& tail) {
  // Only the chosen edition's page stops go into the array.
  if constexpr (kJapanese) return Join(head, pagesJp, tail);
  else return Join(head, pagesUs, tail);
}

// Each TALK_SIGNAL_CLEARED consumes one page signal. TALK_SIGNAL leaves flags[1] set, so the
// cleared beat after it fires on the next frame from that same signal and clears it.
constexpr auto kArrival15 = PageStops(
    std::to_array<TalkBeat>({
        kStart,
        {TALK_AFTER_29, {Top(43), kShowTop}},
        {TALK_AFTER_30, {Msg(23, 2)}},
        {TALK_CLOSED, {Bottom(64), kPair}},
        {TALK_AFTER_30, {Msg(24, 1)}},
        {TALK_CLOSED, {Top(1), Msg(25, 3)}},
        {TALK_CLOSED, {kHideBottom}},
        {TALK_AFTER_30, {Bottom(74), kPairBottom}},
        {TALK_AFTER_30, {Msg(26, 1)}},
        {TALK_CLOSED, {Msg(27, 3)}},
        {TALK_CLOSED, {Bottom(71), Msg(28, 1)}},
    }),
    std::to_array<TalkBeat>({
        {TALK_SIGNAL_CLEARED, {}},
        {TALK_SIGNAL_CLEARED, {}},
        {TALK_SIGNAL_CLEARED, {}},
        {TALK_SIGNAL, {Bottom(73)}},
        {TALK_SIGNAL_CLEARED, {}},
    }),
    std::to_array<TalkBeat>({{TALK_SIGNAL, {Bottom(73)}}}),
    std::to_array<TalkBeat>({{TALK_CLOSED, {kHideBoth}}, {TALK_AFTER_30, {Story(37)}}}));

constexpr auto kArrival20 = PageStops(
    std::to_array<TalkBeat>({
        kStart,
        {TALK_AFTER_29, {Top(8), kShowTop}},
        {TALK_AFTER_30, {Msg(33, 2)}},
        {TALK_CLOSED, {Bottom(1), kPair}},
        {TALK_AFTER_30, {Msg(34, 1)}},
        {TALK_CLOSED, {Top(18), Msg(35, 3)}},
        {TALK_CLOSED, {Msg(36, 1)}},
        {TALK_CLOSED, {Top(19), Msg(37, 3)}},
    }),
    std::to_array<TalkBeat>({{TALK_SIGNAL_CLEARED, {}}, {TALK_SIGNAL, {Top(17)}}}),
    std::to_array<TalkBeat>({{TALK_SIGNAL, {Top(17)}}}),
    std::to_array<TalkBeat>({
        {TALK_CLOSED, {Bottom(5), Msg(38, 1)}},
        {TALK_CLOSED, {Msg(39, 3)}},
        {TALK_CLOSED, {kHideBoth}},
        {TALK_AFTER_30, {SetTown(21)}},
    }));

constexpr TalkBeat kArrival27[] = {
    kStart,
    {TALK_AFTER_29, {Top(1), kShowTop}},
    {TALK_AFTER_30, {Msg(46, 2)}},
    {TALK_CLOSED, {Bottom(57), kPair}},
    {TALK_AFTER_30, {Msg(47, 1)}},
    {TALK_CLOSED, {Bottom(71), Msg(48, 1)}},
    {TALK_CLOSED, {Msg(49, 3)}},
    {TALK_CLOSED, {Bottom(22), Msg(50, 1)}},
    {TALK_CLOSED, {Msg(51, 3)}},
    {TALK_CLOSED, {kHideBoth}},
    {TALK_AFTER_30, {SetTown(28)}},
};

// The Japanese stops also swap the bottom portrait on the first signal, and they wait for two
// signals where the US stops wait for three.
constexpr auto kArrival29 = PageStops(
    std::to_array<TalkBeat>({
        kStart,
        {TALK_AFTER_29, {Top(1), kShowTop}},
        {TALK_AFTER_30, {Msg(53, 0)}},
        {TALK_CLOSED, {Bottom(24), kPair}},
        {TALK_AFTER_30, {Sound(0x360), Sound(0x38), Msg(54, 1)}},
        {TALK_CLOSED, {Msg(55, 3)}},
        {TALK_CLOSED, {Bottom(22), Msg(56, 1)}},
    }),
    std::to_array<TalkBeat>({
        {TALK_SIGNAL_CLEARED, {}},
        {TALK_SIGNAL_CLEARED, {Bottom(28), Sound(0x24)}},
        {TALK_SIGNAL_CLEARED, {}},
    }),
    std::to_array<TalkBeat>({
        {TALK_SIGNAL_CLEARED, {Bottom(25)}},
        {TALK_SIGNAL, {Bottom(28), Sound(0x24)}},
    }),
    std::to_array<TalkBeat>({
        {TALK_CLOSED, {Top(4), Msg(57, 3)}},
        {TALK_CLOSED, {kHideBottom}},
        {TALK_AFTER_30, {Bottom(565), kPairBottom}},
        {TALK_AFTER_30, {Msg(58, 1)}},
        {TALK_CLOSED, {Top(1), Msg(59, 3)}},
        {TALK_CLOSED, {Msg(60, 1)}},
        {TALK_CLOSED, {kHideBoth}},
        {TALK_AFTER_30, {Story(73)}},
    }));

// ---- leaving ---------------------------------------------------------------------

constexpr auto kLeave12 = PageStops(
    std::to_array<TalkBeat>({
        {TALK_NOW, {Do(TALK_MENU_AWAY)}},
        {TALK_AFTER_30, {Top(50), kShowTop}},
        {TALK_AFTER_30, {Msg(14, 2)}},
        {TALK_CLOSED, {Bottom(64), kPair}},
        {TALK_AFTER_30, {Msg(15, 1)}},
    }),
    std::to_array<TalkBeat>({{TALK_SIGNAL_CLEARED, {}}, {TALK_SIGNAL, {Bottom(67)}}}),
    std::to_array<TalkBeat>({{TALK_SIGNAL, {Bottom(67)}}}),
    std::to_array<TalkBeat>({
        {TALK_CLOSED, {Top(62), Msg(16, 3)}},
        {TALK_CLOSED, {Bottom(69), Msg(17, 1)}},
        {TALK_CLOSED, {Top(60), Msg(18, 3)}},
        {TALK_CLOSED, {kHideBoth}},
        {TALK_AFTER_30, {LeaveTo(7, 22)}},
    }));

// Starts from the open menu, so it first moves the menu away; Story(53) then leaves the town.
constexpr TalkBeat kLeave18[] = {
    {TALK_NOW, {Do(TALK_MENU_AWAY)}},
    {TALK_AFTER_30, {Top(81), kShowTop}},
    {TALK_AFTER_30, {Msg(30, 0)}},
    {TALK_CLOSED, {Bottom(4), kPair}},
    {TALK_AFTER_30, {Msg(31, 1)}},
    {TALK_CLOSED, {kHideBoth}},
    {TALK_AFTER_30, {Story(53)}},
};

// Both TALK_GIVEN acts take the line and portrait that ChooseLine stored. TALK_MENU_BACK returns
// the menu to waiting for an answer.
constexpr TalkBeat kMenuTalk[] = {
    {TALK_NOW, {Do(TALK_MENU_AWAY)}},
    {TALK_AFTER_29, {Top(TALK_GIVEN), kShowTop}},
    {TALK_AFTER_30, {Msg(TALK_GIVEN, 0)}},
    {TALK_CLOSED, {kHideTop}},
    {TALK_AFTER_30, {Do(TALK_MENU_BACK)}},
};

}  // namespace

// Expects the clamped index. Any town not listed gets a count of 0, which sends RunTownMenu
// straight to the camp menu.
Talk TownArrivalTalk(int townIndex) {
  switch (townIndex) {
    case 0: return Of(kArrival0);
    case 2: return Of(kArrival2);
    case 6: return Of(kArrival6);
    case 13: return Of(kArrival13);
    case 15: return Of(kArrival15);
    case 19: return Of(kArrival19);
    case 20: return Of(kArrival20);
    case 25: return Of(kArrival25);
    case 27: return Of(kArrival27);
    case 29: return Of(kArrival29);
    default: return {nullptr, 0};
  }
}

Talk TownLeaveTalk(int townIndex) {
  switch (townIndex) {
    case 12: return Of(kLeave12);
    case 18: return Of(kLeave18);
    default: return {nullptr, 0};
  }
}

Talk TownMenuTalk() { return Of(kMenuTalk); }

bool TalkTriggerMet(u8* frames, TalkWhen when) {
  u8* flags = gState.textWindowFlags;
  switch (when) {
    case TALK_NOW: return true;
    // The frame count rises on each call, so from 0 the 29th call returns true. StepTalk then
    // zeroes it.
    case TALK_AFTER_29: return ++*frames >= 29;
    case TALK_AFTER_30: return ++*frames >= 30;
    // Only tests flags[0] and never clears it.
    case TALK_CLOSED: return flags[0] != 0;
    case TALK_SIGNAL: return flags[1] != 0;
    case TALK_SIGNAL_CLEARED:
      // Clearing flags[1] makes the next TALK_SIGNAL_CLEARED beat wait for a fresh signal.
      if (!flags[1]) return false;
      flags[1] = 0;
      return true;
  }
  // A TalkWhen outside the listed cases never fires.
  return false;
}

}  // namespace KS_EDITION_NS
