// The soak run (KS_SOAK=SECONDS, with the smoke test's presses of KS_SMOKE=1):
// the attract mode goes round -- the title, after its idle time the
// demonstration battle, the title again, the attract movie -- for the given
// time of the host clock, then the process exits through exit(), so that
// LeakSanitizer checks the heap. scripts/soak runs it and samples memory.
#pragma once

#include "base/edition.h"
#include "base/types.h"

namespace KS_EDITION_NS {

struct SoakRun {
  int seconds;        // -1 unread, 0 off, else the run's length
  double startMs;     // monotonic clock at the first check
  u32 startField;     // VSync's field count then
  u32 lastPrimary;    // primary state at the previous check
  double changedMs;   // when the primary state last changed
  double reportMs;    // when the last progress line was printed
  u32 battles;        // entries into a battle state
  u32 titles;         // entries into the title state
  u32 worstBehind;    // most fields behind the field clock seen
  int inBattle;
  double battleMs;    // when a battle state was last seen
  s64 startWaitNs;    // the thread's time waiting for a CPU at the first check (-1: not known)
  s64 lastWaitNs;     // and at the previous check
  double waitBank;    // fields of recent waiting not yet matched by fields lost
  double excused;     // fields lost while the thread waited for a CPU
};

extern SoakRun gSoakRun;

// Fields the run may fall behind the field clock after `elapsedMs`: two
// seconds of fields, plus 2% of those due. On top of them the run is allowed
// the fields it lost while its thread waited for a CPU
// (platform::ThreadCpuWaitNs): time the machine took away -- another
// program, or one core shared with the run's own threads. Each field lost is
// matched against the waiting of the fields just before it (at most a
// second's worth carried), so waiting in the slack of a frame that kept its
// time excuses nothing later, and time the run lost itself -- a frame's work
// too slow, a stall in a sleep, a lock or a file, a stopped process -- still
// fails.
u32 PC_SoakAllowance(double elapsedMs);

// Called once a field (from the smoke test's check). Returns 1 while a soak
// runs, so the smoke test's own ends stay off; ends the process when the
// time is up (status 0), when the fields fall behind the field clock by more
// than the allowance and the fields excused, when the primary state has not changed for 300 s,
// when the first minute passes without a battle, or two minutes after the last battle pass
// without another (status 1).
int PC_SoakCheck();

}  // namespace KS_EDITION_NS
