// The text of a loaded message, for the folders below the text subsystem;
// the message files themselves (logic/text/messages.h) implement it.
#pragma once

#include "base/edition.h"

namespace KS_EDITION_NS {

// The text of message `number` through gState.messageTable: the empty
// text when the table is not pointed into gMessageTable, or the entry is
// outside it or has no text.
const char* MessageText(int number);

}  // namespace KS_EDITION_NS
