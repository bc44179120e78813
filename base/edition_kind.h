// The two editions, as seen by process-wide code.
#pragma once

namespace ks {
enum class Edition { UsaAsia = 1, Japan = 2 };

inline const char* EditionName(Edition e) { return e == Edition::Japan ? "JAPAN" : "USA/ASIA"; }
}  // namespace ks
