/*
 * Runs the save screen as a step machine on a SaveScreenObject: `step` picks the stage, `step2`
 * the sub-stage, and each call does one frame's work. The save screen fades in, the in-battle save
 * goes straight to the card read, and the prompt kind waits kPromptDelay frames and then asks
 * "Save data?". All three share the card read in step 3 and its prompts for no card, an
 * unformatted card or no free blocks, until step 14 sends them to the slot list or the in-battle
 * save. Step 99 picks the way out, and step 101 restores focus and input, writes `result` to
 * gState.screenDone and clears `kind`.
 */
#include "logic/saves/save_screen.h"

#include <cstring>
#include <iterator>

#include "host/start/pad.h"
#include "logic/core/game_state.h"
#include "logic/effects/dialog_shade.h"
#include "logic/render/picture.h"
#include "logic/render/screen_fade.h"
#include "logic/saves/card_layer.h"
#include "logic/saves/save_boxes.h"
#include "logic/saves/title_entries.h"
#include "logic/text/windows.h"

namespace KS_EDITION_NS {

namespace {

// Row indices into kMessages and kMessagesJp; the order must match the rows of both tables.
enum Message : int {
  MSG_SAVE_DATA,
  MSG_IN_BATTLE,
  MSG_PUT_CARD,
  MSG_NO_CARD,
  MSG_NOT_FORMATTED,
  MSG_FORMATTING,
  MSG_FORMAT_FAILED,
  MSG_FORMAT_DONE,
  MSG_NO_BLOCKS,
  MSG_SELECT_SLOT,
  MSG_SAVING,
  MSG_SAVE_FAILED,
  MSG_SAVE_DONE,
};

// USA/Asia texts, then the Japanese edition's (Shift-JIS).
constexpr MessageText kMessages[] = {
    {{"Save data?"}, 1},
    {{"Do in-battle save?"}, 1},
    {{"Put the memory card", "in slot 1."}, 2},
    {{"Cannot detect card."}, 1},
    {{"This memory card is not  ", "formatted.", "Do you want to format it?"}, 3},
    {{"Formatting..."}, 1},
    {{"Formatting unsuccessful."}, 1},
    {{"Formatting completed."}, 1},
    {{"No empty blocks."}, 1},
    {{"Select save location."}, 1},
    {{"Saving..."}, 1},
    {{"Save unsuccessful."}, 1},
    {{"Save completed."}, 1},
};
constexpr MessageText kMessagesJp[] = {
    {{"\x83\x5a\x81\x5b\x83\x75\x82\xb5\x82\xdc\x82\xb7\x82\xa9\x81\x48"}, 1},  // セーブしますか？
    // コンティニューセーブしますか？
    {{"\x83\x52\x83\x93\x83\x65\x83\x42\x83\x6a\x83\x85\x81\x5b\x83\x5a\x81\x5b\x83\x75\x82\xb5\x82\xdc\x82\xb7\x82"
      "\xa9\x81\x48"},
     1},
    // メモリーカードをスロット１に / 　　　挿入して下さい
    {{"\x83\x81\x83\x82\x83\x8a\x81\x5b\x83\x4a\x81\x5b\x83\x68\x82\xf0\x83\x58\x83\x8d\x83\x62\x83\x67\x82\x50\x82"
      "\xc9",
      "\x81\x40\x81\x40\x81\x40\x91\x7d\x93\xfc\x82\xb5\x82\xc4\x89\xba\x82\xb3\x82\xa2"},
     2},
    // カードを認識できません
    {{"\x83\x4a\x81\x5b\x83\x68\x82\xf0\x94\x46\x8e\xaf\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1"}, 1},
    // フォーマットされていない / メモリーカードです。 / フォーマットしますか？
    {{"\x83\x74\x83\x48\x81\x5b\x83\x7d\x83\x62\x83\x67\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82\xc8\x82\xa2",
      "\x83\x81\x83\x82\x83\x8a\x81\x5b\x83\x4a\x81\x5b\x83\x68\x82\xc5\x82\xb7\x81\x42",
      "\x83\x74\x83\x48\x81\x5b\x83\x7d\x83\x62\x83\x67\x82\xb5\x82\xdc\x82\xb7\x82\xa9\x81\x48"},
     3},
    // フォーマットしています・・・
    {{"\x83\x74\x83\x48\x81\x5b\x83\x7d\x83\x62\x83\x67\x82\xb5\x82\xc4\x82\xa2\x82\xdc\x82\xb7\x81\x45\x81\x45\x81"
      "\x45"},
     1},
    // フォーマットできませんでした
    {{"\x83\x74\x83\x48\x81\x5b\x83\x7d\x83\x62\x83\x67\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82"
      "\xbd"},
     1},
    // フォーマットが終了しました
    {{"\x83\x74\x83\x48\x81\x5b\x83\x7d\x83\x62\x83\x67\x82\xaa\x8f\x49\x97\xb9\x82\xb5\x82\xdc\x82\xb5\x82\xbd"}, 1},
    // 空きブロックがありません
    {{"\x8b\xf3\x82\xab\x83\x75\x83\x8d\x83\x62\x83\x4e\x82\xaa\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1"}, 1},
    // セーブする場所を選んで下さい
    {{"\x83\x5a\x81\x5b\x83\x75\x82\xb7\x82\xe9\x8f\xea\x8f\x8a\x82\xf0\x91\x49\x82\xf1\x82\xc5\x89\xba\x82\xb3\x82"
      "\xa2"},
     1},
    // セーブしています・・・
    {{"\x83\x5a\x81\x5b\x83\x75\x82\xb5\x82\xc4\x82\xa2\x82\xdc\x82\xb7\x81\x45\x81\x45\x81\x45"}, 1},
    // セーブできませんでした
    {{"\x83\x5a\x81\x5b\x83\x75\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82\xbd"}, 1},
    // セーブしました
    {{"\x83\x5a\x81\x5b\x83\x75\x82\xb5\x82\xdc\x82\xb5\x82\xbd"}, 1},
};
// Both tables must have one row per Message, since Show indexes either one.
static_assert(std::size(kMessages) == std::size(kMessagesJp));

// Frame counts; the prompt kind counts its kPromptDelay frames in `result`.
constexpr int kPromptDelay = 128;
constexpr int kFadeInWait = 25;
constexpr int kNoCardFrames = 5;
constexpr int kFormatDoneFrames = 64;
constexpr int kSavingFrames = 3;
constexpr int kFadeOutWait = 45;

// The slot labels: used slots' captions from the directory, else the blank one.
const char* gSlotLabels[STORY_SLOTS];
// The directory as it was before a save changed it, put back when the save fails.
SaveDirectory gDirectoryBefore;

// Picks the edition's table at compile time.
void Show(Message m, int x, int y, bool centred) {
  const MessageText& t = kJapanese ? kMessagesJp[m] : kMessages[m];
  ShowMessageBox(t.lines, t.count, x, y, centred);
}

// Changing step resets the sub-step to 0 unless one is given, so each step begins with its opening
// sub-step.
void Step(SaveScreenObject* s, u16 step, u16 sub = 0) {
  s->step = step;
  s->step2 = sub;
}


// The labels point into the directory area itself, so they must be refreshed whenever slotUsed
// changes.
void RefreshLabels() {
  const SaveDirectory* d = DirectoryArea();
  for (int i = 0; i < STORY_SLOTS; ++i) gSlotLabels[i] = d->slotUsed[i] ? d->captions[i] : kBlankCaption;
}

// Used for a card that has room but no save file yet, after ResetSaveSlots.
void BlankLabels() {
  for (const char*& label : gSlotLabels) label = kBlankCaption;
}

// The yes/no box's answer: 1 yes, -1 no or cancel, 0 none yet. Either
// answer closes both boxes.
int YesNo() {
  // ChoiceAnswer is 1-based; NO_LINE and the 0xFF cancel both count as "no".
  const int answer = ChoiceAnswer(CHOICE_WINDOW);
  if (answer == 0) return 0;
  CloseMessageAndChoice();
  return answer == YES_LINE ? 1 : -1;
}

// `result` 1 means nothing was saved; the prompt kind leaves step 99 by asking again.
void GiveUp(SaveScreenObject* s) {
  s->result = 1;
  Step(s, 99);
}

void RunSlotSave(SaveScreenObject* s) {
  switch (s->step2) {
    case 0:
      // The message box stands 20 pixels left of the screen's origin, with the slot list 50 pixels
      // below it.
      Show(MSG_SELECT_SLOT, s->x0 - 20, s->y0, false);
      ShowSlotList(gSlotLabels, s->y0 + 50);
      gInputLocked = 1;
      focusWindow = CHOICE_WINDOW;
      s->step2 = 1;
      break;
    case 1: {
      // The card was replaced meanwhile (a restore from the options
      // overlay, another program): the slots are offered again with its
      // captions.
      if (SaveDirectoryOutdated()) {
        CloseMessageAndChoice();
        Step(s, 3);
        break;
      }
      const int answer = ChoiceAnswer(CHOICE_WINDOW);
      if (answer >= 1 && answer <= STORY_SLOTS) {
        s->chosenSlot = static_cast<u16>(answer);
        focusWindow = MESSAGE_WINDOW;
        s->step2 = 2;
      } else if (answer == 0xFF) {
        CloseMessageAndChoice();
        GiveUp(s);
      }
      break;
    }
    case 2: {
      CloseWindow(MESSAGE_WINDOW);
      // Keeps the directory as it was before the caption and used flag below change it.
      std::memcpy(&gDirectoryBefore, DirectoryArea(), sizeof gDirectoryBefore);
      // `chosenSlot` is 1-based; the card layer and the directory take 0-based slots.
      const int slot = s->chosenSlot - 1;
      // The caption and used flag are set before the write, so the relabelled list already shows
      // the new save.
      SaveSlotCaption(slot);
      DirectoryArea()->slotUsed[slot] = 1;
      RefreshLabels();
      Show(MSG_SAVING, s->x0 - 20, s->y0, false);
      // Keeps "Saving..." on screen for kSavingFrames frames before step 4 writes.
      s->counter = 0;
      s->step2 = 3;
      break;
    }
    case 3:
      if (++s->counter >= kSavingFrames) s->step2 = 4;
      break;
    case 4:
      s->cardResult = StoreDirectoryThenSave(s->chosenSlot - 1, gDirectoryBefore);
      s->step2 = 5;
      break;
    case 5:
      CloseWindow(MESSAGE_WINDOW);
      // Relabels from the directory as the card layer left it, which may be the restored copy
      // after a failure.
      RefreshLabels();
      if (s->cardResult != CARD_OK) {
        Show(MSG_SAVE_FAILED, s->x0 - 20, s->y0, false);
        s->result = 1;
      } else {
        CloseWindow(CHOICE_WINDOW);
        // The cursor top is 18 * slot - 9, on the list's pitch of 18: slot 1 gives 9, slot 2 gives
        // 27, slot 3 gives 45.
        ShowSlotList(gSlotLabels, s->y0 + 50, 18 * s->chosenSlot - 9);
        Show(MSG_SAVE_DONE, s->x0 - 20, s->y0, false);
        s->result = 2;
      }
      s->step2 = 6;
      break;
    case 6:
      // Either button closes both boxes and ends the screen with the result already set.
      if (CirclePressed() || CrossPressed()) {
        CloseMessageAndChoice();
        Step(s, 99);
      }
      break;
  }
}

void RunBattleSave(SaveScreenObject* s) {
  switch (s->step2) {
    case 0:
      Show(MSG_IN_BATTLE, s->x0, s->y0, true);
      // The box's lines sit where every other yes/no box has them: the
      // highlight starts at their first line (a later start put it a line
      // below the cursor's answer, and past the box after one Down).
      ShowYesNoBox(0, 72, s->x0, s->y0 + 50, false, 0);
      focusWindow = CHOICE_WINDOW;
      s->step2 = 1;
      break;
    case 1: {
      const int answer = YesNo();
      if (answer > 0) s->step2 = 2;
      else if (answer < 0) GiveUp(s);
      break;
    }
    case 2:
      // The slot -1 stands for the in-battle save, written with the directory's inBattle flag set.
      std::memcpy(&gDirectoryBefore, DirectoryArea(), sizeof gDirectoryBefore);
      DirectoryArea()->inBattle = 1;
      s->cardResult = StoreDirectoryThenSave(-1, gDirectoryBefore);
      s->result = s->cardResult == CARD_OK ? 2 : 1;
      Show(s->cardResult == CARD_OK ? MSG_SAVE_DONE : MSG_SAVE_FAILED, s->x0, s->y0, true);
      s->step2 = 3;
      break;
    case 3:
      if (CirclePressed() || CrossPressed()) {
        // YesNo has already closed the choice box, so only the message box is left.
        CloseWindow(MESSAGE_WINDOW);
        Step(s, 99);
      }
      break;
  }
}

void RunFormatPrompt(SaveScreenObject* s) {
  switch (s->step2) {
    case 0:
      Show(MSG_NOT_FORMATTED, s->x0, s->y0, true);
      // The cursor starts on the first line in the Japanese edition and on the second elsewhere.
      ShowYesNoBox(52, 160, 0, s->y0 + 50, true, kJapanese ? 0 : 1);
      focusWindow = CHOICE_WINDOW;
      s->step2 = 1;
      break;
    case 1: {
      const int answer = YesNo();
      if (answer > 0) {
        Show(MSG_FORMATTING, s->x0, s->y0, true);
        s->step2 = 2;
      } else if (answer < 0) {
        GiveUp(s);
      }
      break;
    }
    case 2: {
      // A nonzero return means the format failed.
      const s32 failed = FormatCard();
      CloseWindow(MESSAGE_WINDOW);
      if (failed) {
        Show(MSG_FORMAT_FAILED, s->x0, s->y0, true);
        s->step2 = 3;
      } else {
        Show(MSG_FORMAT_DONE, s->x0, s->y0, true);
        s->counter = 0;
        // After success the message stays kFormatDoneFrames frames, then step 3 reads the fresh
        // card's directory.
        s->step2 = 4;
      }
      break;
    }
    case 3:
      if (CirclePressed() || CrossPressed()) {
        CloseWindow(MESSAGE_WINDOW);
        GiveUp(s);
      }
      break;
    case 4:
      if (++s->counter >= kFormatDoneFrames) {
        CloseWindow(MESSAGE_WINDOW);
        Step(s, 3);
      }
      break;
  }
}

// A card prompt that circle retries (back to the directory read) and cross
// gives up.
void RetryOrGiveUp(SaveScreenObject* s) {
  if (CirclePressed()) {
    CloseWindow(MESSAGE_WINDOW);
    Step(s, 3);
  } else if (CrossPressed()) {
    CloseMessageAndChoice();
    GiveUp(s);
  }
}

}  // namespace

void RunSaveScreen(GameObject* o) {
  SaveScreenObject* s = ObjectView<SaveScreenObject>(o);
  switch (s->step) {
    case 0:
      // The first frame sets the origin, locks input and saves the focus; step2 = 1 keeps this
      // from repeating while the prompt kind waits in step 0.
      if (s->step2 == 0) {
        s->x0 = s->y0 = 50;
        gInputLocked = 1;
        s->savedFocus = focusWindow;
        s->step2 = 1;
      }
      if (s->kind == KIND_SAVE_SCREEN) Step(s, 2);
      else if (s->kind == KIND_BATTLE_SAVE) Step(s, 3);
      else if (++s->result >= kPromptDelay) Step(s, 1);
      break;
    case 1:
      if (s->step2 == 0) {
        // Clears the counter, so that `result` once again holds the outcome.
        s->result = 0;
        Show(MSG_SAVE_DATA, s->x0, s->y0, false);
        ShowYesNoBox(0, 54, s->x0 + 180, s->y0, false, 0);
        StartDialogShade();
        focusWindow = CHOICE_WINDOW;
        s->step2 = 1;
      } else {
        const int answer = YesNo();
        if (answer > 0) {
          Step(s, 3);
        } else if (answer < 0) {
          s->result = 1;
          EndDialogShade();
          // "No" skips step 99, which would ask again for the prompt kind, because `result` is
          // nonzero.
          Step(s, 101);
        }
      }
      break;
    case 2:
      if (s->step2 == 0) {
        FadeScreenIn(2, 10);
        s->counter = 0;
        s->step2 = 1;
      } else if (++s->counter >= kFadeInWait) {
        Step(s, 3);
      }
      break;
    case 3:
      // Every retry, format and card change comes back here, so the directory is read again each
      // time.
      s->cardResult = LoadSaveDirectory();
      if (s->cardResult == CARD_OK) {
        RefreshLabels();
        Step(s, 14);
      } else {
        s->counter = 0;
        Step(s, 4);
      }
      break;
    case 4:
      // No card gives the insert prompt; every other failure is sorted out in step 6.
      Step(s, s->cardResult == CARD_NONE ? 5 : 6);
      break;
    case 5:
      if (s->step2 == 0) {
        Show(MSG_PUT_CARD, s->x0, s->y0, true);
        s->step2 = 1;
      } else if (CirclePressed()) {
        s->cardResult = WaitCardEvent();
        CloseWindow(MESSAGE_WINDOW);
        Step(s, 3);
      } else if (CrossPressed()) {
        CloseWindow(MESSAGE_WINDOW);
        GiveUp(s);
      }
      break;
    case 6:
      // Any result other than CARD_ERROR goes on to the format and free-block checks.
      if (s->cardResult != CARD_ERROR) {
        Step(s, 9);
        break;
      }
      Show(MSG_NO_CARD, s->x0, s->y0, true);
      s->counter = 0;
      Step(s, 7);
      break;
    case 7:
      // Step 7 already accepts the buttons; after kNoCardFrames it moves on to step 8, which waits
      // the same way.
      if (++s->counter >= kNoCardFrames) Step(s, 8);
      RetryOrGiveUp(s);
      break;
    case 8:
      RetryOrGiveUp(s);
      break;
    case 9:
      // An unformatted card is offered a format; every other result goes to step 11.
      Step(s, s->cardResult == CARD_NEW ? 10 : 11);
      break;
    case 10:
      RunFormatPrompt(s);
      break;
    case 11:
      if (s->step2 == 0) {
        if (s->cardResult == CARD_OK) {
          Step(s, 12);
        } else if (CountFreeBlocks() >= 2) {
          ResetSaveSlots();
          BlankLabels();
          Step(s, 14);
        } else {
          Show(MSG_NO_BLOCKS, s->x0, s->y0, true);
          s->step2 = 1;
        }
      } else {
        RetryOrGiveUp(s);
      }
      break;
    case 12:
      Step(s, 14);
      break;
    case 14:
      // Any other kind gives up with nothing saved.
      if (s->kind == KIND_SAVE_SCREEN || s->kind == KIND_SAVE_PROMPT) Step(s, 15);
      else if (s->kind == KIND_BATTLE_SAVE) Step(s, 16);
      else GiveUp(s);
      break;
    case 15:
      RunSlotSave(s);
      break;
    case 16:
      RunBattleSave(s);
      break;
    case 99:
      // The save screen fades out and waits kFadeOutWait frames; the prompt kind asks again after
      // any outcome; the in-battle save ends at once.
      if (s->kind == KIND_SAVE_SCREEN) {
        FadeScreenOut(2, 6);
        s->counter = 0;
        Step(s, 100);
      } else if (s->kind == KIND_SAVE_PROMPT && s->result != 0) {
        s->result = 0;
        Step(s, 1);
      } else {
        Step(s, 101);
      }
      break;
    case 100:
      if (++s->counter >= kFadeOutWait) Step(s, 101);
      break;
    // Restores the focus and input lock taken in step 0 and publishes `result` through
    // gState.screenDone.
    default:  // 101
      focusWindow = static_cast<u16>(s->savedFocus);
      gInputLocked = 0;
      gState.screenDone = static_cast<u8>(s->result);
      s->kind = 0;
      break;
  }
}

void ShowSaveMessage(SaveMessage m, int x, int y, bool centred) {
  // The order must follow the SaveMessage enum, since an enum value indexes this table.
  static constexpr Message kShared[] = {MSG_PUT_CARD,       MSG_NOT_FORMATTED, MSG_FORMATTING,
                                        MSG_FORMAT_FAILED, MSG_FORMAT_DONE,   MSG_NO_BLOCKS};
  Show(kShared[m], x, y, centred);
}

// Secondary state 0 clears objects and puts up the picture, 1 spawns the screen's object and
// clears screenDone, and later calls only poll for the object's result.
bool RunCardScreenState(u16 screenKind) {
  switch (gState.secondary) {
    case 0:
      ClearObjects();
      LoadImageFile(SAVE_SCREEN_PICTURE);
      gLastObject = SpawnObject();
      gLastObject->kind = KIND_BACKGROUND_PICTURE;
      gState.secondary = 1;
      return false;
    case 1:
      gLastObject = SpawnObject();
      gLastObject->kind = screenKind;
      gState.screenDone = 0;
      gState.secondary = 2;
      return false;
    default:
      return gState.screenDone != 0;
  }
}

void EnterSaveScreen() {
  if (!RunCardScreenState(KIND_SAVE_SCREEN)) return;
  // The screen returns to the primary state kept in state6, with all its sub-states reset.
  gState.primary = gState.state6;
  gState.secondary = gState.state3 = gState.state4 = 0;
}

}  // namespace KS_EDITION_NS
