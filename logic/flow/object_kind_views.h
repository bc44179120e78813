// Which view each kind's record is read through, and the check that a
// record is written only through that view or one declared to share its
// layout.
//
// A spawner hands its child values by writing the child's record. When it
// writes through another view than the one the child's handler reads, the
// values land in bytes the child never looks at and the child runs on its
// defaults. The table here names each kind's own view (`KindView`); the
// shared layouts beside it are pinned by static_assert. In the checked
// builds (KS_VIEW_CHECK) `StartViewCheck` watches every view taken of a
// record for writing: by another object's handler (a hand-off) or by the
// kind's own handler, and notes each use the table does not allow.
#pragma once

#include "base/edition.h"
#include "base/types.h"
#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

// The kind's own view; null for a kind the table does not list.
const ObjectViewTag* KindView(u16 kind);
// Whether a record of `kind` may be written through `view`: its own view,
// the drawing fields of a drawn kind, or a view declared to share the
// layout of the kind's own.
bool ViewFitsKind(const ObjectViewTag* view, u16 kind);
// The view's type name without its namespace ("MovingPiece").
const char* ViewName(const ObjectViewTag* view);

// One use of a view that the table does not allow, noted once per
// combination.
struct ViewMisuse {
  u16 kind;    // the record's kind
  u16 writer;  // the kind whose handler took the view (0: outside the run)
  bool own;    // the record was the one being run
  const ObjectViewTag* view;
};

// Whether this build can watch views (KS_VIEW_CHECK).
bool ViewCheckBuilt();
// Starts watching (forgetting what was noted) and stops. A view taken of a
// record without a kind (a spawner sets it after) is judged when the
// handler returns, or at the stop.
void StartViewCheck();
void StopViewCheck();
int ViewMisuseCount();
const ViewMisuse& ViewMisuseAt(int i);

// The watch over a whole test, started for every test of a test program
// (tests/support/test_main.cpp): the uses the table does not allow that
// come outside a StartViewCheck window are kept for the end, where
// `report` gets a line for each (the kinds, the views and, where the build
// can tell it, the code line). Returns their count.
void StartViewWatch();
int EndViewWatch(void (*report)(const char* line));

}  // namespace KS_EDITION_NS
