// A battle fixture text the unit-heavy battle benchmarks share: a 20 x 28
// plains map with units 1..39 spread over it, odd ids on side 1 and even
// ids on side 2, each with the given fields.
#pragma once

#include <string>

inline std::string SpreadUnitsBattle(const std::string& unitFields) {
  std::string text;
  for (int r = 0; r < 20; ++r) {
    for (int c = 0; c < 28; ++c) {
      text += c ? " 0" : "0";
      const int id = r % 2 == 0 && c % 4 == 1 ? r / 2 * 7 + c / 4 + 1 : 0;
      if (id >= 1 && id <= 39) text += "@" + std::to_string(id);
    }
    text += "\n";
  }
  for (int id = 1; id <= 39; ++id)
    text += "unit " + std::to_string(id) + " side=" + (id % 2 ? "1" : "2") + " " + unitFields + "\n";
  return text;
}
