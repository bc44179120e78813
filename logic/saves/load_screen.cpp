#include "logic/saves/load_screen.h"

#include <cstring>
#include <iterator>

#include "host/balance/tactical_mode.h"
#include "host/start/pad.h"
#include "logic/core/game_state.h"
#include "logic/render/screen_fade.h"
#include "logic/saves/card_layer.h"
#include "logic/saves/save_areas.h"
#include "logic/saves/save_boxes.h"
#include "logic/saves/save_screen.h"
#include "logic/saves/title_entries.h"
#include "logic/sound/sound_driver.h"
#include "logic/text/windows.h"

namespace KS_EDITION_NS {

namespace {

constexpr int kEntries = LOAD_SCREEN_ENTRIES;
constexpr int kBattleEntry = 4;    // its 1-based line
constexpr int kLoadFadeInWait = 30;
constexpr int kMusicFadeFrames = 32;
constexpr int kLoadFadeOutWait = 45;
constexpr u16 kMusicFadeOut = 32;  // system sound command

enum LoadMessage : int {
  LOAD_CHOICE,
  LOAD_PUT_CARD,
  LOAD_SELECT,
  LOAD_LOADING,
  LOAD_LOAD_FAILED,
  LOAD_CANNOT_READ,
  LOAD_NOT_FORMATTED,
  LOAD_NO_DATA,
};

// USA/Asia texts, then the Japanese edition's (Shift-JIS).
constexpr MessageText kLoadMessages[] = {
    {{"From memory card     ", "From beginning of map"}, 2},
    {{"Put the memory card", "in slot 1."}, 2},
    {{"Select data to load."}, 1},
    {{"Loading..."}, 1},
    {{"Load unsuccessful."}, 1},
    {{"Cannot read data."}, 1},
    {{"This memory card is not ", "formatted."}, 2},
    {{"No saved data."}, 1},
};
constexpr MessageText kLoadMessagesJp[] = {
    // メモリーカードからロード / 　このマップの最初から　
    {{"\x83\x81\x83\x82\x83\x8a\x81\x5b\x83\x4a\x81\x5b\x83\x68\x82\xa9\x82\xe7\x83\x8d\x81\x5b\x83\x68",
      "\x81\x40\x82\xb1\x82\xcc\x83\x7d\x83\x62\x83\x76\x82\xcc\x8d\xc5\x8f\x89\x82\xa9\x82\xe7\x81\x40"},
     2},
    // メモリーカードをスロット１に / 　　　挿入して下さい
    {{"\x83\x81\x83\x82\x83\x8a\x81\x5b\x83\x4a\x81\x5b\x83\x68\x82\xf0\x83\x58\x83\x8d\x83\x62\x83\x67\x82\x50\x82"
      "\xc9",
      "\x81\x40\x81\x40\x81\x40\x91\x7d\x93\xfc\x82\xb5\x82\xc4\x89\xba\x82\xb3\x82\xa2"},
     2},
    // ロードするデータを選んで下さい
    {{"\x83\x8d\x81\x5b\x83\x68\x82\xb7\x82\xe9\x83\x66\x81\x5b\x83\x5e\x82\xf0\x91\x49\x82\xf1\x82\xc5\x89\xba\x82"
      "\xb3\x82\xa2"},
     1},
    // ロードしています・・・
    {{"\x83\x8d\x81\x5b\x83\x68\x82\xb5\x82\xc4\x82\xa2\x82\xdc\x82\xb7\x81\x45\x81\x45\x81\x45"}, 1},
    // ロードできませんでした
    {{"\x83\x8d\x81\x5b\x83\x68\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82\xbd"}, 1},
    // データが読めません
    {{"\x83\x66\x81\x5b\x83\x5e\x82\xaa\x93\xc7\x82\xdf\x82\xdc\x82\xb9\x82\xf1"}, 1},
    // フォーマットされていない / メモリーカードです
    {{"\x83\x74\x83\x48\x81\x5b\x83\x7d\x83\x62\x83\x67\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82\xc8\x82\xa2",
      "\x83\x81\x83\x82\x83\x8a\x81\x5b\x83\x4a\x81\x5b\x83\x68\x82\xc5\x82\xb7"},
     2},
    // セーブデータがありません
    {{"\x83\x5a\x81\x5b\x83\x75\x83\x66\x81\x5b\x83\x5e\x82\xaa\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1"}, 1},
};
static_assert(std::size(kLoadMessages) == std::size(kLoadMessagesJp));

// The list's fourth entry.
constexpr const char* kBattleLabel =
    kJapanese ? "\x83\x52\x83\x93\x83\x65\x83\x42\x83\x6a\x83\x85\x81\x5b\x83\x8d\x81\x5b\x83\x68"  // コンティニューロード
              : "In-battle save";

const MessageText& LoadText(LoadMessage m) { return kJapanese ? kLoadMessagesJp[m] : kLoadMessages[m]; }

void ShowLoad(LoadMessage m, int x, int y, bool centred) {
  ShowMessageBox(LoadText(m).lines, LoadText(m).count, x, y, centred);
}

void Step(LoadScreenObject* s, u16 step, u16 sub = 0) {
  s->step = step;
  s->step2 = sub;
}


bool InBattleKind(const LoadScreenObject* s) {
  return s->kind == KIND_LOAD_IN_BATTLE || s->kind == KIND_LOAD_BATTLE_END;
}

// The entries' labels and whether each can be chosen, from gSaveDirectory.
void ReadEntries(LoadScreenObject* s, const char* labels[kEntries]) {
  const SaveDirectory* d = DirectoryArea();
  for (int i = 0; i < STORY_SLOTS; ++i) {
    s->used[i] = d->slotUsed[i] != 0;
    labels[i] = s->used[i] ? d->captions[i] : kBlankCaption;
  }
  s->used[STORY_SLOTS] = d->inBattle != 0;
  labels[STORY_SLOTS] = kBattleLabel;
}

// The list of saves (window 61): unused entries in colour 1, the cursor on
// 0-based `line`.
void ShowLoadList(LoadScreenObject* s, int line, int cursorTop) {
  const char* labels[kEntries];
  ReadEntries(s, labels);
  u8 colours[kEntries];
  for (int i = 0; i < kEntries; ++i) colours[i] = s->used[i] ? 0 : 1;
  ShowEntryList(labels, colours, s->count, s->y0 + 50, line, cursorTop);
}

void ShowChoice(LoadScreenObject* s) {
  const int y = s->y0 + (s->kind == KIND_LOAD_IN_BATTLE ? 30 : 76);
  ShowChoiceList(MESSAGE_WINDOW, LoadText(LOAD_CHOICE).lines, 2, y);
}

void Finish(LoadScreenObject* s, u16 result) {
  s->result = result;
  Step(s, 99);
}

// "From beginning of map": the battle starts again from the story block kept
// when it began; the card is not read.
void RestartBattle() {
  std::memcpy(gSaveBlock, BattleStartBlock(), STORY_BLOCK_BYTES);
  ResumeSavedGame();
}

void RunChoice(LoadScreenObject* s) {
  if (!InBattleKind(s)) {
    Step(s, 2);
    return;
  }
  if (s->step2 == 0) {
    ShowChoice(s);
    focusWindow = MESSAGE_WINDOW;
    s->step2 = 1;
    return;
  }
  const int answer = ChoiceAnswer(MESSAGE_WINDOW);
  if (answer == 1) {
    CloseWindow(MESSAGE_WINDOW);
    Step(s, 2);
  } else if (answer == 2) {
    CloseWindow(MESSAGE_WINDOW);
    RestartBattle();
    Finish(s, 0);
  } else if (answer == 0xFF && s->kind == KIND_LOAD_IN_BATTLE) {
    CloseWindow(MESSAGE_WINDOW);
    Finish(s, 1);
  }
}

void RunCardCheck(LoadScreenObject* s) {
  if (s->step2 == 0) {
    s->cardResult = LoadSaveDirectory();
    if (s->cardResult == CARD_OK) {
      Step(s, 3);
    } else if (s->cardResult == CARD_NONE) {
      ShowLoad(LOAD_PUT_CARD, s->x0, s->y0, true);
      s->step2 = 1;
    } else {
      Step(s, 90);
    }
  } else if (CirclePressed()) {
    CloseWindow(MESSAGE_WINDOW);
    s->step2 = 0;
  } else if (CrossPressed()) {
    CloseWindow(MESSAGE_WINDOW);
    if (InBattleKind(s)) Step(s, 1);
    else Finish(s, 1);
  }
}

// Reads the chosen save: a slot resumes the game where it was made, the
// in-battle save restarts that battle in state 23.
s32 LoadChosen(LoadScreenObject* s) {
  PC_LoadTacticalFromSave();
  s32 r;
  if (s->chosenSlot == kBattleEntry) {
    r = LoadBattleSave();
    PC_FinishTacticalLoad(r == CARD_OK);
    if (r == CARD_OK) {
      ClearObjects();  // this object too: the battle resumes
      return r;
    }
  } else {
    r = LoadFromSlot(s->chosenSlot - 1);
    PC_FinishTacticalLoad(r == CARD_OK);
  }
  CloseWindow(MESSAGE_WINDOW);
  return r;
}

void RunList(LoadScreenObject* s) {
  switch (s->step2) {
    case 0:
      s->cardResult = LoadSaveDirectory();
      if (s->cardResult != CARD_OK) {
        s->result = 1;
        Step(s, 90);
        return;
      }
      ShowLoad(LOAD_SELECT, s->x0 - 20, s->y0, false);
      ShowLoadList(s, 0, 9);
      gInputLocked = 1;
      focusWindow = CHOICE_WINDOW;
      s->step2 = 2;
      break;
    case 2: {
      // The card was replaced meanwhile (a restore from the options
      // overlay, another program): the list is shown again with its
      // captions.
      if (SaveDirectoryOutdated()) {
        CloseMessageAndChoice();
        s->step2 = 0;
        break;
      }
      const int answer = ChoiceAnswer(CHOICE_WINDOW);
      if (answer >= 1 && answer <= s->count && s->used[answer - 1]) {
        s->chosenSlot = static_cast<u16>(answer);
        CloseMessageAndChoice();
        s->step2 = 3;
      } else if (answer == 0xFF) {
        CloseMessageAndChoice();
        if (s->kind == KIND_LOAD_SCREEN) {
          Finish(s, 1);
        } else {
          s->result = 0;
          Step(s, 1);
        }
      }
      break;
    }
    case 3:
      s->cardResult = LoadSaveDirectory();
      if (s->cardResult != CARD_OK) {
        Step(s, 90);
        return;
      }
      // On its first line, the strip moved down to the chosen entry's line
      // (opened on the entry's line as well, the strip stood that many
      // lines further down: on a later entry, or below the list).
      ShowLoadList(s, 0, 18 * s->chosenSlot - 9);
      ShowLoad(LOAD_LOADING, s->x0 - 20, s->y0, false);
      s->counter = 0;
      s->step2 = 4;
      break;
    case 4:
      if (s->counter == 0) IssueSoundCommand(kMusicFadeOut);
      if (++s->counter < kMusicFadeFrames) return;
      // The entry chosen may name another game on a card replaced since
      // the list was read: the list again, never a game other than the one
      // whose caption was chosen.
      if (SaveDirectoryOutdated()) {
        CloseMessageAndChoice();
        s->step2 = 0;
        return;
      }
      s->cardResult = LoadChosen(s);
      if (s->cardResult != CARD_OK) {
        s->step2 = 5;
      } else if (s->kind != 0) {  // a slot; the in-battle load has freed this object
        // Done in this frame: the loaded game's state may clear the objects
        // before they run again.
        CloseWindow(CHOICE_WINDOW);
        std::memset(gState.mapEventBytes, 0, SAVED_MAP_EVENT_BYTES);
        Step(s, 100);
      }
      break;
    case 5:
      ShowLoad(LOAD_LOAD_FAILED, s->x0 - 20, s->y0, false);
      s->result = 1;
      s->step2 = 6;
      break;
    case 6:
      if (CirclePressed() || CrossPressed()) {
        CloseMessageAndChoice();
        s->result = 0;
        Step(s, 1);
      }
      break;
  }
}

void RunErrorBox(LoadScreenObject* s) {
  if (s->step2 == 0) {
    if (s->cardResult == CARD_ERROR || s->cardResult == CARD_BAD_CHECK) ShowLoad(LOAD_CANNOT_READ, s->x0, s->y0, true);
    else if (s->cardResult == CARD_NEW) ShowLoad(LOAD_NOT_FORMATTED, s->x0, s->y0 - 20, true);
    else ShowLoad(LOAD_NO_DATA, s->x0, s->y0, true);
    s->step2 = 1;
  } else if (CirclePressed() || (CrossPressed() && s->kind == KIND_LOAD_BATTLE_END)) {
    CloseWindow(MESSAGE_WINDOW);
    Step(s, 1);
  } else if (CrossPressed()) {
    CloseWindow(MESSAGE_WINDOW);
    Finish(s, 1);
  }
}

}  // namespace

void RunLoadScreen(GameObject* o) {
  LoadScreenObject* s = ObjectView<LoadScreenObject>(o);
  switch (s->step) {
    case 0:
      if (s->step2 == 0) {
        s->x0 = s->y0 = 50;
        s->music = static_cast<u16>(CurrentMusicCommand());
        gInputLocked = 1;
        s->savedFocus = focusWindow;
        if (InBattleKind(s)) {
          Step(s, 1);
          break;
        }
        FadeScreenOut(2, 255);
        FadeScreenIn(2, 10);
        s->counter = 0;
        s->step2 = 1;
      } else if (++s->counter >= kLoadFadeInWait) {
        Step(s, 1);
      }
      break;
    case 1:
      RunChoice(s);
      break;
    case 2:
      RunCardCheck(s);
      break;
    case 3: {
      const bool four = s->kind != KIND_LOAD_THREE && s->kind != KIND_LOAD_THREE_B;
      s->count = four ? kEntries : STORY_SLOTS;
      Step(s, 4);
      break;
    }
    case 4:
      RunList(s);
      break;
    case 90:
      RunErrorBox(s);
      break;
    case 99:
      if (InBattleKind(s)) {
        Step(s, 101);
      } else if (s->step2 == 0) {
        FadeScreenOut(2, 6);
        s->counter = 0;
        s->step2 = 1;
      } else if (++s->counter >= kLoadFadeOutWait) {
        Step(s, 101);
      }
      break;
    case 100:  // loaded: waits for the new state to clear the objects
      break;
    default:  // 101
      if (CurrentMusicCommand() == 0 && s->music != 0) IssueSoundCommand(s->music);
      focusWindow = static_cast<u16>(s->savedFocus);
      gInputLocked = 0;
      gState.screenDone = static_cast<u8>(s->result);
      s->kind = 0;
      break;
  }
}

// State 24 runs the load screen (kind 373) and returns to state6.
void EnterLoadScreen() {
  if (!RunCardScreenState(KIND_LOAD_SCREEN)) return;
  gState.primary = gState.state6;
  gState.secondary = gState.state3 = gState.state4 = 0;
}

void EnterLoadFromTitle() {
  if (!RunCardScreenState(KIND_LOAD_SCREEN)) return;
  gState.noLoadAnim = 1;
  gState.primary = 51;
  gState.secondary = gState.state3 = gState.state4 = 0;
}

}  // namespace KS_EDITION_NS
