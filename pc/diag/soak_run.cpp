#include "pc/diag/soak_run.h"

#include <cstdio>
#include <cstdlib>

#include "host/platform/clock.h"
#include "host/platform/switches.h"
#include "host/start/vsync.h"
#include "logic/core/game_state.h"

namespace KS_EDITION_NS {

SoakRun gSoakRun = {-1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1, -1, 0, 0};

namespace {

constexpr u32 kSoakTitleState = 51;
constexpr double kSoakStallMs = 300000.0;
// The attract mode's first battle comes about 25 s after the start; after
// each battle the title, the attract movie and the title's 1,500 idle
// fields take about 50 s before the next. Past a minute and two minutes,
// more than twice that, the loop has broken.
constexpr double kSoakFirstBattleMs = 60000.0;
constexpr double kSoakBattleGapMs = 120000.0;
constexpr double kSoakReportMs = 10000.0;
constexpr int kSoakMaxSeconds = 7 * 24 * 3600;  // a week
// Unmatched waiting carried from one check to the next: a second of fields.
constexpr double kWaitBankFields = 1000.0 / VSYNC_FIELD_MS;

// Fields waited for a CPU since the run began (0 when the system does not say).
double WaitedFields(const SoakRun& s) {
  if (s.startWaitNs < 0 || s.lastWaitNs < s.startWaitNs) return 0;
  return static_cast<double>(s.lastWaitNs - s.startWaitNs) / 1e6 / VSYNC_FIELD_MS;
}

// Reads the thread's waiting since the previous check into the bank, and
// excuses as much of the fields just lost (`lost`) as the bank holds.
void MatchWaiting(SoakRun& s, u32 lost) {
  const s64 now = platform::ThreadCpuWaitNs();
  if (now >= 0 && s.lastWaitNs >= 0 && now >= s.lastWaitNs) {
    const double fresh = static_cast<double>(now - s.lastWaitNs) / 1e6 / VSYNC_FIELD_MS;
    s.waitBank = (s.waitBank < kWaitBankFields ? s.waitBank : kWaitBankFields) + fresh;
  }
  s.lastWaitNs = now;
  const double matched = lost < s.waitBank ? lost : s.waitBank;
  s.excused += matched;
  s.waitBank -= matched;
}

u32 Excused(const SoakRun& s) { return static_cast<u32>(s.excused); }

[[noreturn]] void EndSoakRun(int status, const char* why, u32 fields, u32 due) {
  const SoakRun& s = gSoakRun;
  fprintf(stderr,
          "SOAK: %s: %u fields in %.1f s (field clock %u, worst %u behind, allowed %u + %u lost waiting for a CPU, "
          "%.0f waited); %u battles, %u titles; primary %d\n",
          why, fields, (platform::MonotonicMs() - s.startMs) / 1000.0, due, s.worstBehind,
          PC_SoakAllowance(platform::MonotonicMs() - s.startMs), Excused(s), WaitedFields(s), s.battles, s.titles,
          static_cast<int>(gState.primary));
  std::exit(status);
}

}  // namespace

u32 PC_SoakAllowance(double elapsedMs) {
  const double due = elapsedMs / VSYNC_FIELD_MS;
  return static_cast<u32>(120.0 + due * 0.02);
}

int PC_SoakCheck() {
  SoakRun& s = gSoakRun;
  if (s.seconds < 0) {
    s.seconds = ks::EnvInt("KS_SOAK", 0, kSoakMaxSeconds, 0);
    if (s.seconds) {
      s.startMs = s.changedMs = s.reportMs = s.battleMs = platform::MonotonicMs();
      s.startField = gVSync.count;
      s.startWaitNs = s.lastWaitNs = platform::ThreadCpuWaitNs();
      s.waitBank = s.excused = 0;
      s.lastPrimary = static_cast<u32>(gState.primary);
      fprintf(stderr, "SOAK: running the attract mode for %d s\n", s.seconds);
    }
  }
  if (!s.seconds) return 0;

  const double now = platform::MonotonicMs();
  const double elapsed = now - s.startMs;
  const u32 primary = static_cast<u32>(gState.primary);
  if (primary != s.lastPrimary) {
    s.lastPrimary = primary;
    s.changedMs = now;
    if (primary == kSoakTitleState) ++s.titles;
  }
  const int battle = PC_IsBattleState();
  if (battle && !s.inBattle) ++s.battles;
  s.inBattle = battle;
  if (battle) s.battleMs = now;

  const u32 fields = gVSync.count - s.startField;
  const u32 due = static_cast<u32>(elapsed / VSYNC_FIELD_MS);
  const u32 behind = due > fields ? due - fields : 0;
  // Each field newly lost (the worst lag grown) is matched against waiting.
  MatchWaiting(s, behind > s.worstBehind ? behind - s.worstBehind : 0);
  if (behind > s.worstBehind) s.worstBehind = behind;
  if (behind > PC_SoakAllowance(elapsed) + Excused(s))
    EndSoakRun(1, "FAILED, the frames fell behind the field clock", fields, due);
  if (now - s.changedMs > kSoakStallMs) EndSoakRun(1, "FAILED, the primary state stopped changing", fields, due);
  if (s.battles == 0 && elapsed >= kSoakFirstBattleMs)
    EndSoakRun(1, "FAILED, no battle in the first minute", fields, due);
  if (now - s.battleMs >= kSoakBattleGapMs) EndSoakRun(1, "FAILED, two minutes passed without a battle", fields, due);
  if (now - s.reportMs >= kSoakReportMs) {
    s.reportMs = now;
    fprintf(stderr,
            "SOAK: %.0f s: %u fields (field clock %u, %u lost waiting for a CPU), %u battles, %u titles, primary %u\n",
            elapsed / 1000.0, fields, due, Excused(s), s.battles, s.titles, primary);
  }
  if (elapsed >= s.seconds * 1000.0) EndSoakRun(0, "done", fields, due);
  return 1;
}

}  // namespace KS_EDITION_NS
