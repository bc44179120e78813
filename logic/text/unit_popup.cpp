#include "logic/text/unit_popup.h"

#include "logic/core/service_trace.h"

namespace KS_EDITION_NS {

void RunUnitPopup(GameObject* o) {
  TraceService("RunUnitPopup", {o->kind, (o->z >> 8) & 0xFF, (o->x >> 8) & 0xFF});
  o->kind = 0;
}

}  // namespace KS_EDITION_NS
