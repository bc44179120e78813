// Music sequences: the start step reads the tables of music_tables.h.
#pragma once

#include "base/edition.h"
#include "logic/sound/music_tables.h"

namespace KS_EDITION_NS {

using ks::MUSIC_SET_ENTRIES;
using ks::MUSIC_SETS;
using ks::MusicSet;
using ks::SEQ_IDS;
using ks::SeqParamRow;
using ks::SeqParams;

}  // namespace KS_EDITION_NS
