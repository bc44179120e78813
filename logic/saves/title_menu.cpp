/*
 * Runs the title screen. EnterTitle, the state handler, puts up the picture, spawns the menu
 * object and then counts idle frames in state3 to start a demo battle or the attract movie.
 * RunTitleMenu drives a TitleMenuObject frame by frame: a fade-in, the main menu, then a card
 * check before a new game, a hand-off to the load state, or the option lists. The card check reads
 * the directory several times, one read a frame, and shares the save screen's card messages
 * through ShowSaveMessage. Its failures lead to the question of starting without a card.
 */
#include "logic/saves/title_menu.h"

#include <algorithm>
#include <iterator>

#include "host/start/pad.h"
#include "logic/render/graphics_loads.h"
#include "logic/units/party_roster.h"
#include "logic/core/game_state.h"
#include "logic/core/ui_textures.h"
#include "logic/render/picture.h"
#include "logic/render/screen_fade.h"
#include "logic/saves/card_layer.h"
#include "logic/saves/save_boxes.h"
#include "logic/saves/save_screen.h"
#include "logic/saves/title_entries.h"
#include "logic/sound/sound_driver.h"
#include "logic/stage/battle_maps.h"
#include "logic/text/windows.h"

namespace KS_EDITION_NS {

// The last main-menu line chosen, 0-based; a new menu object opens its cursor there.
u16 lastTitleChoice;

namespace {

constexpr int kTitleFadeInWait = 30;
constexpr int kCheckFrames = 60;
constexpr int kCardReads = 4;      // the first read and three more, one a frame
// A card with no save file needs this many free blocks before a game may start on it.
constexpr int kFreeBlocksNeeded = 2;
constexpr int kLoadFadeFrames = 16;
constexpr u32 kMovieState = 10;
constexpr u8 kAttractMovie = 1;
constexpr u8 kNewGameMovie = 2;
constexpr u32 kLoadFromTitleState = 52;

// Steps of the menu object; the new-game card check runs in step 15.
enum : u16 {
  STEP_MAIN_MENU = 3,
  STEP_MAIN_ANSWER = 4,
  STEP_CARD_CHECK = 15,
  STEP_NEW_GAME = 16,
  STEP_LOAD = 20,
  STEP_OPTIONS = 25,
  STEP_OPTION_LIST = 26,
};

// Sub-steps of the card check.
enum : u16 {
  CHECK_START,
  CHECK_WAIT,
  CHECK_PUT_CARD,
  CHECK_RETRY,
  CHECK_NOT_PRESENT,
  CHECK_FORMAT_QUESTION,
  CHECK_FORMAT_ANSWER,
  CHECK_FORMATTING,
  CHECK_FORMAT_FAILED,
  CHECK_FORMAT_DONE,
  CHECK_NO_BLOCKS,
  CHECK_CANNOT_READ,
  CHECK_NO_CARD_QUESTION,
  CHECK_NO_CARD_ANSWER,
};

// Row indices into kTitleMessages and kTitleMessagesJp; the order must match both tables.
enum TitleMessage : int {
  TITLE_MENU,
  TITLE_CHECKING,
  TITLE_NOT_PRESENT,
  TITLE_CANNOT_READ,
  TITLE_NO_CARD_QUESTION,
  TITLE_OPTIONS,
  TITLE_TEXT_SPEED,
  TITLE_SOUND,
};

// USA/Asia texts, then the Japanese edition's (Shift-JIS).
constexpr MessageText kTitleMessages[] = {
    {{"New Game ", "Load Game", "Options"}, 3},
    {{"Checking memory card..."}, 1},
    {{"Memory card not present."}, 1},
    {{"Cannot read memory card."}, 1},
    {{"Start game without ", "memory card?"}, 2},
    {{"Text speed", "Sound"}, 2},
    {{"Fast  ", "Normal", "Slow  "}, 3},
    {{"Stereo", "Mono"}, 2},
};
constexpr MessageText kTitleMessagesJp[] = {
    // スタート / ロード　 / 設定　　
    {{"\x83\x58\x83\x5e\x81\x5b\x83\x67", "\x83\x8d\x81\x5b\x83\x68\x81\x40", "\x90\xdd\x92\xe8\x81\x40\x81\x40"}, 3},
    // メモリーカードをチェック中・・
    {{"\x83\x81\x83\x82\x83\x8a\x81\x5b\x83\x4a\x81\x5b\x83\x68\x82\xf0\x83\x60\x83\x46\x83\x62\x83\x4e\x92\x86\x81"
      "\x45\x81\x45"},
     1},
    // メモリーカードがありません
    {{"\x83\x81\x83\x82\x83\x8a\x81\x5b\x83\x4a\x81\x5b\x83\x68\x82\xaa\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1"}, 1},
    // メモリーカードが読めません
    {{"\x83\x81\x83\x82\x83\x8a\x81\x5b\x83\x4a\x81\x5b\x83\x68\x82\xaa\x93\xc7\x82\xdf\x82\xdc\x82\xb9\x82\xf1"}, 1},
    // メモリーカードなしで / ゲームをはじめますか
    {{"\x83\x81\x83\x82\x83\x8a\x81\x5b\x83\x4a\x81\x5b\x83\x68\x82\xc8\x82\xb5\x82\xc5",
      "\x83\x51\x81\x5b\x83\x80\x82\xf0\x82\xcd\x82\xb6\x82\xdf\x82\xdc\x82\xb7\x82\xa9"},
     2},
    // 文字スピード / サウンド
    {{"\x95\xb6\x8e\x9a\x83\x58\x83\x73\x81\x5b\x83\x68", "\x83\x54\x83\x45\x83\x93\x83\x68"}, 2},
    // 速い / 普通 / 遅い
    {{"\x91\xac\x82\xa2", "\x95\x81\x92\xca", "\x92\x78\x82\xa2"}, 3},
    // ステレオ / モノラル
    {{"\x83\x58\x83\x65\x83\x8c\x83\x49", "\x83\x82\x83\x6d\x83\x89\x83\x8b"}, 2},
};
// Both tables must have one row per TitleMessage.
static_assert(std::size(kTitleMessages) == std::size(kTitleMessagesJp));

// The yes/no boxes of this menu open on "NO" (the Japanese edition: its
// default line).
constexpr int kQuestionLine = kJapanese ? 0 : 1;

const MessageText& TitleText(TitleMessage m) { return kJapanese ? kTitleMessagesJp[m] : kTitleMessages[m]; }

void ShowTitle(TitleMessage m, int x, int y, bool centred) {
  ShowMessageBox(TitleText(m).lines, TitleText(m).count, x, y, centred);
}

void ShowMenu(TitleMessage m, int y, int line) { ShowTitleList(TitleText(m).lines, TitleText(m).count, y, line); }

// Resets the sub-step to 0 unless one is given.
void Step(TitleMenuObject* t, u16 step, u16 sub = 0) {
  t->step = step;
  t->step2 = sub;
}


// STEP_MAIN_MENU shows the menu again on the next frame.
void BackToMenu(TitleMenuObject* t) {
  CloseMessageAndChoice();
  Step(t, STEP_MAIN_MENU);
}

void StartGame(TitleMenuObject* t) {
  CloseMessageAndChoice();
  Step(t, STEP_NEW_GAME);
}

// Stays in the card check; only the sub-step changes.
void AskNoCard(TitleMenuObject* t) {
  CloseMessageAndChoice();
  t->step2 = CHECK_NO_CARD_QUESTION;
}

// The checks that follow a card read other than "no card": an unformatted
// card, no save file yet, a readable file, or a card that cannot be read.
void AfterCardRead(TitleMenuObject* t) {
  CloseWindow(MESSAGE_WINDOW);
  switch (t->cardResult) {
    case CARD_OK:
      StartGame(t);
      return;
    case CARD_NEW:
      t->step2 = CHECK_FORMAT_QUESTION;
      return;
    // No save file yet: a negative count is read again, up to kCardReads counts in all, so three
    // failures and then a count of 5 give 5.
    case CARD_NO_FILE:
      t->freeBlocks = CountFreeBlocks();
      for (int i = 1; i < kCardReads && t->freeBlocks < 0; ++i) t->freeBlocks = CountFreeBlocks();
      if (t->freeBlocks >= kFreeBlocksNeeded) {
        StartGame(t);
      } else {
        ShowSaveMessage(SAVE_MSG_NO_BLOCKS, t->x0, t->y0, true);
        t->step2 = CHECK_NO_BLOCKS;
      }
      return;
    // Any other result is shown as an unreadable card.
    default:
      ShowTitle(TITLE_CANNOT_READ, t->x0, t->y0, true);
      t->step2 = CHECK_CANNOT_READ;
      return;
  }
}

// Circle: the no-card question; cross: back to the main menu.
void NoCardOrMenu(TitleMenuObject* t) {
  if (CirclePressed()) AskNoCard(t);
  else if (CrossPressed()) BackToMenu(t);
}

void RunCardCheck(TitleMenuObject* t) {
  switch (t->step2) {
    case CHECK_START:
      ShowTitle(TITLE_CHECKING, t->x0, t->y0, true);
      // The first read happens at once, while "Checking memory card..." is up.
      t->cardResult = LoadSaveDirectory();
      t->counter = 0;
      t->reads = 1;
      t->step2 = CHECK_WAIT;
      break;
    case CHECK_WAIT:
      // Nothing more happens for kCheckFrames frames; on the 60th call the checking starts.
      if (++t->counter < kCheckFrames) break;
      if (t->cardResult == CARD_OK) {
        StartGame(t);
      } else if (t->reads < kCardReads) {
        t->cardResult = LoadSaveDirectory();
        ++t->reads;
        if (t->cardResult == CARD_OK) StartGame(t);
      } else if (t->cardResult == CARD_NONE) {
        CloseWindow(MESSAGE_WINDOW);
        ShowSaveMessage(SAVE_MSG_PUT_CARD, t->x0, t->y0, true);
        t->step2 = CHECK_PUT_CARD;
      } else {
        AfterCardRead(t);
      }
      break;
    case CHECK_PUT_CARD:
      if (CirclePressed()) {
        CloseWindow(MESSAGE_WINDOW);
        // With `reads` at 0, CHECK_RETRY reads up to kCardReads times, one a frame, before giving
        // up.
        t->reads = 0;
        t->step2 = CHECK_RETRY;
      } else if (CrossPressed()) {
        BackToMenu(t);
      }
      break;
    case CHECK_RETRY:
      t->cardResult = LoadSaveDirectory();
      if (t->cardResult != CARD_NONE) {
        AfterCardRead(t);
      } else if (++t->reads >= kCardReads) {
        ShowTitle(TITLE_NOT_PRESENT, t->x0, t->y0, true);
        t->step2 = CHECK_NOT_PRESENT;
      }
      break;
    case CHECK_NOT_PRESENT:
    // These three prompts take circle as "start without a card?" and cross as a return to the
    // menu.
    case CHECK_NO_BLOCKS:
    case CHECK_CANNOT_READ:
      NoCardOrMenu(t);
      break;
    case CHECK_FORMAT_QUESTION:
      ShowSaveMessage(SAVE_MSG_NOT_FORMATTED, t->x0, t->y0, true);
      ShowYesNoBox(52, 160, 0, t->y0 + 50, true, kQuestionLine);
      focusWindow = CHOICE_WINDOW;
      t->step2 = CHECK_FORMAT_ANSWER;
      break;
    case CHECK_FORMAT_ANSWER: {
      const int answer = ChoiceAnswer(CHOICE_WINDOW);
      // Yes formats; no or cancel leads to the question of starting without a card.
      if (answer == YES_LINE) {
        CloseMessageAndChoice();
        ShowSaveMessage(SAVE_MSG_FORMATTING, t->x0, t->y0, true);
        t->step2 = CHECK_FORMATTING;
      } else if (answer != 0) {
        AskNoCard(t);
      }
      break;
    }
    case CHECK_FORMATTING: {
      const s32 failed = FormatCard();
      CloseWindow(MESSAGE_WINDOW);
      ShowSaveMessage(failed ? SAVE_MSG_FORMAT_FAILED : SAVE_MSG_FORMAT_DONE, t->x0, t->y0, true);
      t->step2 = failed ? CHECK_FORMAT_FAILED : CHECK_FORMAT_DONE;
      break;
    }
    case CHECK_FORMAT_FAILED:
      // A failed format leads to the no-card question; a finished one starts the game.
      if (CirclePressed() || CrossPressed()) AskNoCard(t);
      break;
    case CHECK_FORMAT_DONE:
      if (CirclePressed() || CrossPressed()) StartGame(t);
      break;
    case CHECK_NO_CARD_QUESTION:
      // The question stands 50 pixels above the origin and its yes/no box 30 below.
      ShowTitle(TITLE_NO_CARD_QUESTION, t->x0, t->y0 - 50, true);
      ShowYesNoBox(0, 72, 0, t->y0 + 30, true, kQuestionLine);
      focusWindow = CHOICE_WINDOW;
      t->step2 = CHECK_NO_CARD_ANSWER;
      break;
    case CHECK_NO_CARD_ANSWER: {
      const int answer = ChoiceAnswer(CHOICE_WINDOW);
      if (answer == YES_LINE) StartGame(t);
      else if (answer != 0) BackToMenu(t);
      break;
    }
  }
}

void StartNewGame(GameObject* o) {
  ClearRoster();
  // Besides ClearRoster, the first four bytes of each PartyRoster entry are zeroed.
  for (PartyMember& m : PartyRoster) std::fill_n(reinterpret_cast<u8*>(&m), 4, u8{0});
  gState.gold = 0;
  gState.frameCounter = 0;
  // Hands over to the movie state with the new-game movie; clearing `kind` removes the menu from
  // the object's dispatch.
  gState.primary = kMovieState;
  gState.movieIdx = kNewGameMovie;
  gState.secondary = gState.state3 = gState.state4 = 0;
  o->kind = 0;
}

// The options lists: "Text speed" / "Sound", each with its own list.
void RunOptions(TitleMenuObject* t) {
  if (t->step2 == 0) {
    // The cursor returns to the last option list chosen.
    ShowMenu(TITLE_OPTIONS, t->y0, t->optionsLine);
    focusWindow = MESSAGE_WINDOW;
    t->step2 = 1;
    return;
  }
  const int answer = ChoiceAnswer(MESSAGE_WINDOW);
  if (answer == 1 || answer == 2) {
    t->optionsLine = static_cast<u16>(answer - 1);
    t->inner = t->optionsLine;
    Step(t, STEP_OPTION_LIST);
  } else if (answer == 0xFF) {
    CloseWindow(MESSAGE_WINDOW);
    Step(t, STEP_MAIN_MENU);
  }
}

void RunOptionList(TitleMenuObject* t) {
  const bool textSpeed = t->inner == 0;
  if (t->step2 == 0) {
    // A loaded save may hold any value; the cursor stays on the list.
    const int line = textSpeed ? 2 - std::min<int>(gState.textSpeed & 7, 2) : std::min<int>(gState.soundMode, 1);
    ShowMenu(textSpeed ? TITLE_TEXT_SPEED : TITLE_SOUND, t->y0, line);
    focusWindow = MESSAGE_WINDOW;
    t->step2 = 1;
    return;
  }
  const int answer = ChoiceAnswer(MESSAGE_WINDOW);
  if (answer == 0) return;
  if (answer != 0xFF) {
    if (textSpeed) {
      gState.textSpeed = static_cast<u8>(3 - answer);
    } else {
      gState.soundMode = static_cast<u8>(answer - 1);
      IssueSoundCommand(static_cast<u16>(2 - gState.soundMode));
    }
  }
  // A choice or a cancel both return to the options list, which is shown again from its sub-step
  // 0.
  Step(t, STEP_OPTIONS);
}

}  // namespace

void RunTitleMenu(GameObject* o) {
  TitleMenuObject* t = ObjectView<TitleMenuObject>(o);
  // The attract sequence starts only while the main menu is up.
  if (t->step >= STEP_CARD_CHECK) gState.state3 = 0;
  switch (t->step) {
    case 0:
      // The origin for every box the menu opens.
      t->x0 = 45;
      t->y0 = 108;
      t->optionsLine = 0;
      t->menuLine = lastTitleChoice;
      FadeScreenOut(2, 255);
      Step(t, 1);
      break;
    case 1:
      FadeScreenIn(2, 10);
      t->counter = 0;
      Step(t, 2);
      break;
    case 2:
      if (++t->counter >= kTitleFadeInWait) Step(t, STEP_MAIN_MENU);
      break;
    case STEP_MAIN_MENU:
      ShowMenu(TITLE_MENU, t->y0, t->menuLine);
      focusWindow = MESSAGE_WINDOW;
      Step(t, STEP_MAIN_ANSWER);
      break;
    case STEP_MAIN_ANSWER: {
      const int answer = ChoiceAnswer(MESSAGE_WINDOW);
      if (answer < 1 || answer > 3) break;
      CloseWindow(MESSAGE_WINDOW);
      t->menuLine = lastTitleChoice = static_cast<u16>(answer - 1);
      constexpr u16 kNext[3] = {STEP_CARD_CHECK, STEP_LOAD, STEP_OPTIONS};
      Step(t, kNext[answer - 1]);
      t->counter = 0;
      break;
    }
    case STEP_CARD_CHECK:
      RunCardCheck(t);
      break;
    case STEP_NEW_GAME:
      StartNewGame(o);
      break;
    case STEP_LOAD:
      if (t->step2 == 0) {
        // Fades out over kLoadFadeFrames frames, then hands over to the load-from-title state.
        FadeScreenOut(2, 16);
        t->counter = 0;
        t->step2 = 1;
      } else if (++t->counter >= kLoadFadeFrames) {
        gState.primary = kLoadFromTitleState;
        gState.secondary = gState.state3 = gState.state4 = 0;
        o->kind = 0;
      }
      break;
    case STEP_OPTIONS:
      RunOptions(t);
      break;
    case STEP_OPTION_LIST:
      RunOptionList(t);
      break;
    default:
      break;
  }
}

void EnterTitle() {
  switch (gState.secondary) {
    case 0:
      // The UI textures are loaded only when state7 is 0; a return to the title from the options
      // overlay sets it to 1.
      if (gState.state7 == 0) LoadUiTextures();
      ClearObjects();
      SaveUiTextures();
      SetFieldDisAndRate(1);
      gInputLocked = 1;
      LoadImageFile(TITLE_PICTURE);
      gLastObject = SpawnObject();
      gLastObject->kind = KIND_BACKGROUND_PICTURE;
      gState.noLoadAnim = 0;
      gState.secondary = 1;
      break;
    case 1:
      gLastObject = SpawnObject();
      gLastObject->kind = KIND_TITLE_MENU;
      gState.screenDone = 0;
      gState.state3 = 0;
      gState.secondary = 2;
      break;
    default:
      // Any held button restarts the idle count.
      if (gPadHeld != 0) {
        gState.state3 = 0;
        break;
      }
      // After ATTRACT_IDLE_FRAMES idle frames, a demo battle starts on kDemoMap when state7 is 0,
      // and otherwise the attract movie.
      if (++gState.state3 < ATTRACT_IDLE_FRAMES) break;
      if (gState.state7 == 0) {
        gState.primary = kFreshBattleState;
        gState.mapNum = kDemoMap;
      } else {
        gState.primary = kMovieState;
        gState.movieIdx = kAttractMovie;
      }
      gState.secondary = gState.state3 = gState.state4 = 0;
      gState.noLoadAnim = 0;
      break;
  }
}

}  // namespace KS_EDITION_NS
