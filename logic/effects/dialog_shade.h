// The dialog shade: the screen-fade object dims the picture behind a
// dialog (colour steps of 64) until the dialog ends it.
// Default until the effects are built: nothing is dimmed; the calls report
// themselves to the service listener.
#pragma once

#include "base/edition.h"

namespace KS_EDITION_NS {

void StartDialogShade();
void EndDialogShade();

}  // namespace KS_EDITION_NS
