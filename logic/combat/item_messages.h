// The message box that names an item the party received, and the length of
// an item's name as that box measures it. The treasure chest, the command
// menu and the turn controller show it; the caller closes the window and
// clears gInputLocked again.
#pragma once

#include "base/edition.h"
#include "base/types.h"

namespace KS_EDITION_NS {

// "you got NAME!" in window `windowId` (a box 240 x 36 at 40, 90); sets
// gInputLocked. Japanese edition: the name and "を発見しました！" (found not 0)
// or "を獲得しました。", in a box sized to the name and centred on x 160.
// `found` is taken by both editions; the USA/Asia edition ignores it.
void ShowItemReceived(int itemId, int windowId, int found);
// The same with "Can't hold anymore." and "Sent to supply wagon." below (a
// box 72 high). Japanese edition: a box 240 x 54 at 40, 80 with
// "持物がいっぱいなので倉庫に送ります。" below.
void ShowItemReceivedOrStored(int itemId, int windowId, int found);
// Characters of the item's name: USA/Asia, the one-byte name's length (at
// most 12); Japanese, the two-byte characters before the first 0 byte or
// full-width space, at most 8. 0 for an id outside the name table.
u8 ItemNameLength(int itemId);

}  // namespace KS_EDITION_NS
