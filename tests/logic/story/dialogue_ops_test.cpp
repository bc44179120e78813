// The dialogue, screen and map-view instructions, run through the
// interpreter on small scripts: text windows and their bytes, the question
// box, the services of the panels and fades, the fade's and tint's fields,
// the map shading and the map area.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/start/pad.h"
#include "logic/stage/stage_grids.h"
#include "logic/core/service_trace.h"
#include "logic/stage/map_tiles.h"
#include "logic/render/screen_fade.h"
#include "logic/text/messages.h"
#include "logic/text/text_window.h"
#include "logic/text/window_answer.h"
#include "logic/text/windows.h"
#include "tests/logic/story/scene_rig.h"

namespace KS_EDITION_NS {
namespace {

using Op = ActorOp;

// The services the instructions call, as "Name(a,b)" or "Name(a,b,"text")".
struct CallLog {
  // Points at the list of the most recently built CallLog. The listener is a captureless lambda,
  // so it can reach the vector only through this static. A second live CallLog would take every
  // later call away from the first.
  static inline std::vector<std::string>* calls;
  std::vector<std::string> all;
  CallLog() {
    calls = &all;
    // Turns every service call into one string and appends it, so the checks compare calls by
    // their text and their order.
    gServiceListener = [](const ServiceCall& c) {
      std::string s = std::string(c.name) + "(";
      // Arguments are joined by commas with no spaces. A call named FadeScreenOut with arguments 2
      // and 8 becomes "FadeScreenOut(2,8)".
      for (int i = 0; i < c.argCount; ++i) s += (i ? "," : "") + std::to_string(c.args[i]);
      if (c.text) s += std::string(c.argCount ? "," : "") + "\"" + c.text + "\"";
      calls->push_back(s + ")");
    };
  }
  // Resets the listener when the log goes out of scope, so the lambda stops writing into the
  // vector this object owned.
  ~CallLog() { gServiceListener = nullptr; }
  std::vector<std::string> Named(const std::string& name) const {
    std::vector<std::string> out;
    // Matches the name followed by "(", so Named("OpenTextWindow") does not pick up
    // "OpenTextWindowTop(1,0,256)". A caller that wants both names must ask for each.
    for (const std::string& s : all)
      if (s.compare(0, name.size() + 1, name + "(") == 0) out.push_back(s);
    return out;
  }
};

using Strings = std::vector<std::string>;

// The message table as a scene's set-up leaves it: line n reads "line n",
// entry 100 the empty text.
struct Messages {
  // Owns the text that the table's entries point into, so the object must live as long as the
  // instructions may read the table.
  std::string lines[MESSAGE_ENTRIES];
  Messages() {
    // Every entry but the last gets "line i". Its pointer comes from the string just assigned,
    // which stays unchanged while the object lives.
    for (int i = 0; i < MESSAGE_ENTRIES - 1; ++i)
      gMessageTable.entry[i] = (lines[i] = "line " + std::to_string(i)).c_str();
    gMessageTable.entry[MESSAGE_ENTRIES - 1] = "";
    // The scene reads the table through gState. The destructor puts null back, so a later check
    // without Messages finds no table.
    gState.messageTable = gMessageTable.entry;
  }
  ~Messages() { gState.messageTable = nullptr; }
};

// Counts the pool slots of one kind by adding each comparison's 0 or 1.
int CountKind(u16 kind) {
  int n = 0;
  for (const GameObject& o : ObjectPool) n += o.kind == kind;
  return n;
}

TEST(KS_EDITION_NAME(DialogueOps), TextWindowsOpenTheirLineAndClearBothBytes) {
  struct Case {
    const char* name;
    Op op;
    s16 line;
    const char* call;  // the one window call made, by the entry point's own name
  };
  const Case cases[] = {
      {"layout 1", Op::TEXT_WINDOW_1, 7, "OpenTextWindow(1,7,256)"},
      {"layout 2", Op::TEXT_WINDOW_2, 99, "OpenTextWindow(2,99,256)"},
      {"from the top of the pool", Op::TEXT_WINDOW_TOP, 0, "OpenTextWindowTop(1,0,256)"},
      {"from the top, line 9", Op::TEXT_WINDOW_TOP, 9, "OpenTextWindowTop(1,9,256)"},
      // A line the table does not have reads the empty entry.
      {"line 100", Op::TEXT_WINDOW_1, 100, "OpenTextWindow(1,100,256)"},
      {"negative line", Op::TEXT_WINDOW_2, -3, "OpenTextWindow(2,100,256)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh rig and log for each case, so neither the pool nor the call list carries over from
    // the case before.
    SceneRig rig;
    CallLog log;
    // Both bytes start at 1, so the zeros checked below show that the instruction cleared them.
    gState.textWindowFlags[0] = gState.textWindowFlags[1] = 1;
    rig.Play({{R(c.op, c.line)}});
    rig.Frame();
    // Named matches the whole name, so the two entry points are gathered separately. Together they
    // must hold exactly the expected call.
    Strings windows = log.Named("OpenTextWindow");
    for (const std::string& call : log.Named("OpenTextWindowTop")) windows.push_back(call);
    EXPECT_EQ(windows, Strings{c.call});
    EXPECT_EQ(gState.textWindowFlags[0], 0);
    EXPECT_EQ(gState.textWindowFlags[1], 0);
    // Exactly one window object stands in the pool after the instruction.
    EXPECT_EQ(CountKind(KIND_TEXT_WINDOW), 1);
  }
}

TEST(KS_EDITION_NAME(DialogueOps), TheTopWindowTakesTheHighestFreeSlot) {
  SceneRig rig;
  rig.Play({{R(Op::TEXT_WINDOW_TOP, 1)}});
  rig.Frame();
  // The pool's last slot, the highest one, holds the window.
  EXPECT_EQ(ObjectPool[OBJECT_POOL_SIZE - 1].kind, KIND_TEXT_WINDOW);
}

// A second window replaces the first; the closed byte the replacement sets
// is cleared again, so the wait is for the new window, which closes on a
// press once its text is out.
TEST(KS_EDITION_NAME(DialogueOps), WaitTextClosedWaitsForTheReplacingWindow) {
  SceneRig rig;
  Messages m;
  rig.Play({{R(Op::TEXT_WINDOW_1, 1), R(Op::WAIT_CUE, 1), R(Op::TEXT_WINDOW_1, 2), R(Op::WAIT_TEXT_CLOSED),
             R(Op::HIDE)}});
  // The first window opens, and the actor stops at WAIT_CUE 1.
  rig.Frame();
  ASSERT_EQ(CountKind(KIND_TEXT_WINDOW), 1);
  // Finds the first window's address by scanning the pool. It is only checked for null at the end.
  const GameObject* first = nullptr;
  for (const GameObject& o : ObjectPool)
    if (o.kind == KIND_TEXT_WINDOW) first = &o;
  // Cue 1 lets the actor open the second window in this same frame, while the first is still open.
  gState.sceneCue = 1;
  rig.Frame();  // the first window is still open when the second opens
  // Still one window: the second replaced the first instead of being added beside it.
  EXPECT_EQ(CountKind(KIND_TEXT_WINDOW), 1);
  EXPECT_EQ(gState.textWindowFlags[0], 0);
  // Twenty frames with no button pressed. The actor stays on WAIT_TEXT_CLOSED, and HIDE has not
  // run.
  rig.Frames(20);
  EXPECT_EQ(rig.Sprite(0)->hidden, 0) << "the new window is open: the wait goes on";
  // Circle is held on odd frames and released on even ones, for at most 100 frames, until no text
  // window is left.
  for (int i = 0; i < 100 && CountKind(KIND_TEXT_WINDOW) > 0; ++i) {
    gPadPressed = i % 2 ? PAD_CIRCLE : 0;
    rig.Frame();
  }
  // One more frame with no button lets the actor pass the wait and run HIDE.
  gPadPressed = 0;
  rig.Frame();
  EXPECT_EQ(CountKind(KIND_TEXT_WINDOW), 0);
  EXPECT_NE(first, nullptr);
  EXPECT_EQ(rig.Sprite(0)->hidden, 1);
  EXPECT_EQ(gState.textWindowFlags[0], 0) << "the wait takes the closed byte";
}

TEST(KS_EDITION_NAME(DialogueOps), WaitTextSignalTakesThePageSignal) {
  SceneRig rig;
  rig.Play({{R(Op::WAIT_TEXT_SIGNAL), R(Op::HIDE)}});
  gState.scriptSignal = 1;  // the record's other signal byte is not the page signal
  // Two frames with only scriptSignal set leave the actor waiting.
  rig.Frames(2);
  EXPECT_EQ(rig.Sprite(0)->hidden, 0);
  // Setting the page signal releases the wait within one frame, and the wait sets the byte back to
  // 0.
  gState.textWindowFlags[1] = 1;
  rig.Frame();
  EXPECT_EQ(rig.Sprite(0)->hidden, 1);
  EXPECT_EQ(gState.textWindowFlags[1], 0);
}

// The question box: the first line skips the record after it, the second
// runs it, a cancel leaves the box waiting.
TEST(KS_EDITION_NAME(DialogueOps), AskSkipsOneRecordOnTheFirstLine) {
  struct Case {
    const char* name;
    std::vector<u16> answers;  // WindowAnswer in frames 2, 3, ...
    int answerFlag;            // -1: still asking
    int raisedCue;             // 2: the record after ASK ran
  };
  // RAISE_CUE 3 runs after either answer and is the last cue raised, so raisedCue is 3 in every
  // answered case. Whether RAISE_CUE 2 ran is told from the fetches below.
  const Case cases[] = {
      {"first line", {0x3401}, 0, 3},
      {"second line", {0x3402}, 1, 3},
      {"cancel, then the second line", {0x34FF, 0, 0x3402}, 1, 3},
      {"another window's answer", {0x3501, 0x3301}, -1, 0},
      {"cancel only", {0x34FF}, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneRig rig;
    CallLog log;
    Messages m;
    // 7 is neither answer's value, so a box left unanswered shows as the flag still at 7.
    gState.sceneEndFlag = 7;
    rig.Play({{R(Op::ASK, 12), R(Op::RAISE_CUE, 2), R(Op::RAISE_CUE, 3)}});
    // The first frame opens box 52 and gives it focus. It also sets the cursor top and the line
    // pitch, and prints message 12 from the table.
    rig.Frame();
    EXPECT_EQ(focusWindow, 52);
    EXPECT_EQ(gWindowCursorTop, 10);
    EXPECT_EQ(gWindowLinePitch, 17);
    EXPECT_EQ(log.Named("OpenTextBox"), Strings{"OpenTextBox(52,0,170,240,54,40,93,0,2)"});
    EXPECT_EQ(log.Named("PrintWindowText"), Strings{"PrintWindowText(12,181,25,2,0,\"line 12\")"});
    EXPECT_EQ(log.Named("OpenWindow"), Strings{"OpenWindow(52,0,1,0,0,0,0)"});
    // Each word is held for one frame and then cleared, so the box reads it only once. The cancel
    // case puts a frame with no answer between the cancel and the second line.
    for (u16 word : c.answers) {
      WindowAnswer = word;
      rig.Frame();
      WindowAnswer = 0;
    }
    rig.Frame();  // the frame after the answer completes the question
    // Unanswered: the flag, the cue and the window are all left as they were.
    if (c.answerFlag < 0) {
      EXPECT_EQ(gState.sceneEndFlag, 7);
      EXPECT_EQ(gState.sceneCue, 0);
      EXPECT_TRUE(log.Named("CloseWindow").empty());
      continue;
    }
    EXPECT_EQ(gState.sceneEndFlag, c.answerFlag);
    EXPECT_EQ(log.Named("CloseWindow"), Strings{"CloseWindow(52)"});
    EXPECT_EQ(gState.sceneCue, c.raisedCue);
    // RAISE_CUE 2 ran only after the second line.
    int fetchedCue2 = 0;
    // Counts the fetched RAISE_CUE records with argument 2. There is one after the second line and
    // none after the first, which skipped that record.
    for (const RigFetch& f : rig.fetches) fetchedCue2 += f.op == static_cast<u16>(Op::RAISE_CUE) && f.arg == 2;
    EXPECT_EQ(fetchedCue2, c.answerFlag == 1 ? 1 : 0);
  }
}

TEST(KS_EDITION_NAME(DialogueOps), NoticeClosesOnCircleOrCross) {
  SceneRig rig;
  CallLog log;
  Messages m;
  rig.Play({{R(Op::NOTICE, 150), R(Op::WAIT_BUTTON_CLOSE), R(Op::HIDE), R(Op::NOTICE, 3), R(Op::CLOSE_NOTICE)}});
  rig.Frame();
  EXPECT_EQ(log.Named("OpenTextBox"), Strings{"OpenTextBox(52,0,170,240,36,40,97,0,0)"});
  EXPECT_EQ(log.Named("PrintWindowText"), Strings{"PrintWindowText(12,180,25,2,0,\"\")"});  // line 150: empty
  EXPECT_EQ(focusWindow, 52);
  gPadPressed = 0x1000;  // up is no answer
  rig.Frame();
  // Up leaves the notice open and the actor waiting.
  EXPECT_EQ(rig.Sprite(0)->hidden, 0);
  gPadPressed = 0x40;  // cross
  rig.Frame();
  gPadPressed = 0;
  EXPECT_EQ(rig.Sprite(0)->hidden, 1);
  // Two closes of window 52. The first comes from the wait, on cross. The second comes from
  // CLOSE_NOTICE, reached in the same frame after HIDE and the second NOTICE.
  EXPECT_EQ(log.Named("CloseWindow"), (Strings{"CloseWindow(52)", "CloseWindow(52)"}));
}

TEST(KS_EDITION_NAME(DialogueOps), WithoutAMessageTableTheTextIsEmpty) {
  SceneRig rig;
  CallLog log;
  rig.Play({{R(Op::NOTICE, 4)}});
  rig.Frame();
  EXPECT_EQ(log.Named("PrintWindowText"), Strings{"PrintWindowText(12,180,25,2,0,\"\")"});
}

TEST(KS_EDITION_NAME(DialogueOps), PanelsPortraitsAndFadesCallTheirServices) {
  struct Case {
    Op op;
    s16 arg;
    Strings calls;
  };
  // The fade calls pass 2 for black or 1 for white, then the argument. The portrait calls pass 0
  // for the upper portrait and 1 for the lower.
  const Case cases[] = {
      {Op::OPEN_PORTRAIT_PANEL, 0, {"OpenPortraitPanel(0,0)"}},
      {Op::OPEN_PORTRAIT_PANEL, 0x102, {"OpenPortraitPanel(2,0)"}},  // the argument's low byte
      {Op::OPEN_PORTRAIT_PANEL_BARE, 1, {"OpenPortraitPanel(1,1)"}},
      {Op::CLOSE_PORTRAIT_PANEL, 1, {"ClosePortraitPanel(1)"}},
      {Op::PORTRAIT_UPPER, 23, {"SpawnPortrait(23,0)"}},
      {Op::PORTRAIT_LOWER, 9, {"SpawnPortrait(9,1)"}},
      {Op::OPEN_LOWER_PANEL_WINDOWS,
       0,
       {"OpenTextBox(67,0,100,296,64,12,161,2,0)", "OpenWindow(67,0,1,1,0,25,0)", "OpenWindow(68,0,1,1,0,25,0)"}},
      {Op::FADE_TO_BLACK, 8, {"FadeScreenOut(2,8)"}},
      {Op::FADE_FROM_BLACK, 4, {"FadeScreenIn(2,4)"}},
      {Op::FADE_TO_WHITE, 16, {"FadeScreenOut(1,16)"}},
      {Op::FADE_FROM_WHITE, 2, {"FadeScreenIn(1,2)"}},
      {Op::SET_FADE_DEPTH, -5, {"SetFadeDepth(-5)"}},
  };
  for (const Case& c : cases) {
    // No SCOPED_TRACE here; a failure names the instruction through ActorOpName instead.
    SceneRig rig;
    CallLog log;
    rig.Play({{R(c.op, c.arg)}});
    rig.Frame();
    // The service's own name first (the panels then open their boxes).
    const Strings made(log.all.begin(), log.all.begin() + std::min(log.all.size(), c.calls.size()));
    EXPECT_EQ(made, c.calls) << ActorOpName(static_cast<u16>(c.op));
  }
}

// The fade's fields as the field instructions leave them.
TEST(KS_EDITION_NAME(DialogueOps), FadeFieldInstructions) {
  SceneRig rig;
  // Spawns a fade object by hand and registers it in gState, which is where the field instructions
  // look for it.
  GameObject* fadeObject = SpawnObject();
  fadeObject->kind = KIND_SCREEN_FADE;
  gState.fadeObject = fadeObject;
  ScreenFade* f = ObjectView<ScreenFade>(fadeObject);
  rig.Play({{R(Op::SET_FADE_BLEND, 1), R(Op::SET_FADE_R, 0x120), R(Op::SET_FADE_G, 40), R(Op::SET_FADE_B, 60),
             R(Op::SET_FADE_STEP_R, -3), R(Op::SET_FADE_STEP_G, 5), R(Op::SET_FADE_STEP_B, 7),
             R(Op::SET_FADE_TARGET_R, 0), R(Op::SET_FADE_TARGET_G, 200), R(Op::SET_FADE_TARGET_B, 61),
             R(Op::SET_FADE_TRANSLUCENT, 0), R(Op::FADE_RAMP), R(Op::WAIT_CUE, 1), R(Op::SET_FADE_GREY, 9),
             R(Op::SET_FADE_STEP_GREY, 2), R(Op::SET_FADE_TARGET_GREY, 11), R(Op::SET_FADE_TRANSLUCENT_2, 1),
             R(Op::WAIT_CUE, 2), R(Op::FADE_STOP)}});
  rig.Frame();  // the fade ran before the actor: the fields are as written
  // SET_FADE_BLEND wrote fadeRate, and FADE_RAMP put the fade into its scripted step.
  EXPECT_EQ(f->fadeRate, 1);
  EXPECT_EQ(f->fadeColour[0], 0x20);  // the argument's low byte
  EXPECT_EQ(f->fadeColour[1], 40);
  EXPECT_EQ(f->fadeColour[2], 60);
  EXPECT_EQ(f->fadeStep[0], -3);
  EXPECT_EQ(f->fadeStep[1], 5);
  EXPECT_EQ(f->fadeStep[2], 7);
  EXPECT_EQ(f->fadeTarget[1], 200);
  EXPECT_EQ(f->fadeSemi, 0);
  EXPECT_EQ(f->step, FADE_SCRIPTED);
  rig.Frame();  // the ramp moves each channel toward its target and holds there
  // Channel 0 goes 0x20 - 3 = 0x1D and channel 1 goes 40 + 5 = 45. Channel 2's 60 + 7 = 67 would
  // pass its target of 61, so it is held at 61.
  EXPECT_EQ(f->fadeColour[0], 0x1D);
  EXPECT_EQ(f->fadeColour[1], 45);
  EXPECT_EQ(f->fadeColour[2], 61);
  // After 40 more frames, channel 0 has come down from 0x1D to its target 0, and channel 1 has
  // gone up from 45 to 200 in 31 steps of 5. The fade stays scripted: reaching the targets does
  // not end the ramp.
  rig.Frames(40);
  EXPECT_EQ(f->fadeColour[0], 0);
  EXPECT_EQ(f->fadeColour[1], 200);
  EXPECT_EQ(f->step, FADE_SCRIPTED);
  // Cue 1 releases the grey instructions, each of which writes one value into all three channels.
  gState.sceneCue = 1;
  rig.Frame();
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(f->fadeStep[c], 2) << c;
    EXPECT_EQ(f->fadeTarget[c], 11) << c;
  }
  EXPECT_EQ(f->fadeSemi, 1);
  gState.sceneCue = 2;
  // FADE_STOP returns the fade to idle.
  rig.Frame();
  EXPECT_EQ(f->step, FADE_IDLE);
}

TEST(KS_EDITION_NAME(DialogueOps), FadeFieldsWithoutAFadeObjectDoNothing) {
  SceneRig rig;
  // With no fade object, the two fade instructions are passed over without stalling, so HIDE runs
  // in the first frame.
  rig.Play({{R(Op::SET_FADE_GREY, 9), R(Op::FADE_RAMP), R(Op::HIDE)}});
  rig.Frame();
  EXPECT_EQ(rig.Sprite(0)->hidden, 1);
}

// The tint instructions reach the tint object only while it lives.
TEST(KS_EDITION_NAME(DialogueOps), TintNeedsALiveTintObject) {
  SceneRig rig;
  CallLog log;
  // Cleared first, so the opening TINT_UP_ADD finds no tint.
  gScreenTint = nullptr;
  rig.Play({{R(Op::TINT_UP_ADD, 4), R(Op::SPAWN_TINT), R(Op::TINT_UP_SUB, 6), R(Op::WAIT_CUE, 1),
             R(Op::TINT_DOWN_ADD, 3), R(Op::KILL_TINT), R(Op::TINT_DOWN_SUB, 2), R(Op::WAIT_CUE, 2),
             R(Op::SPAWN_TINT), R(Op::TINT_UP_ADD, 1)}});
  // In the first frame, TINT_UP_ADD finds nothing and makes no call. SPAWN_TINT then creates the
  // tint, and TINT_UP_SUB 6 raises it, the only raise logged.
  rig.Frame();
  ASSERT_NE(gScreenTint, nullptr);
  EXPECT_EQ(gScreenTint->kind, KIND_SCREEN_TINT);
  const ScreenTint* t = ObjectView<ScreenTint>(gScreenTint);
  EXPECT_EQ(t->step, 1);
  EXPECT_EQ(t->tintRate, 2);
  EXPECT_EQ(log.Named("RaiseScreenTint"), Strings{"RaiseScreenTint(2,6)"});
  // Cue 1 lets TINT_DOWN_ADD 3 lower the tint. KILL_TINT then frees it and nulls the pointer, so
  // TINT_DOWN_SUB 2 makes no call.
  gState.sceneCue = 1;
  rig.Frame();
  EXPECT_EQ(CountKind(KIND_SCREEN_TINT), 0);
  EXPECT_EQ(gScreenTint, nullptr);
  EXPECT_EQ(log.Named("LowerScreenTint"), Strings{"LowerScreenTint(1,3)"});

  // A freed tint's slot taken by another object: the pointer names no tint.
  gState.sceneCue = 2;
  // Cue 2 spawns a new tint, and TINT_UP_ADD 1 makes the second raise.
  rig.Frame();
  GameObject* tint = gScreenTint;
  ASSERT_NE(tint, nullptr);
  EXPECT_EQ(log.Named("RaiseScreenTint").size(), 2u);
  // The pointer still names the slot, but the slot's kind is no longer the tint's. So the next
  // TINT_UP_SUB makes no call, and the count stays at 2.
  tint->kind = KIND_SPRITE_OBJECT;
  rig.Play({{R(Op::TINT_UP_SUB, 5)}});
  rig.Frame();
  EXPECT_EQ(log.Named("RaiseScreenTint").size(), 2u);
}

TEST(KS_EDITION_NAME(DialogueOps), MapTint) {
  struct Case {
    const char* name;
    u8 r;
    std::vector<ksdisc::SceneRecord> script;
    u8 want;
  };
  // Worked values: 4 + (-8) = -4 wraps to 252, and 250 + 9 (the low byte of 0x109) = 259 wraps to
  // 3.
  const Case cases[] = {
      {"add -8 at 4 wraps", 4, {R(Op::ADD_MAP_TINT, -8)}, 252},
      {"add takes the low byte", 250, {R(Op::ADD_MAP_TINT, 0x109)}, 3},
      {"set", 1, {R(Op::SET_MAP_TINT, 96)}, 96},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneRig rig;
    // Channels 1 and 2 start at other values, yet all three end the same: the result follows
    // channel 0 alone and is written to every channel.
    gMapTint[0] = c.r;
    gMapTint[1] = 17;
    gMapTint[2] = 33;
    rig.Play({c.script});
    rig.Frame();
    EXPECT_EQ(gMapTint[0], c.want);
    EXPECT_EQ(gMapTint[1], c.want);
    EXPECT_EQ(gMapTint[2], c.want);
  }
}

TEST(KS_EDITION_NAME(DialogueOps), MapAreaAndViewWindow) {
  // In order: first column 4 with 10 columns ends at 4 + 10 - 1 = 13, and first row 5 with 6 rows
  // ends at 10. In the second case, the count is taken while the first column is still 3, giving a
  // last column of 12. Moving the first column to 4 afterwards leaves the last column at 12.
  struct Case {
    const char* name;
    std::vector<ksdisc::SceneRecord> script;
    MapBoundsRecord want;
    s16 viewRows, viewColumns;
  };
  // The area starts as rows 2..21, columns 3..27, a 22 x 28 window.
  const Case cases[] = {
      {"in order", {R(Op::SET_FIRST_COLUMN, 4), R(Op::SET_FIRST_ROW, 5), R(Op::SET_COLUMNS, 10), R(Op::SET_ROWS, 6)},
       {5, 10, 4, 13}, 6, 10},
      {"columns before the first column",
       {R(Op::SET_COLUMNS, 10), R(Op::SET_FIRST_COLUMN, 4)}, {2, 21, 4, 12}, 22, 10},
      {"first row and column clamp", {R(Op::SET_FIRST_ROW, 40), R(Op::SET_FIRST_COLUMN, -2), R(Op::SET_ROWS, 1)},
       {27, 27, 0, 27}, 1, 28},
      {"counts clamp", {R(Op::SET_ROWS, 0), R(Op::SET_COLUMNS, 100)}, {2, 2, 3, 63}, 1, 64},
      {"last row and column clamp", {R(Op::SET_FIRST_ROW, 20), R(Op::SET_ROWS, 28), R(Op::SET_FIRST_COLUMN, 60),
       R(Op::SET_COLUMNS, -4)}, {20, 27, 60, 60}, 28, 1},
  };
  // The clamps: a first row of 40 becomes 27 and a first column of -2 becomes 0. A count of 0 or
  // -4 becomes 1. 100 columns becomes 64, with the last column at 63. 28 rows from row 20 keep the
  // count at 28 but end the area at row 27.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneRig rig;
    // These are globals, so every case starts them from the same area and view.
    MapBounds = {2, 21, 3, 27};
    viewRows = 22;
    viewColumns = 28;
    centreRow = centreColumn = 13;
    rig.Play({c.script});
    rig.Frame();
    EXPECT_EQ(MapBounds.minRow, c.want.minRow);
    EXPECT_EQ(MapBounds.maxRow, c.want.maxRow);
    EXPECT_EQ(MapBounds.minColumn, c.want.minColumn);
    EXPECT_EQ(MapBounds.maxColumn, c.want.maxColumn);
    EXPECT_EQ(viewRows, c.viewRows);
    EXPECT_EQ(viewColumns, c.viewColumns);
  }
  SceneRig rig;
  centreRow = centreColumn = 13;
  // Both counts are set to 5 while both centres stand at 13.
  rig.Play({{R(Op::SET_COLUMNS, 5), R(Op::SET_ROWS, 5)}});
  rig.Frame();
  EXPECT_EQ(centreRow, 0);  // no cursor margin
  EXPECT_EQ(centreColumn, 0);
}

TEST(KS_EDITION_NAME(DialogueOps), ClearRangeLayerKeepsItsFrame) {
  SceneRig rig;
  // Builds a 16 x 28 mesh, takes its bounds from ApplyStageBounds and builds the grids over it, so
  // RangeLayer(0) has frame rows around the map.
  meshRows = 16;
  meshColumns = 28;
  ApplyStageBounds(10, nullptr);
  BuildTileGrids();
  u8* layer = RangeLayer(0);
  // Writes one value inside the area, one on its last corner and one in another layer, to see what
  // the clear reaches.
  layer[3 * TILE_MAP_COLUMNS + 4] = 7;
  layer[MapBounds.maxRow * TILE_MAP_COLUMNS + MapBounds.maxColumn] = 9;
  RangeLayer(1)[0] = 5;
  rig.Play({{R(Op::CLEAR_RANGE_LAYER)}});
  rig.Frame();
  EXPECT_EQ(layer[3 * TILE_MAP_COLUMNS + 4], 0);
  EXPECT_EQ(layer[MapBounds.maxRow * TILE_MAP_COLUMNS + MapBounds.maxColumn], 0);
  EXPECT_EQ(layer[-TILE_MAP_COLUMNS], GRID_FRAME) << "row -1 frames the map";
  EXPECT_EQ(layer[(MapBounds.maxRow + 1) * TILE_MAP_COLUMNS], GRID_FRAME);
  EXPECT_EQ(RangeLayer(1)[0], 5) << "the other layers stay";
}

}  // namespace
}  // namespace KS_EDITION_NS
