// What ks-savedump prints for a save file held in memory, for either edition
// (process-wide declarations of the editions' copies). Empty when the bytes
// are shorter than the edition's header.
#pragma once

#include <cstddef>
#include <string>

namespace us {
std::string DumpSaveFile(const unsigned char* data, std::size_t size);
}
namespace jp {
std::string DumpSaveFile(const unsigned char* data, std::size_t size);
}
