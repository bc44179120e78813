// The town screen's conversations as data: lists of beats, each waiting for
// its trigger and then acting in order on the speech panels, the message
// window and the sound driver, or ending the conversation with an outcome
// the town menu carries out. The town menu's lines are the same acts.
//
// Message lines are lines of the town's message file (644).
#pragma once

#include "base/edition.h"
#include "logic/town/screen_common.h"
#include "base/types.h"

namespace KS_EDITION_NS {

enum TalkWhen : u8 {
  TALK_NOW,             // the frame the conversation is first run
  TALK_AFTER_29,        // 29 frames after the previous beat
  TALK_AFTER_30,        // 30 frames after the previous beat
  TALK_CLOSED,          // the text window has closed (textWindowFlags[0])
  TALK_SIGNAL,          // the text window's page signal (textWindowFlags[1]), left set
  TALK_SIGNAL_CLEARED,  // the same, taken (cleared)
};

enum TalkOp : u8 {
  TALK_NONE,
  // Beats of a conversation.
  TALK_TOP,          // a: the speaker's picture id in the top panel
  TALK_BOTTOM,       // a: the same for the bottom panel
  TALK_SHOW_TOP,     // the top panel alone
  TALK_PAIR,         // both panels paired
  TALK_PAIR_BOTTOM,  // the bottom panel to its paired place
  TALK_HIDE_TOP,
  TALK_HIDE_BOTTOM,
  TALK_HIDE_BOTH,
  TALK_MSG,          // a: message line, b: box
  TALK_SOUND,        // a: sound command word
  TALK_MUSIC,        // the music stopped, track row a loaded, sequence word b started
  TALK_MENU_AWAY,    // the town list slides off and loses the focus
  TALK_MENU_BACK,    // the town list slides back and takes the answers again: the end of a talk
  // Outcomes: each ends the conversation.
  TALK_SET_TOWN,       // townIndex := a, then the camp menu
  TALK_STORY,          // scene a through primary state b
  TALK_LEAVE,          // to the destination menu: destination a, destinationScene b
  TALK_LEAVE_AT_LEAST, // the same, destinationScene raised to b only when lower; a < 0 keeps the destination
  TALK_END,            // the screen goes on to its leaving step
  // Town menu lines only.
  TALK_SHOP,
  TALK_DOJO,
  TALK_TAVERN,       // tavern set a
  TALK_LINE_TALK,    // the one-speaker talk: message line a, speaker b
  TALK_LEAVE_TALK,   // the town's leave conversation, then its outcome
};

// A message line or speaker given when the talk starts (the town menu's
// talkLine and talkPortrait).
inline constexpr s16 TALK_GIVEN = -1;

struct TalkAct {
  TalkOp op;
  s16 a;
  s16 b;
};

inline constexpr int TALK_ACTS_PER_BEAT = 3;

// Acts both the town menu's rows and the arrival talks use.
inline constexpr TalkAct Story(int scene) {
  return {TALK_STORY, static_cast<s16>(scene), static_cast<s16>(kStoryState)};
}
inline constexpr TalkAct LeaveTo(int destination, int scene) {
  return {TALK_LEAVE, static_cast<s16>(destination), static_cast<s16>(scene)};
}
inline constexpr TalkAct LeaveAtLeast(int destination, int scene) {
  return {TALK_LEAVE_AT_LEAST, static_cast<s16>(destination), static_cast<s16>(scene)};
}

struct TalkBeat {
  TalkWhen when;
  TalkAct acts[TALK_ACTS_PER_BEAT];
};

struct Talk {
  const TalkBeat* beats;
  int count;  // 0: no conversation
};

// Whether a beat's trigger is met this frame; `frames` counts the frames
// since the previous beat (the caller zeroes it when a beat acts).
bool TalkTriggerMet(u8* frames, TalkWhen when);

// The arrival conversation of a town (played once: its outcome moves
// townIndex on or leaves the town); none for most towns.
Talk TownArrivalTalk(int townIndex);
// The conversation before leaving towns 12 and 18; none elsewhere.
Talk TownLeaveTalk(int townIndex);
// The one-speaker talk of a menu line: slide the list away, the speaker,
// the line, then the list back.
Talk TownMenuTalk();

}  // namespace KS_EDITION_NS
