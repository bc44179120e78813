// Defaults until the picture loaders are built: the file is read from the
// disc (so the loads happen as in the game), but not uploaded or shown.
#include "logic/render/picture.h"

#include "logic/core/disc_loader.h"
#include "logic/core/service_trace.h"

namespace KS_EDITION_NS {

u32 gDecoderBusy;

void LoadImageFile(int file) {
  TraceService("LoadImageFile", {file});
  LoadDiscFile(file, 1);
}

void RunBackgroundPicture(GameObject*) {}

}  // namespace KS_EDITION_NS
