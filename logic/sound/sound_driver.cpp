#include "logic/sound/sound_driver.h"

namespace KS_EDITION_NS {

SoundDriver gSoundDriver;

}  // namespace KS_EDITION_NS
