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

#include <string>
#include <string_view>

#include "base/edition.h"
#include "base/types.h"
#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

// The kind's own view (the first, for a kind with several); null for a
// kind the table does not list. A kind whose handler reads its record
// through more than one view lists each: KindViewAt(kind, 0 .. count - 1).
const ObjectViewTag* KindView(u16 kind);
int KindViewCount(u16 kind);
const ObjectViewTag* KindViewAt(u16 kind, int i);
// Whether a record of `kind` may be written through `view`: one of its own
// views, the drawing fields of a drawn kind, or a view declared to share
// the layout of one of its own.
bool ViewFitsKind(const ObjectViewTag* view, u16 kind);
// Whether a write through `view` into a record of `kind` may change byte
// `offset`: any byte for its own views, the record's head and the fields
// the pair pins for a shared layout.
bool ViewPinsByte(const ObjectViewTag* view, u16 kind, int offset);
// The view's type name without its namespace ("MovingPiece").
const char* ViewName(const ObjectViewTag* view);

// "file:line" of a source the compiler names `file`, from the top of the
// source tree `root` on (the tree's folder as the compiler names it, with
// its separator), else from the first of the tree's top folders (logic/,
// tests/, ...) in it.
std::string SourceLineInTree(std::string_view root, const char* file, int line);

// One use of a view that the table does not allow, noted once per
// combination; a kind the table does not list is noted whatever the view.
struct ViewMisuse {
  u16 kind;    // the record's kind
  u16 writer;  // the kind whose handler took the view (0: outside the run)
  bool own;    // the record was the one being run
  const ObjectViewTag* view;
  // A shared layout's write outside its pins: the first byte changed that
  // the view does not pin with the kind's own (-1: the view does not fit).
  int outsideByte;
};
// The note's line: the kinds, the views and the code line (may be empty).
std::string DescribeViewMisuse(const ViewMisuse& m, const char* codeLine);

// Whether this build can watch views (KS_VIEW_CHECK).
bool ViewCheckBuilt();
// Starts watching (forgetting what was noted) and stops. A view taken of a
// record without a kind (a spawner sets it after) is judged when the
// handler returns, or at the stop.
void StartViewCheck();
void StopViewCheck();
int ViewMisuseCount();
const ViewMisuse& ViewMisuseAt(int i);
std::string ViewMisuseLine(int i);  // DescribeViewMisuse with the code line

// The watch over a whole test, started for every test of a test program
// (tests/support/test_main.cpp): the uses the table does not allow that
// come outside a StartViewCheck window are kept for the end, where
// `report` gets a line for each (the kinds, the views and, where the build
// can tell it, the code line). Returns their count.
void StartViewWatch();
int EndViewWatch(void (*report)(const char* line));

}  // namespace KS_EDITION_NS
