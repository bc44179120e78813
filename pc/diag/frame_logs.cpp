/*
 * Writes up to five CSV logs once per VSync field, each switched on by its own environment
 * variable. On its first call PC_DumpFrameLogs reads all the switches. After that, for each log
 * that is on, OpenLog creates the file and writes its header on first use, and the log's row
 * writer fills an int array from game globals and writes it as one comma-joined line with a flush.
 * gFrameLogs and kRowWriters are paired by index, so both follow the FrameLog order. The terrain
 * log has no writer, so its file only ever holds its header.
 */
#include "pc/diag/frame_logs.h"

#include <charconv>
#include <cstdint>

#include "host/platform/log_file.h"
#include "host/platform/switches.h"
#include "host/start/kernel.h"
#include "host/start/vsync.h"
#include "logic/battle/battle_entry.h"
#include "logic/combat/ai_signals.h"
#include "logic/core/game_state.h"
#include "logic/render/map_camera.h"
#include "logic/render/map_view.h"
#include "logic/render/screen_fade.h"

namespace KS_EDITION_NS {

namespace {

// The object kind taken as the turn controller; when one is found, the camera row writes this
// constant in its bmFuncIdx column.
constexpr u16 kTurnControllerKind = 13;

constexpr char kCameraHeader[] =
    "frame,primary,bmFuncIdx,bmState,bmState2,camPosX,camPosY,camPosZ,camRotX,camRotY,camZoomZ,camObjIdx,"
    "camObjFuncIdx,camObjState,targetObjIdx,targetX,targetY,targetZ,winOriginX,winOriginZ,camDirQuad,startCurX,"
    "startCurZ,startCurY,mapCursorX,mapCursorZ,fieldRenderDisabled,fadeLevel\n";
constexpr char kRandHeader[] = "frame,primary,seed\n";
constexpr char kAiHeader[] =
    "frame,primary,bmState,bmState2,showBlue,D468,D480,ai570Idx,ai570State,ai570State2,subFuncIdx,subState,"
    "subState2,camPosX,camPosZ,mapCursorX,mapCursorZ,vIsLag,v570,v400,v401,v402,v403,v404,v589\n";
constexpr char kMatrixHeader[] =
    "frame,primary,mapNum,fieldDis,mapScaleEn,camRotX,camRotY,camRotZ,camPosX,camPosY,camPosZ,camZoomX,camZoomY,"
    "camZoomZ,mapScaleX,mapScaleY,mapScaleZ,m00,m01,m02,m10,m11,m12,m20,m21,m22,t0,t1,t2\n";
constexpr char kTerrainHeader[] =
    "frame,primary,fieldDis,pitch,yaw,tileCount,otzMin,otzMax,otzMean,blackCount,trx,trz,h,rt22\n";

// Tools that read these files rely on the exact header lengths.
static_assert(sizeof kCameraHeader - 1 == 278 && sizeof kRandHeader - 1 == 19 && sizeof kAiHeader - 1 == 192 &&
              sizeof kMatrixHeader - 1 == 191 && sizeof kTerrainHeader - 1 == 91);

// These are the column counts of the camera, AI and matrix rows, matching their headers (28, 25
// and 29 names); kMatrixFields, the largest, also sizes WriteRow's buffer.
constexpr int kCameraFields = 28;
constexpr int kAiFields = 25;
constexpr int kMatrixFields = 29;

// The open file to add a row to, or null when the log is off or its file
// cannot be created now.
FILE* OpenLog(DiagCsvWriter& w) {
  if (!w.on) return nullptr;
  if (!w.file) {
    bool refused = false;
    // While creation fails and the log is not refused, the next call tries again; a refused log is
    // switched off, so it is never tried again.
    w.file = platform::OpenLogFile(w.fileName, false, &refused);
    if (refused) w.on = 0;  // said once; a link or an input stays as it is
    if (!w.file) return nullptr;
    // The header is written only here, right after creation, because the file then stays open for
    // every later row.
    std::fwrite(w.header, 1, w.headerSize, w.file);
    // The terrain log gets no row, so no row's flush would write its header.
    std::fflush(w.file);
  }
  return w.file;
}

// n decimal fields joined by commas, one write and a flush.
void WriteRow(FILE* f, const int* v, int n) {
  // An int takes at most 11 characters (a sign and ten digits), plus a comma or the newline, so 12
  // per field holds n up to kMatrixFields.
  char buf[kMatrixFields * 12 + 1];
  char* p = buf;
  for (int i = 0; i < n; ++i) {
    if (i) *p++ = ',';
    // to_chars returns the end of the digits it wrote, and the next field starts there.
    p = std::to_chars(p, buf + sizeof buf, v[i]).ptr;
  }
  *p++ = '\n';
  std::fwrite(buf, 1, static_cast<std::size_t>(p - buf), f);
  std::fflush(f);
}

// Reads a 16-bit value as signed, so 0xFFFF is logged as -1 rather than 65535.
int S16(u16 v) { return static_cast<s16>(v); }

// The frame and primary columns that begin every row.
void RowStart(int* v) {
  v[0] = VSync(-1);
  v[1] = static_cast<int>(gState.primary);
}

void WriteCameraRow(FILE* f) {
  const GameObject* turn = nullptr;
  int moverSlot = -1;
  // A single pass finds the first turn controller and the first camera-mover slot, and it stops
  // early once both are found.
  for (int i = 0; i < OBJECT_POOL_SIZE && (!turn || moverSlot < 0); ++i) {
    const GameObject& o = ObjectPool[i];
    if (!turn && o.kind == kTurnControllerKind) turn = &o;
    if (moverSlot < 0 && IsCameraMoverKind(o.kind)) moverSlot = i;
  }
  const MapCameraState& cam = MapCamera;
  int v[kCameraFields];
  RowStart(v);
  v[2] = turn ? kTurnControllerKind : -1;
  v[3] = turn ? S16(turn->step) : -1;
  v[4] = turn ? S16(turn->step2) : -1;
  v[5] = cam.camPos.vx;
  v[6] = cam.camPos.vy;
  v[7] = cam.camPos.vz;
  v[8] = cam.camRot.vx;
  v[9] = cam.camRot.vy;
  v[10] = cam.camZoom.vz;
  int targetSlot = -1;
  if (moverSlot >= 0) {
    const GameObject& mover = ObjectPool[moverSlot];
    v[11] = moverSlot;
    v[12] = mover.kind;
    v[13] = S16(mover.step);
    // The followed object is turned into a pool slot; a pointer outside the pool gives -1, and
    // that blanks the three target columns.
    targetSlot = PC_PoolSlotIndex(ObjectView<CameraMover>(&mover)->followed);
  } else {
    v[11] = v[12] = v[13] = -1;
  }
  v[14] = targetSlot;
  if (targetSlot >= 0) {
    const GameObject& target = ObjectPool[targetSlot];
    v[15] = target.x;
    v[16] = target.y;
    v[17] = target.z;
  } else {
    v[15] = v[16] = v[17] = -1;
  }
  v[18] = winOriginX;
  v[19] = winOriginZ;
  // camDirQuad keeps bits 10-11 of the yaw: yaw 3000 gives (3000>>10)&3 = 2, and yaw 5000 gives
  // 4&3 = 0.
  v[20] = (cam.camRot.vy >> 10) & 3;
  // A map number at or past STAGE_COUNT has no start entry, so the three start columns read -1.
  if (gState.mapNum < STAGE_COUNT) {
    const StageStart& start = StageStartTable[gState.mapNum];
    v[21] = start.column;
    v[22] = start.row;
    v[23] = start.quadrant;
  } else {
    v[21] = v[22] = v[23] = -1;
  }
  v[24] = S16(mapCursorX);
  v[25] = S16(mapCursorZ);
  v[26] = gState.fieldDis;
  // The column is -1 while no screen tint object exists.
  v[27] = gScreenTint ? ObjectView<ScreenTint>(gScreenTint)->fadeLevel : -1;
  WriteRow(f, v, kCameraFields);
}

void WriteRandRow(FILE* f) {
  // This row uses fprintf rather than WriteRow because its seed is printed as eight hex digits.
  std::fprintf(f, "%d,%d,0x%08x\n", VSync(-1), static_cast<int>(gState.primary), PC_RandSeed());
  std::fflush(f);
}

void WriteAiRow(FILE* f) {
  // The last object of each group in slot order.
  const GameObject* turn = nullptr;
  int controllerSlot = -1;
  const GameObject* evaluator = nullptr;
  // Unlike the camera row, this scan covers the whole pool and keeps the last match. Each kind is
  // tested against the groups in order, so a turn-controller kind is never taken as an evaluator.
  for (int i = 0; i < OBJECT_POOL_SIZE; ++i) {
    const GameObject& o = ObjectPool[i];
    if (o.kind == kTurnControllerKind) turn = &o;
    else if (o.kind == KIND_AI_CONTROLLER) controllerSlot = i;
    else if (IsAiEvaluatorKind(o.kind)) evaluator = &o;
  }
  int v[kAiFields];
  RowStart(v);
  v[2] = turn ? S16(turn->step) : -1;
  v[3] = turn ? S16(turn->step2) : -1;
  v[4] = showBlue;
  v[5] = aiDone;
  v[6] = evaluatorDone;
  v[7] = controllerSlot;
  v[8] = controllerSlot >= 0 ? S16(ObjectPool[controllerSlot].step) : -1;
  v[9] = controllerSlot >= 0 ? S16(ObjectPool[controllerSlot].step2) : -1;
  v[10] = evaluator ? evaluator->kind : -1;
  v[11] = evaluator ? S16(evaluator->step) : -1;
  v[12] = evaluator ? S16(evaluator->step2) : -1;
  v[13] = MapCamera.camPos.vx;
  v[14] = MapCamera.camPos.vz;
  v[15] = S16(mapCursorX);
  v[16] = S16(mapCursorZ);
  // The call counters fill from column 17, and the header leaves eight columns for them (vIsLag
  // through v589).
  for (int i = 0; i < RCNT_CALLERS; ++i) v[17 + i] = static_cast<int>(gRCntCallCounts[i]);
  WriteRow(f, v, kAiFields);
}

void WriteMatrixRow(FILE* f) {
  const MapCameraState& cam = MapCamera;
  int v[kMatrixFields];
  RowStart(v);
  v[2] = gState.mapNum;
  v[3] = gState.fieldDis;
  v[4] = gState.mapScaleEn;
  v[5] = cam.camRot.vx;
  v[6] = cam.camRot.vy;
  v[7] = cam.camRot.vz;
  v[8] = cam.camPos.vx;
  v[9] = cam.camPos.vy;
  v[10] = cam.camPos.vz;
  v[11] = cam.camZoom.vx;
  v[12] = cam.camZoom.vy;
  v[13] = cam.camZoom.vz;
  v[14] = mapScaleX;
  v[15] = mapScaleY;
  v[16] = mapScaleZ;
  for (int r = 0; r < 3; ++r) {
    // The rotation goes row by row into m00..m22 (columns 17-25), and the translation then goes
    // into t0..t2 (columns 26-28).
    for (int c = 0; c < 3; ++c) v[17 + r * 3 + c] = cam.camera.m[r][c];
  }
  for (int i = 0; i < 3; ++i) v[26 + i] = cam.camera.t[i];
  WriteRow(f, v, kMatrixFields);
}

using RowWriter = void (*)(FILE*);
// The terrain log has a header and never a row.
constexpr RowWriter kRowWriters[kFrameLogCount] = {WriteCameraRow, WriteRandRow, WriteAiRow, WriteMatrixRow, nullptr};

void ReadSwitches() {
  // This runs once, so gFrameLogsAny ends as 1 if any switch is on and 0 only when all five are
  // off.
  gFrameLogsAny = 0;
  for (DiagCsvWriter& w : gFrameLogs) {
    // Only an unread switch (-1) is read; the environment is never consulted again for that log.
    if (w.on < 0) w.on = ks::EnvValue(w.variable) ? 1 : 0;
    if (w.on) gFrameLogsAny = 1;
  }
}

void DumpFrameLogs() {
  // The switches are read on the first call only. After that gFrameLogsAny stays at 0 or 1, even
  // if OpenLog later switches a log off.
  if (gFrameLogsAny < 0) ReadSwitches();
  for (int i = 0; i < kFrameLogCount; ++i) {
    FILE* f = OpenLog(gFrameLogs[i]);
    // The terrain entry has no writer, so for that log OpenLog only creates the file and writes
    // its header.
    if (f && kRowWriters[i]) kRowWriters[i](f);
  }
}

}  // namespace

// Each entry starts with on = -1 and no file; the order must match FrameLog and kRowWriters.
DiagCsvWriter gFrameLogs[kFrameLogCount] = {
    {"KS_CAM_LOG", "ks_camera_target_full_watch_log_pc.csv", kCameraHeader, sizeof kCameraHeader - 1, -1, nullptr},
    {"KS_RAND_LOG", "ks_rand_seed_full_watch_log_pc.csv", kRandHeader, sizeof kRandHeader - 1, -1, nullptr},
    {"KS_AI_LOG", "ks_ai_chain_pc.csv", kAiHeader, sizeof kAiHeader - 1, -1, nullptr},
    {"KS_MTX_LOG", "ks_camera_matrix_otz_pc.csv", kMatrixHeader, sizeof kMatrixHeader - 1, -1, nullptr},
    {"KS_TERRAIN_LOG", "ks_terrain_otz_pc.csv", kTerrainHeader, sizeof kTerrainHeader - 1, -1, nullptr},
};
int gFrameLogsAny = -1;

void PC_DumpFrameLogs() {
  // Every field passes here: with every log off this is the whole cost.
  if (gFrameLogsAny == 0) return;
  // From here every log that is on gets its file opened and, where it has a writer, one row.
  DumpFrameLogs();
}

void (*gVSyncFrameLogs)() = PC_DumpFrameLogs;

int PC_PoolSlotIndex(const GameObject* o) {
  // Compared as addresses, so a pointer from anywhere (the dummy object, a
  // stale or damaged link) is judged without undefined pointer arithmetic.
  const auto addr = reinterpret_cast<std::uintptr_t>(o);
  const auto base = reinterpret_cast<std::uintptr_t>(&ObjectPool[0]);
  // A pointer outside the pool is refused before any division. For example, a pointer one past the
  // last slot gives addr - base == sizeof ObjectPool.
  if (addr < base || addr - base >= sizeof ObjectPool) return -1;
  const int slot = static_cast<int>((addr - base) / sizeof(GameObject));
  // A pointer into the middle of a slot rounds down to that slot's start, which differs from o, so
  // it gives -1.
  return &ObjectPool[slot] == o ? slot : -1;
}

}  // namespace KS_EDITION_NS
