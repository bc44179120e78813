// A language pack in a temporary folder, named by KS_LANGPACK, loaded afresh
// for each case; shared by the loader and hook tests.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/edition.h"
#include "host/lang/langpack.h"
#include "logic/text/text_tables.h"
#include "pc/lang/langpack_state.h"
#include "pc/lang/strings_format.h"
#include "tests/support/test_support.h"
#include "tools/langpack/langpack_writer.h"

namespace KS_EDITION_NS {
namespace langtest {

inline std::string UsaManifest(int format = 1, const std::string& name = "Test pack") {
  return kslang::Manifest(ks::kLangGameId, format, name, "");
}

inline std::string Str(const kslang::Bytes& b) { return std::string(b.begin(), b.end()); }

// Writes the pack, drops whatever an earlier case loaded and loads it; the
// messages printed.
class PackFolder {
 public:
  PackFolder() : env_("KS_LANGPACK", (dir_ / "pack").c_str()) {}
  std::string path() const { return dir_ / "pack"; }

  std::string LoadBytes(const std::string& strings, const std::string& manifest = UsaManifest()) {
    kstest::WriteFile(path() + "/manifest.json", manifest);
    kstest::WriteFile(path() + "/strings.bin", strings);
    return Reload();
  }
  std::string Load(const std::vector<kslang::Section>& sections, const std::string& manifest = UsaManifest()) {
    return LoadBytes(Str(kslang::EncodeStrings(sections)), manifest);
  }
  std::string Reload() {
    PC_LangPackReset();
    ResetGameTables();
    ::testing::internal::CaptureStderr();
    PC_LangPackLoad();
    return ::testing::internal::GetCapturedStderr();
  }

  static void ResetGameTables() {
    std::memset(gItemNamesSjis, 0, sizeof gItemNamesSjis);
    std::memset(gCharacterNames, 0, sizeof gCharacterNames);
    for (auto& p : gStringTable) p = "";
    for (auto& p : gSpellDescriptions) p = "";
  }

 private:
  kstest::TempDir dir_;
  kstest::ScopedEnv env_;
};

}  // namespace langtest
}  // namespace KS_EDITION_NS
