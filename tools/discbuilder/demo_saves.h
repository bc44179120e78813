// The synthetic demo's save files: each edition's file with three story
// saves and an in-battle save of made-up progress, written through the
// game's own save-file writer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ksdisc {

// Writes <dir>/saves/<each edition's save file> unless something is at its
// name (a link included: never written through).
// False with *err when one cannot be written.
bool WriteDemoSaves(const std::string& dir, std::string* err);

}  // namespace ksdisc

namespace us {
std::vector<std::uint8_t> DemoSaveFileBytes();
const char* DemoSaveFileName();
}
namespace jp {
std::vector<std::uint8_t> DemoSaveFileBytes();
const char* DemoSaveFileName();
}
