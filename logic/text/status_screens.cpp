// Defaults until the status screens are built (see status_screens.h).
#include "logic/text/status_screens.h"

#include "logic/battle/battle_entry.h"

namespace KS_EDITION_NS {

void RunStatusChooser(GameObject* o) {
  actionDone = STATUS_CHOOSER_CLOSED;
  o->kind = 0;
}

void ListStatusMembers(GameObject* o) {
  actionDone = STATUS_MEMBERS_ENDED;
  o->kind = 0;
}

}  // namespace KS_EDITION_NS
