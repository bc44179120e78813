// Synthetic contents of the demo data files' name tables and per-type
// tables: placeholders that say what they stand for ("ITEM07", "CLASS03"),
// so the screens show which entry they print.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ksdisc {

// Fills `bytes` (already sized to the record) for the records this file
// knows, for an edition (1 USA/Asia, 2 Japan); false for any other record.
bool DemoNameRecord(const std::string& id, int edition, std::vector<std::uint8_t>* bytes);

}  // namespace ksdisc
