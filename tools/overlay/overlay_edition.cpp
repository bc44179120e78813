// The edition side of ks-overlay: the settings read as the game's start reads
// them, the actions, then the overlay's page as text and, when asked, as a
// picture.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/edition.h"
#include "host/gpu/hd_pack.h"
#include "host/lang/langpack.h"
#include "host/platform/output_file.h"
#include "host/present/present_buffer.h"
#include "host/present/window.h"
#include "host/start/pad.h"
#include "logic/core/game_state.h"
#include "logic/render/map_camera.h"
#include "logic/saves/title_entries.h"
#include "pc/diag/camera_osd.h"
#include "pc/menu/options_overlay.h"
#include "tools/common/escaped_text.h"
#include "tools/overlay/overlay_tool.h"

namespace KS_EDITION_NS {

namespace {

// Every byte of the background takes this value, so each pixel the overlay leaves undrawn is grey
// 64 in all three channels.
constexpr u8 kGrey = 64;

// A null text prints as "" so each field still appears quoted, and the escaping keeps quotes and
// control bytes inside the text from breaking the line's fields.
std::string Quoted(const char* text) { return "\"" + kstools::Escaped(text ? text : "") + "\""; }

// Pad actions 0..8 go to PC_MenuInput unchanged, since they are already the overlay's numbers;
// only 100..102 map to their own calls.
void RunAction(int action) {
  if (action == ksoverlay::kActionOpen) PC_MenuToggle();
  else if (action == ksoverlay::kActionEscape) PC_MenuOnEscape();
  else if (action == ksoverlay::kActionPass) CheckReturnToTitle();
  else PC_MenuInput(action);
}

void PrintOptions() {
  for (int row = 0; row < PC_MenuRowCount(); row++) {
    const char* label = "";
    const char* value = nullptr;
    // The value starts null and stays null when a row has none, and Quoted then prints it as "".
    PC_MenuRowValueText(row, &label, &value);
    std::printf("row %d %s %s%s%s\n", row, Quoted(label).c_str(), Quoted(value).c_str(),
                PC_MenuRowDimmed(row) ? " dimmed" : "", row == PC_MenuCursorRow() ? " cursor" : "");
  }
  // Page 0's status line appears only when the settings text is non-empty, while page 1 prints its
  // status line every time.
  if (*PC_MenuSettingsText()) std::printf("status %s\n", Quoted(PC_MenuSettingsText()).c_str());
}

void PrintSaves() {
  for (int i = 0; i < PC_MenuBackupCount(); i++)
    std::printf("backup %d %s%s%s\n", i, Quoted(PC_MenuBackupLabel(i)).c_str(), PC_MenuBackupIsCurrent(i) ? " same" : "",
                i == PC_MenuBackupSelected() ? " selected" : "");
  std::printf("status %s\n", Quoted(PC_MenuStatusText()).c_str());
}

void PrintDialog() {
  std::printf("dialog %s %s\n", Quoted(PC_MenuConfirmText()).c_str(), Quoted(PC_MenuConfirmDetail()).c_str());
  for (int i = 0; i < PC_MenuConfirmOptionCount(); i++)
    std::printf("answer %d %s%s\n", i, Quoted(PC_MenuConfirmOption(i)).c_str(),
                i == PC_MenuConfirmCursor() ? " selected" : "");
}

void PrintInspect() {
  std::printf("inspect %s\n", Quoted(PC_MenuInspectTitle()).c_str());
  // Slots are asked for by index 0..2 but printed as 1..3, and a null caption prints as empty.
  for (int i = 0; i < 3; i++) {
    const char* caption = PC_MenuInspectSlot(i);
    if (caption) std::printf("slot %d %s\n", i + 1, Quoted(caption).c_str());
    else std::printf("slot %d empty\n", i + 1);
  }
}

// The overlay over a grey picture, as the present draws it: 0, or the
// tool's status with its one line said (2 when the output is refused).
int WritePicture(const ksoverlay::Args& args) {
  // The size is counted in s64: at the 8192 x 8192 limit that main allows, this is 201326592
  // bytes.
  const s64 bytes = static_cast<s64>(args.width) * args.height * 3;
  if (!PC_PresentBufferReserve(bytes)) {
    std::fprintf(stderr, "ks-overlay: cannot write '%s': no memory for a %dx%d picture\n", args.ppm.c_str(),
                 args.width, args.height);
    return 1;
  }
  std::memset(gPresentBuffer.pixels, kGrey, static_cast<std::size_t>(bytes));
  // A closed overlay draws nothing, so its picture is plain grey.
  if (PC_MenuIsOpen()) PC_MenuDraw(args.width, args.height);
  const std::string head = "P6\n" + std::to_string(args.width) + " " + std::to_string(args.height) + "\n255\n";
  std::vector<u8> picture(head.begin(), head.end());
  for (int y = 0; y < args.height; y++) {
    // Each row's start comes from the present buffer's own offset at column 0 and is not taken as
    // y times the row length, and each row copies width x 3 bytes.
    const u8* row = gPresentBuffer.pixels + PC_PresentPixelOffset(args.width, args.height, 0, y);
    picture.insert(picture.end(), row, row + static_cast<std::size_t>(args.width) * 3);
  }
  platform::OutputFile out;
  // A nonzero status, such as 2 for a refused output, goes to the caller unchanged and becomes the
  // exit status.
  const int status = platform::WriteOutputFile(&out, args.ppm.c_str(), picture.data(), picture.size());
  if (status) std::fprintf(stderr, "ks-overlay: %s\n", out.error);
  return status;
}

}  // namespace

void RunOverlayTool(const ksoverlay::Args& args) {
  // What the game's start and its first frame read.
  PC_GpuReadWindowSettings();
  PC_HdPackProbe();
  PC_LangPackVSyncHook();
  PC_PadReadConfig();
  // This is set after the settings are read and before any action, so the actions see P.
  gState.primary = static_cast<u32>(args.primary);

  {
    // Only the actions' own file operations are counted.
    kstools::FileFaults faults(args.fault, args.faultAt);
    for (int action : args.actions) RunAction(action);
  }

  // Pages 1, 2 and 3 have their own printers, and every other page number prints the options rows.
  const int page = PC_MenuPage();
  std::printf("overlay %s page %d title %s\n", PC_MenuIsOpen() ? "open" : "closed", page, Quoted(PC_MenuTitle()).c_str());
  if (PC_MenuIsOpen()) {
    if (page == 1) PrintSaves();
    else if (page == 2) PrintDialog();
    else if (page == 3) PrintInspect();
    else PrintOptions();
  }
  if (args.camera) {
    // main accepted only -32768..32767 for these four values and 0..255 for the fifth, so the
    // narrowing casts keep every value.
    MapCamera.camRot.vx = static_cast<s16>(args.cameraValues[0]);
    MapCamera.camRot.vy = static_cast<s16>(args.cameraValues[1]);
    MapCamera.camPos.vx = static_cast<s16>(args.cameraValues[2]);
    MapCamera.camPos.vz = static_cast<s16>(args.cameraValues[3]);
    gState.fieldDis = static_cast<u8>(args.cameraValues[4]);
    PC_FormatCameraOsd();
    std::printf("camera %s\n", Quoted(gCamOsdText).c_str());
  }
  // This is printed after the actions, so it shows any change they made to gState.primary.
  std::printf("game primary %u\n", gState.primary);
  const int status = args.ppm.empty() ? 0 : WritePicture(args);
  std::fflush(stdout);
  // Exiting here means control never returns to Launch, so the us call that follows the jp one is
  // reached only for the other edition.
  std::exit(status);
}

}  // namespace KS_EDITION_NS
