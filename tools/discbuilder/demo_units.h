// The demo data files' unit records: an animation set for every unit type
// (on the demo sheets' slot frames) and the units' action sounds.
// Synthetic.
#pragma once

#include <vector>

#include "tools/discbuilder/disc_builder.h"

namespace ksdisc {

// Fills "UnitAnimSetTable" and the unit sound records among `records`,
// reading each type's category from their "UnitTypeRows" (archer types get
// the two shot animations more). Records missing or of another size are
// left alone.
void PutDemoUnitRecords(std::vector<DataRecord>* records);

}  // namespace ksdisc
